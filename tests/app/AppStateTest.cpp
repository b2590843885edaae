/*
 * Tests what AppState restores from stored defaults when it is built, how ticking tasks and tiers
 * changes the selection, and what it writes back when bytes are freed or a scan is forgotten.
 * Tests that start from saved data put it in Platform::Defaults or the fake home first and build
 * the AppState afterwards, since they check the new object straight away. The selection tests find
 * a task by id in the state's own list and pass it back to toggle. Where storage matters, the
 * getters and the stored keys are both checked.
 */
#include "app/AppState.h"
#include "engine/clean/Support.h"
#include "platform/Defaults.h"
#include "support/EventLoop.h"
#include "support/FakeHome.h"

#include <QSignalSpy>

#include <cmath>
#include <limits>

class AppStateTest : public FakeHome {
protected:
    void SetUp() override
    {
        // gtest calls only the most derived SetUp, so the base one must be called here or the fake
        // home would not be prepared.
        FakeHome::SetUp();
        onlyFakeToolsAreInstalled();
    }

    // Saves a finished scan so that the next state starts in review with these sizes.
    void saveScan(const QVariantMap& sizes)
    {
        // Both keys are needed: sizes without a date are not restored, as the "missing date" case
        // below shows.
        Platform::Defaults::set("lastScanSizes", sizes);
        Platform::Defaults::set("lastScanDate", QDateTime::currentDateTimeUtc());
    }

    static CleanupTask task(const AppState& state, const QString& id)
    {
        for (const CleanupTask& t : state.tasks()) {
            if (t.id == id)
                return t;
        }
        // FAIL() cannot be used in a function that returns a value. ADD_FAILURE marks the test
        // failed and lets it go on with a default task.
        ADD_FAILURE() << "no task " << id.toStdString();
        return {};
    }
};

TEST_F(AppStateTest, FirstLaunchStartsIdleOnTheOverview)
{
    AppState state;
    EXPECT_EQ(state.phase(), AppPhase::idle);
    EXPECT_FALSE(state.hasScanned());
    EXPECT_EQ(state.cleanedAllTime(), 0);
    EXPECT_EQ(state.cleanUps(), 0);
    EXPECT_EQ(state.tab(), AppTab::overview);
    EXPECT_TRUE(state.sizes().isEmpty());
    EXPECT_FALSE(state.weeklyScanEnabled());
    EXPECT_GT(state.totalSpace(), 0);
}

TEST_F(AppStateTest, RestoresASavedScanOnlyWhenEveryValueIsUsable)
{
    struct Case {
        const char* name;
        QVariantMap sizes;
        bool withDate;
        bool restored;
    };
    // The rejected values are of two sorts: a string is refused even though "12" could be read as
    // a number, and 1e30 and infinity lie beyond qint64, which ends near 9.2e18. A size of 0 and a
    // fraction are both accepted.
    const Case cases[] = {
        {"numbers", {{"trash", 1.5e9}, {"gradle", 0.0}}, true, true},
        {"fraction", {{"trash", 2.5}}, true, true},
        {"missing date", {{"trash", 1.5e9}}, false, false},
        {"a string", {{"trash", QStringLiteral("12")}}, true, false},
        {"1e30", {{"trash", 1e30}}, true, false},
        {"infinity", {{"trash", std::numeric_limits<double>::infinity()}}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The defaults outlive each round. Without this removal, "missing date" would find the
        // date left by "fraction" and be restored.
        Platform::Defaults::remove("lastScanDate");
        Platform::Defaults::set("lastScanSizes", c.sizes);
        if (c.withDate)
            Platform::Defaults::set("lastScanDate", QDateTime::currentDateTimeUtc());
        AppState state;
        EXPECT_EQ(state.hasScanned(), c.restored);
        EXPECT_EQ(state.phase(), c.restored ? AppPhase::review : AppPhase::idle);
        // A restored scan brings back sizes but no ticks, so nothing is selected for cleaning
        // until the user chooses it.
        EXPECT_TRUE(state.selected().isEmpty());
        // The cast drops the fraction, so 2.5 is expected as 2. It is done only for restored
        // cases, because casting 1e30 or infinity to qint64 is undefined.
        if (c.restored)
            EXPECT_EQ(state.sizes().value("trash"), static_cast<qint64>(c.sizes.value("trash").toDouble()));
        else
            EXPECT_TRUE(state.sizes().isEmpty());
    }
}

TEST_F(AppStateTest, AllTimeTotalReadsWholeBytesAndIgnoresUnusableValues)
{
    // 2.9e9 is above the 32-bit signed limit of about 2.1e9, so a total squeezed through an int
    // would show up here.
    const std::pair<double, qint64> cases[]
        = {{2.9e9, 2'900'000'000}, {2.5, 2}, {std::numeric_limits<double>::infinity(), 0}, {1e30, 0}};
    for (const auto& [stored, expected] : cases) {
        Platform::Defaults::set("cleanedAllTimeBytes", stored);
        AppState state;
        EXPECT_EQ(state.cleanedAllTime(), expected) << stored;
    }
}

TEST_F(AppStateTest, RecordFreedCountsOnlyWholeBytes)
{
    AppState state;
    // Freeing 0 bytes is not a clean-up: neither counter moves and no key is created, so the store
    // still looks untouched.
    state.recordFreed(0, true);
    EXPECT_EQ(state.cleanedAllTime(), 0);
    EXPECT_EQ(state.cleanUps(), 0);
    EXPECT_FALSE(Platform::Defaults::object("cleanedAllTimeBytes"));
    EXPECT_FALSE(Platform::Defaults::object("cleanUps"));

    state.recordFreed(500, true);
    EXPECT_EQ(state.cleanedAllTime(), 500);
    EXPECT_EQ(state.cleanUps(), 1);
    // The total is stored as a double although the getter returns whole bytes, so the stored type
    // is pinned as well as the value.
    EXPECT_EQ(Platform::Defaults::object("cleanedAllTimeBytes")->typeId(), QMetaType::Double);
    EXPECT_EQ(Platform::Defaults::doubleValue("cleanedAllTimeBytes"), 500.0);
    EXPECT_EQ(Platform::Defaults::integerValue("cleanUps"), 1);

    // A reset removes both keys instead of storing zeros, which leaves the store as it was before
    // the first clean.
    state.resetCleanedCounter();
    EXPECT_EQ(state.cleanedAllTime(), 0);
    EXPECT_FALSE(Platform::Defaults::object("cleanedAllTimeBytes"));
    EXPECT_FALSE(Platform::Defaults::object("cleanUps"));
}

TEST_F(AppStateTest, FreedNoticeCountsLikeAClean)
{
    AppState state;
    Engine::reportFreed(4096);
    // The total is awaited by running the event loop, as the notice need not have arrived when
    // reportFreed returns. ASSERT stops the test before the count is read too early.
    ASSERT_TRUE(runEventsUntil([&] { return state.cleanedAllTime() == 4096; }));
    EXPECT_EQ(state.cleanUps(), 1);
}

TEST_F(AppStateTest, SelectingATierReplacesTheSelectionWithItsMeasuredTasks)
{
    saveScan({{"trash", 0.0}, {"project-artifacts", 10.0}, {"electron-caches", 7.0}, {"node-modules", 3.0}});
    AppState state;
    state.toggle(task(state, "electron-caches"));
    ASSERT_EQ(state.selected(), QSet<QString> {"electron-caches"});

    // selectTier drops the earlier tick on electron-caches, which is not in the safe tier, and
    // takes project-artifacts, the safe task with bytes to free.
    state.selectTier(RiskTier::safe);
    EXPECT_EQ(state.selected(), QSet<QString> {"project-artifacts"});

    state.toggle(task(state, "trash"));
    EXPECT_EQ(state.selected(), QSet<QString> {"project-artifacts"}) << "a task of 0 bytes cannot be ticked";

    state.toggle(RiskTier::safe);
    EXPECT_TRUE(state.selected().isEmpty()) << "all ticked: the tier unticks";
    // Unlike selectTier, toggling a tier keeps ticks from other tiers: node-modules stays when
    // project-artifacts is added, giving 3 + 10 = 13. The full total also counts the unticked 7 of
    // electron-caches, hence 20.
    state.toggle(RiskTier::nuclear);
    state.toggle(RiskTier::safe);
    EXPECT_EQ(state.selected(), (QSet<QString> {"project-artifacts", "node-modules"}));
    EXPECT_EQ(state.selectedJunk(), 13);
    EXPECT_EQ(state.totalJunk(RiskTier::safe), 10);
    EXPECT_EQ(state.totalJunk(), 20);
}

TEST_F(AppStateTest, TogglingATaskWithoutASizeDoesNothing)
{
    // No scan is saved here, so no task has a size, and neither the single toggle nor the tier
    // toggle may select anything.
    AppState state;
    state.toggle(task(state, "trash"));
    state.toggle(RiskTier::safe);
    EXPECT_TRUE(state.selected().isEmpty());
}

TEST_F(AppStateTest, SettingTheSameTabStillNotifies)
{
    AppState state;
    QSignalSpy changed(&state, &AppState::changed);
    // Overview is already the current tab, so the one signal comes from a call that changes
    // nothing. It is counted before the second setTab adds another.
    state.setTab(AppTab::overview);
    EXPECT_EQ(changed.size(), 1);
    state.setTab(AppTab::clean);
    EXPECT_EQ(state.tab(), AppTab::clean);
}

TEST_F(AppStateTest, ForgettingTheScanClearsMemoryAndStore)
{
    saveScan({{"trash", 5.0}});
    AppState state;
    // Ticking first gives the selection something to lose; otherwise the empty check below would
    // pass without any clearing.
    state.toggle(task(state, "trash"));
    state.forgetSavedScan();
    EXPECT_TRUE(state.sizes().isEmpty());
    EXPECT_TRUE(state.selected().isEmpty());
    EXPECT_FALSE(state.hasScanned());
    EXPECT_FALSE(state.lastScan());
    EXPECT_EQ(state.phase(), AppPhase::idle);
    EXPECT_FALSE(Platform::Defaults::object("lastScanSizes"));
    EXPECT_FALSE(Platform::Defaults::object("lastScanDate"));
}

TEST_F(AppStateTest, ReadsTheWeeklyScanAgentFile)
{
    // The plist holds no schedule at all, yet the switch reads as on: the presence of the file is
    // enough.
    makeFile("Library/LaunchAgents/com.vantrell.brimwick.weeklyscan.plist", QByteArray("<plist/>"));
    AppState state;
    EXPECT_TRUE(state.weeklyScanEnabled());
}
