#include "engine/common/FanOut.h"

#include "engine/common/Background.h"
#include "engine/common/WalkPool.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace Background {

namespace {

// The items of one call, shared by the threads that take them. A pool thread that starts after
// the call has returned finds nothing left and never touches the job.
struct Items {
    Items(const std::function<void(qsizetype)>& job, qsizetype count, qsizetype block)
        : job(job)
        , count(count)
        , block(block)
    {
    }

    // Runs the next block of items; how many items it took (none once all are taken). Once the
    // program is ending, it runs none of them.
    qsizetype takeBlock()
    {
        if (stopping())
            return 0;
        const qsizetype first = next.fetch_add(block, std::memory_order_relaxed);
        if (first >= count)
            return 0;
        const qsizetype end = std::min(first + block, count);
        for (qsizetype at = first; at < end && !stopping(); ++at)
            job(at);
        return end - first;
    }

    // Runs blocks until none is left; how many items it took.
    qsizetype takeAll()
    {
        qsizetype taken = 0;
        for (qsizetype more = takeBlock(); more > 0; more = takeBlock())
            taken += more;
        return taken;
    }

    void ended(qsizetype taken)
    {
        std::lock_guard guard(lock);
        done += taken;
        if (closed && done == handedOut)
            allEnded.notify_one();
    }

    const std::function<void(qsizetype)>& job;
    const qsizetype count;
    const qsizetype block;
    std::atomic<qsizetype> next {0};
    std::mutex lock;
    std::condition_variable allEnded;
    qsizetype done = 0; // items taken and done with; under `lock`, like the two below
    qsizetype handedOut = 0;
    bool closed = false;
};

// A helper on the pool runs one block and queues itself again for the next: Qt's own work on
// this pool (the raster engine's fills, which the main thread waits for while it paints) then
// waits for one block at most, never for a whole fan-out.
void help(const std::shared_ptr<Items>& items)
{
    const qsizetype taken = items->takeBlock();
    if (taken > 0)
        QThreadPool::globalInstance()->start([items] { help(items); });
    items->ended(taken);
}

// A few blocks per thread: small enough that threads finish together, large enough that
// taking one costs nothing beside its items.
constexpr qsizetype kBlocksPerThread = 8;

} // namespace

void forEach(qsizetype count, const std::function<void(qsizetype)>& job)
{
    if (count <= 0)
        return;
    QThreadPool& pool = *QThreadPool::globalInstance();
    const qsizetype helpers = std::min<qsizetype>(count - 1, pool.maxThreadCount());
    const qsizetype block = std::max<qsizetype>(1, count / ((helpers + 1) * kBlocksPerThread));
    const auto items = std::make_shared<Items>(job, count, block);
    for (qsizetype helper = 0; helper < helpers; ++helper)
        pool.start([items] { help(items); });
    const qsizetype taken = items->takeAll();
    std::unique_lock guard(items->lock);
    items->done += taken;
    // From here on no thread takes an item: every one handed out is running or has run.
    items->handedOut = std::min(items->next.exchange(count), count);
    items->closed = true;
    items->allEnded.wait(guard, [&] { return items->done == items->handedOut; });
}

void parallelFor(qsizetype count, int threads, const std::function<void(qsizetype)>& job)
{
    if (count <= 0)
        return;
    Items items(job, count, 1);
    WalkPool pool(static_cast<int>(std::clamp<qsizetype>(count, 1, std::max(threads, 1))));
    pool.runOnAll([&items](int) { items.takeAll(); });
}

} // namespace Background
