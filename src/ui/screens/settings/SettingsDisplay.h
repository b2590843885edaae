#pragma once

#include "engine/services/UpdateCheck.h"
#include "stores/DestinationsStore.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>

// What the Settings screen shows, worked out from the state: the rules its panels draw by.
namespace SettingsDisplay {

// "Brimwick 1.4.0 · free and open source".
QString subtitle(const QString& version);

// The saved-data panel: "12 MB in 3 clean-ups.", and the last scan's age or "Nothing saved yet.".
QString cleanedDetail(qint64 cleanedAllTime, qint64 cleanUps);
QString lastScanDetail(const std::optional<QDateTime>& lastScan);
bool resetEnabled(qint64 cleanedAllTime, qint64 cleanUps);
bool forgetEnabled(bool busy, bool hasLastScan, bool hasDiskIndex);

// The large-file stepper: the position of the threshold among the steps, 0 when it is none of
// them; and the step one down or up from there, when there is one.
int stepIndex(qint64 threshold);
std::optional<qint64> stepDown(qint64 threshold);
std::optional<qint64> stepUp(qint64 threshold);

// The GitHub panel: the badge beside its label, and whether a pasted text can be sent.
QString accountBadge(const QString& login, bool usesToken);
bool canConnect(const QString& tokenField);
// "Create a token on github.com" and the page it opens.
QString tokenLinkTitle(const QString& githubWeb);
QString newTokenPage(const QString& githubWeb);

// A destination row's symbol, colour and text from its probe result.
struct DestinationStatus {
    QString icon;
    QColor color;
    QString text;
    bool operator==(const DestinationStatus&) const = default;
};
DestinationStatus destinationStatus(const std::optional<DestinationsStore::ProbeResult>& result, const QString& path);

// The about panel's line under the version.
QString updateDetail(const UpdateCheck& check);
// What the About and Privacy panels say of a service this build names no address for.
inline const QString updateCheckNotSet = QStringLiteral("Not set in this build: no update check is made.");
inline const QString usageStatsNotSet = QStringLiteral("Not set in this build: nothing is recorded or sent.");
// "Brimwick 1.4.0 (37)".
QString versionTitle(const QString& version, const QString& build);

} // namespace SettingsDisplay
