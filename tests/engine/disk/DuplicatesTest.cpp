/*
 * Runs the duplicate search on a scratch home and checks which files it puts together, in what
 * order, and when a copy may still be moved. Most tests write files with makeFile into Downloads
 * and Desktop, call findDuplicateGroups and compare the paths, sizes or wasted bytes that come
 * back. The last test feeds a group into duplicateStillShown along with a fresh stamp and the set
 * of ticked paths. The unreadable paths and the after-listing callback are set outside the fixture
 * object, so the fixture clears both after each test.
 */
#include "engine/disk/Duplicates.h"
#include "platform/ReadOnlyFile.h"
#include "support/FakeHome.h"
#include "support/PrivateMounts.h"

#include <QCryptographicHash>
#include <QFile>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The fixed sizes in the tests below, 110'000 bytes and up, have to stay at or above this limit.
// If it rose past them, tests that expect a group would fail, and those that expect none would
// pass without testing anything.
constexpr qint64 kMin = Engine::duplicateMinBytes;

// Two different 128-byte blocks with the same MD5 (the public collision of Wang and Yu).
// Equal suffixes keep the digests equal.
const QByteArray kCollisionA = QByteArray::fromHex("d131dd02c5e6eec4693d9a0698aff95c2fcab58712467eab4004583eb8fb7f89"
                                                   "55ad340609f4b30283e488832571415a085125e8f7cdc99fd91dbdf280373c5b"
                                                   "d8823e3156348f5bae6dacd436c919c6dd53e2b487da03fd02396306d248cda0"
                                                   "e99f33420f577ee8ce54b67080a80d1ec69821bcb6a8839396f9652b6ff72a70");
const QByteArray kCollisionB = QByteArray::fromHex("d131dd02c5e6eec4693d9a0698aff95c2fcab50712467eab4004583eb8fb7f89"
                                                   "55ad340609f4b30283e4888325f1415a085125e8f7cdc99fd91dbd7280373c5b"
                                                   "d8823e3156348f5bae6dacd436c919c6dd53e23487da03fd02396306d248cda0"
                                                   "e99f33420f577ee8ce54b67080280d1ec69821bcb6a8839396f965ab6ff72a70");

// Equal fill and length give equal bytes, so the letter passed in decides which files are copies
// of each other.
QByteArray content(char fill, qint64 bytes)
{
    return QByteArray(bytes, fill);
}

// Call this after the content is written, since a later write moves the date again. A failed
// ASSERT here returns from this helper only; the calling test is marked failed but runs on.
void setModified(const QString& path, qint64 secondsSinceEpoch)
{
    const QDateTime when = QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, Qt::UTC);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// Keeps the group's own order, so a test can check the ordering; tests that don't care about it
// sort the result first.
QStringList pathsOf(const DuplicateGroup& group)
{
    QStringList paths;
    for (const LargeFile& file : group.files)
        paths.append(file.path);
    return paths;
}

} // namespace

class DuplicatesTest : public FakeHome {
protected:
    void TearDown() override
    {
        Platform::setUnreadableForTesting({});
        Engine::setAfterListingForTesting({});
        FakeHome::TearDown();
    }

    // What the path holds now, as a move reads it just before acting.
    static Platform::FileStamp now(const QString& path) { return Platform::fileStamp(path).value(); }

    // The folder of the new name must exist and the name must be free, or link() returns -1 and
    // the assertion fails.
    void hardLink(const QString& existing, const QString& relative) const
    {
        ASSERT_EQ(::link(QFile::encodeName(existing).constData(), QFile::encodeName(path(relative)).constData()), 0);
    }
};

TEST_F(DuplicatesTest, SizeBoundaryIsInclusive)
{
    makeFile("Downloads/a.bin", content('a', kMin));
    makeFile("Downloads/b.bin", content('a', kMin));
    // These two are equal to each other, so only their size, one byte under the limit, keeps them
    // from forming a second group.
    makeFile("Downloads/c.bin", content('c', kMin - 1));
    makeFile("Downloads/d.bin", content('c', kMin - 1));
    const QList<DuplicateGroup> groups = Engine::findDuplicateGroups(kMin);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].files.size(), 2);
    // The id is the MD5 of the whole content in hex, so it can be worked out here without asking
    // the engine.
    EXPECT_EQ(groups[0].id, QCryptographicHash::hash(content('a', kMin), QCryptographicHash::Md5).toHex());
}

TEST_F(DuplicatesTest, CopiesAcrossFoldersAreOrderedNewestFirst)
{
    const QString older = makeFile("Downloads/report.pdf", content('r', 200'000));
    const QString newer = makeFile("Desktop/report copy.pdf", content('r', 200'000));
    // The older file is created first and lies in Downloads, so discovery order alone would put it
    // first; the 500 seconds between the dates must reverse that.
    setModified(older, 1'700'000'000);
    setModified(newer, 1'700'000'500);
    const QString sameA = makeFile("Downloads/same.zip", content('s', 150'000));
    const QString sameB = makeFile("Desktop/same.zip", content('s', 150'000));
    setModified(sameA, 1'600'000'000);
    setModified(sameB, 1'600'000'000);

    const QList<DuplicateGroup> groups = Engine::findDuplicateGroups(kMin);
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(pathsOf(groups[0]), (QStringList {newer, older})) << "largest waste first, newest kept";
    EXPECT_EQ(pathsOf(groups[1]), (QStringList {sameA, sameB})) << "equal dates keep discovery order";
    EXPECT_EQ(groups[0].wastedBytes(), 200'000);
}

TEST_F(DuplicatesTest, ThreeCopiesWasteTwice)
{
    for (const char* name : {"Downloads/x1", "Downloads/x2", "Desktop/x3"})
        makeFile(name, content('x', 300'000));
    const QList<DuplicateGroup> groups = Engine::findDuplicateGroups(kMin);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].files.size(), 3);
    // One copy stays, so the waste is two of the three: 2 x 300'000 = 600'000.
    EXPECT_EQ(groups[0].wastedBytes(), 600'000);
}

TEST_F(DuplicatesTest, OnlyVisibleRegularFilesAtTheTopLevelCount)
{
    // Every entry but other.bin and the folder leads to these same bytes, so counting even one
    // besides visible.bin would produce a group.
    const QByteArray same = content('z', 120'000);
    makeFile("Downloads/visible.bin", same);
    makeFile("Downloads/.hidden.bin", same);
    makeFile("Downloads/sub/inner.bin", same);
    makeFile("Desktop/App.app/Contents/binary", same);
    makeDir("Desktop/folder.bin");
    QFile::link(path("Downloads/visible.bin"), path("Desktop/link.bin"));
    // Same length as visible.bin but other bytes: equal size alone must not make a group.
    makeFile("Downloads/other.bin", content('y', 120'000));
    EXPECT_TRUE(Engine::findDuplicateGroups(kMin).isEmpty());
}

TEST_F(DuplicatesTest, AnUnreadableFileLeavesOnlyItselfOut)
{
    const QString a = makeFile("Downloads/a", content('q', 110'000));
    const QString b = makeFile("Downloads/b", content('q', 110'000));
    const QString c = makeFile("Desktop/c", content('q', 110'000));
    Platform::setUnreadableForTesting({b});
    const QList<DuplicateGroup> groups = Engine::findDuplicateGroups(kMin);
    ASSERT_EQ(groups.size(), 1);
    QStringList paths = pathsOf(groups[0]);
    paths.sort();
    // Sorted by path, Desktop comes before Downloads, hence c before a.
    EXPECT_EQ(paths, (QStringList {c, a}));

    // Only a can still be read, and a single file makes no group.
    Platform::setUnreadableForTesting({b, c});
    EXPECT_TRUE(Engine::findDuplicateGroups(kMin).isEmpty());
}

TEST_F(DuplicatesTest, FilesThatOnlyShareADigestNeverGroup)
{
    // The colliding blocks are 128 bytes each; the suffix lifts both files over the size limit, so
    // they are not left out for being small.
    const QByteArray suffix = content('p', kMin);
    const QByteArray first = kCollisionA + suffix;
    const QByteArray second = kCollisionB + suffix;
    ASSERT_NE(first, second);
    // Checked first, because with different digests the files would stay apart anyway and the test
    // would prove nothing.
    ASSERT_EQ(QCryptographicHash::hash(first, QCryptographicHash::Md5),
              QCryptographicHash::hash(second, QCryptographicHash::Md5));
    makeFile("Downloads/one.bin", first);
    makeFile("Desktop/two.bin", second);
    EXPECT_TRUE(Engine::findDuplicateGroups(kMin).isEmpty());

    // All three files now share size and digest, but only the two with the same bytes may be
    // grouped, so two.bin must be split off.
    makeFile("Desktop/one again.bin", first);
    const QList<DuplicateGroup> groups = Engine::findDuplicateGroups(kMin);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].files.size(), 2);
}

TEST_F(DuplicatesTest, MissingFoldersGiveNothing)
{
    EXPECT_TRUE(Engine::findDuplicateGroups(kMin).isEmpty());
}

TEST_F(DuplicatesTest, ADesktopLinkedToDownloadsGivesNoGroup)
{
    makeFile("Downloads/only-copy.pdf", content('o', 150'000));
    // The link needs the name Desktop to be free, so nothing may be created there before. The one
    // file can then be reached by two paths.
    ASSERT_TRUE(QFile::link(path("Downloads"), path("Desktop")));
    EXPECT_TRUE(Engine::findDuplicateGroups(kMin).isEmpty());
}

TEST_F(DuplicatesTest, HardLinksAreOneFileListedUnderItsFirstName)
{
    const QString first = makeFile("Downloads/x.iso", content('h', 200'000));
    // hardLink doesn't create folders, so Desktop has to be there first.
    makeDir("Desktop");
    hardLink(first, "Desktop/x-link.iso");
    const QString linkInDownloads = path("Downloads/y.iso");
    hardLink(first, "Downloads/y.iso");
    EXPECT_TRUE(Engine::findDuplicateGroups(kMin).isEmpty()) << "three names of one file free nothing";

    // A real copy groups with one name of the linked file, the one in the folder searched first.
    const QString copy = makeFile("Desktop/z.iso", content('h', 200'000));
    const QList<DuplicateGroup> groups = Engine::findDuplicateGroups(kMin);
    ASSERT_EQ(groups.size(), 1);
    ASSERT_EQ(groups[0].files.size(), 2);
    // The zero size and empty date match because LargeFile equality looks at the path alone.
    EXPECT_TRUE(groups[0].files.contains(LargeFile {copy, 0, {}}));
    // Takes the entry that is not the copy: index 1 if the copy comes first, otherwise index 0.
    const QString linked = groups[0].files[groups[0].files[0].path == copy ? 1 : 0].path;
    // Either Downloads name will do, as the order within a folder is not fixed here; the Desktop
    // name will not.
    EXPECT_TRUE(linked == first || linked == linkInDownloads) << linked.toStdString();
}

// A Desktop that is Downloads bind-mounted: the one file seen twice is no duplicate of itself.
TEST_F(DuplicatesTest, ADesktopBindMountedFromDownloadsGivesNoGroup)
{
    // Outside the private mounts the test only starts itself again inside them and returns; the
    // steps below belong to that inner run.
    if (!PrivateMounts::inside())
        return PrivateMounts::runCurrentTestInside();
    makeFile("Downloads/only-copy.pdf", content('o', 150'000));
    PrivateMounts::Mounts mounts;
    if (!mounts.bind(path("Downloads"), makeDir("Desktop")))
        GTEST_SKIP() << "no permission to mount here";
    // Shows that the mount took effect; with an empty Desktop the search would find no group for
    // the wrong reason.
    ASSERT_TRUE(QFile::exists(path("Desktop/only-copy.pdf")));
    EXPECT_TRUE(Engine::findDuplicateGroups(kMin).isEmpty());
    EXPECT_TRUE(QFile::exists(path("Downloads/only-copy.pdf")));
}

TEST_F(DuplicatesTest, AFifoPutInPlaceOfACandidateIsLeftOutAtOnce)
{
    const QString a = makeFile("Downloads/a.bin", content('f', 110'000));
    const QString b = makeFile("Downloads/b.bin", content('f', 110'000));
    const QString c = makeFile("Desktop/c.bin", content('f', 110'000));
    const QByteArray fifo = QFile::encodeName(b);
    // Runs between listing and reading, so b was listed as a regular file and is a FIFO once it
    // gets opened. A plain blocking open for reading would wait there for a writer.
    Engine::setAfterListingForTesting([&] {
        ::unlink(fifo.constData());
        ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    });

    // Needs its own thread so that the test can time out; a deferred launch would not start until
    // get().
    auto search = std::async(std::launch::async, [] { return Engine::findDuplicateGroups(kMin); });
    if (search.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Give the blocked reader a writer that closes at once, so the test ends.
        const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ::close(writer);
        ADD_FAILURE() << "the search waited on the FIFO";
    }
    const QList<DuplicateGroup> groups = search.get();
    ASSERT_EQ(groups.size(), 1);
    QStringList paths = pathsOf(groups[0]);
    paths.sort();
    EXPECT_EQ(paths, (QStringList {c, a}));
}

TEST_F(DuplicatesTest, AMoveNeedsTheFileAsGroupedAndAnUntickedCopyKept)
{
    const QByteArray same = content('k', 130'000);
    const QString kept = makeFile("Downloads/kept.bin", same);
    const QString second = makeFile("Downloads/second.bin", same);
    const QString third = makeFile("Desktop/third.bin", same);
    setModified(kept, 1'700'000'900);
    setModified(second, 1'700'000'500);
    setModified(third, 1'700'000'100);
    const QList<DuplicateGroup> groups = Engine::findDuplicateGroups(kMin);
    ASSERT_EQ(groups.size(), 1);
    const DuplicateGroup group = groups[0];
    // The dates fix this order: the newest, kept, leads the group.
    ASSERT_EQ(pathsOf(group), (QStringList {kept, second, third}));

    // The ticked paths: the first set leaves kept unticked, the second leaves nothing unticked.
    const QSet<QString> copies {second, third};
    const QSet<QString> everything {kept, second, third};
    EXPECT_TRUE(Engine::duplicateStillShown(group, second, now(second), copies));
    EXPECT_TRUE(Engine::duplicateStillShown(group, kept, now(kept), everything));

    // Another file with the same bytes put where the kept copy was is not the copy that was kept.
    QFile::remove(kept);
    // Path, bytes and length are as before, but the new file carries today's date instead of
    // 1'700'000'900.
    makeFile("Downloads/kept.bin", same);
    EXPECT_FALSE(Engine::duplicateStillShown(group, second, now(second), copies));
    // With the kept copy gone, a copy that is also kept (unticked) still holds the content.
    QFile::remove(kept);
    EXPECT_FALSE(Engine::duplicateStillShown(group, second, now(second), copies));
    // With only second ticked, third is the unticked copy that still matches its grouped state.
    EXPECT_TRUE(Engine::duplicateStillShown(group, second, now(second), {second}));
    // Every copy ticked: no copy is meant to stay, so none is looked for.
    EXPECT_TRUE(Engine::duplicateStillShown(group, second, now(second), everything));

    // A copy written to since it was grouped, even with its date put back, no longer goes.
    QFile edited(third);
    // Appending seven bytes makes the length 130'007, which no longer fits the grouped 130'000.
    ASSERT_TRUE(edited.open(QIODevice::Append));
    edited.write("changed");
    edited.close();
    EXPECT_FALSE(Engine::duplicateStillShown(group, third, now(third), everything));
    // Cuts off just the appended bytes, so the old content is back as well as the old length.
    edited.resize(130'000);
    setModified(third, 1'700'000'100);
    EXPECT_TRUE(Engine::duplicateStillShown(group, third, now(third), everything)) << "same inode, length and date";
    // A valid stamp from another member doesn't help; the path itself must be in the group.
    EXPECT_FALSE(Engine::duplicateStillShown(group, "/elsewhere", now(second), everything)) << "a path never grouped";
}
