/*
 * Subtracts the counters of the previous sample from fresh ones to get rates, and passes the
 * levels through as read. Each sample() leaves its counters and clock reading behind as the base
 * for the next, so the first one has no CPU share or network rates. The process pass keeps a clock
 * and base of its own.
 */
#include "engine/monitor/SystemSampler.h"

#include "platform/BootClock.h"

#include <algorithm>
#include <utility>

namespace {
// A gap this long (a sleep, a pause) makes the previous readings meaningless as a base.
constexpr double staleSeconds = 10;
// Rates over a shorter span are mostly noise from the counters' granularity.
constexpr double shortestRateSpan = 0.2;
} // namespace

SystemSampler::SystemSampler(Clock clock, ApplicationIndex applications, FootprintCache footprints)
    : clock_(clock ? std::move(clock) : Clock(Platform::bootClockSeconds))
    , applications_(std::move(applications))
    , footprints_(std::move(footprints))
{
}

double SystemSampler::now() const
{
    return clock_();
}

void SystemSampler::reset()
{
    lastClock_.reset();
    cpuTicks_.reset();
    netBytes_.reset();
    processClock_.reset();
    processTimes_.clear();
}

void SystemSampler::setIncludeProcesses(bool on)
{
    includeProcesses_ = on;
    if (on) {
        sampleProcesses(now());
    } else {
        processTimes_.clear();
        processGroups_.clear();
        processClock_.reset();
        footprints_.clear();
    }
}

SystemSampler::Snapshot SystemSampler::sample()
{
    const double at = now();
    // This must come before the previous clock is copied: after a gap of 12 seconds the sample
    // then counts as a first one, and the process pass primes again too.
    if (lastClock_ && at - *lastClock_ > staleSeconds)
        reset();
    const std::optional<double> previous = lastClock_;

    Snapshot snapshot;
    snapshot.load = SystemProbe::loadAverage();
    snapshot.memUsed = SystemProbe::memoryUsed();
    snapshot.swapUsed = SystemProbe::swapUsed().value_or(0);
    snapshot.pressure = SystemProbe::pressure();
    snapshot.gpu = SystemProbe::gpuUtilization();
    snapshot.battery = SystemProbe::battery();
    const std::optional<SystemProbe::CpuTicks> ticks = SystemProbe::cpuTicks();
    const std::optional<SystemProbe::NetworkBytes> bytes = SystemProbe::networkBytes();

    // The counters are unsigned, so a step backwards must be ruled out before subtracting. Busy
    // going from 1000 to 1300 while total goes from 4000 to 5000 gives 0.3.
    if (ticks && cpuTicks_ && cpuTicks_->total < ticks->total && ticks->busy >= cpuTicks_->busy)
        snapshot.cpu = std::min(1.0, double(ticks->busy - cpuTicks_->busy) / double(ticks->total - cpuTicks_->total));
    cpuTicks_ = ticks;

    // 3,000,000 bytes more after 2 seconds give 1,500,000 per second; a counter that went back
    // gives 0.
    if (bytes && netBytes_ && previous && at - *previous > shortestRateSpan) {
        const double span = at - *previous;
        const auto rate
            = [span](quint64 now, quint64 before) { return now >= before ? double(now - before) / span : 0.0; };
        snapshot.netDown = rate(bytes->received, netBytes_->received);
        snapshot.netUp = rate(bytes->sent, netBytes_->sent);
    }
    // Stored even when absent or when the span was too short, so that it always belongs to the
    // clock reading saved next.
    netBytes_ = bytes;

    lastClock_ = at;
    if (includeProcesses_)
        snapshot.processes = sampleProcesses(at);
    return snapshot;
}

size_t qHash(const SystemSampler::ProcessKey& key, size_t seed)
{
    return qHashMulti(seed, key.pid, key.started);
}
