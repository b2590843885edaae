#pragma once

#include <QThreadPool>
#include <QtConcurrent>

#include <utility>

// The pool that runs the blocking steps a main-thread flow awaits: tool runs, measurements,
// moves to the Trash. It is separate from Qt's global pool, which parallel walks use, so a
// flow's awaited step never waits behind (or starves) a fan-out.
namespace Background {

QThreadPool& pool();

template <typename Function>
auto run(Function&& function)
{
    return QtConcurrent::run(&pool(), std::forward<Function>(function));
}

} // namespace Background
