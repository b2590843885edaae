#pragma once

#include "engine/monitor/SystemProbe.h"
#include "stores/MonitorStore.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>
#include <span>

// The Monitor screen's display rules: colours, thresholds, scales and texts of its header,
// tiles and banner, as pure functions of the readings.
namespace MonitorDisplay {

// The dash of a reading the machine does not give, or of a speed test without a result.
QString noReading();

// Header.
QString subtitle(const QString& model, double uptimeSeconds, bool paused);
// Seconds since boot, never below 0; 0 without a boot time.
double uptimeSeconds(const std::optional<QDateTime>& bootTime, const QDateTime& now);
QString healthText(MonitorStore::Health health);
QColor healthColor(MonitorStore::Health health);
QString pauseTitle(bool paused);
QString pauseIcon(bool paused);
// Free ÷ total; 1 when the total is below 1 byte.
double freeFraction(qint64 free, qint64 total);
bool showsLowDiskBanner(double freeFraction);

// History strips.
// The CPU and GPU scale: the peak rounded up to a quarter, within 0.25 … 1.
double quarterCeiling(const QList<double>& history);
// The download scale: the peak, but at least 100,000 bytes per second.
double networkCeiling(const QList<double>& history);
// The share of the strip's width the line takes: it grows in from the right as readings come.
double historyShare(qsizetype count);

// CPU and GPU.
QString cpuCaption(int cores, std::span<const double> load);
QString gpuValue(std::optional<double> gpu);
QString gpuCaption(std::optional<double> gpu);

// Memory.
QColor memoryColor(SystemProbe::Pressure pressure);
// The pressure badge's text; none at normal pressure.
std::optional<QString> memoryBadge(SystemProbe::Pressure pressure);
QString swap(qint64 swapUsed);
QString memoryCaption(SystemProbe::Pressure pressure, qint64 swapUsed);

// Disk: `free` is what the user may still write, `used` what files take (Engine::usedShare).
QColor diskColor(qint64 free, qint64 total, qint64 used);
bool diskShowsFull(qint64 free, qint64 total);
QString diskCaption(qint64 used, qint64 free);

// Battery; no battery means mains power.
QString batteryLabel();
QString batteryIcon(const std::optional<SystemProbe::Battery>& battery);
QColor batteryColor(const std::optional<SystemProbe::Battery>& battery);
QString batteryValue(const std::optional<SystemProbe::Battery>& battery);
QString batteryCaption(const std::optional<SystemProbe::Battery>& battery);

// Uptime: "Since " and the boot time by the locale's day, short month and short time.
QString bootCaption(const QDateTime& bootTime, const QLocale& locale = QLocale());

// Speed test. The value is absent while a test runs (a busy label stands there).
std::optional<QString> speedValue(const MonitorStore::SpeedTestState& state);
std::optional<QString> speedUnit(const MonitorStore::SpeedTestState& state);
QString speedCaption(const MonitorStore::SpeedTestState& state);
QString speedButtonTitle(const MonitorStore::SpeedTestState& state);
QString speedMeasuring();

} // namespace MonitorDisplay
