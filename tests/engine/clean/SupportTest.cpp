/*
 * Checks that a report of freed bytes made on a worker thread reaches a slot on the test's own
 * thread, and that the probes for disk access, used share and volume name give sane answers. The
 * signal test has to run the event loop itself; the probes are plain calls compared at once.
 */
#include "engine/clean/Engine.h"
#include "engine/clean/Support.h"
#include "platform/FullDiskAccess.h"
#include "support/EventLoop.h"

#include <QSignalSpy>
#include <QThread>
#include <QtConcurrent>

#include <gtest/gtest.h>

TEST(FreedNotice, ReportFromAWorkerArrivesOnTheMainThread)
{
    QObject receiver;
    // -1 means that no report has come yet, so the wait below ends as soon as the slot stores a
    // count.
    qint64 received = -1;
    QThread* deliveredOn = nullptr;
    // The receiver is the connection's context: the lambda runs on the receiver's thread, and the
    // connection ends with it, so the shared notifier keeps no slot that refers to this test's
    // locals.
    QObject::connect(&FreedNotifier::shared(), &FreedNotifier::brimwickFreed, &receiver, [&](qint64 bytes) {
        received = bytes;
        deliveredOn = QThread::currentThread();
    });
    QtConcurrent::run([] { Engine::reportFreed(4096); }).waitForFinished();
    ASSERT_TRUE(runEventsUntil([&] { return received != -1; }));
    EXPECT_EQ(received, 4096);
    EXPECT_EQ(deliveredOn, QThread::currentThread());
}

TEST(SystemProbes, FullDiskAccessIsGrantedUnlessForced)
{
    EXPECT_TRUE(Engine::hasFullDiskAccess());
    Platform::setFullDiskAccessForTesting(false);
    EXPECT_FALSE(Engine::hasFullDiskAccess());
    // An empty optional lifts the forced answer; left at false, it would still hold for later
    // tests in the same process.
    Platform::setFullDiskAccessForTesting(std::nullopt);
    EXPECT_TRUE(Engine::hasFullDiskAccess());
}

// The used share as `df` gives it: used ÷ (used + free), the system's reserve left out.
TEST(SystemProbes, UsedShareOfWhatFilesMayTake)
{
    // The first case is 47.68 / (47.68 + 53.76) = 0.470; dividing by the whole 270 GB would give
    // about 0.177. The share stays within 0 and 1 even for negative input, and {0, 0} gives 0
    // instead of a division by zero.
    const std::tuple<qint64, qint64, double> cases[] = {
        {47'680'000'000, 53'760'000'000, 0.470}, // of a 270 GB volume with a large reserve
        {75, 25, 0.75},
        {0, 100, 0},
        {100, 0, 1},
        {0, 0, 0},
        {-5, 10, 0}, // nothing could be read
        {10, -5, 1},
    };
    for (const auto& [used, free, share] : cases)
        EXPECT_NEAR(Engine::usedShare(used, free), share, 0.001) << used << " " << free;
}

TEST(SystemProbes, VolumeNameIsNeverEmpty)
{
    EXPECT_FALSE(Engine::volumeName().isEmpty());
}
