/*
 * Hands out job indexes from one shared atomic counter to a pool's workers.
 */
#include "engine/ai/ParallelFor.h"

#include "engine/disk/WalkPool.h"

#include <algorithm>
#include <atomic>

namespace AICatalog {

void parallelFor(qsizetype count, int threads, const std::function<void(qsizetype)>& job)
{
    if (count <= 0)
        return;
    std::atomic<qsizetype> next {0};
    // Three jobs on eight threads make three workers; zero threads make one.
    WalkPool pool(static_cast<int>(std::clamp<qsizetype>(count, 1, std::max(threads, 1))));
    pool.runOnAll([&](int) {
        for (qsizetype i = next++; i < count; i = next++)
            job(i);
    });
}

} // namespace AICatalog
