/*
 * Checks how the projects store scans, cleans, pushes, archives and trashes projects, through its
 * rows, its alerts and prompts, and the exact lines it logs. Most tests replace the store's slow
 * steps with functions that return prepared results and can be held at a gate, which makes an
 * action's middle state visible. The usual path is to prepare results, start an action, look at
 * the store while the step is held, release it and run events until the store reports it done.
 * Tests of the Trash and of build output use real folders in a fake home, since there the state on
 * disk decides the result.
 */
#include "stores/ProjectsStore.h"
#include "app/AppState.h"
#include "engine/common/ActivityLog.h"
#include "engine/common/Background.h"
#include "engine/common/PathDisplay.h"
#include "platform/AtomicFile.h"
#include "platform/Home.h"
#include "platform/Trash.h"
#include "support/ArchivedAsItIs.h"
#include "support/EventLoop.h"
#include "support/FakeHome.h"
#include "support/Gate.h"
#include "support/PrivateMounts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <cstdio>

#include <algorithm>
#include <map>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The name is what follows the last slash: "/p/demo" gives "demo". A path without a slash is its
// own name, since lastIndexOf returns -1 and the cut then begins at 0.
ProjectInfo record(const QString& path, qint64 bytes, QList<ProjectInfo::Artifact> artifacts = {})
{
    return {path, path.mid(path.lastIndexOf('/') + 1), bytes, artifacts};
}

// Keeps the row order, so comparing these lists checks the sorting as well as the contents.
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
        // Must come before the first scan, which would otherwise run the engine's own steps on the
        // fake home.
        store->setProjectStepsForTesting(steps());
        // The log is shared by the whole process and may already hold lines from earlier tests, so
        // this test's lines are counted from here.
        logged = ActivityLog::shared().lines().size();
    }

    void TearDown() override
    {
        // A step still held at a gate would keep waitForDone() waiting for ever, so every gate is
        // opened first, with far more releases than any test has steps waiting. This also covers a
        // test that stopped early at a failed assertion.
        for (Gate* gate : {&discoverGate, &measureGate, &cleanGate, &pushGate, &archiveGate})
            gate->release(1000);
        for (auto& [path, gate] : measureGates)
            gate.release(1000);
        // The steps use this fixture: none may still run when it goes.
        Background::pool().waitForDone();
        state.reset();
        FakeHome::TearDown();
    }

    // The steps in the order ProjectSteps takes them: discover, measure, clean, push, archive.
    // They run on pool threads while the test goes on, so counters and hold flags are atomic, and
    // the discovery list and measured records are read and written under the lock.
    ProjectSteps steps()
    {
        return {[this] {
                    // Counted before the gate, as in the clean, push and archive steps, so a test
                    // can tell that a step was entered even while it is held.
                    ++discoveries;
                    if (holdDiscover)
                        discoverGate.wait();
                    QMutexLocker locker(&lock);
                    return found;
                },
                [this](const QString& path) {
                    // Raised before the gate and lowered after it, so a held measurement counts as
                    // in progress. The loop below keeps the highest number seen: a failed exchange
                    // reloads most and tries again only while this thread's number is still
                    // higher.
                    const int now = ++measuring;
                    int most = mostMeasuredAtOnce;
                    while (now > most && !mostMeasuredAtOnce.compare_exchange_weak(most, now)) {
                    }
                    if (holdMeasure) {
                        // Looked up with find() because several threads search the map at once;
                        // operator[] would insert missing paths and change it under them.
                        const auto own = measureGates.find(path);
                        (own == measureGates.end() ? measureGate : own->second).wait();
                    }
                    // Taken only after the gate. A step that waited while holding the lock would
                    // block the other measurements, and setFound() with them.
                    QMutexLocker locker(&lock);
                    --measuring;
                    ++measuredSoFar;
                    // A path without a prepared record measures as 0 bytes with no build folders.
                    return measured.value(path, record(path, 0));
                },
                [this](const ProjectInfo& project) {
                    ++cleans;
                    if (holdClean)
                        cleanGate.wait();
                    QMutexLocker locker(&lock);
                    // The store measures a project again after cleaning it. Storing 1 byte here
                    // makes that second measurement differ from the first, so a test can see that
                    // the row was updated.
                    measured.insert(project.path, record(project.path, 1));
                    return QList<Outcome> {Outcome::done(project.path + "/build")};
                },
                [this](const ProjectInfo&) {
                    ++pushes;
                    if (holdPush)
                        pushGate.wait();
                    // Read without the lock, like archiveResult: tests set both before they start
                    // the action and change them only once it has ended.
                    return pushResult;
                },
                [this](const ProjectInfo&, const CloudDestination&) {
                    ++archives;
                    if (holdArchive)
                        archiveGate.wait();
                    return archiveResult;
                }};
    }

    // Replaces the list of found paths but only adds to the measured records, so projects from an
    // earlier call keep their sizes.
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
        // Relies on scanProjects() reporting a scan as running before it returns; otherwise this
        // wait would end at once. A failed assertion leaves only this helper, not the test.
        ASSERT_TRUE(runEventsUntil([&] { return !store->projectsScanning(); }));
    }

    // Lines logged since the last time the test set logged. Tests that loop over cases set it anew
    // for each.
    QStringList newLines() const { return ActivityLog::shared().lines().mid(logged); }

    // The state only to see that no project action counts in the all-time totals.
    std::unique_ptr<AppState> state;
    ProjectsStore* store = nullptr;
    qsizetype logged = 0;
    QMutex lock;
    QStringList found;
    QHash<QString, ProjectInfo> measured;
    std::atomic<int> discoveries = 0, cleans = 0, pushes = 0, archives = 0;
    // A step waits at its gate only while its flag is set, so tests that don't need to see the
    // middle of an action leave these alone.
    std::atomic<bool> holdDiscover = false, holdMeasure = false, holdClean = false, holdPush = false,
                      holdArchive = false;
    Gate discoverGate, measureGate, cleanGate, pushGate, archiveGate;
    // A gate of its own for each path named here before the scan starts (the map is not changed
    // while steps run); other paths wait on measureGate.
    std::map<QString, Gate> measureGates;
    std::atomic<int> measuring = 0, mostMeasuredAtOnce = 0, measuredSoFar = 0;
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
    // Largest first: b with 20 bytes comes before a with 10, although a was found first.
    EXPECT_EQ(pathsOf(earlier), (QStringList {"/p/b", "/p/a"}));

    // Discovery now returns no paths at all. The rows of the previous scan must survive this, with
    // their order and sizes.
    setFound({});
    scanAndWait();
    EXPECT_EQ(pathsOf(store->projects()), pathsOf(earlier));
    EXPECT_EQ(store->projects()[0].totalBytes, 20);
    EXPECT_TRUE(newLines().isEmpty()) << "a scan writes nothing to the log";
}

// A few projects are measured at once, but the list grows in the order discovery gave, one row
// per project: a project measured early waits for those found before it, and rows of equal size
// keep that order.
TEST_F(ProjectsStoreTest, ARescanMeasuresAFewAheadAndListsThemInTheOrderFound)
{
    setFound({"/p/a", "/p/b"}, {record("/p/a", 10), record("/p/b", 20)});
    scanAndWait();

    const QStringList paths {"/p/c", "/p/d", "/p/e", "/p/f", "/p/g", "/p/h"};
    setFound(paths, {record("/p/c", 5), record("/p/d", 7), record("/p/e", 7), record("/p/f", 7), record("/p/g", 9),
                     record("/p/h", 1)});
    for (const QString& path : paths)
        measureGates[path];
    QList<QStringList> published;
    // The signal may also fire when the rows are unchanged, so only lists that differ from the one
    // before are kept.
    QObject::connect(store, &ProjectsStore::changed, [&] {
        const QStringList rows = pathsOf(store->projects());
        if (published.isEmpty() || published.last() != rows)
            published.append(rows);
    });
    // The first scan already measured two projects; the wait for three below must count only this
    // one.
    measuredSoFar = 0;
    holdMeasure = true;
    store->scanProjects();
    EXPECT_TRUE(store->projectsScanning());
    // Asked for while the first scan is still running; the count of discoveries at the end shows
    // that it was ignored.
    store->scanProjects();
    // Six projects are found but only four are measured at a time: c, d, e and f are held at their
    // gates.
    ASSERT_TRUE(runEventsUntil([&] { return measuring == 4; }));

    // Measured out of order: nothing is listed while the first found is still being measured.
    for (const char* path : {"/p/f", "/p/e", "/p/d"})
        measureGates.at(path).release();
    ASSERT_TRUE(runEventsUntil([&] { return measuredSoFar == 3; }));
    // Gives a list published too early the chance to arrive before the rows are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(pathsOf(store->projects()), (QStringList {"/p/b", "/p/a"})) << "not emptied first";

    for (const char* path : {"/p/c", "/p/g", "/p/h"})
        measureGates.at(path).release();
    ASSERT_TRUE(runEventsUntil([&] { return !store->projectsScanning(); }));
    // Once c (5) is measured, the waiting results follow in the order found. d (7) goes above c, e
    // and f (also 7) go below d in turn, g (9) goes to the top and h (1) to the bottom. The first
    // entry is the old list, still shown when the scan began.
    EXPECT_EQ(published, (QList<QStringList> {{"/p/b", "/p/a"},
                                              {"/p/c"},
                                              {"/p/d", "/p/c"},
                                              {"/p/d", "/p/e", "/p/c"},
                                              {"/p/d", "/p/e", "/p/f", "/p/c"},
                                              {"/p/g", "/p/d", "/p/e", "/p/f", "/p/c"},
                                              {"/p/g", "/p/d", "/p/e", "/p/f", "/p/c", "/p/h"}}));
    EXPECT_EQ(mostMeasuredAtOnce, 4);
    EXPECT_EQ(discoveries, 2) << "a scan asked for while one runs does nothing";
}

TEST_F(ProjectsStoreTest, ACleanRunsOnceAndTheRowKeepsItsPlaceWithItsNewSize)
{
    setFound({"/p/a", "/p/b"}, {record("/p/a", 50, {{"/p/a/build", 40}}), record("/p/b", 20)});
    scanAndWait();
    const qint64 freedBefore = state->cleanedAllTime();

    // Holding the first clean keeps the project marked as being cleaned, so the second call meets
    // that mark and does nothing.
    holdClean = true;
    store->cleanProject(store->projects()[0]);
    store->cleanProject(store->projects()[0]);
    EXPECT_TRUE(store->projectCleaning().contains("/p/a"));
    cleanGate.release();
    ASSERT_TRUE(runEventsUntil([&] { return store->projectCleaning().isEmpty(); }));

    EXPECT_EQ(cleans, 1);
    EXPECT_EQ(newLines(), (QStringList {QStringLiteral("\u2014 Cleaning project a \u2014"), "    [done] /p/a/build"}));
    // The row falls from 50 bytes to 1, well under b's 20, and still stays first: only a scan
    // sorts, so rows don't jump while the user works through them.
    EXPECT_EQ(pathsOf(store->projects()), (QStringList {"/p/a", "/p/b"})) << "not sorted again";
    EXPECT_EQ(store->projects()[0].totalBytes, 1);
    // Cleaning a project leaves the all-time totals alone, although build output was deleted.
    EXPECT_EQ(state->cleanedAllTime(), freedBefore);
    EXPECT_EQ(state->cleanUps(), 0);
}

TEST_F(ProjectsStoreTest, AFailedPushRaisesItsLastFailureLine)
{
    setFound({"/p/demo"}, {record("/p/demo", 5)});
    scanAndWait();
    const ProjectInfo demo = store->projects()[0];
    using Kind = Outcome::Kind;
    // In the first case two steps failed, and the alert takes the later one even though a success
    // lies between them. In the second the push failed with no failure among its steps, so a
    // general text points to the log. The third succeeded and raises nothing.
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
        // Without this an alert left by the case before could stand in for the one expected here,
        // or spoil the last case, which expects none.
        store->clearActionAlert();
        pushResult = {c.ok, c.steps};
        logged = ActivityLog::shared().lines().size();
        store->pushProjectToGitHub(demo);
        // The push is held at its gate, so its activity is certain to be visible; without the hold
        // it could be over before this check.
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
    // The gate is not held here, so the push runs straight through and only its log lines matter.
    pushResult = {true, {Outcome::command(Outcome::Kind::done, "pushed to octocat/de-mo")}};
    store->pushProjectToGitHub(store->projects()[0]);
    ASSERT_TRUE(runEventsUntil([&] { return store->projectActivity().isEmpty(); }));
    EXPECT_EQ(newLines(),
              QStringList({QStringLiteral("\u2014 Pushing de\\nmo to GitHub \u2014"), "    [done] pushed to octocat/de-mo",
                           QStringLiteral("\u2014 de\\nmo is on GitHub \u2014")}));
}

// A written archive asks about the local copy, unless the zip lies inside the project, where a move
// of the project to the Trash would take the new archive too. A failed one raises the alert for
// what failed: the project when part of it could not be read or it changed since the scan, the
// destination otherwise, whatever the engine logged.
TEST_F(ProjectsStoreTest, AnArchiveAsksAboutTheLocalCopyOrRaisesTheAlertForWhatFailed)
{
    const QString demo = makeFile("code/demo/package.json", QByteArray("{}"));
    const QString project = path("code/demo");
    setFound({project}, {record(project, 5)});
    scanAndWait();
    const CloudDestination drive {"Drive", "/mnt/drive"};
    const QString zip = "/mnt/drive/Brimwick Backups/demo-2024-05-01.zip";
    // All failures carry the same logged line about a full disk and differ only in their reason,
    // so the different alerts below must come from the reason and not from the text.
    const auto failedWith = [](ArchiveResult::Failure why) {
        ArchiveResult result;
        result.outcomes = {Outcome::command(Outcome::Kind::failed, "archive demo: disk full")};
        result.failure = why;
        return result;
    };
    // A zip path under the project together with the flag that says so. Such an archive counts as
    // written, so neither a question nor an alert may follow.
    ArchiveResult inside = archivedAsItIs(project, project + "/Brimwick Backups/demo-2024-05-01.zip");
    inside.insideProject = true;
    const QString failed = QStringLiteral("Archiving to Drive failed \u2014 ");
    const struct {
        const char* name;
        ArchiveResult result;
        bool asks;
        std::optional<QString> alert;
    } cases[] = {
        {"written", archivedAsItIs(project, zip, {Outcome::command(Outcome::Kind::done, "archived demo")}), true,
         std::nullopt},
        {"written inside the project", inside, false, std::nullopt},
        {"destination", failedWith(ArchiveResult::Failure::destination), false,
         failed
             + QStringLiteral("Brimwick may not have permission to write there. Grant access in Settings \u2192 "
                              "Backup Destinations.")},
        {"unreadable", failedWith(ArchiveResult::Failure::unreadable), false,
         failed + "Brimwick could not read all of demo. The Log names what it could not read."},
        {"changed", failedWith(ArchiveResult::Failure::changed), false,
         failed + "demo changed since the scan. Scan again, then archive it."},
    };
    holdArchive = true;
    for (const auto& c : cases) {
        // Both are cleared for every case, because a prompt left from the first would make the
        // later ones appear to ask.
        store->clearArchivePrompt();
        store->clearActionAlert();
        archiveResult = c.result;
        logged = ActivityLog::shared().lines().size();
        store->archiveProject(store->projects()[0], drive);
        EXPECT_EQ(store->projectActivity().value(project), QStringLiteral("Archiving\u2026")) << c.name;
        archiveGate.release();
        ASSERT_TRUE(runEventsUntil([&] { return store->projectActivity().isEmpty(); })) << c.name;
        EXPECT_EQ(store->archivePrompt().has_value(), c.asks) << c.name;
        EXPECT_EQ(store->actionAlert(), c.alert) << c.name;
        QStringList lines {QStringLiteral("\u2014 Archiving demo to Drive \u2014")};
        for (const QString& line : linesOf(c.result.outcomes))
            lines.append("    " + line);
        EXPECT_EQ(newLines(), lines) << c.name;
        if (c.asks) {
            EXPECT_EQ(store->archivePrompt()->zipPath, zip);
            EXPECT_EQ(store->archivePrompt()->destinationName, "Drive");
            EXPECT_EQ(store->archivePrompt()->project.path, project);
        }
    }
    // An archive only asks about the local copy; none of these cases removes it.
    EXPECT_TRUE(QFileInfo::exists(demo));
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
    // The push of a is held, so the archive and the second push of the same project are turned
    // away, and they are not queued for later: one push is all that has run when the activity is
    // empty again. The archive of b is not held up by any of this.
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

    // The same rule the other way round: while a is being archived its push is refused, so the
    // pushes stay at 1 and the archives go from 1 to 2.
    holdArchive = true;
    store->archiveProject(a, drive);
    store->pushProjectToGitHub(a);
    archiveGate.release();
    ASSERT_TRUE(runEventsUntil([&] { return store->projectActivity().isEmpty(); }));
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(archives, 2);
}

// A move to the Trash follows an archive and goes only while the folder is still what the zip
// holds. With the real Trash, every line byte for byte: moved, refused by the system, a link put
// in its place, a file saved one level down as editors save (a new file renamed over the old),
// gone, a project never archived, and one named with a line feed holding a name that is not
// UTF-8. A refused move keeps its row and its folder.
TEST_F(ProjectsStoreTest, AnArchivedProjectGoesToTheTrashOnlyAsItWasZipped)
{
    // The target of the link made below. It must still hold its 4 bytes at the end, whatever
    // happens to the link.
    const QString outside = makeFile("outside/keep.txt", QByteArray("keep"));
    const char* const names[] = {"moved", "refused", "relinked", "edited", "gone", "unarchived", "two\nlines"};
    QStringList paths;
    for (const char* name : names) {
        makeFile(QStringLiteral("code/") + name + "/package.json", QByteArray("{}"));
        makeFile(QStringLiteral("code/") + name + "/src/main.c", QByteArray("int main;"));
        paths.append(path(QStringLiteral("code/") + name));
    }
    const auto at = [&](const char* name) { return path(QStringLiteral("code/") + name); };
    const QByteArray notText = "raw\xff";
    // Opened by raw bytes, since 0xff never occurs in valid UTF-8 and a QString could not carry
    // the name unchanged. It has to exist before the archive, as adding it later would count as a
    // change to the project.
    const int raw = ::open((QFile::encodeName(at("two\nlines") + "/src/") + notText).constData(),
                           O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    ASSERT_GE(raw, 0);
    ::close(raw);
    setFound(paths);
    scanAndWait();
    const qint64 freedBefore = state->cleanedAllTime();
    // Every archive is made before any folder is altered, so each records its project in the
    // original state. Clearing the prompt first makes the wait below see the new prompt and not
    // that of the project before.
    for (const char* name : names) {
        if (QByteArrayView(name) == "unarchived")
            continue;
        store->clearArchivePrompt();
        archiveResult = archivedAsItIs(at(name), "/mnt/drive/Brimwick Backups/" + QString::fromLatin1(name) + ".zip");
        store->archiveProject(record(at(name), 0), {"Drive", "/mnt/drive"});
        ASSERT_TRUE(runEventsUntil([&] { return store->archivePrompt().has_value(); })) << name;
    }

    Platform::setUntrashableForTesting({at("refused")});
    ASSERT_TRUE(QDir(at("relinked")).removeRecursively());
    ASSERT_TRUE(QFile::link(path("outside"), at("relinked")));
    makeFile("code/edited/src/main.c.new", QByteArray("int main(void);"));
    // std::rename replaces an existing file, which QFile::rename refuses to do. The swap happens
    // inside src, so the project folder's own entries and times stay as they were and only a check
    // that goes down into the tree can notice it.
    ASSERT_EQ(std::rename(QFile::encodeName(at("edited") + "/src/main.c.new").constData(),
                          QFile::encodeName(at("edited") + "/src/main.c").constData()),
              0);
    ASSERT_TRUE(QDir(at("gone")).removeRecursively());

    const QString changed = QStringLiteral(" \u2014 changed since it was archived");
    const struct {
        const char* name;
        QString line;
    } cases[] = {
        {"moved", "    [trash] ~/code/moved"},
        {"refused", QStringLiteral("    [fail] ~/code/refused \u2014 Operation not permitted")},
        {"relinked", "    [fail] ~/code/relinked" + changed},
        {"edited", "    [fail] ~/code/edited" + changed},
        {"gone", "    [fail] ~/code/gone" + changed},
        {"unarchived", "    [fail] ~/code/unarchived" + changed},
        {"two\nlines", "    [trash] ~/code/two\\nlines"},
    };
    for (const auto& c : cases) {
        const qsizetype rows = store->projects().size();
        // The expected log line also decides the rest: a project that was moved loses its row and
        // its folder, and any other keeps both.
        const bool moves = c.line.startsWith("    [trash] ");
        logged = ActivityLog::shared().lines().size();
        store->trashProject(record(at(c.name), 0));
        // Two lines make a finished move: the banner and the result.
        ASSERT_TRUE(runEventsUntil([&] { return newLines().size() == 2; })) << c.name;
        EXPECT_EQ(newLines(),
                  (QStringList {QStringLiteral("\u2014 Moving ") + Engine::displayPath(QString::fromUtf8(c.name))
                                    + QStringLiteral(" to Trash \u2014"),
                                c.line}));
        // The row may go later than the line is logged, so its removal is waited for. Where
        // nothing moves the count is already right and the wait ends at once.
        ASSERT_TRUE(runEventsUntil([&] { return store->projects().size() == (moves ? rows - 1 : rows); })) << c.name;
        // The project named "gone" was deleted by the test itself, so its folder is missing
        // although nothing was moved. For "relinked" the check follows the link, which still leads
        // to the outside folder.
        if (QByteArrayView(c.name) != "gone") {
            EXPECT_EQ(QFileInfo::exists(at(c.name)), !moves) << c.name;
        }
    }
    EXPECT_EQ(QFile(outside).size(), 4);
    EXPECT_TRUE(QFileInfo::exists(at("edited") + "/src/main.c"));
    struct stat moved {};
    // Looked up by raw bytes again: the file must arrive in the Trash under exactly the name it
    // had, not one that was converted on the way.
    EXPECT_EQ(
        ::lstat((QFile::encodeName(Platform::trashFolder() + "/files/two\nlines/src/") + notText).constData(), &moved),
        0);
    EXPECT_EQ(state->cleanedAllTime(), freedBefore);
    EXPECT_EQ(state->cleanUps(), 0);
}

// An archived project with a folder from outside the home bind-mounted inside it: the move to
// the Trash is refused whole, the project keeps its row, and its own files, what is mounted and
// the file outside all stay.
TEST_F(ProjectsStoreTest, AnArchivedProjectHoldingAMountStaysWhole)
{
    // Mounting needs a private set of mounts. A run outside one hands the test over to a run
    // inside it and returns.
    if (!PrivateMounts::inside())
        return PrivateMounts::runCurrentTestInside();
    const QString outside = makeFile("outside/keep.txt", QByteArray("keep"));
    const QString project = path("code/app");
    const QString source = makeFile("code/app/src/main.c", QByteArray("int main;"));
    makeFile("code/app/package.json", QByteArray("{}"));
    // Destroyed when the test body ends, which unmounts the folder before TearDown() clears the
    // home.
    PrivateMounts::Mounts mounts;
    // The mount point is created while the arguments are evaluated, so it exists when bind() runs.
    // Where mounting is not permitted there is nothing to check and the test is skipped.
    if (!mounts.bind(path("outside"), makeDir("code/app/data")))
        GTEST_SKIP() << "no permission to mount here";
    setFound({project});
    scanAndWait();
    archiveResult = archivedAsItIs(project, "/mnt/drive/Brimwick Backups/app.zip");
    // Without a fingerprint the move would be refused as changed since the archive, and the
    // refusal because of the mount would never be reached.
    ASSERT_TRUE(archiveResult.fingerprint.has_value());
    store->archiveProject(record(project, 0), {"Drive", "/mnt/drive"});
    ASSERT_TRUE(runEventsUntil([&] { return store->archivePrompt().has_value(); }));

    logged = ActivityLog::shared().lines().size();
    store->trashProject(record(project, 0));
    ASSERT_TRUE(runEventsUntil([&] { return newLines().size() == 2; }));
    EXPECT_EQ(
        newLines(),
        (QStringList {QStringLiteral("\u2014 Moving app to Trash \u2014"),
                      QStringLiteral("    [fail] ~/code/app \u2014 holds a mounted file system; nothing was moved")}));
    EXPECT_EQ(pathsOf(store->projects()), QStringList {project});
    EXPECT_TRUE(QFileInfo::exists(source));
    // Read through the mount, which must still be in place, while the next check reads the same
    // file where it really lies.
    EXPECT_EQ(QFile(project + "/data/keep.txt").size(), 4);
    EXPECT_EQ(QFile(outside).size(), 4);
    // Refused whole means that no part of the project may have reached the Trash either.
    EXPECT_FALSE(QFileInfo::exists(Platform::trashFolder() + "/files/app"));
}

// Every line a deletion of a project's build output writes, byte for byte, with the engine's own
// steps: the banner and one indented line per build folder, largest first (deleted, refused by
// the system, gone since the scan).
class ProjectBuildOutput : public FakeHome {};

TEST_F(ProjectBuildOutput, TheCleanLogShowsTheBannerAndEachFoldersIndentedLine)
{
    makeFile("code/app/package.json", QByteArray("{}"));
    // The three sizes fix the order of the log lines: 300,000, then 200,000, then 100,000 bytes.
    makeFile("code/app/node_modules/pkg/index.js", 300'000);
    makeFile("code/app/build/out.bin", 200'000);
    makeFile("code/app/.dart_tool/cache.bin", 100'000);
    // No steps are replaced in this store, so the scan and the clean work on the real files made
    // above.
    ProjectsStore store;
    store.scanProjects();
    ASSERT_TRUE(runEventsUntil([&] { return !store.projectsScanning(); }));
    ASSERT_EQ(store.projects().size(), 1);
    // Both obstacles are set up after the scan. The project's record therefore still lists all
    // three folders, and the clean tries each of them and reports on each.
    Platform::setUnremovableForTesting({path("code/app/build")});
    ASSERT_TRUE(QDir(path("code/app/.dart_tool")).removeRecursively());
    const qsizetype start = ActivityLog::shared().lines().size();

    store.cleanProject(store.projects().first());
    ASSERT_TRUE(runEventsUntil([&] { return store.projectCleaning().isEmpty(); }));
    EXPECT_EQ(ActivityLog::shared().lines().mid(start),
              (QStringList {QStringLiteral("\u2014 Cleaning project app \u2014"), "    [done] ~/code/app/node_modules",
                            QStringLiteral("    [fail] ~/code/app/build \u2014 Operation not permitted"),
                            QStringLiteral("    [fail] ~/code/app/.dart_tool \u2014 No such file or directory")}));
    // One refused folder stops neither the deletion before it nor the attempt after it, and it
    // keeps its contents.
    EXPECT_TRUE(QFileInfo::exists(path("code/app/build/out.bin")));
}

// A build folder deleted and made again since the scan is not the folder measured: the first
// clean refuses it, the measure that follows every clean records it as it is now, and the next
// clean deletes it. The sources beside it stay.
TEST_F(ProjectBuildOutput, ABuildFolderRebuiltSinceTheScanGoesAtTheNextClean)
{
    const QString source = makeFile("code/app/src/main.c", QByteArray("int main;"));
    makeFile("code/app/package.json", QByteArray("{}"));
    makeFile("code/app/build/out.o", 100'000);
    ProjectsStore store;
    store.scanProjects();
    ASSERT_TRUE(runEventsUntil([&] { return !store.projectsScanning(); }));
    ASSERT_EQ(store.projects().size(), 1);

    // Made beside the old folder before that goes, as build tools do, so it has an inode of its own.
    makeFile("code/app/build.new/out.o", 200'000);
    ASSERT_TRUE(QDir(path("code/app/build")).removeRecursively());
    ASSERT_TRUE(QDir(path("code/app")).rename("build.new", "build"));
    const struct {
        QString line;
        bool buildStays;
    } clicks[] = {
        {QStringLiteral("    [fail] ~/code/app/build \u2014 changed since the scan"), true},
        {"    [done] ~/code/app/build", false},
    };
    // The project is read from the store again for every click. The second clean thus gets the
    // record measured after the first, which describes the new folder; with the old record it
    // would be refused again.
    for (const auto& click : clicks) {
        const qsizetype start = ActivityLog::shared().lines().size();
        store.cleanProject(store.projects().first());
        ASSERT_TRUE(runEventsUntil([&] { return store.projectCleaning().isEmpty(); }));
        EXPECT_EQ(ActivityLog::shared().lines().mid(start),
                  (QStringList {QStringLiteral("\u2014 Cleaning project app \u2014"), click.line}));
        EXPECT_EQ(QFileInfo::exists(path("code/app/build/out.o")), click.buildStays);
        // The new measurement lists the folder while it exists and nothing once it is deleted, so
        // the row follows the disk in both cases.
        EXPECT_EQ(store.projects().first().artifacts.isEmpty(), !click.buildStays);
    }
    EXPECT_TRUE(QFileInfo::exists(source));
}
