#include "app/AppState.h"
#include "engine/common/ActivityLog.h"
#include "platform/AtomicFile.h"
#include "platform/Executable.h"
#include "support/EventLoop.h"
#include "support/FakeHome.h"

#include <QFile>

// The weekly-scan switch of the central state, over a fake `systemctl` that records its calls,
// switches the timer on only once the test lets it, and fails to while a marker file exists.
class AppStateWeeklyScanTest : public FakeHome {
protected:
    void SetUp() override
    {
        FakeHome::SetUp();
        onlyFakeToolsAreInstalled();
        addTool("systemctl",
                QStringLiteral(R"(echo "$*" >> '%1/systemctl.log'
if [ "$2" = enable ]; then
    %2
    [ -e '%1/enable-fails' ] && { echo 'Failed to enable unit'; exit 1; }
fi
exit 0)")
                    .arg(toolsDir(), gateWait("enable")));
        Platform::setExecutablePathForTesting(QStringLiteral("/opt/brimwick/bin/brimwick"));
        logged_ = ActivityLog::shared().lines().size();
    }

    void letEnableEnd() { ASSERT_TRUE(openGate("enable")); }

    // The activity-log lines added since the test began, once there are `count` of them.
    QStringList newLines(int count)
    {
        EXPECT_TRUE(runEventsUntil([&] { return ActivityLog::shared().lines().size() >= logged_ + count; }));
        return ActivityLog::shared().lines().mid(logged_);
    }

    QStringList systemctlCalls()
    {
        QFile log(toolsDir() + "/systemctl.log");
        log.open(QIODevice::ReadOnly);
        return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QString agent() const { return path("Library/LaunchAgents/com.vantrell.brimwick.weeklyscan.plist"); }

private:
    qsizetype logged_ = 0;
};

// The switch is never set ahead of the work; the lines stand alone, without banner or indent.
TEST_F(AppStateWeeklyScanTest, TheSwitchFollowsTheFileOnceTheWorkIsDone)
{
    AppState state;
    state.setWeeklyScan(true);
    EXPECT_FALSE(state.weeklyScanEnabled());
    letEnableEnd();
    EXPECT_EQ(newLines(1), QStringList {"[done] weekly scan scheduled \u2014 Mondays 10:00"});
    EXPECT_TRUE(state.weeklyScanEnabled());

    state.setWeeklyScan(false);
    EXPECT_EQ(newLines(2).last(), "[done] weekly scan disabled");
    EXPECT_FALSE(state.weeklyScanEnabled());
    EXPECT_FALSE(QFile::exists(agent()));
}

// Turned on and off at once, the removal waits for the installation: the timer ends switched
// off and the files are gone, as the switch shows.
TEST_F(AppStateWeeklyScanTest, OnThenOffAtOnceEndsOff)
{
    AppState state;
    state.setWeeklyScan(true);
    state.setWeeklyScan(false);
    letEnableEnd();
    EXPECT_EQ(newLines(2),
              QStringList({"[done] weekly scan scheduled \u2014 Mondays 10:00", "[done] weekly scan disabled"}));
    EXPECT_FALSE(state.weeklyScanEnabled());
    EXPECT_FALSE(QFile::exists(agent()));
    EXPECT_FALSE(QFile::exists(path(".config/systemd/user/com.vantrell.brimwick.weeklyscan.timer")));
    EXPECT_EQ(systemctlCalls(),
              QStringList({"--user daemon-reload", "--user enable --now com.vantrell.brimwick.weeklyscan.timer",
                           "--user disable --now com.vantrell.brimwick.weeklyscan.timer", "--user daemon-reload"}));
}

// A timer that would not switch on leaves the files, so the switch shows on; an agent file
// that cannot be written leaves it off.
TEST_F(AppStateWeeklyScanTest, AFailedEnableShowsOnAndAFailedWriteShowsOff)
{
    QFile(toolsDir() + "/enable-fails").open(QIODevice::WriteOnly);
    letEnableEnd();
    AppState state;
    state.setWeeklyScan(true);
    EXPECT_EQ(newLines(1), QStringList {"[fail] systemctl --user enable: Failed to enable unit"});
    EXPECT_TRUE(state.weeklyScanEnabled());

    QFile::remove(agent());
    Platform::setUnwritableForTesting({agent()});
    AppState fresh;
    fresh.setWeeklyScan(true);
    EXPECT_EQ(newLines(2).last(), "[fail] write LaunchAgent: Permission denied");
    EXPECT_FALSE(fresh.weeklyScanEnabled());
}
