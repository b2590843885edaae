/*
 * Each queue is a thread pool held to one thread, which keeps its steps in order. The pools are
 * listed in one set under one mutex, so that `allIdleBefore` can wait for them all.
 */
#include "engine/common/SerialQueue.h"

#include <QMutex>
#include <QSet>

namespace Background {

namespace {

// Every queue that exists, so that the end of the program can wait for them.
QMutex queuesLock;
QSet<QThreadPool*>& queues()
{
    static QSet<QThreadPool*> all;
    return all;
}

} // namespace

SerialQueue::SerialQueue(const QString& name)
{
    pool_.setObjectName(name);
    pool_.setMaxThreadCount(1);
    QMutexLocker locker(&queuesLock);
    queues().insert(&pool_);
}

SerialQueue::~SerialQueue()
{
    {
        // The pool leaves the set before it is destroyed, so `allIdleBefore` cannot reach a dead
        // one.
        QMutexLocker locker(&queuesLock);
        queues().remove(&pool_);
    }
    pool_.waitForDone();
}

void SerialQueue::waitForIdle()
{
    pool_.waitForDone();
}

bool SerialQueue::allIdleBefore(QDeadlineTimer deadline)
{
    // Held during the waits, so that no listed pool can go meanwhile.
    QMutexLocker locker(&queuesLock);
    for (QThreadPool* pool : std::as_const(queues())) {
        if (!pool->waitForDone(static_cast<int>(std::max<qint64>(0, deadline.remainingTime()))))
            return false;
    }
    return true;
}

} // namespace Background
