/*
 * Runs a callback on one QTimer, first after one delay and then at a steady interval, both given
 * in seconds; a new start replaces the callback and both times.
 */
#include "stores/SampleTimer.h"

#include <QTimer>

#include <cmath>

namespace {

int milliseconds(double seconds)
{
    return static_cast<int>(std::lround(std::max(0.0, seconds) * 1000.0));
}

class CoarseSampleTimer : public SampleTimer {
public:
    void start(double first, double every, std::function<void()> tick) override
    {
        // Made on first use, so that it belongs to the thread that runs it.
        if (!timer_) {
            timer_ = std::make_unique<QTimer>();
            timer_->setTimerType(Qt::CoarseTimer);
            QObject::connect(timer_.get(), &QTimer::timeout, [this] {
                // The first timeout comes after `first`: start(0.5, 2) fires at 500 ms, then
                // switches to 2000. Later ticks skip the call, since setInterval restarts a
                // running timer.
                if (timer_->interval() != everyMs_)
                    timer_->setInterval(everyMs_);
                if (tick_)
                    tick_();
            });
        }
        tick_ = std::move(tick);
        everyMs_ = milliseconds(every);
        timer_->start(milliseconds(first));
    }

    void stop() override
    {
        if (timer_)
            timer_->stop();
        tick_ = nullptr;
    }

private:
    std::unique_ptr<QTimer> timer_;
    std::function<void()> tick_;
    int everyMs_ = 0;
};

} // namespace

std::unique_ptr<SampleTimer> makeCoarseSampleTimer()
{
    return std::make_unique<CoarseSampleTimer>();
}
