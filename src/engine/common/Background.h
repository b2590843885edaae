#pragma once

#include <QFutureInterface>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent>

#include <type_traits>
#include <utility>

// The pool that runs the blocking steps a main-thread flow awaits: tool runs, measurements,
// moves to the Trash. It is separate from Qt's global pool, which parallel walks use, so a
// flow's awaited step never waits behind (or starves) a fan-out.
namespace Background {

QThreadPool& pool();

// The step's result, handed back through the event loop of the thread that calls this (the main
// thread, for a flow). A step on an idle pool can end before the flow reaches its co_await, and
// QCoro then goes on at once: the flow would run on, to its end at times, inside the call that
// started it, so whoever started it could find it over (or over in part) on return. Handed back,
// every flow returns to its caller at its first awaited step, however quick that step.
template <typename T> QFuture<T> handedBack(const QFuture<T>& step)
{
    QFutureInterface<T> handed;
    handed.reportStarted();
    auto* watcher = new QFutureWatcher<T>;
    // A watcher hears of the end through a posted event, even of a step that has already ended.
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, handed]() mutable {
        if constexpr (!std::is_void_v<T>) {
            if (watcher->future().resultCount() > 0)
                handed.reportResult(watcher->future().takeResult());
        }
        handed.reportFinished();
        watcher->deleteLater();
    });
    watcher->setFuture(step);
    return handed.future();
}

// Starts `function` on the pool; its result comes back as handedBack says. A flow awaits the
// result through a named future, started outside the co_await expression:
//     QFuture<qint64> measuring = measureLater(task);
//     const qint64 bytes = co_await measuring;
// because g++ 12 mishandles lambdas and temporaries inside co_await expressions (they can be
// destroyed before the coroutine resumes). The flows keep their step lambdas in small
// functions outside the coroutine for the same reason.
template <typename Function> auto run(Function&& function)
{
    return handedBack(QtConcurrent::run(&pool(), std::forward<Function>(function)));
}

} // namespace Background
