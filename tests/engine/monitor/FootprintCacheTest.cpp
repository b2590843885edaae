/*
 * Checks a cache that gets memory footprints from one callback and times the reads with another,
 * so no real process or clock is involved. `Footprints` supplies both callbacks and records the
 * ids read. Its clock moves only by the cost of a read, while the time of a pass is handed to
 * `read()` in seconds. The tests run passes at chosen times, then compare the figures from
 * `footprint()` or the reads made.
 */
#include "engine/monitor/FootprintCache.h"

#include <gtest/gtest.h>

#include <QHash>

namespace {

constexpr qint64 MB = 1024 * 1024;
constexpr qint64 ms = 1'000'000;

// Footprints the test sets, what each read costs on the cache's stopwatch, and the reads made.
struct Footprints {
    QHash<qint32, qint64> values;
    QHash<qint32, qint64> costNs;
    QList<qint32> reads;
    qint64 clockNs = 0;

    FootprintCache cache()
    {
        // Both callbacks hold `this`, so the `Footprints` object must stay in place and outlive
        // the cache. New `values` set later are picked up by the next read.
        return FootprintCache(
            [this](qint32 pid) -> std::optional<qint64> {
                // The read is recorded and charged before the lookup, so a failed one also appears
                // in `reads` and costs time. An id without an entry in `costNs` costs 0, which
                // keeps the reading limit out of tests that set no costs.
                reads.append(pid);
                clockNs += costNs.value(pid);
                return values.contains(pid) ? std::optional(values[pid]) : std::nullopt;
            },
            [this] { return clockNs; });
    }
    int readsOf(qint32 pid) const { return int(reads.count(pid)); }
};

} // namespace

TEST(FootprintCache, FollowsResidentMemoryUntilItMovesByATenthOrTheReadingIsAMinuteOld)
{
    Footprints footprints {{{1, 30 * MB}, {2, 5 * MB}}, {}, {}};
    FootprintCache cache = footprints.cache();
    const auto shown = [&](qint64 first, qint64 second, double now) {
        const QList<FootprintCache::Process> processes {{1, 100, first}, {2, 100, second}};
        cache.read(processes, {}, now);
        return QList<qint64> {cache.footprint(processes[0]), cache.footprint(processes[1])};
    };
    EXPECT_EQ(shown(100 * MB, 100 * MB, 0), (QList<qint64> {30 * MB, 5 * MB}));

    // At 3 s process 1 shows 30 + (110 - 100) = 40 MB, and process 2 would come to 5 - 9 = -4 MB,
    // hence 0. A rise of 10 MB on 100 MB is exactly a tenth and causes no read; 111 MB is past it.
    footprints.values = {{1, 99 * MB}, {2, 99 * MB}}; // seen only when read again
    // Within a tenth of the resident memory read with: the figure moves with it, and a process
    // that freed more than its footprint shows none rather than less than none.
    EXPECT_EQ(shown(110 * MB, 91 * MB, 3), (QList<qint64> {40 * MB, 0}));
    EXPECT_EQ(footprints.reads.size(), 2);
    // Grown by more than a tenth: read again.
    EXPECT_EQ(shown(111 * MB, 91 * MB, 6), (QList<qint64> {99 * MB, 0}));
    EXPECT_EQ(footprints.readsOf(1), 2);
    EXPECT_EQ(footprints.readsOf(2), 1);
    // A minute after its reading, a process is read again however little it moved.
    shown(111 * MB, 91 * MB, 59.9);
    EXPECT_EQ(footprints.readsOf(2), 1);
    // Process 2 was read at 0 s, so an age of exactly 60 s is enough.
    EXPECT_EQ(shown(111 * MB, 91 * MB, 60)[1], 99 * MB);
    EXPECT_EQ(footprints.readsOf(2), 2);
}

TEST(FootprintCache, ForgetsProcessesThatEndedAndTellsReusedIdsApart)
{
    Footprints footprints {{{1, 30 * MB}}, {}, {}};
    FootprintCache cache = footprints.cache();
    cache.read({{1, 100, 50 * MB}}, {}, 0);
    // Id 2 has no reading yet; listing it must not disturb the reading kept for id 1.
    cache.keepOnly({{1, 100, 50 * MB}, {2, 100, 1 * MB}});
    cache.read({{1, 100, 50 * MB}}, {}, 3);
    EXPECT_EQ(footprints.readsOf(1), 1) << "kept while it runs";

    cache.keepOnly({});
    // Without a reading the resident size is shown, so 50 MB instead of 30 MB proves the entry is
    // gone.
    EXPECT_EQ(cache.footprint({1, 100, 50 * MB}), 50 * MB) << "forgotten once it ended";
    cache.read({{1, 100, 50 * MB}}, {}, 6);
    EXPECT_EQ(footprints.readsOf(1), 2);
    // The last reading is 3 s old and the resident size is unchanged, so only the start time can
    // cause this read.
    cache.read({{1, 777, 50 * MB}}, {}, 9);
    EXPECT_EQ(footprints.readsOf(1), 3) << "the same id with another start time is another process";
}

TEST(FootprintCache, ReadsLargestFirstWithinTenMillisecondsOfReadingPerThreeSeconds)
{
    struct Proc {
        qint32 pid;
        qint64 residentMb;
        qint64 costMs;
    };
    // A read may start while some of the share is left, and may overrun it. In the second case 13
    // ms out of 10 leaves -3; three seconds later that is 7, two reads of 5 ms leave -3 again, and
    // the last pass has 7 ms for id 4. In the fourth case 12 ms leaves -2, 0.3 s earns 1 ms, which
    // is not enough, and 1.2 s more earns 4.
    const struct {
        const char* what;
        QList<Proc> shown;
        QList<Proc> next;
        QList<double> times;
        QList<QList<qint32>> reads; // at each time
    } cases[] = {
        {"shown rows' processes largest first, then the next groups' processes",
         {{1, 10, 1}, {2, 300, 1}, {3, 50, 1}},
         {{4, 900, 1}, {5, 20, 1}},
         {0},
         {{2, 3, 1, 4, 5}}},
        {"a slow read delays the next ones by its excess only",
         {{1, 900, 13}, {2, 500, 5}, {3, 400, 5}, {4, 300, 5}},
         {},
         {0, 3, 6},
         {{1}, {2, 3}, {4}}},
        {"the debt of a very slow read stops at one period's share",
         {{1, 900, 100}, {2, 500, 1}},
         {},
         {0, 3, 6},
         {{1}, {}, {2}}},
        {"time between passes earns reading in proportion",
         {{1, 900, 12}, {2, 500, 1}},
         {},
         {0, 0.3, 1.5},
         {{1}, {}, {2}}},
        {"an idle spell banks one period's share at most",
         {{1, 70, 4}, {2, 60, 4}, {3, 50, 4}, {4, 40, 4}, {5, 30, 4}, {6, 20, 4}, {7, 10, 4}},
         {},
         {0, 600},
         {{1, 2, 3}, {4, 5, 6}}},
    };
    for (const auto& c : cases) {
        Footprints footprints;
        QList<FootprintCache::Process> shown, next;
        for (const auto& [list, procs] : {std::pair {&shown, &c.shown}, std::pair {&next, &c.next}}) {
            for (const Proc& proc : *procs) {
                footprints.values[proc.pid] = MB;
                footprints.costNs[proc.pid] = proc.costMs * ms;
                list->append({proc.pid, 100, proc.residentMb * MB});
            }
        }
        FootprintCache cache = footprints.cache();
        for (qsizetype i = 0; i < c.times.size(); ++i) {
            // Cleared so that each pass is compared alone; the cache itself keeps its readings and
            // remaining share between passes.
            footprints.reads.clear();
            cache.read(shown, next, c.times[i]);
            EXPECT_EQ(footprints.reads, c.reads[i]) << c.what << ", at " << c.times[i] << " s";
        }
    }
}

TEST(FootprintCache, NewProcessesAreReadBeforeStaleReadings)
{
    // One read costs 10 ms, a whole period's share, so each pass below has room for a single read.
    Footprints footprints {{{1, 30 * MB}, {2, 5 * MB}}, {{1, 10 * ms}, {2, 10 * ms}}, {}};
    FootprintCache cache = footprints.cache();
    cache.read({{1, 100, 900 * MB}}, {}, 0);
    // The large process's reading has aged, but the small process that appeared is not read
    // yet: it goes first, and the period's share ends there.
    cache.read({{1, 100, 900 * MB}}, {{2, 100, 10 * MB}}, 60);
    EXPECT_EQ(footprints.reads, (QList<qint32> {1, 2}));
    cache.read({{1, 100, 900 * MB}}, {{2, 100, 10 * MB}}, 63);
    EXPECT_EQ(footprints.reads, (QList<qint32> {1, 2, 1}));
}

TEST(FootprintCache, AnUnreadableProcessShowsItsResidentMemoryUntilItIsTriedAgain)
{
    Footprints footprints;
    FootprintCache cache = footprints.cache();
    const FootprintCache::Process process {9, 100, 7 * MB};
    cache.read({process}, {}, 0);
    EXPECT_EQ(cache.footprint(process), 7 * MB);
    cache.read({process}, {}, 3);
    // A failed attempt is kept like a reading: no retry at 3 s, one at 60 s.
    EXPECT_EQ(footprints.reads.size(), 1) << "not tried on every pass";
    footprints.values[9] = 2 * MB;
    cache.read({process}, {}, 60);
    EXPECT_EQ(cache.footprint(process), 2 * MB);
}
