/*
 * Turns plain values from the AI store into the captions, messages, row lists and column widths
 * the AI screen shows. The functions keep no state and take what they need as arguments, including
 * the current time where an age is shown. Sizes by kind pass through kindTexts(), so the tile, the
 * screen reader's text and the tool rows list them in the same order. Number and size formatting
 * is left to Format.
 */
#include "ui/screens/ai/AIDisplay.h"

#include "engine/common/Format.h"
#include "engine/clean/Engine.h"
#include "engine/common/PathDisplay.h"
#include "platform/PlatformTerms.h"
#include "ui/components/DateText.h"
#include "ui/components/ScanFinished.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace AIDisplay {

namespace {

const QString kDot = QStringLiteral(" \u00b7 ");

QString wholePercent(double percent)
{
    return QString::number(static_cast<qint64>(std::round(percent))) + QLatin1Char('%');
}

// "12 GB models · 300 MB cache", kinds without bytes left out.
QStringList kindTexts(qint64 models, qint64 cache, qint64 appData)
{
    QStringList parts;
    const std::pair<qint64, AIKind> kinds[]
        = {{models, AIKind::models}, {cache, AIKind::cache}, {appData, AIKind::appData}};
    // Fixed order: models, cache, app data. When no kind has bytes the list is empty, and the
    // callers put their own text in its place.
    for (const auto& [bytes, kind] : kinds) {
        if (bytes > 0)
            parts.append(Format::bytes(bytes) + QLatin1Char(' ') + AIKinds::label(kind));
    }
    return parts;
}

} // namespace

// A running scan wins over the time of the last one, so during a rescan the old age is not shown.
QString subtitle(bool diskScanning, bool diskScanned, const std::optional<QDateTime>& scannedAt, const QDateTime& now)
{
    QString text = QStringLiteral("What AI tools cost this ") + Platform::PlatformTerms::computer();
    if (diskScanning)
        return text + QStringLiteral(" \u00b7 scanning disk");
    if (diskScanned && scannedAt)
        return text + QStringLiteral(" \u00b7 disk scanned ") + Format::ago(*scannedAt, now);
    return text;
}

QString diskCaption(bool diskScanned, qint64 models, qint64 cache, qint64 appData)
{
    // Checked first, because the zeros from before the first scan would otherwise read as no tools
    // found.
    if (!diskScanned)
        return QStringLiteral("Sizing models, caches and app data");
    const QStringList parts = kindTexts(models, cache, appData);
    return parts.isEmpty() ? QStringLiteral("No AI tools found") : parts.join(kDot);
}

QString scanFinished(qint64 models, qint64 cache, qint64 appData)
{
    return Kit::scanFinished(diskCaption(true, models, cache, appData));
}

QString memoryCaption(qsizetype runningTools)
{
    if (runningTools == 0)
        return QStringLiteral("No AI apps running");
    return Format::counted(runningTools, QStringLiteral("AI app")) + QStringLiteral(" running");
}

QString serversCaption(qsizetype aiServers)
{
    if (aiServers == 0)
        return QStringLiteral("No AI servers listening");
    return Format::counted(aiServers, QStringLiteral("AI server")) + QStringLiteral(" listening");
}

QString cpuValue(double percent)
{
    return wholePercent(percent);
}

QString gpuValue(std::optional<double> fraction)
{
    return fraction ? Format::percent(*fraction) : QStringLiteral("\u2014");
}

Columns columns(int width)
{
    // The gap is 16. A width of 1216 leaves 1200: 480 right, 720 left. A width of 616 leaves 600,
    // where 40 % is only 240, so the right column gets 360 and the left 240. At 300 the left is 0
    // and the right still 360.
    const int right = std::max(static_cast<int>((width - 16) * 0.4), 360);
    return {std::max(0, width - 16 - right), right};
}

QList<AIProcessGroup> runningRows(const QList<AIProcessGroup>& groups, RunningFilter filter)
{
    QList<AIProcessGroup> rows;
    for (const AIProcessGroup& group : groups) {
        // The comparison of two tests covers both narrow filters: tools keeps groups whose role is
        // tool, and mcp keeps the groups with any other role.
        if (filter == RunningFilter::all
            || (filter == RunningFilter::tools) == (group.role == AIProcessGroup::Role::tool))
            rows.append(group);
    }
    return rows;
}

QList<AIServer> serverRows(const QList<AIServer>& servers, const QString& query)
{
    const QString wanted = query.trimmed().toLower();
    if (wanted.isEmpty())
        return servers;
    QList<AIServer> rows;
    for (const AIServer& server : servers) {
        // The colon lets a search aim at the start of a port: ":80" finds 80 and 8080 but not
        // 1880, while "80" finds all three.
        const QString text = QLatin1Char(':') + QString::number(server.port) + QLatin1Char(' ') + server.process
            + QLatin1Char(' ') + server.label;
        if (text.toLower().contains(wanted))
            rows.append(server);
    }
    return rows;
}

QString runningMessage(bool sampled, RunningFilter filter)
{
    if (!sampled)
        return QStringLiteral("Reading processes\u2026");
    return filter == RunningFilter::mcp ? QStringLiteral("No MCP servers are running.")
                                        : QStringLiteral("No AI tools are running.");
}

// The count is of servers before the search. Zero means nothing listens at all; any other number
// means the search hid them.
QString serversMessage(bool sampled, qsizetype servers)
{
    if (!sampled)
        return QStringLiteral("Reading ports\u2026");
    return servers == 0 ? QStringLiteral("Nothing is listening on a local port.")
                        : QStringLiteral("No server matches the search.");
}

QString serversCount(const QList<AIServer>& servers)
{
    // What is not marked as AI counts as other, so the two numbers add up to the whole list.
    const auto ai = std::count_if(servers.cbegin(), servers.cend(), [](const AIServer& server) { return server.isAI; });
    return QString::number(ai) + QStringLiteral(" AI \u00b7 ") + QString::number(servers.size() - ai)
        + QStringLiteral(" other");
}

QString cpuText(double percent)
{
    return wholePercent(percent);
}

bool cpuIsHot(double percent)
{
    return percent >= 100;
}

QString memoryText(qint64 bytes)
{
    return Format::bytes(bytes);
}

// There are always three entries, even without bytes, so a caller can step from longer to shorter
// text without checking the size. Three items with only models give "3 items · 12 GB models", "12
// GB models" and "3 items".
QStringList summaries(const AIToolUsage& usage)
{
    const QString count = Format::counted(usage.items.size(), QStringLiteral("item"));
    const QString kinds
        = kindTexts(usage.bytes(AIKind::models), usage.bytes(AIKind::cache), usage.bytes(AIKind::appData)).join(kDot);
    if (kinds.isEmpty())
        return {count, count, count};
    return {count + kDot + kinds, kinds, count};
}

QString facts(const AIItem& item, const QDateTime& now)
{
    QStringList parts;
    // 9,999 files are given as a plain count; from 10,000 on the number gets a plus sign.
    if (item.files < 10000)
        parts.append(Format::counted(item.files, QStringLiteral("file")));
    else
        parts.append(Format::count(item.files) + QStringLiteral("+ files"));
    if (item.date)
        parts.append(QStringLiteral("downloaded ") + DateText::age(*item.date, now));
    if (!item.canBeTicked())
        parts.append(QStringLiteral("kept: a manifest could not be read"));
    // The closing dot is added even after the last part, since the location is placed right behind
    // it.
    return parts.join(kDot) + kDot;
}

QString location(const AIItem& item)
{
    // A linked folder takes precedence over the item's own paths, and only the first one is named.
    if (!item.linkedFolders.isEmpty())
        return Engine::displayPath(item.linkedFolders.first()) + QStringLiteral(" (through a link)");
    const QString first = item.location();
    // Without a first path the result is empty, and no "more" count is added.
    if (first.isEmpty())
        return first;
    QString text = Engine::displayPath(first);
    if (item.paths.size() >= 2)
        text += QStringLiteral(" and ") + QString::number(item.paths.size() - 1) + QStringLiteral(" more");
    return text;
}

QString kindSymbol(AIKind kind)
{
    switch (kind) {
    case AIKind::models:
        return QStringLiteral("cube");
    case AIKind::cache:
        return QStringLiteral("arrow.triangle.2.circlepath");
    case AIKind::appData:
        return QStringLiteral("text.bubble");
    }
    // Reached only for a value outside the enumerators; the switch has no default, so compilers
    // can warn about a kind left out.
    return {};
}

QString confirmationTitle(qsizetype selected)
{
    return QStringLiteral("Move ") + Format::counted(selected, QStringLiteral("item")) + QStringLiteral(" to Trash?");
}

QString staleTitle(qsizetype stale)
{
    // The same words the panel gives the button when it is built, before the first refresh.
    if (stale == 0)
        return QStringLiteral("Nothing older than 90 days");
    return QStringLiteral("Select ") + QString::number(stale) + QStringLiteral(" older than 90 days");
}

// Starts with advice that is always shown, then adds up to two sentences, each with its own
// leading space so that either can stand without the other.
QString diskNote(const QStringList& needsAccess, bool modelFilesKept)
{
    QString text = QStringLiteral("Caches are safe to clear. Models re-download when a tool needs them; app data "
                                  "holds your chat history and logs. A model's date is when it was downloaded; ")
        + Platform::PlatformTerms::lastUseNotRecorded() + QLatin1Char('.');
    if (modelFilesKept)
        text += QStringLiteral(" Some Ollama model files are kept because a manifest could not be read.");
    // The list of names is joined in the manner of the user's locale, though the sentence around
    // it is English.
    if (!needsAccess.isEmpty())
        text += QStringLiteral(" Not counted without Full Disk Access: sandboxed data of ")
            + QLocale().createSeparatedList(needsAccess) + QLatin1Char('.');
    return text;
}

QString selectionText(qsizetype selected, qint64 freed)
{
    return QString::number(selected) + QStringLiteral(" selected \u00b7 ") + Format::bytes(freed);
}

QString movedText(qsizetype items, qint64 freed, qsizetype failed)
{
    // One failed path is enough to return nothing, even if other items were moved.
    if (failed > 0)
        return {};
    return Format::counted(items, QStringLiteral("item")) + QStringLiteral(", ") + Format::bytes(freed)
        + QStringLiteral(" moved to Trash");
}

} // namespace AIDisplay
