#include "engine/monitor/FootprintCache.h"

#include "platform/ProcessReader.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace {
// This much reading per period on average (about 0.3 % of a core) while reads are shorter than
// the share. A longer read is not cut short; the debt it leaves stops at one period's share, so
// it delays the next reads by a period at most, and a queue of such reads costs one of them a
// period until it is read.
constexpr double periodSeconds = 3;
constexpr qint64 shareNs = 10'000'000;
// A reading is good enough with the resident-memory correction until the process has grown or
// shrunk by more than a tenth, or for this long.
constexpr double freshSeconds = 60;
constexpr qint64 staleMoveDivisor = 10;

qint64 steadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

FootprintCache::FootprintCache(Reader reader, Stopwatch stopwatch)
    : reader_(reader ? std::move(reader) : Reader(Platform::ProcessReader::footprint))
    , stopwatch_(stopwatch ? std::move(stopwatch) : Stopwatch(steadyNanoseconds))
    , creditNs_(shareNs)
{
}

qint64 FootprintCache::footprint(const Process& process) const
{
    const auto reading = readings_.constFind(Key {process.pid, process.started});
    if (reading == readings_.constEnd())
        return process.residentBytes;
    return std::max<qint64>(0, reading->footprint + process.residentBytes - reading->residentBytes);
}

bool FootprintCache::isStale(const Reading& reading, const Process& process, double now)
{
    return now - reading.at >= freshSeconds
        || std::abs(process.residentBytes - reading.residentBytes) * staleMoveDivisor > reading.residentBytes;
}

void FootprintCache::read(const QList<Process>& shown, const QList<Process>& next, double now)
{
    if (lastRead_) {
        const double earned = std::max(0.0, now - *lastRead_) * double(shareNs) / periodSeconds;
        creditNs_ = std::min(shareNs, creditNs_ + std::llround(earned));
    }
    lastRead_ = now;

    QList<Process> unreadShown, unreadNext, staleShown, staleNext;
    const auto sortOut = [&](const QList<Process>& processes, QList<Process>& unread, QList<Process>& stale) {
        for (const Process& process : processes) {
            const auto reading = readings_.constFind(Key {process.pid, process.started});
            if (reading == readings_.constEnd())
                unread.append(process);
            else if (isStale(*reading, process, now))
                stale.append(process);
        }
    };
    sortOut(shown, unreadShown, staleShown);
    sortOut(next, unreadNext, staleNext);
    // Largest first: a large process shown by its resident memory is the figure furthest off,
    // and a stream of small new processes must not hold it back.
    for (QList<Process>* list : {&unreadShown, &unreadNext, &staleShown, &staleNext}) {
        std::stable_sort(list->begin(), list->end(),
                         [](const Process& a, const Process& b) { return a.residentBytes > b.residentBytes; });
        for (const Process& process : std::as_const(*list)) {
            if (!readOne(process, now))
                return;
        }
    }
}

bool FootprintCache::readOne(const Process& process, double now)
{
    if (creditNs_ <= 0)
        return false;
    const qint64 start = stopwatch_();
    const std::optional<qint64> footprint = reader_(process.pid);
    creditNs_ = std::max(-shareNs, creditNs_ - std::max<qint64>(0, stopwatch_() - start));
    // A process that cannot be read shows its resident memory, and is tried again when a
    // reading of it would be.
    readings_.insert(Key {process.pid, process.started},
                     Reading {footprint.value_or(process.residentBytes), process.residentBytes, now});
    return true;
}

void FootprintCache::keepOnly(const QList<Process>& live)
{
    QHash<Key, Reading> kept;
    kept.reserve(std::min(live.size(), readings_.size()));
    for (const Process& process : live) {
        const Key key {process.pid, process.started};
        if (const auto reading = readings_.constFind(key); reading != readings_.constEnd())
            kept.insert(key, *reading);
    }
    readings_ = std::move(kept);
}

void FootprintCache::clear()
{
    readings_.clear();
}
