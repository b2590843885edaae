#include "engine/services/UsageStats.h"
#include "settings/Settings.h"
#include "engine/services/ServiceAddresses.h"
#include "platform/Defaults.h"
#include "support/EventLoop.h"
#include "support/FakeHome.h"
#include "support/FakeHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QThread>

class UsageStatsTest : public FakeHome {
protected:
    static QStringList names(const QJsonArray& events)
    {
        QStringList result;
        for (const QJsonValue& event : events)
            result.append(event.toObject().value("n").toString());
        return result;
    }

    static QStringList names(const QList<QJsonObject>& events)
    {
        QJsonArray array;
        for (const QJsonObject& event : events)
            array.append(event);
        return names(array);
    }

    static QJsonObject json(const FakeHttpServer::Request& request)
    {
        return QJsonDocument::fromJson(request.body).object();
    }

    // Spins the event loop for a while, for checks that something does not happen.
    static void idle(int milliseconds)
    {
        runEventsUntil([] { return false; }, milliseconds);
    }

    // Statistics on, sent to `server`, with waits short enough for a test.
    void sendTo(const FakeHttpServer& server, UsageStats::Timing timing = {150, 60000, 600})
    {
        ServiceAddresses::setUsageBaseForTesting(server.url());
        UsageStats::setTimingForTesting(timing);
    }
};

TEST_F(UsageStatsTest, RecordsNothingWhileSwitchedOffButFollowsTheScreen)
{
    FakeHttpServer server;
    sendTo(server);
    UsageStats::opened();
    UsageStats::screen("overview");
    UsageStats::screen("clean");
    UsageStats::scanCompleted(12.5, 3'000'000'000);
    UsageStats::cleanCompleted(500);
    EXPECT_TRUE(UsageStats::pendingEvents().isEmpty());
    EXPECT_EQ(UsageStats::currentScreen(), "clean");
    EXPECT_FALSE(Platform::Defaults::object("usageStatsInstallSent"));
    EXPECT_FALSE(Platform::Defaults::object("usageStatsSequence"));
    idle(400);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(UsageStatsTest, RecordsEventsWhenSwitchedOn)
{
    Platform::Defaults::set("usageStatsEnabled", true);
    UsageStats::opened();
    UsageStats::screen("overview");
    UsageStats::screen("overview");
    UsageStats::screen("disk");
    UsageStats::cleanCompleted(1'250'000'000);
    UsageStats::scanCompleted(12.49, 0);

    const QList<QJsonObject> events = UsageStats::pendingEvents();
    EXPECT_EQ(
        names(events),
        (QStringList {"$install", "$open", "$screen", "$screen", "clean_completed", "core_action", "scan_completed"}));
    EXPECT_FALSE(events[0].contains("sc"));
    EXPECT_FALSE(events[0].contains("p"));
    EXPECT_EQ(events[1].value("p").toObject(), QJsonObject({{"cold", true}}));
    EXPECT_FALSE(events[2].value("p").toObject().contains("prev"));
    EXPECT_EQ(events[3].value("p").toObject().value("prev").toString(), "overview");
    EXPECT_FALSE(events[3].contains("sc"));
    EXPECT_EQ(events[4].value("sc").toString(), "disk");
    EXPECT_EQ(events[4].value("p").toObject().value("freed_gb").toDouble(), 1.3);
    EXPECT_EQ(events[6].value("p").toObject(), QJsonObject({{"seconds", 12}, {"clearable_gb", 0.0}}));
    EXPECT_EQ(events[5].value("q").toInteger(), 6);
    EXPECT_EQ(Settings::shared().usageStatsSequence(), 7);
    const QRegularExpression uuid("^[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    EXPECT_TRUE(uuid.match(events[0].value("id").toString()).hasMatch())
        << events[0].value("id").toString().toStdString();
    EXPECT_EQ(events[0].value("s").toString().size(), 10);
    EXPECT_TRUE(Platform::Defaults::boolValue("usageStatsInstallSent"));

    UsageStats::resetForTesting();
    UsageStats::opened();
    EXPECT_EQ(names(UsageStats::pendingEvents()), QStringList {"$open"}) << "the install event is recorded once";
}

// A run with a non-interactive mode on the command line still notes that the install was
// counted, but records no event.
TEST_F(UsageStatsTest, ANonInteractiveRunRecordsNothingButMarksTheInstall)
{
    Platform::Defaults::set("usageStatsEnabled", true);
    UsageStats::setInteractive(false);
    UsageStats::opened();
    UsageStats::screen("clean");
    EXPECT_TRUE(UsageStats::pendingEvents().isEmpty());
    EXPECT_TRUE(Platform::Defaults::boolValue("usageStatsInstallSent"));
    EXPECT_FALSE(Platform::Defaults::object("usageStatsSequence"));
}

TEST_F(UsageStatsTest, TheFiveHundredAndFirstEventPushesOutTheOldest)
{
    Platform::Defaults::set("usageStatsEnabled", true);
    for (int i = 0; i < 501; ++i)
        UsageStats::screen(i % 2 ? "disk" : "clean");
    const QList<QJsonObject> events = UsageStats::pendingEvents();
    ASSERT_EQ(events.size(), 500);
    EXPECT_EQ(events.first().value("q").toInteger(), 2);
    EXPECT_EQ(events.last().value("q").toInteger(), 501);
}

TEST_F(UsageStatsTest, ABurstLeavesInOneBatch)
{
    FakeHttpServer server;
    sendTo(server);
    UsageStats::setEnabled(true);
    for (const char* tab : {"overview", "disk", "clean", "log"})
        UsageStats::screen(tab);
    ASSERT_TRUE(server.waitForRequests(1));
    idle(400);
    ASSERT_EQ(server.requests().size(), 1);

    const FakeHttpServer::Request& request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/v1/batch");
    EXPECT_EQ(request.headers.value("content-type"), "application/json");
    const QJsonObject body = json(request);
    EXPECT_EQ(body.value("app").toString(), "brimwick");
    EXPECT_EQ(body.value("env").toString(), "prod");
    EXPECT_EQ(body.value("sdk").toString(), "linux/0.1.0");
    EXPECT_TRUE(body.value("sentAt").isDouble());
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(body.value("install").toString()).hasMatch());
    EXPECT_EQ(body.value("install").toString(), Settings::shared().usageStatsInstall());
    EXPECT_EQ(names(body.value("events").toArray()),
              (QStringList {"$install", "$open", "$screen", "$screen", "$screen", "$screen"}));
    const QJsonObject context = body.value("ctx").toObject();
    EXPECT_EQ(context.keys(), (QStringList {"appVersion", "build", "device", "locale", "os", "platform", "tz"}));
    EXPECT_EQ(context.value("platform").toString(), "linux");
    EXPECT_TRUE(QRegularExpression("^[^.]+\\.[^.]+$").match(context.value("os").toString()).hasMatch());
    EXPECT_TRUE(context.value("tz").isDouble());
    EXPECT_TRUE(UsageStats::pendingEvents().isEmpty());
}

// Only 204 and 400 end a batch; any other answer, or none, puts it back in front.
TEST_F(UsageStatsTest, OnlyTwoHundredFourAndFourHundredEndABatch)
{
    struct Case {
        FakeHttpServer::Answer answer;
        bool sentAgain;
    };
    const Case cases[] = {
        {FakeHttpServer::Answer::with(204), false}, {FakeHttpServer::Answer::with(400), false},
        {FakeHttpServer::Answer::with(200), true},  {FakeHttpServer::Answer::with(500), true},
        {FakeHttpServer::Answer::silent(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.status);
        UsageStats::resetForTesting();
        Settings::shared().forgetUsageStats();
        FakeHttpServer server;
        // Only the silent answer waits for the time-out; for the others it is far beyond any
        // answer's delay, so a busy machine cannot turn an answer into "no answer".
        sendTo(server, {150, 60000, c.answer.never ? 600 : 60000});
        server.script({c.answer});
        Platform::Defaults::set("usageStatsEnabled", true);
        UsageStats::screen("disk");
        ASSERT_TRUE(server.waitForRequests(1));
        // The first answer (or, at the time-out, its absence) has been dealt with.
        ASSERT_TRUE(runEventsUntil([] { return UsageStats::requestsInFlight() == 0; }));
        UsageStats::screen("clean");
        ASSERT_TRUE(server.waitForRequests(2));
        const QJsonArray events = json(server.requests()[1]).value("events").toArray();
        EXPECT_EQ(names(events).size(), c.sentAgain ? 2 : 1);
        if (c.sentAgain) {
            EXPECT_EQ(events[0], json(server.requests()[0]).value("events").toArray()[0]) << "the same record, first";
        }
    }
}

TEST_F(UsageStatsTest, AFailedBatchIsSentAgainLaterByItself)
{
    FakeHttpServer server;
    // A time-out far beyond any answer's delay, so a busy machine cannot turn the 204 into
    // "no answer".
    sendTo(server, {100, 300, 60000});
    server.script({FakeHttpServer::Answer::with(200)});
    Platform::Defaults::set("usageStatsEnabled", true);
    UsageStats::screen("disk");
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_EQ(json(server.requests()[1]).value("events"), json(server.requests()[0]).value("events"));
    // Once the 204 has been dealt with, a batch to send again would be back among the pending
    // events, waiting for its timer.
    ASSERT_TRUE(runEventsUntil([] { return UsageStats::requestsInFlight() == 0; }));
    EXPECT_TRUE(UsageStats::pendingEvents().isEmpty()) << "204 ended it";
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(UsageStatsTest, SwitchingOffForgetsAndAsksTheServiceOnlyWhenAnInstallIdWasMade)
{
    FakeHttpServer server;
    sendTo(server, {60000, 60000, 600});
    UsageStats::setEnabled(true);
    EXPECT_EQ(UsageStats::pendingEvents().size(), 2);
    UsageStats::setEnabled(false);
    EXPECT_TRUE(UsageStats::pendingEvents().isEmpty());
    for (const char* key : {"usageStatsEnabled", "usageStatsInstall", "usageStatsInstallSent", "usageStatsSequence"})
        EXPECT_FALSE(Platform::Defaults::object(key)) << key;
    idle(300);
    EXPECT_TRUE(server.requests().isEmpty()) << "no batch went out, so there is nothing to forget";

    UsageStats::resetForTesting();
    sendTo(server);
    UsageStats::setEnabled(true);
    ASSERT_TRUE(server.waitForRequests(1));
    const QString install = json(server.requests()[0]).value("install").toString();
    UsageStats::setEnabled(false);
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_EQ(server.requests()[1].path, "/v1/forget");
    EXPECT_EQ(json(server.requests()[1]), QJsonObject({{"app", "brimwick"}, {"install", install}}));
    EXPECT_FALSE(Platform::Defaults::object("usageStatsInstall"));

    // On again: a new install, a new sequence.
    UsageStats::setEnabled(true);
    const QList<QJsonObject> events = UsageStats::pendingEvents();
    EXPECT_EQ(names(events), (QStringList {"$install", "$open"}));
    EXPECT_EQ(events[0].value("q").toInteger(), 1);
}

// Cookies the service sets are neither kept nor sent back, and a request for credentials gets
// none.
TEST_F(UsageStatsTest, RequestsCarryNoCookieAndNoCredentials)
{
    FakeHttpServer server;
    sendTo(server, {100, 200, 600});
    FakeHttpServer::Answer challenge = FakeHttpServer::Answer::with(401);
    challenge.headers = {{"Set-Cookie", "session=abc; Path=/"}, {"WWW-Authenticate", "Basic realm=\"usage\""}};
    server.script({challenge});
    Platform::Defaults::set("usageStatsEnabled", true);
    UsageStats::screen("disk");
    ASSERT_TRUE(server.waitForRequests(2));
    for (const FakeHttpServer::Request& request : server.requests()) {
        EXPECT_FALSE(request.headers.contains("cookie"));
        EXPECT_FALSE(request.headers.contains("authorization"));
    }
}

TEST_F(UsageStatsTest, AnAddressTheProgramMayNotUseGetsNothing)
{
    FakeHttpServer server;
    sendTo(server);
    for (const QString& base :
         {QString(), QStringLiteral("ftp://127.0.0.1:1"), server.url().replace("127.0.0.1", "user:secret@127.0.0.1")}) {
        ServiceAddresses::setUsageBaseForTesting(base);
        Platform::Defaults::set("usageStatsEnabled", true);
        UsageStats::screen(base.isEmpty() ? "disk" : "clean");
        EXPECT_TRUE(runEventsUntil([] { return UsageStats::pendingEvents().isEmpty(); }))
            << "the batch was taken and dropped";
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(UsageStatsValues, RoundingAndContext)
{
    EXPECT_EQ(UsageStats::gigabytes(1'250'000'000), 1.3);
    EXPECT_EQ(UsageStats::gigabytes(1'249'999'999), 1.2);
    EXPECT_EQ(UsageStats::gigabytes(0), 0.0);
    EXPECT_EQ(UsageStats::roundedSeconds(12.5), 13);
    EXPECT_EQ(UsageStats::roundedSeconds(12.49), 12);
    EXPECT_EQ(UsageStats::minutesEastOfUTC(-(3 * 3600 + 30 * 60)), -210);
    EXPECT_EQ(UsageStats::minutesEastOfUTC(-12599), -209) << "toward zero";
    EXPECT_EQ(UsageStats::minutesEastOfUTC(19800), 330);
    EXPECT_EQ(UsageStats::osVersion("12"), "12.0");
    EXPECT_EQ(UsageStats::osVersion("12.5"), "12.5");
    EXPECT_EQ(UsageStats::osVersion("22.04.3"), "22.04");
}
