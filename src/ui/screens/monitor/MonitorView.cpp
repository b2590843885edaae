/*
 * Puts the Monitor screen together and ties the store's sampling to whether the screen is open.
 * The constructor builds the header and content, then a change in either the store or the app
 * state leads to refresh, which updates the header, the disk tile and the banner; the other tiles
 * follow the store themselves. Showing the screen registers it as a client and starts the process
 * readings, and leaving it undoes both. The flag registered_ keeps these two steps paired.
 */
#include "ui/screens/monitor/MonitorView.h"

#include "app/AppState.h"
#include "stores/MonitorStore.h"
#include "ui/components/HeaderControls.h"
#include "ui/components/KitButton.h"
#include "ui/components/Page.h"
#include "ui/components/ScreenFrame.h"
#include "ui/screens/monitor/MonitorDisplay.h"
#include "ui/screens/monitor/MonitorHeader.h"
#include "ui/screens/monitor/MonitorTiles.h"
#include "ui/screens/monitor/ProcessPanel.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Equal stretch gives the tiles of a row equal shares of the spare width. The row owns the tiles
// once they are in its layout.
QWidget* tileRow(const QList<QWidget*>& tiles)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (QWidget* tile : tiles)
        layout->addWidget(tile, 1);
    return row;
}

} // namespace

MonitorView::MonitorView(AppState& state, MonitorStore& monitor, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , monitor_(monitor)
{
    // The two make functions also set the members that refresh uses, so refresh may run only after
    // this. They run in no fixed order as arguments, so neither may rely on the other.
    page_ = new Page(QStringLiteral("waveform.path.ecg"), QStringLiteral("Monitor"), subtitle(), makeHeaderControls(),
                     makeContent());
    ScreenFrame::fill(this, page_);
    connect(&monitor_, &MonitorStore::changed, this, &MonitorView::refresh);
    connect(&state_, &AppState::changed, this, &MonitorView::refresh);
    refresh();
}

MonitorView::~MonitorView()
{
    // Needed when the screen is destroyed while open: by the time QWidget's destructor runs, the
    // hideEvent override is no longer reached, and the store would keep counting this client.
    leave();
}

QWidget* MonitorView::makeHeaderControls()
{
    health_ = new HealthBadge(monitor_.health());
    // A button's symbol is fixed, so each form is its own button and only one shows.
    pause_ = new KitButton(MonitorDisplay::pauseTitle(false), MonitorDisplay::pauseIcon(false),
                           KitButton::Kind::secondary);
    resume_
        = new KitButton(MonitorDisplay::pauseTitle(true), MonitorDisplay::pauseIcon(true), KitButton::Kind::secondary);
    // Both buttons share this, as it flips whatever the store holds. The reschedule comes after
    // the flag is set, so that it works with the new state.
    const auto flip = [this] {
        monitor_.setPaused(!monitor_.paused());
        monitor_.reschedule();
    };
    connect(pause_, &KitButton::clicked, this, flip);
    connect(resume_, &KitButton::clicked, this, flip);
    auto* refreshNow = new IconButton(QStringLiteral("arrow.clockwise"), QStringLiteral("Refresh now"));
    connect(refreshNow, &IconButton::clicked, &monitor_, &MonitorStore::refresh);

    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(health_, 0, Qt::AlignVCenter);
    row->addWidget(pause_, 0, Qt::AlignVCenter);
    row->addWidget(resume_, 0, Qt::AlignVCenter);
    row->addWidget(refreshNow, 0, Qt::AlignVCenter);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

QWidget* MonitorView::makeContent()
{
    disk_ = new DiskTile;
    banner_ = new LowDiskBanner;
    connect(banner_, &LowDiskBanner::scan, this, [this] { state_.setTab(AppTab::clean); });

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(tileRow({new CPUTile(monitor_), new GPUTile(monitor_), new MemoryTile(monitor_), disk_}));
    column->addWidget(tileRow(
        {new NetworkTile(monitor_), new BatteryTile(monitor_), new UptimeTile(monitor_), new SpeedTestTile(monitor_)}));
    column->addWidget(banner_);
    // The stretch of 1 gives the process panel the height that the tiles and banner leave over.
    column->addWidget(new ProcessPanel(monitor_, sort_), 1);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return content;
}

// Also called while the page is being built, so it must not use page_ or the header widgets.
QString MonitorView::subtitle() const
{
    const double uptime = MonitorDisplay::uptimeSeconds(monitor_.bootTime(), QDateTime::currentDateTimeUtc());
    return MonitorDisplay::subtitle(monitor_.modelName(), uptime, monitor_.paused());
}

double MonitorView::diskFree() const
{
    return MonitorDisplay::freeFraction(state_.freeSpace(), state_.totalSpace());
}

void MonitorView::refresh()
{
    page_->header()->setSubtitle(subtitle());
    health_->setHealth(monitor_.health());
    // Opposite conditions on the same flag, so one of the two buttons is always hidden.
    pause_->setVisible(!monitor_.paused());
    resume_->setVisible(monitor_.paused());
    disk_->setSpace(state_.freeSpace(), state_.totalSpace(), state_.usedSpace());
    banner_->setVisible(MonitorDisplay::showsLowDiskBanner(diskFree()));
}

void MonitorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    arrive();
}

void MonitorView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A screen still visible to Qt was only unmapped with its window (minimised, say): it has not
    // been left, and the readings go on as before.
    if (isVisible())
        return;
    leave();
}

void MonitorView::arrive()
{
    // Qt can send a show event again without the screen having been left, for example when a
    // minimised window returns. Without this check the client would be added twice but removed
    // once.
    if (registered_)
        return;
    registered_ = true;
    monitor_.addClient();
    monitor_.startProcesses();
}

void MonitorView::leave()
{
    // Both hideEvent and the destructor come here, so the second call must do nothing. A screen
    // that was never shown has nothing to undo either.
    if (!registered_)
        return;
    registered_ = false;
    monitor_.stopProcesses();
    monitor_.removeClient();
    // A pause does not outlast the visit: the next time the screen opens, readings run again. The
    // reschedule comes last, after the client is gone and the pause is cleared.
    monitor_.setPaused(false);
    monitor_.reschedule();
}
