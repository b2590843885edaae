#include "engine/common/Background.h"

#include <QDeadlineTimer>

#include <atomic>

namespace Background {

namespace {
std::atomic<bool> ending {false};
}

QThreadPool& pool()
{
    static QThreadPool* shared = [] {
        auto* created = new QThreadPool;
        // Flows await one step at a time, but several flows (scan, disk, duplicates, Trash moves)
        // may each have a step in flight.
        created->setMaxThreadCount(8);
        created->setExpiryTimeout(30000);
        return created;
    }();
    return *shared;
}

bool stopping()
{
    return ending.load(std::memory_order_relaxed);
}

bool windDown(std::chrono::milliseconds patience)
{
    ending.store(true, std::memory_order_relaxed);
    const QDeadlineTimer deadline(patience);
    const auto left = [&deadline] { return static_cast<int>(std::max<qint64>(0, deadline.remainingTime())); };
    // The flow steps first: they may still be waiting on a fan-out of the global pool.
    return pool().waitForDone(left()) && QThreadPool::globalInstance()->waitForDone(left())
        && SerialQueue::allIdleBefore(deadline);
}

void resumeForTesting()
{
    ending.store(false, std::memory_order_relaxed);
}

} // namespace Background
