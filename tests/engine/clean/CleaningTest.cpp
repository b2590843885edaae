/*
 * Runs the deleting half of the engine on real files in a fake home and compares the report lines
 * as well as what is left on disk. Single calls to removeContents(), remove() and trashFile() are
 * covered, and whole tasks go through clean(), which yields the lines of its outcomes. Failures
 * are provoked by naming paths that Platform must refuse to delete. Project sweeps depend on an
 * earlier discoverProjectRoots(true), whose result they reuse.
 */
#include "engine/RawPaths.h"
#include "engine/clean/Engine.h"
#include "engine/projects/ProjectDiscovery.h"
#include "platform/Deletion.h"
#include "platform/Home.h"
#include "platform/Trash.h"
#include "support/FakeHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

class Cleaning : public FakeHome {
protected:
    // The list of refused paths is not part of the fixture, so it is emptied here lest it carry
    // over into the next test.
    void TearDown() override
    {
        Platform::setUnremovableForTesting({});
        FakeHome::TearDown();
    }

    // Wraps a kind in a task whose other fields are the same for each test, as only the kind
    // decides what is cleaned here.
    static CleanupTask task(TaskKindValue kind)
    {
        return CleanupTask {"t", "T", "", "", TaskCategory::devCaches, RiskTier::safe, std::move(kind)};
    }
};

TEST_F(Cleaning, EmptyingAFolderCountsWhatWentAndWhatStayed)
{
    // Counting is by direct entry, hidden ones included: a and .hidden go, while locked stays
    // because of the file inside it, giving 2 removed and 1 failed.
    makeFile("three/a", 10);
    makeFile("three/.hidden", 10);
    makeFile("three/locked/inner", 10);
    Platform::setUnremovableForTesting({path("three/locked/inner")});
    makeDir("empty");
    makeFile("one/a", 1);

    EXPECT_EQ(Engine::removeContents(path("three")).line(), "[done] ~/three — removed 2 items (1 locked/failed)");
    EXPECT_EQ(QDir(path("three")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList {"locked"});
    // An empty folder and a missing one give the same kind of line, and neither is a failure.
    EXPECT_EQ(Engine::removeContents(path("empty")).line(), "[skip] ~/empty (nothing to remove)");
    EXPECT_EQ(Engine::removeContents(path("missing")).line(), "[skip] ~/missing (nothing to remove)");
    EXPECT_EQ(Engine::removeContents(path("one")).line(), "[done] ~/one — removed 1 items");
    // Only the contents go; the folder itself must remain.
    EXPECT_TRUE(QFileInfo(path("one")).isDir());

    // A folder of which nothing could go is a failure, though its line still counts.
    makeFile("stuck/inner", 10);
    Platform::setUnremovableForTesting({path("stuck/inner")});
    const Outcome stuck = Engine::removeContents(path("stuck"));
    EXPECT_EQ(stuck.kind, Outcome::Kind::failed);
    EXPECT_EQ(stuck.line(), "[done] ~/stuck — removed 0 items (1 locked/failed)");
}

TEST_F(Cleaning, EntriesWhoseNamesAreNotUtf8AreDeletedToo)
{
    // The bytes FF, FE and FD never occur in UTF-8, so a QString can't carry these names
    // faithfully. They are therefore created and looked up as raw bytes.
    ASSERT_TRUE(makeRawDirs(raw(path("c")) + "/\xff/deeper\xfe"));
    ASSERT_TRUE(makeRawFile(raw(path("c")) + "/\xff/deeper\xfe/f\xfd"));
    EXPECT_EQ(Engine::removeContents(path("c")).line(), "[done] ~/c — removed 1 items");
    EXPECT_FALSE(rawExists(raw(path("c")) + "/\xff"));
}

TEST_F(Cleaning, ALinkIsRemovedAsALinkAndItsTargetSurvives)
{
    makeFile("keep/folder/precious", 100);
    makeFile("keep/file", 100);
    makeDir("cache/sub");
    ASSERT_TRUE(QFile::link(path("keep/folder"), path("cache/to-folder")));
    ASSERT_TRUE(QFile::link(path("keep/file"), path("cache/to-file")));
    // A link one level down checks that the recursion doesn't follow links either.
    ASSERT_TRUE(QFile::link(path("keep/folder"), path("cache/sub/deeper-link")));
    ASSERT_TRUE(QFile::link(path("keep"), path("link-to-keep")));

    // The three are sub, to-folder and to-file; deeper-link goes with sub and isn't counted.
    EXPECT_EQ(Engine::removeContents(path("cache")).line(), "[done] ~/cache — removed 3 items");
    EXPECT_EQ(Engine::remove(path("link-to-keep")).line(), "[done] ~/link-to-keep");
    // Asks about the link itself, since its target is still there.
    EXPECT_FALSE(QFileInfo(path("link-to-keep")).isSymLink());
    EXPECT_EQ(QFileInfo(path("keep/folder/precious")).size(), 100);
    EXPECT_EQ(QFileInfo(path("keep/file")).size(), 100);
}

TEST_F(Cleaning, RemovingReportsEachPathByItsLine)
{
    makeFile("gone/a/b", 10);
    makeFile("stuck/ok", 10);
    makeFile("stuck/held", 10);
    Platform::setUnremovableForTesting({path("stuck/held")});

    EXPECT_EQ(Engine::remove(path("gone")).line(), "[done] ~/gone");
    EXPECT_FALSE(QFileInfo::exists(path("gone")));
    // Unlike removeContents(), remove() treats a missing path as a failure.
    EXPECT_EQ(Engine::remove(path("missing")).line(), "[fail] ~/missing — No such file or directory");
    EXPECT_EQ(Engine::remove(path("stuck")).line(), "[fail] ~/stuck — Operation not permitted");
    // The failed removal still deleted what it could; held alone kept the folder.
    EXPECT_FALSE(QFileInfo::exists(path("stuck/ok")));
    EXPECT_TRUE(QFileInfo::exists(path("stuck/held")));
    EXPECT_TRUE(Engine::remove("/").line().startsWith("[fail] / — "));
}

TEST_F(Cleaning, CommandsReportEachCommandLine)
{
    // npm is never added, which gives the "not installed" line.
    onlyFakeToolsAreInstalled();
    const QString pruned = toolsDir() + "/docker-pruned";
    // Four lines with one blank: the report keeps the last two that have text, "b" and "c", joined
    // by a dot.
    addTool("pnpm", R"(printf 'a\n\nb\nc\n')");
    // Succeeds without output, so the line ends in the space that would precede it.
    addTool("yarn", "true");
    addTool("brew", "echo oops; exit 2");
    // Fails for "docker info" and creates the marker file on any other call, so the marker would
    // betray a prune that ran although docker was not running.
    addTool("docker", R"(if [ "$1" = info ]; then echo 'Cannot connect'; exit 1; fi; touch ')" + pruned + "'");

    const QStringList lines
        = linesOf(Engine::clean(task(TaskKind::Commands {{path("cache")},
                                                         {{"npm", "cache", "clean", "--force"},
                                                          {"pnpm", "store", "prune"},
                                                          {"yarn", "cache", "clean"},
                                                          {"brew", "cleanup", "--prune=all"},
                                                          {"docker", "system", "prune", "-af", "--volumes"}}})));
    EXPECT_EQ(lines,
              QStringList({"[skip] npm not installed", "[done] pnpm store prune b · c", "[done] yarn cache clean ",
                           "[fail] brew cleanup --prune=all oops", "[skip] docker not running"}));
    EXPECT_FALSE(QFileInfo::exists(pruned));
}

TEST_F(Cleaning, EachKindCleansWhatItMeasures)
{
    makeFile("c1/x", 1);
    makeFile("c2/y", 1);
    EXPECT_EQ(linesOf(Engine::clean(task(TaskKind::DirectoryContents {{path("c1"), path("c2")}}))),
              QStringList({"[done] ~/c1 — removed 1 items", "[done] ~/c2 — removed 1 items"}));
    EXPECT_TRUE(linesOf(Engine::clean(task(TaskKind::DirectoryContents {{}}))).isEmpty());

    // The folder doesn't exist yet, which is reported like having no older version.
    EXPECT_EQ(linesOf(Engine::clean(task(TaskKind::AllButNewest {path("ndk")}))),
              QStringList {"[skip] nothing older than the newest version"});
    makeDir("ndk/25.2.9519653");
    makeDir("ndk/27.0.12077973");
    EXPECT_EQ(linesOf(Engine::clean(task(TaskKind::AllButNewest {path("ndk")}))),
              QStringList {"[done] ~/ndk/25.2.9519653"});
    EXPECT_TRUE(QFileInfo::exists(path("ndk/27.0.12077973")));

    // Both apps have a Cache folder, but Slack is in the exclusion list. GPUCache exists in
    // neither and adds no line.
    makeFile("AS/App/Cache/x", 1);
    makeFile("AS/Slack/Cache/y", 1);
    EXPECT_EQ(linesOf(Engine::clean(task(TaskKind::AppCacheSweep {path("AS"), {"Cache", "GPUCache"}, {"Slack"}}))),
              QStringList {"[done] ~/AS/App/Cache — removed 1 items"});
    EXPECT_TRUE(QFileInfo::exists(path("AS/Slack/Cache/y")));

    makeFile("r/a/build/out", 1);
    EXPECT_EQ(linesOf(Engine::clean(task(TaskKind::FindAndRemove {path("r"), {"build"}}))),
              QStringList {"[done] ~/r/a/build"});
}

TEST_F(Cleaning, AProjectSweepDeletesInTheRememberedProjectsOnly)
{
    makeFile("p1/package.json", 1);
    // The inner node_modules goes with the outer one, so p1 gives one line and not two.
    makeFile("p1/node_modules/m/node_modules/n", 1);
    makeFile("p2/package.json", 1);
    makeFile("p2/node_modules/m", 1);
    makeFile("p2/src/keep.js", 1);
    // Has to run after p1 and p2 are made and before p3, as the sweep uses the roots remembered
    // here.
    Engine::discoverProjectRoots(true);
    makeFile("p3/package.json", 1); // found only by the next discovery
    makeFile("p3/node_modules/m", 1);

    EXPECT_EQ(linesOf(Engine::clean(task(TaskKind::ProjectSweep {{"node_modules"}}))),
              QStringList({"[done] ~/p1/node_modules", "[done] ~/p2/node_modules"}));
    EXPECT_TRUE(QFileInfo::exists(path("p2/src/keep.js")));
    EXPECT_TRUE(QFileInfo::exists(path("p3/node_modules/m")));
}

TEST_F(Cleaning, AStrayMarkerInAPersonalFolderDeletesNothingThere)
{
    makeFile("Downloads/package.json", 1);
    makeFile("Downloads/build/photo.jpg", 10);
    makeDir("Documents/.git");
    makeFile("Documents/build/thesis.pdf", 10);
    // A project of its own inside the personal folder, so its build is still swept while the one
    // directly in Documents stays.
    makeFile("Documents/app/package.json", 1);
    makeFile("Documents/app/build/out.o", 10);
    Engine::discoverProjectRoots(true);

    EXPECT_EQ(linesOf(Engine::clean(task(TaskKind::ProjectSweep {{".dart_tool", "build", "Pods", ".gradle"}}))),
              QStringList {"[done] ~/Documents/app/build"});
    EXPECT_TRUE(QFileInfo::exists(path("Downloads/build/photo.jpg")));
    EXPECT_TRUE(QFileInfo::exists(path("Documents/build/thesis.pdf")));
    EXPECT_FALSE(QFileInfo::exists(path("Documents/app/build")));
}

TEST_F(Cleaning, AProjectNamedLikeABuildFolderIsNeverDeletedItself)
{
    makeFile("code/build/package.json", 1);
    makeFile("code/build/src/main.js", 10);
    makeFile("code/build/android/build/out.o", 10);
    // The root's own name matches the sweep, so the check means something only if discovery really
    // returned it.
    ASSERT_EQ(Engine::discoverProjectRoots(true), QStringList {path("code/build")});

    // Matching starts below the root: android/build goes, code/build stays.
    EXPECT_EQ(linesOf(Engine::clean(task(TaskKind::ProjectSweep {{".dart_tool", "build", "Pods", ".gradle"}}))),
              QStringList {"[done] ~/code/build/android/build"});
    EXPECT_TRUE(QFileInfo::exists(path("code/build/package.json")));
    EXPECT_TRUE(QFileInfo::exists(path("code/build/src/main.js")));
}

TEST_F(Cleaning, EmptyingTheTrashKeepsTheRecordsOfItemsThatStayed)
{
    makeFile("a.txt", 10);
    makeFile("held/inner", 10);
    // A line break in the name checks that an item and its record are still matched.
    makeFile("b\nc.txt", 10);
    for (const char* item : {"a.txt", "held", "b\nc.txt"})
        ASSERT_EQ(Engine::trashFile(path(item)).kind, Outcome::Kind::trashed);
    const QString trash = Platform::trashFolder();
    // A record without an item in files, which should go as well.
    makeFile(".local/share/Trash/info/gone.txt.trashinfo", QByteArray("[Trash Info]\nPath=/gone.txt\n"));
    // Set after trashing and with the path inside the trash, where held lies by now.
    Platform::setUnremovableForTesting({trash + "/files/held/inner"});

    // files comes before info because a record stays only while its item does. Of three items two
    // go; of four records, counting gone.txt's, three go and held's remains.
    EXPECT_EQ(linesOf(Engine::clean(task(TaskKind::DirectoryContents {{trash + "/files", trash + "/info"}}))),
              QStringList({"[done] ~/.local/share/Trash/files — removed 2 items (1 locked/failed)",
                           "[done] ~/.local/share/Trash/info — removed 3 items (1 locked/failed)"}));
    EXPECT_EQ(QDir(trash + "/info").entryList(QDir::Files | QDir::Hidden), QStringList {"held.trashinfo"});
    EXPECT_EQ(QDir(trash + "/files").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList {"held"});
}
