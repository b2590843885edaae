#include "ui/shell/AccessibilityTest.h"

#include "app/AppState.h"
#include "engine/ai/AICatalog.h"
#include "engine/apps/History.h"
#include "engine/common/ActivityLog.h"
#include "platform/RunningApplications.h"
#include "platform/Trash.h"
#include "stores/AIStore.h"
#include "stores/AppsStore.h"
#include "stores/DiskStore.h"
#include "stores/DuplicatesStore.h"
#include "support/EventLoop.h"
#include "support/OllamaFiles.h"
#include "ui/components/ScanFinished.h"
#include "ui/components/kit/Announcer.h"
#include "ui/components/kit/ChangeNotices.h"
#include "ui/screens/ai/AIDisplay.h"
#include "ui/screens/apps/AppsDisplay.h"
#include "ui/screens/clean/CleanDisplay.h"
#include "ui/screens/clean/DoneBanner.h"
#include "ui/screens/clean/TaskRow.h"
#include "ui/screens/disk/DiskDisplay.h"
#include "ui/screens/duplicates/DuplicatesDisplay.h"
#include "ui/screens/largefiles/LargeFilesDisplay.h"
#include "ui/screens/overview/OverviewDisplay.h"
#include "ui/screens/projects/ProjectsDisplay.h"
#include "ui/shell/ContentView.h"
#include "ui/shell/TabButton.h"

#include <QAccessible>
#include <QAccessibleInterface>

#include <functional>

namespace {

// The words of each notification shown, in order: what a screen reader speaks.
QStringList& told()
{
    static QStringList words;
    return words;
}

void listen(QAccessibleEvent* event)
{
    if (event->type() != QAccessible::ObjectShow)
        return;
    QAccessibleInterface* iface = event->accessibleInterface();
    if (iface && iface->role() == QAccessible::Notification)
        told().append(iface->text(QAccessible::Name));
}


// The screen's texts one after another, so words it shows in two styles read as one line.
QString shownLine(const QWidget& screen)
{
    return ScreenProbe::shownTexts(screen).join(QString());
}

const qsizetype kPrefix = Kit::scanFinished(QString()).size();

} // namespace

// The home every screen is read on. The whole window is built; what a reader is told is listened
// for, and what it is told is checked.
class Announcements : public AccessibilityTest {
protected:
    void SetUp() override
    {
        // The bridge reaches the reader's bus before the fake home gives the test a bus of its own.
        const bool canListen = ReaderProbe::readerCanListen();
        AccessibilityTest::SetUp();
        if (!canListen)
            GTEST_SKIP() << "accessibility cannot be turned on here";
        makeState();
        told().clear();
        QAccessible::installUpdateHandler(listen);
    }

    void TearDown() override
    {
        QAccessible::installUpdateHandler(nullptr);
        window.reset();
        state.reset();
        AccessibilityTest::TearDown();
    }

    // A state of its own, for a catalog that depends on the tools installed.
    void makeState()
    {
        window.reset();
        state = std::make_unique<AppState>();
        state->disk().setLargeThreshold(DiskStore::thresholdSteps.front());
    }

    // The window on the screen of `tab`.
    QWidget& open(AppTab tab)
    {
        state->setTab(tab);
        window = std::make_unique<ContentView>(*state);
        window->resize(1180, 780);
        window->show();
        ScreenProbe::settle();
        return *window->screen();
    }

    // Every scan there is, as "Scan this computer" and each screen start them.
    void scanEverything()
    {
        state->startScan();
        state->disk().measure();
        state->apps().scan();
        state->ai().scanDisk();
        state->scanDuplicates();
        state->scanProjects();
        waitUntilIdle();
    }

    // Until no scan, clean or move runs and what their ends left for later has been done.
    void waitUntilIdle()
    {
        ASSERT_TRUE(runEventsUntil([&] {
            return !state->isBusy() && !state->disk().measuring() && !state->disk().trashing()
                && !state->apps().scanning() && !state->apps().removing() && !state->ai().diskScanning()
                && !state->ai().trashing() && !state->dupScanning() && !state->projectsScanning()
                && state->projectCleaning().isEmpty();
        }));
        ScreenProbe::settle();
        waitUntilTold();
    }

    // Until what has been gathered for the reader has been told.
    static void waitUntilTold()
    {
        ASSERT_TRUE(runEventsUntil([] { return !Kit::changesPending(); }));
    }

    // Nothing more is told when the screen is made again, nor when the window is shown again,
    // but that the entries of the screens left and returned to are selected.
    void expectNothingMoreOnReturnTo(AppTab tab)
    {
        const QStringList before = told();
        state->setTab(AppTab::log);
        waitUntilTold();
        state->setTab(tab);
        waitUntilTold();
        window->hide();
        window->show();
        ScreenProbe::settle();
        waitUntilTold();
        // The Duplicates screen is reached from Clean, whose entry stays selected.
        const AppTab entry = TabButton::isOn(AppTab::clean, tab) ? AppTab::clean : tab;
        const QStringList selected {Kit::selectionWords(AppTabs::title(AppTab::log)),
                                    Kit::selectionWords(AppTabs::title(entry))};
        EXPECT_EQ(told(), before + selected);
    }

    std::unique_ptr<AppState> state;
    std::unique_ptr<ContentView> window;
};

// Each screen that shows a scan's result: what it is told as that scan ends, from what the
// stores hold by then.
struct ScanEnd {
    const char* name;
    AppTab tab;
    std::function<QString(const AppState&)> words;
};

class AnnouncementsOfScans : public Announcements, public ::testing::WithParamInterface<ScanEnd> {};

// With every scan run at once, the screen shown tells the end of its own scan once, in its own
// words after "Scan finished: ", and no other scan's end; made again or shown again it tells
// nothing more.
TEST_P(AnnouncementsOfScans, TheScreenShownTellsTheEndOfItsOwnScanOnce)
{
    const ScanEnd& scan = GetParam();
    const QWidget& screen = open(scan.tab);
    scanEverything();

    const QString expected = scan.words(*state);
    EXPECT_EQ(told(), QStringList {expected});
    EXPECT_TRUE(expected.startsWith(Kit::scanFinished(QString())));
    EXPECT_TRUE(shownLine(screen).contains(expected.mid(kPrefix)))
        << "\"" << expected.mid(kPrefix).toStdString() << "\" is not what the screen shows";
    expectNothingMoreOnReturnTo(scan.tab);
}

INSTANTIATE_TEST_SUITE_P(
    , AnnouncementsOfScans,
    ::testing::Values(
        ScanEnd {"Overview", AppTab::overview,
                 [](const AppState& state) { return OverviewDisplay::scanFinished(state.totalJunk()); }},
        ScanEnd {"Clean", AppTab::clean,
                 [](const AppState& state) {
                     return CleanDisplay::scanFinished(state.totalJunk(),
                                                       CleanDisplay::found(state.tasks(), state.sizes()).size());
                 }},
        ScanEnd {"Disk", AppTab::disk,
                 [](const AppState& state) {
                     return DiskDisplay::scanFinished(state.disk().index(), state.totalSpace(), state.usedSpace());
                 }},
        ScanEnd {"LargeFiles", AppTab::largeFiles,
                 [](const AppState& state) {
                     const DiskStore& disk = state.disk();
                     return LargeFilesDisplay::scanFinished(disk.index(), disk.largeFiles().size(),
                                                            disk.largeThreshold(), disk.largeFilesBytes());
                 }},
        ScanEnd {"Duplicates", AppTab::duplicates,
                 [](const AppState& state) { return DuplicatesDisplay::scanFinished(state.dupGroups()); }},
        ScanEnd {"Apps", AppTab::apps,
                 [](const AppState& state) {
                     const AppsStore& apps = state.apps();
                     return AppsDisplay::scanFinished(apps.apps().size(), apps.totalBytes(), apps.lastScanned());
                 }},
        ScanEnd {"AI", AppTab::ai,
                 [](const AppState& state) {
                     const AIStore& ai = state.ai();
                     return AIDisplay::scanFinished(ai.bytes(AIKind::models), ai.bytes(AIKind::cache),
                                                    ai.bytes(AIKind::appData));
                 }},
        ScanEnd {"Projects", AppTab::projects,
                 [](const AppState& state) { return ProjectsDisplay::scanFinished(state.projects()); }}),
    [](const ::testing::TestParamInfo<ScanEnd>& info) { return std::string(info.param.name); });

// "Scan this computer" on the Overview, then another screen opened while the scans run: the
// screen shown at the end tells its own scan's end once, the one left tells nothing.
TEST_F(Announcements, TheScreenShownWhenTheScanEndsTellsIt)
{
    const QWidget& overview = open(AppTab::overview);
    ScreenProbe::click(ScreenProbe::button(overview, QStringLiteral("Scan this computer")));
    ASSERT_EQ(state->phase(), AppPhase::scanning);
    state->setTab(AppTab::clean);
    ScreenProbe::settle();
    waitUntilIdle();

    EXPECT_EQ(told(),
              (QStringList {Kit::selectionWords(AppTabs::title(AppTab::clean)),
                            CleanDisplay::scanFinished(state->totalJunk(),
                                                       CleanDisplay::found(state->tasks(), state->sizes()).size())}));
}

// A clean's end puts the focus on the done banner's freed total, which a reader never drops;
// each task whose clean failed is told besides, with the total, by its row's name and message.
// The screen made again tells nothing more.
TEST_F(Announcements, ACleanTellsWhatTheBannerAndTheFailedRowsShow)
{
    addTool("npm", "echo 'EACCES: permission denied' >&2\nexit 1");
    makeState();
    const struct {
        const char* name;
        QString ticked;
        qsizetype failedRows;
    } cases[] = {
        {"the Trash emptied", "trash", 0},
        {"the package caches refused", "pkg-managers", 1},
    };
    for (const auto& clean : cases) {
        SCOPED_TRACE(clean.name);
        const QWidget& screen = open(AppTab::clean);
        state->startScan();
        waitUntilIdle();
        told().clear();

        state->startClean(QSet<QString> {clean.ticked});
        waitUntilIdle();

        QStringList shown {screen.findChild<DoneBanner*>()->freedText()};
        for (const TaskRow* row : screen.findChildren<TaskRow*>()) {
            if (row->status().kind == CleanDisplay::Status::Kind::failed)
                shown << row->task().name << row->status().text;
        }
        EXPECT_EQ(shown.size(), 1 + 2 * clean.failedRows);
        QWidget* focus = screen.window()->focusWidget();
        ASSERT_TRUE(focus);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name), shown.first());
        EXPECT_EQ(told(), clean.failedRows ? QStringList {shown.join(QStringLiteral(", "))} : QStringList());
        expectNothingMoreOnReturnTo(AppTab::clean);
    }
}

// A move of large files to the Trash is told with the words the log closes it with, once.
TEST_F(Announcements, AMoveOfLargeFilesTellsWhatTheLogSays)
{
    const QWidget& screen = open(AppTab::largeFiles);
    state->disk().measure();
    waitUntilIdle();
    ASSERT_EQ(state->disk().largeFiles().size(), 1);
    state->disk().setSelectedFiles({state->disk().largeFiles().first().path});
    told().clear();
    answer = true;

    ScreenProbe::click(ScreenProbe::button(screen, QStringLiteral("Move to Trash")));
    ASSERT_TRUE(runEventsUntil([&] { return state->disk().largeFiles().isEmpty(); }));
    waitUntilIdle();

    ASSERT_FALSE(QFileInfo::exists(path("Downloads/installer.iso")));
    const QString closing = ActivityLog::shared().lines().constLast();
    ASSERT_TRUE(closing.startsWith(QStringLiteral("\u2014 ")) && closing.endsWith(QStringLiteral(" \u2014")));
    EXPECT_EQ(told(), QStringList {closing.mid(2, closing.size() - 4)});
    expectNothingMoreOnReturnTo(AppTab::largeFiles);
}

// A move of AI data tells the log's words for it; a move where something stayed tells nothing,
// as the alert tells what stayed. The scan the move starts afterwards is not told again.
TEST_F(Announcements, AMoveOfAIDataTellsWhatTheLogSaysUnlessTheAlertTellsAFailure)
{
    AICatalog::setSystemApplicationsForTesting(makeDir("../SystemApplications"));
    const QString models = path(".ollama/models");
    // Each model alone keeps the tool above the size it is listed from.
    const QString refused = OllamaFiles::blob(models, OllamaFiles::digest('a'), 1'200'000);
    OllamaFiles::blob(models, OllamaFiles::digest('b'), 1'200'000);
    OllamaFiles::manifest(models, "m/latest", {OllamaFiles::digest('a')});
    OllamaFiles::manifest(models, "n/latest", {OllamaFiles::digest('b')});
    const QString prefix = QStringLiteral("[trash] AI usage: ");

    for (const bool refuses : {false, true}) {
        SCOPED_TRACE(refuses ? "a blob refused" : "everything moved");
        Platform::setUntrashableForTesting(refuses ? QStringList {refused} : QStringList {});
        const QString model = refuses ? QStringLiteral("m:latest") : QStringLiteral("n:latest");
        const QWidget& screen = open(AppTab::ai);
        waitUntilIdle();
        for (const AIItem& item : state->ai().allItems()) {
            if (item.name == model)
                state->ai().toggle(item);
        }
        ASSERT_EQ(state->ai().selection().size(), 1);
        told().clear();
        ActivityLog::shared().clearForTesting();
        answer = true;

        ScreenProbe::click(ScreenProbe::button(screen, QStringLiteral("Move to Trash")));
        ASSERT_TRUE(runEventsUntil([&] { return !ActivityLog::shared().lines().isEmpty(); }));
        waitUntilIdle();

        const QString summary = ActivityLog::shared().lines().value(0);
        ASSERT_TRUE(summary.startsWith(prefix)) << summary.toStdString();
        EXPECT_EQ(told(), refuses ? QStringList() : QStringList {summary.mid(prefix.size())});
        expectNothingMoreOnReturnTo(AppTab::ai);
    }
}

// A removal of a gone application's leftovers tells the log's line for it; one where a file
// stayed tells nothing, as the notice tells what stayed. The scan a failed removal starts is
// not told again.
TEST_F(Announcements, ARemovalOfLeftoversTellsWhatTheLogSaysUnlessTheNoticeTellsAFailure)
{
    qputenv("BRIMWICK_TEST_APPS_ROOT", QFile::encodeName(path("root")));
    Platform::setProcRootForTesting(makeDir("proc"));
    const QString prefix = QStringLiteral("[apps] ");

    for (const bool refuses : {false, true}) {
        SCOPED_TRACE(refuses ? "a file refused" : "everything moved");
        const QString id = refuses ? QStringLiteral("com.gone.kept") : QStringLiteral("com.gone.tool");
        AppScanner::saveHistory({{id, QStringLiteral("Gone Tool"), QDateTime::currentDateTimeUtc().addDays(-3)}});
        makeFile("Library/Caches/" + id + "/data", 4000);
        makeFile("Library/Preferences/" + id + ".plist", 100);
        Platform::setUntrashableForTesting(refuses ? QStringList {path("Library/Caches/" + id)} : QStringList {});
        open(AppTab::apps);
        state->apps().scan();
        waitUntilIdle();
        ASSERT_EQ(state->apps().leftovers().size(), 1);
        state->apps().toggleAllLeftovers();
        told().clear();
        ActivityLog::shared().clearForTesting();
        answer = true;

        const auto summaries = [&] {
            QStringList lines;
            for (const QString& line : ActivityLog::shared().lines()) {
                if (line.startsWith(prefix))
                    lines.append(line.mid(prefix.size()));
            }
            return lines;
        };

        state->apps().requestTrashLeftovers();
        ASSERT_TRUE(runEventsUntil([&] { return !summaries().isEmpty(); }));
        waitUntilIdle();

        ASSERT_EQ(summaries().size(), 1);
        EXPECT_EQ(told(), refuses ? QStringList() : summaries());
        expectNothingMoreOnReturnTo(AppTab::apps);
    }
}

// A clean of a project's build output tells the row's name and the build output it shows now.
TEST_F(Announcements, AProjectCleanTellsWhatItsRowShowsNow)
{
    const QWidget& screen = open(AppTab::projects);
    state->scanProjects();
    waitUntilIdle();
    ASSERT_EQ(state->projects().size(), 1);
    told().clear();

    state->cleanProject(state->projects().first());
    waitUntilIdle();

    EXPECT_FALSE(QFileInfo::exists(path("code/app/node_modules")));
    EXPECT_TRUE(ScreenProbe::shows(screen, QStringLiteral("No build output")));
    EXPECT_EQ(told(), QStringList {QStringLiteral("app, No build output")});
    expectNothingMoreOnReturnTo(AppTab::projects);
}
