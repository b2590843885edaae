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

// Takes back a request to stop when it goes.
struct Resume {
    ~Resume() { Background::resumeForTesting(); }
};

} // namespace ThreadsTest
