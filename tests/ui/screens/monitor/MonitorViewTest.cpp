/*
 * Drives the monitor screen over a fake store: the fixture opens the view in its own window, and
 * the tests click, hide it or script readings, then check the texts shown, the store's client
 * counts and what the fake recorded. The record is shared by the test and the fake, so a reading
 * has to be in its script before a refresh can take it. Pending work and events are pumped by hand
 * through settle(). The last test checks the geometry of the history line without the fixture.
 */
#include "ui/screens/monitor/MonitorView.h"

#include "app/AppState.h"
#include "platform/Volume.h"
#include "support/FakeMonitor.h"
#include "ui/components/Rule.h"
#include "ui/components/ScrollColumn.h"
#include "ui/components/Segmented.h"
#include "ui/screens/monitor/MonitorHeader.h"
#include "ui/screens/monitor/ProcessPanel.h"
#include "ui/screens/monitor/ProcessRow.h"
#include "ui/screens/monitor/Tile.h"

#include "ui/WidgetTest.h"

#include <QVBoxLayout>

using namespace ScreenProbe;

namespace {

// The id gets its "cli:" prefix even when an appPath is given, so in these tests appPath alone
// tells an app from a command-line process.
SystemProbe::ProcessGroup group(const QString& name, double cpu, qint64 memory, int count = 1,
                                std::optional<QString> appPath = std::nullopt)
{
    return {QStringLiteral("cli:") + name, name, appPath, count, cpu, memory};
}

} // namespace

class MonitorViewTest : public WidgetTest {
protected:
    // The view is built on the store and the state, so the window that owns it goes first, then
    // the store, then the state. Left to the member destructors, this would happen only after
    // WidgetTest::TearDown().
    void TearDown() override
    {
        window.reset();
        monitor.reset();
        state.reset();
        WidgetTest::TearDown();
    }

    // The screen in a window of its own, shown, over a store of scripted readings and a home
    // volume with `free` of 1000 bytes free.
    void open(qint64 free = 500)
    {
        // The volume figures are set before the state and the view exist, so the first display
        // already uses them. A test may call open() again: the old window and store go before the
        // state they were built over is replaced.
        Platform::setVolumeSpaceForTesting(Platform::VolumeSpace {free, 1000});
        window.reset();
        monitor.reset();
        record = std::make_shared<MonitorRecord>();
        state = std::make_unique<AppState>();
        monitor = makeFakeMonitor(record);
        window = std::make_unique<QWidget>();
        auto* fill = new QVBoxLayout(window.get());
        fill->setContentsMargins(0, 0, 0, 0);
        view = new MonitorView(*state, *monitor);
        fill->addWidget(view);
        window->resize(1180, 860);
        window->show();
        settle();
    }

    void settle()
    {
        // The store's work ends first and the events it leaves are delivered after it; the other
        // way round, a check could read the screen too early.
        monitor->finishPendingWork();
        QApplication::processEvents();
    }

    // The next sample carries this process table.
    void sampleProcesses(const QList<SystemProbe::ProcessGroup>& table)
    {
        SystemSampler::Snapshot snapshot = fullReading();
        snapshot.processes = table;
        // The script must hold the snapshot before refresh() asks for a reading.
        record->script.push_back(snapshot);
        monitor->refresh();
        settle();
    }

    ProcessPanel& panel() const { return *view->findChild<ProcessPanel*>(); }

    QStringList rowNames() const
    {
        // Rows added to a shown list show themselves once the event loop runs.
        QApplication::processEvents();
        QStringList names;
        for (const ProcessRow* row : panel().shownRows())
            names.append(shownTexts(*row).first());
        return names;
    }

    std::shared_ptr<MonitorRecord> record;
    std::unique_ptr<AppState> state;
    std::unique_ptr<MonitorStore> monitor;
    std::unique_ptr<QWidget> window;
    // Owned by the window through its layout, so it dangles once the window is reset.
    MonitorView* view = nullptr;
};

TEST_F(MonitorViewTest, ShowingTheScreenStartsSamplingWithTheProcessTable)
{
    open();
    EXPECT_EQ(monitor->clients(), 1);
    EXPECT_EQ(monitor->processClients(), 1);
    EXPECT_TRUE(monitor->sampling());
    EXPECT_EQ(record->processSwitches, QList<bool> {true});
    EXPECT_TRUE(view->subtitle().endsWith(" · every 3s")) << view->subtitle().toStdString();
    EXPECT_TRUE(shows(*view, "Reading processes…"));
}

TEST_F(MonitorViewTest, PauseAndResume)
{
    open();
    click(button(*view, "Pause"));
    settle();
    EXPECT_TRUE(monitor->paused());
    EXPECT_FALSE(record->running);
    EXPECT_TRUE(view->subtitle().endsWith(" · paused")) << view->subtitle().toStdString();
    EXPECT_FALSE(button(*view, "Pause"));
    EXPECT_TRUE(shows(*view, "Paused"));

    click(button(*view, "Resume"));
    settle();
    EXPECT_FALSE(monitor->paused());
    EXPECT_TRUE(record->running);
    EXPECT_TRUE(view->subtitle().endsWith(" · every 3s")) << view->subtitle().toStdString();
    EXPECT_TRUE(button(*view, "Pause"));
}

TEST_F(MonitorViewTest, LowDiskBannerOnlyBelowTenPercentFreeBetweenTilesAndPanel)
{
    // 100 of 1000 bytes is exactly 10 % and raises no banner; 99, which is 9.9 %, does.
    open(100);
    EXPECT_FALSE(view->banner()->isVisible());

    open(99);
    ASSERT_TRUE(view->banner()->isVisible());
    EXPECT_TRUE(shows(*view, "You are low on disk space. "));
    const int bannerTop = view->banner()->mapTo(view, QPoint(0, 0)).y();
    const int panelTop = panel().mapTo(view, QPoint(0, 0)).y();
    int lowestTile = 0;
    for (const Tile* tile : view->findChildren<Tile*>())
        lowestTile = std::max(lowestTile, tile->mapTo(view, QPoint(0, tile->height())).y());
    EXPECT_LT(lowestTile, bannerTop);
    EXPECT_LT(bannerTop + view->banner()->height(), panelTop);
}

TEST_F(MonitorViewTest, ScanForClutterOpensTheCleanScreenWithoutScanning)
{
    open(50);
    click(button(*view, "Scan for clutter"));
    EXPECT_EQ(state->tab(), AppTab::clean);
    EXPECT_EQ(state->phase(), AppPhase::idle);
}

TEST_F(MonitorViewTest, LeavingWhilePausedEndsThePauseAndGivesEverythingBack)
{
    open();
    monitor->addClient(); // another screen that shows readings
    click(button(*view, "Pause"));
    view->hide();
    settle();
    // The count goes from 2 to 1, so the other client still wants readings; a pause that outlived
    // this screen would leave it with a stopped sampler.
    EXPECT_FALSE(monitor->paused());
    EXPECT_EQ(monitor->clients(), 1);
    EXPECT_EQ(monitor->processClients(), 0);
    EXPECT_TRUE(record->running);

    view->show();
    settle();
    EXPECT_EQ(monitor->clients(), 2);
    EXPECT_TRUE(button(*view, "Pause"));
}

TEST_F(MonitorViewTest, TheWindowHiddenToTheTrayStopsSamplingAndMinimisingDoesNot)
{
    open();
    window->hide();
    settle();
    EXPECT_EQ(monitor->clients(), 0);
    EXPECT_EQ(monitor->processClients(), 0);
    EXPECT_FALSE(record->running);

    window->show();
    settle();
    EXPECT_EQ(monitor->clients(), 1);

    window->showMinimized();
    settle();
    EXPECT_EQ(monitor->clients(), 1);
    window->showNormal();
    settle();
    EXPECT_EQ(monitor->clients(), 1);

    // Deleting a shown view has to give back both clients, as hiding does. The view leaves its
    // parent on deletion, so the window does not delete it again.
    delete view;
    EXPECT_EQ(monitor->clients(), 0);
    EXPECT_EQ(monitor->processClients(), 0);
}

TEST_F(MonitorViewTest, TilesWithoutGpuAndBatteryReadings)
{
    open();
    SystemSampler::Snapshot reading = fullReading();
    reading.gpu.reset();
    record->script.push_back(reading);
    monitor->refresh();
    settle();
    EXPECT_TRUE(shows(*view, "\u2013"));
    EXPECT_TRUE(shows(*view, "Not reported by this computer"));
    EXPECT_TRUE(shows(*view, "No battery"));
    EXPECT_TRUE(shows(*view, "This computer runs on mains power."));
    EXPECT_TRUE(shows(*view, "Cloudflare · about 6 seconds"));
    EXPECT_TRUE(button(*view, "Run"));
}

TEST_F(MonitorViewTest, ProcessPanelShowsNineRowsInTheChosenOrder)
{
    open();
    QList<SystemProbe::ProcessGroup> table;
    // From p00 to p11 cpu rises from 0 to 11 while memory falls from 100 to 89. The nine rows are
    // therefore p11 to p03 by cpu and p00 to p08 by memory, which leaves p11 out.
    for (int i = 0; i < 12; ++i)
        table.append(group(QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0')), i, 100 - i));
    table.append(group("apple", 0.5, 0));
    table.append(group("Zed", 0.5, 0));
    sampleProcesses(table);
    EXPECT_EQ(rowNames().size(), 9);
    EXPECT_EQ(rowNames().first(), "p11");

    view->findChild<Segmented*>()->setSelection(int(ProcessSort::memory));
    EXPECT_EQ(rowNames().first(), "p00");
    EXPECT_FALSE(rowNames().contains("p11"));

    // The two tie on cpu and memory, and Zed still comes first though given second, as in a
    // case-sensitive order of names.
    sampleProcesses({group("apple", 1, 5), group("Zed", 1, 5)});
    EXPECT_EQ(rowNames(), (QStringList {"Zed", "apple"}));
    EXPECT_TRUE(shows(*view, "APPS AND PROCESSES · TOP 9"));
}

TEST_F(MonitorViewTest, ProcessRowsBarsAndTexts)
{
    open();
    sampleProcesses({group("busy", 250, 0, 3), group("half", 125, 0), group("even", 50, 0),
                     group("under", 49.9, 0, 1, "/usr/share/applications/under.desktop")});
    const QList<ProcessRow*> rows = panel().shownRows();
    ASSERT_EQ(rows.size(), 4);
    // Bars are scaled to the busiest row and not to 100 %: 250 fills the bar and 125 is half of
    // it. The colour goes by the cpu figure itself, amber at 50 and accent at 49.9.
    EXPECT_DOUBLE_EQ(rows[0]->cpuBar().fraction(), 1.0);
    EXPECT_DOUBLE_EQ(rows[1]->cpuBar().fraction(), 0.5);
    EXPECT_EQ(rows[2]->cpuBar().color(), Theme::amber);
    EXPECT_EQ(rows[3]->cpuBar().color(), Theme::accent);
    for (const ProcessRow* row : rows) {
        EXPECT_EQ(row->memoryBar().fraction(), 0);
        EXPECT_TRUE(shows(*row, "0 KB"));
    }
    EXPECT_TRUE(shows(*rows[0], "×3"));
    EXPECT_TRUE(shows(*rows[0], "Command-line process"));
    EXPECT_FALSE(shows(*rows[1], "×1"));
    EXPECT_FALSE(shows(*rows[3], "Command-line process"));
    EXPECT_TRUE(shows(*rows[0], "250%"));

    // A rule between rows, none under the last.
    const QList<Rule*> rules = panel().list()->widget()->findChildren<Rule*>();
    EXPECT_EQ(rules.size(), 3);
}

TEST_F(MonitorViewTest, ThePanelKeepsItsRowsWhilePausedAndEmptiesWhenTheScreenIsLeft)
{
    open();
    sampleProcesses({group("make", 10, 10)});
    click(button(*view, "Pause"));
    EXPECT_EQ(rowNames(), QStringList {"make"});

    view->hide();
    // There is no settle() before this check: hiding has to empty the table at once.
    EXPECT_TRUE(monitor->processes().isEmpty());
}

TEST(MonitorHistory, TheLineGrowsInFromTheRightEdge)
{
    History strip(Theme::amber);
    strip.resize(590, 22);
    // 60 samples fill the 590 points with 59 steps of 10. 31 samples take 30 steps, so the line is
    // 300 wide and starts at 290; a single sample has no step and gives width 0 at the right edge;
    // 61 are held to the area of 60.
    const std::pair<int, QRect> cases[] = {
        {31, QRect(290, 0, 300, 22)},
        {60, QRect(0, 0, 590, 22)},
        {61, QRect(0, 0, 590, 22)},
        {1, QRect(590, 0, 0, 22)},
    };
    for (const auto& [count, area] : cases) {
        strip.set(QList<double>(count, 0.5), 1.0);
        EXPECT_EQ(strip.lineArea(), area) << count;
    }
}
