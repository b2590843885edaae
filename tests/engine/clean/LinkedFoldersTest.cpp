/*
 * Runs scans and cleans over folders that are symbolic links, or are reached through one, inside a
 * fake home. Each test builds real folders and links, wraps the paths in a task, and compares the
 * scanned size with the lines the clean reports. The files behind the links are then checked,
 * since a clean that followed a link would empty them. Real folders in the same task must still be
 * cleaned, so a refused link does not stop the rest.
 */
#include "engine/clean/Engine.h"
#include "platform/Home.h"
#include "support/FakeHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Cache folders moved elsewhere and linked back, application folders linked in, a Trash
// folder that is a link: what the scan cannot measure, the clean must not touch.
class LinkedFolders : public FakeHome {
protected:
    // A folder outside the home folder holding one file, which every clean must leave.
    QString outsideFolder(const QString& name) const
    {
        // The folder is a sibling of the home folder. cleanPath resolves the ".." in the text, so
        // links point at a plain absolute path.
        const QString folder = QDir::cleanPath(home() + "/../outside/" + name);
        QDir().mkpath(folder);
        QFile file(folder + "/keep.bin");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(40'000, 'k'));
        return folder;
    }

    // Only the parent folders are made. QFile::link does not replace an existing entry, so nothing
    // may stand at `relative` yet.
    void linkAt(const QString& target, const QString& relative) const
    {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        ASSERT_TRUE(QFile::link(target, path(relative))) << relative.toStdString();
    }

    static CleanupTask task(TaskKindValue kind)
    {
        return CleanupTask {"t", "T", "", "", TaskCategory::devCaches, RiskTier::safe, std::move(kind)};
    }
};

TEST_F(LinkedFolders, AFolderThatIsALinkIsNeitherMeasuredNorEmptied)
{
    // Gradle's caches moved to another disk and linked back; its daemons stay at home.
    const QString moved = outsideFolder("gradle-caches");
    makeDir(".gradle");
    linkAt(moved, ".gradle/caches");
    makeFile(".gradle/daemon/8.5/daemon.log", 30'000);
    const CleanupTask gradle = task(TaskKind::DirectoryContents {{path(".gradle/caches"), path(".gradle/daemon")}});

    // With the link measured as 0, the size of the whole task must equal that of the daemon folder
    // alone.
    EXPECT_EQ(Engine::size({path(".gradle/caches")}), 0);
    EXPECT_EQ(Engine::scanSize(gradle), Engine::scanSize(task(TaskKind::DirectoryContents {{path(".gradle/daemon")}})));
    EXPECT_GT(Engine::scanSize(gradle), 0) << "the task stays tickable through its real folder";
    // The count is of entries directly inside the folder: "8.5" is one item, however much it
    // holds.
    EXPECT_EQ(
        linesOf(Engine::clean(gradle)),
        QStringList({"[skip] ~/.gradle/caches (nothing to remove)", "[done] ~/.gradle/daemon — removed 1 items"}));
    EXPECT_EQ(QFileInfo(moved + "/keep.bin").size(), 40'000);
    EXPECT_TRUE(QFileInfo(path(".gradle/caches")).isSymLink());
}

TEST_F(LinkedFolders, AFolderSwappedForALinkAfterTheScanIsRefused)
{
    makeFile("Library/Caches/JetBrains/index/shard", 20'000);
    makeFile("Documents/thesis.tex", 5'000);
    // The task carries only a path, so the same task names a real folder at the scan and a link at
    // the clean. What stands there has to be looked at again when cleaning.
    const CleanupTask jetbrains = task(TaskKind::DirectoryContents {{path("Library/Caches/JetBrains")}});
    ASSERT_GT(Engine::scanSize(jetbrains), 0);

    ASSERT_TRUE(QDir(path("Library/Caches/JetBrains")).removeRecursively());
    linkAt(path("Documents"), "Library/Caches/JetBrains");
    EXPECT_EQ(linesOf(Engine::clean(jetbrains)), QStringList {"[skip] ~/Library/Caches/JetBrains (nothing to remove)"});
    EXPECT_EQ(QFileInfo(path("Documents/thesis.tex")).size(), 5'000);
}

TEST_F(LinkedFolders, ASweepTakesOnlyCacheFoldersReachedThroughRealFolders)
{
    // These names are chosen so that following a link would find something: AS/Linked/Cache would
    // lead to Documents/Cache, and AS/Worker/Service Worker/CacheStorage to
    // Documents/CacheStorage.
    makeFile("Documents/photos/cat.jpg", 50'000);
    makeFile("Documents/Cache/notes.txt", 1'000);
    makeFile("Documents/CacheStorage/draft.txt", 1'000);
    const QString elsewhere = outsideFolder("app-data");
    makeFile("AS/Real/Cache/blob", 20'000);
    makeDir("AS/Evil");
    linkAt(path("Documents/photos"), "AS/Evil/Cache"); // the cache folder is a link
    linkAt(path("Documents"), "AS/Linked"); // the application folder is a link
    makeDir("AS/Worker");
    linkAt(path("Documents"), "AS/Worker/Service Worker"); // a folder on the way is a link
    linkAt(elsewhere, "AS/Moved");
    const QStringList subpaths {"Cache", "Service Worker/CacheStorage"};

    EXPECT_EQ(Engine::sweepTargets(path("AS"), subpaths, {}), QStringList {path("AS/Real/Cache")});
    const CleanupTask sweep = task(TaskKind::AppCacheSweep {path("AS"), subpaths, {}});
    // Both tasks leave the cache folder itself in place, so their sizes can be compared exactly.
    EXPECT_EQ(Engine::scanSize(sweep), Engine::scanSize(task(TaskKind::DirectoryContents {{path("AS/Real/Cache")}})));
    EXPECT_EQ(linesOf(Engine::clean(sweep)), QStringList {"[done] ~/AS/Real/Cache — removed 1 items"});
    EXPECT_EQ(QFileInfo(path("Documents/photos/cat.jpg")).size(), 50'000);
    EXPECT_TRUE(QFileInfo::exists(path("Documents/Cache/notes.txt")));
    EXPECT_TRUE(QFileInfo::exists(path("Documents/CacheStorage/draft.txt")));
    EXPECT_TRUE(QFileInfo::exists(elsewhere + "/keep.bin"));
}

TEST_F(LinkedFolders, ATrashFolderThatIsALinkIsLeftAlone)
{
    makeFile("Documents/report.pdf", 10'000);
    const QString trash = Platform::trashFolder();
    // Only the trash folder is made here; "files" must not exist before the link takes that name.
    QDir().mkpath(trash);
    ASSERT_TRUE(QFile::link(path("Documents"), trash + "/files"));
    makeFile(".local/share/Trash/info/old.txt.trashinfo", QByteArray("[Trash Info]\nPath=/x/old.txt\n"));
    const CleanupTask emptyTrash = task(TaskKind::DirectoryContents {{trash + "/files", trash + "/info"}});

    // Measured alone, the linked folder gives 0, so the report's bytes are not added to what the
    // trash seems to hold.
    EXPECT_EQ(Engine::scanSize(task(TaskKind::DirectoryContents {{trash + "/files"}})), 0);
    EXPECT_EQ(linesOf(Engine::clean(emptyTrash)),
              QStringList({"[skip] ~/.local/share/Trash/files (nothing to remove)",
                           "[done] ~/.local/share/Trash/info — removed 1 items"}));
    EXPECT_EQ(QFileInfo(path("Documents/report.pdf")).size(), 10'000);
}
