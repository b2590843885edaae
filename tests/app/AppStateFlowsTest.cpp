/*
 * Runs whole scans and cleans of the application state on a made-up home and checks phases, sizes,
 * saved results, files on disk and log lines. A test starts a flow, which goes on in the
 * background, and turns the event loop until the phase shows its end. The log is shared by the
 * whole process, so a test notes its length just before a flow and compares only the lines added
 * since.
 */
#include "app/AppState.h"
#include "engine/common/ActivityLog.h"
#include "engine/common/Background.h"
#include "engine/common/Format.h"
#include "platform/Defaults.h"
#include "platform/Deletion.h"
#include "support/EventLoop.h"
#include "support/FakeHome.h"

#include <QFileInfo>

// A home with one project, some Trash and an app cache; `which` finds only the fake tools.
class FlowsTest : public FakeHome {
protected:
    void SetUp() override
    {
        FakeHome::SetUp();
        onlyFakeToolsAreInstalled();
        // This file makes code/app the one project that the scan reports. The sizes below come
        // back as least values in the scan test.
        makeFile("code/app/package.json", QByteArray("{}"));
        makeFile("code/app/node_modules/pkg/index.js", 300'000);
        makeFile("code/app/build/out.bin", 100'000);
        makeFile(".local/share/Trash/files/old.bin", 200'000);
        makeFile("Library/Application Support/SomeApp/Cache/data", 50'000);
    }

    QStringList logSince(qsizetype start) const { return ActivityLog::shared().lines().mid(start); }

    static void scanAndWait(AppState& state)
    {
        state.startScan();
        // A failed ASSERT leaves only this helper, which must return void for it. The calling test
        // is marked as failed but goes on.
        ASSERT_TRUE(runEventsUntil([&] { return state.phase() == AppPhase::review; }));
    }
};

TEST_F(FlowsTest, ScanMeasuresEveryTaskInOrderAndSavesTheResult)
{
    AppState state;
    // Taken after the state is built, so nothing logged while building it is counted.
    const qsizetype start = ActivityLog::shared().lines().size();
    state.startScan();
    // startScan() sets the phase before it returns; no event has been turned yet.
    EXPECT_EQ(state.phase(), AppPhase::scanning);
    ASSERT_TRUE(runEventsUntil([&] { return state.phase() == AppPhase::review; }));

    // The whole log in order: two opening lines, one line for each task in the order of tasks(),
    // then the total. A task measured out of turn or an extra line fails the comparison.
    QStringList expected {QStringLiteral("\u2014 Scan started \u2014"), "[scan] discovered 1 projects"};
    for (const CleanupTask& task : state.tasks())
        expected.append("[scan] " + task.name + ": " + Format::bytes(state.sizes().value(task.id, -1)));
    expected.append(QStringLiteral("\u2014 Scan finished: ") + Format::bytes(state.totalJunk())
                    + QStringLiteral(" of junk found \u2014"));
    EXPECT_EQ(logSince(start), expected);

    EXPECT_EQ(state.sizes().size(), state.tasks().size());
    EXPECT_EQ(state.scannedCount(), state.tasks().size());
    EXPECT_GE(state.sizes().value("trash"), 200'000);
    EXPECT_GE(state.sizes().value("node-modules"), 300'000);
    EXPECT_GE(state.sizes().value("project-artifacts"), 100'000);
    EXPECT_GE(state.sizes().value("electron-caches"), 50'000);
    EXPECT_TRUE(state.hasScanned());
    EXPECT_TRUE(state.lastScan());
    // The name of the last task stays once the scan has ended.
    EXPECT_EQ(state.scanningTaskName(), state.tasks().last().name);

    const auto stored = Platform::Defaults::dictionary("lastScanSizes");
    ASSERT_TRUE(stored);
    // The saved number is read back as a double, so the size is converted too; a double holds
    // whole numbers exactly up to 2^53.
    EXPECT_EQ(stored->value("trash").toDouble(), static_cast<double>(state.sizes().value("trash")));
    EXPECT_TRUE(Platform::Defaults::date("lastScanDate"));

    // A second state built on the same saved values opens in review with the same sizes, without a
    // scan of its own.
    AppState restored;
    EXPECT_EQ(restored.phase(), AppPhase::review);
    EXPECT_EQ(restored.sizes(), state.sizes());
}

TEST_F(FlowsTest, CleanDeletesTheTickedTasksAndAccountsForTheBytes)
{
    AppState state;
    scanAndWait(state);
    // A copy, because the clean measures its tasks again and the state's sizes change.
    const QHash<QString, qint64> before = state.sizes();
    const QDateTime scannedAt = *Platform::Defaults::date("lastScanDate");
    const qsizetype start = ActivityLog::shared().lines().size();

    state.startClean(QSet<QString> {"trash", "node-modules"});
    EXPECT_EQ(state.phase(), AppPhase::cleaning);
    // The ticked tasks are already marked as pending when startClean() returns.
    EXPECT_EQ(state.runStatus().value("node-modules"), TaskRunStatus::pending());
    ASSERT_TRUE(runEventsUntil([&] { return state.phase() == AppPhase::done; }));

    EXPECT_FALSE(QFileInfo::exists(path("code/app/node_modules")));
    // In the same project, but it belongs to project-artifacts, which was not ticked.
    EXPECT_TRUE(QFileInfo::exists(path("code/app/build/out.bin")));
    EXPECT_TRUE(QFileInfo::exists(path("code/app/package.json")));
    EXPECT_FALSE(QFileInfo::exists(path(".local/share/Trash/files/old.bin")));

    qint64 freed = 0;
    for (const QString id : {"trash", "node-modules"}) {
        // What a task freed is the drop in its measured size: 300,000 before and 0 after count as
        // 300,000. A task that grew meanwhile counts as 0 and takes nothing off the total.
        const qint64 expected = std::max<qint64>(0, before.value(id) - state.sizes().value(id));
        EXPECT_GT(expected, 0) << id.toStdString();
        EXPECT_EQ(state.runStatus().value(id), TaskRunStatus::done(expected)) << id.toStdString();
        freed += expected;
    }
    EXPECT_FALSE(state.runStatus().contains("project-artifacts"));
    EXPECT_EQ(state.freedTotal(), freed);
    EXPECT_EQ(state.cleanedAllTime(), freed);
    EXPECT_EQ(state.cleanUps(), 1);
    EXPECT_TRUE(state.selected().isEmpty());
    EXPECT_EQ(Platform::Defaults::dictionary("lastScanSizes")->value("node-modules").toDouble(),
              static_cast<double>(state.sizes().value("node-modules")));
    // The clean has saved new sizes, yet the date stays that of the last full scan.
    EXPECT_EQ(Platform::Defaults::date("lastScanDate"), scannedAt);

    const QStringList lines = logSince(start);
    // An ASSERT, as the indices below would run past the end of a shorter list.
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines.first(), QStringLiteral("\u2014 Cleanup started \u2014"));
    EXPECT_EQ(lines[1], "[clean] Trash:");
    EXPECT_TRUE(lines[2].startsWith("    [done] ~/")) << lines[2].toStdString();
    const qsizetype nodeLine = lines.indexOf("[clean] node_modules:");
    // indexOf() gives -1 for a missing line; asking for more than 1 also puts node_modules after
    // the Trash line at index 1.
    ASSERT_GT(nodeLine, 1);
    EXPECT_EQ(lines[nodeLine + 1], "    [done] ~/code/app/node_modules");
    EXPECT_EQ(lines.last(),
              QStringLiteral("\u2014 Cleanup finished: ") + Format::bytes(freed) + QStringLiteral(" freed \u00b7 ")
                  + Format::bytes(state.freeSpace()) + QStringLiteral(" now free \u2014"));

    state.toggle(RiskTier::safe);
    EXPECT_EQ(state.phase(), AppPhase::review) << "a selection action leaves the done banner";
    EXPECT_TRUE(state.runStatus().isEmpty());
}

TEST_F(FlowsTest, ATaskWhoseCleanOnlyFailedEndsFailed)
{
    // The fake npm prints an error, exits with 1 and deletes nothing. The cache file gives the
    // task a size above zero, so there is something to clean, and the status expected below joins
    // the command and its output in one line.
    addTool("npm", "echo 'npm ERR! cache locked'; exit 1");
    makeFile(".npm/_cacache/index", 40'000);
    AppState state;
    scanAndWait(state);
    ASSERT_GT(state.sizes().value("pkg-managers"), 0);

    state.startClean(QSet<QString> {"pkg-managers"});
    ASSERT_TRUE(runEventsUntil([&] { return state.phase() == AppPhase::done; }));
    EXPECT_EQ(state.runStatus().value("pkg-managers"),
              TaskRunStatus::failed("npm cache clean --force npm ERR! cache locked"));
    EXPECT_EQ(state.freedTotal(), 0);
    EXPECT_EQ(state.cleanUps(), 0) << "nothing freed, nothing counted";
}

TEST_F(FlowsTest, NothingChangesWhileAFlowRuns)
{
    // Saved by hand before the state is built, so forgetSavedScan() has something to remove and
    // its refusal can be seen.
    Platform::Defaults::set("lastScanSizes", QVariantMap {{"trash", 10.0}});
    Platform::Defaults::set("lastScanDate", QDateTime::currentDateTimeUtc());
    // The project search waits for the gate, keeping the scan busy while the test pokes at it.
    addTool("find", gateWait("find") + "; exec /usr/bin/find \"$@\"");
    AppState state;
    state.startScan();
    ASSERT_EQ(state.phase(), AppPhase::scanning);

    // When idle, these calls change the selection, the phase or the saved result. During a scan
    // each has to return without effect, the second startScan() included.
    state.selectTier(RiskTier::safe);
    state.toggle(RiskTier::safe);
    state.startClean(QSet<QString> {"trash"});
    state.forgetSavedScan();
    state.startScan();
    EXPECT_TRUE(state.selected().isEmpty());
    EXPECT_EQ(state.phase(), AppPhase::scanning);
    EXPECT_TRUE(Platform::Defaults::object("lastScanSizes"));

    // Lets the held scan finish before the state is destroyed at the end of the test.
    EXPECT_TRUE(openGate("find"));
    ASSERT_TRUE(runEventsUntil([&] { return state.phase() == AppPhase::review; }));
}

TEST_F(FlowsTest, CleanWithNothingTickedDoesNothing)
{
    AppState state;
    scanAndWait(state);
    // Ticks something first, so the check after the clean shows that the empty set replaced the
    // selection.
    state.toggle(RiskTier::safe);
    ASSERT_FALSE(state.selected().isEmpty());
    state.startClean(QSet<QString> {});
    EXPECT_TRUE(state.selected().isEmpty());
    EXPECT_EQ(state.phase(), AppPhase::review);
    // This call is made with the selection left empty by the one before.
    state.startClean();
    EXPECT_EQ(state.phase(), AppPhase::review);
}

TEST_F(FlowsTest, AFolderWhereNothingCouldBeDeletedEndsFailed)
{
    // The JetBrains folder holds a single entry, locked below. Gradle has a locked one as well,
    // but its daemon log can go, so the first task ends failed and the second done.
    makeFile("Library/Caches/JetBrains/index/shard", 40'000);
    makeFile(".gradle/caches/locked/jar", 40'000);
    makeFile(".gradle/daemon/log", 40'000);
    AppState state;
    scanAndWait(state);
    Platform::setUnremovableForTesting(
        {path("Library/Caches/JetBrains/index/shard"), path(".gradle/caches/locked/jar")});
    const qsizetype start = ActivityLog::shared().lines().size();

    state.startClean(QSet<QString> {"jetbrains", "gradle"});
    ASSERT_TRUE(runEventsUntil([&] { return state.phase() == AppPhase::done; }));
    EXPECT_EQ(state.runStatus().value("jetbrains"),
              TaskRunStatus::failed("~/Library/Caches/JetBrains — removed 0 items (1 locked/failed)"));
    // The log marks the folder's line as [done] even with nothing removed; the failure shows in
    // the task's run status.
    EXPECT_TRUE(logSince(start).contains("    [done] ~/Library/Caches/JetBrains — removed 0 items (1 locked/failed)"));
    // Where some of it went, the task is done.
    EXPECT_EQ(state.runStatus().value("gradle").state, TaskRunStatus::Case::done);
}

// Every line a clean writes, byte for byte, for each way a catalog task deletes: folders
// emptied (an entry locked, a Trash record still in use, nothing in it, a name with a line
// feed), folders found and deleted (one locked), the older versions beside the newest, and a
// swept application cache.
TEST_F(FlowsTest, TheCleanLogShowsEachDeletionOnItsOwnIndentedLine)
{
    // Gives old.bin from SetUp() its Trash record, so both can go. The file stuck.bin is locked
    // below, and its record has to stay with it: the info folder therefore counts one failure
    // although the record itself is not locked.
    makeFile(".local/share/Trash/info/old.bin.trashinfo", QByteArray("[Trash Info]\nPath=/x/old.bin\n"));
    makeFile(".local/share/Trash/files/stuck.bin", 1'000);
    makeFile(".local/share/Trash/info/stuck.bin.trashinfo", QByteArray("[Trash Info]\nPath=/x/stuck.bin\n"));
    // An emptied folder is logged with a count and not with names, so the line feed cannot split
    // the line.
    makeFile("Library/Logs/DiagnosticReports/tool\n2024.crash", 1'000);
    // Left empty, for the [skip] line.
    makeDir("Library/Caches/JetBrains");
    // Of the two versions 25.1 is the older and goes, while 26.0 stays.
    makeFile("Library/Android/sdk/ndk/25.1/source.properties", 1'000);
    makeFile("Library/Android/sdk/ndk/26.0/source.properties", 1'000);
    // A second project whose build folder is locked as a whole, for the [fail] line. The one in
    // code/app is still deleted.
    makeFile("code/lib/package.json", QByteArray("{}"));
    makeFile("code/lib/build/lib.o", 1'000);
    AppState state;
    scanAndWait(state);
    Platform::setUnremovableForTesting({path(".local/share/Trash/files/stuck.bin"), path("code/lib/build")});
    const qsizetype start = ActivityLog::shared().lines().size();

    // A set has no order; the log expected below follows the order in which the tasks run.
    state.startClean(QSet<QString> {"project-artifacts", "trash", "diagnostics", "jetbrains", "electron-caches",
                                    "old-ndks", "node-modules"});
    ASSERT_TRUE(runEventsUntil([&] { return state.phase() == AppPhase::done; }));

    const QStringList expected {
        QStringLiteral("\u2014 Cleanup started \u2014"),
        "[clean] Project build artifacts:",
        "    [done] ~/code/app/build",
        "    [fail] ~/code/lib/build \u2014 Operation not permitted",
        "[clean] Trash:",
        "    [done] ~/.local/share/Trash/files \u2014 removed 1 items (1 locked/failed)",
        "    [done] ~/.local/share/Trash/info \u2014 removed 1 items (1 locked/failed)",
        "[clean] Diagnostic reports:",
        "    [done] ~/Library/Logs/DiagnosticReports \u2014 removed 1 items",
        "[clean] JetBrains caches:",
        "    [skip] ~/Library/Caches/JetBrains (nothing to remove)",
        "[clean] Electron app caches:",
        "    [done] ~/Library/Application Support/SomeApp/Cache \u2014 removed 1 items",
        "[clean] Old Android NDKs:",
        "    [done] ~/Library/Android/sdk/ndk/25.1",
        "[clean] node_modules:",
        "    [done] ~/code/app/node_modules",
        QStringLiteral("\u2014 Cleanup finished: ") + Format::bytes(state.freedTotal())
            + QStringLiteral(" freed \u00b7 ") + Format::bytes(state.freeSpace()) + QStringLiteral(" now free \u2014"),
    };
    // Compares the whole list, so an extra, missing or misplaced line fails too.
    EXPECT_EQ(logSince(start), expected);
    EXPECT_TRUE(QFileInfo::exists(path("code/lib/build/lib.o")));
    EXPECT_TRUE(QFileInfo::exists(path(".local/share/Trash/info/stuck.bin.trashinfo")));
    EXPECT_TRUE(QFileInfo::exists(path("Library/Android/sdk/ndk/26.0/source.properties")));
}

// The state (with its stores) can go while a flow waits on background work; the flow must touch
// nothing of it when it resumes, and what a clean did stays in the log.
TEST_F(FlowsTest, AStateDeletedWhileItsScanOrCleanRunsIsLeftAlone)
{
    auto scanning = std::make_unique<AppState>();
    scanning->startScan();
    // No event is turned between the start and this, so the flow has not been resumed when its
    // state goes.
    scanning.reset();
    // Waits for both pools and turns the events they leave behind, so a flow that still used the
    // deleted state would do so within this test.
    runEventsUntilIdle({&Background::pool(), QThreadPool::globalInstance()});

    auto cleaning = std::make_unique<AppState>();
    scanAndWait(*cleaning);
    const qsizetype start = ActivityLog::shared().lines().size();
    cleaning->startClean(QSet<QString> {"trash"});
    cleaning.reset();
    runEventsUntilIdle({&Background::pool(), QThreadPool::globalInstance()});
    const QStringList lines = logSince(start);
    // Asks only for the opening line and the task's own; no finish line is expected once the state
    // is gone.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.at(1), "[clean] Trash:");
    // The deletion is carried out even though the state that asked for it no longer exists.
    EXPECT_FALSE(QFileInfo::exists(path(".local/share/Trash/files/old.bin")));
}
