/*
 * Publishes live readings that a worker samples on a separate low-priority thread. Requests reach
 * the worker as queued calls through `post()`, and snapshots return as queued calls to `apply()`,
 * so the store's fields stay on its own thread and need no lock. Each client added or removed
 * leads to `reschedule()`, which starts or stops the worker's timer; users of the process table
 * are counted apart from these clients. The speed test goes its own way as a coroutine that does
 * not involve the worker.
 */
#include "stores/MonitorStore.h"

#include "engine/monitor/SpeedTest.h"
#include "platform/BootClock.h"
#include "stores/MonitorSource.h"
#include "stores/MonitorWorker.h"
#include "stores/SampleTimer.h"
#include "stores/FlowOwner.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <limits>

namespace {

// After a break this long the sparklines start afresh rather than join readings across it.
constexpr double breakSeconds = 9.0;
// The first tick after a long enough break comes this soon, so it has rates to report.
constexpr double firstTickSeconds = 1.0;
// Readings above this share of all cores, five in a row, lower the grade.
constexpr double busyCpu = 0.85;
constexpr int busyReadings = 5;

// Keeps the newest value last and drops the oldest from the front once the limit is passed.
void push(QList<double>& history, double value)
{
    history.append(value);
    if (history.size() > MonitorStore::historyLength)
        history.remove(0, history.size() - MonitorStore::historyLength);
}

MonitorStore::Parts defaultParts()
{
    return {Platform::bootClockSeconds, makeSystemSource(), makeCoarseSampleTimer()};
}

} // namespace

MonitorStore::MonitorStore(QObject* parent)
    : MonitorStore(defaultParts(), parent)
{
}

// The free disk share is read directly from the source here, before the source is handed to the
// worker; from then on it arrives with each snapshot.
MonitorStore::MonitorStore(Parts parts, QObject* parent)
    : QObject(parent)
    , cores_(std::max(1, QThread::idealThreadCount()))
    , memTotal_(SystemProbe::memoryTotal().value_or(0))
    , diskFree_(parts.source->diskFree())
    , modelName_(SystemProbe::modelName())
    , bootTime_(SystemProbe::bootTime())
    , clock_(std::move(parts.clock))
    , thread_(new QThread(this))
{
    const QPointer<MonitorStore> guard(this);
    worker_ = new MonitorWorker(std::move(parts.source), std::move(parts.timer),
                                [this, guard](SystemSampler::Snapshot snapshot, double diskFree) {
                                    // This callback runs on the monitor thread and only queues the
                                    // snapshot. The guard is tested inside the queued call, on the
                                    // store's own thread, where the store cannot be deleted
                                    // between the test and the use.
                                    QMetaObject::invokeMethod(
                                        this,
                                        [guard, snapshot = std::move(snapshot), diskFree] {
                                            if (guard)
                                                guard->apply(snapshot, diskFree);
                                        },
                                        Qt::QueuedConnection);
                                });
    worker_->moveToThread(thread_);
    // Deferred deletion still runs as the thread ends, so the worker is destroyed on the thread it
    // lived on.
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_->setObjectName(QStringLiteral("monitor"));
    thread_->start(QThread::LowPriority);
}

MonitorStore::~MonitorStore()
{
    // The wait must finish before the fields go: the worker's callback uses `this`, and destroying
    // a `QThread` that still runs aborts the program.
    thread_->quit();
    thread_->wait();
}

void MonitorStore::post(std::function<void(MonitorWorker&)> work)
{
    // A local copy of the pointer lets the queued call do without `this`. Queued calls run in the
    // order they were posted.
    MonitorWorker* worker = worker_;
    QMetaObject::invokeMethod(
        worker, [worker, work = std::move(work)] { work(*worker); }, Qt::QueuedConnection);
}

void MonitorStore::finishPendingWork()
{
    // The empty blocking call returns only after everything posted earlier has run on the worker.
    // The snapshots this produced are then still queued for the store, and the next line delivers
    // them. Calling this from the monitor thread itself would deadlock.
    QMetaObject::invokeMethod(
        worker_, [] {}, Qt::BlockingQueuedConnection);
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void MonitorStore::setPaused(bool paused)
{
    if (paused_ == paused)
        return;
    paused_ = paused;
    emit changed();
}

void MonitorStore::addClient()
{
    ++clients_;
    reschedule();
}

void MonitorStore::removeClient()
{
    clients_ = std::max(0, clients_ - 1);
    reschedule();
}

void MonitorStore::reschedule()
{
    if (clients_ < 1 || paused_) {
        // The flag records what the worker was last told, so repeated calls with nothing to change
        // post nothing.
        if (timerRunning_) {
            timerRunning_ = false;
            post([](MonitorWorker& worker) { worker.stopTimer(); });
        }
        return;
    }
    if (timerRunning_)
        return;

    // Measured on the boot clock, which a change of the wall clock cannot move back; held at 0
    // all the same, so that no reading can put the first tick further off than one interval.
    const double gap = lastSample_ ? std::max(0.0, clock_() - *lastSample_) : std::numeric_limits<double>::infinity();
    if (gap > breakSeconds)
        clearHistories();
    timerRunning_ = true;
    // The last reading is still fresh, so the first tick comes when one interval since it is
    // complete and no extra sample is taken. Leaving a screen and returning quickly therefore
    // keeps the spacing of the histories.
    if (gap < interval) {
        const double first = interval - gap;
        post([first](MonitorWorker& worker) { worker.startTimer(first, interval); });
        return;
    }
    post([](MonitorWorker& worker) { worker.startTimer(firstTickSeconds, interval); });
    refresh();
}

void MonitorStore::refresh()
{
    post([](MonitorWorker& worker) { worker.sampleWork(); });
}

void MonitorStore::startProcesses()
{
    // Only the step from 0 to 1 switches the table on; later users share it.
    if (processClients_++ == 0)
        post([](MonitorWorker& worker) { worker.setIncludeProcesses(true); });
}

void MonitorStore::stopProcesses()
{
    // With two users the count drops to 1 and the table stays. With one, or on a surplus call at
    // 0, the count ends at 0 and the table is switched off and emptied.
    if (processClients_ >= 2) {
        --processClients_;
        return;
    }
    processClients_ = 0;
    post([](MonitorWorker& worker) { worker.setIncludeProcesses(false); });
    if (!processes_.isEmpty()) {
        processes_.clear();
        emit changed();
    }
}

void MonitorStore::apply(const SystemSampler::Snapshot& snapshot, double diskFree)
{
    // Stamped when the snapshot is applied, on the same clock that `reschedule()` uses to work out
    // the gap.
    lastSample_ = clock_();
    load_ = snapshot.load;
    pressure_ = snapshot.pressure;
    swapUsed_ = snapshot.swapUsed;
    battery_ = snapshot.battery;
    gpu_ = snapshot.gpu;
    diskFree_ = diskFree;
    // Memory, processor and network keep their last value when a snapshot lacks them, while the
    // battery and GPU fields above are overwritten even with nothing. With 8 GB used of 16 GB, the
    // history gets 0.5.
    if (snapshot.memUsed) {
        memUsed_ = *snapshot.memUsed;
        push(memHistory_, static_cast<double>(memUsed_) / static_cast<double>(std::max<qint64>(memTotal_, 1)));
    }
    if (snapshot.cpu) {
        cpu_ = *snapshot.cpu;
        push(cpuHistory_, cpu_);
    }
    if (snapshot.gpu)
        push(gpuHistory_, *snapshot.gpu);
    // Both rates are required, so the two network histories grow together and stay equally long.
    if (snapshot.netDown && snapshot.netUp) {
        netDown_ = *snapshot.netDown;
        netUp_ = *snapshot.netUp;
        push(netDownHistory_, netDown_);
        push(netUpHistory_, netUp_);
    }
    // A sample taken just before the last panel closed must not bring the table back.
    if (snapshot.processes && processClients_ > 0)
        processes_ = *snapshot.processes;
    emit changed();
}

void MonitorStore::clearHistories()
{
    if (cpuHistory_.isEmpty() && gpuHistory_.isEmpty() && memHistory_.isEmpty() && netDownHistory_.isEmpty()
        && netUpHistory_.isEmpty())
        return;
    // Only the histories go; the latest single readings stay. Old busy readings also stop counting
    // in `health()`, which needs five new ones before the processor can lower the grade.
    cpuHistory_.clear();
    gpuHistory_.clear();
    memHistory_.clear();
    netDownHistory_.clear();
    netUpHistory_.clear();
    emit changed();
}

MonitorStore::Health MonitorStore::health() const
{
    return grade(pressure_, diskFree_, cpuHistory_);
}

MonitorStore::Health MonitorStore::grade(SystemProbe::Pressure pressure, double diskFree,
                                         const QList<double>& cpuHistory)
{
    // The worst grade is tested first. The limits are strict: a free share of exactly 0.05 is not
    // poor but fair, and exactly 0.10 passes both disk tests.
    if (pressure == SystemProbe::Pressure::critical || diskFree < 0.05)
        return Health::poor;
    if (pressure == SystemProbe::Pressure::warning || diskFree < 0.10)
        return Health::fair;
    // The size test must come first, as stepping back five places in a shorter list would leave
    // its bounds. Five readings of 0.9 give fair; a single 0.85 among them gives good.
    if (cpuHistory.size() >= busyReadings
        && std::all_of(cpuHistory.end() - busyReadings, cpuHistory.end(), [](double value) { return value > busyCpu; }))
        return Health::fair;
    return Health::good;
}

void MonitorStore::runSpeedTest()
{
    // A finished or failed test may be started again; only a running one blocks the call.
    if (speedTest_.kind == SpeedTestState::Kind::running)
        return;
    speedTest_ = {SpeedTestState::Kind::running, 0};
    emit changed();
    measureSpeed();
}

QCoro::Task<> MonitorStore::measureSpeed()
{
    const FlowOwner owner(this);
    const std::optional<double> mbps = co_await SpeedTest::run();
    if (owner.gone())
        co_return;
    speedTest_
        = mbps ? SpeedTestState {SpeedTestState::Kind::done, *mbps} : SpeedTestState {SpeedTestState::Kind::failed, 0};
    emit changed();
}
