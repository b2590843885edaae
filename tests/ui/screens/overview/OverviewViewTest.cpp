/*
 * Runs the overview screen over a real AppState whose stores scan and sample in the background.
 * The tests show, hide, resize or click the view and pump the event loop until a condition holds.
 * Showing the view is itself a trigger: it takes an AI sample, and it starts the app survey and
 * the AI disk scan when a finished scan is on record and they have not run yet. The state lives on
 * each test's stack, so work that a test started has to end before the test returns, which is what
 * settle() is for.
 */
#include "ui/screens/overview/OverviewView.h"
#include "app/AppState.h"
#include "app/CommandLine.h"
#include "engine/clean/Support.h"
#include "platform/Defaults.h"
#include "platform/MachineName.h"
#include "stores/AIStore.h"
#include "stores/AppsStore.h"
#include "stores/DiskStore.h"
#include "stores/MonitorStore.h"
#include "support/EventLoop.h"
#include "ui/Theme.h"
#include "ui/WidgetTest.h"
#include "ui/components/KitText.h"
#include "ui/components/LinkButton.h"
#include "ui/components/Page.h"
#include "ui/components/kit/Transition.h"
#include "ui/screens/overview/Insights.h"
#include "ui/screens/overview/MonitorSummary.h"
#include "ui/screens/overview/OverviewDisplay.h"
#include "ui/screens/overview/RollingBytes.h"
#include "ui/screens/overview/SpaceCard.h"

#include <QFontMetricsF>
#include <QVBoxLayout>

#include <cmath>

using ScreenProbe::button;
using ScreenProbe::click;

class OverviewViewTest : public WidgetTest {
protected:
    // Saves a finished scan, so that the next state starts with it as if from an earlier launch.
    static void saveScan()
    {
        // Has to run before the AppState is built, since hasScanned() is expected to be true
        // straight after construction.
        Platform::Defaults::set("lastScanSizes", QVariantMap {{"trash", 4096.0}});
        Platform::Defaults::set("lastScanDate", QDateTime::currentDateTimeUtc());
    }

    // The scans run side by side and end in no fixed order, so all the flags are asked together.
    static bool settled(AppState& state)
    {
        return !state.isBusy() && !state.disk().measuring() && !state.apps().scanning() && !state.ai().diskScanning()
            && !state.ai().sampling();
    }

    // The work a test started ends before its stores go.
    static void settle(AppState& state)
    {
        // An ASSERT in a helper returns from the helper only: on a timeout the test is marked as
        // failed but runs on.
        ASSERT_TRUE(runEventsUntil([&] { return settled(state); }, 60000));
    }
};

TEST_F(OverviewViewTest, BeforeAnyScanShowingStartsNeitherTheSurveyNorTheAIScan)
{
    AppState state;
    OverviewView view(state, std::nullopt);
    view.resize(1180, 728);
    view.show();
    EXPECT_FALSE(state.apps().scanning());
    EXPECT_FALSE(state.ai().diskScanning());
    // The AI sample does not wait for a first scan. The survey and the disk scan do, and both are
    // still undone once everything has settled.
    EXPECT_TRUE(state.ai().sampling());
    EXPECT_TRUE(view.subtitle().endsWith("not scanned yet"));
    EXPECT_TRUE(button(view, "Scan this computer"));
    settle(state);
    EXPECT_FALSE(state.apps().scanned());
    EXPECT_FALSE(state.ai().diskScanned());
}

TEST_F(OverviewViewTest, ARestoredScanStartsEachScanOnce)
{
    saveScan();
    AppState state;
    ASSERT_TRUE(state.hasScanned());
    OverviewView view(state, std::nullopt);
    view.show();
    EXPECT_TRUE(state.apps().scanning());
    EXPECT_TRUE(state.ai().diskScanning());
    settle(state);
    ASSERT_TRUE(state.apps().scanned());
    ASSERT_TRUE(state.ai().diskScanned());

    // Both results are in by now, so showing the view again must start neither scan.
    view.hide();
    view.show();
    EXPECT_FALSE(state.apps().scanning());
    EXPECT_FALSE(state.ai().diskScanning());
    EXPECT_TRUE(button(view, "Scan again"));
    settle(state);
}

TEST_F(OverviewViewTest, ShowingAgainWhileASampleIsInFlightTakesNoSecond)
{
    AppState state;
    int applied = 0;
    // Connected before the view exists, so that the first sample is counted too.
    QObject::connect(&state.ai(), &AIStore::changed, [&] { ++applied; });
    OverviewView view(state, std::nullopt);
    view.show();
    ASSERT_TRUE(state.ai().sampling());
    view.hide();
    view.show();
    ASSERT_TRUE(runEventsUntil([&] { return !state.ai().sampling(); }));
    // A second sample would have been applied by now too.
    runEventsUntil([] { return false; }, 1500);
    EXPECT_EQ(applied, 1);
}

TEST_F(OverviewViewTest, ShowingAndHidingMovesTheMonitorClientsByOne)
{
    AppState state;
    MonitorStore& monitor = state.monitor();
    {
        // The screen inside a window, as when the window hides to the tray and comes back.
        QWidget window;
        auto* view = new OverviewView(state, std::nullopt);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(view);
        EXPECT_EQ(monitor.clients(), 0);
        // The view is shown through its window here and by its own show() further down; either way
        // it counts as one client.
        window.show();
        EXPECT_EQ(monitor.clients(), 1);
        window.hide();
        EXPECT_EQ(monitor.clients(), 0);
        window.show();
        EXPECT_EQ(monitor.clients(), 1);
        view->hide();
        EXPECT_EQ(monitor.clients(), 0);
        view->show();
        EXPECT_EQ(monitor.clients(), 1);
    }
    // The window left its block while shown and took the view with it, so the client had to be
    // given back then. The extra removeClient() checks that the count stops at 0.
    EXPECT_EQ(monitor.clients(), 0);
    monitor.removeClient();
    EXPECT_EQ(monitor.clients(), 0);
    settle(state);
}

TEST_F(OverviewViewTest, ScanAllStartsTheFourScansAndWaitsForTheCatalogAndTheDisk)
{
    makeFile("Downloads/big.bin", 4096);
    AppState state;
    OverviewView view(state, std::nullopt);
    view.resize(1180, 728);
    view.show();
    settle(state);

    KitButton* scanAll = button(view, "Scan this computer");
    click(scanAll);
    EXPECT_EQ(state.phase(), AppPhase::scanning);
    EXPECT_TRUE(state.disk().measuring());
    EXPECT_TRUE(state.apps().scanning());
    EXPECT_TRUE(state.ai().diskScanning());
    EXPECT_FALSE(scanAll->isEnabled());

    // The catalog may finish before or after the disk, so the checks for measuring apply only if
    // the disk is still at it.
    ASSERT_TRUE(runEventsUntil([&] { return state.phase() == AppPhase::review || !state.isBusy(); }, 60000));
    if (state.disk().measuring()) {
        EXPECT_FALSE(scanAll->isEnabled());
        EXPECT_TRUE(ScreenProbe::shows(view, "Measuring the disk\u2026"));
    }
    settle(state);
    // The pointer found under the old title still serves, as the same button gets the new title.
    EXPECT_TRUE(scanAll->isEnabled());
    EXPECT_TRUE(button(view, "Scan again"));
}

TEST_F(OverviewViewTest, SubtitleNamesTheMachine)
{
    AppState state;
    // In the second case the option has no value after it and counts as not given, so the
    // machine's own name is used.
    const struct {
        QStringList arguments;
        std::optional<QString> machine;
        QString start;
    } cases[] = {
        {{"brimwick", "--machine-name", "Test Box"}, "host", "Test Box \u00B7 "},
        {{"brimwick", "--machine-name"}, "host", "host \u00B7 "},
        {{"brimwick"}, std::nullopt, "This Computer \u00B7 "},
    };
    for (const auto& c : cases) {
        // The name is set before the view that shows it is built. These views are never shown, so
        // there is no work to wait for.
        Platform::setMachineDisplayNameForTesting(c.machine);
        const OverviewView view(state, CommandLine::parse(c.arguments).machineName);
        EXPECT_TRUE(view.subtitle().startsWith(c.start)) << view.subtitle().toStdString();
    }
}

TEST_F(OverviewViewTest, TheInsightsRowComesWithTheHeight)
{
    AppState state;
    OverviewView view(state, std::nullopt);
    view.resize(1180, 728);
    view.show();
    QCoreApplication::processEvents();
    // insights() is null while there is no room for the row: insightRows() gives 0 at a height of
    // 728 and 6 at 1100. Shrinking the view takes the row away again, so a pointer to it must not
    // be kept across a resize.
    EXPECT_FALSE(view.insights());
    view.resize(1180, 1100);
    QCoreApplication::processEvents();
    ASSERT_TRUE(view.insights());
    EXPECT_EQ(view.insights()->rows(), 6);
    EXPECT_EQ(view.insights()->height(), Insights::heightFor(6));
    view.resize(1180, 728);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.insights());
    settle(state);
}

TEST_F(OverviewViewTest, LinksOpenTheirScreens)
{
    AppState state;
    OverviewView view(state, std::nullopt);
    view.resize(1180, 1100);
    view.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(view.insights());
    const QList<LinkButton*> links = view.insights()->findChildren<LinkButton*>();
    ASSERT_EQ(links.size(), 3);
    const AppTab tabs[] = {AppTab::disk, AppTab::apps, AppTab::largeFiles};
    for (int i = 0; i < 3; ++i) {
        // Going back to the overview each time keeps a dead link from passing on the tab that the
        // link before it opened.
        state.setTab(AppTab::overview);
        click(links.at(i));
        EXPECT_EQ(state.tab(), tabs[i]);
    }

    // The 1-point line between two readings is part of the card's one button.
    state.setTab(AppTab::overview);
    MonitorSummary* monitor = view.findChild<MonitorSummary*>();
    ASSERT_TRUE(monitor);
    QWidget* area = nullptr;
    for (QWidget* child : monitor->findChildren<QWidget*>()) {
        // The hand cursor and the width tell the clickable area from smaller children. The loop
        // does not stop at a match, so the last one counts.
        if (child->cursor().shape() == Qt::PointingHandCursor && child->width() > 100)
            area = child;
    }
    ASSERT_TRUE(area);
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(area->width() / 2, area->height() / 4));
    EXPECT_EQ(state.tab(), AppTab::monitor);
    settle(state);
}

// The free figure is as wide as what it shows: a narrower figure leaves no gap before "free of
// …" once it has rolled in, and the two stand on one baseline.
TEST_F(OverviewViewTest, TheFreeFigureFitsItsValueAndSharesTheBaselineOfItsTotal)
{
    const QFontMetricsF figure(Font::system(30, QFont::Black, true));
    RollingBytes rolling;
    rolling.setText("264.12 GB");
    rolling.setText("1 GB");
    // The width is rounded up to whole points, so the text is not cut by a fraction.
    EXPECT_EQ(rolling.sizeHint().width(), int(std::ceil(figure.horizontalAdvance("1 GB"))));

    Kit::setAnimationsEnabled(true);
    rolling.show();
    rolling.setText("264.12 GB");
    rolling.setText("1 GB");
    EXPECT_EQ(rolling.sizeHint().width(), int(std::ceil(figure.horizontalAdvance("264.12 GB"))))
        << "both figures fit while they roll";
    // EXPECT and not ASSERT: after a failure the test must still reach the line that turns
    // animations off.
    EXPECT_TRUE(
        runEventsUntil([&] { return rolling.sizeHint().width() == int(std::ceil(figure.horizontalAdvance("1 GB"))); }));
    Kit::setAnimationsEnabled(false);

    AppState state;
    SpaceCard card(state);
    card.resize(1000, card.sizeHint().height());
    card.show();
    QApplication::processEvents();
    // Takes the text as centred in its widget. With a widget 40 high, a line height of 36 and an
    // ascent of 28, the baseline is 2 + 28 = 30 below the widget's top.
    const auto baseline = [&](const QWidget& text) {
        const QFontMetricsF metrics(text.font());
        const qreal top = text.mapTo(&card, QPoint()).y() + (text.height() - metrics.height()) / 2;
        return top + metrics.ascent();
    };
    const RollingBytes* free = card.findChild<RollingBytes*>();
    const QList<KitText*> texts = card.findChildren<KitText*>();
    const auto total = std::find_if(texts.begin(), texts.end(),
                                    [](const KitText* text) { return text->text().startsWith("free of "); });
    ASSERT_TRUE(free);
    ASSERT_NE(total, texts.end());
    // Widget positions are whole numbers and font metrics are not, so a difference of less than
    // one point is allowed.
    EXPECT_NEAR(baseline(*free), baseline(**total), 0.75);
}

// The subtitle's "last scan …" is drawn again whenever the monitor publishes, so its age keeps
// up with the clock while the Overview stays open.
TEST_F(OverviewViewTest, TheSubtitleIsDrawnAgainWhenTheMonitorPublishes)
{
    saveScan();
    AppState state;
    OverviewView view(state, QStringLiteral("Test Box"));
    view.resize(1180, 728);
    view.show();
    const QString subtitle
        = OverviewDisplay::subtitle(QStringLiteral("Test Box"), Engine::volumeName(), state.lastScan());
    PageHeader* header = view.findChild<PageHeader*>();
    ASSERT_TRUE(header);
    // A text the view does not write itself: if it were still there after changed(), the subtitle
    // would not have been drawn again.
    header->setSubtitle(QStringLiteral("as it was a minute ago"));
    emit state.monitor().changed();
    EXPECT_TRUE(ScreenProbe::shows(view, subtitle)) << subtitle.toStdString();
    settle(state);
}
