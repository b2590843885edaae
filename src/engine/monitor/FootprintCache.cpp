#include "engine/monitor/FootprintCache.h"

#include "platform/ProcessReader.h"

#include <algorithm>
#include <utility>

namespace {
// Resident memory the kernel may walk for us, per second and at most in one go: a few
// milliseconds of kernel time per sample even on slow page-table walks.
constexpr double walkBytesPerSecond = 4.0 * 1024 * 1024;
constexpr double walkBurstBytes = 256.0 * 1024 * 1024;
// A reading younger than this is good enough with the resident-memory correction.
constexpr double freshSeconds = 30;
} // namespace

FootprintCache::FootprintCache(Reader reader)
    : reader_(reader ? std::move(reader) : Reader(Platform::ProcessReader::footprint))
    , credit_(walkBurstBytes)
{
}

QList<qint64> FootprintCache::footprints(const QList<Process>& processes, double now)
{
    if (lastCall_)
        credit_ = std::min(walkBurstBytes, credit_ + std::max(0.0, now - *lastCall_) * walkBytesPerSecond);
    lastCall_ = now;

    QHash<Key, Reading> kept;
    for (const Process& process : processes) {
        const Key key {process.pid, process.started};
        if (const auto reading = readings_.constFind(key); reading != readings_.constEnd())
            kept.insert(key, *reading);
    }
    readings_ = std::move(kept);
    readWithinBudget(processes, now);

    QList<qint64> result;
    result.reserve(processes.size());
    for (const Process& process : processes) {
        const auto reading = readings_.constFind(Key {process.pid, process.started});
        if (reading == readings_.constEnd())
            result.append(process.residentBytes);
        else
            result.append(std::max<qint64>(0, reading->footprint + process.residentBytes - reading->residentBytes));
    }
    return result;
}

void FootprintCache::readWithinBudget(const QList<Process>& processes, double now)
{
    // Never read first, smallest first (many exact figures for little walking); then the
    // oldest readings.
    QList<Process> unread, stale;
    for (const Process& process : processes) {
        const auto reading = readings_.constFind(Key {process.pid, process.started});
        if (reading == readings_.constEnd())
            unread.append(process);
        else if (now - reading->at >= freshSeconds)
            stale.append(process);
    }
    std::stable_sort(unread.begin(), unread.end(),
                     [](const Process& a, const Process& b) { return a.residentBytes < b.residentBytes; });
    std::stable_sort(stale.begin(), stale.end(), [this](const Process& a, const Process& b) {
        return readings_.value(Key {a.pid, a.started}).at < readings_.value(Key {b.pid, b.started}).at;
    });
    // A process larger than what is left may still be read; the debt then holds the next
    // readings back until it is paid.
    for (const QList<Process>* group : {&unread, &stale}) {
        for (const Process& process : *group) {
            if (credit_ <= 0)
                return;
            credit_ -= double(std::max<qint64>(process.residentBytes, 4096));
            const Key key {process.pid, process.started};
            if (const std::optional<qint64> footprint = reader_(process.pid))
                readings_.insert(key, Reading {*footprint, process.residentBytes, now});
            else
                readings_.remove(key);
        }
    }
}
