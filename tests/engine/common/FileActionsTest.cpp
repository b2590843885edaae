/*
 * Drives FileActions::run with lists of items and compares the report lines with what is left on
 * disk and in the Trash. item() builds a request below the fake home, linesOfRun() runs it and
 * turns the outcomes into text, and expectOutsideKept() then checks that nothing was reached
 * through a link or a mount. Some tests step in between check and act or supply their own mount
 * table, so that races and mounts can be played out in a fixed order. The recorded stamp check is
 * also tested on its own, without a run.
 */
#include "engine/common/FileActions.h"
#include "engine/clean/Engine.h"
#include "platform/Home.h"
#include "platform/Mounts.h"
#include "support/FakeHome.h"
#include "support/PrivateMounts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using FileActions::Action;
using FileActions::IfMissing;
using FileActions::Item;

// The executor in a hostile but ordinary home: linked folders above and at the target, a folder
// swapped for a link between the check and the act, mounts below and at the target, names with
// a line feed or bytes that are not UTF-8. Every fixture keeps a file outside the home that must
// survive.
class FileActionsTest : public FakeHome {
protected:
    // The base set-up comes first because home() is needed to place the outside folder. That
    // folder lies beside the home, and its subfolder must exist before writeOutside() can create a
    // file in it.
    void SetUp() override
    {
        FakeHome::SetUp();
        outside_ = QDir::cleanPath(home() + "/../outside");
        QDir().mkpath(outside_ + "/Proj");
        writeOutside("keep.txt");
        writeOutside("Proj/thesis.txt");
    }

    // Returns nothing because ASSERT_TRUE needs a void function; a failure here ends only this
    // helper, not the test that called it.
    void writeOutside(const QString& relative) const
    {
        QFile file(outside_ + "/" + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("must survive");
    }

    // The files outside the home are all still there, untouched.
    void expectOutsideKept() const
    {
        // "must survive" is 12 bytes long. A missing file has size 0, so this one comparison
        // catches a deleted file as well as a truncated one.
        for (const char* relative : {"keep.txt", "Proj/thesis.txt"})
            EXPECT_EQ(QFileInfo(outside_ + "/" + relative).size(), 12) << relative;
    }

    // Both the target and the root are given relative to the home, and an empty root stands for
    // the home itself. The fields not set here keep their defaults; tests that need another check,
    // reach or answer for a missing path change the returned item.
    Item item(const QString& relative, Action action, const QString& root = {}) const
    {
        Item made;
        made.path = path(relative);
        made.action = action;
        made.root = root.isEmpty() ? home() : path(root);
        return made;
    }

    // Runs the items for real unless told otherwise and keeps only the text of the outcomes; a
    // test that needs movedBytes has to call FileActions::run itself.
    static QStringList linesOfRun(const QList<Item>& items, FileActions::Mode mode = FileActions::Mode::act)
    {
        return linesOf(FileActions::run(items, mode).outcomes);
    }

    // An unreadable or missing record gives an empty string, so a contains() check on it fails.
    QString trashRecord(const QString& name) const
    {
        QFile record(Platform::trashFolder() + "/info/" + name + ".trashinfo");
        return record.open(QIODevice::ReadOnly) ? QString::fromUtf8(record.readAll()) : QString();
    }

    QString outside_;
};

TEST_F(FileActionsTest, ALinkedFolderAboveTheTargetIsNeverWalkedThrough)
{
    // Through this link the target resolves to the outside folder Proj, which exists and holds a
    // file, so an executor that followed the link would find something to destroy.
    ASSERT_TRUE(QFile::link(outside_, path("linked")));
    const struct {
        Action action;
        QString line;
    } cases[] = {
        {Action::trash, QStringLiteral("[fail] ~/linked/Proj \u2014 changed since the scan")},
        {Action::deleteTree, QStringLiteral("[fail] ~/linked/Proj \u2014 changed since the scan")},
        {Action::emptyFolder, "[skip] ~/linked/Proj (nothing to remove)"},
    };
    for (const auto& c : cases) {
        // The three actions do not refuse alike: trash and deleteTree fail as changed since the
        // scan, while emptyFolder reports that there is nothing to remove.
        EXPECT_EQ(linesOfRun({item("linked/Proj", c.action)}), QStringList {c.line});
        expectOutsideKept();
    }
}

TEST_F(FileActionsTest, ALinkAtTheTargetGoesAsTheLinkAndNothingItPointsAt)
{
    // Here the link is the target itself, not a folder above it. Moving or deleting takes the link
    // away, whereas emptying would have to go into the folder it points at, so the link stays.
    const struct {
        Action action;
        QString line;
        bool linkStays;
    } cases[] = {
        {Action::trash, "[trash] ~/link", false},
        {Action::deleteTree, "[done] ~/link", false},
        {Action::emptyFolder, "[skip] ~/link (nothing to remove)", true},
    };
    for (const auto& c : cases) {
        // Each round needs a link of its own, since QFile::link fails when the name is taken.
        // Removing a link takes away only the link; in the first round there is none and the
        // failure does not matter.
        QFile::remove(path("link"));
        ASSERT_TRUE(QFile::link(outside_ + "/Proj", path("link")));
        EXPECT_EQ(linesOfRun({item("link", c.action)}), QStringList {c.line});
        EXPECT_EQ(QFileInfo(path("link")).isSymLink(), c.linkStays);
        expectOutsideKept();
    }
    // This is the link moved in the trash round; it must have arrived as a link, not as a copy of
    // the folder behind it.
    EXPECT_TRUE(QFileInfo(Platform::trashFolder() + "/files/link").isSymLink());
}

// A same-user process swaps the folder holding the target for a link to the user's documents
// after the check: the act still happens in the folder that was checked.
TEST_F(FileActionsTest, AParentSwappedForALinkBetweenCheckAndActIsNotFollowed)
{
    for (const Action action : {Action::trash, Action::deleteTree, Action::emptyFolder}) {
        QFile::remove(path("Tools")); // the link of the round before, never what it leads to
        QDir(path("Tools.moved")).removeRecursively();
        // The same relative path, Proj/thesis.txt, exists in the outside folder, so after the swap
        // a second walk by path would find a plausible but wrong target.
        makeFile("Tools/Proj/thesis.txt", 5);
        // Plays the other process: the checked folder gets a new name and a link takes its old
        // one. From then on ~/Tools/Proj leads outside, and the checked folder can be reached only
        // by what the executor already holds open.
        FileActions::setBeforeActingForTesting([&](const QString&) {
            ASSERT_TRUE(QDir(home()).rename("Tools", "Tools.moved"));
            ASSERT_TRUE(QFile::link(outside_, path("Tools")));
        });
        const QStringList lines = linesOfRun({item("Tools/Proj", action)});
        // The assertions inside the hook return only from the hook, so the outcome is examined
        // here in the test itself.
        ASSERT_EQ(lines.size(), 1);
        EXPECT_FALSE(lines.first().startsWith("[fail]")) << lines.first().toStdString();
        // The file is looked for, not the folder Proj, because emptyFolder takes the contents and
        // may leave the folder, while the other two actions take both.
        EXPECT_FALSE(QFileInfo::exists(path("Tools.moved/Proj/thesis.txt"))) << "the checked folder was acted on";
        expectOutsideKept();
    }
}

TEST_F(FileActionsTest, MountsBelowOrAtTheTargetAreRefusedAndNothingOnTheirFarSideGoes)
{
    // The mounts below may only be made inside the private mounts, so a run outside them hands the
    // test over to a run inside and ends here.
    if (!PrivateMounts::inside())
        return PrivateMounts::runCurrentTestInside();
    makeFile("proj/src/main.c", 10);
    PrivateMounts::Mounts mounts;
    // Both mount points show the outside folder, so anything deleted through either of them would
    // be missed by expectOutsideKept().
    if (!mounts.bind(outside_, makeDir("proj/mnt")) || !mounts.bind(outside_, makeDir("cache/documents")))
        GTEST_SKIP() << "no permission to mount here";
    makeFile("cache/old.bin", 10);
    // Emptying cache comes last: the three attempts on cache/documents must have left the mount in
    // place for it to be met again. Of the two entries in cache, old.bin goes and the mount point
    // stays, hence 1 removed and 1 failed.
    QStringList report = linesOfRun({item("proj", Action::trash), item("cache/documents", Action::trash),
                                     item("cache/documents", Action::deleteTree),
                                     item("cache/documents", Action::emptyFolder), item("cache", Action::emptyFolder)});
    report << (QFileInfo::exists(path("proj/src/main.c")) ? "proj stays" : "proj moved");
    // Trashing proj is refused because a mount lies below it. At a mount point itself the system's
    // own busy error is reported, except for emptyFolder, which skips it.
    EXPECT_EQ(report,
              QStringList({QStringLiteral("[fail] ~/proj \u2014 holds a mounted file system; nothing was moved"),
                           QStringLiteral("[fail] ~/cache/documents \u2014 Device or resource busy"),
                           QStringLiteral("[fail] ~/cache/documents \u2014 Device or resource busy"),
                           "[skip] ~/cache/documents is a mount point",
                           QStringLiteral("[done] ~/cache \u2014 removed 1 items (1 locked/failed)"), "proj stays"}));
    expectOutsideKept();
}

// The mount table read just before a folder moves: a mount point strictly below the folder's
// real path refuses the move, its escapes decoded exactly; one beside it does not.
TEST_F(FileActionsTest, TheMountTableDecidesWhatAFolderToTrashHolds)
{
    // A mount table holds real paths, so the home is resolved first; with a link in the temporary
    // path, no case would match otherwise.
    const QByteArray real = QFile::encodeName(QFileInfo(home()).canonicalFilePath());
    // Builds a table of two mounts, the root and the one under test, whose mount point is the
    // fifth field of its line.
    const auto table = [&](const QByteArray& point) {
        return "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
               "36 22 8:1 /data "
            + point + " rw - ext4 /dev/sda1 rw\n";
    };
    // The table writes special bytes as three octal digits: \040 is a space, \012 a line feed and
    // \134 a backslash, so my\040proj/mnt lies below "my proj". proj-other begins with the same
    // letters as proj, but a plain prefix comparison would wrongly refuse that move.
    const struct {
        QByteArray mountPoint; // as the table writes it
        const char* folder;
        bool refused;
    } cases[] = {
        {real + "/my\\040proj/mnt", "my proj", true},
        {real + "/line\\012feed/deep/mnt", "line\nfeed", true},
        {real + "/proj-other", "proj", false},
        {real + "/proj", "proj", false}, // the folder itself is no mount point below it
        {real + "/back\\134slash/x", "back\\slash", true},
    };
    for (const auto& c : cases) {
        // The folder is made again in each round; proj occurs twice, and its first round moves it
        // away.
        makeFile(QString::fromUtf8(c.folder) + "/file", 10);
        Platform::setMountInfoForTesting(table(c.mountPoint));
        const QStringList lines = linesOfRun({item(QString::fromUtf8(c.folder), Action::trash)});
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines.first().startsWith("[fail] "), c.refused) << lines.first().toStdString();
        // A refused folder still has its file in place and a moved one does not, so the disk has
        // to agree with the report line.
        EXPECT_EQ(QFileInfo::exists(path(QString::fromUtf8(c.folder) + "/file")), c.refused) << c.folder;
    }
    expectOutsideKept();
}

TEST_F(FileActionsTest, NamesWithALineFeedOrBytesThatAreNotTextGoWhole)
{
    makeFile("Downloads/two\nlines.pdf", 10);
    makeDir("Downloads/odd");
    // A lone E9 byte starts a UTF-8 sequence that is never finished. The name is put together as
    // bytes and opened with the system call because a QString could not carry it unchanged.
    const QByteArray invalid = QFile::encodeName(path("Downloads/odd/")) + "caf\xE9";
    ASSERT_EQ(::close(::open(invalid.constData(), O_CREAT | O_WRONLY, 0600)), 0);
    makeFile("Downloads/odd/plain", 10);
    makeFile("cache/bad/x", 10);
    const QByteArray invalidInCache = QFile::encodeName(path("cache/")) + "bad\xff";
    // This folder sits beside cache/bad and differs from it only by the invalid byte, so dropping
    // that byte would make the two names one.
    ASSERT_EQ(::mkdir(invalidInCache.constData(), 0700), 0);

    // A line feed in a name is shown as \n, which keeps each outcome on one line. Emptying cache
    // counts 2 items, its direct entries bad and bad\xff; the file inside bad is not counted.
    EXPECT_EQ(linesOfRun({item("Downloads/two\nlines.pdf", Action::trash, "Downloads"),
                          item("Downloads/odd", Action::trash, "Downloads"), item("cache", Action::emptyFolder)}),
              QStringList({"[trash] ~/Downloads/two\\nlines.pdf", "[trash] ~/Downloads/odd",
                           QStringLiteral("[done] ~/cache \u2014 removed 2 items")}));
    // The record writes the line feed as %0A, so it cannot break the Path line in two.
    EXPECT_TRUE(trashRecord("two\nlines.pdf").contains("/Downloads/two%0Alines.pdf\n"));
    EXPECT_EQ(::access((QFile::encodeName(Platform::trashFolder() + "/files/odd/") + "caf\xE9").constData(), F_OK), 0);
    EXPECT_TRUE(QDir(path("cache")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    expectOutsideKept();
}

// What each item gives when its path is gone, when its check refuses it, in a dry run; the
// Trash record keeps the path shown even when the walk went by the real folder.
TEST_F(FileActionsTest, MissingPathsChecksDryRunsAndTheShownPath)
{
    makeFile("Library/Real/data.bin", 5'000);
    ASSERT_TRUE(QFile::link(path("Library/Real"), path("Library/Linked")));
    const auto refusing = [](const Platform::FileStamp&) { return false; };
    Item shownThroughLink = item("Library/Linked/data.bin", Action::trash, "Library");
    // The shown path runs through a link, which the walk would refuse; reach gives the way by the
    // real folder.
    shownThroughLink.reach = path("Library/Real/data.bin");
    Item gonePassedOver = item("gone", Action::trash);
    gonePassedOver.ifMissing = IfMissing::passedOver;
    Item goneChanged = item("gone", Action::deleteTree);
    goneChanged.ifMissing = IfMissing::changed;
    Item refused = item("Library/Real", Action::trash);
    refused.check = refusing;
    // The file exists but does not lie below Documents, the root given for it, so the answer is an
    // invalid argument and not a missing file.
    Item outsideRoot = item("Library/Real/data.bin", Action::trash, "Documents");

    // Seven items give six lines: the second one is passed over when missing and leaves no line at
    // all.
    const QList<Item> items {item("gone", Action::trash),
                             gonePassedOver,
                             goneChanged,
                             item("gone", Action::emptyFolder),
                             refused,
                             outsideRoot,
                             shownThroughLink};
    const QStringList expected {
        QStringLiteral("[fail] ~/gone \u2014 No such file or directory"),
        QStringLiteral("[fail] ~/gone \u2014 changed since the scan"),
        "[skip] ~/gone (nothing to remove)",
        QStringLiteral("[fail] ~/Library/Real \u2014 changed since the scan"),
        QStringLiteral("[fail] ~/Library/Real/data.bin \u2014 Invalid argument"),
        "[trash] ~/Library/Linked/data.bin",
    };
    // The dry run has to come first, since the real run moves data.bin. Both must give the same
    // lines, so a preview can be compared with the act.
    EXPECT_EQ(linesOfRun(items, FileActions::Mode::dryRun), expected);
    EXPECT_TRUE(QFileInfo::exists(path("Library/Real/data.bin"))) << "a dry run moves nothing";
    EXPECT_FALSE(QFileInfo::exists(Platform::trashFolder()));

    // Measured before the run, because afterwards the file is no longer at this path.
    const qint64 measured = Engine::size({path("Library/Real/data.bin")});
    const FileActions::Report report = FileActions::run(items);
    EXPECT_EQ(linesOf(report.outcomes), expected);
    // Only the item that moved is listed, under the shown path and not the real one.
    EXPECT_EQ(report.movedBytes, (QHash<QString, qint64> {{path("Library/Linked/data.bin"), measured}}));
    EXPECT_TRUE(trashRecord("data.bin").contains("/Library/Linked/data.bin\n"))
        << trashRecord("data.bin").toStdString();
    expectOutsideKept();
}

// The default check against the stamp a screen recorded.
TEST_F(FileActionsTest, TheRecordedStampKeepsAFileByItsContentTimesAndAFolderByItsIdentity)
{
    const QString file = makeFile("a.bin", 10);
    const QString folder = makeDir("folder");
    const auto stamp = [](const QString& at) { return Platform::fileStamp(at); };
    const auto recordedFile = stamp(file);
    const auto recordedFolder = stamp(folder);
    // A new entry changes the folder's modification time, yet the recorded stamp must still match.
    makeFile("folder/new", 1);
    EXPECT_TRUE(FileActions::sameAsRecorded(recordedFolder)(*stamp(folder))) << "a folder by its identity";
    EXPECT_TRUE(FileActions::sameAsRecorded(recordedFile)(*stamp(file)));
    // Without a recorded stamp the check refuses, so an item is not acted on merely because
    // nothing is known about it.
    EXPECT_FALSE(FileActions::sameAsRecorded(std::nullopt)(*stamp(file))) << "a path never recorded";
    EXPECT_FALSE(FileActions::sameAsRecorded(recordedFolder)(*stamp(file)));

    // One nanosecond or one byte of difference is enough to refuse a file.
    Platform::FileStamp touched = *recordedFile;
    touched.modifiedNanoseconds += 1;
    EXPECT_FALSE(FileActions::sameAsRecorded(recordedFile)(touched));
    Platform::FileStamp grown = *recordedFile;
    grown.length += 1;
    EXPECT_FALSE(FileActions::sameAsRecorded(recordedFile)(grown));
    // The new file has the same name and the same 10 bytes of length, so neither of these can tell
    // it from the recorded one.
    QFile::remove(file);
    makeFile("a.bin", 10);
    EXPECT_FALSE(FileActions::sameAsRecorded(recordedFile)(*stamp(file))) << "another file in its place";
}

// What a folder moved to the Trash took, measured from its opened parent just before the move,
// is what `du -sk` counted for it: every block once, a file with two names once, a link as
// itself.
TEST_F(FileActionsTest, TheBytesOfAMovedFolderAreWhatDuCounts)
{
    makeFile("models/a/weights.bin", 300'000);
    makeFile("models/b/notes.txt", 5'000);
    // This second name for the same data would bring the total above 600,000 bytes if it were
    // counted again.
    ASSERT_EQ(::link(QFile::encodeName(path("models/a/weights.bin")).constData(),
                     QFile::encodeName(path("models/b/same-weights.bin")).constData()),
              0);
    ASSERT_TRUE(QFile::link(outside_ + "/keep.txt", path("models/b/outside")));
    const qint64 counted = Engine::size({path("models")});
    // Rules out a failed measurement: without it, two results of 0 would agree and the test would
    // pass.
    ASSERT_GT(counted, 300'000);

    const FileActions::Report report = FileActions::run({item("models", Action::trash)});
    EXPECT_EQ(linesOf(report.outcomes), QStringList {"[trash] ~/models"});
    // The count taken by path before the move must equal the one the executor made, keyed by the
    // original path.
    EXPECT_EQ(report.movedBytes.value(path("models")), counted);
    expectOutsideKept();
}
