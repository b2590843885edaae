#pragma once

#include "engine/monitor/SystemSampler.h"

#include <memory>

// What the monitor thread reads on each sample: the system sampler's snapshot and the free share
// of the home volume. Used from that thread only.
class MonitorSource {
public:
    virtual ~MonitorSource() = default;

    virtual SystemSampler::Snapshot sample() = 0;
    // On: the process table is primed at once, so the next sample carries one. Off: the process
    // state is forgotten.
    virtual void setIncludeProcesses(bool on) = 0;
    // Free ÷ total of the home volume; 1 when its size cannot be read.
    virtual double diskFree() = 0;
};

// The machine itself.
std::unique_ptr<MonitorSource> makeSystemSource();
