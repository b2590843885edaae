/*
 * Turns the state of a scan or clean into the texts, marks, opacities and order that the Clean
 * screen shows. The functions keep nothing between calls: they work from their arguments, and
 * progressOf() is the one that reads AppState. Several build on each other so that the screen
 * agrees with itself: found() decides what counts for tier marks and totals of places, foundText()
 * serves both the subtitle and the spoken result, and status() supplies the failure messages for
 * cleanResult().
 */
#include "ui/screens/clean/CleanDisplay.h"

#include "app/AppState.h"
#include "engine/common/Format.h"
#include "engine/disk/Duplicates.h"
#include "platform/PlatformTerms.h"
#include "ui/Theme.h"
#include "ui/components/ScanFinished.h"

#include <algorithm>

namespace CleanDisplay {

TierLook tierLook(RiskTier tier)
{
    switch (tier) {
    case RiskTier::safe:
        return {QStringLiteral("Safe to clean"), QStringLiteral("checkmark.shield"), Theme::green,
                QStringLiteral("Rebuilt by the system or app when needed")};
    case RiskTier::aggressive:
        return {QStringLiteral("Review before cleaning"), QStringLiteral("eye"), Theme::amber,
                QStringLiteral("Comes back on demand, but re-downloading or re-indexing takes time")};
    case RiskTier::nuclear:
        // Nuclear leaves the switch for the return below, which also gives the function a result
        // for a value outside the enum.
        break;
    }
    return {QStringLiteral("Handle with care"), QStringLiteral("exclamationmark.triangle"), Theme::red,
            QStringLiteral("Needs a reinstall before the project runs again")};
}

QList<CleanupTask> found(const QList<CleanupTask>& tasks, const QHash<QString, qint64>& sizes)
{
    QList<CleanupTask> result;
    for (const CleanupTask& task : tasks) {
        // A task without a measurement counts as 0 here, so it is left out just like one measured
        // as empty.
        if (sizes.value(task.id, 0) > 0)
            result.append(task);
    }
    return result;
}

bool needsCare(const QList<CleanupTask>& tasks, const QSet<QString>& selected)
{
    return std::any_of(tasks.cbegin(), tasks.cend(), [&](const CleanupTask& task) {
        return selected.contains(task.id) && task.tier != RiskTier::safe;
    });
}

CheckBox::Mark tierMark(const QList<CleanupTask>& tierTasks, const QHash<QString, qint64>& sizes,
                        const QSet<QString>& selected)
{
    // Suppose three tasks measure 5 MB, 0 and 2 MB, with the first two ticked. The empty one is
    // skipped, which leaves 2 candidates and 1 ticked: mixed.
    qsizetype candidates = 0;
    qsizetype ticked = 0;
    for (const CleanupTask& task : found(tierTasks, sizes)) {
        ++candidates;
        if (selected.contains(task.id))
            ++ticked;
    }
    // This test comes first so that a tier where nothing was found, 0 ticked of 0, shows off and
    // not on.
    if (ticked == 0)
        return CheckBox::Mark::off;
    return ticked == candidates ? CheckBox::Mark::on : CheckBox::Mark::mixed;
}

QList<CleanupTask> sorted(QList<CleanupTask> tierTasks, AppPhase phase, const QHash<QString, qint64>& sizes)
{
    if (phase == AppPhase::scanning)
        return tierTasks;
    // The sort must be stable to keep ties in catalog order: A 10, B 30, C 10 becomes B, A, C. The
    // list came by value, so the caller's order is untouched.
    std::stable_sort(tierTasks.begin(), tierTasks.end(), [&](const CleanupTask& a, const CleanupTask& b) {
        return sizes.value(a.id, 0) > sizes.value(b.id, 0);
    });
    return tierTasks;
}

Progress progressOf(const AppState& state)
{
    // The values fill Progress by position, so they must follow the order of its fields.
    return {state.phase(),        state.scannedCount(),
            state.tasks().size(), state.scanningTaskName(),
            state.totalJunk(),    found(state.tasks(), state.sizes()).size(),
            state.lastScan()};
}

QString subtitle(const Progress& progress, const QDateTime& now)
{
    switch (progress.phase) {
    case AppPhase::idle:
        return QStringLiteral("Caches, logs, build output and old SDKs that can go");
    case AppPhase::scanning:
        return QStringLiteral("Scanning %1 of %2: %3")
            .arg(progress.scannedCount)
            .arg(progress.taskCount)
            .arg(progress.scanningTaskName);
    // Once a scan is over, these three phases share the text below, so the subtitle keeps its form
    // while a clean runs.
    case AppPhase::review:
    case AppPhase::cleaning:
    case AppPhase::done:
        break;
    }
    QString text = foundText(progress.totalJunk, progress.foundCount);
    // Without a recorded scan time the text ends after the places.
    if (progress.lastScan)
        text += QStringLiteral(" \u00b7 from your last scan, ") + Format::ago(*progress.lastScan, now);
    return text;
}

QString foundText(qint64 totalJunk, qsizetype foundCount)
{
    return Format::bytes(totalJunk) + QStringLiteral(" in ") + QString::number(foundCount) + QStringLiteral(" places");
}

QString scanFinished(qint64 totalJunk, qsizetype foundCount)
{
    return Kit::scanFinished(foundText(totalJunk, foundCount));
}

QString tierTotal(bool hasScanned, qint64 total)
{
    // A measured total of 0 is shown as a size, which keeps it apart from a tier not scanned yet.
    return hasScanned ? Format::bytes(total) : Format::notMeasured();
}

QString scanButtonTitle(bool hasScanned)
{
    return hasScanned ? QStringLiteral("Scan again")
                      : QStringLiteral("Scan this ") + Platform::PlatformTerms::computer();
}

bool safePartEnabled(bool busy, qint64 safeTotal)
{
    return !busy && safeTotal != 0;
}

QString footerStatus(AppPhase phase, qsizetype tickedCount, qint64 selectedJunk)
{
    // The phase is tested before the ticks, so a running clean hides the count even while tasks
    // are still ticked.
    if (phase == AppPhase::cleaning)
        return QStringLiteral("Cleaning\u2026");
    if (tickedCount > 0)
        return QString::number(tickedCount) + QStringLiteral(" ticked \u00b7 ") + Format::bytes(selectedJunk);
    return QStringLiteral("Tick what you want to clean");
}

QString cleanButtonTitle(qsizetype tickedCount, qint64 selectedJunk)
{
    if (tickedCount > 0)
        return QStringLiteral("Clean ") + Format::bytes(selectedJunk);
    return QStringLiteral("Clean");
}

bool isSized(const CleanupTask& task, const QHash<QString, qint64>& sizes)
{
    return sizes.contains(task.id);
}

qreal rowOpacity(bool sized, qint64 size, bool hasRunStatus)
{
    // Only a row measured as empty fades. An unmeasured row stays at full strength, and so does an
    // empty one with a run status, so that its outcome remains readable.
    return sized && size == 0 && !hasRunStatus ? 0.5 : 1.0;
}

qreal checkBoxOpacity(qint64 size)
{
    // This takes no measured flag, so a size of 0 dims the box whether it was measured or merely
    // assumed.
    return size > 0 ? 1.0 : 0.3;
}

bool highlightsOnHover(qint64 size)
{
    return size >= 1;
}

Status status(const std::optional<TaskRunStatus>& runStatus, bool sized, qint64 size)
{
    using Kind = Status::Kind;
    // A run status wins over the size: a task that was just cleaned shows what it freed or why it
    // failed, not its bytes.
    if (runStatus) {
        switch (runStatus->state) {
        case TaskRunStatus::Case::done:
            return {Kind::freed, QStringLiteral("Freed ") + Format::bytes(runStatus->freed), Theme::green, 13,
                    QFont::DemiBold};
        case TaskRunStatus::Case::failed:
            return {Kind::failed, runStatus->message, Theme::red, 13, QFont::Normal};
        case TaskRunStatus::Case::running:
            return {Kind::running, {}, Theme::textTertiary, 13, QFont::Normal};
        case TaskRunStatus::Case::pending:
            return {Kind::waiting, QStringLiteral("Waiting"), Theme::textTertiary, 13, QFont::Normal};
        }
    }
    // Reached when the task has no run status. A measured 0 is written as a size and an unmeasured
    // task as not measured, and both are faint if the size passed is 0.
    return {Kind::size, sized ? Format::bytes(size) : Format::notMeasured(),
            size < 1 ? Theme::textTertiary : Theme::textPrimary, 14.5, QFont::DemiBold};
}

QString largeFilesSubtitle(qint64 threshold)
{
    return QStringLiteral("Your own files over ") + Format::bytes(threshold)
        + QStringLiteral(": look through them first");
}

QString largeFilesValue(bool measured, qint64 largeFilesBytes)
{
    return measured ? Format::bytes(largeFilesBytes) : Format::notMeasured();
}

QString duplicatesValue(bool dupScanned, const QList<DuplicateGroup>& groups)
{
    if (!dupScanned)
        return Format::notMeasured();
    // A finished search without groups ends at 0 and is shown as a size, unlike a search that has
    // not run.
    qint64 wasted = 0;
    for (const DuplicateGroup& group : groups)
        wasted += group.wastedBytes();
    return Format::bytes(wasted);
}

QString freedText(qint64 freedTotal)
{
    return QStringLiteral("Freed ") + Format::bytes(freedTotal);
}

QString freeNowText(qint64 freeSpace)
{
    return Format::bytes(freeSpace) + QStringLiteral(" free now");
}

QString cleanResult(qint64 freedTotal, const QList<CleanupTask>& tasks, const QHash<QString, TaskRunStatus>& runStatus)
{
    QStringList words {freedText(freedTotal)};
    for (const CleanupTask& task : tasks) {
        const auto run = runStatus.constFind(task.id);
        // Tasks without a run status had no part in the clean and are not mentioned.
        if (run == runStatus.constEnd())
            continue;
        // Each of the four run states decides the result on its own, so the true and 0 passed here
        // do not show up in it.
        const Status shown = status(*run, true, 0);
        // One failed task gives three parts: the freed total, the task's name and its message.
        // Tasks that succeeded are covered by the total alone.
        if (shown.kind == Status::Kind::failed)
            words << task.name << shown.text;
    }
    // A reader pauses at each comma, as between the words of a row.
    return words.join(QStringLiteral(", "));
}

} // namespace CleanDisplay
