#include "app/AppState.h"

#include "engine/common/ActivityLog.h"
#include "engine/common/Background.h"
#include "engine/services/ScheduledScan.h"
#include "stores/FlowOwner.h"

#include <QCoro/QCoroFuture>
#include <QFileInfo>

namespace {

// One queue for the job's files and the scheduler's tool: a switch turned on and off at once
// must not see its removal overtaken by the installation, which would leave the job running
// with the switch showing off. Kept for the life of the process.
Background::SerialQueue& agentQueue()
{
    static auto* queue = new Background::SerialQueue(QStringLiteral("weekly-scan agent"));
    return *queue;
}

QFuture<QList<Outcome>> agentWorkLater(bool on)
{
    return Background::handedBack(
        agentQueue().run([on] { return on ? Engine::installAgent() : Engine::removeAgent(); }));
}

} // namespace

void AppState::setWeeklyScan(bool on)
{
    runWeeklyScanSwitch(on);
}

QCoro::Task<> AppState::runWeeklyScanSwitch(bool on)
{
    const FlowOwner owner(this);
    QFuture<QList<Outcome>> working = agentWorkLater(on);
    const QList<Outcome> outcomes = co_await working;
    // Unlike other actions, the switch's lines stand on their own: no banner, no indent.
    for (const Outcome& outcome : outcomes)
        ActivityLog::shared().add(outcome.line());
    if (!owner.gone())
        assign(weeklyScanEnabled_, QFileInfo::exists(ScheduledScan::agentPath()));
}
