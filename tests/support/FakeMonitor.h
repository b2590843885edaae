#pragma once

#include "stores/MonitorSource.h"
#include "stores/MonitorStore.h"
#include "stores/SampleTimer.h"

#include <QObject>

#include <deque>
#include <functional>
#include <memory>

// A monitor store that samples scripted readings on a timer the test fires, and a clock the
// test sets: no test waits for real time.

// What the fakes saw, shared with the test. The store's thread writes it; the test reads it
// after MonitorStore::finishPendingWork, which orders the two.
struct MonitorRecord {
    double clock = 1000; // the boot clock, in seconds
    std::deque<SystemSampler::Snapshot> script; // the next samples; an empty script gives a reading with every rate
    double diskFree = 0.5; // the free share of the home volume
    int samples = 0;
    QList<bool> processSwitches;
    QList<std::pair<double, double>> starts; // first, every
    int stops = 0;
    bool running = false;
    std::function<void()> tick;
    std::unique_ptr<QObject> timerThread; // a context on the thread the timer runs on
};

inline SystemSampler::Snapshot fullReading(double cpu = 0.5)
{
    SystemSampler::Snapshot snapshot;
    snapshot.cpu = cpu;
    snapshot.memUsed = 4 << 20;
    snapshot.gpu = 0.2;
    snapshot.netDown = 1000;
    snapshot.netUp = 100;
    return snapshot;
}

class FakeMonitorSource : public MonitorSource {
public:
    explicit FakeMonitorSource(std::shared_ptr<MonitorRecord> record)
        : record_(std::move(record))
    {
    }

    SystemSampler::Snapshot sample() override
    {
        ++record_->samples;
        if (record_->script.empty())
            return fullReading();
        SystemSampler::Snapshot next = record_->script.front();
        record_->script.pop_front();
        return next;
    }
    void setIncludeProcesses(bool on) override { record_->processSwitches.append(on); }
    double diskFree() override { return record_->diskFree; }

private:
    std::shared_ptr<MonitorRecord> record_;
};

class FakeSampleTimer : public SampleTimer {
public:
    explicit FakeSampleTimer(std::shared_ptr<MonitorRecord> record)
        : record_(std::move(record))
    {
    }

    void start(double first, double every, std::function<void()> tick) override
    {
        record_->starts.append(std::make_pair(first, every));
        record_->running = true;
        record_->tick = std::move(tick);
        if (!record_->timerThread)
            record_->timerThread = std::make_unique<QObject>();
    }
    void stop() override
    {
        ++record_->stops;
        record_->running = false;
        record_->tick = nullptr;
    }

private:
    std::shared_ptr<MonitorRecord> record_;
};

// A store over the fakes; `record` is shared with them.
inline std::unique_ptr<MonitorStore> makeFakeMonitor(const std::shared_ptr<MonitorRecord>& record)
{
    return std::make_unique<MonitorStore>(MonitorStore::Parts {[record] { return record->clock; },
                                                               std::make_unique<FakeMonitorSource>(record),
                                                               std::make_unique<FakeSampleTimer>(record)});
}

// The timer fires once, on the store's thread, and the sample is applied.
inline void fireTick(MonitorRecord& record, MonitorStore& store)
{
    const std::function<void()> fire = record.tick;
    QMetaObject::invokeMethod(record.timerThread.get(), fire, Qt::QueuedConnection);
    store.finishPendingWork();
}
