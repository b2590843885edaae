/*
 * Checks how folders are measured, searched for and picked for cleaning, on small trees in a fake
 * home. Sizes are compared with a real `du` run or with Engine::size on the paths expected to
 * count, so no block size is written into the tests. Searches and sweeps are compared with exact
 * path lists, including names with line feeds and names that are not UTF-8. Tests that use project
 * sweeps run the project discovery first, because such a task names only folders to look for and
 * no place to look in.
 */
#include "engine/RawPaths.h"
#include "engine/clean/Engine.h"
#include "engine/projects/ProjectDiscovery.h"
#include "support/FakeHome.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>

#include <numeric>

#include <unistd.h>

class Sizing : public FakeHome {};

TEST_F(Sizing, CountsWhatOneDuRunOverThePathsCounts)
{
    makeFile("a/one", 40'000);
    makeFile("a/sub/two", 90'000);
    makeFile("b/three", 10'000);
    // The same file now has a name in both a and b, so measuring the two together must count its
    // blocks once.
    ASSERT_TRUE(hardLink("a/one", "b/one-again"));
    ASSERT_EQ(::symlink(path("a").toUtf8().constData(), path("linked").toUtf8().constData()), 0);
    // The -c option adds a total as the last line, in units of 1024 bytes because of -k.
    // "140<tab>total" would give 140 * 1024 = 143,360. The paths passed here hold no line feed, so
    // splitting on lines is sound.
    const auto du = [](const QStringList& paths) {
        QProcess run;
        run.start("du", QStringList {"-sk", "-c", "--"} + paths);
        run.waitForFinished();
        return QString::fromUtf8(run.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).last().section('\t', 0, 0).toLongLong() * 1024;
    };

    EXPECT_EQ(Engine::size({}), 0);
    EXPECT_EQ(Engine::size({path("missing"), path("linked")}), 0) << "a link counts as absent";
    const struct {
        const char* name;
        QStringList paths;
    } cases[] = {
        {"one folder", {path("a")}},
        {"two folders sharing a hard-linked file", {path("a"), path("missing"), path("b")}},
        {"a folder inside another named after it", {path("a"), path("a/sub")}},
        {"a folder inside another named before it", {path("a/sub"), path("a")}},
        {"a file", {path("b/three")}},
    };
    for (const auto& c : cases) {
        // The missing path is kept from `du` but still passed to Engine::size, which must count it
        // as nothing.
        QStringList existing = c.paths;
        existing.removeAll(path("missing"));
        EXPECT_EQ(Engine::size(c.paths), du(existing)) << c.name;
    }
}

TEST_F(Sizing, AProjectWhoseNameHoldsALineFeedAndATabIsSizedExactly)
{
    // Read line by line, "evil\n99999999\tx" would add a record of 99,999,999 blocks (102.4 GB).
    makeFile("code/evil\n99999999\tx/package.json", 10);
    makeFile("code/evil\n99999999\tx/node_modules/m.js", 1'024);
    // A twin of the project's folder under a plain name, used as the expected size. It has no
    // package.json beside it and is not swept: counting it too would double the size, and the
    // clean reports one folder only.
    makeFile("plain/node_modules/m.js", 1'024);
    Engine::discoverProjectRoots(true);
    const CleanupTask nodeModules {"node-modules",
                                   "node_modules",
                                   "",
                                   "",
                                   TaskCategory::nuclear,
                                   RiskTier::nuclear,
                                   TaskKind::ProjectSweep {{"node_modules"}}};

    const qint64 sized = Engine::scanSize(nodeModules);
    EXPECT_EQ(sized, Engine::size({path("plain/node_modules")}));
    EXPECT_LT(sized, 1'000'000);
    EXPECT_EQ(linesOf(Engine::clean(nodeModules)), QStringList {"[done] ~/code/evil\\n99999999\\tx/node_modules"});
}

class FolderSearch : public FakeHome {};

TEST_F(FolderSearch, StopsAtTheFirstMatchAndSkipsAMissingRoot)
{
    makeDir("root/a/node_modules/x/node_modules");
    makeDir("root/b/build");
    makeFile("root/c/build", 10); // a file, not a folder
    const QStringList found = Engine::findDirectories(path("root"), {"node_modules", "build"});
    // Compared as sets, so the order in which the folders are found does not matter. The inner
    // node_modules is absent because a match is not searched further.
    EXPECT_EQ(QSet<QString>(found.begin(), found.end()),
              QSet<QString>({path("root/a/node_modules"), path("root/b/build")}));
    EXPECT_TRUE(Engine::findDirectories(path("missing"), {"build"}).isEmpty());
}

TEST_F(FolderSearch, LeavesInstalledDependenciesAloneUnlessTheyAreAskedFor)
{
    // This "build" belongs to an installed package. Deleting it would break the package, so
    // node_modules is passed over even when its own name is not among those searched for.
    makeFile("app/node_modules/addon/build/Release/addon.node", 10);
    makeDir("app/build");
    EXPECT_EQ(Engine::findDirectories(path("app"), {"build", ".dart_tool"}), QStringList {path("app/build")});
    EXPECT_EQ(Engine::findDirectories(path("app"), {"node_modules"}), QStringList {path("app/node_modules")});
}

TEST_F(FolderSearch, NeverReturnsTheGradleHome)
{
    // The .gradle directly in the home folder is left out, while one inside a project is an
    // ordinary match.
    makeDir(".gradle");
    makeDir("p/.gradle");
    EXPECT_EQ(Engine::findDirectories(home(), {".gradle"}), QStringList {path("p/.gradle")});
}

TEST_F(FolderSearch, ANameWithALineFeedIsOnePathAndNeverSomethingElse)
{
    // Read line by line, "<root>/a\n/\nb/node_modules" would also name "/" and "b/node_modules".
    const QString weird = path("root/a\n/\nb/node_modules");
    makeDir("root/a\n/\nb/node_modules");
    EXPECT_EQ(Engine::findDirectories(path("root"), {"node_modules"}), QStringList {weird});
}

TEST_F(FolderSearch, APathThatIsNotUtf8IsLeftOutAndTheOthersStay)
{
    // The bytes ff and fe cannot occur in UTF-8, so this path has no exact QString form. Returning
    // an altered one could name a different folder.
    ASSERT_TRUE(makeRawDirs(raw(path("root")) + "/\xff\xfe/node_modules"));
    makeDir("root/ok/node_modules");
    EXPECT_EQ(Engine::findDirectories(path("root"), {"node_modules"}), QStringList {path("root/ok/node_modules")});
}

TEST_F(FolderSearch, SeveralRootsGiveWhatSeparateSearchesGive)
{
    makeDir("p1/node_modules");
    makeDir("p1/sub/node_modules");
    makeDir("p2/node_modules");
    const QStringList roots {path("p2"), path("gone"), path("p1")};
    QStringList separately;
    for (const QString& root : roots)
        separately += Engine::findDirectories(root, {"node_modules"});
    // Lists are compared, so the order of the roots counts: the match in p2 comes before the two
    // in p1, and the missing root adds nothing.
    EXPECT_EQ(Engine::findDirectories(roots, {"node_modules"}), separately);
    EXPECT_EQ(separately.size(), 3);
}

class Sweeps : public FakeHome {};

TEST_F(Sweeps, SkipsExactExclusionsOnlyAndKeepsFoldersOnly)
{
    makeDir("AS/Slack/Cache");
    makeDir("AS/SlackHelper/Cache");
    makeDir("AS/Tool/GPUCache");
    makeFile("AS/Tool/Cache", 10);
    makeDir("AS/Tool/Service Worker/CacheStorage");
    makeFile("AS/loose-file", 10);
    // "Slack" excludes only the folder of exactly that name, so SlackHelper is still swept.
    // Tool/Cache is a file and loose-file is no application folder, so neither gives a target.
    EXPECT_EQ(Engine::sweepTargets(path("AS"), {"Cache", "GPUCache", "Service Worker/CacheStorage"}, {"Slack", "Code"}),
              QStringList({path("AS/SlackHelper/Cache"), path("AS/Tool/GPUCache"),
                           path("AS/Tool/Service Worker/CacheStorage")}));
    EXPECT_TRUE(Engine::sweepTargets(path("missing"), {"Cache"}, {}).isEmpty());
}

TEST_F(Sweeps, AllButNewestKeepsTheHighestVersionFolder)
{
    struct Case {
        const char* name;
        QStringList folders;
        QStringList files;
        QStringList expected;
    };
    // Versions are compared by number: r10 is newer than r9, and 10.0 is newer than 9.1, where
    // plain text order would say the opposite. Results run from oldest to newest folder, then the
    // stray files. With no folder there is no newest one to keep, and nothing is listed.
    const Case cases[] = {
        {"one entry", {"25.2"}, {}, {}},
        {"r9 and r10", {"r10", "r9"}, {}, {"r9"}},
        {"versions", {"27.0.12077973", "9.1", "25.2.9519653", "10.0"}, {}, {"9.1", "10.0", "25.2.9519653"}},
        {"a stray file is not the newest",
         {"25.2", "27.0"},
         {"README", "source.properties"},
         {"25.2", "README", "source.properties"}},
        {"files only", {}, {"a", "b"}, {}},
    };
    for (const Case& c : cases) {
        const QString parent = path(QString("ndk-") + c.name);
        makeDir(QString("ndk-") + c.name);
        for (const QString& folder : c.folders)
            makeDir(QString("ndk-") + c.name + "/" + folder);
        for (const QString& file : c.files)
            makeFile(QString("ndk-") + c.name + "/" + file, 1);
        QStringList expected;
        for (const QString& name : c.expected)
            expected.append(parent + "/" + name);
        EXPECT_EQ(Engine::allButNewestDirs(parent), expected) << c.name;
    }
    EXPECT_TRUE(Engine::allButNewestDirs(path("missing")).isEmpty());
}

TEST_F(Sweeps, ScanSizeMeasuresWhatEachKindWouldClean)
{
    makeFile("cache/a", 50'000);
    makeFile("proj/package.json", 10);
    makeFile("proj/node_modules/m", 70'000);
    makeFile("proj/src/main.js", 30'000);
    Engine::discoverProjectRoots(true);

    const auto task = [](TaskKindValue kind) {
        return CleanupTask {"t", "T", "", "", TaskCategory::devCaches, RiskTier::safe, std::move(kind)};
    };
    const qint64 cache = Engine::scanSize(task(TaskKind::DirectoryContents {{path("cache")}}));
    // The result is held between two bounds because the blocks taken by the folder itself differ
    // between file systems and may be none.
    EXPECT_GE(cache, Engine::size({path("cache/a")}));
    EXPECT_LE(cache, Engine::size({path("cache")})) << "the folder itself stays and is not counted";
    makeDir("empty");
    EXPECT_EQ(Engine::scanSize(task(TaskKind::DirectoryContents {{path("empty")}})), 0);
    EXPECT_EQ(Engine::scanSize(task(TaskKind::Commands {{path("missing")}, {{"true"}}})), 0);
    // Both kinds must come to the same folder, one through the discovered projects and the other
    // by searching from the home folder. The sources in proj/src are in neither size.
    EXPECT_EQ(Engine::scanSize(task(TaskKind::ProjectSweep {{"node_modules"}})),
              Engine::size({path("proj/node_modules")}));
    EXPECT_EQ(Engine::scanSize(task(TaskKind::FindAndRemove {home(), {"node_modules"}})),
              Engine::size({path("proj/node_modules")}));
}

// Each path's record of one `du`: together they are the total, and a record goes to its own path
// only, whatever the path's name holds.
TEST_F(Sizing, EachPathGetsItsOwnRecordAndTheyAddUpToTheTotal)
{
    makeFile("lib/a\n99999\tx/one", 40'000);
    makeFile("lib/b/two", 90'000);
    makeFile("lib/b/inner/three", 20'000);
    makeFile("outside/big", 200'000);
    ASSERT_TRUE(QFile::link(path("outside"), path("lib/link")));
    // The order matters: lib/b comes before its own subfolder and before its repeat, so the first
    // mention takes all the bytes and the later ones get 0. The link leads to 200,000 bytes that
    // must appear in no record.
    const QStringList paths {path("lib/a\n99999\tx"), path("lib/missing"), path("lib/link"),
                             path("lib/b"),           path("lib/b/inner"), path("lib/b")};
    const QList<qint64> each = Engine::sizeOfEach(paths);
    // There is one result for each path given, zeros included, so a caller can match them by
    // position.
    ASSERT_EQ(each.size(), paths.size());
    EXPECT_EQ(each.at(0), Engine::size({paths.at(0)}));
    EXPECT_GE(each.at(0), 40'000);
    EXPECT_EQ(each.at(1), 0); // missing
    EXPECT_EQ(each.at(2), 0); // a link counts as absent, as it does for size()
    EXPECT_EQ(each.at(3), Engine::size({paths.at(3)}));
    EXPECT_EQ(each.at(4), 0); // already counted inside lib/b
    EXPECT_EQ(each.at(5), 0); // named twice
    // Holds only because overlapping paths are not counted again; lib/b in full three times would
    // exceed the total.
    EXPECT_EQ(std::accumulate(each.begin(), each.end(), qint64(0)), Engine::size(paths));
    EXPECT_EQ(Engine::sizeOfEach({}), QList<qint64>());
}
