#include "engine/projects/ProjectActions.h"
#include "engine/projects/GitHubAuth.h"
#include "platform/AtomicFile.h"
#include "support/GitHubFixture.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>

namespace {

const QString kToken = QStringLiteral("ghp_BackupToken42");

// Git hosting for tests: `git http-backend` over the bare repositories in `root`, behind a local
// server, asking for Basic authentication as GitHub does and taking only `x-access-token` with
// the token.
FakeHttpServer::Answer gitHosting(const FakeHttpServer::Request& request, const QString& root)
{
    const QByteArray accepted = "Basic " + QByteArray("x-access-token:" + kToken.toUtf8()).toBase64();
    if (request.headers.value("authorization") != accepted) {
        FakeHttpServer::Answer refused = FakeHttpServer::Answer::with(401, "Authentication required\n");
        refused.headers.append(std::pair<QByteArray, QByteArray>("WWW-Authenticate", "Basic realm=\"git\""));
        return refused;
    }
    const qsizetype query = request.path.indexOf('?');
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("GIT_PROJECT_ROOT", root);
    environment.insert("GIT_HTTP_EXPORT_ALL", "1");
    environment.insert("REMOTE_USER", "x-access-token");
    environment.insert("REMOTE_ADDR", "127.0.0.1");
    environment.insert("REQUEST_METHOD", QString::fromLatin1(request.method));
    environment.insert("PATH_INFO", QString::fromUtf8(query < 0 ? request.path : request.path.left(query)));
    environment.insert("QUERY_STRING", query < 0 ? QString() : QString::fromUtf8(request.path.mid(query + 1)));
    environment.insert("CONTENT_TYPE", QString::fromLatin1(request.headers.value("content-type")));
    environment.insert("CONTENT_LENGTH", QString::number(request.body.size()));
    QProcess backend;
    backend.setProcessEnvironment(environment);
    backend.start("git", {"http-backend"});
    backend.write(request.body);
    backend.closeWriteChannel();
    backend.waitForFinished(30000);
    const QByteArray output = backend.readAllStandardOutput();
    const qsizetype split = output.indexOf("\r\n\r\n");
    FakeHttpServer::Answer answer = FakeHttpServer::Answer::with(200, output.mid(split + 4));
    for (const QByteArray& line : output.left(split).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name.compare("Status", Qt::CaseInsensitive) == 0)
            answer.status = value.left(3).toInt();
        else if (colon > 0)
            answer.headers.append(std::pair(name, value));
    }
    return answer;
}

} // namespace

// Backups pushed with real git from a fake home. GitHub is a local server: its REST API answers
// as scripted, its git hosting is `git http-backend`. A `git` in front of the real one records
// every run: its arguments, whether the token was in its environment and whether git may prompt.
class ProjectPush : public GitHubFixture {
protected:
    void SetUp() override
    {
        GitHubFixture::SetUp();
        hosted_ = makeDir("../hosted");
        addTool("git",
                QStringLiteral(R"sh({ for a in "$@"; do printf '[%s]' "$a"; done
  printf ' token=%s prompt=%s\n' "${BRIMWICK_GIT_TOKEN:+set}" "${GIT_TERMINAL_PROMPT-unset}"; } >> '%1/git.log'
case " $* " in
  *" push "*) if [ -e '%1/fake-push' ]; then
      cat '%1/fake-push'; printf 'for %s\n' "$BRIMWICK_GIT_TOKEN"; exit "$(cat '%1/fake-push-status')"
    fi ;;
esac
exec /usr/bin/git "$@")sh")
                    .arg(toolsDir()));
        server.setHandler([this](const FakeHttpServer::Request& request) { return answer(request); });
    }

    // The REST calls of a repository's creation, then git hosting.
    FakeHttpServer::Answer answer(const FakeHttpServer::Request& request)
    {
        if (request.path == "/user")
            return request.headers.value("authorization") == "Bearer " + kToken.toUtf8() ? user() : rejected();
        if (request.path == "/user/repos")
            return FakeHttpServer::Answer::with(201, R"({"id": 7, "private": true})");
        if (request.path.startsWith("/repos/"))
            return FakeHttpServer::Answer::with(200, R"({"id": 7, "private": true})");
        if (!redirectTo_.isEmpty())
            return redirect(request);
        return gitHosting(request, hosted_);
    }

    FakeHttpServer::Answer redirect(const FakeHttpServer::Request& request)
    {
        FakeHttpServer::Answer moved = FakeHttpServer::Answer::with(302);
        moved.headers.append(std::pair<QByteArray, QByteArray>("Location", redirectTo_.toUtf8() + request.path));
        return moved;
    }

    // A bare repository on the server, as GitHub makes one when it creates a repository.
    QString host(const QString& repo)
    {
        const QString bare = hosted_ + "/" + repo;
        EXPECT_EQ(QProcess::execute("/usr/bin/git", {"init", "-q", "--bare", bare}), 0);
        return bare;
    }

    QString project(const QString& name)
    {
        const QString folder = makeDir(name);
        makeFile(name + "/package.json", QByteArray("{\"name\": \"app\"}\n"));
        makeFile(name + "/src/index.js", QByteArray("console.log('hi')\n"));
        return folder;
    }

    PushResult push(const QString& folder)
    {
        const ProjectInfo info {folder, QFileInfo(folder).fileName(), 0, {}};
        return offMain([info] { return Engine::pushProjectToGitHub(info); });
    }

    // What real git says about a repository.
    static QString gitOutput(const QStringList& arguments)
    {
        QProcess git;
        git.start("/usr/bin/git", arguments);
        git.waitForFinished(30000);
        return QString::fromUtf8(git.readAllStandardOutput()).trimmed();
    }

    QStringList gitRuns() { return readText(toolsDir() + "/git.log").split('\n', Qt::SkipEmptyParts); }

    // Credential helpers of the user's own, for every address and for the server's: each leaves
    // a mark when it is asked.
    void userHelpers()
    {
        makeFile(".gitconfig",
                 QStringLiteral("[credential]\n"
                                "\thelper = \"!f() { touch '%1/generic-helper-asked'; }; f\"\n"
                                "[credential \"%2\"]\n"
                                "\thelper = \"!f() { touch '%1/url-helper-asked'; echo username=someone; "
                                "echo password=theirs; }; f\"\n")
                     .arg(toolsDir(), server.url())
                     .toUtf8());
    }

    bool anyFileHolds(const QString& folder, const QByteArray& text)
    {
        QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
                return true;
        }
        return false;
    }

    QString hosted_;
    QString redirectTo_;
};

// A fresh folder: made a repository, given an author, the default ignore file, a commit, a
// private repository and its origin, then pushed with the token. A second run has nothing to
// commit and pushes all the same.
TEST_F(ProjectPush, AFreshFolderIsBackedUpWithTheTokenKeptOutOfEverything)
{
    ASSERT_EQ(Engine::storeGitHubToken(kToken), std::nullopt);
    userHelpers();
    const QString bare = host("octocat/app.git");
    const QString folder = project("app");

    const PushResult first = push(folder);
    EXPECT_TRUE(first.ok);
    EXPECT_EQ(
        linesOf(first.outcomes),
        QStringList({"[done] git init", "[done] repo-local identity: octocat",
                     "[done] wrote default .gitignore (excludes node_modules, build\u2026)", "[done] committed changes",
                     "[done] created private repo octocat/app", "[done] pushed to octocat/app"}));
    EXPECT_EQ(readText(folder + "/.gitignore"),
              "node_modules/\nbuild/\n.dart_tool/\nPods/\n.gradle/\n.build/\nDerivedData/\n.DS_Store");
    EXPECT_EQ(gitOutput({"-C", folder, "remote", "get-url", "origin"}), server.url() + "/octocat/app.git");
    EXPECT_EQ(gitOutput({"-C", folder, "config", "user.email"}), "583231+octocat@users.noreply.github.com");
    EXPECT_EQ(gitOutput({"--git-dir", bare, "log", "--format=%s", "HEAD"}), "Backup via Brimwick");
    EXPECT_EQ(gitOutput({"--git-dir", bare, "ls-tree", "-r", "--name-only", "HEAD"}),
              ".gitignore\npackage.json\nsrc/index.js");

    const PushResult second = push(folder);
    EXPECT_TRUE(second.ok);
    EXPECT_EQ(linesOf(second.outcomes),
              QStringList({"[done] repo-local identity: octocat", "[skip] nothing new to commit",
                           "[done] pushed to octocat/app"}));

    // GitHub saw the token as Basic authentication; no argument list, no file of the project and
    // no helper of the user's held or was told it.
    const QByteArray basic = "Basic " + QByteArray("x-access-token:" + kToken.toUtf8()).toBase64();
    bool authenticatedPush = false;
    for (const FakeHttpServer::Request& request : server.requests()) {
        if (request.path.contains("git-receive-pack") && request.method == "POST")
            authenticatedPush = request.headers.value("authorization") == basic;
    }
    EXPECT_TRUE(authenticatedPush);
    const QStringList runs = gitRuns();
    for (const QString& run : runs) {
        EXPECT_FALSE(run.contains(kToken)) << run.toStdString();
        EXPECT_TRUE(run.endsWith("prompt=0")) << run.toStdString();
        const bool pushRun = run.contains("][push][");
        EXPECT_EQ(run.contains("token=set"), pushRun) << run.toStdString();
    }
    EXPECT_EQ(runs.filter("][push][" + server.url() + "/octocat/app.git][HEAD]").size(), 2);
    EXPECT_FALSE(anyFileHolds(folder, kToken.toUtf8()));
    EXPECT_FALSE(QFile::exists(toolsDir() + "/generic-helper-asked"));
    EXPECT_FALSE(QFile::exists(toolsDir() + "/url-helper-asked"));
}

// When the push is sent elsewhere, by the user's own rewrite of the address or by a redirect,
// git asks the helper for that other place and gets nothing: the token stays home.
TEST_F(ProjectPush, ThePushSentElsewhereCarriesNoToken)
{
    FakeHttpServer elsewhere;
    const QString elsewhereRoot = makeDir("../elsewhere");
    QProcess::execute("/usr/bin/git", {"init", "-q", "--bare", elsewhereRoot + "/octocat/app.git"});
    elsewhere.setHandler([&](const FakeHttpServer::Request& request) { return gitHosting(request, elsewhereRoot); });
    ASSERT_EQ(Engine::storeGitHubToken(kToken), std::nullopt);
    const QString folder = project("app");
    QProcess::execute("/usr/bin/git", {"-C", folder, "init", "-q"});
    QProcess::execute("/usr/bin/git", {"-C", folder, "remote", "add", "origin", server.url() + "/octocat/app.git"});

    for (const bool rewrite : {true, false}) {
        if (rewrite)
            makeFile(".gitconfig",
                     QStringLiteral("[url \"%1/\"]\n\tinsteadOf = %2/\n").arg(elsewhere.url(), server.url()).toUtf8());
        else
            QFile::remove(path(".gitconfig"));
        redirectTo_ = rewrite ? QString() : elsewhere.url();
        const PushResult result = push(folder);
        EXPECT_FALSE(result.ok) << (rewrite ? "rewritten" : "redirected");
        EXPECT_TRUE(linesOf(result.outcomes).last().startsWith("[fail] push: "))
            << linesOf(result.outcomes).last().toStdString();
        EXPECT_FALSE(elsewhere.requests().isEmpty());
        for (const FakeHttpServer::Request& request : elsewhere.requests())
            EXPECT_FALSE(request.headers.contains("authorization")) << request.path.data();
    }
}

// An origin that is no GitHub address (a path here, an SSH address below) gets the push with
// the user's own credentials: the token is not in that run's environment.
TEST_F(ProjectPush, AnOriginElsewhereIsPushedWithoutTheToken)
{
    ASSERT_EQ(Engine::storeGitHubToken(kToken), std::nullopt);
    const QString bare = makeDir("backups/app.git");
    QProcess::execute("/usr/bin/git", {"init", "-q", "--bare", bare});
    const QString folder = project("app");
    QProcess::execute("/usr/bin/git", {"-C", folder, "init", "-q"});
    QProcess::execute("/usr/bin/git", {"-C", folder, "remote", "add", "origin", bare});

    const PushResult result = push(folder);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(linesOf(result.outcomes).last(), "[done] pushed to octocat/app");
    EXPECT_EQ(gitOutput({"--git-dir", bare, "log", "--format=%s", "HEAD"}), "Backup via Brimwick");
    EXPECT_EQ(gitRuns().filter("[push]").join('\n'), "[-C][" + folder + "][push][origin][HEAD] token= prompt=0");

    writeText(toolsDir() + "/fake-push", "pushed over ssh\n");
    writeText(toolsDir() + "/fake-push-status", "0");
    QProcess::execute("/usr/bin/git", {"-C", folder, "remote", "set-url", "origin", "git@github.com:octocat/app.git"});
    EXPECT_TRUE(push(folder).ok);
    EXPECT_EQ(gitRuns().filter("[push]").last(), "[-C][" + folder + "][push][origin][HEAD] token= prompt=0");
}

// A failing push keeps the end of what git said; the token is taken out before the cut.
TEST_F(ProjectPush, AFailingPushLogsTheEndOfItsOutputWithoutTheToken)
{
    ASSERT_EQ(Engine::storeGitHubToken(kToken), std::nullopt);
    const QString folder = project("app");
    QProcess::execute("/usr/bin/git", {"-C", folder, "init", "-q"});
    QProcess::execute("/usr/bin/git", {"-C", folder, "remote", "add", "origin", path("nowhere/app.git")});
    const PushResult missing = push(folder);
    EXPECT_FALSE(missing.ok);
    const QString line = linesOf(missing.outcomes).last();
    EXPECT_TRUE(line.startsWith("[fail] push: ")) << line.toStdString();
    EXPECT_EQ(line.size(), QString("[fail] push: ").size() + 160);
    EXPECT_TRUE(line.endsWith("and the repository exists.\n")) << line.toStdString();

    QProcess::execute("/usr/bin/git", {"-C", folder, "remote", "set-url", "origin", server.url() + "/octocat/app.git"});
    writeText(toolsDir() + "/fake-push", QString(200, QLatin1Char('.')) + "remote: Invalid credentials ");
    writeText(toolsDir() + "/fake-push-status", "128");
    const PushResult refused = push(folder);
    EXPECT_FALSE(refused.ok);
    const QString said = "remote: Invalid credentials for ***\n";
    EXPECT_EQ(linesOf(refused.outcomes).last(), "[fail] push: " + QString(160 - said.size(), QLatin1Char('.')) + said);
}

// Without a token and without an origin the gh client creates the private repository and
// pushes in one run: the name after "--", so a folder called "--public" cannot become a flag,
// and in the form GitHub gives it; the lines keep the project's name.
TEST_F(ProjectPush, WithoutATokenGhCreatesAndPushesInOneRun)
{
    signInGh(std::pair {QStringLiteral("hubber"), QStringLiteral("42")});
    const QString odd = project("--public");
    const PushResult created = push(odd);
    EXPECT_TRUE(created.ok);
    EXPECT_EQ(linesOf(created.outcomes).last(), "[done] created private repo hubber/--public and pushed");
    EXPECT_EQ(ghCalls().filter("[repo][create]"),
              QStringList {"[repo][create][--private][--source][" + odd + "][--remote][origin][--push][--][--public]"});

    const QString spaced = project("My App");
    const QString said = "GraphQL: Name already exists on this account (createRepository)\n";
    signInGh(std::pair {QStringLiteral("hubber"), QStringLiteral("42")}, 0, 0, 1,
             QString(200, QLatin1Char('x')) + said);
    const PushResult failed = push(spaced);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(ghCalls().filter("[repo][create]").last(),
              "[repo][create][--private][--source][" + spaced + "][--remote][origin][--push][--][My-App]");
    EXPECT_EQ(linesOf(failed.outcomes).last(),
              "[fail] gh repo create: " + QString(160 - said.size(), QLatin1Char('x')) + said);
    EXPECT_TRUE(gitRuns().filter("[push]").isEmpty()) << "gh pushes; no push of our own";
}

// The ignore file that cannot be written is said to have failed, not to be there; the backup
// goes on as the other steps do after a failure.
TEST_F(ProjectPush, AnIgnoreFileThatCannotBeWrittenIsReported)
{
    signInGh(std::pair {QStringLiteral("hubber"), QStringLiteral("42")});
    const QString folder = project("app");
    Platform::setUnwritableForTesting({folder + "/.gitignore"});
    const PushResult result = push(folder);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(linesOf(result.outcomes),
              QStringList({"[done] git init", "[done] repo-local identity: hubber",
                           "[fail] couldn't write default .gitignore \u2014 Permission denied",
                           "[done] committed changes", "[done] created private repo hubber/app and pushed"}));
    EXPECT_FALSE(QFile::exists(folder + "/.gitignore"));
}

TEST_F(ProjectPush, NotConnectedLeavesTheFolderAlone)
{
    const QString folder = project("app");
    const PushResult result = push(folder);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(linesOf(result.outcomes),
              QStringList {"[fail] GitHub isn't connected \u2014 add a token in Settings \u2192 GitHub"});
    EXPECT_FALSE(QFile::exists(folder + "/.git"));
    EXPECT_FALSE(QFile::exists(folder + "/.gitignore"));
    EXPECT_TRUE(gitRuns().isEmpty());
}

// The repository on GitHub is named as GitHub forms the name; a public one of that name stops
// the backup before any remote is added. An ignore file of the user's, even a link that leads
// nowhere, is left as it is.
TEST_F(ProjectPush, ARepositoryNamedAsGitHubFormsItAndNeverAPublicOne)
{
    ASSERT_EQ(Engine::storeGitHubToken(kToken), std::nullopt);
    host("octocat/My-App.git");
    const QString folder = project("My App");
    makeFile("My App/.gitignore", QByteArray("*.log\n"));
    const PushResult result = push(folder);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(linesOf(result.outcomes).mid(3),
              QStringList({"[done] created private repo octocat/My App", "[done] pushed to octocat/My App"}));
    EXPECT_EQ(gitOutput({"-C", folder, "remote", "get-url", "origin"}), server.url() + "/octocat/My-App.git");
    EXPECT_EQ(readText(folder + "/.gitignore"), "*.log\n");

    server.setHandler([](const FakeHttpServer::Request& request) {
        if (request.path == "/user")
            return user();
        if (request.path == "/user/repos")
            return FakeHttpServer::Answer::with(422,
                                                R"({"errors": [{"message": "name already exists on this account"}]})");
        return FakeHttpServer::Answer::with(200, R"({"id": 7, "private": false})");
    });
    const QString other = project("site");
    ASSERT_TRUE(QFile::link(path("missing-ignore"), other + "/.gitignore"));
    const PushResult refused = push(other);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(linesOf(refused.outcomes).last(), "[fail] create repo: octocat/site is not private");
    EXPECT_EQ(gitOutput({"-C", other, "remote"}), "");
    EXPECT_TRUE(QFileInfo(other + "/.gitignore").isSymLink());
    EXPECT_FALSE(QFile::exists(path("missing-ignore")));
}

TEST_F(ProjectPush, TheProbeTellsWhereTheAccountComesFrom)
{
    server.setHandler([](const FakeHttpServer::Request& request) {
        return request.headers.value("authorization") == "Bearer " + kToken.toUtf8() ? user() : rejected();
    });
    const auto probe = [&](const QByteArray& input) {
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("BRIMWICK_TEST_GITHUB_API", server.url());
        run.setProcessEnvironment(environment);
        run.start(BACKUP_PROBE, {"--token-stdin", "account"});
        run.write(input);
        run.closeWriteChannel();
        EXPECT_TRUE(runEventsUntil([&] { return run.state() == QProcess::NotRunning; }, 30000));
        return QString::fromUtf8(run.readAllStandardOutput());
    };
    EXPECT_EQ(probe(kToken.toUtf8() + "\n"), "octocat 583231 token\n");
    EXPECT_EQ(probe("wrong-token\n"), "none\n");
    EXPECT_EQ(probe("\n"), "none\n");
}
