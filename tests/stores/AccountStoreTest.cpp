#include "stores/AccountStore.h"
#include "engine/common/ActivityLog.h"
#include "engine/projects/GitHubAuth.h"
#include "support/GitHubFixture.h"

// The GitHub account store, over a local GitHub that accepts the token "good" only and answers
// after `delayMs_`, and a fake `gh` client.
class AccountStoreTest : public GitHubFixture {
protected:
    void SetUp() override
    {
        GitHubFixture::SetUp();
        onlyFakeToolsAreInstalled();
        server.setHandler([this](const FakeHttpServer::Request& request) {
            FakeHttpServer::Answer answer
                = request.headers.value("authorization") == "Bearer good" ? user() : rejected();
            answer.delayMs = delayMs_;
            return answer;
        });
        logged_ = ActivityLog::shared().lines().size();
    }

    bool settled(const AccountStore& store)
    {
        return runEventsUntil([&] { return !store.githubChecking(); });
    }

    QStringList newLines() const { return ActivityLog::shared().lines().mid(logged_); }

    void signInHubber() { signInGh(std::pair {QStringLiteral("hubber"), QStringLiteral("42")}); }

    int delayMs_ = 0;
    qsizetype logged_ = 0;
};

// A pasted token is trimmed before GitHub sees it and kept trimmed; nothing but whitespace
// starts nothing at all.
TEST_F(AccountStoreTest, APastedTokenIsTrimmedAndBlankOnesDoNothing)
{
    for (const char* pasted : {"  good  ", "good\n", "\tgood\r\n"}) {
        AccountStore store;
        secrets().remove("github-token");
        store.connectGitHub(QString::fromUtf8(pasted));
        EXPECT_TRUE(store.githubChecking());
        ASSERT_TRUE(settled(store));
        EXPECT_EQ(store.githubLogin(), "octocat") << pasted;
        EXPECT_TRUE(store.githubUsesToken());
        EXPECT_EQ(store.githubError(), std::nullopt);
        EXPECT_EQ(secrets().contents().value("github-token"), "good");
        EXPECT_EQ(server.requests().last().headers.value("authorization"), "Bearer good");
        EXPECT_EQ(newLines().last(), "\u2014 GitHub connected as octocat \u2014");
    }
    const qsizetype asked = server.requests().size();
    AccountStore store;
    for (const char* blank : {"", "   ", "\n\t "}) {
        store.connectGitHub(QString::fromUtf8(blank));
        EXPECT_FALSE(store.githubChecking()) << blank;
        EXPECT_EQ(store.githubError(), std::nullopt);
    }
    EXPECT_EQ(server.requests().size(), asked);
}

TEST_F(AccountStoreTest, ARejectedTokenLeavesTheStoredOneInPlace)
{
    ASSERT_EQ(Engine::storeGitHubToken("good"), std::nullopt);
    AccountStore store;
    store.connectGitHub("wrong");
    ASSERT_TRUE(settled(store));
    EXPECT_EQ(store.githubError(), "That token didn't work \u2014 check it has the \"repo\" scope and try again.");
    EXPECT_EQ(store.githubLogin(), std::nullopt);
    EXPECT_EQ(secrets().contents().value("github-token"), "good");
    EXPECT_TRUE(newLines().isEmpty());
}

// The store that cannot keep the token is reported, not hidden behind a "connected" line.
TEST_F(AccountStoreTest, ATokenTheKeyringCannotKeepIsAnErrorNotAConnection)
{
    secrets().failWith(QStringLiteral("Cannot create an item in a locked collection"));
    AccountStore store;
    store.connectGitHub("good");
    ASSERT_TRUE(settled(store));
    EXPECT_EQ(store.githubError(),
              "Couldn't keep the token in your keyring \u2014 Cannot create an item in a locked collection");
    EXPECT_EQ(store.githubLogin(), std::nullopt);
    EXPECT_FALSE(store.githubUsesToken());
    EXPECT_TRUE(newLines().isEmpty());
}

TEST_F(AccountStoreTest, ConnectWhileCheckingDoesNothing)
{
    delayMs_ = 300;
    ASSERT_EQ(Engine::storeGitHubToken("good"), std::nullopt);
    AccountStore store;
    store.checkGitHubConnection();
    ASSERT_TRUE(store.githubChecking());
    store.connectGitHub("another-token");
    store.checkGitHubConnection();
    ASSERT_TRUE(settled(store));
    EXPECT_EQ(store.githubLogin(), "octocat");
    EXPECT_EQ(secrets().contents().value("github-token"), "good");
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].headers.value("authorization"), "Bearer good");
    EXPECT_TRUE(newLines().isEmpty());
}

// Where the account comes from: a token GitHub accepts, else the gh client. `githubUsesToken`
// tells that an account was found and a token is stored, also one GitHub rejected.
TEST_F(AccountStoreTest, TheCheckFindsTheTokenThenGh)
{
    struct Case {
        std::optional<QString> token;
        bool ghSignedIn;
        std::optional<QString> login;
        bool usesToken;
    };
    const Case cases[] = {
        {"good", true, "octocat", true},          {"good", false, "octocat", true},
        {std::nullopt, true, "hubber", false},    {"rejected", true, "hubber", true},
        {"rejected", false, std::nullopt, false}, {std::nullopt, false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        secrets().remove("github-token");
        if (c.token)
            secrets().write("github-token", *c.token);
        if (c.ghSignedIn)
            signInHubber();
        else
            signInGh(std::nullopt);
        AccountStore store;
        store.checkGitHubConnection();
        ASSERT_TRUE(settled(store));
        EXPECT_EQ(store.githubLogin(), c.login) << c.token.value_or("no token").toStdString() << " " << c.ghSignedIn;
        EXPECT_EQ(store.githubUsesToken(), c.usesToken)
            << c.token.value_or("no token").toStdString() << " " << c.ghSignedIn;
    }
}

// A disconnect while a check runs: the check's answer belongs to the token just removed, so it is
// dropped, and the check that follows the removal sets what is true now.
TEST_F(AccountStoreTest, ADisconnectMakesARunningCheckStale)
{
    for (const bool ghSignedIn : {false, true}) {
        if (ghSignedIn)
            signInHubber();
        delayMs_ = 400;
        ASSERT_EQ(Engine::storeGitHubToken("good"), std::nullopt);
        AccountStore store;
        store.checkGitHubConnection();
        ASSERT_TRUE(server.waitForRequests(server.requests().size() + 1));
        store.disconnectGitHub();
        bool tokenShown = false;
        QObject::connect(&store, &AccountStore::changed, [&] { tokenShown = tokenShown || store.githubUsesToken(); });
        ASSERT_TRUE(runEventsUntil([&] { return newLines().contains("\u2014 GitHub token removed \u2014"); }));
        ASSERT_TRUE(settled(store));
        EXPECT_EQ(store.githubLogin(), ghSignedIn ? std::optional<QString>("hubber") : std::nullopt);
        EXPECT_FALSE(store.githubUsesToken());
        EXPECT_FALSE(tokenShown) << "the removed token's check was shown";
        EXPECT_FALSE(secrets().contents().contains("github-token"));
        logged_ = ActivityLog::shared().lines().size();
    }
}

// The same for a connect: a token stored just before the disconnect is removed after it, and the
// connect reports nothing of it.
TEST_F(AccountStoreTest, ADisconnectDuringAConnectEndsDisconnected)
{
    delayMs_ = 400;
    AccountStore store;
    store.connectGitHub("good");
    ASSERT_TRUE(server.waitForRequests(1));
    store.disconnectGitHub();
    bool tokenShown = false;
    QObject::connect(&store, &AccountStore::changed,
                     [&] { tokenShown = tokenShown || store.githubLogin().has_value(); });
    ASSERT_TRUE(runEventsUntil([&] { return newLines().contains("\u2014 GitHub token removed \u2014"); }));
    ASSERT_TRUE(settled(store));
    EXPECT_EQ(store.githubLogin(), std::nullopt);
    EXPECT_FALSE(store.githubUsesToken());
    EXPECT_FALSE(secrets().contents().contains("github-token"));
    EXPECT_FALSE(tokenShown);
    EXPECT_EQ(newLines(), QStringList {"\u2014 GitHub token removed \u2014"});
}

TEST_F(AccountStoreTest, ARemovalTheKeyringRefusesIsReportedAsSuch)
{
    ASSERT_EQ(Engine::storeGitHubToken("good"), std::nullopt);
    secrets().failWith(QStringLiteral("The collection is locked"));
    AccountStore store;
    store.disconnectGitHub();
    ASSERT_TRUE(runEventsUntil([&] { return !newLines().isEmpty(); }));
    EXPECT_EQ(
        newLines(),
        QStringList {"[fail] couldn't remove the GitHub token from your keyring \u2014 The collection is locked"});
    ASSERT_TRUE(settled(store));
}
