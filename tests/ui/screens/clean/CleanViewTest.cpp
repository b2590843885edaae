#include "ui/screens/clean/CleanView.h"
#include "app/AppState.h"
#include "engine/common/Format.h"
#include "platform/Volume.h"
#include "stores/DiskStore.h"
#include "stores/ProjectsStore.h"
#include "support/EventLoop.h"
#include "ui/Theme.h"
#include "ui/WidgetTest.h"
#include "ui/components/ElidedText.h"
#include "ui/components/KitButton.h"
#include "ui/components/NavRow.h"
#include "ui/components/kit/Transition.h"
#include "ui/screens/clean/DoneBanner.h"
#include "ui/screens/clean/TaskRow.h"
#include "ui/screens/clean/TierHeader.h"

#include <QDir>
#include <QFileInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <algorithm>

namespace {

// Counts the paints of the widgets it watches.
class PaintCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// A home with something in the Trash (safe), a project's node_modules (handle with care) and
// a project without build output, so one safe task measures 0 bytes. Only fake tools exist.
using ScreenProbe::button;
using ScreenProbe::click;

class CleanViewTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        makeFile(".local/share/Trash/files/old.bin", 200'000);
        makeFile("code/app/package.json", QByteArray("{}"));
        makeFile("code/app/node_modules/pkg/index.js", 300'000);
    }

    // Shows the screen at the main window's content size.
    void show(CleanView& view)
    {
        view.resize(1180, 728);
        view.show();
    }

    static TaskRow* row(const QWidget& view, const QString& id)
    {
        for (TaskRow* candidate : view.findChildren<TaskRow*>()) {
            if (candidate->task().id == id)
                return candidate;
        }
        return nullptr;
    }

    static void scan(const QWidget& view, AppState& state)
    {
        click(button(view, QStringLiteral("Scan this computer")));
        EXPECT_EQ(state.phase(), AppPhase::scanning);
        ASSERT_TRUE(runEventsUntil([&] { return state.phase() == AppPhase::review; }));
    }
};

TEST_F(CleanViewTest, ScanTickTheSafePartCleanAndDismiss)
{
    AppState state;
    CleanView view(state);
    show(view);
    EXPECT_FALSE(view.findChild<TierHeader*>()->isVisible());
    EXPECT_FALSE(button(view, QStringLiteral("Select the safe part")));

    scan(view, state);
    EXPECT_TRUE(view.findChild<TierHeader*>()->isVisible());
    EXPECT_TRUE(button(view, QStringLiteral("Scan again")));
    EXPECT_FALSE(button(view, QStringLiteral("Clean"))->isEnabled());

    click(button(view, QStringLiteral("Select the safe part")));
    EXPECT_EQ(state.selected(), QSet<QString> {"trash"});
    const QString cleanTitle = QStringLiteral("Clean ") + Format::bytes(state.selectedJunk());
    click(button(view, cleanTitle));
    EXPECT_TRUE(asked.isEmpty()) << "a clean of safe tasks only is never confirmed";
    ASSERT_TRUE(runEventsUntil([&] { return state.phase() == AppPhase::done; }));

    auto* banner = view.findChild<DoneBanner*>();
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->freedText(), QStringLiteral("Freed ") + Format::bytes(state.freedTotal()));
    EXPECT_GE(state.freedTotal(), 200'000);
    EXPECT_EQ(row(view, "trash")->status().kind, CleanDisplay::Status::Kind::freed);
    EXPECT_FALSE(QFileInfo::exists(path(".local/share/Trash/files/old.bin")));

    // Dismissing clears the run statuses: the row shows its new size again.
    click(banner->findChild<QAbstractButton*>());
    EXPECT_EQ(state.phase(), AppPhase::review);
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(row(view, "trash")->status().kind, CleanDisplay::Status::Kind::size);
    EXPECT_EQ(row(view, "trash")->status().text, Format::bytes(state.sizes().value("trash")));
}

TEST_F(CleanViewTest, ACleanBeyondTheSafeGroupAsksFirstAndCancelChangesNothing)
{
    AppState state;
    CleanView view(state);
    show(view);
    scan(view, state);
    click(row(view, "trash"));
    click(row(view, "node-modules"));
    const QSet<QString> ticked {"trash", "node-modules"};
    ASSERT_EQ(state.selected(), ticked);
    const QString cleanTitle = QStringLiteral("Clean ") + Format::bytes(state.selectedJunk());

    answer = false;
    click(button(view, cleanTitle));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].confirmTitle, cleanTitle);
    EXPECT_EQ(state.phase(), AppPhase::review);
    EXPECT_EQ(state.selected(), ticked);
    EXPECT_TRUE(state.runStatus().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(path("code/app/node_modules")));

    answer = true;
    click(button(view, cleanTitle));
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(state.phase(), AppPhase::cleaning);
    ASSERT_TRUE(runEventsUntil([&] { return state.phase() == AppPhase::done; }));
    EXPECT_FALSE(QFileInfo::exists(path("code/app/node_modules")));
}

// A package manager whose cache clean fails leaves the task failed, with the tool's own words.
TEST_F(CleanViewTest, ATaskWhoseCleanFailedShowsItsMessageInRed)
{
    addTool("npm", "echo 'EACCES: permission denied' >&2\nexit 1");
    makeFile(".npm/_cacache/index-v5/blob", 100'000);
    AppState state;
    CleanView view(state);
    show(view);
    scan(view, state);
    click(row(view, "pkg-managers"));
    click(button(view, QStringLiteral("Clean ") + Format::bytes(state.selectedJunk())));
    ASSERT_TRUE(runEventsUntil([&] { return state.phase() == AppPhase::done; }));

    const CleanDisplay::Status status = row(view, "pkg-managers")->status();
    EXPECT_EQ(status.kind, CleanDisplay::Status::Kind::failed);
    EXPECT_EQ(status.text, "npm cache clean --force EACCES: permission denied");
    EXPECT_EQ(status.color, Theme::red);
    EXPECT_TRUE(QFileInfo::exists(path(".npm/_cacache/index-v5/blob")));
}

// What the scan found drives the rows: an empty task fades and cannot be ticked, a tier heading
// ticks its non-empty tasks, the own-files rows show a dash until there is data and lead away.
TEST_F(CleanViewTest, RowsAndHeadingsFollowTheScan)
{
    AppState state;
    CleanView view(state);
    show(view);
    auto* largeFiles = view.findChildren<NavRow*>().value(0);
    auto* duplicates = view.findChildren<NavRow*>().value(1);
    ASSERT_TRUE(largeFiles && duplicates);
    EXPECT_EQ(largeFiles->text(), "Large files");
    scan(view, state);

    TaskRow* empty = row(view, "project-artifacts");
    EXPECT_EQ(empty->status().text, "0 KB");
    EXPECT_EQ(empty->rowOpacity(), 0.5);
    EXPECT_EQ(empty->checkBoxOpacity(), 0.3);
    click(empty);
    EXPECT_TRUE(state.selected().isEmpty());

    TierHeader* safe = nullptr;
    for (TierHeader* header : view.findChildren<TierHeader*>()) {
        if (header->tier() == RiskTier::safe)
            safe = header;
    }
    click(safe);
    EXPECT_EQ(state.selected(), QSet<QString> {"trash"});
    click(safe);
    EXPECT_TRUE(state.selected().isEmpty());

    click(largeFiles);
    EXPECT_EQ(state.tab(), AppTab::largeFiles);
    click(duplicates);
    EXPECT_EQ(state.tab(), AppTab::duplicates);
}

// A long failure message is the part that gets cut, on one line with the whole of it in the
// tooltip: the task's name and detail keep their width at every window size.
TEST_F(CleanViewTest, ALongFailureMessageGivesWayToTheTasksName)
{
    const QString words = QStringLiteral("could not remove a locked cache entry, it is held open ").repeated(4);
    addTool("npm", "echo '" + words + "'\nexit 1");
    makeFile(".npm/_cacache/index-v5/blob", 100'000);
    AppState state;
    CleanView view(state);
    show(view);
    scan(view, state);
    click(row(view, "pkg-managers"));
    click(button(view, QStringLiteral("Clean ") + Format::bytes(state.selectedJunk())));
    ASSERT_TRUE(runEventsUntil([&] { return state.phase() == AppPhase::done; }));
    TaskRow* failed = row(view, "pkg-managers");
    ASSERT_GT(failed->status().text.size(), 200);

    for (int width : {1040, 1180, 1600}) {
        view.resize(width, 728);
        runEventsUntil([] { return false; }, 50);
        for (KitText* text : failed->findChildren<KitText*>()) {
            if (text->isVisible()) {
                EXPECT_GE(text->width(), text->sizeHint().width()) << text->text().toStdString() << " at " << width;
            }
        }
        auto* message = failed->findChild<ElidedText*>();
        ASSERT_TRUE(message && message->isVisible());
        EXPECT_EQ(message->text(), failed->status().text);
        EXPECT_GT(message->width(), 200) << width;
        EXPECT_LT(message->width(), message->sizeHint().width()) << width;
        EXPECT_LE(message->geometry().right(), failed->width() - 18) << width;
        EXPECT_EQ(failed->toolTip(), failed->status().text);
    }
}

// Dismissing the done banner folds it away over a moment; the list below follows it up instead
// of jumping.
TEST_F(CleanViewTest, TheDoneBannerFoldsAwayWhenDismissed)
{
    AppState state;
    CleanView view(state);
    show(view);
    scan(view, state);
    click(button(view, QStringLiteral("Select the safe part")));
    click(button(view, QStringLiteral("Clean ") + Format::bytes(state.selectedJunk())));
    ASSERT_TRUE(runEventsUntil([&] { return state.phase() == AppPhase::done; }));
    auto* banner = view.findChild<DoneBanner*>();
    ASSERT_TRUE(banner->isVisible());

    Kit::setAnimationsEnabled(true);
    click(banner->findChild<QAbstractButton*>());
    EXPECT_NE(state.phase(), AppPhase::done);
    EXPECT_TRUE(banner->isVisible()) << "still folding";
    QSet<int> heights;
    ASSERT_TRUE(runEventsUntil([&] {
        heights.insert(banner->height());
        return banner->isHidden();
    }));
    EXPECT_TRUE(std::any_of(heights.begin(), heights.end(), [](int height) { return height > 0 && height < 48; }))
        << "heights seen: " << heights.size();
}

// The list scrolls with the slim indicator of the other screens: no arrow buttons for the
// card's rounded corner to cut.
TEST_F(CleanViewTest, TheListScrollsWithASlimIndicator)
{
    AppState state;
    CleanView view(state);
    show(view);
    scan(view, state);
    view.resize(1040, 400);
    runEventsUntil([] { return false; }, 50);
    auto* list = view.findChild<QScrollArea*>();
    ASSERT_TRUE(list);
    QScrollBar* bar = list->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_LE(bar->width(), 10);
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    for (QStyle::SubControl arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine})
        EXPECT_LE(bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar).height(), 0);
}

// The Clean screen follows the state, the disk and the duplicates, never the projects: a project's
// activity text, shown and cleared, repaints nothing of it, while a change of the state does.
TEST_F(CleanViewTest, AProjectChangeDoesNotRefreshTheScreen)
{
    // The free space stays put, so the state's timer has nothing to publish meanwhile.
    Platform::setVolumeSpaceForTesting(Platform::VolumeSpace {40'000'000'000, 100'000'000'000});
    AppState state;
    ProjectSteps steps = ProjectSteps::engine();
    steps.push = [](const ProjectInfo&) { return PushResult {true, {}}; };
    state.projectsStore().setProjectStepsForTesting(steps);
    CleanView view(state);
    show(view);
    scan(view, state);

    NavRow* duplicates = nullptr;
    for (NavRow* row : view.findChildren<NavRow*>()) {
        if (row->text() == QStringLiteral("Duplicates"))
            duplicates = row;
    }
    ASSERT_TRUE(duplicates && duplicates->isVisible());
    PaintCounter paints;
    duplicates->installEventFilter(&paints);
    const auto deliverPaints = [] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    deliverPaints();
    paints.count = 0;

    ProjectsStore& projects = state.projectsStore();
    int projectChanges = 0;
    QObject::connect(&projects, &ProjectsStore::changed, [&projectChanges] { ++projectChanges; });
    projects.pushProjectToGitHub({path("code/app"), "app", 1, {}});
    deliverPaints();
    ASSERT_TRUE(runEventsUntil([&] { return projects.projectActivity().isEmpty(); }));
    deliverPaints();
    EXPECT_GE(projectChanges, 2) << "the activity text was shown and cleared";
    EXPECT_EQ(paints.count, 0);

    state.setTab(AppTab::clean);
    deliverPaints();
    EXPECT_GT(paints.count, 0) << "a change of the state refreshes the screen";
}
