#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// The live figures of the machine, each read fresh from the system by a function without
// state. None fails loudly: a figure the system does not give is absent, empty or neutral, and
// the caller decides what to show.
namespace SystemProbe {

enum class Pressure { normal, warning, critical };

struct Battery {
    int percent = 0; // 0 to 100
    bool isCharging = false;
    bool onBattery = false;
    std::optional<int> cycles;

    bool operator==(const Battery&) const = default;
};

// One row of the process table: every running process of one application or one command-line
// program.
struct ProcessGroup {
    QString id; // the application's path, "clone:NAME" or "cli:NAME"
    QString name; // what the row shows
    std::optional<QString> appPath;
    int count = 0;
    double cpu = 0; // percent of one core, summed over the group
    qint64 memory = 0; // bytes of physical footprint, summed over the group

    bool operator==(const ProcessGroup&) const = default;
};

// Cumulative CPU time of all cores since boot, in clock ticks.
struct CpuTicks {
    quint64 busy = 0;
    quint64 total = 0;

    bool operator==(const CpuTicks&) const = default;
};

// Cumulative bytes through the machine's network adapters.
struct NetworkBytes {
    quint64 received = 0;
    quint64 sent = 0;

    bool operator==(const NetworkBytes&) const = default;
};

// The group a process belongs to, from its executable alone.
struct Grouping {
    QString id;
    QString name;
    std::optional<QString> appPath;

    bool operator==(const Grouping&) const = default;
};

// The machine's model as its maker names it ("ThinkPad X1 Carbon Gen 9"); nothing when the
// firmware names none. Never a serial number or anything else that singles out one machine.
std::optional<QString> machineModel();
// The same, or the word for a computer when the firmware names none.
QString modelName();
std::optional<QDateTime> bootTime();
std::optional<CpuTicks> cpuTicks();
// 1, 5 and 15 minute load averages; all 0 when they cannot be read.
std::array<double, 3> loadAverage();
// Bytes of memory in use: all memory but what the kernel could hand out without swapping.
std::optional<qint64> memoryUsed();
// Bytes of physical memory.
std::optional<qint64> memoryTotal();
// Bytes of swap in use.
std::optional<qint64> swapUsed();
Pressure pressure();
// The busiest GPU's load, 0 to 1.
std::optional<double> gpuUtilization();
std::optional<NetworkBytes> networkBytes();
// The machine's own battery; absent on a machine without one.
std::optional<Battery> battery();
QList<qint32> allPids();

// Processes inside an application bundle (a path piece ending in ".app") group under the
// outermost bundle; a piece ending in ".app.bundle" makes a "clone:" group; any other
// executable groups with every executable of the same file name.
Grouping group(const QString& executable);

} // namespace SystemProbe

// "normal", "warning" or "critical".
QString toRaw(SystemProbe::Pressure pressure);
