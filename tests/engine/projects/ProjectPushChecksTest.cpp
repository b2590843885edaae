#include "ProjectPushFixture.h"

namespace {

const QString kSeparateLine = QStringLiteral(" is a separate repository \u2014 not in this backup");

} // namespace

// An origin on GitHub, in any form git takes, is asked about before anything is committed (with
// the token through the REST API, or with the signed-in gh client), and the backup stops with
// one line naming the repository unless it is private and the account may push to it. The
// uncommitted secrets stay out of every commit.
TEST_F(ProjectPush, AnOriginOnGitHubThatIsNotPrivateAndWritableStopsTheBackupBeforeTheCommit)
{
    const QString https = server.url() + "/someorg/product.git";
    const QString scp = "git@127.0.0.1:someorg/product.git";
    const QString ssh = "ssh://git@127.0.0.1/someorg/product.git";
    const QByteArray writable = R"({"id": 7, "private": true, "permissions": {"push": true}})";
    const struct {
        QString origin;
        bool withToken;
        int status;
        QByteArray answer;
        QString line;
    } cases[] = {
        {https, true, 200, R"({"id": 7, "private": false, "permissions": {"push": true}})",
         "[fail] someorg/product is public"},
        {scp, true, 200, R"({"id": 7, "private": false})", "[fail] someorg/product is public"},
        {ssh, true, 200, R"({"id": 7, "private": false})", "[fail] someorg/product is public"},
        {https, true, 404, R"({"message": "Not Found", "status": "404"})",
         "[fail] someorg/product cannot be read with this account"},
        {scp, true, 200, R"({"id": 7, "private": true, "permissions": {"push": false}})",
         "[fail] someorg/product cannot be pushed to with this account"},
        {https, false, 200, R"({"id": 7, "private": false})", "[fail] someorg/product is public"},
        {scp, false, 404, R"({"message": "Not Found", "status": "404"})",
         "[fail] someorg/product cannot be read with this account"},
        {server.url() + "/someorg/product/extra.git", true, 200, writable,
         "[fail] origin " + server.url() + "/someorg/product/extra.git names no repository on GitHub"},
    };
    int number = 0;
    for (const auto& c : cases) {
        const QString folder = projectWithOrigin(QStringLiteral("product%1").arg(++number), c.origin);
        makeFile(QFileInfo(folder).fileName() + "/.env", QByteArray("API_KEY=live-secret\n"));
        if (c.withToken) {
            ASSERT_EQ(Engine::storeGitHubToken(kToken), std::nullopt);
            repoAnswer_ = FakeHttpServer::Answer::with(c.status, c.answer);
        } else {
            ASSERT_EQ(Engine::removeGitHubToken(), std::nullopt);
            signInGh(std::pair {QStringLiteral("hubber"), QStringLiteral("42")});
            ghRepoAnswer(QString::fromUtf8(c.answer), c.status == 200 ? 0 : 1);
        }
        const qsizetype asked = server.requests().size();
        const PushResult result = push(folder);
        EXPECT_FALSE(result.ok) << c.origin.toStdString();
        EXPECT_EQ(linesOf(result.outcomes), QStringList {c.line}) << c.origin.toStdString();
        EXPECT_NE(gitIn(folder, {"rev-parse", "-q", "--verify", "HEAD"}), 0) << c.origin.toStdString();
        EXPECT_TRUE(gitRuns().filter("][push]").isEmpty()) << c.origin.toStdString();
        if (!c.line.endsWith("names no repository on GitHub")) {
            if (c.withToken) {
                QStringList repoQuestions;
                for (const FakeHttpServer::Request& request : server.requests().mid(asked)) {
                    if (request.path.startsWith("/repos/"))
                        repoQuestions.append(request.path + " " + request.headers.value("authorization"));
                }
                EXPECT_EQ(repoQuestions, QStringList {"/repos/someorg/product Bearer " + kToken});
            } else {
                EXPECT_EQ(ghCalls().last(), "[api][repos/someorg/product]");
            }
        }
    }
}

// Staging that fails (a repository inside the project with no commit yet) or a commit that
// fails (signing that does not work) is the step's failure with the end of git's words, and
// nothing is pushed: the new work is in no commit.
TEST_F(ProjectPush, AFailedStagingOrCommitStopsTheBackup)
{
    ASSERT_EQ(Engine::storeGitHubToken(kToken), std::nullopt);
    const QString bare = host("octocat/app.git");

    const QString nested = projectWithOrigin("nested", server.url() + "/octocat/app.git");
    innerRepository("nested/libs/inner", false);
    const PushResult unstaged = push(nested);
    EXPECT_FALSE(unstaged.ok);
    EXPECT_EQ(linesOf(unstaged.outcomes).last(),
              "[fail] add: error: 'libs/inner/' does not have a commit checked out\nfatal: adding files failed\n");
    EXPECT_NE(gitIn(nested, {"rev-parse", "-q", "--verify", "HEAD"}), 0);

    const QString signing = projectWithOrigin("signing", server.url() + "/octocat/app.git");
    const QString gpg = recorder(toolsDir() + "/failing-gpg", "gpg-ran");
    ASSERT_EQ(gitIn(signing, {"config", "commit.gpgsign", "true"}), 0);
    ASSERT_EQ(gitIn(signing, {"config", "gpg.program", gpg}), 0);
    const PushResult unsigned_ = push(signing);
    EXPECT_FALSE(unsigned_.ok);
    EXPECT_EQ(linesOf(unsigned_.outcomes).mid(2),
              QStringList {"[fail] commit: error: gpg failed to sign the data\nfatal: failed to write commit object\n"});
    EXPECT_TRUE(ran("gpg-ran")) << "signing stays as the user set it up";
    EXPECT_NE(gitIn(signing, {"rev-parse", "-q", "--verify", "HEAD"}), 0);

    EXPECT_TRUE(gitRuns().filter("][push]").isEmpty());
    EXPECT_NE(gitIn(bare, {"rev-parse", "-q", "--verify", "HEAD"}), 0);
}

// A repository inside the project with commits of its own would go up as a bare pointer: each
// one that is not a registered submodule gets its own line (its name on one line), the rest is
// still committed and pushed, and the backup is not reported as done. A registered submodule
// is the user's choice and goes as it is. The last line names the repository the origin leads
// to, whoever's it is.
TEST_F(ProjectPush, ARepositoryInsideTheProjectIsReportedAndTheRestIsPushed)
{
    ASSERT_EQ(Engine::storeGitHubToken(kToken), std::nullopt);
    const struct {
        QString inner;
        bool registered;
        QStringList separateLines;
    } cases[] = {
        {"libs/inner", false, {"[fail] libs/inner" + kSeparateLine}},
        {"libs/line\nfeed", false, {"[fail] libs/line\\nfeed" + kSeparateLine}},
        {"libs/inner", true, {}},
    };
    int number = 0;
    for (const auto& c : cases) {
        const QString name = QStringLiteral("app%1").arg(++number);
        const QString bare = host("someorg/" + name + ".git");
        const QString folder = projectWithOrigin(name, server.url() + "/someorg/" + name + ".git");
        innerRepository(name + "/" + c.inner, true);
        if (c.registered)
            makeFile(name + "/.gitmodules",
                     QByteArray("[submodule \"inner\"]\n\tpath = libs/inner\n\turl = https://example.com/inner.git\n"));

        const PushResult result = push(folder);
        EXPECT_EQ(result.ok, c.registered) << c.inner.toStdString();
        const QStringList lines = linesOf(result.outcomes);
        const qsizetype committed = lines.indexOf("[done] committed changes");
        ASSERT_GE(committed, 0) << c.inner.toStdString();
        EXPECT_EQ(lines.mid(committed - c.separateLines.size(), c.separateLines.size()), c.separateLines);
        EXPECT_EQ(lines.last(), "[done] pushed to someorg/" + name) << "the origin's repository, not the account's";
        EXPECT_TRUE(gitOutput({"--git-dir", bare, "ls-tree", "-r", "--name-only", "HEAD"}).contains("src/index.js"))
            << c.inner.toStdString();
    }
}

// A line feed in the project's name stays inside its line: the repository made for it is named
// as GitHub names it, with the token and through gh alike.
TEST_F(ProjectPush, ALineFeedInTheNameStaysInOneLine)
{
    ASSERT_EQ(Engine::storeGitHubToken(kToken), std::nullopt);
    host("octocat/my-app.git");
    const PushResult withToken = push(project("my\napp"));
    EXPECT_TRUE(withToken.ok);
    EXPECT_EQ(linesOf(withToken.outcomes).mid(4),
              QStringList({"[done] created private repo octocat/my-app", "[done] pushed to octocat/my-app"}));

    ASSERT_EQ(Engine::removeGitHubToken(), std::nullopt);
    signInGh(std::pair {QStringLiteral("hubber"), QStringLiteral("42")});
    const PushResult throughGh = push(project("their\napp"));
    EXPECT_TRUE(throughGh.ok);
    EXPECT_EQ(linesOf(throughGh.outcomes).last(), "[done] created private repo hubber/their-app and pushed");
    EXPECT_TRUE(ghCalls().last().endsWith("[--][their-app]")) << ghCalls().last().toStdString();
}

// backup_probe gives the same lines as the window's log, from the token on its standard input.
TEST_F(ProjectPush, TheProbeShowsThePushsLines)
{
    const QString publicOrigin = projectWithOrigin("product", server.url() + "/someorg/product.git");
    repoAnswer_ = FakeHttpServer::Answer::with(200, R"({"id": 7, "private": false})");
    const auto probe = [&](const QString& folder) {
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("BRIMWICK_TEST_GITHUB_API", server.url());
        environment.insert("BRIMWICK_TEST_GITHUB_WEB", server.url());
        run.setProcessEnvironment(environment);
        run.start(BACKUP_PROBE, {"--token-stdin", "push", folder});
        run.write(kToken.toUtf8() + "\n");
        run.closeWriteChannel();
        EXPECT_TRUE(runEventsUntil([&] { return run.state() == QProcess::NotRunning; }, 60000));
        return std::pair(run.exitCode(), QString::fromUtf8(run.readAllStandardOutput()));
    };
    EXPECT_EQ(probe(publicOrigin), std::pair(1, QString("[fail] someorg/product is public\n")));

    repoAnswer_ = FakeHttpServer::Answer::with(200, R"({"id": 7, "private": true, "permissions": {"push": true}})");
    host("octocat/app.git");
    const QString nested = projectWithOrigin("app", server.url() + "/octocat/app.git");
    innerRepository("app/libs/inner", true);
    EXPECT_EQ(probe(nested),
              std::pair(1, QString("[done] repo-local identity: octocat\n"
                                   "[done] wrote default .gitignore (excludes node_modules, build\u2026)\n"
                                   "[fail] libs/inner"
                                   + kSeparateLine
                                   + "\n[done] committed changes\n"
                                     "[done] pushed to octocat/app\n")));
}
