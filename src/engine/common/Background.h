#pragma once

#include <QThreadPool>
#include <QtConcurrent>

#include <utility>

// The pool that runs the blocking steps a main-thread flow awaits: tool runs, measurements,
// moves to the Trash. It is separate from Qt's global pool, which parallel walks use, so a
// flow's awaited step never waits behind (or starves) a fan-out.
namespace Background {

QThreadPool& pool();

// Starts `function` on the pool. A flow awaits the result through a named future, started
// outside the co_await expression:
//     QFuture<qint64> measuring = measureLater(task);
//     const qint64 bytes = co_await measuring;
// because g++ 12 mishandles lambdas and temporaries inside co_await expressions (they can be
// destroyed before the coroutine resumes). The flows keep their step lambdas in small
// functions outside the coroutine for the same reason.
template <typename Function> auto run(Function&& function)
{
    return QtConcurrent::run(&pool(), std::forward<Function>(function));
}

} // namespace Background
