/*
 * Exercises the shared Settings object over a fake home: its defaults, its change signal, and how
 * a failed save is reported. Setters write through to Platform::Defaults, and failures are counted
 * as lines in the shared ActivityLog, with events running while a test waits for them.
 */
#include "settings/Settings.h"
#include "engine/common/ActivityLog.h"
#include "platform/Defaults.h"
#include "support/EventLoop.h"
#include "support/FakeHome.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

class SettingsTest : public FakeHome {
protected:
    void blockSettingsFolder() const
    {
        QDir(path(".config/brimwick")).removeRecursively();
        makeFile(".config/brimwick", 3);
    }

    qsizetype failureLines() const
    {
        return ActivityLog::shared().lines().filter("[fail] settings not saved — cannot write").size();
    }
};

TEST_F(SettingsTest, DefaultsWhenNothingIsStoredAndEveryWriteIsAnnounced)
{
    Settings& settings = Settings::shared();
    EXPECT_TRUE(settings.menuBarShowsFreeSpace());
    EXPECT_FALSE(settings.usageStatsEnabled());
    EXPECT_EQ(settings.cleanUps(), 0);
    EXPECT_FALSE(settings.lastScanDate());

    QSignalSpy announced(&settings, &Settings::changed);
    settings.setMenuBarShowsFreeSpace(false);
    settings.setCleanUps(3);
    EXPECT_EQ(announced.size(), 2);
    EXPECT_FALSE(settings.menuBarShowsFreeSpace());
    EXPECT_EQ(Platform::Defaults::integerValue("cleanUps"), 3);
}

// A store that cannot be saved says so once, not at every write, and again only after it has
// worked in between.
TEST_F(SettingsTest, AnUnsavableWriteIsLoggedOnce)
{
    Settings& settings = Settings::shared();
    settings.setCleanUps(1);
    // The log is shared by the whole process, so only growth from this count says anything about
    // this test.
    const qsizetype before = failureLines();

    // A file where the settings folder should be: nothing can be written below it.
    blockSettingsFolder();
    settings.setCleanUps(2);
    settings.setCleanUps(3);
    ASSERT_TRUE(runEventsUntil([&] { return failureLines() == before + 1; }));
    // One more round of events gives a second line, from the write of 3, its chance to appear.
    QCoreApplication::processEvents();
    EXPECT_EQ(failureLines(), before + 1);

    QFile::remove(path(".config/brimwick"));
    // With the obstacle gone this write succeeds, which arms the report again: the failure at 5
    // then adds a second line.
    settings.setCleanUps(4);
    EXPECT_EQ(Platform::Defaults::integerValue("cleanUps"), 4);
    blockSettingsFolder();
    settings.setCleanUps(5);
    EXPECT_TRUE(runEventsUntil([&] { return failureLines() == before + 2; }));
    QFile::remove(path(".config/brimwick"));
    settings.setCleanUps(0);
}
