/*
 * Turns readings of the monitor store and the disk into the words, colours, symbols and scales
 * that the header, tiles and banner show. The functions work from their arguments alone, apart
 * from one pattern compiled on first use, so a caller may ask again at every change. Missing
 * readings arrive as empty optionals or as totals below 1 and get a neutral answer instead of a
 * warning. The red disk colour, the Full badge and the low-disk banner share one threshold, so
 * they switch together.
 */
#include "ui/screens/monitor/MonitorDisplay.h"

#include "engine/clean/Engine.h"
#include "engine/common/Format.h"
#include "platform/PlatformTerms.h"
#include "ui/Theme.h"
#include "ui/screens/monitor/MonitorText.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace MonitorDisplay {

namespace {

using Kind = MonitorStore::SpeedTestState::Kind;

// Compared with a strict less-than wherever it is used: exactly 10 % free does not count as low.
constexpr double lowDisk = 0.10;
constexpr double quietLine = 100'000; // bytes per second

// The empty case has to be caught first, because max_element then returns end(), which must not be
// dereferenced.
double peak(const QList<double>& values)
{
    return values.isEmpty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

} // namespace

QString noReading()
{
    return QStringLiteral("\u2013");
}

QString subtitle(const QString& model, double uptimeSeconds, bool paused)
{
    // The cast cuts a fraction off the interval: 2.5 would read "every 2s".
    const QString tail
        = paused ? QStringLiteral("paused") : QStringLiteral("every %1s").arg(static_cast<int>(MonitorStore::interval));
    return model + QStringLiteral(" · up ") + MonitorText::uptime(uptimeSeconds) + QStringLiteral(" · ") + tail;
}

double uptimeSeconds(const std::optional<QDateTime>& bootTime, const QDateTime& now)
{
    if (!bootTime)
        return 0;
    // Milliseconds are divided as a double, so 1,500 ms gives 1.5. The floor at 0 covers a clock
    // that was set back to before the boot time.
    return std::max(0.0, static_cast<double>(bootTime->msecsTo(now)) / 1000.0);
}

QString healthText(MonitorStore::Health health)
{
    switch (health) {
    case MonitorStore::Health::good:
        return QStringLiteral("Good");
    case MonitorStore::Health::fair:
        return QStringLiteral("Fair");
    case MonitorStore::Health::poor:
        return QStringLiteral("Poor");
    }
    // Reached only by a value outside the listed grades. Without a default label, the compiler can
    // warn when a new grade lacks a case here.
    return {};
}

QColor healthColor(MonitorStore::Health health)
{
    switch (health) {
    case MonitorStore::Health::good:
        return Theme::green;
    case MonitorStore::Health::fair:
        return Theme::amber;
    case MonitorStore::Health::poor:
        return Theme::red;
    }
    return Theme::green;
}

QString pauseTitle(bool paused)
{
    return paused ? QStringLiteral("Resume") : QStringLiteral("Pause");
}

QString pauseIcon(bool paused)
{
    return paused ? QStringLiteral("play.fill") : QStringLiteral("pause.fill");
}

double freeFraction(qint64 free, qint64 total)
{
    // Also guards the division. An unknown total counts as all free, which keeps the banner
    // hidden, since 1.0 is not below the threshold.
    if (total < 1)
        return 1.0;
    return static_cast<double>(free) / static_cast<double>(total);
}

bool showsLowDiskBanner(double freeFraction)
{
    return freeFraction < lowDisk;
}

double quarterCeiling(const QList<double>& history)
{
    // A peak of 0.30 gives 1.2 quarters, rounded up to 2, so the scale ends at 0.5. A peak of
    // exactly 0.25 stays at 0.25. An empty or idle history gives 0, which the clamp lifts to 0.25.
    const double quarters = std::ceil(peak(history) * 4) * 0.25;
    return std::clamp(quarters, 0.25, 1.0);
}

double networkCeiling(const QList<double>& history)
{
    // The floor keeps a trickle looking small: a peak of 3,000 bytes per second reaches 3 % of the
    // scale rather than its top.
    return std::max(peak(history), quietLine);
}

double historyShare(qsizetype count)
{
    // A line through n points has n − 1 spans, so no reading and a single reading both give 0. The
    // share reaches 1 when the history holds historyLength readings and is capped there.
    const double spans = static_cast<double>(std::max<qsizetype>(count - 1, 0));
    return std::min(1.0, spans / (MonitorStore::historyLength - 1));
}

QString cpuCaption(int cores, std::span<const double> load)
{
    return QString::number(cores) + QStringLiteral(" cores · load ") + MonitorText::load(load);
}

QString gpuValue(std::optional<double> gpu)
{
    // Tests whether there is a reading, not its size: a GPU at 0 still shows its percentage, and
    // only an absent one shows the dash.
    return gpu ? Format::percent(*gpu) : noReading();
}

QString gpuCaption(std::optional<double> gpu)
{
    return gpu ? QStringLiteral("Device utilisation")
               : QStringLiteral("Not reported by this ") + Platform::PlatformTerms::computer();
}

QColor memoryColor(SystemProbe::Pressure pressure)
{
    switch (pressure) {
    case SystemProbe::Pressure::normal:
        return Theme::blue;
    case SystemProbe::Pressure::warning:
        return Theme::amber;
    case SystemProbe::Pressure::critical:
        return Theme::red;
    }
    return Theme::blue;
}

// The memory tile hides its badge on an empty result, so normal pressure must give nullopt and not
// an empty string.
std::optional<QString> memoryBadge(SystemProbe::Pressure pressure)
{
    if (pressure == SystemProbe::Pressure::normal)
        return std::nullopt;
    return toRaw(pressure);
}

QString swap(qint64 swapUsed)
{
    if (swapUsed < 1)
        return QStringLiteral("no swap");
    return QStringLiteral("swap ") + Format::memory(swapUsed);
}

QString memoryCaption(SystemProbe::Pressure pressure, qint64 swapUsed)
{
    return QStringLiteral("Pressure ") + toRaw(pressure) + QStringLiteral(" · ") + swap(swapUsed);
}

QColor diskColor(qint64 free, qint64 total, qint64 used)
{
    if (total < 1)
        return Theme::green;
    // Red is tested before amber, since a nearly full disk usually passes both tests. The red test
    // takes the free space over the total, the amber one the used share that the meter and the
    // caption also show.
    if (freeFraction(free, total) < lowDisk)
        return Theme::red;
    if (Engine::usedShare(used, free) > 0.80)
        return Theme::amber;
    return Theme::green;
}

bool diskShowsFull(qint64 free, qint64 total)
{
    // The free share itself, not 1 − used, which rounds 10 % free to just under 10 %.
    return total > 0 && freeFraction(free, total) < lowDisk;
}

QString diskCaption(qint64 used, qint64 free)
{
    return Format::bytes(used) + QStringLiteral(" used · ") + Format::percent(Engine::usedShare(used, free));
}

QString batteryLabel()
{
    return QStringLiteral("Battery");
}

QString batteryIcon(const std::optional<SystemProbe::Battery>& battery)
{
    if (!battery)
        return QStringLiteral("powerplug");
    return battery->isCharging ? QStringLiteral("battery.100.bolt") : QStringLiteral("battery.100");
}

QColor batteryColor(const std::optional<SystemProbe::Battery>& battery)
{
    if (!battery)
        return Theme::gray;
    // The charge matters only while the battery is draining: at 5 % on mains the colour stays
    // green. On battery, 21 % is green, 20 % amber and 10 % red.
    if (battery->onBattery && battery->percent <= 20)
        return battery->percent <= 10 ? Theme::red : Theme::amber;
    return Theme::green;
}

QString batteryValue(const std::optional<SystemProbe::Battery>& battery)
{
    if (!battery)
        return QStringLiteral("No battery");
    return QString::number(battery->percent) + QLatin1Char('%');
}

QString batteryCaption(const std::optional<SystemProbe::Battery>& battery)
{
    if (!battery)
        return QStringLiteral("This ") + Platform::PlatformTerms::computer() + QStringLiteral(" runs on mains power.");
    // Charging is tested first, so it wins if both flags are set. With neither set, the machine is
    // on mains and not charging.
    QString text = battery->isCharging ? QStringLiteral("Charging")
        : battery->onBattery           ? QStringLiteral("On battery")
                                       : QStringLiteral("Plugged in");
    if (battery->cycles)
        text += QStringLiteral(" · %1 cycles").arg(*battery->cycles);
    return text;
}

QString bootCaption(const QDateTime& bootTime, const QLocale& locale)
{
    // The locale's short time, without seconds where its pattern has them.
    QString time = locale.timeFormat(QLocale::ShortFormat);
    // Takes out the seconds together with the separator before them: "HH:mm:ss" becomes "HH:mm",
    // and "h:mm:ss AP" becomes "h:mm AP". The excluded letters stop the match from eating into the
    // hours, minutes or the AM/PM mark.
    static const QRegularExpression seconds(QStringLiteral("[^hHmaApP]*s+"));
    time.remove(seconds);
    const QDateTime local = bootTime.toLocalTime();
    return QStringLiteral("Since ") + locale.toString(local.date(), QStringLiteral("d MMM")) + QLatin1Char(' ')
        + locale.toString(local.time(), time.trimmed());
}

std::optional<QString> speedValue(const MonitorStore::SpeedTestState& state)
{
    switch (state.kind) {
    case Kind::idle:
    case Kind::failed:
        return noReading();
    case Kind::running:
        // Empty only while a test runs; the tile takes this as its cue to show the busy label in
        // place of the value.
        return std::nullopt;
    case Kind::done:
        // 42.37 shows as "42.4" and 250.4 as "250". The choice is made before rounding, so 99.96
        // shows as "100.0".
        return state.mbps >= 100 ? QString::asprintf("%.0f", state.mbps) : QString::asprintf("%.1f", state.mbps);
    }
    return noReading();
}

std::optional<QString> speedUnit(const MonitorStore::SpeedTestState& state)
{
    if (state.kind == Kind::done)
        return QStringLiteral("Mbps down");
    return std::nullopt;
}

QString speedCaption(const MonitorStore::SpeedTestState& state)
{
    switch (state.kind) {
    case Kind::idle:
    case Kind::running:
        return QStringLiteral("Cloudflare · about 6 seconds");
    case Kind::done:
        return QStringLiteral("Measured against Cloudflare");
    case Kind::failed:
        return QStringLiteral("Could not reach Cloudflare. Try again.");
    }
    return {};
}

QString speedButtonTitle(const MonitorStore::SpeedTestState& state)
{
    // Any state but idle says "Run again", so a failed test offers a retry, and the title is
    // already in place while a test runs.
    return state.kind == Kind::idle ? QStringLiteral("Run") : QStringLiteral("Run again");
}

QString speedMeasuring()
{
    return QStringLiteral("Measuring your download speed\u2026");
}

} // namespace MonitorDisplay
