#pragma once

#include "engine/disk/LargeFile.h"
#include "engine/disk/DiskIndex.h"
#include "ui/components/CheckBox.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// What the Large Files screen derives from the disk store for display. Free of widgets, so
// every rule can be checked on its own; the view only places the results.
namespace LargeFilesDisplay {

// The list shown: stored order (largest first), or by file name, case-insensitively in the
// user's locale, equal names keeping stored order.
QList<LargeFile> files(const QList<LargeFile>& largeFiles, bool byName);
QString subtitle(const std::optional<DiskIndex>& index, qsizetype listed, qint64 threshold, qint64 listedBytes,
                 const QDateTime& now = QDateTime::currentDateTimeUtc());
// What a screen reader is told as a measurement ends: the subtitle it leaves.
QString scanFinished(const std::optional<DiskIndex>& index, qsizetype listed, qint64 threshold, qint64 listedBytes,
                     const QDateTime& now = QDateTime::currentDateTimeUtc());
// The slider position of a threshold: its place among the steps, else the default's.
int stepIndex(qint64 threshold);
// The step at a slider position, rounded to the nearest whole one.
qint64 thresholdAt(double position);
CheckBox::Mark allMark(qsizetype ticked, qsizetype listed);
QString footerText(qsizetype ticked, qint64 tickedBytes);
QString confirmationTitle(qsizetype ticked);
QString confirmationMessage(qint64 tickedBytes);
// What a screen reader is told as a move to the Trash ends; the rows only go, so these are the
// words the log closes the move with.
QString movedText(qint64 movedBytes);

} // namespace LargeFilesDisplay
