#pragma once

#include "engine/common/Background.h"

#include <QThreadPool>

#include <chrono>
#include <future>

// What the tests of the pools share: a bound that turns a hang into a failure, a gate a step
// waits at, Qt's global pool limited for a while, and the request to stop taken back.
namespace ThreadsTest {

inline constexpr std::chrono::seconds watchdog {60};

// Whether the future is ready within the watchdog's bound.
template <typename T> bool endsInTime(std::future<T>& future)
{
    return future.wait_for(watchdog) == std::future_status::ready;
}

// Steps wait at it until it opens.
class Gate {
public:
    void open() { opened_.set_value(); }
    void pass() const { passage_.wait(); }

private:
    std::promise<void> opened_;
    std::shared_future<void> passage_ {opened_.get_future().share()};
};

// Qt's global pool with `threads` threads until it goes (or `restore()`).
class GlobalPoolThreads {
public:
    explicit GlobalPoolThreads(int threads)
        : saved_(QThreadPool::globalInstance()->maxThreadCount())
    {
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
    }
    ~GlobalPoolThreads() { restore(); }
    GlobalPoolThreads(const GlobalPoolThreads&) = delete;
    GlobalPoolThreads& operator=(const GlobalPoolThreads&) = delete;

    // A step that waits for threads it has taken from itself gets them back and can end.
    void restore() { QThreadPool::globalInstance()->setMaxThreadCount(saved_); }

private:
    const int saved_;
};

// Qt's global pool limited to one thread, and that thread held by a waiting step until
// `release()` (or until this goes): no pool thread takes any other work meanwhile.
class HeldGlobalPool {
public:
    HeldGlobalPool()
        : limit_(1)
    {
        std::promise<void> held;
        QThreadPool::globalInstance()->start([this, &held] {
            held.set_value();
            gate_.pass();
        });
        held.get_future().wait();
    }
    ~HeldGlobalPool() { release(); }
    HeldGlobalPool(const HeldGlobalPool&) = delete;
    HeldGlobalPool& operator=(const HeldGlobalPool&) = delete;

    void release()
    {
        if (!released_)
            gate_.open();
        released_ = true;
    }

private:
    GlobalPoolThreads limit_;
    Gate gate_;
    bool released_ = false;
};

// Takes back a request to stop when it goes.
struct Resume {
    ~Resume() { Background::resumeForTesting(); }
};

} // namespace ThreadsTest
