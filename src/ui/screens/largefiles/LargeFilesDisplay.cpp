/*
 * Turns figures from the disk store into the order, texts and control states that the Large Files
 * screen shows. The functions keep no state and take everything but the threshold steps and their
 * default as arguments, so the view can call them on each refresh. stepIndex and thresholdAt
 * convert in opposite directions between bytes and slider positions.
 */
#include "ui/screens/largefiles/LargeFilesDisplay.h"

#include "engine/common/Format.h"
#include "stores/DiskStore.h"
#include "ui/components/ScanFinished.h"

#include <QCollator>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace LargeFilesDisplay {

QList<LargeFile> files(const QList<LargeFile>& largeFiles, bool byName)
{
    if (!byName)
        return largeFiles;
    // Only file names are compared, not folders, so /b/a.txt comes before /a/b.txt.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QList<LargeFile> sorted = largeFiles;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const LargeFile& a, const LargeFile& b) {
        return collator.compare(QFileInfo(a.path).fileName(), QFileInfo(b.path).fileName()) < 0;
    });
    return sorted;
}

QString subtitle(const std::optional<DiskIndex>& index, qsizetype listed, qint64 threshold, qint64 listedBytes,
                 const QDateTime& now)
{
    // Without an index there is nothing to report, so the other arguments are ignored.
    if (!index)
        return QStringLiteral("Your biggest files, wherever they are in your home folder");
    return QString::number(listed) + (listed == 1 ? QStringLiteral(" file over ") : QStringLiteral(" files over "))
        + Format::bytes(threshold) + QStringLiteral(" \u00B7 ") + Format::bytes(listedBytes)
        + QStringLiteral(" \u00B7 measured ") + Format::ago(index->date, now);
}

QString scanFinished(const std::optional<DiskIndex>& index, qsizetype listed, qint64 threshold, qint64 listedBytes,
                     const QDateTime& now)
{
    return Kit::scanFinished(subtitle(index, listed, threshold, listedBytes, now));
}

int stepIndex(qint64 threshold)
{
    const auto& steps = DiskStore::thresholdSteps;
    const auto found = std::find(steps.begin(), steps.end(), threshold);
    // The default has to be one of the steps itself, or this would return an index one past the
    // last.
    if (found == steps.end())
        return int(std::find(steps.begin(), steps.end(), DiskStore::defaultThreshold) - steps.begin());
    return int(found - steps.begin());
}

qint64 thresholdAt(double position)
{
    const auto& steps = DiskStore::thresholdSteps;
    // std::round takes halves away from zero.
    const double index = std::clamp(std::round(position), 0.0, double(steps.size() - 1));
    // The clamp keeps the index inside the table: 2.4 picks step 2 if there is one, a negative
    // position picks step 0, and anything past the end picks the last step.
    return steps[std::size_t(index)];
}

CheckBox::Mark allMark(qsizetype ticked, qsizetype listed)
{
    // Tested first so that an empty list, where both counts are 0, shows as off and not on. With 5
    // files listed, 3 ticked gives mixed and 5 gives on.
    if (ticked == 0)
        return CheckBox::Mark::off;
    return ticked == listed ? CheckBox::Mark::on : CheckBox::Mark::mixed;
}

QString footerText(qsizetype ticked, qint64 tickedBytes)
{
    if (ticked == 0)
        return QStringLiteral("Tick files to move them to the Trash");
    return QString::number(ticked) + QStringLiteral(" ticked \u00B7 ") + Format::bytes(tickedBytes);
}

QString confirmationTitle(qsizetype ticked)
{
    return QStringLiteral("Move ") + QString::number(ticked)
        + (ticked == 1 ? QStringLiteral(" file to the Trash?") : QStringLiteral(" files to the Trash?"));
}

QString confirmationMessage(qint64 tickedBytes)
{
    return Format::bytes(tickedBytes)
        + QStringLiteral(" goes to the Trash. You can put files back from there until you empty it.");
}

QString movedText(qint64 movedBytes)
{
    return Format::bytes(movedBytes) + QStringLiteral(" moved to Trash; empty it to get the space back");
}

} // namespace LargeFilesDisplay
