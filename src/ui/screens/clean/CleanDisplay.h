#pragma once

#include "app/AppPhase.h"
#include "models/CleanupTask.h"
#include "ui/components/CheckBox.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class AppState;
struct DuplicateGroup;

// What the Clean screen derives from the central state for display. Free of widgets, so every
// rule can be checked on its own; the views only place the results.
namespace CleanDisplay {

// The fixed presentation of a risk tier; its colour is also that of its tasks' icon tiles.
struct TierLook {
    QString title;
    QString symbol;
    QColor color;
    QString blurb;
};
TierLook tierLook(RiskTier tier);

// The tasks measured above 0 bytes, in catalog order.
QList<CleanupTask> found(const QList<CleanupTask>& tasks, const QHash<QString, qint64>& sizes);
// Some ticked task lies outside the safe tier, so a clean must be confirmed first.
bool needsCare(const QList<CleanupTask>& tasks, const QSet<QString>& selected);
// The tick mark of a tier heading. Only tasks measured above 0 bytes count, ticked or not.
CheckBox::Mark tierMark(const QList<CleanupTask>& tierTasks, const QHash<QString, qint64>& sizes,
                        const QSet<QString>& selected);
// A tier's tasks in display order: catalog order while scanning, so rows stay put as sizes
// arrive; otherwise largest first, equal sizes (unmeasured ones count as 0) in catalog order.
QList<CleanupTask> sorted(QList<CleanupTask> tierTasks, AppPhase phase, const QHash<QString, qint64>& sizes);

// What the page subtitle is made of.
struct Progress {
    AppPhase phase = AppPhase::idle;
    int scannedCount = 0;
    qsizetype taskCount = 0;
    QString scanningTaskName;
    qint64 totalJunk = 0;
    qsizetype foundCount = 0;
    std::optional<QDateTime> lastScan;
};
Progress progressOf(const AppState& state);
QString subtitle(const Progress& progress, const QDateTime& now = QDateTime::currentDateTimeUtc());
// What the scan found, as the subtitle starts once it is done: "100.7 MB in 3 places".
QString foundText(qint64 totalJunk, qsizetype foundCount);
// What a screen reader is told as the scan ends.
QString scanFinished(qint64 totalJunk, qsizetype foundCount);

// "—" until a scan result exists, then the tier's total.
QString tierTotal(bool hasScanned, qint64 total);
QString scanButtonTitle(bool hasScanned);
bool safePartEnabled(bool busy, qint64 safeTotal);

QString footerStatus(AppPhase phase, qsizetype tickedCount, qint64 selectedJunk);
// The footer button's title, also the confirming button of the alert.
QString cleanButtonTitle(qsizetype tickedCount, qint64 selectedJunk);
inline const QString confirmTitle = QStringLiteral("Clean the ticked items?");
inline const QString confirmMessage
    = QStringLiteral("Some of these are outside the safe group. They are deleted, not moved to the Trash, and come "
                     "back only by re-downloading, re-indexing or reinstalling.");

// A task row: whether the task was measured at all (0 bytes counts), how opaque the row and its
// tick box are, and whether hovering lightens it.
bool isSized(const CleanupTask& task, const QHash<QString, qint64>& sizes);
qreal rowOpacity(bool sized, qint64 size, bool hasRunStatus);
qreal checkBoxOpacity(qint64 size);
bool highlightsOnHover(qint64 size);

// What the trailing status of a task row shows; the first matching case wins.
struct Status {
    enum class Kind { freed, failed, running, waiting, size };
    Kind kind = Kind::size;
    QString text; // empty while running: a spinner stands there
    QColor color;
    qreal fontSize = 14.5;
    QFont::Weight weight = QFont::Normal;
};
Status status(const std::optional<TaskRunStatus>& runStatus, bool sized, qint64 size);

// The rows that lead to the user's own files.
QString largeFilesSubtitle(qint64 threshold);
QString largeFilesValue(bool measured, qint64 largeFilesBytes);
QString duplicatesValue(bool dupScanned, const QList<DuplicateGroup>& groups);

// The done banner's texts.
QString freedText(qint64 freedTotal);
QString freeNowText(qint64 freeSpace);
// What a screen reader is told as a clean ends: the banner's freed total, then each task whose
// clean failed, in catalog order, named with the message its row shows.
QString cleanResult(qint64 freedTotal, const QList<CleanupTask>& tasks, const QHash<QString, TaskRunStatus>& runStatus);

} // namespace CleanDisplay
