#include "engine/services/UsageStats.h"
#include "platform/Defaults.h"
#include "support/FakeHome.h"

class UsageStatsTest : public FakeHome {
protected:
    void SetUp() override
    {
        FakeHome::SetUp();
        UsageStats::resetForTesting();
    }
};

TEST_F(UsageStatsTest, RecordsNothingWhileSwitchedOffButFollowsTheScreen)
{
    UsageStats::opened();
    UsageStats::screen("overview");
    UsageStats::screen("clean");
    UsageStats::scanCompleted(12.5, 3'000'000'000);
    UsageStats::cleanCompleted(500);
    EXPECT_TRUE(UsageStats::pendingEvents().isEmpty());
    EXPECT_EQ(UsageStats::currentScreen(), "clean");
    EXPECT_FALSE(Defaults::object("usageStatsInstallSent"));
    EXPECT_FALSE(Defaults::object("usageStatsSequence"));
}

TEST_F(UsageStatsTest, RecordsEventsWhenSwitchedOn)
{
    Defaults::set("usageStatsEnabled", true);
    UsageStats::opened();
    UsageStats::screen("overview");
    UsageStats::screen("overview");
    UsageStats::screen("disk");
    UsageStats::cleanCompleted(1'250'000'000);

    const QList<QJsonObject> events = UsageStats::pendingEvents();
    QStringList names;
    for (const QJsonObject& event : events)
        names.append(event.value("n").toString());
    EXPECT_EQ(names, (QStringList{"$install", "$open", "$screen", "$screen", "clean_completed", "core_action"}));
    EXPECT_FALSE(events[0].contains("sc"));
    EXPECT_FALSE(events[0].contains("p"));
    EXPECT_FALSE(events[2].value("p").toObject().contains("prev"));
    EXPECT_EQ(events[3].value("p").toObject().value("prev").toString(), "overview");
    EXPECT_FALSE(events[3].contains("sc"));
    EXPECT_EQ(events[4].value("sc").toString(), "disk");
    EXPECT_EQ(events[4].value("p").toObject().value("freed_gb").toDouble(), 1.3);
    EXPECT_EQ(events[5].value("q").toInteger(), 6);
    EXPECT_EQ(events[0].value("id").toString().at(14), QChar('7'));
    EXPECT_TRUE(Defaults::boolValue("usageStatsInstallSent"));

    UsageStats::resetForTesting();
    UsageStats::opened();
    EXPECT_EQ(UsageStats::pendingEvents().size(), 1) << "the install event is recorded once";
}

TEST(UsageStatsValues, GigabytesHaveOneDecimalHalvesAwayFromZero)
{
    EXPECT_EQ(UsageStats::gigabytes(1'250'000'000), 1.3);
    EXPECT_EQ(UsageStats::gigabytes(1'249'999'999), 1.2);
    EXPECT_EQ(UsageStats::gigabytes(0), 0.0);
}
