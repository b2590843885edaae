#include "engine/projects/ProjectActions.h"

#include "engine/clean/Engine.h"
#include "engine/common/PathDisplay.h"
#include "engine/projects/GitHubAuth.h"
#include "engine/projects/GitHubRepoAccess.h"
#include "engine/projects/RemoteAddress.h"
#include "engine/services/ServiceAddresses.h"
#include "platform/AtomicFile.h"

#include <QFileInfo>
#include <QSet>
#include <QUrl>

namespace Engine {

namespace {

const QString kTokenVariable = QStringLiteral("BRIMWICK_GIT_TOKEN");
const QString kProtocolVariable = QStringLiteral("BRIMWICK_GIT_PROTOCOL");
const QString kHostVariable = QStringLiteral("BRIMWICK_GIT_HOST");

// The credential helper of an authenticated push. It answers git's `get` only, and only for
// GitHub's own protocol and host: when a redirect or the user's `url.<base>.insteadOf` sends the
// push elsewhere, git asks for that place and gets nothing. Token, protocol and host come from
// the environment of that one run, so the helper's text holds no secret.
const QString kCredentialHelper
    = QStringLiteral("!f() { test \"$1\" = get || exit 0; p=; h=; "
                     "while IFS= read -r l && test -n \"$l\"; do case \"$l\" in "
                     "protocol=*) p=\"${l#protocol=}\" ;; host=*) h=\"${l#host=}\" ;; esac; done; "
                     "test \"$p\" = \"$BRIMWICK_GIT_PROTOCOL\" && test \"$h\" = \"$BRIMWICK_GIT_HOST\" || exit 0; "
                     "printf 'username=x-access-token\\npassword=%s\\n' \"$BRIMWICK_GIT_TOKEN\"; }; f");

constexpr qsizetype kTailLength = 160;

// Every git run of a backup starts none of the project's hooks: they are the project's own
// programs, and the push run carries the token in its environment, which git hands to each.
const QStringList kNoHooks {QStringLiteral("-c"), QStringLiteral("core.hooksPath=/dev/null")};

QStringList gitCommand(const ProjectInfo& project, const QStringList& arguments)
{
    return QStringList {QStringLiteral("git"), QStringLiteral("-C"), project.path} + kNoHooks + arguments;
}

// From a terminal git would ask there for a password, for ever.
RunOptions withoutPrompt(RunOptions options = {})
{
    options.environment.append({QStringLiteral("GIT_TERMINAL_PROMPT"), QStringLiteral("0")});
    return options;
}

// git in the project folder.
ToolResult git(const ProjectInfo& project, const QStringList& arguments, const RunOptions& options = {})
{
    return run(gitCommand(project, arguments), withoutPrompt(options));
}

// The same for output read record by record: standard output alone, as bytes.
ToolOutput gitRecords(const ProjectInfo& project, const QStringList& arguments)
{
    return Platform::runToolStandardOutput(gitCommand(project, arguments), withoutPrompt());
}

// The end of a tool's output for a failure line, the token taken out first.
QString tail(QString output, const std::optional<QString>& token)
{
    if (token)
        output.replace(*token, QStringLiteral("***"));
    return output.right(kTailLength);
}

// Protocol and host (with its port, when it names one) as git's credential request gives them.
std::pair<QString, QString> credentialPlace(const QUrl& web)
{
    QString host = web.host();
    if (web.port() != -1)
        host += QLatin1Char(':') + QString::number(web.port());
    return {web.scheme(), host};
}

// One step of the push, told by its text alone.
Outcome done(const QString& text)
{
    return Outcome::command(Outcome::Kind::done, text);
}

Outcome skipped(const QString& text)
{
    return Outcome::command(Outcome::Kind::skipped, text);
}

Outcome failed(const QString& text)
{
    return Outcome::command(Outcome::Kind::failed, text);
}

void writeIgnoreFile(const ProjectInfo& project, QList<Outcome>& log)
{
    const QFileInfo ignore(project.path + QStringLiteral("/.gitignore"));
    // A link counts as there, also when it leads nowhere: what it names is left alone.
    if (ignore.exists() || ignore.isSymLink())
        return;
    // Said when it fails: without it, build output would go into the backup.
    const QString error = Platform::writeFileAtomically(ignore.filePath(), defaultGitignore.toUtf8());
    log << (error.isEmpty() ? done(QStringLiteral("wrote default .gitignore (excludes node_modules, build\u2026)"))
                            : failed(QStringLiteral("couldn't write default .gitignore \u2014 ") + error));
}

// Where `origin` pushes to, each address as git would use it (its push address when it has
// one, every one when there are several, rewritten as the user's configuration says); empty
// when there is no `origin`.
QStringList originPushAddresses(const ProjectInfo& project)
{
    const ToolResult remote = git(project,
                                  {QStringLiteral("remote"), QStringLiteral("get-url"), QStringLiteral("--push"),
                                   QStringLiteral("--all"), QStringLiteral("origin")});
    if (remote.status != 0)
        return {};
    QStringList addresses;
    for (const QString& line : remote.output.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            addresses.append(line.trimmed());
    }
    return addresses;
}

// Before anything is committed: every repository on GitHub the push would reach must be private
// and writable for the account, so that uncommitted work and secrets never land in a public one.
// The refusal line, or nothing when the push may go ahead.
std::optional<Outcome> refusedTarget(const QList<RemoteAddress>& targets, const std::optional<QString>& accountToken)
{
    for (const RemoteAddress& target : targets) {
        if (!target.onGitHub)
            continue;
        if (!target.repo)
            return failed(QStringLiteral("origin ") + target.shown + QStringLiteral(" names no repository on GitHub"));
        if (const std::optional<QString> why = refusalOf(githubRepoAccess(accountToken, *target.repo)))
            return failed(target.repo->fullName() + QLatin1Char(' ') + *why);
    }
    return std::nullopt;
}

// Paths of the repositories inside the project that the index holds only as a pointer (a
// gitlink) with no `.gitmodules` entry to say where their own history lives: their files are in
// no backup. Read NUL-separated, so any name comes through whole.
QList<QByteArray> separateRepositories(const ProjectInfo& project)
{
    QSet<QByteArray> registered;
    const ToolOutput modules
        = gitRecords(project, {QStringLiteral("config"), QStringLiteral("-z"), QStringLiteral("--blob"),
                               QStringLiteral(":.gitmodules"), QStringLiteral("--get-regexp"),
                               QStringLiteral("^submodule\\..*\\.path$")});
    if (modules.status == 0) {
        for (const QByteArray& entry : modules.bytes.split('\0'))
            registered.insert(entry.mid(entry.indexOf('\n') + 1));
    }
    QList<QByteArray> separate;
    const ToolOutput index
        = gitRecords(project, {QStringLiteral("ls-files"), QStringLiteral("-z"), QStringLiteral("--stage")});
    for (const QByteArray& entry : index.bytes.split('\0')) {
        const QByteArray path = entry.mid(entry.indexOf('\t') + 1);
        if (entry.startsWith("160000 ") && !registered.contains(path))
            separate.append(path);
    }
    return separate;
}

// How staging and committing ended.
enum class Committed {
    whole,           // everything is in the commit (or was already)
    withoutSeparate, // everything but a repository inside the project, each said in its own line
    failed,          // staging or the commit failed: the push would carry none of the new work
};

// Stages everything and commits it. A refused signature or a nested repository without a
// commit stops the backup; a repository inside the project is said to be left out.
Committed stageAndCommit(const ProjectInfo& project, const std::optional<QString>& token, QList<Outcome>& log)
{
    const ToolResult added = git(project, {QStringLiteral("add"), QStringLiteral("-A")});
    if (added.status != 0) {
        log << failed(QStringLiteral("add: ") + tail(added.output, token));
        return Committed::failed;
    }
    const QList<QByteArray> separate = separateRepositories(project);
    for (const QByteArray& path : separate)
        log << failed(displayPath(QString::fromUtf8(path))
                      + QStringLiteral(" is a separate repository \u2014 not in this backup"));
    const Committed staged = separate.isEmpty() ? Committed::whole : Committed::withoutSeparate;
    if (git(project, {QStringLiteral("diff"), QStringLiteral("--cached"), QStringLiteral("--quiet")}).status == 0) {
        log << skipped(QStringLiteral("nothing new to commit"));
        return staged;
    }
    const ToolResult committed = git(project,
                                     {QStringLiteral("commit"), QStringLiteral("--no-verify"), QStringLiteral("-m"),
                                      QStringLiteral("Backup via Brimwick")});
    if (committed.status != 0) {
        log << failed(QStringLiteral("commit: ") + tail(committed.output, token));
        return Committed::failed;
    }
    log << done(QStringLiteral("committed changes"));
    return staged;
}

// The push with the token. It reaches git only through this run's environment; every credential
// helper the user set up is cleared first, so none is asked for the token or told it. No program
// the repository names may start with the token in its environment: no password prompt program
// (a repository's `core.askPass` included) and no transport but GitHub's own protocol, whatever
// the configuration allows (an address rewritten to "ext::" would run a command).
ToolResult pushWithToken(const ProjectInfo& project, const QString& address, const QString& token)
{
    const QUrl web(ServiceAddresses::githubWeb());
    const auto [protocol, host] = credentialPlace(web);
    RunOptions options;
    options.environment = {{kTokenVariable, token},
                           {kProtocolVariable, protocol},
                           {kHostVariable, host},
                           {QStringLiteral("GIT_ASKPASS"), QString()},
                           {QStringLiteral("GIT_ALLOW_PROTOCOL"), protocol}};
    options.unsetEnvironment = {QStringLiteral("SSH_ASKPASS")};
    return git(project,
               {QStringLiteral("-c"), QStringLiteral("credential.helper="), QStringLiteral("-c"),
                QStringLiteral("credential.helper=") + kCredentialHelper, QStringLiteral("push"),
                QStringLiteral("--no-verify"), address, QStringLiteral("HEAD")},
               options);
}

// `gh` creates the repository and pushes with its own `git push`, which would run the
// project's hooks: git takes the setting that stops them from this run's environment.
ToolResult ghCreateAndPush(const ProjectInfo& project, const QString& repoName)
{
    RunOptions options;
    options.environment = {{QStringLiteral("GIT_TERMINAL_PROMPT"), QStringLiteral("0")},
                           {QStringLiteral("GIT_CONFIG_COUNT"), QStringLiteral("1")},
                           {QStringLiteral("GIT_CONFIG_KEY_0"), QStringLiteral("core.hooksPath")},
                           {QStringLiteral("GIT_CONFIG_VALUE_0"), QStringLiteral("/dev/null")}};
    // The name after "--": a folder called "--public" must not turn into a flag.
    return run({QStringLiteral("gh"), QStringLiteral("repo"), QStringLiteral("create"), QStringLiteral("--private"),
                QStringLiteral("--source"), project.path, QStringLiteral("--remote"), QStringLiteral("origin"),
                QStringLiteral("--push"), QStringLiteral("--"), repoName},
               options);
}

QString namesOf(const QList<RemoteAddress>& targets)
{
    QStringList names;
    for (const RemoteAddress& target : targets)
        names.append(target.shown);
    return names.join(QStringLiteral(", "));
}

} // namespace

PushResult pushProjectToGitHub(const ProjectInfo& project)
{
    const std::optional<QString> token = githubToken();
    // GitHub is asked about an existing origin with what the account came from: the token when
    // GitHub takes it, else the `gh` client.
    std::optional<GitHubAccount> account = token ? validateGitHubToken(*token) : std::nullopt;
    const std::optional<QString> accountToken = account ? token : std::nullopt;
    if (!account)
        account = githubCLIAccount();
    if (!account)
        return {false, {failed(QStringLiteral("GitHub isn't connected \u2014 add a token in Settings \u2192 GitHub"))}};
    PushResult result;
    QList<Outcome>& log = result.outcomes;

    if (git(project, {QStringLiteral("rev-parse"), QStringLiteral("--git-dir")}).status != 0) {
        const bool created = git(project, {QStringLiteral("init")}).status == 0;
        log << (created ? done(QStringLiteral("git init")) : failed(QStringLiteral("git init")));
    }

    const QStringList addresses = originPushAddresses(project);
    QList<RemoteAddress> targets;
    for (const QString& address : addresses)
        targets.append(readRemoteAddress(address));
    if (const std::optional<Outcome> refusal = refusedTarget(targets, accountToken)) {
        log << *refusal;
        return result;
    }

    git(project, {QStringLiteral("config"), QStringLiteral("user.name"), account->login});
    git(project,
        {QStringLiteral("config"), QStringLiteral("user.email"),
         account->userID + QLatin1Char('+') + account->login + QLatin1Char('@')
             + ServiceAddresses::githubNoReplyDomain()});
    log << done(QStringLiteral("repo-local identity: ") + account->login);

    writeIgnoreFile(project, log);

    const Committed committed = stageAndCommit(project, token, log);
    if (committed == Committed::failed)
        return result;
    const bool whole = committed == Committed::whole;

    // Lines name the repository the push really goes to: the one made here, under the name
    // GitHub gives it, or the one `origin` leads to.
    const QString repoName = githubRepoName(project.name);
    const QString created = account->login + QLatin1Char('/') + repoName;

    if (addresses.isEmpty() && !token) {
        const ToolResult made = ghCreateAndPush(project, repoName);
        const bool pushed = made.status == 0;
        log << (pushed ? done(QStringLiteral("created private repo ") + created + QStringLiteral(" and pushed"))
                       : failed(QStringLiteral("gh repo create: ") + tail(made.output, token)));
        result.ok = pushed && whole;
        return result;
    }

    QString tokenAddress;
    if (addresses.isEmpty()) {
        const CreatedRepo made = createGitHubRepo(*token, *account, project.name);
        if (!made.url) {
            log << failed(QStringLiteral("create repo: ") + made.error.value_or(QString()));
            return result;
        }
        git(project, {QStringLiteral("remote"), QStringLiteral("add"), QStringLiteral("origin"), *made.url});
        log << done(QStringLiteral("created private repo ") + created);
        tokenAddress = *made.url;
        targets = {readRemoteAddress(*made.url)};
    } else if (token && addresses.size() == 1
               && addresses.first().startsWith(ServiceAddresses::githubWeb() + QLatin1Char('/'))) {
        tokenAddress = addresses.first();
    }

    const ToolResult pushed = !tokenAddress.isEmpty()
        ? pushWithToken(project, tokenAddress, *token)
        : git(project, {QStringLiteral("push"), QStringLiteral("--no-verify"), QStringLiteral("origin"), QStringLiteral("HEAD")});
    log << (pushed.status == 0 ? done(QStringLiteral("pushed to ") + namesOf(targets))
                               : failed(QStringLiteral("push: ") + tail(pushed.output, token)));
    result.ok = pushed.status == 0 && whole;
    return result;
}

} // namespace Engine
