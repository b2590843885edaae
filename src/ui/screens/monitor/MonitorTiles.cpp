/*
 * Builds the Monitor tiles and keeps them in step with the readings. Seven of them work alike: the
 * constructor creates the parts, adds them from top to bottom, connects the store's change signal
 * to refresh and calls refresh once, so the tile is filled before the first signal. From then on
 * refresh reads the store afresh and sets the parts again, with nothing remembered in between. The
 * disk tile has no store and is fed through setSpace. Wording, colours and scales come from
 * MonitorDisplay, so a changed rule belongs there.
 */
#include "ui/screens/monitor/MonitorTiles.h"

#include "engine/clean/Engine.h"
#include "engine/common/Format.h"
#include "stores/MonitorStore.h"
#include "ui/Theme.h"
#include "ui/components/Badge.h"
#include "ui/components/BusyLabel.h"
#include "ui/components/KitButton.h"
#include "ui/components/Meter.h"
#include "ui/screens/monitor/MonitorDisplay.h"
#include "ui/screens/monitor/MonitorText.h"

#include <QHBoxLayout>

CPUTile::CPUTile(MonitorStore& monitor, QWidget* parent)
    : Tile(QStringLiteral("CPU"), QStringLiteral("cpu"), Theme::amber, parent)
    , monitor_(monitor)
    , value_(new BigValue)
    , history_(new History(Theme::amber))
    , caption_(new Caption)
{
    addContent(value_);
    addContent(history_);
    addContent(caption_);
    connect(&monitor, &MonitorStore::changed, this, &CPUTile::refresh);
    // Comes last, because refresh writes to the parts created above. The same order holds in the
    // other tiles.
    refresh();
}

void CPUTile::refresh()
{
    value_->set(Format::percent(monitor_.cpu()));
    // The scale is worked out from the same history that is drawn, so the line and its ceiling
    // change together.
    history_->set(monitor_.cpuHistory(), MonitorDisplay::quarterCeiling(monitor_.cpuHistory()));
    caption_->setText(MonitorDisplay::cpuCaption(monitor_.cores(), monitor_.load()));
}

GPUTile::GPUTile(MonitorStore& monitor, QWidget* parent)
    : Tile(QStringLiteral("GPU"), QStringLiteral("gauge.with.needle"), Theme::violet, parent)
    , monitor_(monitor)
    , value_(new BigValue)
    , history_(new History(Theme::violet))
    , caption_(new Caption)
{
    addContent(value_);
    addContent(history_);
    addContent(caption_);
    connect(&monitor, &MonitorStore::changed, this, &GPUTile::refresh);
    refresh();
}

void GPUTile::refresh()
{
    // Without a GPU reading the value is a dash and the caption says so; the history is passed on
    // either way.
    value_->set(MonitorDisplay::gpuValue(monitor_.gpu()));
    history_->set(monitor_.gpuHistory(), MonitorDisplay::quarterCeiling(monitor_.gpuHistory()));
    caption_->setText(MonitorDisplay::gpuCaption(monitor_.gpu()));
}

MemoryTile::MemoryTile(MonitorStore& monitor, QWidget* parent)
    : Tile(QStringLiteral("Memory"), QStringLiteral("memorychip"), Theme::blue, parent)
    , monitor_(monitor)
    , badge_(new Badge({}, Theme::blue))
    , value_(new BigValue)
    , history_(new History(Theme::blue))
    , caption_(new Caption)
{
    setAccessory(badge_);
    addContent(value_);
    addContent(history_);
    addContent(caption_);
    connect(&monitor, &MonitorStore::changed, this, &MemoryTile::refresh);
    refresh();
}

// One colour, taken from the pressure, goes to the tile, the line and the badge, so the three turn
// amber or red together.
void MemoryTile::refresh()
{
    const QColor color = MonitorDisplay::memoryColor(monitor_.pressure());
    setColor(color);
    history_->setColor(color);
    const std::optional<QString> badge = MonitorDisplay::memoryBadge(monitor_.pressure());
    badge_->setText(badge.value_or(QString()));
    badge_->setColor(color);
    // The text is empty at normal pressure, so the badge must be hidden then, or an empty one
    // would remain in the corner.
    badge_->setVisible(badge.has_value());
    value_->set(Format::memory(monitor_.memUsed()), QStringLiteral("of ") + Format::memory(monitor_.memTotal()));
    // A fixed scale, unlike the CPU's: the height of the line can be compared over time and does
    // not jump when the peak changes.
    history_->set(monitor_.memHistory(), 1.0);
    caption_->setText(MonitorDisplay::memoryCaption(monitor_.pressure(), monitor_.swapUsed()));
}

DiskTile::DiskTile(QWidget* parent)
    : Tile(QStringLiteral("Disk"), QStringLiteral("internaldrive"), Theme::green, parent)
    , badge_(new Badge(QStringLiteral("Full"), Theme::red, QStringLiteral("exclamationmark.triangle")))
    , value_(new BigValue)
    , meter_(new Meter(0, Theme::green, 5))
    , caption_(new Caption)
{
    setAccessory(badge_);
    addContent(value_);
    addContent(tileMeter(meter_));
    addContent(caption_);
    // Fills the tile before the screen has passed any figures. A total of 0 counts as unknown, so
    // the tile is green and the Full badge hidden.
    setSpace(0, 0, 0);
}

// The badge goes by free over total, while the meter and caption go by the used share, so all
// three figures should come from the same reading of the volume.
void DiskTile::setSpace(qint64 free, qint64 total, qint64 used)
{
    const QColor color = MonitorDisplay::diskColor(free, total, used);
    setColor(color);
    meter_->setColor(color);
    meter_->setValue(Engine::usedShare(used, free));
    badge_->setVisible(MonitorDisplay::diskShowsFull(free, total));
    value_->set(Format::bytes(free), QStringLiteral("free"));
    caption_->setText(MonitorDisplay::diskCaption(used, free));
}

NetworkTile::NetworkTile(MonitorStore& monitor, QWidget* parent)
    : Tile(QStringLiteral("Network"), QStringLiteral("wifi"), Theme::accent, parent)
    , monitor_(monitor)
    , value_(new BigValue)
    , history_(new History(Theme::accent))
    , caption_(new Caption(QStringLiteral("arrow.up")))
{
    addContent(value_);
    addContent(history_);
    addContent(caption_);
    connect(&monitor, &MonitorStore::changed, this, &NetworkTile::refresh);
    refresh();
}

void NetworkTile::refresh()
{
    value_->set(Format::rate(monitor_.netDown()), std::nullopt, QStringLiteral("arrow.down"));
    // Only the download has a line; the upload appears as a figure in the caption and does not
    // affect the scale.
    history_->set(monitor_.netDownHistory(), MonitorDisplay::networkCeiling(monitor_.netDownHistory()));
    caption_->setText(Format::rate(monitor_.netUp()) + QStringLiteral(" up"));
}

BatteryTile::BatteryTile(MonitorStore& monitor, QWidget* parent)
    : Tile(MonitorDisplay::batteryLabel(), QStringLiteral("powerplug"), Theme::gray, parent)
    , monitor_(monitor)
    , value_(new BigValue)
    , meter_(new Meter(0, Theme::green, 5))
    , caption_(new Caption)
{
    // The meter sits in a frame, kept as a member because refresh hides the frame, not just the
    // meter, when there is no battery.
    meterFrame_ = tileMeter(meter_);
    addContent(value_);
    addContent(meterFrame_);
    addContent(caption_);
    connect(&monitor, &MonitorStore::changed, this, &BatteryTile::refresh);
    refresh();
}

void BatteryTile::refresh()
{
    const std::optional<SystemProbe::Battery>& battery = monitor_.battery();
    const QColor color = MonitorDisplay::batteryColor(battery);
    setIcon(MonitorDisplay::batteryIcon(battery));
    setColor(color);
    value_->set(MonitorDisplay::batteryValue(battery));
    // On a machine without a battery the meter's row disappears, and the value and caption explain
    // why.
    meterFrame_->setVisible(battery.has_value());
    meter_->setColor(color);
    // The battery counts in whole hundredths, the meter in a share from 0 to 1: 85 becomes 0.85.
    // Testing the optional first avoids reading an absent battery.
    meter_->setValue(battery ? battery->percent / 100.0 : 0.0);
    caption_->setText(MonitorDisplay::batteryCaption(battery));
}

UptimeTile::UptimeTile(MonitorStore& monitor, QWidget* parent)
    : Tile(QStringLiteral("Uptime"), QStringLiteral("clock"), Theme::gray, parent)
    , monitor_(monitor)
    , value_(new BigValue)
    , caption_(new Caption)
{
    addContent(value_);
    addContent(caption_);
    connect(&monitor, &MonitorStore::changed, this, &UptimeTile::refresh);
    refresh();
}

void UptimeTile::refresh()
{
    const std::optional<QDateTime>& boot = monitor_.bootTime();
    // The uptime is worked out from the current time at each change of the store. The tile has no
    // timer of its own, so the figure stands still while the store sends no signals.
    value_->set(MonitorText::uptime(MonitorDisplay::uptimeSeconds(boot, QDateTime::currentDateTimeUtc())));
    // Without a boot time the value falls back to "0m", and the caption is hidden rather than left
    // with an old date.
    caption_->setVisible(boot.has_value());
    if (boot)
        caption_->setText(MonitorDisplay::bootCaption(*boot));
}

// The button is a child of the tile itself and not part of its content, so no layout places it;
// refresh and resizeEvent do so by hand.
SpeedTestTile::SpeedTestTile(MonitorStore& monitor, QWidget* parent)
    : Tile(QStringLiteral("Speed test"), QStringLiteral("bolt"), Theme::magenta, parent)
    , monitor_(monitor)
    , value_(new BigValue)
    , busy_(new BusyLabel(MonitorDisplay::speedMeasuring()))
    , caption_(new Caption)
    , run_(new KitButton({}, {}, KitButton::Kind::secondary, false, this))
{
    // The label takes the value's place during a test. Its fixed height keeps its own size hint
    // from deciding how tall that row is.
    busy_->setFixedHeight(27);
    addContent(value_);
    addContent(busy_);
    addContent(caption_);
    // The click goes straight to the store. The tile changes its look only when the store reports
    // the new state.
    connect(run_, &KitButton::clicked, &monitor, &MonitorStore::runSpeedTest);
    connect(&monitor, &MonitorStore::changed, this, &SpeedTestTile::refresh);
    refresh();
}

void SpeedTestTile::refresh()
{
    const MonitorStore::SpeedTestState& state = monitor_.speedTest();
    const std::optional<QString> value = MonitorDisplay::speedValue(state);
    // The value and the busy label are opposites: exactly one is meant to show, depending on
    // whether there is a value.
    value_->setVisible(value.has_value());
    busy_->setVisible(!value.has_value());
    if (value)
        value_->set(*value, MonitorDisplay::speedUnit(state));
    caption_->setText(MonitorDisplay::speedCaption(state));
    run_->setTitle(MonitorDisplay::speedButtonTitle(state));
    // Disabled during a run, so a second click cannot ask for another test on top of it.
    run_->setEnabled(state.kind != MonitorStore::SpeedTestState::Kind::running);
    // The title has to be set before this, as the size follows from it: "Run again" is wider than
    // "Run".
    run_->resize(run_->sizeHint());
    // Keeps the right edge 10 from the tile's edge as the button changes width: in a tile 240
    // wide, a button of 60 starts at 170.
    run_->move(width() - 10 - run_->width(), 8);
    // Keeps the button above the tile's other children, which could otherwise cover it and take
    // its clicks.
    run_->raise();
}

void SpeedTestTile::resizeEvent(QResizeEvent* event)
{
    Tile::resizeEvent(event);
    // When the constructor calls refresh the tile does not have its final width yet; this puts the
    // button right once the layout sets it, and after each later resize.
    run_->move(width() - 10 - run_->width(), 8);
}
