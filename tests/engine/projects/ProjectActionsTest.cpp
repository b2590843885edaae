#include "ProjectPushFixture.h"
#include "platform/AtomicFile.h"

#include <QFileInfo>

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
    EXPECT_EQ(runs.filter("][push][--no-verify][" + server.url() + "/octocat/app.git][HEAD]").size(), 2);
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

// An origin that is no GitHub address (a path here, an SSH address of another host below) gets
// the push with the user's own credentials: the token is not in that run's environment. The
// lines name where it went.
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
    EXPECT_EQ(linesOf(result.outcomes).last(), "[done] pushed to ~/backups/app.git");
    EXPECT_EQ(gitOutput({"--git-dir", bare, "log", "--format=%s", "HEAD"}), "Backup via Brimwick");
    const QString plainPush
        = "[-C][" + folder + "][-c][core.hooksPath=/dev/null][push][--no-verify][origin][HEAD] token= prompt=0";
    EXPECT_EQ(gitRuns().filter("[push]").join('\n'), plainPush);

    writeText(toolsDir() + "/fake-push", "pushed over ssh\n");
    writeText(toolsDir() + "/fake-push-status", "0");
    QProcess::execute("/usr/bin/git", {"-C", folder, "remote", "set-url", "origin", "git@github.com:octocat/app.git"});
    const PushResult overSsh = push(folder);
    EXPECT_TRUE(overSsh.ok);
    EXPECT_EQ(linesOf(overSsh.outcomes).last(), "[done] pushed to git@github.com:octocat/app.git");
    EXPECT_EQ(gitRuns().filter("[push]").last(), plainPush);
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
              QStringList({"[done] created private repo octocat/My-App", "[done] pushed to octocat/My-App"}));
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
