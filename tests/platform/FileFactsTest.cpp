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
    QFile(sparse).resize(4'000'000'000);
    ASSERT_TRUE(QFile::link(file, path("link")));
    EXPECT_EQ(Platform::regularFileSize(file), 1234);
    EXPECT_EQ(Platform::regularFileSize(sparse), 4'000'000'000); // the logical size
    EXPECT_FALSE(Platform::regularFileSize(path("link")));
    EXPECT_FALSE(Platform::regularFileSize(makeDir("folder")));
    EXPECT_FALSE(Platform::regularFileSize(path("missing")));

    EXPECT_TRUE(Platform::exists(path("link")));
    ASSERT_TRUE(QFile::link(path("missing"), path("dangling")));
    EXPECT_FALSE(Platform::exists(path("dangling")));
    ASSERT_TRUE(QFile::link(path("folder"), path("folder-link")));
    EXPECT_TRUE(Platform::isFolder(path("folder-link")));
    EXPECT_FALSE(Platform::isFolder(file));

    const auto created = Platform::createdOrModified(file);
    ASSERT_TRUE(created);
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

    EXPECT_EQ(Platform::countRegularFiles(path("tree"), 100), 3);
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
    EXPECT_EQ(Platform::readRegularFile(makeFile("empty"), 100), QByteArray());
    EXPECT_FALSE(Platform::readRegularFile(file, 6)); // larger than allowed

    ASSERT_TRUE(QFile::link(file, path("link")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    // A pipe nobody writes to must not hang the reader.
    for (const char* other : {"link", "pipe", "missing"})
        EXPECT_FALSE(Platform::readRegularFile(path(other), 100)) << other;
    EXPECT_FALSE(Platform::readRegularFile(makeDir("folder"), 100));

    Platform::setUnreadableForTesting({file});
    EXPECT_FALSE(Platform::readRegularFile(file, 100));
}

TEST_F(FileFacts, FolderListingsHonourRefusalsAndCountNamesThatAreNotText)
{
    const QString folder = makeDir("folder");
    makeFile("folder/plain", 1);
    const QByteArray bad = QFile::encodeName(folder) + "/bad\xff";
    const int fd = ::open(bad.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);

    qsizetype undecodable = -1;
    const auto entries = Platform::folderEntries(folder, &undecodable);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1);
    EXPECT_EQ(entries->first().name, "plain");
    EXPECT_EQ(undecodable, 1);

    Platform::setRefusedFoldersForTesting({folder});
    EXPECT_FALSE(Platform::folderEntries(folder));
}
