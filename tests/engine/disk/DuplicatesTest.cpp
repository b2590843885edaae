#include "engine/disk/Duplicates.h"
#include "platform/ReadOnlyFile.h"
#include "support/FakeHome.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>

namespace {

constexpr qint64 kMin = Engine::duplicateMinBytes;

// Two different 128-byte blocks with the same MD5 (the public collision of Wang and Yu).
// Equal suffixes keep the digests equal.
const QByteArray kCollisionA = QByteArray::fromHex(
    "d131dd02c5e6eec4693d9a0698aff95c2fcab58712467eab4004583eb8fb7f89"
    "55ad340609f4b30283e488832571415a085125e8f7cdc99fd91dbdf280373c5b"
    "d8823e3156348f5bae6dacd436c919c6dd53e2b487da03fd02396306d248cda0"
    "e99f33420f577ee8ce54b67080a80d1ec69821bcb6a8839396f9652b6ff72a70");
const QByteArray kCollisionB = QByteArray::fromHex(
    "d131dd02c5e6eec4693d9a0698aff95c2fcab50712467eab4004583eb8fb7f89"
    "55ad340609f4b30283e4888325f1415a085125e8f7cdc99fd91dbd7280373c5b"
    "d8823e3156348f5bae6dacd436c919c6dd53e23487da03fd02396306d248cda0"
    "e99f33420f577ee8ce54b67080280d1ec69821bcb6a8839396f965ab6ff72a70");

QByteArray content(char fill, qint64 bytes)
{
    return QByteArray(bytes, fill);
}

void setModified(const QString& path, qint64 secondsSinceEpoch)
{
    const QDateTime when = QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, Qt::UTC);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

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
        FakeHome::TearDown();
    }
};

TEST_F(DuplicatesTest, SizeBoundaryIsInclusive)
{
    makeFile("Downloads/a.bin", content('a', kMin));
    makeFile("Downloads/b.bin", content('a', kMin));
    makeFile("Downloads/c.bin", content('c', kMin - 1));
    makeFile("Downloads/d.bin", content('c', kMin - 1));
    const QList<DuplicateGroup> groups = Engine::findDuplicateGroups(kMin);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].files.size(), 2);
    EXPECT_EQ(groups[0].id, QCryptographicHash::hash(content('a', kMin), QCryptographicHash::Md5).toHex());
}

TEST_F(DuplicatesTest, CopiesAcrossFoldersAreOrderedNewestFirst)
{
    const QString older = makeFile("Downloads/report.pdf", content('r', 200'000));
    const QString newer = makeFile("Desktop/report copy.pdf", content('r', 200'000));
    setModified(older, 1'700'000'000);
    setModified(newer, 1'700'000'500);
    const QString sameA = makeFile("Downloads/same.zip", content('s', 150'000));
    const QString sameB = makeFile("Desktop/same.zip", content('s', 150'000));
    setModified(sameA, 1'600'000'000);
    setModified(sameB, 1'600'000'000);

    const QList<DuplicateGroup> groups = Engine::findDuplicateGroups(kMin);
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(pathsOf(groups[0]), (QStringList{newer, older})) << "largest waste first, newest kept";
    EXPECT_EQ(pathsOf(groups[1]), (QStringList{sameA, sameB})) << "equal dates keep discovery order";
    EXPECT_EQ(groups[0].wastedBytes(), 200'000);
}

TEST_F(DuplicatesTest, ThreeCopiesWasteTwice)
{
    for (const char* name : {"Downloads/x1", "Downloads/x2", "Desktop/x3"})
        makeFile(name, content('x', 300'000));
    const QList<DuplicateGroup> groups = Engine::findDuplicateGroups(kMin);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].files.size(), 3);
    EXPECT_EQ(groups[0].wastedBytes(), 600'000);
}

TEST_F(DuplicatesTest, OnlyVisibleRegularFilesAtTheTopLevelCount)
{
    const QByteArray same = content('z', 120'000);
    makeFile("Downloads/visible.bin", same);
    makeFile("Downloads/.hidden.bin", same);
    makeFile("Downloads/sub/inner.bin", same);
    makeFile("Desktop/App.app/Contents/binary", same);
    makeDir("Desktop/folder.bin");
    QFile::link(path("Downloads/visible.bin"), path("Desktop/link.bin"));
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
    EXPECT_EQ(paths, (QStringList{c, a}));

    Platform::setUnreadableForTesting({b, c});
    EXPECT_TRUE(Engine::findDuplicateGroups(kMin).isEmpty());
}

TEST_F(DuplicatesTest, FilesThatOnlyShareADigestNeverGroup)
{
    const QByteArray suffix = content('p', kMin);
    const QByteArray first = kCollisionA + suffix;
    const QByteArray second = kCollisionB + suffix;
    ASSERT_NE(first, second);
    ASSERT_EQ(QCryptographicHash::hash(first, QCryptographicHash::Md5),
              QCryptographicHash::hash(second, QCryptographicHash::Md5));
    makeFile("Downloads/one.bin", first);
    makeFile("Desktop/two.bin", second);
    EXPECT_TRUE(Engine::findDuplicateGroups(kMin).isEmpty());

    makeFile("Desktop/one again.bin", first);
    const QList<DuplicateGroup> groups = Engine::findDuplicateGroups(kMin);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].files.size(), 2);
}

TEST_F(DuplicatesTest, MissingFoldersGiveNothing)
{
    EXPECT_TRUE(Engine::findDuplicateGroups(kMin).isEmpty());
}
