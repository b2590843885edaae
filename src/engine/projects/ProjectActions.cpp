#include "engine/projects/ProjectActions.h"

#include "engine/clean/Engine.h"
#include "engine/projects/GitHubAuth.h"
#include "engine/services/ServiceAddresses.h"
#include "platform/AtomicFile.h"

#include <QFileInfo>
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

// git in the project folder. From a terminal git would ask there for a password, for ever.
ToolResult git(const ProjectInfo& project, const QStringList& arguments,
               const QList<std::pair<QString, QString>>& environment = {})
{
    RunOptions options;
    options.environment = environment;
    options.environment.append({QStringLiteral("GIT_TERMINAL_PROMPT"), QStringLiteral("0")});
    return run(QStringList {QStringLiteral("git"), QStringLiteral("-C"), project.path} + arguments, options);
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

} // namespace

PushResult pushProjectToGitHub(const ProjectInfo& project)
{
    const std::optional<QString> token = githubToken();
    const std::optional<GitHubAccount> account = githubAccount(token);
    if (!account)
        return {false, {failed(QStringLiteral("GitHub isn't connected \u2014 add a token in Settings \u2192 GitHub"))}};
    const QString repo = account->login + QLatin1Char('/') + project.name;
    PushResult result;
    QList<Outcome>& log = result.outcomes;

    if (git(project, {QStringLiteral("rev-parse"), QStringLiteral("--git-dir")}).status != 0) {
        const bool created = git(project, {QStringLiteral("init")}).status == 0;
        log << (created ? done(QStringLiteral("git init")) : failed(QStringLiteral("git init")));
    }

    git(project, {QStringLiteral("config"), QStringLiteral("user.name"), account->login});
    git(project,
        {QStringLiteral("config"), QStringLiteral("user.email"),
         account->userID + QLatin1Char('+') + account->login + QLatin1Char('@')
             + ServiceAddresses::githubNoReplyDomain()});
    log << done(QStringLiteral("repo-local identity: ") + account->login);

    writeIgnoreFile(project, log);

    git(project, {QStringLiteral("add"), QStringLiteral("-A")});
    const bool committed
        = git(project, {QStringLiteral("commit"), QStringLiteral("-m"), QStringLiteral("Backup via Brimwick")}).status
        == 0;
    log << (committed ? done(QStringLiteral("committed changes")) : skipped(QStringLiteral("nothing new to commit")));

    const ToolResult remote
        = git(project, {QStringLiteral("remote"), QStringLiteral("get-url"), QStringLiteral("origin")});
    QString origin = remote.status == 0 ? remote.output.trimmed() : QString();
    const QString repoName = githubRepoName(project.name);

    if (origin.isEmpty() && !token) {
        // The name after "--": a folder called "--public" must not turn into a flag.
        const ToolResult created
            = run({QStringLiteral("gh"), QStringLiteral("repo"), QStringLiteral("create"), QStringLiteral("--private"),
                   QStringLiteral("--source"), project.path, QStringLiteral("--remote"), QStringLiteral("origin"),
                   QStringLiteral("--push"), QStringLiteral("--"), repoName},
                  {std::nullopt, {{QStringLiteral("GIT_TERMINAL_PROMPT"), QStringLiteral("0")}}, {}});
        result.ok = created.status == 0;
        log << (result.ok ? done(QStringLiteral("created private repo ") + repo + QStringLiteral(" and pushed"))
                          : failed(QStringLiteral("gh repo create: ") + tail(created.output, token)));
        return result;
    }

    if (origin.isEmpty()) {
        const CreatedRepo created = createGitHubRepo(*token, *account, project.name);
        if (!created.url) {
            log << failed(QStringLiteral("create repo: ") + created.error.value_or(QString()));
            return result;
        }
        git(project, {QStringLiteral("remote"), QStringLiteral("add"), QStringLiteral("origin"), *created.url});
        log << done(QStringLiteral("created private repo ") + repo);
        origin = *created.url;
    }

    const QString web = ServiceAddresses::githubWeb();
    ToolResult pushed;
    if (token && origin.startsWith(web + QLatin1Char('/'))) {
        const auto [protocol, host] = credentialPlace(QUrl(web));
        // Every helper the user set up is cleared first, so none is asked for the token or told it.
        pushed = git(project,
                     {QStringLiteral("-c"), QStringLiteral("credential.helper="), QStringLiteral("-c"),
                      QStringLiteral("credential.helper=") + kCredentialHelper, QStringLiteral("push"), origin,
                      QStringLiteral("HEAD")},
                     {{kTokenVariable, *token}, {kProtocolVariable, protocol}, {kHostVariable, host}});
    } else {
        pushed = git(project, {QStringLiteral("push"), QStringLiteral("origin"), QStringLiteral("HEAD")});
    }
    result.ok = pushed.status == 0;
    log << (result.ok ? done(QStringLiteral("pushed to ") + repo)
                      : failed(QStringLiteral("push: ") + tail(pushed.output, token)));
    return result;
}

} // namespace Engine
