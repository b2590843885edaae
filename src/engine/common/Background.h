#pragma once

#include "engine/common/FanOut.h"
#include "engine/common/HandedBack.h"
#include "engine/common/SerialQueue.h"
#include "engine/common/SideStep.h"

#include <QThreadPool>
#include <QtConcurrent>

#include <chrono>
#include <utility>

// Which threads a step runs on.
//
// - A flow step, the blocking work a main-thread flow awaits (a tool run, a measurement, a walk,
//   a move to the Trash), runs on `Background::run` (or `inParallel`, on the same pool). That
//   pool is not Qt's global pool, so a flow's awaited step never waits behind a fan-out.
// - Work of one user that must run one request at a time and in order (the GitHub account's
//   keyring, the weekly-scan agent's files, a cache file, the AI sampler) runs on a
//   `SerialQueue` that this user owns and names. A queue is never shared between subsystems:
//   the 3-second AI sample must not wait behind a keyring prompt. A flow that awaits such a
//   step takes its result through `handedBack`, as `Background::run` does.
// - A step may fan out wherever it runs: short items over Qt's global pool with `forEach` and
//   `mapped`, work beside it with `SideStep`, and items that wait long on a tool or the disk on
//   threads made for the call with `parallelFor` (or a `WalkPool`, as the disk walk does).
//
// The rule: no step blocks a pool thread on work queued to the same bounded pool. With one core
// Qt's global pool has a single thread, and a thread that waits there for a queued task waits
// for ever. So a step waits only for work another thread has already begun: the fan-outs above
// hand the calling thread every item no one has started, and `SideStep` runs its work on the
// calling thread when no pool thread has taken it yet. Never `QtConcurrent::blockingMap*`,
// `QFuture::waitForFinished` or `QFuture::result` in an engine step.
namespace Background {

QThreadPool& pool();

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

// Whether the program is ending: the fan-outs take no further item, and long steps give up.
// What a step returns after that is incomplete and only ever thrown away.
bool stopping();

// For a program whose event loop has ended and whose state is saved: asks running steps to
// stop, then waits up to `patience` for the pools and serial queues to run empty. False when
// something still runs then (a tool, a keyring prompt): the process should end without waiting
// for it, as Qt's application object would when it goes.
[[nodiscard]] bool windDown(std::chrono::milliseconds patience);

// Tests that wind down take back the request to stop.
void resumeForTesting();

} // namespace Background
