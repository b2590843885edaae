#include "engine/monitor/FootprintCache.h"

#include <gtest/gtest.h>

#include <QHash>

namespace {

constexpr qint64 MB = 1024 * 1024;

// Footprints the test sets, and a count of how often each process was read.
struct Footprints {
    QHash<qint32, qint64> values;
    QHash<qint32, int> reads;

    FootprintCache cache()
    {
        return FootprintCache([this](qint32 pid) -> std::optional<qint64> {
            reads[pid] += 1;
            return values.contains(pid) ? std::optional(values[pid]) : std::nullopt;
        });
    }
};

} // namespace

TEST(FootprintCache, ReadsOnceThenFollowsResidentMemoryUntilTheReadingAges)
{
    Footprints footprints {{{1, 30 * MB}, {2, 5 * MB}}, {}};
    FootprintCache cache = footprints.cache();
    EXPECT_EQ(cache.footprints({{1, 100, 50 * MB}, {2, 100, 8 * MB}}, 0), (QList<qint64> {30 * MB, 5 * MB}));

    // The first process allocated 10 MB, the second freed more than its footprint.
    footprints.values[1] = 99 * MB; // would be read only when the reading ages
    EXPECT_EQ(cache.footprints({{1, 100, 60 * MB}, {2, 100, 1 * MB}}, 3), (QList<qint64> {40 * MB, 0}));
    EXPECT_EQ(footprints.reads[1], 1);

    EXPECT_EQ(cache.footprints({{1, 100, 60 * MB}}, 30), (QList<qint64> {99 * MB}));
    EXPECT_EQ(footprints.reads[1], 2);
}

TEST(FootprintCache, ForgetsProcessesThatAreNotListedAndTellsReusedIdsApart)
{
    Footprints footprints {{{1, 30 * MB}}, {}};
    FootprintCache cache = footprints.cache();
    cache.footprints({{1, 100, 50 * MB}}, 0);
    cache.footprints({}, 3);
    cache.footprints({{1, 100, 50 * MB}}, 6);
    EXPECT_EQ(footprints.reads[1], 2) << "dropped once it was no longer shown";
    cache.footprints({{1, 777, 50 * MB}}, 9);
    EXPECT_EQ(footprints.reads[1], 3) << "the same id with another start time is another process";
}

TEST(FootprintCache, ReadsWithinABudgetOfWalkedMemorySmallestFirst)
{
    Footprints footprints;
    QList<FootprintCache::Process> processes;
    for (qint32 pid = 1; pid <= 6; ++pid) {
        footprints.values[pid] = pid * MB;
        processes.append({pid, 100, pid * 100 * MB}); // 600 MB resident for pid 6
    }
    FootprintCache cache = footprints.cache();
    // The first call may walk 256 MB: the 100 MB process goes, the 200 MB one still goes (some
    // budget was left) and leaves a debt of 44 MB; the rest show their resident memory.
    EXPECT_EQ(cache.footprints(processes, 0), (QList<qint64> {1 * MB, 2 * MB, 300 * MB, 400 * MB, 500 * MB, 600 * MB}));
    EXPECT_EQ(footprints.reads.size(), 2);
    // At 4 MB a second the debt is paid after 11 s; nothing is read meanwhile.
    cache.footprints(processes, 10);
    EXPECT_EQ(footprints.reads.size(), 2);
    EXPECT_EQ(cache.footprints(processes, 12)[2], 3 * MB);
    EXPECT_EQ(footprints.reads.size(), 3);
}

TEST(FootprintCache, AnUnreadableProcessShowsItsResidentMemory)
{
    Footprints footprints;
    FootprintCache cache = footprints.cache();
    EXPECT_EQ(cache.footprints({{9, 100, 7 * MB}}, 0), QList<qint64> {7 * MB});
}
