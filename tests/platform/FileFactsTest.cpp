/*
 * Builds files, folders, links and pipes in the fixture's home and checks what the platform's file
 * queries report about them. Size, content, listing and modification time concern the entry
 * itself, while exists and isFolder follow a link to its target. An empty optional means there is
 * no answer, which the tests keep apart from 0, an empty array or an empty listing. The refusal
 * overrides are set last in their tests, because they change the answer for a path that was
 * readable before.
 */
#include "platform/FileFacts.h"
#include "platform/FolderEntries.h"
#include "platform/FolderReader.h"
#include "platform/ReadOnlyFile.h"
#include "support/FakeHome.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class FileFacts : public FakeHome {};

TEST(CreationDate, FallsBackToTheModificationTimeWhenNoBirthIsRecorded)
{
    // Times are passed as nanoseconds since the epoch: 1'600'000'000 * 1'000'000'000 is 1.6e18,
    // within a signed 64-bit integer.
    const qint64 second = 1'000'000'000;
    const QDateTime modified = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    EXPECT_EQ(Platform::creationDate(1'600'000'000 * second, 1'700'000'000 * second),
              QDateTime::fromSecsSinceEpoch(1'600'000'000, Qt::UTC));
    EXPECT_EQ(Platform::creationDate(std::nullopt, 1'700'000'000 * second), modified);
    // 0 is what some file systems report instead of leaving the birth time out.
    EXPECT_EQ(Platform::creationDate(0, 1'700'000'000 * second), modified);
}

TEST_F(FileFacts, SizesOnlyRegularFilesThemselves)
{
    const QString file = makeFile("file", 1234);
    const QString sparse = makeFile("sparse");
    // The size exceeds 32 bits, so a result narrowed on the way would fail the comparison below.
    QFile(sparse).resize(4'000'000'000);
    ASSERT_TRUE(QFile::link(file, path("link")));
    EXPECT_EQ(Platform::regularFileSize(file), 1234);
    EXPECT_EQ(Platform::regularFileSize(sparse), 4'000'000'000); // the logical size
    EXPECT_FALSE(Platform::regularFileSize(path("link")));
    // This call also creates the folder that folder-link points to further down.
    EXPECT_FALSE(Platform::regularFileSize(makeDir("folder")));
    EXPECT_FALSE(Platform::regularFileSize(path("missing")));

    EXPECT_TRUE(Platform::exists(path("link")));
    ASSERT_TRUE(QFile::link(path("missing"), path("dangling")));
    // The link itself is present, but the answer is about its target.
    EXPECT_FALSE(Platform::exists(path("dangling")));
    ASSERT_TRUE(QFile::link(path("folder"), path("folder-link")));
    EXPECT_TRUE(Platform::isFolder(path("folder-link")));
    EXPECT_FALSE(Platform::isFolder(file));

    const auto created = Platform::createdOrModified(file);
    ASSERT_TRUE(created);
    // The exact creation moment is unknown, so ten minutes either way are accepted.
    EXPECT_LE(std::abs(created->secsTo(QDateTime::currentDateTimeUtc())), 600);
    EXPECT_FALSE(Platform::createdOrModified(path("missing")));
}

TEST_F(FileFacts, CountsRegularFilesOfRealFoldersOnly)
{
    makeFile("tree/a", 1);
    makeFile("tree/sub/b", 1);
    makeFile("tree/sub/deeper/c", 1);
    makeFile("outside/x", 1);
    makeFile("outside/y", 1);
    ASSERT_TRUE(QFile::link(path("outside"), path("tree/link")));
    ASSERT_TRUE(QFile::link(path("outside/x"), path("tree/file-link")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("tree/pipe")).constData(), 0600), 0);

    // Only a, b and c count, at whatever depth. Following the links would add x, y and file-link
    // and give 6.
    EXPECT_EQ(Platform::countRegularFiles(path("tree"), 100), 3);
    // The second argument caps the count, so a result equal to it means that many files or more.
    EXPECT_EQ(Platform::countRegularFiles(path("tree"), 2), 2);
    EXPECT_EQ(Platform::countRegularFiles(path("tree"), 0), 0);
    EXPECT_EQ(Platform::countRegularFiles(makeDir("empty"), 100), 0);
    for (const char* notAFolder : {"tree/link", "tree/a", "missing"})
        EXPECT_FALSE(Platform::countRegularFiles(path(notAFolder), 100)) << notAFolder;
}

TEST_F(FileFacts, ReadsWholeSmallRegularFilesOnly)
{
    const QString file = makeFile("small", QByteArray("{\"a\":1}"));
    EXPECT_EQ(Platform::readRegularFile(file, 100), QByteArray("{\"a\":1}"));
    // An empty file yields an empty array, not a missing one.
    EXPECT_EQ(Platform::readRegularFile(makeFile("empty"), 100), QByteArray());
    // The content is 7 bytes long. A limit of 6 refuses the file instead of returning its first 6
    // bytes.
    EXPECT_FALSE(Platform::readRegularFile(file, 6)); // larger than allowed

    ASSERT_TRUE(QFile::link(file, path("link")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    // A pipe nobody writes to must not hang the reader.
    for (const char* other : {"link", "pipe", "missing"})
        EXPECT_FALSE(Platform::readRegularFile(path(other), 100)) << other;
    EXPECT_FALSE(Platform::readRegularFile(makeDir("folder"), 100));

    // The same file was read successfully above, so only the override can explain the refusal.
    Platform::setUnreadableForTesting({file});
    EXPECT_FALSE(Platform::readRegularFile(file, 100));
}

TEST_F(FileFacts, FolderListingsHonourRefusalsAndCountNamesThatAreNotText)
{
    const QString folder = makeDir("folder");
    makeFile("folder/plain", 1);
    // The byte 0xff never occurs in UTF-8. The name is therefore built as raw bytes and created
    // with open, since a QString could not carry it.
    const QByteArray bad = QFile::encodeName(folder) + "/bad\xff";
    const int fd = ::open(bad.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);

    // Starting at -1 shows that the listing really writes the count. The undecodable name is left
    // out of the entries and only counted.
    qsizetype undecodable = -1;
    const auto entries = Platform::folderEntries(folder, &undecodable);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1);
    EXPECT_EQ(entries->first().name, "plain");
    EXPECT_EQ(undecodable, 1);

    Platform::setRefusedFoldersForTesting({folder});
    // A refused folder gives no listing at all, which a caller can tell from an empty folder.
    EXPECT_FALSE(Platform::folderEntries(folder));
}

TEST_F(FileFacts, FolderListingsTellFoldersAndLinksApart)
{
    makeDir("folder/sub");
    makeFile("folder/file", 1);
    makeFile("folder/caf\u00e9 \U0001F600", 1);
    ASSERT_TRUE(QFile::link(path("folder/sub"), path("folder/to-sub")));
    ASSERT_TRUE(QFile::link(path("nowhere"), path("folder/dangling")));
    const auto entries = Platform::folderEntries(path("folder"));
    ASSERT_TRUE(entries);
    // Entries are compared by position, so the listing must come in this name order. A link is not
    // reported as a folder even when it leads to one, as to-sub shows.
    const struct {
        const char* name;
        bool isFolder;
        bool isLink;
    } expected[] = {
        {"caf\u00e9 \U0001F600", false, false},
        {"dangling", false, true},
        {"file", false, false},
        {"sub", true, false},
        {"to-sub", false, true},
    };
    ASSERT_EQ(entries->size(), std::size(expected));
    for (size_t at = 0; at < std::size(expected); ++at) {
        EXPECT_EQ(entries->at(at).name, QString::fromUtf8(expected[at].name));
        EXPECT_EQ(entries->at(at).isFolder, expected[at].isFolder) << expected[at].name;
        EXPECT_EQ(entries->at(at).isLink, expected[at].isLink) << expected[at].name;
    }
}

TEST_F(FileFacts, ModificationTimesAreTheEntrysOwn)
{
    const QString file = makeFile("file", 1);
    ASSERT_TRUE(QFile::link(file, path("link")));
    // The first element is the access time, the second the modification time. The 5 extra
    // nanoseconds reveal a result rounded to coarser units.
    const struct timespec fileTimes[2] = {{1'600'000'000, 5}, {1'600'000'000, 5}};
    const struct timespec linkTimes[2] = {{1'500'000'000, 0}, {1'500'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), fileTimes, 0), 0);
    // Without AT_SYMLINK_NOFOLLOW this call would restamp the target file and undo the time set
    // just above.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path("link")).constData(), linkTimes, AT_SYMLINK_NOFOLLOW), 0);
    EXPECT_EQ(Platform::modifiedNanoseconds(file), 1'600'000'000'000'000'005);
    EXPECT_EQ(Platform::modifiedNanoseconds(path("link")), 1'500'000'000'000'000'000);
    EXPECT_FALSE(Platform::modifiedNanoseconds(path("missing")));
    EXPECT_FALSE(Platform::modifiedNanoseconds(QString()));
}
