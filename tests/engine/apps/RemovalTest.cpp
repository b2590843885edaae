/*
 * Checks remove, which moves an application's bundle and its ~/Library entries to the Trash and
 * reports what happened. Each test builds a RemovalTarget from real files, usually measured by
 * scanPaths first, runs it dry or for real, and compares the report lines, failures, count and
 * freed bytes with what is left on disk. The bundle goes first, and its failure keeps the files in
 * place; a failing file does not stop the others. Later tests add links, odd names and mounts,
 * where nothing outside ~/Library may be lost.
 */
#include "engine/apps/Removal.h"
#include "engine/clean/Engine.h"
#include "platform/Mounts.h"
#include "platform/Trash.h"
#include "support/FakeHome.h"
#include "support/PrivateMounts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

using AppScanner::remove;

class RemovalTest : public FakeHome {
protected:
    void SetUp() override
    {
        FakeHome::SetUp();
        roots = {home(), path("root/Applications"), path("Applications"), path("root/System/")};
    }
    // An application in the fake system Applications folder with three ~/Library entries.
    RemovalTarget writer()
    {
        makeFile("root/Applications/Writer.app/Contents/MacOS/writer", 4096);
        makeFile("Library/Preferences/com.acme.writer.plist", 100);
        makeFile("Library/Caches/com.acme.writer/cache.db", 8192);
        makeFile("Library/Application Support/Writer/data", 100);
        const QStringList files {path("Library/Preferences/com.acme.writer.plist"),
                                 path("Library/Caches/com.acme.writer"), path("Library/Application Support/Writer")};
        // The files hold 12'488 bytes together, far from the 500000 given as the total. A freed
        // figure of 500000 thus shows that it starts from the target's total and is not measured
        // again.
        return {"Writer",
                path("root/Applications/Writer.app"),
                files,
                500000,
                AppScanner::scanPaths(QStringList {path("root/Applications/Writer.app")} + files),
                {},
                {}};
    }
    QString trashed(const QString& name) const { return path(".local/share/Trash/files/" + name); }
    // QFileInfo::exists follows links and says no for one that leads nowhere, so the link itself
    // is asked for as well.
    bool exists(const QString& relative) const
    {
        const QFileInfo entry(path(relative));
        return entry.exists() || entry.isSymLink();
    }

    AppScanner::Roots roots;
};

TEST_F(RemovalTest, ADryRunDescribesTheMovesBundleFirstAndTouchesNothing)
{
    const RemovalTarget target = writer();
    // The second argument asks for a dry run.
    const RemovalOutcome outcome = remove(target, true, roots);
    EXPECT_EQ(outcome.name, "Writer");
    EXPECT_EQ(
        linesOf(outcome.outcomes),
        QStringList({"[trash] ~/root/Applications/Writer.app", "[trash] ~/Library/Preferences/com.acme.writer.plist",
                     "[trash] ~/Library/Caches/com.acme.writer", "[trash] ~/Library/Application Support/Writer"}));
    EXPECT_TRUE(outcome.failures.isEmpty());
    // The dry run counts the moves it would make and reports the full total, so its figures match
    // those of the real run in the next test.
    EXPECT_EQ(outcome.movedCount, 4);
    EXPECT_EQ(outcome.freed, 500000);
    EXPECT_TRUE(outcome.bundleMoved);
    for (const char* kept : {"root/Applications/Writer.app", "Library/Preferences/com.acme.writer.plist",
                             "Library/Caches/com.acme.writer", "Library/Application Support/Writer"})
        EXPECT_TRUE(exists(kept)) << kept;
    // Not even the Trash folder may be created by a dry run.
    EXPECT_FALSE(exists(".local/share/Trash"));
}

TEST_F(RemovalTest, RealMovesLandInTheTrashAndCountEverything)
{
    const RemovalOutcome outcome = remove(writer(), false, roots);
    EXPECT_EQ(
        linesOf(outcome.outcomes),
        QStringList({"[trash] ~/root/Applications/Writer.app", "[trash] ~/Library/Preferences/com.acme.writer.plist",
                     "[trash] ~/Library/Caches/com.acme.writer", "[trash] ~/Library/Application Support/Writer"}));
    EXPECT_EQ(outcome.movedCount, 4);
    EXPECT_EQ(outcome.freed, 500000);
    EXPECT_TRUE(outcome.bundleMoved);
    EXPECT_EQ(QFileInfo(trashed("Writer.app/Contents/MacOS/writer")).size(), 4096);
    // An entry moves as one piece: cache.db is found inside its folder in the Trash and not beside
    // it.
    EXPECT_EQ(QFileInfo(trashed("cache.db")).exists(), false);
    EXPECT_EQ(QFileInfo(trashed("com.acme.writer/cache.db")).size(), 8192);
    EXPECT_TRUE(QFileInfo(trashed("com.acme.writer.plist")).isFile());
    EXPECT_TRUE(QFileInfo(trashed("Writer/data")).isFile());
    EXPECT_FALSE(exists("root/Applications/Writer.app"));
    EXPECT_TRUE(exists("Library/Caches")); // the folders around the entries stay
}

TEST_F(RemovalTest, FilesGoneSinceTheScanArePassedOverAndCountAsFreed)
{
    // There is no bundle in this target and neither file was ever made, as if both had been
    // deleted after the scan.
    const RemovalOutcome outcome
        = remove({"com.gone.app",
                  std::nullopt,
                  {path("Library/Caches/com.gone.app"), path("Library/Preferences/com.gone.app.plist")},
                  123456},
                 false, roots);
    EXPECT_TRUE(linesOf(outcome.outcomes).isEmpty());
    EXPECT_TRUE(outcome.failures.isEmpty());
    EXPECT_EQ(outcome.movedCount, 0);
    // Nothing was left behind, so nothing is taken off the total even though no move took place.
    EXPECT_EQ(outcome.freed, 123456);
    // Without a bundle there is none that could have stayed, so this is true.
    EXPECT_TRUE(outcome.bundleMoved);
}

TEST_F(RemovalTest, ABundleThatStaysKeepsItsFiles)
{
    RemovalTarget target = writer();
    // Makes the move of this path fail with "Operation not permitted", without changing any rights
    // on disk.
    Platform::setUntrashableForTesting({path("root/Applications/Writer.app")});
    RemovalOutcome outcome = remove(target, false, roots);
    EXPECT_EQ(linesOf(outcome.outcomes),
              QStringList({"[fail] ~/root/Applications/Writer.app — Operation not permitted"}));
    // The failure text is the report line without its "[fail]" mark.
    EXPECT_EQ(outcome.failures, QStringList({"~/root/Applications/Writer.app — Operation not permitted"}));
    EXPECT_EQ(outcome.movedCount, 0);
    // The total covers bundle and files together; as all of it stays, nothing is freed.
    EXPECT_EQ(outcome.freed, 0);
    EXPECT_FALSE(outcome.bundleMoved);
    EXPECT_TRUE(exists("Library/Preferences/com.acme.writer.plist"));
    EXPECT_TRUE(exists("Library/Caches/com.acme.writer"));

    // Deleted since the scan: the bundle is not looked for first, so its move fails the same way.
    Platform::setUntrashableForTesting({});
    // `target` still names the bundle. A missing file is passed over in silence, but a missing
    // bundle is a failure and keeps the files from being moved.
    QDir(path("root/Applications/Writer.app")).removeRecursively();
    outcome = remove(target, false, roots);
    EXPECT_EQ(linesOf(outcome.outcomes),
              QStringList({"[fail] ~/root/Applications/Writer.app — No such file or directory"}));
    EXPECT_FALSE(outcome.bundleMoved);
    EXPECT_TRUE(exists("Library/Caches/com.acme.writer"));

    // A bundle outside the Applications folders is refused, in a dry run too.
    target.bundlePath = makeDir("Downloads/Writer.app");
    // The place is judged before the dry run and the real one part ways, so both give the same
    // report.
    for (const bool dryRun : {true, false}) {
        outcome = remove(target, dryRun, roots);
        EXPECT_EQ(linesOf(outcome.outcomes),
                  QStringList({"[skip] ~/Downloads/Writer.app is outside Applications and ~/Library"}));
        // The failure has its own wording here and does not repeat the "[skip]" line.
        EXPECT_EQ(outcome.failures, QStringList({"~/Downloads/Writer.app: not a place Brimwick removes from"}));
        EXPECT_FALSE(outcome.bundleMoved);
        EXPECT_EQ(outcome.freed, 0);
    }
    EXPECT_TRUE(exists("Downloads/Writer.app"));
    EXPECT_TRUE(exists("Library/Preferences/com.acme.writer.plist"));
}

TEST_F(RemovalTest, WhatStaysCountsOffTheFreedBytesAsTheScanMeasuredIt)
{
    RemovalTarget target = writer();
    const QString stuck = path("Library/Caches/com.acme.writer");
    // The size the scan stored for this one path, kept aside before the folder grows below.
    const qint64 stuckBytes = target.scanned.value(stuck).bytes;
    ASSERT_EQ(stuckBytes, Engine::size({stuck}));
    // With a size of zero the subtraction checked below could not be told from no subtraction.
    ASSERT_GT(stuckBytes, 0);
    // What stands there now is not what the scan measured: the freed figure must not follow it.
    makeFile("Library/Caches/com.acme.writer/grown.db", 300'000);
    Platform::setUntrashableForTesting({stuck});
    RemovalOutcome outcome = remove(target, false, roots);
    // The failed entry keeps its place in the report and the one after it is still moved.
    EXPECT_EQ(
        linesOf(outcome.outcomes),
        QStringList({"[trash] ~/root/Applications/Writer.app", "[trash] ~/Library/Preferences/com.acme.writer.plist",
                     "[fail] ~/Library/Caches/com.acme.writer — Operation not permitted",
                     "[trash] ~/Library/Application Support/Writer"}));
    EXPECT_EQ(outcome.failures, QStringList({"~/Library/Caches/com.acme.writer — Operation not permitted"}));
    EXPECT_EQ(outcome.movedCount, 3);
    // The total less what the scan measured for the folder that stayed; the 300'000 bytes added
    // since play no part.
    EXPECT_EQ(outcome.freed, 500000 - stuckBytes);
    EXPECT_TRUE(outcome.bundleMoved);

    // More left than the scan measured: nothing counts as freed, never a negative amount.
    outcome = remove({"Writer", std::nullopt, {stuck}, stuckBytes - 1, target.scanned, {}, {}}, false, roots);
    EXPECT_EQ(outcome.movedCount, 0);
    EXPECT_EQ(outcome.freed, 0);
}

// A home as people have them: a vendor folder linked to Documents, a name with a line feed, a
// folder holding a name that is not UTF-8, a preference file that is a link, a path climbing
// out of a linked folder with "..". Nothing outside ~/Library may go, nor anything a link
// points to.
TEST_F(RemovalTest, AHostileButOrdinaryHomeLosesNothingOutside)
{
    makeFile("Documents/Writer/novel.txt", 300);
    makeFile("Documents/keep.txt", 30);
    makeFile("Documents/outside.txt", 3);
    makeDir("Library/Application Support");
    // Judged by its text, Acme/Writer lies in ~/Library; behind the link it is the folder with
    // novel.txt.
    ASSERT_TRUE(QFile::link(path("Documents"), path("Library/Application Support/Acme")));
    makeFile("Library/Caches/line\nfeed", 10);
    makeDir("Library/Caches/com.acme.writer");
    // A QString has no exact form for the lone byte E9, so the file is made with open and a raw
    // byte path.
    const int odd = open((QFile::encodeName(path("Library/Caches/com.acme.writer/")) + "caf\xE9").constData(),
                         O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(odd, 0);
    close(odd);
    makeDir("Library/Preferences");
    ASSERT_TRUE(QFile::link(path("Documents/keep.txt"), path("Library/Preferences/com.acme.writer.plist")));
    // Through the link, ".." would lead to ~/Documents/x; as judged, it names ~/Library/Caches/x.
    makeFile("Documents/sub/kept", 1);
    makeFile("Documents/x", 5);
    makeFile("Library/Caches/x", 7);
    ASSERT_TRUE(QFile::link(path("Documents/sub"), path("Library/Caches/Shortcut")));
    // Four of the six may go. The first and the last are really in Documents and have to be
    // refused.
    const QStringList files {path("Library/Application Support/Acme/Writer"),
                             path("Library/Caches/line\nfeed"),
                             path("Library/Caches/com.acme.writer"),
                             path("Library/Preferences/com.acme.writer.plist"),
                             path("Library/Caches/Shortcut/../x"),
                             path("Documents/outside.txt")};
    const RemovalTarget target {"Acme Writer", std::nullopt, files, 100000, AppScanner::scanPaths(files), {}, {}};

    const RemovalOutcome dry = remove(target, true, roots);
    EXPECT_EQ(linesOf(dry.outcomes).first(),
              "[skip] ~/Library/Application Support/Acme/Writer is outside Applications and ~/Library");
    // The dry run already refuses the same two paths, so its count equals that of the real run.
    EXPECT_EQ(dry.movedCount, 4);

    const RemovalOutcome outcome = remove(target, false, roots);
    // The line feed is written as \n to keep each entry on one line, and Shortcut/../x is reported
    // by the path it was judged as, ~/Library/Caches/x.
    EXPECT_EQ(linesOf(outcome.outcomes),
              QStringList({"[skip] ~/Library/Application Support/Acme/Writer is outside Applications and ~/Library",
                           "[trash] ~/Library/Caches/line\\nfeed", "[trash] ~/Library/Caches/com.acme.writer",
                           "[trash] ~/Library/Preferences/com.acme.writer.plist", "[trash] ~/Library/Caches/x",
                           "[skip] ~/Documents/outside.txt is outside Applications and ~/Library"}));
    EXPECT_EQ(outcome.failures,
              QStringList({"~/Library/Application Support/Acme/Writer: not a place Brimwick removes from",
                           "~/Documents/outside.txt: not a place Brimwick removes from"}));
    EXPECT_EQ(outcome.movedCount, 4);
    EXPECT_EQ(QFileInfo(path("Documents/Writer/novel.txt")).size(), 300);
    // The sizes tell the two files named x apart: the one of 5 bytes stays in Documents, the one
    // of 7 is in the Trash.
    EXPECT_EQ(QFileInfo(path("Documents/x")).size(), 5);
    EXPECT_EQ(QFileInfo(trashed("x")).size(), 7);
    EXPECT_EQ(QFileInfo(path("Documents/keep.txt")).size(), 30);
    EXPECT_EQ(QFileInfo(path("Documents/outside.txt")).size(), 3);
    // Refusing what lies behind the link leaves the link alone too, since Acme itself was not
    // among the files.
    EXPECT_TRUE(QFileInfo(path("Library/Application Support/Acme")).isSymLink());
    // The link was moved, not the file it points to; keep.txt still has its 30 bytes in Documents.
    EXPECT_TRUE(QFileInfo(trashed("com.acme.writer.plist")).isSymLink());
    // Asked with raw bytes again, to see that the name came through the move unchanged.
    EXPECT_EQ(access((QFile::encodeName(trashed("com.acme.writer/")) + "caf\xE9").constData(), F_OK), 0);
    EXPECT_TRUE(QFileInfo(trashed("line\nfeed")).isFile());
}

// A vendor folder that is a bind mount of a folder elsewhere: its contents are not on the home's
// mount, so they stay where they are.
TEST_F(RemovalTest, NothingCrossesIntoAnotherMount)
{
    // Mounting needs surroundings of its own, so outside them the test hands over to a run of
    // itself inside and returns.
    if (!PrivateMounts::inside())
        return PrivateMounts::runCurrentTestInside();
    makeFile("Documents/Acme-data/Writer/novel.txt", 300);
    makeDir("Library/Application Support/Acme");
    makeFile("Library/Caches/com.acme.writer", 10);
    PrivateMounts::Mounts mounts;
    // The bind goes on top of the empty Acme folder, so novel.txt appears below ~/Library without
    // any link that resolving the path could reveal.
    if (!mounts.bind(path("Documents/Acme-data"), path("Library/Application Support/Acme")))
        GTEST_SKIP() << "bind mounts are not permitted here";
    const QStringList files {path("Library/Application Support/Acme/Writer"), path("Library/Caches/com.acme.writer")};
    const RemovalOutcome outcome
        = remove({"Acme Writer", std::nullopt, files, 1000, AppScanner::scanPaths(files), {}, {}}, false, roots);
    // The line says "[fail]" and not "[skip]": the path passes as lying in ~/Library, and the move
    // itself is what refuses to leave the mount. The second file still goes.
    EXPECT_EQ(linesOf(outcome.outcomes),
              QStringList({"[fail] ~/Library/Application Support/Acme/Writer — The Trash is on another file system; "
                           "nothing was moved",
                           "[trash] ~/Library/Caches/com.acme.writer"}));
    EXPECT_EQ(outcome.movedCount, 1);
    EXPECT_EQ(QFileInfo(path("Documents/Acme-data/Writer/novel.txt")).size(), 300);
}

// A leftover folder with a file system mounted somewhere inside it: moving it would carry the
// mount and what lies on its far side. Refused, from the mount table read just before the move,
// whatever names the mount point has.
class RemovalMountInsideTest : public RemovalTest {
protected:
    // Two leftover folders, the first with an empty mount point two levels down.
    RemovalTarget leftovers()
    {
        makeFile("Documents/data/novel.txt", 300);
        makeFile("Library/Caches/com.gone.tool/cache.db", 100);
        // The space in the name matters to the test with a written table, where it appears
        // escaped.
        makeDir("Library/Caches/com.gone.tool/sub dir/mnt");
        makeFile("Library/Caches/com.gone.other/x", 10);
        const QStringList files {path("Library/Caches/com.gone.tool"), path("Library/Caches/com.gone.other")};
        return {"Gone", std::nullopt, files, 50'000, AppScanner::scanPaths(files), {}, {}};
    }
    // Shared by both tests below, so a table written by hand and a real mount must lead to the
    // same result. The size of novel.txt shows that the far side of the mount was not touched.
    void expectOnlyTheOtherMoved(const RemovalOutcome& outcome) const
    {
        EXPECT_EQ(linesOf(outcome.outcomes),
                  QStringList({QStringLiteral("[fail] ~/Library/Caches/com.gone.tool \u2014 holds a mounted file "
                                              "system; nothing was moved"),
                               "[trash] ~/Library/Caches/com.gone.other"}));
        EXPECT_TRUE(QFileInfo::exists(path("Library/Caches/com.gone.tool/cache.db")));
        EXPECT_EQ(QFileInfo(path("Documents/data/novel.txt")).size(), 300);
    }
};

TEST_F(RemovalMountInsideTest, AsTheSystemWritesItsTable)
{
    const RemovalTarget target = leftovers();
    // A space in the mount point's name escaped, as in the kernel's table.
    const QByteArray real = QFile::encodeName(QFileInfo(home()).canonicalFilePath());
    // Two entries: the root file system and, below it, a mount at "sub dir/mnt", its space written
    // as octal 040. Nothing is really mounted, so the refusal can come from the table alone.
    Platform::setMountInfoForTesting("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n36 22 8:1 /data " + real
                                     + "/Library/Caches/com.gone.tool/sub\\040dir/mnt rw - ext4 /dev/sda1 rw\n");
    const RemovalOutcome outcome = remove(target, false, roots);
    // Back to the system's own table before anything is checked, so that no later move reads the
    // one made here.
    Platform::setMountInfoForTesting(std::nullopt);
    expectOnlyTheOtherMoved(outcome);
    // The refused folder counts off the total at its scanned size, like any other entry that
    // stays.
    EXPECT_EQ(outcome.freed, 50'000 - target.scanned.value(target.files.first()).bytes);
}

TEST_F(RemovalMountInsideTest, ARealBindMount)
{
    if (!PrivateMounts::inside())
        return PrivateMounts::runCurrentTestInside();
    // The folders have to be there before the bind, which needs an existing mount point; the scan
    // thus also measures them without the mounted files.
    const RemovalTarget target = leftovers();
    PrivateMounts::Mounts mounts;
    if (!mounts.bind(path("Documents/data"), path("Library/Caches/com.gone.tool/sub dir/mnt")))
        GTEST_SKIP() << "bind mounts are not permitted here";
    expectOnlyTheOtherMoved(remove(target, false, roots));
}
