#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// The threads of one call (a disk walk, `parallelFor`): the calling thread and `threads - 1`
// helpers run each job together. Made for one call and dropped after it, so nothing else ever
// waits on it.
class WalkPool {
public:
    explicit WalkPool(int threads);
    ~WalkPool();
    WalkPool(const WalkPool&) = delete;
    WalkPool& operator=(const WalkPool&) = delete;

    int size() const { return static_cast<int>(helpers_.size()) + 1; }

    // Runs job(worker) once on every worker (the caller is worker 0); returns when all are done.
    void runOnAll(const std::function<void(int worker)>& job);

private:
    void helperLoop(int worker);

    std::vector<std::thread> helpers_;
    std::mutex lock_;
    std::condition_variable start_;
    std::condition_variable finish_;
    const std::function<void(int)>* job_ = nullptr;
    unsigned generation_ = 0;
    int running_ = 0;
    bool stopping_ = false;
};

// Work items that may add more items while they run, shared by the workers of a pool until
// every item has finished.
template <typename Item> class TaskQueue {
public:
    void push(const Item& item)
    {
        {
            std::lock_guard guard(lock_);
            items_.push_back(item);
            ++unfinished_;
            queued_.store(items_.size(), std::memory_order_relaxed);
        }
        ready_.notify_one();
    }

    // True while a worker waits with nothing queued for it: the moment to hand work over.
    bool hungry() const { return idle_.load(std::memory_order_relaxed) > queued_.load(std::memory_order_relaxed); }

    // The next item, waiting for one while others still run; nothing once all have finished.
    std::optional<Item> take()
    {
        std::unique_lock guard(lock_);
        for (;;) {
            if (!items_.empty()) {
                Item item = items_.front();
                items_.pop_front();
                queued_.store(items_.size(), std::memory_order_relaxed);
                return item;
            }
            if (unfinished_ == 0)
                return std::nullopt;
            idle_.fetch_add(1, std::memory_order_relaxed);
            ready_.wait(guard);
            idle_.fetch_sub(1, std::memory_order_relaxed);
        }
    }

    // Marks one taken item finished.
    void finished()
    {
        std::lock_guard guard(lock_);
        if (--unfinished_ == 0)
            ready_.notify_all();
    }

private:
    std::mutex lock_;
    std::condition_variable ready_;
    std::deque<Item> items_;
    std::size_t unfinished_ = 0;
    std::atomic<std::size_t> queued_ {0};
    std::atomic<std::size_t> idle_ {0};
};
