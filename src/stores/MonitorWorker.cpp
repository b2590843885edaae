/*
 * Takes samples on a timer: each tick reads the source for a snapshot and the free disk figure,
 * then passes both to the callback given at construction.
 */
#include "stores/MonitorWorker.h"

#include "stores/MonitorSource.h"
#include "stores/SampleTimer.h"

MonitorWorker::MonitorWorker(std::unique_ptr<MonitorSource> source, std::unique_ptr<SampleTimer> timer, Deliver deliver)
    : source_(std::move(source))
    , timer_(std::move(timer))
    , deliver_(std::move(deliver))
{
}

// Defined here because unique_ptr needs the complete types to delete them.
MonitorWorker::~MonitorWorker() = default;

void MonitorWorker::sampleWork()
{
    SystemSampler::Snapshot snapshot = source_->sample();
    const double diskFree = source_->diskFree();
    deliver_(std::move(snapshot), diskFree);
}

void MonitorWorker::startTimer(double first, double every)
{
    timer_->start(first, every, [this] { sampleWork(); });
}

void MonitorWorker::stopTimer()
{
    timer_->stop();
}

void MonitorWorker::setIncludeProcesses(bool on)
{
    source_->setIncludeProcesses(on);
}
