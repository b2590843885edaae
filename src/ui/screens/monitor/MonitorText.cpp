/*
 * Formats durations, CPU shares and load averages as short strings, without locale or state.
 */
#include "ui/screens/monitor/MonitorText.h"

#include <QStringList>

#include <cmath>

namespace MonitorText {

QString uptime(double seconds)
{
    const qint64 n = static_cast<qint64>(seconds);
    const qint64 minutes = n / 60;
    if (n < 86'400) {
        if (minutes < 60)
            return QStringLiteral("%1m").arg(minutes);
        return QStringLiteral("%1h %2m").arg(minutes / 60).arg(minutes % 60);
    }
    // For 90,061 seconds, minutes is 1,501; the remainder after one day is 61 minutes, giving "1d
    // 1h".
    return QStringLiteral("%1d %2h").arg(n / 86'400).arg((minutes % 1440) / 60);
}

QString cores(double percent)
{
    // Tested before rounding: 9.96 shows as "10.0%", 10.4 as "10%".
    if (percent >= 10)
        return QString::number(static_cast<qint64>(std::round(percent))) + QLatin1Char('%');
    return QString::asprintf("%.1f%%", percent);
}

QString load(std::span<const double> values)
{
    QStringList parts;
    for (const double value : values)
        parts.append(QString::asprintf("%.1f", value));
    return parts.join(QStringLiteral(" / "));
}

} // namespace MonitorText
