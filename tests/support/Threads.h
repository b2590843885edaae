#pragma once

#include "engine/common/Background.h"

#include <QThreadPool>

#include <chrono>
#include <future>
#include <memory>
#include <type_traits>

// What the tests of the pools share: a bound that turns a hang into a failure, gates between
// threads, Qt's global pool limited for a while, and the request to stop taken back.
namespace ThreadsTest {

inline constexpr std::chrono::seconds watchdog {60};

// Whether the future is ready within the watchdog's bound.
template <typename T> bool endsInTime(std::future<T>& future)
{
    return future.wait_for(watchdog) == std::future_status::ready;
}

// Runs `work` on `pool`; its result comes through the future. The step shares the promise, so
// the test may let go of its side first.
template <typename Work> auto startOn(QThreadPool& pool, Work work)
{
    using Result = std::invoke_result_t<Work&>;
    const auto promise = std::make_shared<std::promise<Result>>();
    std::future<Result> result = promise->get_future();
    pool.start([promise, work = std::move(work)]() mutable { promise->set_value(work()); });
    return result;
}

// Opens once; whoever passes waits until then. Copies share the gate, so a step holding one
// never touches what the test has let go of.
class Gate {
public:
    void open() const { state_->opened.set_value(); }
    void pass() const
    {
        const std::shared_future<void> passage = state_->passage;
        passage.wait();
    }
    // Whether it opens within the watchdog's bound.
    bool opensInTime() const
    {
        const std::shared_future<void> passage = state_->passage;
        return passage.wait_for(watchdog) == std::future_status::ready;
    }

private:
    struct State {
        std::promise<void> opened;
        std::shared_future<void> passage {opened.get_future().share()};
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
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

// Qt's global pool limited to one thread, and that thread held by a waiting step until this
// goes: no pool thread takes any other work meanwhile.
class HeldGlobalPool {
public:
    HeldGlobalPool()
        : limit_(1)
    {
        const Gate held;
        QThreadPool::globalInstance()->start([held, release = release_] {
            held.open();
            release.pass();
        });
        held.pass();
    }
    ~HeldGlobalPool() { release_.open(); }
    HeldGlobalPool(const HeldGlobalPool&) = delete;
    HeldGlobalPool& operator=(const HeldGlobalPool&) = delete;

private:
    GlobalPoolThreads limit_;
    Gate release_;
};

// Takes back a request to stop when it goes.
struct Resume {
    ~Resume() { Background::resumeForTesting(); }
};

} // namespace ThreadsTest
