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
    qint64 received = -1;
    QThread* deliveredOn = nullptr;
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
    Platform::setFullDiskAccessForTesting(std::nullopt);
    EXPECT_TRUE(Engine::hasFullDiskAccess());
}

TEST(SystemProbes, VolumeNameIsNeverEmpty)
{
    EXPECT_FALSE(Engine::volumeName().isEmpty());
}
