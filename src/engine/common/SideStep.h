#pragma once

#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace Background {

// Work that runs beside the step that starts it, on Qt's global pool. Waiting for it never
// waits on a queued task: when no pool thread has begun it yet, the waiting thread runs it
// itself. Going out of scope waits the same way, so what the work refers to outlives it.
template <typename Result> class SideStep {
public:
    template <typename Work>
    explicit SideStep(Work&& work)
        : state_(std::make_shared<State>(std::forward<Work>(work)))
    {
        QThreadPool::globalInstance()->start([state = state_] { state->runIfNotBegun(); });
    }
    ~SideStep() { wait(); }
    SideStep(const SideStep&) = delete;
    SideStep& operator=(const SideStep&) = delete;

    // Returns once the work has run, here or on the pool.
    void wait() { state_->runOrWait(); }

    // The work's result, once it has run; asked for once.
    Result take()
        requires(!std::is_void_v<Result>)
    {
        wait();
        return std::move(*state_->result);
    }

private:
    struct State {
        template <typename Work>
        explicit State(Work&& given)
            : work(std::forward<Work>(given))
        {
        }

        // Runs the work unless another thread has begun it; whether it ran here.
        bool runIfNotBegun()
        {
            if (begun.exchange(true))
                return false;
            if constexpr (std::is_void_v<Result>)
                work();
            else
                result.emplace(work());
            work = nullptr; // what it holds goes now, not with the last thread to let go
            std::lock_guard guard(lock);
            ended = true;
            endedChanged.notify_all();
            return true;
        }

        void runOrWait()
        {
            if (runIfNotBegun())
                return;
            std::unique_lock guard(lock);
            endedChanged.wait(guard, [this] { return ended; });
        }

        std::function<Result()> work;
        std::atomic<bool> begun {false};
        std::mutex lock;
        std::condition_variable endedChanged;
        bool ended = false;
        std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> result {};
    };

    std::shared_ptr<State> state_;
};

} // namespace Background
