/*
 * Turns the store's figures into the screen's wording, each function working from its arguments
 * alone. `scanFinished` reuses `subtitle` and `emptyLook`, so the words spoken after a search
 * match those on the screen.
 */
#include "ui/screens/duplicates/DuplicatesDisplay.h"

#include "engine/common/Format.h"
#include "ui/components/ScanFinished.h"

namespace DuplicatesDisplay {

qint64 wastedTotal(const QList<DuplicateGroup>& groups)
{
    qint64 total = 0;
    for (const DuplicateGroup& group : groups)
        total += group.wastedBytes();
    return total;
}

// A total needs both a search and at least one group; in any other case the line explains the
// screen.
QString subtitle(bool scanned, const QList<DuplicateGroup>& groups)
{
    if (scanned && !groups.isEmpty())
        return Format::bytes(wastedTotal(groups)) + QStringLiteral(" taken by copies in Downloads and Desktop");
    return QStringLiteral("Identical files in Downloads and Desktop: keep one, trash the rest");
}

// A running search decides the title first, and `scanned` then just picks the icon: a repeated
// search with no groups keeps the seal while it compares.
EmptyLook emptyLook(bool scanning, bool scanned)
{
    if (scanning)
        return {scanned ? QStringLiteral("checkmark.seal") : QStringLiteral("doc.on.doc"),
                QStringLiteral("Comparing files\u2026")};
    if (scanned)
        return {QStringLiteral("checkmark.seal"), QStringLiteral("No duplicates")};
    return {QStringLiteral("doc.on.doc"), QStringLiteral("Not scanned yet")};
}

QString footerText(qsizetype ticked, qint64 tickedBytes)
{
    if (ticked == 0)
        return QStringLiteral("Tick the copies to remove");
    return QString::number(ticked) + QStringLiteral(" selected \u00B7 ") + Format::bytes(tickedBytes);
}

// With 2 moved and 1 failed, the text starts with "2 copies" and ends with "1 could not be moved,
// the Log names it". With none moved, `bytes` is not used, and any failures are still added.
QString movedText(qsizetype moved, qint64 bytes, qsizetype failed)
{
    const QString copies = Format::count(moved) + (moved == 1 ? QStringLiteral(" copy") : QStringLiteral(" copies"));
    QString words = moved > 0 ? copies + QStringLiteral(", ") + Format::bytes(bytes) + QStringLiteral(" moved to Trash")
                              : QStringLiteral("No copy moved to Trash");
    if (failed > 0)
        words += QStringLiteral("; ") + QString::number(failed)
            + (failed == 1 ? QStringLiteral(" could not be moved, the Log names it")
                           : QStringLiteral(" could not be moved, the Log names each"));
    return words;
}

QString scanFinished(const QList<DuplicateGroup>& groups)
{
    // An empty result is looked up as not scanning but scanned, which yields "No duplicates".
    return Kit::scanFinished(groups.isEmpty() ? emptyLook(false, true).title : subtitle(true, groups));
}

} // namespace DuplicatesDisplay
