#include "app/AppState.h"

#include "engine/common/ActivityLog.h"
#include "engine/common/Background.h"
#include "engine/services/ScheduledScan.h"

#include <QCoro/QCoroFuture>
#include <QFileInfo>
#include <QPointer>

namespace {

// One queue for the job's files and the scheduler's tool: a switch turned on and off at once
// must not see its removal overtaken by the installation, which would leave the job running
// with the switch showing off. Kept for the life of the process.
Background::SerialQueue& agentQueue()
{
    static auto* queue = new Background::SerialQueue(QStringLiteral("weekly-scan agent"));
    return *queue;
}

QFuture<QStringList> agentWorkLater(bool on)
{
    return agentQueue().run([on] { return on ? Engine::installAgent() : Engine::removeAgent(); });
}

} // namespace

void AppState::setWeeklyScan(bool on)
{
    runWeeklyScanSwitch(on);
}

QCoro::Task<> AppState::runWeeklyScanSwitch(bool on)
{
    const QPointer<AppState> self(this);
    QFuture<QStringList> working = agentWorkLater(on);
    const QStringList lines = co_await working;
    // Unlike other actions, the switch's lines stand on their own: no banner, no indent.
    for (const QString& line : lines)
        ActivityLog::shared().add(line);
    if (self)
        assign(weeklyScanEnabled_, QFileInfo::exists(ScheduledScan::agentPath()));
}
