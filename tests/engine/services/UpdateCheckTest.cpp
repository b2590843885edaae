#include "engine/services/UpdateCheck.h"
#include "engine/services/ServiceAddresses.h"
#include "support/FakeHome.h"
#include "support/FakeHttpServer.h"

#include <QCoro/QCoroTask>

TEST(UpdateCheckVerdict, ATagIsNewerWhenItSortsAfterTheRunningVersion)
{
    struct Case {
        const char* tag;
        const char* running;
        UpdateCheck result;
    };
    const Case cases[] = {
        {"v1.10.0", "1.9.3", UpdateCheck::available("1.10.0")},
        {"v1.4.0", "1.4.0", UpdateCheck::current()},
        {"v1.3.9", "1.4.0", UpdateCheck::current()},
        {"1.2.0", "1.2", UpdateCheck::available("1.2.0")},
        {"1.2", "1.2.0", UpdateCheck::current()},
        {"v1.3.0-beta", "1.3.0", UpdateCheck::available("1.3.0-beta")},
        // One lower-case "v" goes; a capital one stays and sorts after every digit.
        {"vv2", "1.0", UpdateCheck::available("v2")},
        {"V1", "9.9", UpdateCheck::available("V1")},
        // A build without a version says "dev", which sorts after every number.
        {"v99.0", "dev", UpdateCheck::current()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpdateCheck::verdict(c.tag, c.running), c.result) << c.tag << " " << c.running;
}

class UpdateCheckTest : public FakeHome {
protected:
    void SetUp() override
    {
        FakeHome::SetUp();
        ServiceAddresses::setGitHubAPIForTesting(server.url());
        ServiceAddresses::setRepositoryForTesting(QStringLiteral("acme"), QStringLiteral("brimwick"));
    }

    FakeHttpServer server;
};

TEST_F(UpdateCheckTest, ReadsTheLatestReleaseTag)
{
    // A late answer still counts when it comes within the time-out (the program's own, far above
    // the answer's half second even on a loaded machine).
    server.script({FakeHttpServer::Answer::with(200, R"({"tag_name": "v999.1", "name": "Big one"})"),
                   FakeHttpServer::Answer::late(200, 500, R"({"tag_name": "v0.0.1"})")});
    EXPECT_EQ(QCoro::waitFor(UpdateCheck::run()), UpdateCheck::available("999.1"));
    EXPECT_EQ(QCoro::waitFor(UpdateCheck::run()), UpdateCheck::current());

    ASSERT_EQ(server.requests().size(), 2);
    const FakeHttpServer::Request& request = server.requests()[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/repos/acme/brimwick/releases/latest");
    EXPECT_EQ(request.headers.value("accept"), "application/vnd.github+json");
    EXPECT_FALSE(request.headers.contains("authorization"));
}

TEST_F(UpdateCheckTest, AnythingButAReadableTwoHundredFails)
{
    UpdateCheck::setTimeoutForTesting(500);
    const FakeHttpServer::Answer answers[] = {
        FakeHttpServer::Answer::with(404, R"({"message": "Not Found"})"),
        FakeHttpServer::Answer::with(201, R"({"tag_name": "v999"})"),
        FakeHttpServer::Answer::with(200, "not json"),
        FakeHttpServer::Answer::with(200, R"(["v999"])"),
        FakeHttpServer::Answer::with(200, R"({"name": "v999"})"),
        FakeHttpServer::Answer::with(200, R"({"tag_name": 999})"),
        FakeHttpServer::Answer::silent(),
    };
    for (const FakeHttpServer::Answer& answer : answers) {
        server.script({answer});
        EXPECT_EQ(QCoro::waitFor(UpdateCheck::run()), UpdateCheck::failed())
            << answer.status << " " << answer.body.data();
    }
}

// Without a named repository nothing is asked, though the address alone would be well formed.
TEST_F(UpdateCheckTest, AnUnnamedRepositoryFailsWithoutARequest)
{
    for (const auto& [owner, name] : {std::pair {"", "brimwick"}, std::pair {"acme", ""}}) {
        ServiceAddresses::setRepositoryForTesting(QString::fromLatin1(owner), QString::fromLatin1(name));
        EXPECT_EQ(QCoro::waitFor(UpdateCheck::run()), UpdateCheck::failed());
    }
    ServiceAddresses::resetForTesting();
    EXPECT_EQ(QCoro::waitFor(UpdateCheck::run()), UpdateCheck::failed()) << "the shipped repository is unnamed";
    EXPECT_TRUE(server.requests().isEmpty());
}
