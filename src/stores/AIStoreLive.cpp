/*
 * Takes samples of the AI processes and servers in the background and turns each into the store's
 * live figures. The timer started by startLive() ends in refreshLive(), which starts a sample only
 * if none is running. The coroutine waits for the sampling queue, then apply() replaces the
 * figures and emits changed().
 */
#include "platform/StandardStreams.h"
#include "platform/ThreadPriority.h"
#include "engine/common/HandedBack.h"
#include "stores/AIStore.h"
#include "stores/FlowOwner.h"

#include <QCoro/QCoroFuture>
#include <QTimer>

namespace {
// On the store's own sampling thread, which yields to the user's work.
QFuture<AILiveSample> sampleLater(Background::SerialQueue& queue, const AIStore::LiveSource& source)
{
    // The source is copied into the job, so the job does not reach back into the store for it.
    return Background::handedBack(queue.run([source] {
        Platform::lowerThreadPriority();
        return source();
    }));
}
} // namespace

void AIStore::refreshLive()
{
    if (sampling_)
        return;
    sampling_ = true;
    runSample();
}

QCoro::Task<> AIStore::runSample()
{
    const FlowOwner owner(this);
    QFuture<AILiveSample> sampling = sampleLater(liveQueue_, source_);
    const AILiveSample sample = co_await sampling;
    if (owner.gone())
        co_return;
    // changed() goes out while sampling_ is still true, so a refreshLive() called directly from a
    // listener does nothing.
    apply(sample);
    sampling_ = false;
}

void AIStore::startLive()
{
    if (timer_)
        return;
    // The timer first fires a whole interval later, so the first sample is asked for here, without
    // liveTick()'s visibility test.
    refreshLive();
    timer_ = new QTimer(this);
    // A coarse timer may fire up to 5 % late; the samples need no better.
    timer_->setTimerType(Qt::CoarseTimer);
    timer_->setInterval(liveIntervalMs);
    connect(timer_, &QTimer::timeout, this, &AIStore::liveTick);
    timer_->start();
}

void AIStore::stopLive()
{
    if (!timer_)
        return;
    // A sample in flight is not cancelled: its result is still applied.
    timer_->stop();
    timer_->deleteLater();
    timer_ = nullptr;
}

void AIStore::liveTick()
{
    if (visible_ && !visible_())
        return;
    refreshLive();
}

void AIStore::apply(const AILiveSample& sample)
{
    // Read before the flag is set below, so that only the first sample is dumped.
    const bool sampledBefore = liveSampled_;
    groups_ = sample.groups;
    servers_ = sample.servers;
    memoryBytes_ = sample.memory;
    cpuPercent_ = sample.cpu;
    runningNames_.clear();
    for (const AIProcessGroup& group : groups_) {
        if (group.role == AIProcessGroup::Role::tool)
            runningNames_.append(group.title);
    }
    serverLabels_.clear();
    for (const AIServer& server : servers_) {
        if (server.isAI)
            serverLabels_.append(server.label + QStringLiteral(" :") + QString::number(server.port));
    }
    liveSampled_ = true;
    emit changed();
    if (!sampledBefore && debug().contains(QStringLiteral("dump")))
        Platform::writeStandardOutput((liveReport() + QLatin1Char('\n')).toUtf8());
}

bool AIStore::isRunning(const AITool& tool) const
{
    return std::any_of(groups_.cbegin(), groups_.cend(), [&](const AIProcessGroup& group) {
        return group.role == AIProcessGroup::Role::tool && group.toolID == tool.id;
    });
}
