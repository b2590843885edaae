#pragma once

#include "engine/monitor/ApplicationIndex.h"
#include "engine/monitor/FootprintCache.h"
#include "engine/monitor/ProcessTable.h"
#include "engine/monitor/SystemProbe.h"

#include <QHash>
#include <QList>

#include <array>
#include <functional>
#include <optional>

// Turns the probes' instantaneous readings into one snapshot per call: levels as they are, and
// rates (CPU, network, per-process CPU) from the difference with the previous call. It keeps the
// previous counters and takes no locks: its owner uses it from one thread at a time.
class SystemSampler {
public:
    // Seconds on a clock that never goes back and counts sleep (the boot clock by default).
    using Clock = std::function<double()>;

    // One process across passes: a process id reused by a new process is another process.
    struct ProcessKey {
        qint32 pid = 0;
        quint64 started = 0; // start time in clock ticks after boot

        bool operator==(const ProcessKey&) const = default;
    };

    struct Snapshot {
        std::optional<double> cpu; // share of all cores busy since the previous sample, 0 to 1
        std::array<double, 3> load {0, 0, 0};
        std::optional<qint64> memUsed;
        qint64 swapUsed = 0;
        SystemProbe::Pressure pressure = SystemProbe::Pressure::normal;
        std::optional<double> gpu;
        std::optional<double> netDown; // bytes per second
        std::optional<double> netUp;
        std::optional<SystemProbe::Battery> battery;
        // Absent while process sampling is off, on the pass that primes it, and when the pass
        // came too soon after the previous one to measure anything (the caller keeps its table).
        std::optional<QList<SystemProbe::ProcessGroup>> processes;
    };

    explicit SystemSampler(Clock clock = nullptr, ApplicationIndex applications = ApplicationIndex(),
                           FootprintCache footprints = FootprintCache());

    Snapshot sample();
    // Forgets the previous readings, keeping the groups of known processes.
    void reset();
    // One process pass at `now` (a reading of the clock).
    std::optional<QList<SystemProbe::ProcessGroup>> sampleProcesses(double now);
    // On: later samples carry the process table, primed at once by one pass whose result is
    // dropped, so the next sample already has one. Off: the process state is forgotten.
    void setIncludeProcesses(bool on);

private:
    double now() const;
    SystemProbe::Grouping groupOf(const QString& executable, double now);
    // The rows of `totals` with the memory of each group as the footprint cache knows it now.
    QList<SystemProbe::ProcessGroup> groupRows(const ProcessTable::Totals& totals) const;

    Clock clock_;
    ApplicationIndex applications_;
    FootprintCache footprints_;
    bool includeProcesses_ = false;
    std::optional<double> lastClock_;
    std::optional<SystemProbe::CpuTicks> cpuTicks_;
    std::optional<SystemProbe::NetworkBytes> netBytes_;
    std::optional<double> processClock_;
    QHash<ProcessKey, quint64> processTimes_; // CPU nanoseconds at the previous pass
    QHash<ProcessKey, SystemProbe::Grouping> processGroups_;
};

size_t qHash(const SystemSampler::ProcessKey& key, size_t seed = 0);
