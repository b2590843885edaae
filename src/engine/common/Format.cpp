/*
 * Turns numbers into display text without keeping any state. Both bytes and memory pass their
 * figure to scaled, differing only in the base, and rate goes through bytes. QLocale shapes the
 * numbers in count and in the scaled units from KB up; the others use plain QString::number.
 */
#include "engine/common/Format.h"

#include <QLocale>

#include <cmath>

namespace Format {

QString count(qint64 value)
{
    return QLocale().toString(value);
}

QString counted(qint64 value, const QString& noun)
{
    return count(value) + QLatin1Char(' ') + noun + (value == 1 ? QString() : QStringLiteral("s"));
}

QString percent(double fraction)
{
    if (!std::isfinite(fraction))
        return QStringLiteral("0%");
    const double scaled = std::round(fraction * 100.0); // std::round rounds halves away from zero
    // Converting a double outside the 64-bit range is undefined, so the value is held just inside
    // the limit of about 9.22e18.
    const double clamped = std::clamp(scaled, -9.0e18, 9.0e18);
    return QString::number(static_cast<qint64>(clamped)) + QLatin1Char('%');
}

QString ago(const QDateTime& date, const QDateTime& now)
{
    const qint64 seconds = date.msecsTo(now) / 1000; // truncates toward zero
    // A date later than now gives a negative figure and ends here too. The steps below drop the
    // remainder: 7199 seconds is "1 h ago".
    if (seconds < 60)
        return QStringLiteral("just now");
    if (seconds < 3600)
        return QString::number(seconds / 60) + QStringLiteral(" min ago");
    if (seconds < 86400)
        return QString::number(seconds / 3600) + QStringLiteral(" h ago");
    return QString::number(seconds / 86400) + QStringLiteral(" d ago");
}

QString rate(double bytesPerSecond)
{
    // The negated test also catches NaN, for which every ordered comparison is false.
    if (!(bytesPerSecond >= 1.0))
        return QStringLiteral("0 KB/s");
    const double clamped = std::min(bytesPerSecond, 9.0e18);
    return bytes(static_cast<qint64>(clamped)) + QStringLiteral("/s");
}

QString wholeGB(qint64 bytes)
{
    constexpr qint64 giga = 1'000'000'000;
    qint64 whole = bytes / giga;
    // The remainder takes the sign of the dividend: -1,500,000,000 gives whole -1 and rest
    // -500,000,000, which rounds to -2.
    const qint64 rest = bytes % giga;
    if (rest >= giga / 2)
        ++whole;
    else if (rest <= -giga / 2)
        --whole;
    return QString::number(whole) + QStringLiteral(" GB");
}

namespace {

QString scaled(qint64 count, double base)
{
    if (count < 1)
        return QStringLiteral("0 KB");
    if (count == 1)
        return QStringLiteral("1 byte");
    if (count < base)
        return QString::number(count) + QStringLiteral(" bytes");

    struct Unit {
        const char* name;
        int decimals;
    };
    static constexpr Unit units[] = {{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}};
    double value = static_cast<double>(count) / base;
    int index = 0;
    for (;;) {
        // 999,950 in base 1000 starts as 999.95 KB and rounds to 1000, so it moves on to 0.99995
        // MB, rounds to 1.0 and is trimmed to "1 MB".
        const double scale = std::pow(10.0, units[index].decimals);
        const double rounded = std::round(value * scale) / scale;
        // A value that rounds up to a whole unit reads better in the next unit ("1 MB", not
        // "1,000 KB").
        if (rounded < base || index == std::size(units) - 1) {
            QString text = QLocale().toString(rounded, 'f', units[index].decimals);
            // Units without decimals must skip the trimming, or "100 KB" would lose its zeros.
            if (units[index].decimals > 0) {
                const QString point = QLocale().decimalPoint();
                while (text.endsWith(QLatin1Char('0')))
                    text.chop(1);
                if (text.endsWith(point))
                    text.chop(point.size());
            }
            return text + QLatin1Char(' ') + QLatin1String(units[index].name);
        }
        value /= base;
        ++index;
    }
}

} // namespace

QString bytes(qint64 count)
{
    return scaled(count, 1000.0);
}

QString memory(qint64 count)
{
    return scaled(count, 1024.0);
}

QString notMeasured()
{
    return QStringLiteral("\u2014");
}

} // namespace Format
