#pragma once

#include "engine/disk/Duplicates.h"

#include <QList>
#include <QString>

// What the Duplicates screen derives from the duplicates store for display. Free of widgets, so
// every rule can be checked on its own; the view only places the results.
namespace DuplicatesDisplay {

struct EmptyLook {
    QString icon;
    QString title;
    bool operator==(const EmptyLook&) const = default;
};

qint64 wastedTotal(const QList<DuplicateGroup>& groups);
QString subtitle(bool scanned, const QList<DuplicateGroup>& groups);
// What the screen shows while there is no group.
EmptyLook emptyLook(bool scanning, bool scanned);
QString footerText(qsizetype ticked, qint64 tickedBytes);
// What a screen reader is told as a move to the Trash ends: the copies moved and their size, and
// how many could not be moved.
QString movedText(qsizetype moved, qint64 bytes, qsizetype failed);
// What a screen reader is told as a search ends: the subtitle, or the empty screen's title
// when it found no copies.
QString scanFinished(const QList<DuplicateGroup>& groups);

} // namespace DuplicatesDisplay
