#pragma once

#include <QFuture>
#include <QFutureInterface>
#include <QFutureWatcher>

#include <type_traits>

namespace Background {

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

} // namespace Background
