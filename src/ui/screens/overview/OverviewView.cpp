/*
 * Assembles the dashboard page from summary cards, tiles and a header, and fills its figures from
 * the stores. The constructor builds the page first, then connects changes of the state, disk and
 * apps stores to refresh(), which reads the stores afresh and rewrites the header and tiles; a
 * monitor change touches the subtitle alone. Viewport resizes go through eventFilter() to fit(),
 * which adds, adjusts or removes the insights row. Show and hide events lead to arrive() and
 * leave(), which hold one registration with the monitor store between them, tracked by
 * registered_.
 */
#include "ui/screens/overview/OverviewView.h"

#include "app/AppState.h"
#include "engine/clean/Support.h"
#include "platform/MachineName.h"
#include "stores/AIStore.h"
#include "stores/AppsStore.h"
#include "stores/DiskStore.h"
#include "stores/MonitorStore.h"
#include "ui/Theme.h"
#include "ui/components/BusyLabel.h"
#include "ui/components/HeaderControls.h"
#include "ui/components/KitButton.h"
#include "ui/components/Page.h"
#include "ui/components/ResultAnnouncer.h"
#include "ui/components/ScreenFrame.h"
#include "ui/components/ScrollIndicator.h"
#include "ui/components/StatTile.h"
#include "ui/screens/overview/AISummary.h"
#include "ui/screens/overview/CleanSummary.h"
#include "ui/screens/overview/Insights.h"
#include "ui/screens/overview/MonitorSummary.h"
#include "ui/screens/overview/OverviewDisplay.h"
#include "ui/screens/overview/SpaceCard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSpacing = 16;
constexpr int kCardRowMinimum = 318;
// What the content area holds besides the insights row: the space card, the three cards at
// their least, the tiles and the spacing between them.
constexpr double kBesideInsights = 620;
constexpr int kFewestRows = 3;
constexpr int kMostRows = 6;
constexpr int kBusyWidth = 260;

} // namespace

int OverviewView::insightRows(double height)
{
    // Takes off the other content, the extra gap the insights row brings and the panel's header;
    // what is left is divided into rows. At a height of 1000 that leaves 364 less the header.
    const double rows = (((height - kBesideInsights) - kSpacing) - Insights::panelHeader) / Insights::rowHeight;
    const int whole = static_cast<int>(std::trunc(rows));
    // Below three rows the insights are dropped, not shown shorter: 2.9 truncates to 2 and gives
    // 0, while 7.4 truncates to 7 and is capped at 6. A negative result from a small area ends up
    // as 0 too.
    if (whole < kFewestRows)
        return 0;
    return std::min(whole, kMostRows);
}

OverviewView::OverviewView(AppState& state, std::optional<QString> machineName, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , disk_(state.disk())
    , apps_(state.apps())
    , ai_(state.ai())
    , monitor_(state.monitor())
    , machine_(OverviewDisplay::machineName(machineName, Platform::machineDisplayName()))
    , volume_(Engine::volumeName())
{
    // subtitle() reads machine_ and volume_, so both must be set by now. The two make functions
    // run as arguments, in no guaranteed order and before page_ is assigned, so neither may use
    // page_ or what the other creates.
    page_ = new Page(QStringLiteral("square.grid.2x2"), QStringLiteral("Overview"), subtitle(), makeHeaderControls(),
                     makeContent());
    ScreenFrame::fill(this, page_);
    connect(&state_, &AppState::changed, this, &OverviewView::refresh);
    connect(&disk_, &DiskStore::changed, this, &OverviewView::refresh);
    connect(&apps_, &AppsStore::changed, this, &OverviewView::refresh);
    // The last scan's age moves on with the clock; the monitor's readings come often enough to
    // keep it current.
    connect(&monitor_, &MonitorStore::changed, this, [this] { page_->header()->setSubtitle(subtitle()); });
    // Needed once by hand: the label, button and tiles are created without their texts, and no
    // store need signal a change soon.
    refresh();

    auto* announcer = new ResultAnnouncer(this);
    // Both are functions so that phase and junk total are read when the announcer asks, not while
    // the view is being built.
    announcer->add([this] { return state_.phase() == AppPhase::scanning; },
                   [this] { return OverviewDisplay::scanFinished(state_.totalJunk()); });
    connect(&state_, &AppState::changed, announcer, &ResultAnnouncer::follow);
}

OverviewView::~OverviewView()
{
    // Gives the monitor registration back when the view is destroyed while shown; after an
    // ordinary leave it does nothing.
    leave();
}

QWidget* OverviewView::makeHeaderControls()
{
    busy_ = new BusyLabel({});
    // The label may carry the name of the task being scanned, so its width is capped to keep a
    // long one from crowding the header.
    busy_->setMaximumWidth(kBusyWidth);
    scanAll_ = new KitButton({}, QStringLiteral("magnifyingglass"), KitButton::Kind::primary);
    connect(scanAll_, &KitButton::clicked, this, &OverviewView::scanEverything);
    return headerControls({busy_, scanAll_});
}

QWidget* OverviewView::makeContent()
{
    auto* cards = new QHBoxLayout;
    cards->setSpacing(kSpacing);
    cards->addWidget(new CleanSummary(state_), 1);
    cards->addWidget(new MonitorSummary(state_, monitor_), 1);
    cards->addWidget(new AISummary(state_, ai_, monitor_), 1);

    auto* cardRow = new QWidget;
    cardRow->setLayout(cards);
    cards->setContentsMargins(0, 0, 0, 0);
    cardRow->setMinimumHeight(kCardRowMinimum);
    cardRow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    cleaned_ = new StatTile(QStringLiteral("Cleaned all time"), QStringLiteral("sparkles"), Theme::green, {}, {},
                            std::nullopt, 1);
    applications_ = new StatTile(QStringLiteral("Applications"), QStringLiteral("macwindow"), Theme::gray, {}, {},
                                 std::nullopt, 1);
    largeFiles_ = new StatTile(QStringLiteral("Large files"), QStringLiteral("doc.text"), Theme::amber, {}, {},
                               std::nullopt, 1);
    trash_ = new StatTile(QStringLiteral("Trash"), QStringLiteral("trash"), Theme::gray, {}, {}, std::nullopt, 1);
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(kSpacing);
    for (StatTile* tile : {cleaned_, applications_, largeFiles_, trash_})
        tiles->addWidget(tile, 1, Qt::AlignVCenter);

    column_ = new QWidget;
    columnLayout_ = new QVBoxLayout(column_);
    columnLayout_->setContentsMargins(0, 0, 0, 0);
    columnLayout_->setSpacing(kSpacing);
    columnLayout_->addWidget(new SpaceCard(state_));
    // The one entry with a stretch, so spare height goes to the cards. It sits at index 1, and
    // fit() relies on that order.
    columnLayout_->addWidget(cardRow, 1);
    columnLayout_->addLayout(tiles);

    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    // Tab goes on to the controls inside; the area scrolls to each.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    new ScrollIndicator(*scroll_);
    // The area sizes the column to the viewport but not below the column's minimum height, which
    // fit() sets. A column needing more than that scrolls.
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(column_);
    scroll_->viewport()->setAutoFillBackground(false);
    column_->setAutoFillBackground(false);
    // The viewport's own size is what counts for fit(), so it is watched directly instead of this
    // view's resizes, which include the header.
    scroll_->viewport()->installEventFilter(this);
    scroll_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return scroll_;
}

bool OverviewView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize)
        fit();
    // The resize is observed, not consumed: the base class decides the result, so the viewport
    // still handles its event.
    return QWidget::eventFilter(watched, event);
}

void OverviewView::fit()
{
    // The column is at least as high as the area it scrolls in, so the card row takes any
    // height left over; the insights row comes and goes with that height.
    const int height = scroll_->viewport()->height();
    column_->setMinimumHeight(height);
    const int rows = insightRows(height);
    if (rows == 0) {
        // Deleting the widget also takes it out of the layout, and deleting null is harmless when
        // there was no row. The pointer must be cleared, as insights() hands it out and the next
        // fit() tests it.
        delete insights_;
        insights_ = nullptr;
        return;
    }
    if (insights_) {
        insights_->setRows(rows);
        return;
    }
    insights_ = new Insights(state_, disk_, apps_, rows);
    // Index 2 lies after the space card (0) and the card row (1), which pushes the tiles to 3. The
    // layout also gives the new widget its parent, column_.
    columnLayout_->insertWidget(2, insights_);
}

QString OverviewView::subtitle() const
{
    return OverviewDisplay::subtitle(machine_, volume_, state_.lastScan());
}

void OverviewView::scanEverything()
{
    state_.startScan();
    disk_.measure();
    apps_.scan();
    ai_.scanDisk();
}

void OverviewView::refresh()
{
    page_->header()->setSubtitle(subtitle());
    // No value means nothing is running: the label is hidden and keeps its old text, which is
    // replaced before it is shown with a new one.
    const std::optional<QString> busy
        = OverviewDisplay::busyText(state_.phase(), state_.scanningTaskName(), disk_.measuring());
    busy_->setVisible(busy.has_value());
    if (busy)
        busy_->setText(*busy);
    scanAll_->setTitle(OverviewDisplay::scanAllTitle(state_.hasScanned()));
    scanAll_->setEnabled(OverviewDisplay::scanAllEnabled(state_.phase(), disk_.measuring()));

    const auto show = [](StatTile* tile, const OverviewDisplay::TileTexts& texts) {
        tile->setValue(texts.value);
        tile->setDetail(texts.detail);
    };
    show(cleaned_, OverviewDisplay::cleanedAllTime(state_.cleanedAllTime(), state_.cleanUps()));
    show(applications_, OverviewDisplay::applications(apps_.apps(), apps_.scanned(), apps_.scanning()));
    show(largeFiles_,
         OverviewDisplay::largeFiles(disk_.index(), disk_.largeFiles(), disk_.largeFilesBytes(),
                                     disk_.largeThreshold()));
    show(trash_, OverviewDisplay::trash(state_.hasScanned(), state_.sizes()));
}

void OverviewView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt also sends a show event when a minimised window returns. hideEvent() did not leave in
    // that case, so registered_ is still true and arrive() stops at its first check.
    arrive();
}

void OverviewView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A screen still visible to Qt was only unmapped with its window (minimised, say): it has
    // not been left.
    if (isVisible())
        return;
    leave();
}

void OverviewView::arrive()
{
    // Keeps addClient() and removeClient() strictly paired, however many show events come in a
    // row.
    if (registered_)
        return;
    registered_ = true;
    monitor_.addClient();
    ai_.refreshLive();
    // Before a first scan nothing further is started on arrival; that is left to the button. After
    // one, the apps and AI scans run just where their results are still missing, so coming back to
    // the screen does not repeat them.
    if (!state_.hasScanned())
        return;
    if (!apps_.scanned())
        apps_.scan();
    if (!ai_.diskScanned())
        ai_.scanDisk();
}

void OverviewView::leave()
{
    if (!registered_)
        return;
    registered_ = false;
    monitor_.removeClient();
}
