#include "ProjectPushFixture.h"

// The project's own `pre-commit` and `pre-push` hooks, in git's own folder or in a tracked one
// that `core.hooksPath` names (as hook managers set up), never run during a backup: not on the
// push with the token, not on the push `gh repo create --push` makes. Each would fail the step
// and leave its environment behind; git itself runs them when asked.
TEST_F(ProjectPush, TheProjectsHooksNeverRun)
{
    const struct {
        const char* hooks;
        bool withToken;
    } cases[] = {{".git/hooks", true}, {".githooks", true}, {".git/hooks", false}, {".githooks", false}};
    int number = 0;
    for (const auto& c : cases) {
        const QString name = QStringLiteral("app%1").arg(++number);
        const QString where = QString::fromLatin1(c.hooks) + (c.withToken ? " with the token" : " through gh");
        QString folder;
        if (c.withToken) {
            ASSERT_EQ(Engine::storeGitHubToken(kToken), std::nullopt);
            host("octocat/" + name + ".git");
            folder = projectWithOrigin(name, server.url() + "/octocat/" + name + ".git");
        } else {
            ASSERT_EQ(Engine::removeGitHubToken(), std::nullopt);
            signInGh(std::pair {QStringLiteral("hubber"), QStringLiteral("42")});
            ghPushesTo(host("hubber/" + name + ".git"));
            folder = project(name);
            ASSERT_EQ(gitIn(folder, {"init", "-q"}), 0);
        }
        if (QString::fromLatin1(c.hooks) != ".git/hooks") {
            ASSERT_EQ(gitIn(folder, {"config", "core.hooksPath", c.hooks}), 0);
        }
        for (const QString hook : {"pre-commit", "pre-push"})
            recorder(folder + "/" + c.hooks + "/" + hook, hook + "-ran");
        ASSERT_NE(gitIn(folder, {"hook", "run", "pre-commit"}), 0) << where.toStdString();
        ASSERT_TRUE(QFile::remove(toolsDir() + "/pre-commit-ran")) << where.toStdString();

        const PushResult result = push(folder);
        EXPECT_TRUE(result.ok) << where.toStdString();
        EXPECT_TRUE(linesOf(result.outcomes).contains("[done] committed changes")) << where.toStdString();
        EXPECT_FALSE(ran("pre-commit-ran")) << where.toStdString();
        EXPECT_FALSE(ran("pre-push-ran")) << where.toStdString();
        const QString bare = hosted_ + (c.withToken ? "/octocat/" : "/hubber/") + name + ".git";
        EXPECT_EQ(gitOutput({"--git-dir", bare, "log", "--format=%s", "HEAD"}), "Backup via Brimwick")
            << where.toStdString();
    }
}

// When GitHub sends the push elsewhere and git finds no password for that place, no prompt
// program starts with the token in its environment: not the repository's `core.askPass`, not
// one the program's own environment names.
TEST_F(ProjectPush, NoPasswordPromptProgramStartsDuringTheTokensPush)
{
    FakeHttpServer elsewhere;
    const QString elsewhereRoot = makeDir("../elsewhere");
    elsewhere.setHandler([&](const FakeHttpServer::Request& request) { return gitHosting(request, elsewhereRoot); });
    redirectTo_ = elsewhere.url();
    ASSERT_EQ(Engine::storeGitHubToken(kToken), std::nullopt);
    const QString folder = projectWithOrigin("app", server.url() + "/octocat/app.git");
    ASSERT_EQ(gitIn(folder, {"config", "core.askPass", recorder(toolsDir() + "/core-askpass", "core-askpass-ran")}),
              0);
    qputenv("GIT_ASKPASS", recorder(toolsDir() + "/git-askpass", "git-askpass-ran").toLocal8Bit());
    qputenv("SSH_ASKPASS", recorder(toolsDir() + "/ssh-askpass", "ssh-askpass-ran").toLocal8Bit());

    const PushResult result = push(folder);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(linesOf(result.outcomes).last().startsWith("[fail] push: ")) << linesOf(result.outcomes).last().toStdString();
    EXPECT_FALSE(elsewhere.requests().isEmpty());
    for (const QString mark : {"core-askpass-ran", "git-askpass-ran", "ssh-askpass-ran"})
        EXPECT_FALSE(ran(mark)) << mark.toStdString();
}
