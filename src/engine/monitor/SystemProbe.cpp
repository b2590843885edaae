/*
 * Reduces raw platform readings to the figures the monitor works with, keeping nothing between
 * calls. A missing reading generally becomes an empty result, but load average falls back to zeros
 * and memory pressure to normal, so callers cannot tell those from a quiet machine.
 */
#include "engine/monitor/SystemProbe.h"

#include "platform/GpuUsage.h"
#include "platform/KernelCounters.h"
#include "platform/NetworkCounters.h"
#include "platform/ProcessReader.h"

#include <algorithm>

namespace SystemProbe {

std::optional<QDateTime> bootTime()
{
    const std::optional<qint64> seconds = Platform::readBootSeconds();
    // Without this check a zero would pass for a boot in 1970.
    if (!seconds || *seconds <= 0)
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(*seconds, Qt::UTC);
}

std::optional<CpuTicks> cpuTicks()
{
    const std::optional<Platform::CpuTimes> times = Platform::readCpuTimes();
    if (!times)
        return std::nullopt;
    // I/O wait is idle time with a request outstanding: the cores were free for other work.
    const quint64 busy = times->user + times->nice + times->system + times->irq + times->softirq + times->steal;
    // The second figure is the total, busy time included: 40 busy, 50 idle and 10 waiting ticks
    // give 40 and 100.
    return CpuTicks {busy, busy + times->idle + times->iowait};
}

std::array<double, 3> loadAverage()
{
    return Platform::readLoadAverage().value_or(std::array<double, 3> {0, 0, 0});
}

std::optional<qint64> memoryUsed()
{
    const Platform::MemoryInfo info = Platform::readMemoryInfo();
    if (!info.total || !info.available)
        return std::nullopt;
    // Both figures come from one reading, so they belong together; the floor keeps the result from
    // going negative should more be available than the total.
    return std::max<qint64>(0, *info.total - *info.available);
}

std::optional<qint64> memoryTotal()
{
    return Platform::readMemoryInfo().total;
}

std::optional<qint64> swapUsed()
{
    const Platform::MemoryInfo info = Platform::readMemoryInfo();
    if (!info.swapTotal || !info.swapFree)
        return std::nullopt;
    return std::max<qint64>(0, *info.swapTotal - *info.swapFree);
}

Pressure pressure()
{
    // Stalls of every task for a tenth of the time mean the machine is thrashing; stalls of some
    // tasks that long mean memory has become a bottleneck.
    const std::optional<Platform::PressureAverages> averages = Platform::readMemoryPressure();
    if (!averages)
        return Pressure::normal;
    // The averages are percentages, and 10 itself counts. Full stalls are tested first so the
    // graver level wins: full 12 with some 30 is critical, full 3 with some 30 a warning.
    if (averages->full && *averages->full >= 10)
        return Pressure::critical;
    if (averages->some && *averages->some >= 10)
        return Pressure::warning;
    return Pressure::normal;
}

std::optional<double> gpuUtilization()
{
    std::optional<double> busiest;
    for (const double percent : Platform::readGpuBusyPercents()) {
        const double share = std::clamp(percent / 100.0, 0.0, 1.0);
        // The busiest device counts, not the average: 30 and 85 percent give 0.85. With no device
        // the result stays empty, while an idle one gives 0.
        busiest = std::max(busiest.value_or(0.0), share);
    }
    return busiest;
}

std::optional<NetworkBytes> networkBytes()
{
    // A failed reading yields nothing rather than zero, which would look like counters that had
    // started over.
    const std::optional<QList<Platform::InterfaceCounters>> interfaces = Platform::readNetworkCounters();
    if (!interfaces)
        return std::nullopt;
    NetworkBytes total;
    for (const Platform::InterfaceCounters& counters : *interfaces) {
        total.received += counters.received;
        total.sent += counters.sent;
    }
    return total;
}

QList<qint32> allPids()
{
    return Platform::ProcessReader::ids();
}

} // namespace SystemProbe

QString toRaw(SystemProbe::Pressure pressure)
{
    switch (pressure) {
    case SystemProbe::Pressure::normal:
        return QStringLiteral("normal");
    case SystemProbe::Pressure::warning:
        return QStringLiteral("warning");
    case SystemProbe::Pressure::critical:
        return QStringLiteral("critical");
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // when a new level is not handled.
    return QString();
}
