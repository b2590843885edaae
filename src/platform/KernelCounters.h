#pragma once

#include <QtGlobal>

#include <array>
#include <optional>

// The kernel's machine-wide counters, read from /proc under the system root (SystemRoot.h).
// Each reader returns nothing when its file is missing or does not hold what it should.
namespace Platform {

// The first "cpu" line of proc/stat: clock ticks spent in each state since boot, all cores.
struct CpuTimes {
    quint64 user = 0;
    quint64 nice = 0;
    quint64 system = 0;
    quint64 idle = 0;
    quint64 iowait = 0;
    quint64 irq = 0;
    quint64 softirq = 0;
    quint64 steal = 0;
};
std::optional<CpuTimes> readCpuTimes();

// "btime" of proc/stat: the boot time in seconds since 1970.
std::optional<qint64> readBootSeconds();

// The first three numbers of proc/loadavg: run-queue averages over 1, 5 and 15 minutes.
std::optional<std::array<double, 3>> readLoadAverage();

// proc/meminfo, in bytes; each line that is missing stays absent.
struct MemoryInfo {
    std::optional<qint64> total; // MemTotal
    std::optional<qint64> available; // MemAvailable
    std::optional<qint64> swapTotal; // SwapTotal
    std::optional<qint64> swapFree; // SwapFree
};
MemoryInfo readMemoryInfo();

// The 10-second averages of proc/pressure/memory: the share of time (in percent) in which some
// task, or every task, stalled waiting for memory. Absent on kernels built without it.
struct PressureAverages {
    std::optional<double> some;
    std::optional<double> full;
};
std::optional<PressureAverages> readMemoryPressure();

} // namespace Platform
