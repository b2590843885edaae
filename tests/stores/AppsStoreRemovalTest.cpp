/*
 * Checks how AppsStore turns ticked apps and leftovers into a confirmation, carries it out and
 * reports what happened. Most tests take one path: fill the fake home, scan to the end, select,
 * request, perform the confirmation, then run the event loop until the removal, and any rescan it
 * starts, is over. Two tests hand perform targets of their own and skip the first scan. Results
 * are read from the store's lists and notice, the bytes announced as freed, the files on disk and
 * the shared activity log.
 */
#include "AppsStoreFixture.h"
#include "engine/clean/Engine.h"
#include "engine/clean/Support.h"
#include "engine/common/ActivityLog.h"
#include "engine/common/Format.h"
#include "platform/Executable.h"
#include "platform/Trash.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

class AppsStoreRemovalTest : public AppsStoreFixture {
protected:
    // Makes the application with the identifier look running: a process of the fake table
    // runs an executable of its bundle.
    void running(const QString& bundle, int process = 4242)
    {
        // The folder has the shape of Linux's /proc/<pid>, where "exe" is a link to the program
        // being run.
        const QString folder = makeDir(QStringLiteral("proc/%1").arg(process));
        // The link leads to the payload addApp writes, so the bundle has to come from there. Two
        // bundles running at once need different process numbers, because a second "exe" in the
        // same folder cannot be created. A failed assertion here ends only this helper, not the
        // test that called it.
        ASSERT_TRUE(QFile::link(bundle + "/Contents/MacOS/payload", folder + "/exe"));
    }

    void tickAll(AppsStore& store)
    {
        QSet<QString> all;
        for (const AppInfo& app : store.apps())
            all.insert(app.path);
        store.setSelectedApps(all);
    }

    // Take `start` from the size of the log just before the action; the log is shared, so lines of
    // earlier steps come before it.
    static QStringList logSince(qsizetype start) { return ActivityLog::shared().lines().mid(start); }
};

TEST_F(AppsStoreRemovalTest, NamesAreListedFourAtMostWithTheRestCounted)
{
    // The change is between four and five names: four are all written out, while from five on the
    // first four are named and the rest counted, so seven names give "and 3 more".
    const std::pair<QStringList, QString> cases[] = {
        {{}, ""},
        {{"A"}, "A"},
        {{"A", "B"}, "A and B"},
        {{"A", "B", "C", "D"}, "A, B, C and D"},
        {{"A", "B", "C", "D", "E"}, "A, B, C, D and 1 more"},
        {{"A", "B", "C", "D", "E", "F", "G"}, "A, B, C, D and 3 more"},
    };
    for (const auto& [names, expected] : cases)
        EXPECT_EQ(AppsStore::list(names), expected) << names.join(',').toStdString();
}

TEST_F(AppsStoreRemovalTest, TheRequestsNameTheirAppsFilesAndSizes)
{
    // 12 ~/Library entries in all: 4, 4, 2, 1 and 1.
    const QStringList names = {"Alpha", "Bravo", "Charlie", "Delta", "Echo"};
    // An app with n entries gets the first n of these folders: Charlie, with two, has Caches and
    // HTTPStorages, and Delta only Caches.
    const QStringList folders = {"Caches", "HTTPStorages", "WebKit", "Application Support"};
    const int entries[] = {4, 4, 2, 1, 1};
    for (qsizetype at = 0; at < names.size(); ++at) {
        const QString id = "com.acme." + names.at(at).toLower();
        // The payloads shrink from 40,960 bytes for Alpha to 24,576 for Echo, so order by size and
        // order by name agree.
        addApp(names.at(at), id, 4096 * (10 - at));
        for (int folder = 0; folder < entries[at]; ++folder)
            makeFile("Library/" + folders.at(folder) + "/" + id + "/data", 100);
    }
    // Has no ~/Library entries, which gives the second request below a message without a file
    // count.
    const QString lonely = addApp("Lonely", "com.acme.lonely", 1000);
    AppsStore store;
    scanToEnd(store);

    // Nothing ticked: nothing asked.
    store.requestUninstall();
    store.requestTrashLeftovers();
    EXPECT_FALSE(store.confirmation());
    // A selection of refused apps ends in a notice, but an empty one stays silent.
    EXPECT_FALSE(store.notice());

    QSet<QString> five;
    qint64 bytes = 0;
    qsizetype files = 0;
    // The expected total is summed from what the scan measured, not from the payload sizes,
    // because a bundle also holds its Info.plist.
    for (const AppInfo& app : store.apps()) {
        if (app.path != lonely) {
            five.insert(app.path);
            bytes += app.bytes;
            files += app.libraryPaths.size();
        }
    }
    // Makes sure the scan found each entry before the message is compared. The "12 files" of the
    // message are library paths, here folders, not the single files inside them.
    ASSERT_EQ(files, 12);
    store.setSelectedApps(five);
    store.requestUninstall();
    ASSERT_TRUE(store.confirmation());
    EXPECT_EQ(store.confirmation()->title, "Uninstall 5 apps?");
    EXPECT_EQ(store.confirmation()->message,
              "Alpha, Bravo, Charlie, Delta and 1 more will be moved to the Trash with 12 files "
              "from ~/Library, "
                  + Format::bytes(bytes) + " in total. You can put everything back until you empty the Trash.");
    ASSERT_EQ(store.confirmation()->targets.size(), 5);
    const AppInfo& first = store.apps().first();
    // The target carries the scan's record of its paths along, so the removal can tell whether a
    // path has changed since.
    EXPECT_EQ(store.confirmation()->targets.first(),
              (RemovalTarget {first.name, first.path, first.libraryPaths, first.bytes, first.scanned, {}, {}}));

    // The id is copied because the next request replaces the pending confirmation, even though
    // this one was never performed.
    const QUuid firstRequest = store.confirmation()->id;
    store.setSelectedApps({lonely});
    store.requestUninstall();
    EXPECT_NE(store.confirmation()->id, firstRequest);
    EXPECT_EQ(store.confirmation()->title, "Uninstall 1 app?");
    // With no library paths the words "with ... files from ~/Library" drop out and the size
    // follows directly.
    EXPECT_EQ(store.confirmation()->message,
              "Lonely will be moved to the Trash, " + Format::bytes(find(store, lonely)->bytes)
                  + " in total. You can put everything back until you empty the Trash.");
}

TEST_F(AppsStoreRemovalTest, RefusedAppsAreLeftAloneAndNamedInListOrder)
{
    // The running program's path is placed inside the bundle added next, whose identifier has
    // nothing to do with Brimwick.
    Platform::setExecutablePathForTesting(systemApp("Brimwick.app/Contents/MacOS/brimwick"));
    const QString ours = addApp("Brimwick", "com.acme.renamed", 40'000);
    const QString apple = addApp("Notes", "com.apple.Notes", 30'000);
    const QString busy = addApp("Busy", "com.acme.busy", 20'000);
    const QString free = addApp("Free", "com.acme.free", 10'000);
    running(busy);
    AppsStore store;
    scanToEnd(store);

    store.setSelectedApps({ours, apple, busy});
    store.requestUninstall();
    // When each ticked app is refused there is nothing to confirm, so the reasons go into a
    // notice. The selection is a set without an order; the lines follow the store's list, here
    // from the largest payload to the smallest.
    EXPECT_FALSE(store.confirmation());
    ASSERT_TRUE(store.notice());
    EXPECT_EQ(store.notice()->title, "Nothing was uninstalled");
    EXPECT_EQ(store.notice()->message,
              "Brimwick cannot uninstall itself.\nNotes is made by Apple and stays.\nQuit Busy first.");

    store.setSelectedApps({busy, free});
    store.requestUninstall();
    ASSERT_TRUE(store.confirmation());
    EXPECT_EQ(store.confirmation()->title, "Uninstall 1 app?");
    EXPECT_TRUE(store.confirmation()->message.startsWith("Free will be moved to the Trash, "));
    // One refusal does not hold up the others: Free goes ahead as the only target, and the reason
    // for Busy follows after a blank line.
    EXPECT_TRUE(store.confirmation()->message.endsWith("until you empty the Trash.\n\nLeft alone: Quit Busy first."));
    ASSERT_EQ(store.confirmation()->targets.size(), 1);
    EXPECT_EQ(store.confirmation()->targets.first().bundlePath, free);
}

TEST_F(AppsStoreRemovalTest, AnAppStartedAfterTheConfirmationStays)
{
    Platform::setProcRootForTesting(QString());
    // The live process table: an identifier of this process's own, which no other test run's
    // copy of this test running beside it can have.
    const QString sleeper
        = addApp("Sleeper", QStringLiteral("com.acme.sleeper.%1").arg(QCoreApplication::applicationPid()));
    const QString executable = sleeper + "/Contents/MacOS/sleeper";
    // A real program is copied in, so that the process started from it runs from a path inside the
    // bundle and not from /bin/sleep.
    ASSERT_TRUE(QFile::copy("/bin/sleep", executable));
    ASSERT_TRUE(QFile::setPermissions(executable, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    AppsStore store;
    scanToEnd(store);
    store.setSelectedApps({sleeper});
    store.requestUninstall();
    ASSERT_TRUE(store.confirmation());

    // The process starts only after the request has passed its own check, so the refusal can only
    // come from a second check made by perform.
    QProcess process;
    process.start(executable, {"60"});
    // Without this wait the removal could look at the process table before the process is in it.
    ASSERT_TRUE(process.waitForStarted());
    store.perform(*store.confirmation());
    ASSERT_TRUE(runEventsUntil([&store] { return !store.removing() && !store.scanning(); }, 60000));
    // Killed only now, since it has to be alive while the removal checks. Waiting for the end
    // keeps QProcess from being destroyed with its process still running.
    process.kill();
    process.waitForFinished();

    ASSERT_TRUE(store.notice());
    EXPECT_EQ(store.notice()->title, "Some things stayed where they were");
    EXPECT_EQ(store.notice()->message, "Quit Sleeper first.");
    EXPECT_TRUE(QFileInfo::exists(executable));
    EXPECT_TRUE(find(store, sleeper));
    EXPECT_TRUE(store.scanned());
}

TEST_F(AppsStoreRemovalTest, ABundleThatStaysKeepsItsFilesAndBringsANoticeAndARescan)
{
    const QString stuck = addApp("Stuck", "com.acme.stuck", 8192);
    const QString cache = makeFile("Library/Caches/com.acme.stuck/data", 4096);
    Platform::setUntrashableForTesting({stuck});
    AppsStore store;
    scanToEnd(store);
    store.setSelectedApps({stuck});
    store.requestUninstall();
    ASSERT_TRUE(store.confirmation());
    FreedReports freed;
    // A rescan can start and finish while the event loop runs, so scanning() being false
    // afterwards proves nothing. The slot samples it at each change and keeps a true once seen.
    bool rescanned = false;
    QObject::connect(&store, &AppsStore::changed, &store, [&] { rescanned = rescanned || store.scanning(); });
    store.perform(*store.confirmation());
    ASSERT_TRUE(runEventsUntil([&store] { return !store.removing() && !store.scanning(); }, 60000));

    EXPECT_TRUE(rescanned);
    ASSERT_TRUE(store.notice());
    // The notice has one line for the app and one for the path that failed.
    const QStringList problems = store.notice()->message.split('\n');
    ASSERT_EQ(problems.size(), 2) << store.notice()->message.toStdString();
    EXPECT_EQ(problems.at(0),
              "Stuck could not be moved to the Trash. Apps installed by a package manager or an installer can belong "
              "to the system. Its files in ~/Library were left in place.");
    EXPECT_TRUE(problems.at(1).startsWith("~/root/Applications/Stuck.app — ")) << problems.at(1).toStdString();
    EXPECT_TRUE(QFileInfo::exists(stuck + "/Contents/Info.plist"));
    // The bundle is tried first, and when it stays its library files are not touched; otherwise
    // the app would remain installed but lose its data.
    EXPECT_TRUE(QFileInfo::exists(cache));
    EXPECT_TRUE(find(store, stuck));
    // A removal that moved nothing announces no freed bytes at all, not even a zero.
    EXPECT_TRUE(freed.amounts.isEmpty());
    EXPECT_TRUE(store.removed().isEmpty());
    EXPECT_FALSE(store.removedAll());
}

TEST_F(AppsStoreRemovalTest, EverythingMovedUpdatesListsTicksAndTheFreedTotalOnce)
{
    // A hostile but ordinary home: a leftover holding a link to a folder outside ~/Library, a
    // name with a line feed; the linked file must survive.
    const QString outside = makeFile("Documents/keep.txt", 5000);
    const QString editor = addApp("Editor", "com.acme.editor", 40'000);
    const QString viewer = addApp("Viewer", "com.acme.viewer", 20'000);
    makeFile("Library/Caches/com.acme.editor/data", 8192);
    remember({{"com.gone.tool", "Gone Tool"}, {"com.gone.other", "Other Gone"}});
    makeFile("Library/Caches/com.gone.tool/line\nfeed", 9000);
    // The link sits inside the leftover and leads to the folder of keep.txt; the removal has to
    // move the link itself and not follow it.
    ASSERT_TRUE(QFile::link(path("Documents"), library("Caches/com.gone.tool/linked")));
    makeFile("Library/Caches/com.gone.other/data", 3000);
    AppsStore store;
    scanToEnd(store);
    ASSERT_EQ(store.leftovers().size(), 2);
    // A copy, because the removal takes the entry out of the store's list and a pointer into that
    // list would no longer be valid.
    const AppInfo editorInfo = *find(store, editor);

    FreedReports freed;
    const qsizetype logStart = ActivityLog::shared().lines().size();
    store.setSelectedApps({editor});
    store.requestUninstall();
    ASSERT_TRUE(store.confirmation());
    store.perform(*store.confirmation());
    // Waiting for the removal alone is enough here: when everything moves, no rescan follows, as
    // the check of scanning() near the end confirms.
    ASSERT_TRUE(runEventsUntil([&store] { return !store.removing(); }));
    EXPECT_EQ(logSince(logStart),
              QStringList({"[trash] ~/root/Applications/Editor.app", "[trash] ~/Library/Caches/com.acme.editor",
                           "[apps] Uninstalled Editor: 2 items moved to Trash, " + Format::bytes(editorInfo.bytes)}));
    EXPECT_FALSE(find(store, editor));
    EXPECT_TRUE(find(store, viewer));
    EXPECT_TRUE(store.selectedApps().isEmpty());
    // The bytes are announced once for the whole app, not once for the bundle and again for the
    // cache.
    EXPECT_EQ(freed.amounts, QList<qint64>({editorInfo.bytes}));
    EXPECT_EQ(store.removed(), QList<AppsStore::Removed>({{"Editor", true, 2, editorInfo.bytes}}));
    EXPECT_TRUE(store.removedAll());

    const AppLeftover tool = store.leftovers().at(0);
    ASSERT_EQ(tool.id(), "com.gone.tool");
    // Ticks both leftovers; the next line unticks the second, so only Gone Tool is removed and the
    // other must still be listed afterwards.
    store.toggleAllLeftovers();
    store.toggleLeftover(store.leftovers().at(1));
    EXPECT_EQ(store.selectedLeftovers(), QSet<QString>({"com.gone.tool"}));
    store.requestTrashLeftovers();
    ASSERT_TRUE(store.confirmation());
    EXPECT_EQ(store.confirmation()->title, "Move leftovers of 1 app to the Trash?");
    // "1 file" counts the one cache folder as a path, although it holds both a file and a link.
    EXPECT_EQ(store.confirmation()->message,
              "1 file left in ~/Library by Gone Tool, " + Format::bytes(tool.bytes)
                  + " in total. You can put everything back until you empty the Trash.");
    const qsizetype secondStart = ActivityLog::shared().lines().size();
    store.perform(*store.confirmation());
    ASSERT_TRUE(runEventsUntil([&store] { return !store.removing(); }));
    EXPECT_EQ(logSince(secondStart),
              QStringList({"[trash] ~/Library/Caches/com.gone.tool",
                           "[apps] Leftovers of Gone Tool: 1 item moved to Trash, " + Format::bytes(tool.bytes)}));
    ASSERT_EQ(store.leftovers().size(), 1);
    EXPECT_EQ(store.leftovers().first().id(), "com.gone.other");
    EXPECT_TRUE(store.selectedLeftovers().isEmpty());
    // The receiver has been listening since before the first removal, so both amounts are here,
    // while removed() describes only the latest run.
    EXPECT_EQ(freed.amounts, QList<qint64>({editorInfo.bytes, tool.bytes}));
    EXPECT_EQ(store.removed(), QList<AppsStore::Removed>({{"Gone Tool", false, 1, tool.bytes}}));
    EXPECT_TRUE(store.removedAll());
    EXPECT_FALSE(store.notice());
    EXPECT_FALSE(store.scanning());
    EXPECT_TRUE(QFileInfo(outside).size() == 5000);
    EXPECT_TRUE(QFileInfo(path(".local/share/Trash/files/com.gone.tool/linked")).isSymLink());
    // The name on disk keeps its real line feed; escaping is for text that is shown or logged.
    EXPECT_TRUE(QFileInfo::exists(path(".local/share/Trash/files/com.gone.tool/line\nfeed")));
}

TEST_F(AppsStoreRemovalTest, NothingFreedIsNeverReported)
{
    AppsStore store;
    FreedReports freed;
    // A target without a bundle path is a leftover. Its only path does not exist, which counts as
    // zero items moved and not as a failure, so the summary is logged but no notice appears.
    store.perform({QUuid::createUuid(), "t", "m", {{"Gone", std::nullopt, {library("Caches/missing")}, 0, {}, {}, {}}}});
    ASSERT_TRUE(runEventsUntil([&store] { return !store.removing(); }));
    EXPECT_TRUE(freed.amounts.isEmpty());
    // Compares the entire log without a starting position, so nothing may have been logged before
    // in this test.
    EXPECT_EQ(ActivityLog::shared().lines(), QStringList({"[apps] Leftovers of Gone: 0 items moved to Trash, 0 KB"}));
    EXPECT_FALSE(store.notice());
}

// Names come from bundles and the history as anyone wrote them: a line feed must not split a
// log line, a right-to-left override must not turn an alert's text around.
TEST_F(AppsStoreRemovalTest, NamesAreEscapedInTheLogAndTheAlerts)
{
    const QString feed = addApp("Line\nFeed", "com.acme.feed", 40'000);
    const QString flip = addApp("Flip\u202egnp.exe", "com.acme.flip", 20'000);
    const QString apple = addApp("Notes\u202e", "com.apple.notes", 10'000);
    const QString busy = addApp("Busy\nBee", "com.acme.busy", 5'000);
    running(busy);
    remember({{"com.gone.tool", "Gone\nTool\u202e"}});
    makeFile("Library/Caches/com.gone.tool/data", 3000);
    // Flip has to stay behind so that its name also appears in the notice about a failed move.
    Platform::setUntrashableForTesting({flip});
    AppsStore store;
    scanToEnd(store);

    store.setSelectedApps({apple, busy});
    store.requestUninstall();
    ASSERT_TRUE(store.notice());
    // The line break between the two sentences is real, while the one inside Busy's name is
    // written out as a backslash and an n.
    EXPECT_EQ(store.notice()->message, "Notes\\u202e is made by Apple and stays.\nQuit Busy\\nBee first.");

    store.setSelectedApps({feed, flip, busy});
    store.requestUninstall();
    ASSERT_TRUE(store.confirmation());
    EXPECT_TRUE(store.confirmation()->message.startsWith("Line\\nFeed and Flip\\u202egnp.exe will be moved"))
        << store.confirmation()->message.toStdString();
    EXPECT_TRUE(store.confirmation()->message.endsWith("\n\nLeft alone: Quit Busy\\nBee first."));
    // The targets keep the names as they are: leftovers are matched by them.
    EXPECT_EQ(store.confirmation()->targets.first().name, "Line\nFeed");
    store.perform(*store.confirmation());
    // Flip's failure leads to a rescan, and the leftovers ticked next must come from the finished
    // list.
    ASSERT_TRUE(runEventsUntil([&store] { return !store.removing() && !store.scanning(); }, 60000));
    ASSERT_TRUE(store.notice());
    EXPECT_TRUE(store.notice()->message.startsWith("Flip\\u202egnp.exe could not be moved to the Trash."))
        << store.notice()->message.toStdString();

    store.toggleAllLeftovers();
    store.requestTrashLeftovers();
    ASSERT_TRUE(store.confirmation());
    EXPECT_TRUE(store.confirmation()->message.startsWith("1 file left in ~/Library by Gone\\nTool\\u202e, "));
    store.perform(*store.confirmation());
    ASSERT_TRUE(runEventsUntil([&store] { return !store.removing(); }));
    EXPECT_TRUE(store.leftovers().isEmpty());

    QStringList summaries;
    for (const QString& line : ActivityLog::shared().lines()) {
        EXPECT_FALSE(line.contains('\n')) << line.toStdString();
        // Keeps only the text before the first colon, so the item counts and sizes do not matter
        // here.
        if (line.startsWith("[apps] "))
            summaries.append(line.section(':', 0, 0));
    }
    // Flip has no summary because its bundle stayed.
    EXPECT_EQ(summaries, QStringList({"[apps] Uninstalled Line\\nFeed", "[apps] Leftovers of Gone\\nTool\\u202e"}));
}

// Every line a removal writes, byte for byte: each target's path lines unindented in the order
// of the moves (bundle first; a file refused by the system, a file gone since the scan passed
// over, a name with a line feed), then its "[apps] " summary; a bundle that stays writes its
// own line and no summary.
TEST_F(AppsStoreRemovalTest, TheLogShowsEachPathThenEachTargetsSummary)
{
    const QString editor = addApp("Editor", "com.acme.editor", 40'000);
    const QString prefs = makeFile("Library/Preferences/com.acme.editor.plist", 100);
    const QString locked = makeFile("Library/Caches/com.acme.editor/data", 8192);
    const QString stuck = addApp("Stuck", "com.acme.stuck", 8192);
    const QString stuckCache = makeFile("Library/Caches/com.acme.stuck/data", 4096);
    const QString odd = makeFile("Library/Caches/com.gone.tool/line\nfeed", 9000);
    // One refusal hits a library folder and the other a bundle, which end differently: Editor
    // still counts as uninstalled, Stuck does not.
    Platform::setUntrashableForTesting({stuck, library("Caches/com.acme.editor")});
    // The store has not scanned here, so the record is made by hand and shared by all three
    // targets. Caches/gone-since is neither in it nor on disk.
    const ScannedPaths scanned = AppScanner::scanPaths(
        {editor, prefs, library("Caches/com.acme.editor"), stuck, library("Caches/com.acme.stuck"), odd});
    // What the scan measured for the whole cache folder, the path that will be refused, and not
    // only for the file in it.
    const qint64 lockedBytes = scanned.value(library("Caches/com.acme.editor")).bytes;
    // The totals are round numbers unrelated to the real files. The summary must therefore start
    // from the target's own total and take off the scanned size of what stayed: 900,000 less
    // lockedBytes for Editor, and the full 300,000 for Gone Tool.
    const QList<RemovalTarget> targets {
        {"Editor",
         editor,
         {prefs, library("Caches/com.acme.editor"), library("Caches/gone-since")},
         900'000,
         scanned,
         {},
         {}},
        {"Stuck", stuck, {library("Caches/com.acme.stuck")}, 500'000, scanned, {}, {}},
        {"Gone Tool", std::nullopt, {odd}, 300'000, scanned, {}, {}},
    };
    AppsStore store;
    const qsizetype start = ActivityLog::shared().lines().size();
    store.perform({QUuid::createUuid(), "t", "m", targets});
    ASSERT_TRUE(runEventsUntil([&store] { return !store.removing() && !store.scanning(); }, 60000));

    // Editor's two items are the bundle and the preference file. Stuck's cache has no line because
    // it was never tried, and its failure does not stop Gone Tool after it.
    EXPECT_EQ(
        logSince(start),
        QStringList({"[trash] ~/root/Applications/Editor.app", "[trash] ~/Library/Preferences/com.acme.editor.plist",
                     "[fail] ~/Library/Caches/com.acme.editor \u2014 Operation not permitted",
                     "[apps] Uninstalled Editor: 2 items moved to Trash, " + Format::bytes(900'000 - lockedBytes),
                     "[fail] ~/root/Applications/Stuck.app \u2014 Operation not permitted",
                     "[trash] ~/Library/Caches/com.gone.tool/line\\nfeed",
                     "[apps] Leftovers of Gone Tool: 1 item moved to Trash, " + Format::bytes(300'000)}));
    EXPECT_TRUE(QFileInfo::exists(locked));
    EXPECT_TRUE(QFileInfo::exists(stuckCache));
    EXPECT_FALSE(QFileInfo::exists(odd));
}
