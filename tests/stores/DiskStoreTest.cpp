/*
 * Runs DiskStore on a fake home with a cached index that the tests write themselves, so no disk
 * scan is needed: the cache comes first, and a store created afterwards lists the files in it that
 * reach the threshold. Moves to the Trash finish in the background, so the tests turn the event
 * loop until the selection or the activity log shows the outcome. That log is shared, so its
 * length is noted before a move and only later lines are compared. The cache is rewritten
 * separately, and waitForCacheWrites() has to come before reading it back. The last test drives
 * CacheWriter directly.
 */
#include "stores/DiskStore.h"
#include "engine/common/ActivityLog.h"
#include "engine/common/Format.h"
#include "engine/disk/CacheWriter.h"
#include "platform/Defaults.h"
#include "platform/Trash.h"
#include "support/EventLoop.h"
#include "support/FakeHome.h"
#include "support/PrivateMounts.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSemaphore>
#include <QTemporaryDir>

#include <limits>

#include <sys/stat.h>

class DiskStoreTest : public FakeHome {
protected:
    // A cached index listing the given files as large files, largest first.
    void writeCache(const QList<LargeFile>& large)
    {
        DiskIndex index;
        index.roots = {FolderNode {home(), "~", 0, 0, true, std::nullopt}};
        index.largeFiles = large;
        // makeFile() takes a path relative to the home while cachePath() is absolute, so the home
        // and the slash after it are cut off.
        makeFile(DiskStore::cachePath().mid(home().size() + 1), QJsonDocument(index.toJson()).toJson());
    }

    // The listed size is whatever the caller says, while the file on disk holds 7 bytes. That is
    // enough for listing and threshold tests; a file expected to move has to come from
    // measuredFile(), because a move compares the listing with the disk. With `create` false only
    // the path is made up.
    LargeFile largeFile(const QString& relative, qint64 bytes, bool create = true)
    {
        const QString full = create ? makeFile(relative, QByteArray("content")) : path(relative);
        return {full, bytes, QDateTime::currentDateTimeUtc()};
    }

    // A file on disk listed as the walker lists it: its allocated bytes (`blocks` of 4 KiB)
    // and its modification second.
    LargeFile measuredFile(const QString& relative, qint64 blocks) const
    {
        const QString full = makeAllocatedFile(relative, blocks * 4096);
        return {full, blocks * 4096, QFileInfo(full).lastModified().toUTC()};
    }

    static QStringList logSince(qsizetype start) { return ActivityLog::shared().lines().mid(start); }
};

TEST_F(DiskStoreTest, ThresholdComesFromTheStepsOrFallsBack)
{
    // Only values among the known steps are accepted: 123 falls back to 500,000,000. A fraction is
    // dropped first, so 100,000,000.5 counts as the step 100,000,000. Infinity has to be caught
    // before any conversion, since casting it to an integer is undefined in C++.
    const std::pair<std::optional<double>, qint64> cases[] = {
        {std::nullopt, 500'000'000},
        {750'000'000.0, 750'000'000},
        {123.0, 500'000'000},
        {100'000'000.5, 100'000'000},
        {std::numeric_limits<double>::infinity(), 500'000'000},
    };
    for (const auto& [stored, expected] : cases) {
        if (stored)
            Platform::Defaults::set("largeFileThreshold", *stored);
        else
            Platform::Defaults::remove("largeFileThreshold");
        EXPECT_EQ(DiskStore::savedThreshold(), expected) << (stored ? *stored : -1);
    }
}

TEST_F(DiskStoreTest, AnUnreadableCacheGivesNoIndex)
{
    DiskIndex handEdited;
    handEdited.roots = {FolderNode {home(), "~", 0, 0, true, std::nullopt}};
    // Well-formed JSON that lists the root directory as a large file. At 900,000,000 bytes it
    // would pass the default threshold and be offered for the Trash, so the whole index has to be
    // refused.
    handEdited.largeFiles = {LargeFile {"/", 900'000'000, QDateTime::currentDateTimeUtc()}};
    const QByteArray offersTheDisk = QJsonDocument(handEdited.toJson()).toJson();
    // In turn: JSON cut short, an object without any fields, an array where an object belongs, and
    // the index listing the root.
    for (const QByteArray& contents : {QByteArray("{\"date\": 1"), QByteArray("{}"), QByteArray("[]"), offersTheDisk}) {
        makeFile(DiskStore::cachePath().mid(home().size() + 1), contents);
        DiskStore store;
        EXPECT_FALSE(store.index()) << contents.toStdString();
    }
    // With no cache file at all the result is the same, and the list is empty rather than an
    // error.
    QFile::remove(DiskStore::cachePath());
    DiskStore store;
    EXPECT_FALSE(store.index());
    EXPECT_TRUE(store.largeFiles().isEmpty());
}

TEST_F(DiskStoreTest, ThresholdFiltersAndUnticks)
{
    writeCache({largeFile("a.mov", 900'000'000), largeFile("b.iso", 500'000'000), largeFile("c.zip", 499'999'999)});
    DiskStore store;
    ASSERT_TRUE(store.index());
    EXPECT_EQ(store.largeFiles().size(), 2) << "exactly the threshold is listed, one byte less is not";
    EXPECT_EQ(store.largeFilesBytes(), 1'400'000'000);

    store.setSelectedFiles({path("a.mov"), path("b.iso")});
    store.setLargeThreshold(750'000'000);
    // b.iso, at 500,000,000, drops out of the list and loses its tick with it, so a file no longer
    // shown cannot be moved.
    EXPECT_EQ(store.selectedFiles(), QSet<QString> {path("a.mov")});
    EXPECT_EQ(Platform::Defaults::doubleValue("largeFileThreshold"), 750'000'000.0);
    store.setLargeThreshold(500'000'000);
    EXPECT_EQ(store.selectedFiles(), QSet<QString> {path("a.mov")}) << "lowering never ticks";
    EXPECT_EQ(store.selectedBytes(), 900'000'000);
}

TEST_F(DiskStoreTest, TrashingMovesWhatItCanAndKeepsFailuresTicked)
{
    // In bytes: a is 24,416 * 4096 = 100,007,936, gone is 100,003,841 and c is 24,415 * 4096 =
    // 100,003,840. The extra byte keeps gone between the other two in a largest-first list, and
    // all three lie just above the threshold of 100,000,000.
    const LargeFile a = measuredFile("Movies/a.mov", 24'416);
    const LargeFile gone = largeFile("Movies/gone.mov", 24'415 * 4096 + 1, /*create=*/false);
    const LargeFile c = measuredFile("Movies/c.mov", 24'415);
    writeCache({a, gone, c});
    DiskStore store;
    store.setLargeThreshold(100'000'000);
    store.setSelectedFiles({a.path, gone.path, c.path});
    const qsizetype start = ActivityLog::shared().lines().size();

    store.trashSelected();
    EXPECT_TRUE(store.trashing());
    store.trashSelected(); // the files are still ticked while they move: no second move
    // Only the missing file keeps its tick, so one remaining tick means the move has ended.
    ASSERT_TRUE(runEventsUntil([&] { return store.selectedFiles().size() == 1; }));
    // The new store created below reads the cache file, so the rewrite without the moved files has
    // to be on disk by then.
    store.waitForCacheWrites();
    EXPECT_FALSE(store.trashing());
    EXPECT_EQ(store.movedBytes(), a.bytes + c.bytes);

    const QStringList lines = logSince(start);
    // A banner, one line for each of the three files, and the total. A second move would have
    // added lines of its own.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("\u2014 Moving 3 large files to Trash \u2014"));
    EXPECT_TRUE(lines[1].startsWith("    [trash] ~/Movies/a.mov"));
    EXPECT_TRUE(lines[2].startsWith("    [fail] ~/Movies/gone.mov"));
    EXPECT_TRUE(lines[3].startsWith("    [trash] ~/Movies/c.mov"));
    // 100,007,936 + 100,003,840 = 200,011,776 bytes; the missing file adds nothing to the total.
    EXPECT_EQ(lines[4], QStringLiteral("\u2014 200 MB moved to Trash; empty it to get the space back \u2014"));

    EXPECT_EQ(store.selectedFiles(), QSet<QString> {gone.path});
    ASSERT_EQ(store.largeFiles().size(), 1);
    EXPECT_EQ(store.largeFiles().first().path, gone.path);
    DiskStore reloaded;
    ASSERT_TRUE(reloaded.index());
    EXPECT_EQ(reloaded.index()->largeFiles.size(), 1) << "the cache no longer lists moved files";
}

TEST_F(DiskStoreTest, AFileThatIsNoLongerTheMeasuredOneStays)
{
    // A stale cache: the big file was replaced by a small one, or rewritten since.
    const LargeFile replaced {makeFile("Movies/old.mov", QByteArray(28, 'n')), 157'286'400,
                              QDateTime::currentDateTimeUtc()};
    LargeFile rewritten = measuredFile("Movies/rewritten.mov", 24'415);
    // The size still matches the disk here, so the time, set back by a minute, is the only thing
    // that can reveal the change.
    rewritten.modified = rewritten.modified.addSecs(-60);
    writeCache({replaced, rewritten});
    DiskStore store;
    store.setLargeThreshold(100'000'000);
    store.setSelectedFiles({replaced.path, rewritten.path});
    const qsizetype start = ActivityLog::shared().lines().size();

    store.trashSelected();
    ASSERT_TRUE(runEventsUntil([&] { return logSince(start).size() == 4; }));
    EXPECT_EQ(logSince(start),
              (QStringList {QStringLiteral("\u2014 Moving 2 large files to Trash \u2014"),
                            QStringLiteral("    [fail] ~/Movies/old.mov \u2014 changed since the scan"),
                            QStringLiteral("    [fail] ~/Movies/rewritten.mov \u2014 changed since the scan"),
                            QStringLiteral("\u2014 0 KB moved to Trash; empty it to get the space back \u2014")}));
    EXPECT_EQ(QFileInfo(replaced.path).size(), 28);
    EXPECT_TRUE(QFileInfo::exists(rewritten.path));
    // Refused files keep both their tick and their row.
    EXPECT_EQ(store.selectedFiles(), (QSet<QString> {replaced.path, rewritten.path}));
    EXPECT_EQ(store.largeFiles().size(), 2);
}

// A hostile but ordinary home: a measured file with a line feed in its name goes, while a listed
// path that is now a link to a file outside the home moves nothing of what it points at.
TEST_F(DiskStoreTest, OnlyTheListedFileMovesNeverWhatALinkPointsAt)
{
    const LargeFile odd = measuredFile("Movies/two\nlines.mov", 4);
    const QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString kept = outside.filePath("keep.mov");
    {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'k'));
    }
    // Measured as a real file of one 4096-byte block, then replaced by a link to a file that is
    // also 4096 bytes long. Following the link would find the expected size, so size alone cannot
    // tell the two apart.
    LargeFile swapped = measuredFile("Movies/swapped.mov", 1);
    ASSERT_TRUE(QFile::remove(swapped.path));
    ASSERT_TRUE(QFile::link(kept, swapped.path));
    writeCache({odd, swapped});
    DiskStore store;
    store.setLargeThreshold(1);
    store.setSelectedFiles({odd.path, swapped.path});
    const qsizetype start = ActivityLog::shared().lines().size();

    store.trashSelected();
    // The banner, two file lines and the total: the fourth line marks the end of the move.
    ASSERT_TRUE(runEventsUntil([&] { return logSince(start).size() == 4; }));
    EXPECT_FALSE(QFileInfo::exists(odd.path));
    EXPECT_EQ(QFileInfo(kept).size(), 4096);
    EXPECT_EQ(store.selectedFiles(), QSet<QString> {swapped.path});
}

// A listed file with another file bind-mounted on it, as containers bind a file in, listed as
// the scan saw it (the mounted file): the move is refused as the mount point it is, a plain file
// beside it still goes, and neither the mounted file nor the one beneath the mount is touched.
TEST_F(DiskStoreTest, AFileWithAnotherMountedOnItIsRefusedAndBothStay)
{
    // The rest of the body runs only where inside() holds; otherwise the whole test is handed to
    // runCurrentTestInside() and this run ends here.
    if (!PrivateMounts::inside())
        return PrivateMounts::runCurrentTestInside();
    const QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString mounted = outside.filePath("keep.mov");
    {
        QFile file(mounted);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'k'));
    }
    const QString bound = makeFile("Movies/bound.mov", QByteArray("beneath"));
    const LargeFile plain = measuredFile("Movies/plain.mov", 1);
    {
        // The inner block limits the mount's life: the file beneath can be read by its path only
        // once `mounts` is gone. The store is declared later and so is destroyed before it.
        PrivateMounts::Mounts mounts;
        if (!mounts.bind(mounted, bound))
            GTEST_SKIP() << "no permission to mount here";
        struct stat seen {};
        ASSERT_EQ(::stat(QFile::encodeName(bound).constData(), &seen), 0);
        // Listed from what stat() sees through the mount, with st_blocks counted in units of 512
        // bytes, so 8 of them make 4096. Size and time then agree with the disk, and the refusal
        // has to come from the mount and not from the "changed since the scan" check.
        const LargeFile listed {bound, static_cast<qint64>(seen.st_blocks) * 512,
                                QFileInfo(bound).lastModified().toUTC()};
        writeCache({listed, plain});
        DiskStore store;
        store.setLargeThreshold(1);
        store.setSelectedFiles({listed.path, plain.path});
        const qsizetype start = ActivityLog::shared().lines().size();

        store.trashSelected();
        ASSERT_TRUE(runEventsUntil([&] { return logSince(start).size() == 4; }));
        EXPECT_EQ(logSince(start),
                  (QStringList {QStringLiteral("\u2014 Moving 2 large files to Trash \u2014"),
                                QStringLiteral("    [fail] ~/Movies/bound.mov \u2014 Device or resource busy"),
                                "    [trash] ~/Movies/plain.mov",
                                QStringLiteral("\u2014 ") + Format::bytes(4096)
                                    + QStringLiteral(" moved to Trash; empty it to get the space back \u2014")}));
        EXPECT_EQ(store.selectedFiles(), QSet<QString> {listed.path});
        store.waitForCacheWrites();
        QFile throughMount(bound);
        ASSERT_TRUE(throughMount.open(QIODevice::ReadOnly));
        // Still mounted at this point, so the path shows the outside file's contents.
        EXPECT_EQ(throughMount.readAll(), QByteArray(4096, 'k'));
    }
    // With the mount gone the same path leads to the original file again, which must be unchanged.
    QFile beneath(bound);
    ASSERT_TRUE(beneath.open(QIODevice::ReadOnly));
    EXPECT_EQ(beneath.readAll(), QByteArray("beneath"));
    EXPECT_EQ(QFileInfo(mounted).size(), 4096);
    EXPECT_FALSE(QFileInfo::exists(plain.path));
}

// Every line a move of large files writes, byte for byte: the banner, each file indented in
// the list's order (moved, refused by the system, gone, rewritten, a name with a line feed),
// and the closing total of what moved.
TEST_F(DiskStoreTest, TheTrashLogShowsEachFileOnItsOwnIndentedLine)
{
    // Sizes fall from 5 blocks to 1, so the list's order, and with it the order of the log lines,
    // is fixed.
    const LargeFile moved = measuredFile("Movies/moved.mov", 5);
    const LargeFile locked = measuredFile("Movies/locked.mov", 4);
    const LargeFile gone = measuredFile("Movies/gone.mov", 3);
    LargeFile rewritten = measuredFile("Movies/rewritten.mov", 2);
    rewritten.modified = rewritten.modified.addSecs(-60);
    const LargeFile odd = measuredFile("Movies/two\nlines.mov", 1);
    writeCache({moved, locked, gone, rewritten, odd});
    // Deleted only after the index lists it, so the move meets a missing file. The log reports
    // that with the same words as a rewritten one.
    ASSERT_TRUE(QFile::remove(gone.path));
    Platform::setUntrashableForTesting({locked.path});
    DiskStore store;
    store.setLargeThreshold(1);
    store.setSelectedFiles({moved.path, locked.path, gone.path, rewritten.path, odd.path});
    const qsizetype start = ActivityLog::shared().lines().size();

    store.trashSelected();
    ASSERT_TRUE(runEventsUntil([&] { return logSince(start).size() == 7; }));
    // The line feed in the last name is logged as a backslash and an "n", which keeps each file on
    // one line. The total covers only what moved: 5 + 1 = 6 blocks, or 24,576 bytes.
    EXPECT_EQ(
        logSince(start),
        (QStringList {QStringLiteral("\u2014 Moving 5 large files to Trash \u2014"), "    [trash] ~/Movies/moved.mov",
                      QStringLiteral("    [fail] ~/Movies/locked.mov \u2014 Operation not permitted"),
                      QStringLiteral("    [fail] ~/Movies/gone.mov \u2014 changed since the scan"),
                      QStringLiteral("    [fail] ~/Movies/rewritten.mov \u2014 changed since the scan"),
                      "    [trash] ~/Movies/two\\nlines.mov",
                      QStringLiteral("\u2014 ") + Format::bytes(6 * 4096)
                          + QStringLiteral(" moved to Trash; empty it to get the space back \u2014")}));
    store.waitForCacheWrites();
}

TEST_F(DiskStoreTest, TrashingNothingLogsNothing)
{
    // The file is listed but not ticked, so there is something that could move and still not even
    // a banner may be logged.
    writeCache({largeFile("a.mov", 900'000'000)});
    DiskStore store;
    const qsizetype start = ActivityLog::shared().lines().size();
    store.trashSelected();
    EXPECT_TRUE(logSince(start).isEmpty());
}

TEST_F(DiskStoreTest, ForgetDeletesTheCacheAndNothingComesBack)
{
    writeCache({measuredFile("a.mov", 24'416), measuredFile("b.mov", 24'415)});
    DiskStore store;
    store.setLargeThreshold(100'000'000);
    store.setSelectedFiles({path("a.mov")});
    // Moving a file makes the store rewrite its cache. The wait below ends when the tick is gone,
    // not when that write is done, so forget() may come while it is still pending and has to win
    // over it.
    store.trashSelected();
    ASSERT_TRUE(runEventsUntil([&] { return store.selectedFiles().isEmpty(); }));
    store.forget();
    // Lets any late write finish first; otherwise the file could reappear after the check.
    store.waitForCacheWrites();
    EXPECT_FALSE(store.index());
    EXPECT_FALSE(QFile::exists(DiskStore::cachePath()));
}

TEST_F(DiskStoreTest, ChildrenAreAbsentUntilLoaded)
{
    DiskStore store;
    // Children without a value mean "not listed yet", which differs from the empty list set
    // further down, meaning "listed and empty".
    FolderNode folder {path("Documents"), "Documents", 0, 0, true, std::nullopt};
    EXPECT_FALSE(store.children(folder));
    // The false marks a plain file, which has no children to load, so no listing may be started
    // for it.
    FolderNode file {path("a.bin"), "a.bin", 10, 1, false, std::nullopt};
    store.loadChildren(file);
    EXPECT_TRUE(store.loadingListings().isEmpty());
    // Now the node carries its children, if none, so loadChildren() has nothing to fetch and
    // children() answers from the node.
    folder.children = QList<FolderNode> {};
    store.loadChildren(folder);
    EXPECT_TRUE(store.loadingListings().isEmpty());
    ASSERT_TRUE(store.children(folder));
    EXPECT_TRUE(store.children(folder)->isEmpty());
}

class CacheWriterTest : public FakeHome {};

TEST_F(CacheWriterTest, TheLastRequestWins)
{
    // Each slow write holds until the test has made its next request.
    QSemaphore started;
    // Each slow write signals `started` once and takes one permit from `goOn`. Both counts are
    // back at zero after a round, so the second half can use them again.
    QSemaphore goOn;
    const auto slow = [&](QByteArray contents) {
        // The contents are copied into the inner function because it runs after slow() has
        // returned, when the parameter is gone; the semaphores outlive the writer and can be
        // captured by reference.
        return [&, contents] {
            started.release();
            goOn.acquire();
            return contents;
        };
    };
    CacheWriter writer(path("cache/file.json"));
    writer.write(slow("old"));
    // Waits until the first write is really being produced. Without this the second request might
    // come before it began, and the overlap would go untested.
    started.acquire();
    writer.write([] { return QByteArray("new"); });
    goOn.release();
    writer.waitForIdle();
    QFile file(writer.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The older write was released after the newer request was made, yet its contents must not be
    // what remains.
    EXPECT_EQ(file.readAll(), "new");

    writer.write(slow("late"));
    started.acquire();
    // The same overlap with a removal as the later request: the write in progress must not bring
    // the file back.
    writer.remove();
    goOn.release();
    writer.waitForIdle();
    EXPECT_FALSE(QFile::exists(writer.path()));
}
