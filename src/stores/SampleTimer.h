#pragma once

#include <functional>
#include <memory>

// The rhythm of the monitor's samples. Lives on the monitor thread and is only used there.
class SampleTimer {
public:
    virtual ~SampleTimer() = default;

    // Calls `tick` `first` seconds from now, then every `every` seconds until stop().
    virtual void start(double first, double every, std::function<void()> tick) = 0;
    virtual void stop() = 0;
};

// A coarse Qt timer, which lets the system fold its wake-ups into others nearby.
std::unique_ptr<SampleTimer> makeCoarseSampleTimer();
