/*
 * Drives inParallel with work that blocks until the test lets it go, so the number of items in
 * flight, the order of deliveries and the end of the future are checked without depending on how
 * long work takes. BlockingWork counts starts with atomics because its calls overlap on pool
 * threads, while the delivery callbacks fill a plain list that the test reads between waits. The
 * waits run the event loop, so results can reach the callbacks.
 */
#include "stores/InParallel.h"
#include "support/EventLoop.h"

#include <QMutex>
#include <QSemaphore>

#include <gtest/gtest.h>

#include <array>
#include <atomic>

namespace {

// Work that blocks until the test releases it, and remembers what was in flight.
struct BlockingWork {
    // Indexed by the item itself, so items must lie in 0 to 15; at() throws for others.
    std::array<QSemaphore, 16> release;
    std::atomic<int> inWork {0};
    std::atomic<int> mostInWork {0};
    std::atomic<int> started {0};
    std::atomic<int> delivered {0};
    QMutex lock;
    QList<std::pair<int, int>> startedAfterDeliveries; // item, deliveries seen when it started

    int work(int item)
    {
        const int now = ++inWork;
        // A failed exchange reloads most, so the loop ends once this count is stored or another
        // thread has stored one at least as high.
        for (int most = mostInWork; now > most && !mostInWork.compare_exchange_weak(most, now);) {}
        {
            QMutexLocker locker(&lock);
            startedAfterDeliveries.append({item, delivered.load()});
        }
        ++started;
        release.at(item).acquire();
        --inWork;
        return item;
    }
};

} // namespace

TEST(InParallel, AtMostTheLimitWorksAndTheNextStartsOnlyAfterADelivery)
{
    // Twelve threads for ten items: the cap of four seen below comes from the limit, not from the
    // pool.
    QThreadPool pool;
    pool.setMaxThreadCount(12);
    BlockingWork fake;
    QList<int> deliveries;
    const QList<int> items = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    QObject owner;
    QFuture<void> all = inParallel(
        &owner, items, 4, [&fake](int item) { return fake.work(item); },
        [&](int item) {
            deliveries.append(item);
            ++fake.delivered;
        },
        pool);
    ASSERT_TRUE(runEventsUntil([&] { return fake.started == 4; }));
    runEventsUntil([] { return false; }, 200);
    EXPECT_EQ(fake.started, 4);

    fake.release.at(2).release();
    ASSERT_TRUE(runEventsUntil([&] { return fake.started == 5; }));
    EXPECT_EQ(deliveries, QList<int>({2}));
    for (int item : {0, 1, 3, 4, 5, 6, 7, 8, 9})
        fake.release.at(item).release();
    ASSERT_TRUE(runEventsUntil([&] { return all.isFinished(); }));
    EXPECT_EQ(deliveries.size(), 10);
    EXPECT_LE(fake.mostInWork, 4);
    for (const auto& [item, deliveredBefore] : fake.startedAfterDeliveries) {
        if (item >= 4) {
            // With four slots, item 4 needs 1 earlier delivery and item 9 needs 6.
            EXPECT_GE(deliveredBefore, item - 3) << item;
        }
    }
}

TEST(InParallel, FewerItemsThanTheLimitAllStartAtOnce)
{
    QThreadPool pool;
    pool.setMaxThreadCount(8);
    BlockingWork fake;
    QList<int> deliveries;
    QObject owner;
    QFuture<void> all = inParallel(
        &owner, QList<int> {0, 1, 2}, 4, [&fake](int item) { return fake.work(item); },
        [&](int item) { deliveries.append(item); }, pool);
    ASSERT_TRUE(runEventsUntil([&] { return fake.started == 3; }));
    EXPECT_FALSE(all.isFinished());
    // Delivered in the order they finish, not in list order.
    QList<int> expected;
    for (int item : {1, 0, 2}) {
        fake.release.at(item).release();
        expected.append(item);
        ASSERT_TRUE(runEventsUntil([&] { return deliveries == expected; }));
    }
    ASSERT_TRUE(runEventsUntil([&] { return all.isFinished(); }));
}

TEST(InParallel, ALimitOfZeroOrNoItemsWorksNothing)
{
    int worked = 0;
    int delivered = 0;
    const auto work = [&worked](int item) {
        ++worked;
        return item;
    };
    const auto each = [&delivered](int) { ++delivered; };
    QObject owner;
    // No events run before the check, so the future must already be finished when the call
    // returns.
    EXPECT_TRUE(inParallel(&owner, QList<int> {1, 2, 3}, 0, work, each).isFinished());
    EXPECT_TRUE(inParallel(&owner, QList<int> {}, 4, work, each).isFinished());
    EXPECT_EQ(worked, 0);
    EXPECT_EQ(delivered, 0);
}

TEST(InParallel, OnceItsContextIsGoneNothingIsHandedOverOrStartedAndTheFutureFinishes)
{
    QThreadPool pool;
    pool.setMaxThreadCount(8);
    BlockingWork fake;
    QList<int> deliveries;
    auto* owner = new QObject;
    QFuture<void> all = inParallel(
        owner, QList<int> {0, 1, 2, 3, 4, 5}, 2, [&fake](int item) { return fake.work(item); },
        [&](int item) { deliveries.append(item); }, pool);
    ASSERT_TRUE(runEventsUntil([&] { return fake.started == 2; }));
    fake.release.at(0).release();
    ASSERT_TRUE(runEventsUntil([&] { return fake.started == 3; }));
    EXPECT_EQ(deliveries, QList<int>({0}));

    // Items 1 and 2 are still blocked here. They are released so that their threads can end, but
    // their results are dropped and items 3 to 5 never start.
    delete owner;
    for (int item : {1, 2})
        fake.release.at(item).release();
    ASSERT_TRUE(runEventsUntil([&] { return all.isFinished(); }));
    EXPECT_EQ(deliveries, QList<int>({0}));
    EXPECT_EQ(fake.started, 3);
}
