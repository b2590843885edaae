/*
 * Hands jobs to the helpers by generation number: `runOnAll` publishes the job, the helper count
 * and a new generation under the lock, works as worker 0, then waits for the count to reach zero.
 * One call must end before the next begins.
 */
#include "engine/common/WalkPool.h"

#include <algorithm>

WalkPool::WalkPool(int threads)
{
    for (int worker = 1; worker < std::max(threads, 1); ++worker)
        helpers_.emplace_back(&WalkPool::helperLoop, this, worker);
}

WalkPool::~WalkPool()
{
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    start_.notify_all();
    for (std::thread& helper : helpers_)
        helper.join();
}

void WalkPool::runOnAll(const std::function<void(int)>& job)
{
    {
        std::lock_guard guard(lock_);
        // A pointer is enough, as this call returns only after the last helper is done with the
        // job.
        job_ = &job;
        running_ = static_cast<int>(helpers_.size());
        ++generation_;
    }
    start_.notify_all();
    job(0);
    std::unique_lock guard(lock_);
    finish_.wait(guard, [this] { return running_ == 0; });
    job_ = nullptr;
}

void WalkPool::helperLoop(int worker)
{
    unsigned seen = 0;
    std::unique_lock guard(lock_);
    for (;;) {
        // Comparing generations also catches a job published before this helper began to wait.
        start_.wait(guard, [&] { return stopping_ || generation_ != seen; });
        if (stopping_)
            return;
        seen = generation_;
        const std::function<void(int)>* job = job_;
        guard.unlock();
        (*job)(worker);
        guard.lock();
        if (--running_ == 0)
            finish_.notify_one();
    }
}
