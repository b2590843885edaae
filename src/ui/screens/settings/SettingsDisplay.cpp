/*
 * Turns plain values into the texts, colours and enabled states that the Settings panels show. The
 * functions keep no state and touch no widgets, so the same input gives the same rule wherever it
 * is used; only the age of a scan also depends on the time. The stepper functions share
 * stepIndex() and the list in DiskStore.
 */
#include "ui/screens/settings/SettingsDisplay.h"

#include "engine/clean/Engine.h"
#include "engine/common/Format.h"
#include "engine/common/PathDisplay.h"
#include "stores/DiskStore.h"
#include "ui/Theme.h"

#include <QUrl>

#include <algorithm>

namespace SettingsDisplay {

QString subtitle(const QString& version)
{
    return QStringLiteral("Brimwick ") + version + QStringLiteral(" \u00b7 free and open source");
}

QString cleanedDetail(qint64 cleanedAllTime, qint64 cleanUps)
{
    // Only exactly one is singular; zero reads "0 clean-ups".
    const QString count
        = cleanUps == 1 ? QStringLiteral("1 clean-up") : QString::number(cleanUps) + QStringLiteral(" clean-ups");
    return Format::bytes(cleanedAllTime) + QStringLiteral(" in ") + count + QLatin1Char('.');
}

QString lastScanDetail(const std::optional<QDateTime>& lastScan)
{
    if (!lastScan)
        return QStringLiteral("Nothing saved yet.");
    return QStringLiteral("Kept between launches. Last scan ") + Format::ago(*lastScan) + QLatin1Char('.');
}

bool resetEnabled(qint64 cleanedAllTime, qint64 cleanUps)
{
    return cleanedAllTime != 0 || cleanUps != 0;
}

bool forgetEnabled(bool busy, bool hasLastScan, bool hasDiskIndex)
{
    return !busy && (hasLastScan || hasDiskIndex);
}

// A threshold that is not in the list counts as the first step. stepDown() then finds nothing
// below, and stepUp() leads to the second step, index 1.
int stepIndex(qint64 threshold)
{
    const auto& steps = DiskStore::thresholdSteps;
    const auto found = std::find(steps.begin(), steps.end(), threshold);
    return found == steps.end() ? 0 : int(found - steps.begin());
}

std::optional<qint64> stepDown(qint64 threshold)
{
    const int i = stepIndex(threshold);
    if (i - 1 < 0)
        return std::nullopt;
    return DiskStore::thresholdSteps.at(i - 1);
}

std::optional<qint64> stepUp(qint64 threshold)
{
    const int i = stepIndex(threshold);
    // With four steps, index 3 gives 4 >= 4 and there is no step up. The size is cast to int so
    // that both sides of the comparison are signed.
    if (i + 1 >= int(DiskStore::thresholdSteps.size()))
        return std::nullopt;
    return DiskStore::thresholdSteps.at(i + 1);
}

QString accountBadge(const QString& login, bool usesToken)
{
    return usesToken ? login : login + QStringLiteral(" \u00b7 gh CLI");
}

// An empty field cannot be sent either, as all_of is true for an empty range. Just spaces and tabs
// count as blank, so one other character is enough.
bool canConnect(const QString& tokenField)
{
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    return !std::all_of(tokenField.begin(), tokenField.end(), blank);
}

QString tokenLinkTitle(const QString& githubWeb)
{
    return QStringLiteral("Create a token on ") + QUrl(githubWeb).host();
}

QString newTokenPage(const QString& githubWeb)
{
    // The path is joined on as it is, so the base address must not end in a slash.
    return githubWeb + QStringLiteral("/settings/tokens/new?scopes=repo&description=Brimwick");
}

DestinationStatus destinationStatus(const std::optional<DestinationsStore::ProbeResult>& result, const QString& path)
{
    // No result means not probed yet, which is shown neutrally and not as a failure. The probe's
    // message is used only when it failed.
    if (!result)
        return {QStringLiteral("folder"), Theme::accent, Engine::displayPath(path)};
    if (result->ok)
        return {QStringLiteral("checkmark.circle"), Theme::green,
                QStringLiteral("Writable \u00b7 ") + Engine::displayPath(path)};
    return {QStringLiteral("xmark.circle"), Theme::red, QStringLiteral("No access: ") + result->message};
}

QString updateDetail(const UpdateCheck& check)
{
    // The switch has no default, so a compiler can warn when a new state is not handled. The
    // available state leaves it to reach the last line, the only one that needs the version.
    switch (check.state) {
    case UpdateCheck::Case::idle:
        return QStringLiteral("Asks GitHub for the newest release. Only when you press the button.");
    case UpdateCheck::Case::checking:
        return QStringLiteral("Checking\u2026");
    case UpdateCheck::Case::current:
        return QStringLiteral("You have the newest version.");
    case UpdateCheck::Case::failed:
        return QStringLiteral("Could not reach GitHub. Try again later.");
    case UpdateCheck::Case::available:
        break;
    }
    return QStringLiteral("Version ") + check.version + QStringLiteral(" is out.");
}

QString versionTitle(const QString& version, const QString& build)
{
    return QStringLiteral("Brimwick ") + version + QStringLiteral(" (") + build + QLatin1Char(')');
}

} // namespace SettingsDisplay
