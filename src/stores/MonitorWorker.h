#pragma once

#include "engine/monitor/SystemSampler.h"

#include <QObject>

#include <functional>
#include <memory>

class MonitorSource;
class SampleTimer;

// The monitor thread's side of the store: it owns the source and the timer, and hands every
// sample to `deliver`, which carries it to the main thread. Its functions run on that thread.
class MonitorWorker : public QObject {
    Q_OBJECT
public:
    using Deliver = std::function<void(SystemSampler::Snapshot snapshot, double diskFree)>;

    MonitorWorker(std::unique_ptr<MonitorSource> source, std::unique_ptr<SampleTimer> timer, Deliver deliver);
    ~MonitorWorker() override;

    // One sample, handed on.
    void sampleWork();
    void startTimer(double first, double every);
    void stopTimer();
    void setIncludeProcesses(bool on);

private:
    std::unique_ptr<MonitorSource> source_;
    std::unique_ptr<SampleTimer> timer_;
    Deliver deliver_;
};
