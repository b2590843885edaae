#pragma once

#include "app/AppPhase.h"
#include "engine/apps/AppInfo.h"
#include "engine/disk/LargeFile.h"
#include "engine/disk/DiskIndex.h"
#include "models/CleanupTask.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// What the Overview derives from the central state and the stores for its frame, its tiles and
// its two cleaning cards. Free of widgets, so every rule can be checked on its own; the views
// only place the results.
namespace OverviewDisplay {

// The machine as the subtitle names it: the command line's name, else the machine's own, else
// the words for this machine.
QString machineName(const std::optional<QString>& commandLineName, const std::optional<QString>& machineName);
// Machine, volume and the last scan, joined by middle dots.
QString subtitle(const QString& machine, const QString& volume, const std::optional<QDateTime>& lastScan,
                 const QDateTime& now = QDateTime::currentDateTimeUtc());

// The catalog scan or the disk measurement runs.
bool isScanning(AppPhase phase, bool measuring);
// The header's busy label: the task being measured while the catalog scan runs, else a word on
// the disk measurement while that runs alone; nothing when neither runs.
std::optional<QString> busyText(AppPhase phase, const QString& scanningTaskName, bool measuring);
QString scanAllTitle(bool hasScanned);
bool scanAllEnabled(AppPhase phase, bool measuring);

// The tiles.
struct TileTexts {
    QString value;
    QString detail;
    bool operator==(const TileTexts&) const = default;
};
TileTexts cleanedAllTime(qint64 cleanedAllTime, qint64 cleanUps);
// The count follows whether a survey has finished, the detail follows the list.
TileTexts applications(const QList<AppInfo>& apps, bool scanned, bool scanning);
TileTexts largeFiles(const std::optional<DiskIndex>& index, const QList<LargeFile>& largeFiles, qint64 largeFilesBytes,
                     qint64 threshold);
TileTexts trash(bool hasScanned, const QHash<QString, qint64>& sizes);

// The risk tiers as the two cleaning cards show them, always in this order.
inline constexpr std::array<RiskTier, 3> tiers {RiskTier::safe, RiskTier::aggressive, RiskTier::nuclear};
struct TierLook {
    QString barLabel; // in the space bar and its legend
    QColor color;
    QString rowTitle;
    QString icon;
    QString subtitle; // the row's subtitle before any scan
};
TierLook tierLook(RiskTier tier);

// A figure from the scan: "—" until a scan result exists.
QString scanned(bool hasScanned, qint64 bytes);
// The tasks measured above 0 bytes.
qsizetype found(const QList<CleanupTask>& tasks, const QHash<QString, qint64>& sizes);
// How many of a tier's tasks have something to clean: "1 place", "N places".
QString places(qsizetype count);
QString reviewButtonTitle(bool hasScanned, qint64 safeBytes);
// The space card's warning: "Full" under 5 % free, "Nearly full" under 10 %.
std::optional<QString> fullBadge(double freeFraction);

// The words after the space card's figure of the junk found.
inline const QString couldBeCleared = QStringLiteral(" could be cleared");
// What a screen reader is told as the catalog scan ends: the space card's line.
QString scanFinished(qint64 junk);

} // namespace OverviewDisplay
