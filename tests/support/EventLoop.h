#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QThreadPool>

#include <initializer_list>

// Runs the event loop until `done()` holds or the time is up; returns whether it held.
// Flows hand their work to other threads and resume on the main thread, so tests must spin.
template <typename Predicate> bool runEventsUntil(Predicate done, int timeoutMs = 20000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

// Runs the event loop until the pools have no work left and what their last work handed back to
// the main thread has been delivered: every flow waiting on them has resumed. A flow that starts
// new work when it resumes keeps the loop turning.
inline void runEventsUntilIdle(std::initializer_list<QThreadPool*> pools)
{
    // Results are handed over through posted events, and an event delivered may post another:
    // the pools must stay idle over a few rounds of delivery.
    constexpr int kQuietRounds = 3;
    for (int quiet = 0; quiet < kQuietRounds;) {
        bool idle = true;
        for (QThreadPool* pool : pools) {
            idle = idle && pool->activeThreadCount() == 0;
            pool->waitForDone();
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        quiet = idle ? quiet + 1 : 0;
    }
}
