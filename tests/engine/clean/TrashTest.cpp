/*
 * Moves files, folders and links into the home Trash through Engine::trashFile and checks both
 * halves of the result: the item under files and its record under info. The line each call returns
 * tells success from failure, and the disk is then checked to agree with it. The last test points
 * XDG_DATA_HOME at another file system, where the move has to be refused without leaving anything
 * behind.
 */
#include "engine/clean/Engine.h"
#include "engine/clean/ProjectScan.h"
#include "platform/Home.h"
#include "support/FakeHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

class Trash : public FakeHome {
protected:
    QString trash() const { return path(".local/share/Trash"); }
    // Gives the text of the record for a name in the Trash, or an empty string when it cannot be
    // opened, so a missing record fails the comparison that uses it.
    QString info(const QString& name) const
    {
        QFile file(trash() + "/info/" + name + ".trashinfo");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

TEST_F(Trash, MovesIntoTheHomeTrashEvenWhenItsFoldersDoNotExistYet)
{
    // The test only means something if the Trash folders still have to be created, so this stops
    // it when they could already be there.
    ASSERT_FALSE(QFileInfo::exists(path(".local")));
    // Whatever the current folder is, nothing may land there.
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    makeFile("Downloads/a b%.txt", 5);

    const QString line = Engine::trashFile(path("Downloads/a b%.txt")).line();

    // The old folder is restored before the temporary one is deleted at the end of the test;
    // otherwise the process would be left in a folder that no longer exists.
    QDir::setCurrent(before);
    EXPECT_EQ(line, "[trash] ~/Downloads/a b%.txt");
    // Hidden entries are listed as well, because a .local folder created relative to the current
    // folder would otherwise go unnoticed.
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_FALSE(QFileInfo::exists(path("Downloads/a b%.txt")));
    EXPECT_EQ(QFileInfo(trash() + "/files/a b%.txt").size(), 5);
    const QString record = info("a b%.txt");
    // The path is percent-encoded byte by byte with the slashes kept: the space becomes %20 and
    // the % becomes %25, giving a%20b%25.txt. The item under files keeps its plain name.
    EXPECT_TRUE(
        record.startsWith("[Trash Info]\nPath=" + QString::fromUtf8(QFile::encodeName(home()).toPercentEncoding("/"))
                          + "/Downloads/a%20b%25.txt\nDeletionDate="))
        << record.toStdString();
    EXPECT_TRUE(QRegularExpression(R"(\nDeletionDate=\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\n$)").match(record).hasMatch());
    EXPECT_EQ(Platform::trashFolder(), trash());
}

TEST_F(Trash, ItemsOfOneNameGetNamesOfTheirOwn)
{
    makeFile("a/report.pdf", 1);
    makeFile("b/report.pdf", 2);
    makeDir("c/report.pdf/inside");
    for (const char* item : {"a/report.pdf", "b/report.pdf", "c/report.pdf"})
        EXPECT_TRUE(Engine::trashFile(path(item)).line().startsWith("[trash] ")) << item;
    EXPECT_EQ(QDir(trash() + "/files").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 3);
    EXPECT_EQ(QDir(trash() + "/info").entryList(QDir::Files).size(), 3);
    EXPECT_TRUE(info("report.pdf").contains("/a/report.pdf\n"));
    // The number goes after the whole name, extension included, and the record carries the same
    // name as the item: report.pdf, then report.pdf.2, then report.pdf.3 for the folder.
    EXPECT_TRUE(info("report.pdf.2").contains("/b/report.pdf\n"));
    EXPECT_TRUE(QFileInfo(trash() + "/files/report.pdf.3/inside").isDir());
}

TEST_F(Trash, ALinkGoesAsALinkAndAMissingPathFails)
{
    makeFile("target/kept", 3);
    ASSERT_TRUE(QFile::link(path("target"), path("link")));
    EXPECT_EQ(Engine::trashFile(path("link")).line(), "[trash] ~/link");
    EXPECT_TRUE(QFileInfo(trash() + "/files/link").isSymLink());
    // The file behind the link keeps its place and its 3 bytes, so only the link itself was moved.
    EXPECT_EQ(QFileInfo(path("target/kept")).size(), 3);

    EXPECT_EQ(Engine::trashFile(path("nothing")).line(), "[fail] ~/nothing — No such file or directory");
}

TEST_F(Trash, AnItemOnAnotherFileSystemStaysWhereItIs)
{
    struct stat homeStatus, shmStatus;
    // Equal st_dev values mean one file system, where the move would simply succeed and the
    // refusal could not be seen.
    if (stat("/dev/shm", &shmStatus) != 0 || stat(QFile::encodeName(home()).constData(), &homeStatus) != 0
        || homeStatus.st_dev == shmStatus.st_dev)
        GTEST_SKIP() << "needs /dev/shm on another file system than the temporary folder";
    QTemporaryDir otherData("/dev/shm/brimwick-trash-XXXXXX");
    ASSERT_TRUE(otherData.isValid());
    // This moves the Trash to the other file system, while the item stays in the home.
    qputenv("XDG_DATA_HOME", otherData.path().toLocal8Bit());
    makeFile("big/tree/file", 10);

    EXPECT_EQ(Engine::trashFile(path("big")).line(),
              "[fail] ~/big — The Trash is on another file system; nothing was moved");
    EXPECT_EQ(QFileInfo(path("big/tree/file")).size(), 10);
    // A refused move leaves neither a record without an item nor a partial copy.
    EXPECT_TRUE(QDir(otherData.path() + "/Trash/info").isEmpty());
    EXPECT_TRUE(QDir(otherData.path() + "/Trash/files").isEmpty());
}
