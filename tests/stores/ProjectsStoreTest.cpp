#include "stores/ProjectsStore.h"
#include "app/AppState.h"
#include "engine/common/ActivityLog.h"
#include "engine/common/Background.h"
#include "platform/AtomicFile.h"
#include "platform/Trash.h"
#include "support/EventLoop.h"
#include "support/FakeHome.h"
#include "support/Gate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <memory>

namespace {

ProjectInfo record(const QString& path, qint64 bytes, QList<ProjectInfo::Artifact> artifacts = {})
{
    return {path, path.mid(path.lastIndexOf('/') + 1), bytes, artifacts};
}

QStringList pathsOf(const QList<ProjectInfo>& projects)
{
    QStringList paths;
    for (const ProjectInfo& project : projects)
        paths.append(project.path);
    return paths;
}

} // namespace

// The project actions over steps the test controls: what discovery finds, what each project
// measures, and what a clean, push or archive gives back, each of which can be held open.
class ProjectsStoreTest : public FakeHome {
protected:
    void SetUp() override
    {
        FakeHome::SetUp();
        onlyFakeToolsAreInstalled();
        state = std::make_unique<AppState>();
        store = &state->projectsStore();
        store->setProjectStepsForTesting(steps());
        logged = ActivityLog::shared().lines().size();
    }

    void TearDown() override
    {
        for (Gate* gate : {&discoverGate, &measureGate, &cleanGate, &pushGate, &archiveGate})
            gate->release(1000);
        // The steps use this fixture: none may still run when it goes.
        Background::pool().waitForDone();
        state.reset();
        FakeHome::TearDown();
    }

    ProjectSteps steps()
    {
        return {[this] {
                    ++discoveries;
                    if (holdDiscover)
                        discoverGate.wait();
                    QMutexLocker locker(&lock);
                    return found;
                },
                [this](const QString& path) {
                    if (holdMeasure)
                        measureGate.wait();
                    QMutexLocker locker(&lock);
                    return measured.value(path, record(path, 0));
                },
                [this](const ProjectInfo& project) {
                    ++cleans;
                    if (holdClean)
                        cleanGate.wait();
                    QMutexLocker locker(&lock);
                    measured.insert(project.path, record(project.path, 1));
                    return QList<Outcome> {Outcome::done(project.path + "/build")};
                },
                [this](const ProjectInfo&) {
                    ++pushes;
                    if (holdPush)
                        pushGate.wait();
                    return pushResult;
                },
                [this](const ProjectInfo&, const CloudDestination&) {
                    ++archives;
                    if (holdArchive)
                        archiveGate.wait();
                    return archiveResult;
                }};
    }

    void setFound(const QStringList& paths, const QList<ProjectInfo>& records = {})
    {
        QMutexLocker locker(&lock);
        found = paths;
        for (const ProjectInfo& info : records)
            measured.insert(info.path, info);
    }

    void scanAndWait()
    {
        store->scanProjects();
        ASSERT_TRUE(runEventsUntil([&] { return !store->projectsScanning(); }));
    }

    QStringList newLines() const { return ActivityLog::shared().lines().mid(logged); }

    // The state only to see that no project action counts in the all-time totals.
    std::unique_ptr<AppState> state;
    ProjectsStore* store = nullptr;
    qsizetype logged = 0;
    QMutex lock;
    QStringList found;
    QHash<QString, ProjectInfo> measured;
    std::atomic<int> discoveries = 0, cleans = 0, pushes = 0, archives = 0;
    std::atomic<bool> holdDiscover = false, holdMeasure = false, holdClean = false, holdPush = false,
                      holdArchive = false;
    Gate discoverGate, measureGate, cleanGate, pushGate, archiveGate;
    PushResult pushResult;
    ArchiveResult archiveResult;
};

TEST_F(ProjectsStoreTest, AScanThatFindsNothingLeavesTheListAsItWas)
{
    scanAndWait();
    EXPECT_TRUE(store->projects().isEmpty());

    setFound({"/p/a", "/p/b"}, {record("/p/a", 10), record("/p/b", 20)});
    scanAndWait();
    const QList<ProjectInfo> earlier = store->projects();
    EXPECT_EQ(pathsOf(earlier), (QStringList {"/p/b", "/p/a"}));

    setFound({});
    scanAndWait();
    EXPECT_EQ(pathsOf(store->projects()), pathsOf(earlier));
    EXPECT_EQ(store->projects()[0].totalBytes, 20);
    EXPECT_TRUE(newLines().isEmpty()) << "a scan writes nothing to the log";
}

TEST_F(ProjectsStoreTest, ARescanReplacesTheListOneMeasuredRowAtATimeInSizeOrder)
{
    setFound({"/p/a", "/p/b"}, {record("/p/a", 10), record("/p/b", 20)});
    scanAndWait();

    setFound({"/p/c", "/p/d", "/p/e", "/p/f"},
             {record("/p/c", 5), record("/p/d", 7), record("/p/e", 7), record("/p/f", 7)});
    holdMeasure = true;
    store->scanProjects();
    EXPECT_TRUE(store->projectsScanning());
    store->scanProjects();
    EXPECT_EQ(pathsOf(store->projects()), (QStringList {"/p/b", "/p/a"})) << "not emptied first";

    const QList<QStringList> expected {
        {"/p/c"}, {"/p/d", "/p/c"}, {"/p/d", "/p/e", "/p/c"}, {"/p/d", "/p/e", "/p/f", "/p/c"}};
    for (const QStringList& rows : expected) {
        measureGate.release();
        ASSERT_TRUE(runEventsUntil([&] { return store->projects().size() == rows.size(); }));
        // Equal sizes keep the order discovery gave.
        EXPECT_EQ(pathsOf(store->projects()), rows);
    }
    ASSERT_TRUE(runEventsUntil([&] { return !store->projectsScanning(); }));
    EXPECT_EQ(discoveries, 2) << "a scan asked for while one runs does nothing";
}

TEST_F(ProjectsStoreTest, ACleanRunsOnceAndTheRowKeepsItsPlaceWithItsNewSize)
{
    setFound({"/p/a", "/p/b"}, {record("/p/a", 50, {{"/p/a/build", 40}}), record("/p/b", 20)});
    scanAndWait();
    const qint64 freedBefore = state->cleanedAllTime();

    holdClean = true;
    store->cleanProject(store->projects()[0]);
    store->cleanProject(store->projects()[0]);
    EXPECT_TRUE(store->projectCleaning().contains("/p/a"));
    cleanGate.release();
    ASSERT_TRUE(runEventsUntil([&] { return store->projectCleaning().isEmpty(); }));

    EXPECT_EQ(cleans, 1);
    EXPECT_EQ(newLines(), (QStringList {QStringLiteral("\u2014 Cleaning project a \u2014"), "    [done] /p/a/build"}));
    EXPECT_EQ(pathsOf(store->projects()), (QStringList {"/p/a", "/p/b"})) << "not sorted again";
    EXPECT_EQ(store->projects()[0].totalBytes, 1);
    EXPECT_EQ(state->cleanedAllTime(), freedBefore);
    EXPECT_EQ(state->cleanUps(), 0);
}

TEST_F(ProjectsStoreTest, AFailedPushRaisesItsLastFailureLine)
{
    setFound({"/p/demo"}, {record("/p/demo", 5)});
    scanAndWait();
    const ProjectInfo demo = store->projects()[0];
    using Kind = Outcome::Kind;
    const struct {
        bool ok;
        QList<Outcome> steps;
        QStringList lines;
        std::optional<QString> alert;
        QString closing;
    } cases[] = {
        {false,
         {Outcome::command(Kind::failed, "create repo: taken"), Outcome::command(Kind::done, "committed changes"),
          Outcome::command(Kind::failed, "push: rejected by remote")},
         {"[fail] create repo: taken", "[done] committed changes", "[fail] push: rejected by remote"},
         "push: rejected by remote",
         QStringLiteral("\u2014 Push failed, see log \u2014")},
        {false,
         {Outcome::command(Kind::done, "git init")},
         {"[done] git init"},
         QStringLiteral("Push failed \u2014 see the Log for details."),
         QStringLiteral("\u2014 Push failed, see log \u2014")},
        {true,
         {Outcome::command(Kind::done, "pushed to octocat/demo")},
         {"[done] pushed to octocat/demo"},
         std::nullopt,
         QStringLiteral("\u2014 demo is on GitHub \u2014")},
    };
    holdPush = true;
    for (const auto& c : cases) {
        store->clearActionAlert();
        pushResult = {c.ok, c.steps};
        logged = ActivityLog::shared().lines().size();
        store->pushProjectToGitHub(demo);
        EXPECT_EQ(store->projectActivity().value("/p/demo"), QStringLiteral("Pushing\u2026"));
        pushGate.release();
        ASSERT_TRUE(runEventsUntil([&] { return store->projectActivity().isEmpty(); }));
        EXPECT_EQ(store->actionAlert(), c.alert);
        QStringList expected {QStringLiteral("\u2014 Pushing demo to GitHub \u2014")};
        for (const QString& line : c.lines)
            expected.append("    " + line);
        expected.append(c.closing);
        EXPECT_EQ(newLines(), expected);
    }
}

// A line feed in a project's name stays inside its banner line.
TEST_F(ProjectsStoreTest, ThePushBannersKeepTheNameOnOneLine)
{
    setFound({"/p/de\nmo"}, {record("/p/de\nmo", 5)});
    scanAndWait();
    pushResult = {true, {Outcome::command(Outcome::Kind::done, "pushed to octocat/de-mo")}};
    store->pushProjectToGitHub(store->projects()[0]);
    ASSERT_TRUE(runEventsUntil([&] { return store->projectActivity().isEmpty(); }));
    EXPECT_EQ(newLines(),
              QStringList({QStringLiteral("\u2014 Pushing de\\nmo to GitHub \u2014"), "    [done] pushed to octocat/de-mo",
                           QStringLiteral("\u2014 de\\nmo is on GitHub \u2014")}));
}

TEST_F(ProjectsStoreTest, AnArchiveAsksAboutTheLocalCopyOrRaisesItsFixedFailure)
{
    setFound({"/p/demo"}, {record("/p/demo", 5)});
    scanAndWait();
    const ProjectInfo demo = store->projects()[0];
    const CloudDestination drive {"Drive", "/mnt/drive"};

    archiveResult
        = {"/mnt/drive/Brimwick Backups/demo-2024-05-01.zip", {Outcome::command(Outcome::Kind::done, "archived demo")}};
    holdArchive = true;
    store->archiveProject(demo, drive);
    EXPECT_EQ(store->projectActivity().value("/p/demo"), QStringLiteral("Archiving\u2026"));
    archiveGate.release();
    ASSERT_TRUE(runEventsUntil([&] { return store->archivePrompt().has_value(); }));
    EXPECT_EQ(store->archivePrompt()->zipPath, "/mnt/drive/Brimwick Backups/demo-2024-05-01.zip");
    EXPECT_EQ(store->archivePrompt()->destinationName, "Drive");
    EXPECT_EQ(store->archivePrompt()->project.path, "/p/demo");
    EXPECT_EQ(store->actionAlert(), std::nullopt);
    EXPECT_EQ(newLines(),
              (QStringList {QStringLiteral("\u2014 Archiving demo to Drive \u2014"), "    [done] archived demo"}));

    archiveResult = {std::nullopt, {Outcome::command(Outcome::Kind::failed, "archive demo: zip error: disk full")}};
    store->archiveProject(demo, drive);
    archiveGate.release();
    ASSERT_TRUE(runEventsUntil([&] { return store->actionAlert().has_value(); }));
    EXPECT_EQ(*store->actionAlert(),
              QStringLiteral("Archiving to Drive failed \u2014 Brimwick may not have permission to write there. Grant "
                             "access in Settings \u2192 Backup Destinations."));
    EXPECT_TRUE(store->projectActivity().isEmpty());
}

TEST_F(ProjectsStoreTest, APushAndAnArchiveOfOneProjectExcludeEachOther)
{
    setFound({"/p/a", "/p/b"}, {record("/p/a", 5), record("/p/b", 4)});
    scanAndWait();
    const ProjectInfo a = store->projects()[0];
    const ProjectInfo b = store->projects()[1];
    const CloudDestination drive {"Drive", "/mnt/drive"};
    pushResult = {true, {}};
    archiveResult = {"/z.zip", {}};

    holdPush = true;
    store->pushProjectToGitHub(a);
    store->archiveProject(a, drive);
    store->pushProjectToGitHub(a);
    store->archiveProject(b, drive); // another project runs beside it
    ASSERT_TRUE(runEventsUntil([&] { return !store->projectActivity().contains("/p/b"); }));
    EXPECT_EQ(store->projectActivity().value("/p/a"), QStringLiteral("Pushing\u2026"));
    pushGate.release();
    ASSERT_TRUE(runEventsUntil([&] { return store->projectActivity().isEmpty(); }));
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(archives, 1);

    holdArchive = true;
    store->archiveProject(a, drive);
    store->pushProjectToGitHub(a);
    archiveGate.release();
    ASSERT_TRUE(runEventsUntil([&] { return store->projectActivity().isEmpty(); }));
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(archives, 2);
}

// Moves to the Trash with the real Trash: a refusal keeps the row, a folder that is no longer
// the one measured (a link put in its place, an entry added) stays where it is.
TEST_F(ProjectsStoreTest, MovingAProjectToTheTrash)
{
    const QString outside = makeFile("outside/keep.txt", QByteArray("keep"));
    for (const char* name : {"moved", "refused", "relinked", "grown"}) {
        makeFile(QStringLiteral("code/") + name + "/package.json", QByteArray("{}"));
    }
    const QStringList paths {path("code/moved"), path("code/refused"), path("code/relinked"), path("code/grown")};
    setFound(paths, {record(paths[0], 4), record(paths[1], 3), record(paths[2], 2), record(paths[3], 1)});
    scanAndWait();
    const qint64 freedBefore = state->cleanedAllTime();

    Platform::setUntrashableForTesting({paths[1]});
    ASSERT_TRUE(QDir(paths[2]).removeRecursively());
    ASSERT_TRUE(QFile::link(path("outside"), paths[2]));
    makeFile("code/grown/new.txt", QByteArray("x"));

    const struct {
        QString path;
        bool moves;
    } cases[] = {{paths[0], true}, {paths[1], false}, {paths[2], false}, {paths[3], false}};
    for (const auto& c : cases) {
        const qsizetype rows = store->projects().size();
        logged = ActivityLog::shared().lines().size();
        const ProjectInfo project = record(c.path, 0);
        store->trashProject(project);
        ASSERT_TRUE(runEventsUntil([&] { return newLines().size() == 2; })) << c.path.toStdString();
        EXPECT_EQ(newLines()[0], QStringLiteral("\u2014 Moving ") + project.name + QStringLiteral(" to Trash \u2014"));
        EXPECT_TRUE(newLines()[1].startsWith(c.moves ? "    [trash] " : "    [fail] ")) << newLines()[1].toStdString();
        runEventsUntil([] { return false; }, 50);
        EXPECT_EQ(store->projects().size(), c.moves ? rows - 1 : rows);
        EXPECT_EQ(QFileInfo::exists(c.path), !c.moves);
    }
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_TRUE(QFileInfo::exists(path("code/grown/new.txt")));
    EXPECT_EQ(state->cleanedAllTime(), freedBefore);
    EXPECT_EQ(state->cleanUps(), 0);
}

// Every line a move of a project to the Trash writes, byte for byte, after a scan or after an
// archive: the banner and the one indented line of the folder (moved, refused by the system,
// replaced by a link, changed at its top, gone).
TEST_F(ProjectsStoreTest, TheTrashLogShowsTheBannerAndTheFoldersIndentedLine)
{
    for (const char* name : {"moved", "archived", "refused", "relinked", "grown", "gone"})
        makeFile(QStringLiteral("code/") + name + "/package.json", QByteArray("{}"));
    makeFile("outside/keep.txt", QByteArray("keep"));
    const auto at = [&](const char* name) { return path(QStringLiteral("code/") + name); };
    setFound({at("moved"), at("archived"), at("refused"), at("relinked"), at("grown"), at("gone")});
    scanAndWait();

    archiveResult = {"/mnt/drive/Brimwick Backups/archived.zip", {Outcome::command(Outcome::Kind::done, "archived")}};
    store->archiveProject(record(at("archived"), 0), {"Drive", "/mnt/drive"});
    ASSERT_TRUE(runEventsUntil([&] { return store->archivePrompt().has_value(); }));
    Platform::setUntrashableForTesting({at("refused")});
    ASSERT_TRUE(QDir(at("relinked")).removeRecursively());
    ASSERT_TRUE(QFile::link(path("outside"), at("relinked")));
    makeFile("code/grown/new.txt", QByteArray("x"));
    ASSERT_TRUE(QDir(at("gone")).removeRecursively());

    const struct {
        const char* name;
        QString line;
    } cases[] = {
        {"moved", "    [trash] ~/code/moved"},
        {"archived", "    [trash] ~/code/archived"},
        {"refused", QStringLiteral("    [fail] ~/code/refused \u2014 Operation not permitted")},
        {"relinked", QStringLiteral("    [fail] ~/code/relinked \u2014 changed since the scan")},
        {"grown", QStringLiteral("    [fail] ~/code/grown \u2014 changed since the scan")},
        {"gone", QStringLiteral("    [fail] ~/code/gone \u2014 changed since the scan")},
    };
    for (const auto& c : cases) {
        logged = ActivityLog::shared().lines().size();
        store->trashProject(record(at(c.name), 0));
        ASSERT_TRUE(runEventsUntil([&] { return newLines().size() == 2; })) << c.name;
        EXPECT_EQ(
            newLines(),
            (QStringList {QStringLiteral("\u2014 Moving ") + c.name + QStringLiteral(" to Trash \u2014"), c.line}));
    }
    EXPECT_TRUE(QFileInfo::exists(path("outside/keep.txt")));
}

// Every line a deletion of a project's build output writes, byte for byte, with the engine's own
// steps: the banner and one indented line per build folder, largest first (deleted, refused by
// the system, gone since the scan).
class ProjectBuildOutput : public FakeHome {};

TEST_F(ProjectBuildOutput, TheCleanLogShowsTheBannerAndEachFoldersIndentedLine)
{
    makeFile("code/app/package.json", QByteArray("{}"));
    makeFile("code/app/node_modules/pkg/index.js", 300'000);
    makeFile("code/app/build/out.bin", 200'000);
    makeFile("code/app/.dart_tool/cache.bin", 100'000);
    ProjectsStore store;
    store.scanProjects();
    ASSERT_TRUE(runEventsUntil([&] { return !store.projectsScanning(); }));
    ASSERT_EQ(store.projects().size(), 1);
    Platform::setUnremovableForTesting({path("code/app/build")});
    ASSERT_TRUE(QDir(path("code/app/.dart_tool")).removeRecursively());
    const qsizetype start = ActivityLog::shared().lines().size();

    store.cleanProject(store.projects().first());
    ASSERT_TRUE(runEventsUntil([&] { return store.projectCleaning().isEmpty(); }));
    EXPECT_EQ(ActivityLog::shared().lines().mid(start),
              (QStringList {QStringLiteral("\u2014 Cleaning project app \u2014"), "    [done] ~/code/app/node_modules",
                            QStringLiteral("    [fail] ~/code/app/build \u2014 Operation not permitted"),
                            QStringLiteral("    [fail] ~/code/app/.dart_tool \u2014 No such file or directory")}));
    EXPECT_TRUE(QFileInfo::exists(path("code/app/build/out.bin")));
}
