#pragma once

#include <QList>

#include <functional>
#include <iterator>
#include <type_traits>

namespace Background {

// Runs job(i) once for every i below `count` on the calling thread and on Qt's global pool, and
// returns when every one has run. The calling thread takes items too and then waits only for
// the items other threads have begun, never for a queued task, so a call from a thread of that
// pool finishes even when the pool has that one thread. Meant for items that take little
// time each (a file's dates, a folder's listing, a bundle's information).
void forEach(qsizetype count, const std::function<void(qsizetype)>& job);

// `function` of every item, in the items' order, computed as `forEach` runs its jobs.
template <typename Items, typename Function> auto mapped(const Items& items, Function&& function)
{
    using Result = std::decay_t<std::invoke_result_t<Function&, decltype(items[0])>>;
    const auto count = static_cast<qsizetype>(std::size(items));
    QList<Result> results(count);
    Result* const into = results.data();
    forEach(count, [&](qsizetype at) { into[at] = function(items[at]); });
    return results;
}

// Runs job(i) once for every i below `count`, on up to `threads` threads made for this call
// (the calling thread is one of them), and returns when every one has run. For items that
// mostly wait, on a tool or on the disk: the call's own threads never queue behind the shared
// pool, nor hold its threads while they wait.
void parallelFor(qsizetype count, int threads, const std::function<void(qsizetype)>& job);

} // namespace Background
