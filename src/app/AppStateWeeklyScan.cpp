#include "app/AppState.h"

#include "engine/common/ActivityLog.h"
#include "engine/services/ScheduledScan.h"

#include <QCoro/QCoroFuture>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent>

namespace {

// One worker for the job's files and the scheduler's tool: a switch turned on and off at once
// must not see its removal overtaken by the installation, which would leave the job running
// with the switch showing off.
QThreadPool& agentWorker()
{
    static QThreadPool* worker = [] {
        auto* created = new QThreadPool;
        created->setMaxThreadCount(1);
        return created;
    }();
    return *worker;
}

QFuture<QList<Outcome>> agentWorkLater(bool on)
{
    return QtConcurrent::run(&agentWorker(), [on] { return on ? Engine::installAgent() : Engine::removeAgent(); });
}

} // namespace

void AppState::setWeeklyScan(bool on)
{
    runWeeklyScanSwitch(on);
}

QCoro::Task<> AppState::runWeeklyScanSwitch(bool on)
{
    const QPointer<AppState> self(this);
    QFuture<QList<Outcome>> working = agentWorkLater(on);
    const QList<Outcome> outcomes = co_await working;
    // Unlike other actions, the switch's lines stand on their own: no banner, no indent.
    for (const Outcome& outcome : outcomes)
        ActivityLog::shared().add(outcome.line());
    if (self)
        assign(weeklyScanEnabled_, QFileInfo::exists(ScheduledScan::agentPath()));
}
