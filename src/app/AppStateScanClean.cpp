/*
 * Runs the scan and the clean as coroutines that leave the slow work to background steps and
 * update the state between them. startScan and startClean refuse while either flow runs and set
 * the busy phase before starting their coroutine, so the two do not overlap. Both walk the catalog
 * one task at a time, write to sizes_ and save it before leaving the busy phase. After each wait
 * the owner must be found alive before a member is touched.
 */
#include "app/AppState.h"

#include "engine/common/ActivityLog.h"
#include "engine/common/Background.h"
#include "engine/common/Format.h"
#include "engine/clean/Engine.h"
#include "engine/projects/ProjectDiscovery.h"
#include "engine/services/UsageStats.h"
#include "stores/FlowOwner.h"

#include <QCoro/QCoroFuture>

#include <algorithm>

namespace {

void log(const QString& line)
{
    ActivityLog::shared().add(line);
}

// A clean where nothing was done anywhere (every path or command failed, a folder of which
// not one entry could be deleted among them) failed; its first outcome says why.
std::optional<QString> failureOf(const QList<Outcome>& outcomes)
{
    const auto failed = [](const Outcome& outcome) { return outcome.kind == Outcome::Kind::failed; };
    // An empty list is tested first because all_of is true for it and first() needs an element.
    // Two failed outcomes give the first one's message; one failed and one of another kind give no
    // failure.
    if (outcomes.isEmpty() || !std::all_of(outcomes.begin(), outcomes.end(), failed))
        return std::nullopt;
    return outcomes.first().message();
}

// The background steps of the flows (see Background::run for why they are named futures).
QFuture<QStringList> discoverLater()
{
    return Background::run([] { return Engine::discoverProjectRoots(true); });
}

QFuture<qint64> measureLater(const CleanupTask& task)
{
    // The task is captured by value, so the work does not depend on the coroutine's copy, which
    // may be gone before it ends.
    return Background::run([task] { return Engine::scanSize(task); });
}

QFuture<QList<Outcome>> cleanLater(const CleanupTask& task)
{
    return Background::run([task] { return Engine::clean(task); });
}

} // namespace

void AppState::startScan()
{
    if (isBusy())
        return;
    phase_ = AppPhase::scanning;
    sizes_.clear();
    selected_.clear();
    runStatus_.clear();
    scannedCount_ = 0;
    emit changed();
    log(QStringLiteral("\u2014 Scan started \u2014"));
    // The coroutine runs at once up to its first unfinished wait, then control returns here and
    // the event loop carries it on.
    runScan(QDateTime::currentDateTimeUtc());
}

QCoro::Task<> AppState::runScan(QDateTime started)
{
    const FlowOwner owner(this);
    assign(scanningTaskName_, QStringLiteral("Finding projects\u2026"));
    QFuture<QStringList> discovering = discoverLater();
    const QStringList roots = co_await discovering;
    if (owner.gone())
        co_return;
    log(QStringLiteral("[scan] discovered %1 projects").arg(roots.size()));

    // The loop uses its own copy, so it does not hold on to a member across the waits.
    const QList<CleanupTask> catalog = tasks_;
    for (qsizetype i = 0; i < catalog.size(); ++i) {
        const CleanupTask task = catalog.at(i);
        assign(scanningTaskName_, task.name);
        QFuture<qint64> measuring = measureLater(task);
        const qint64 bytes = co_await measuring;
        if (owner.gone())
            co_return;
        sizes_.insert(task.id, bytes);
        scannedCount_ += 1;
        emit changed();
        log(QStringLiteral("[scan] ") + task.name + QStringLiteral(": ") + Format::bytes(bytes));
    }

    const QDateTime finished = QDateTime::currentDateTimeUtc();
    // Set before persistScan, which stores lastScan_ along with the sizes. The phase changes last,
    // so no other flow can start until the result is saved.
    hasScanned_ = true;
    lastScan_ = finished;
    emit changed();
    persistScan();
    UsageStats::scanCompleted(static_cast<double>(started.msecsTo(finished)) / 1000.0, totalJunk());
    log(QStringLiteral("\u2014 Scan finished: ") + Format::bytes(totalJunk())
        + QStringLiteral(" of junk found \u2014"));
    assign(phase_, AppPhase::review);
}

void AppState::startClean(std::optional<QSet<QString>> taskIDs)
{
    if (isBusy())
        return;
    // A given set replaces the selection even when it is empty, and the next test then ends the
    // call. Ids outside the catalog get no status and are passed over by the clean.
    if (taskIDs)
        assign(selected_, *taskIDs);
    if (selected_.isEmpty())
        return;
    QHash<QString, TaskRunStatus> statuses;
    for (const CleanupTask& task : tasks_) {
        if (selected_.contains(task.id))
            statuses.insert(task.id, TaskRunStatus::pending());
    }
    runStatus_ = statuses;
    freedTotal_ = 0;
    emit changed();
    log(QStringLiteral("\u2014 Cleanup started \u2014"));
    // The statuses are in place before the phase changes, so a screen that reacts to cleaning
    // finds the chosen tasks pending.
    assign(phase_, AppPhase::cleaning);
    runClean();
}

QCoro::Task<> AppState::runClean()
{
    const FlowOwner owner(this);
    const QList<CleanupTask> catalog = tasks_;
    for (qsizetype i = 0; i < catalog.size(); ++i) {
        const CleanupTask task = catalog.at(i);
        // The selection is read afresh on each turn; it holds still because the methods that edit
        // it return early during cleaning.
        if (!selected_.contains(task.id))
            continue;
        runStatus_.insert(task.id, TaskRunStatus::running());
        emit changed();
        const qint64 before = size(task);
        QFuture<QList<Outcome>> cleaning = cleanLater(task);
        const QList<Outcome> outcomes = co_await cleaning;
        // What was done is logged also when nothing is left to show it.
        log(QStringLiteral("[clean] ") + task.name + QLatin1Char(':'));
        for (const Outcome& outcome : outcomes)
            log(QStringLiteral("    ") + outcome.line());
        if (owner.gone())
            co_return;
        QFuture<qint64> measuring = measureLater(task);
        const qint64 after = co_await measuring;
        if (owner.gone())
            co_return;
        // Freed space is the difference of two measurements, not what the outcomes report: 500
        // before and 120 after give 380. If the task grew from 100 to 130, the result is 0 rather
        // than -30. A task never measured has 0 before and so adds nothing.
        const qint64 freed = std::max<qint64>(0, before - after);

        sizes_.insert(task.id, after);
        const auto failure = failureOf(outcomes);
        runStatus_.insert(task.id, failure ? TaskRunStatus::failed(*failure) : TaskRunStatus::done(freed));
        freedTotal_ += freed;
        emit changed();
    }

    // Called once with the sum, so the run counts as one clean-up however many tasks it had. It
    // also refreshes freeSpace_, which the closing log line shows, so it must come first.
    recordFreed(freedTotal_, true);
    assign(selected_, {});
    persistScan();
    log(QStringLiteral("\u2014 Cleanup finished: ") + Format::bytes(freedTotal_) + QStringLiteral(" freed \u00b7 ")
        + Format::bytes(freeSpace_) + QStringLiteral(" now free \u2014"));
    assign(phase_, AppPhase::done);
}
