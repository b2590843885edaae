/*
 * Drives a real ProjectsView over an AppState and reads back its rows, menus, alerts and texts. A
 * test first installs canned steps with useProjects, then shows the view, then scans; the scan
 * runs the discover and measure steps, the state publishes the projects and the view makes rows of
 * them. Pushes and archives go the same way, and gates hold them so that the screen can be looked
 * at half-way. The last test installs no steps and scans generated files for real.
 */
#include "ui/screens/projects/ProjectsView.h"
#include "app/AppState.h"
#include "engine/common/Background.h"
#include "support/ArchivedAsItIs.h"
#include "support/EventLoop.h"
#include "ui/Theme.h"
#include "ui/components/ActionMenu.h"
#include "ui/components/LinkButton.h"
#include "ui/screens/projects/ProjectRow.h"
#include "ui/screens/projects/ProjectsDisplay.h"

#include "ui/WidgetTest.h"

#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>

#include <memory>

using namespace ScreenProbe;

namespace {

// The name is what follows the last slash, so "code/big" gives "big". Without a slash lastIndexOf
// gives -1, and the whole path is the name.
ProjectInfo record(const QString& path, qint64 bytes, QList<ProjectInfo::Artifact> artifacts = {})
{
    return {path, path.mid(path.lastIndexOf('/') + 1), bytes, artifacts};
}

// Separators become "---", so one list comparison checks the entries, their order and their
// grouping.
QStringList menuTitles(const ProjectRow& row)
{
    QStringList titles;
    for (const QAction* action : row.menu()->menu()->actions())
        titles.append(action->isSeparator() ? QStringLiteral("---") : action->text());
    return titles;
}

// The title must match exactly; null means that no entry has it.
QAction* menuItem(const ProjectRow& row, const QString& title)
{
    for (QAction* action : row.menu()->menu()->actions()) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

// Where the pictures a person looks at after a change go: under the build folder.
QString shotPath(const QString& name)
{
    // The folder comes from the build as a macro. It is made on demand, since saving a picture
    // does not create folders.
    const QString folder = QStringLiteral(SHOTS_DIR);
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

} // namespace

// Owns the state and the view on it, and holds the results that the canned steps hand out. The
// steps capture this fixture and run on the background pool, so the pool must be idle before the
// fixture goes.
class ProjectsViewTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        state = std::make_unique<AppState>();
    }

    void TearDown() override
    {
        // A test that failed early may have left a push waiting on the gate. More permits than any
        // test uses let it end; without them the wait below would never return.
        pushGate.release(1000);
        // The steps use this fixture: none may still run when it goes.
        Background::pool().waitForDone();
        // The view was built on a reference to the state, so it goes first.
        view.reset();
        state.reset();
        WidgetTest::TearDown();
    }

    // Steps that report `projects` as found and measured, and a push held until released.
    void useProjects(const QList<ProjectInfo>& projects)
    {
        // Starts from the engine's own steps, so whatever is not replaced below still does its
        // real work.
        ProjectSteps steps = ProjectSteps::engine();
        QStringList paths;
        QHash<QString, ProjectInfo> byPath;
        for (const ProjectInfo& project : projects) {
            paths.append(project.path);
            byPath.insert(project.path, project);
        }
        // The list and the map are captured by value, because the steps run after this method has
        // returned.
        steps.discover = [paths] { return paths; };
        steps.measure = [byPath](const QString& path) { return byPath.value(path); };
        // The result is read only once the gate lets the push through, so a test can start the
        // push, look at the screen, and set pushResult before it releases the gate.
        steps.push = [this](const ProjectInfo&) {
            pushGate.acquire();
            return pushResult;
        };
        // Nothing holds this step, so archiveResult must be set before the archive is started.
        steps.archive = [this](const ProjectInfo&, const CloudDestination&) { return archiveResult; };
        state->projectsStore().setProjectStepsForTesting(steps);
    }

    void show(QSize size = {1180, 700})
    {
        view = std::make_unique<ProjectsView>(*state);
        // The window's backdrop, so the pictures look as the screen does in the window.
        QPalette backdrop = view->palette();
        backdrop.setColor(QPalette::Window, Theme::bg);
        view->setPalette(backdrop);
        view->setAutoFillBackground(true);
        view->resize(size);
        view->show();
    }

    // Starts a scan and returns once the state says it has ended. The extra round of events lets
    // the view catch up with the last publish before a test reads its rows.
    void scan()
    {
        state->scanProjects();
        ASSERT_TRUE(runEventsUntil([&] { return !state->projectsScanning(); }));
        QCoreApplication::processEvents();
    }

    std::unique_ptr<AppState> state;
    std::unique_ptr<ProjectsView> view;
    // Starts with no permits, so a push blocks until a test or TearDown releases it.
    QSemaphore pushGate;
    PushResult pushResult;
    ArchiveResult archiveResult;
};

TEST_F(ProjectsViewTest, BeforeAndWhileTheFirstScan)
{
    useProjects({});
    show();
    EXPECT_TRUE(shows(*view, "No projects scanned yet"));
    EXPECT_TRUE(shows(*view, "Find the dev projects eating your disk, wherever they live"));
    ASSERT_TRUE(button(*view, "Scan projects"));
    EXPECT_TRUE(button(*view, "Scan projects")->isEnabled());
    EXPECT_FALSE(shows(*view, QStringLiteral("Scanning\u2026")));
    scan();
    // An empty result and no scan at all look alike in the list, so the titles must tell them
    // apart.
    EXPECT_TRUE(shows(*view, "No projects found")) << "a scan that found none says so";
    EXPECT_FALSE(shows(*view, "No projects scanned yet"));
}

TEST_F(ProjectsViewTest, ARowShowsSizesBuildOutputAndItsActions)
{
    // The subtitle and the row count all five folders: 4 + 2 + 1 + 0.5 + 0.1 = 7.6 MB. The
    // breakdown names only the three largest, so its figures add up to less.
    useProjects({record(path("code/big"), 9'000'000,
                        {{path("code/big/node_modules"), 4'000'000},
                         {path("code/big/build"), 2'000'000},
                         {path("code/big/Pods"), 1'000'000},
                         {path("code/big/.gradle"), 500'000},
                         {path("code/big/.dart_tool"), 100'000}}),
                 record(path("code/plain"), 1'000'000)});
    show();
    scan();
    const QList<ProjectRow*> rows = view->rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(shows(*view, "7.6 MB of build output across 2 projects"));
    EXPECT_TRUE(shows(*rows[0], QStringLiteral("node_modules 4 MB \u00b7 build 2 MB \u00b7 Pods 1 MB")));
    EXPECT_TRUE(shows(*rows[0], "7.6 MB build output"));
    EXPECT_TRUE(shows(*rows[0], "~/code"));
    EXPECT_TRUE(rows[0]->hasCleanButton());
    EXPECT_TRUE(shows(*rows[1], "No build output"));
    EXPECT_FALSE(rows[1]->hasCleanButton());
    // No destination exists yet, so the menu has no archive entry.
    EXPECT_EQ(menuTitles(*rows[1]), (QStringList {"Push to GitHub (private)", "---", "Show in File Manager"}));

    // A destination added later must reach the menus of rows already on screen; the row checked is
    // the one fetched before the folder was added.
    const QString drive = makeDir("Drive");
    state->addCustomDestination(drive);
    QCoreApplication::processEvents();
    EXPECT_EQ(menuTitles(*rows[1]),
              (QStringList {"Push to GitHub (private)", "Archive to Drive", "---", "Show in File Manager"}));

    QString revealed;
    // Takes the place of the system's file manager and notes the path it was asked to show.
    Platform::setRevealForTesting([&](const QString& p) {
        revealed = p;
        return true;
    });
    menuItem(*rows[1], "Show in File Manager")->trigger();
    // The reveal need not happen within trigger(), so the test waits for the path to arrive.
    ASSERT_TRUE(runEventsUntil([&] { return !revealed.isEmpty(); }));
    EXPECT_EQ(revealed, path("code/plain"));
    EXPECT_TRUE(button(*view, "Scan again"));
}

TEST_F(ProjectsViewTest, WhileAPushRunsItsRowShowsOnlyTheActivity)
{
    useProjects({record(path("code/demo"), 1'000, {{path("code/demo/build"), 500}})});
    show();
    scan();
    ProjectRow* row = view->rows().value(0);
    ASSERT_TRUE(row);
    // The push now waits on pushGate, which keeps the row in its running state for the checks
    // below.
    menuItem(*row, "Push to GitHub (private)")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(row->right(), ProjectRow::Right::activity);
    EXPECT_EQ(row->activityText(), QStringLiteral("Pushing\u2026"));
    EXPECT_FALSE(row->cleanButton()->isVisible());
    EXPECT_FALSE(row->menu()->isVisible());
    view->grab().save(shotPath("projects-pushing.png"));

    // Both the result and the answer to the alert are set while the push is still held. Once the
    // gate opens, the failure raises the alert, which takes the answer at once.
    pushResult = {false, {Outcome::command(Outcome::Kind::failed, "push: remote rejected")}};
    answer = true; // "Open Settings"
    pushGate.release();
    ASSERT_TRUE(runEventsUntil([&] { return !asked.isEmpty(); }));
    EXPECT_EQ(asked[0].title, "Couldn't complete");
    EXPECT_EQ(asked[0].message, "push: remote rejected");
    EXPECT_EQ(asked[0].confirmTitle, "Open Settings");
    EXPECT_EQ(asked[0].cancelTitle, "OK");
    // The alert is cleared once answered, so it cannot be asked again by a later publish.
    EXPECT_EQ(state->actionAlert(), std::nullopt);
    EXPECT_EQ(state->tab(), AppTab::settings);
    // A failed push gives the row its buttons back just as a finished one would.
    EXPECT_EQ(row->right(), ProjectRow::Right::actions);
}

TEST_F(ProjectsViewTest, TheArchiveFollowUpKeepsOrTrashesTheArchivedProject)
{
    // Real files are needed here, because the follow-up moves the project's folder and the test
    // looks for it on disk.
    const QString demo = makeFile("code/demo/package.json", QByteArray("{}"));
    const QString other = makeFile("code/other/package.json", QByteArray("{}"));
    useProjects({record(path("code/demo"), 2'000), record(path("code/other"), 1'000)});
    show();
    scan();
    const QString drive = makeDir("Drive");
    state->addCustomDestination(drive);
    archiveResult = archivedAsItIs(path("code/demo"), drive + "/Brimwick Backups/demo-2024-05-01.zip",
                                   {Outcome::command(Outcome::Kind::done, "archived demo")});

    answer = false; // "Keep Local"
    // The list is ordered by size, largest first, so index 0 is demo with 2'000 bytes against
    // 1'000 for other.
    state->archiveProject(state->projects()[0], {"Drive", drive});
    ASSERT_TRUE(runEventsUntil([&] { return asked.size() == 1; }));
    EXPECT_EQ(asked[0].title, "Archived to Drive");
    EXPECT_EQ(asked[0].confirmTitle, "Move to Trash");
    EXPECT_EQ(asked[0].cancelTitle, "Keep Local");
    EXPECT_TRUE(asked[0].destructive);
    EXPECT_EQ(state->archivePrompt(), std::nullopt);
    // The condition never holds, so this only runs the event loop until its limit. A project moved
    // in spite of "Keep Local" gets time to show up before the checks.
    runEventsUntil([] { return false; }, 100);
    EXPECT_TRUE(QFileInfo::exists(demo));
    EXPECT_EQ(view->rows().size(), 2);

    // The list changes while the archive runs; the archived project is the one that moves.
    QSemaphore archiveGate;
    answer = true;
    // This archive waits on a gate of its own, so that a scan can reorder the list before the
    // question is asked.
    ProjectSteps held = ProjectSteps::engine();
    held.archive = [&](const ProjectInfo&, const CloudDestination&) {
        archiveGate.acquire();
        return archiveResult;
    };
    state->projectsStore().setProjectStepsForTesting(held);
    state->archiveProject(state->projects()[0], {"Drive", drive});
    // With 5'000 bytes other now comes before demo. The archive was started from index 0, which
    // now names the wrong project, so the move has to go by the project itself and not by its
    // place in the list.
    useProjects({record(path("code/other"), 5'000), record(path("code/demo"), 2'000)});
    scan();
    EXPECT_EQ(view->rows()[0]->project().path, path("code/other"));
    archiveGate.release();
    ASSERT_TRUE(runEventsUntil([&] { return asked.size() == 2; }));
    ASSERT_TRUE(runEventsUntil([&] { return !QFileInfo::exists(demo); }));
    // The row goes without a new scan: the list drops the project that was moved.
    ASSERT_TRUE(runEventsUntil([&] { return view->rows().size() == 1; }));
    EXPECT_EQ(view->rows()[0]->project().path, path("code/other"));
    EXPECT_TRUE(QFileInfo::exists(other));
}

TEST_F(ProjectsViewTest, ARescanKeepsScanAgainAndTheRowsOfProjectsStillListed)
{
    // Largest first puts b at index 0 and a at index 1, although a is discovered first.
    useProjects({record(path("a"), 1'000), record(path("b"), 2'000)});
    show();
    scan();
    const QList<ProjectRow*> before = view->rows();
    ASSERT_EQ(before.size(), 2);

    // A gate for each project, since both are measured at once; shared with the steps, which
    // may outlive a test that failed.
    const auto aMeasured = std::make_shared<QSemaphore>();
    const auto bMeasured = std::make_shared<QSemaphore>();
    ProjectSteps steps = ProjectSteps::engine();
    steps.discover = [this] { return QStringList {path("a"), path("b")}; };
    // Each measurement waits on its own gate, so the test decides which project is published
    // first. The path of a is copied in, so that the step does not need the fixture to compare
    // with it.
    steps.measure = [aMeasured, bMeasured, a = path("a")](const QString& p) {
        (p == a ? aMeasured : bMeasured)->acquire();
        return record(p, p == a ? 5'000 : 2'000);
    };
    state->projectsStore().setProjectStepsForTesting(steps);
    state->scanProjects();
    QCoreApplication::processEvents();
    // During a rescan the button keeps its title and is only disabled; it does not go back to
    // "Scan projects".
    EXPECT_TRUE(button(*view, "Scan again"));
    EXPECT_FALSE(button(*view, "Scan again")->isEnabled());
    EXPECT_TRUE(shows(*view, QStringLiteral("Scanning\u2026")));
    // The first measured project replaces the list; its row is the one it had.
    aMeasured->release();
    ASSERT_TRUE(runEventsUntil([&] { return state->projects().size() == 1; }));
    QCoreApplication::processEvents();
    ASSERT_EQ(view->rows().size(), 1);
    // before[1] was the row of a. The same widget is kept by path, moves to the top and takes the
    // new size, 5'000 in place of 1'000.
    EXPECT_EQ(view->rows()[0], before[1]);
    EXPECT_EQ(view->rows()[0]->project().totalBytes, 5'000);
    ProjectRow* first = view->rows()[0];
    // With 2'000 bytes b sorts below a, so its arrival must leave the first row as it is.
    bMeasured->release();
    ASSERT_TRUE(runEventsUntil([&] { return !state->projectsScanning(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(view->rows().size(), 2);
    EXPECT_EQ(view->rows()[0], first) << "a publish keeps the rows already shown";
    EXPECT_EQ(view->rows()[1]->project().path, path("b")) << "a project measured again is shown again";
    EXPECT_EQ(view->rows()[1]->project().totalBytes, 2'000);
    EXPECT_TRUE(view->rows()[1]->isVisible());
}

TEST_F(ProjectsViewTest, OnlyTheRowsInSightAreMade)
{
    QList<ProjectInfo> projects;
    // Sizes fall by one byte a project, so there are no ties: p0 is surely first and p299 last.
    for (int n = 0; n < 300; ++n)
        projects.append(record(path(QStringLiteral("code/p%1").arg(n)), 1'000'000 - n));
    useProjects(projects);
    show();
    scan();
    ASSERT_EQ(state->projects().size(), 300);
    const QList<ProjectRow*> made = view->rows();
    ASSERT_FALSE(made.isEmpty());
    EXPECT_LT(made.size(), 30) << "a 700-high screen shows about a dozen rows";
    EXPECT_EQ(made.first()->project().path, path("code/p0"));

    auto* list = view->findChild<QScrollArea*>();
    ASSERT_TRUE(list);
    // A jump to the end has to bring up the last rows, while the number of rows made stays
    // bounded.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_LT(view->rows().size(), 30);
    EXPECT_EQ(view->rows().last()->project().path, path("code/p299"));
    EXPECT_TRUE(view->rows().last()->isVisible());
}

// The pictures a person looks at: the list after a real scan of a generated home, and the two
// alerts as drawn.
TEST_F(ProjectsViewTest, PicturesOfTheScreenAndItsAlerts)
{
    // The engine's own steps run here. Each folder has a file that marks it as a project:
    // package.json, pubspec.yaml or go.mod. The first two also have build output, and tool has
    // none, so the picture shows both kinds of row.
    makeFile("code/webapp/package.json", QByteArray("{}"));
    makeFile("code/webapp/node_modules/react/index.js", 800'000);
    makeFile("code/webapp/build/app.js", 300'000);
    makeFile("code/mobile/pubspec.yaml", QByteArray("name: mobile"));
    makeFile("code/mobile/.dart_tool/cache.bin", 400'000);
    makeFile("code/mobile/build/out.apk", 200'000);
    makeFile("code/tool/go.mod", QByteArray("module tool"));
    makeFile("code/tool/main.go", 20'000);
    show({1180, 640});
    scan();
    ASSERT_EQ(view->rows().size(), 3);
    EXPECT_TRUE(view->grab().save(shotPath("projects-list.png")));

    // Takes away the canned answer, so that ask() puts up a real alert that can be found as the
    // active modal widget and drawn.
    ConfirmAlert::setAnswerForTesting(std::nullopt);
    const struct {
        QString name;
        ConfirmAlert::Question question;
    } alerts[] = {
        {"projects-failure-alert.png", {"Couldn't complete", "push: remote rejected", "Open Settings", "OK", false}},
        {"projects-archive-alert.png",
         {"Archived to Drive",
          ProjectsDisplay::archiveMessage({state->projects()[0], "Drive", path("Drive/Brimwick Backups/webapp.zip")}),
          "Move to Trash", "Keep Local"}},
    };
    for (const auto& alert : alerts) {
        // This local answer hides the fixture's member of the same name. ask() returns while the
        // alert is still open, and the value arrives after it closes.
        AlertAnswer answer(ConfirmAlert::ask(view.get(), alert.question));
        QWidget* shown = QApplication::activeModalWidget();
        ASSERT_TRUE(shown) << alert.name.toStdString();
        EXPECT_TRUE(shown->grab().save(shotPath(alert.name))) << alert.name.toStdString();
        // Closing the alert without pressing a button counts as its cancel button, hence false.
        shown->close();
        ASSERT_TRUE(runEventsUntil([&] { return answer.value.has_value(); }));
        EXPECT_EQ(answer.value, false);
    }
}
