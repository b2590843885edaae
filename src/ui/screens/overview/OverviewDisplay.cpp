/*
 * Maps plain values to the texts and colours the Overview shows, holding no state between calls.
 * Small rules carry the larger ones: scanned() decides between a byte figure and the not-measured
 * mark for the cleaning card and the trash tile, and isScanning() feeds scanAllEnabled().
 * CleanSummary walks the tiers in order and takes looks, counts and button title from here. Lists
 * are expected largest first, since the tiles take the first element as the largest.
 */
#include "ui/screens/overview/OverviewDisplay.h"

#include "engine/common/Format.h"
#include "platform/PlatformTerms.h"
#include "ui/Theme.h"
#include "ui/components/ScanFinished.h"

#include <algorithm>

namespace OverviewDisplay {

namespace {

// The task id under which the trash tile looks up its size; it must equal the key used in the
// sizes.
const QString kTrashTask = QStringLiteral("trash");
constexpr qint64 kLargeFileFloor = 100'000'000; // the measurement lists no smaller file

} // namespace

// A name from the command line wins whenever it is given, even an empty one, while an empty
// machine name is passed over.
QString machineName(const std::optional<QString>& commandLineName, const std::optional<QString>& machineName)
{
    if (commandLineName)
        return *commandLineName;
    if (machineName && !machineName->isEmpty())
        return *machineName;
    return QStringLiteral("This ") + Platform::PlatformTerms::computer(Platform::PlatformTerms::Capital::yes);
}

QString subtitle(const QString& machine, const QString& volume, const std::optional<QDateTime>& lastScan,
                 const QDateTime& now)
{
    // For machine "Studio" and volume "Data" with no scan yet, the line reads "Studio · Data · not
    // scanned yet".
    const QString scan
        = lastScan ? QStringLiteral("last scan ") + Format::ago(*lastScan, now) : QStringLiteral("not scanned yet");
    const QString dot = QStringLiteral(" \u00B7 ");
    return machine + dot + volume + dot + scan;
}

bool isScanning(AppPhase phase, bool measuring)
{
    return phase == AppPhase::scanning || measuring;
}

std::optional<QString> busyText(AppPhase phase, const QString& scanningTaskName, bool measuring)
{
    if (phase == AppPhase::scanning)
        return scanningTaskName;
    if (measuring)
        return QStringLiteral("Measuring the disk\u2026");
    return std::nullopt;
}

QString scanAllTitle(bool hasScanned)
{
    return hasScanned ? QStringLiteral("Scan again")
                      : QStringLiteral("Scan this ") + Platform::PlatformTerms::computer();
}

// Cleaning blocks the button too, although isScanning() does not count it as a scan.
bool scanAllEnabled(AppPhase phase, bool measuring)
{
    const bool busy = phase == AppPhase::scanning || phase == AppPhase::cleaning;
    return !isScanning(phase, measuring) && !busy;
}

TileTexts cleanedAllTime(qint64 cleanedAllTime, qint64 cleanUps)
{
    const QString detail
        = cleanUps == 1 ? QStringLiteral("1 clean-up") : QString::number(cleanUps) + QStringLiteral(" clean-ups");
    return {Format::bytes(cleanedAllTime), detail};
}

// Value and detail are chosen separately, so a filled list before the survey has finished gives
// the not-measured mark beside the largest app.
TileTexts applications(const QList<AppInfo>& apps, bool scanned, bool scanning)
{
    const QString value = scanned ? QString::number(apps.size()) : Format::notMeasured();
    if (!apps.isEmpty()) {
        const AppInfo& largest = apps.first();
        return {value,
                QStringLiteral("Largest: ") + largest.name + QStringLiteral(" (") + Format::bytes(largest.bytes)
                    + QLatin1Char(')')};
    }
    if (scanning)
        return {value, QStringLiteral("Sizing apps\u2026")};
    return {value, scanned ? QStringLiteral("No apps found") : QStringLiteral("Not scanned yet")};
}

// Four cases, tested in order: no index, files over the threshold, no listed file at all, and
// listed files that all stay under the threshold. In the last, with a threshold of 1 GB and a
// largest file of 400 MB, the tile shows the 400 MB and says that none is over 1 GB.
TileTexts largeFiles(const std::optional<DiskIndex>& index, const QList<LargeFile>& largeFiles, qint64 largeFilesBytes,
                     qint64 threshold)
{
    if (!index)
        return {Format::notMeasured(), QStringLiteral("Not measured yet")};
    if (!largeFiles.isEmpty()) {
        return {Format::bytes(largeFilesBytes),
                QString::number(largeFiles.size()) + QStringLiteral(" over ") + Format::bytes(threshold)};
    }
    if (index->largeFiles.isEmpty())
        return {QStringLiteral("None"), QStringLiteral("No file over ") + Format::bytes(kLargeFileFloor)};
    // The list cannot be empty here, as that case has returned above, so first() is valid.
    return {Format::bytes(index->largeFiles.first().bytes),
            QStringLiteral("Largest file; none over ") + Format::bytes(threshold)};
}

// A trash task without a size counts as 0 bytes, which after a scan is shown as a figure and not
// as unmeasured.
TileTexts trash(bool hasScanned, const QHash<QString, qint64>& sizes)
{
    return {scanned(hasScanned, sizes.value(kTrashTask, 0)), QStringLiteral("Emptied with Safe to clean")};
}

// Values follow the field order of TierLook. Four of the five are strings, so swapping two would
// still compile. The nuclear tier leaves the switch for the last return, which ensures a result on
// every path.
TierLook tierLook(RiskTier tier)
{
    switch (tier) {
    case RiskTier::safe:
        return {QStringLiteral("Safe to clean"), Theme::green, QStringLiteral("Safe to clean"),
                QStringLiteral("checkmark.shield"), QStringLiteral("Rebuilt by the system or app when needed")};
    case RiskTier::aggressive:
        return {QStringLiteral("Review first"), Theme::amber, QStringLiteral("Review before cleaning"),
                QStringLiteral("eye"),
                QStringLiteral("Comes back on demand, but re-downloading or re-indexing takes time")};
    case RiskTier::nuclear:
        break;
    }
    return {QStringLiteral("Handle with care"), Theme::red, QStringLiteral("Handle with care"),
            QStringLiteral("exclamationmark.triangle"),
            QStringLiteral("Needs a reinstall before the project runs again")};
}

// The flag alone decides: 0 bytes after a scan is a real figure.
QString scanned(bool hasScanned, qint64 bytes)
{
    return hasScanned ? Format::bytes(bytes) : Format::notMeasured();
}

// A task missing from sizes counts as 0 and is left out. For tasks a, b and c with sizes a = 5 and
// b = 0 the result is 1.
qsizetype found(const QList<CleanupTask>& tasks, const QHash<QString, qint64>& sizes)
{
    return std::count_if(tasks.begin(), tasks.end(),
                         [&](const CleanupTask& task) { return sizes.value(task.id, 0) > 0; });
}

QString places(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 place") : QString::number(count) + QStringLiteral(" places");
}

QString reviewButtonTitle(bool hasScanned, qint64 safeBytes)
{
    return hasScanned ? QStringLiteral("Review and clean ") + Format::bytes(safeBytes)
                      : QStringLiteral("Scan this ") + Platform::PlatformTerms::computer();
}

std::optional<QString> fullBadge(double freeFraction)
{
    if (freeFraction >= 0.10)
        return std::nullopt;
    return freeFraction < 0.05 ? QStringLiteral("Full") : QStringLiteral("Nearly full");
}

// Shares couldBeCleared with the space card, so the spoken and the visible wording stay alike.
QString scanFinished(qint64 junk)
{
    return Kit::scanFinished(Format::bytes(junk) + couldBeCleared);
}

} // namespace OverviewDisplay
