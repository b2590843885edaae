#pragma once

#include "engine/ai/AIItem.h"
#include "engine/ai/AIProcessGroup.h"
#include "engine/ai/AIServer.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the AI screen derives from the AI store for display. Free of widgets, so every rule
// can be checked on its own; the views only place the results.
namespace AIDisplay {

// Which groups the running panel lists.
enum class RunningFilter { all, tools, mcp };

QString subtitle(bool diskScanning, bool diskScanned, const std::optional<QDateTime>& scannedAt,
                 const QDateTime& now = QDateTime::currentDateTimeUtc());

// The "On disk" tile's caption from the bytes of models, cache and app data.
QString diskCaption(bool diskScanned, qint64 models, qint64 cache, qint64 appData);
// What a screen reader is told as a disk scan ends: the "On disk" tile's caption.
QString scanFinished(qint64 models, qint64 cache, qint64 appData);
QString memoryCaption(qsizetype runningTools);
QString serversCaption(qsizetype aiServers);
// A percentage rounded half away from zero: 12.5 gives "13%".
QString cpuValue(double percent);
// "—" when the system gives no GPU reading.
QString gpuValue(std::optional<double> fraction);

// The widths of the work area's two columns: the right one takes 40 % of what the gap leaves,
// 360 at least; the disk panel the rest, never below 0.
struct Columns {
    int left = 0;
    int right = 0;
    bool operator==(const Columns&) const = default;
};
Columns columns(int width);

QList<AIProcessGroup> runningRows(const QList<AIProcessGroup>& groups, RunningFilter filter);
// The servers whose ":port process label" holds the search text, blanks trimmed and case
// ignored; all of them for an empty search.
QList<AIServer> serverRows(const QList<AIServer>& servers, const QString& query);
// The running panel's message when it lists nothing.
QString runningMessage(bool sampled, RunningFilter filter);
QString serversMessage(bool sampled, qsizetype servers);
// "2 AI · 3 other".
QString serversCount(const QList<AIServer>& servers);
// A group's CPU: "100%" for 99.5; hot at 100 or more, before rounding.
QString cpuText(double percent);
bool cpuIsHot(double percent);
QString memoryText(qint64 bytes);

// A tool row's summaries, longest first: count and kinds, kinds alone, count alone.
QStringList summaries(const AIToolUsage& usage);
// "3 files · downloaded yesterday · ", ready for the location to follow; for an item that cannot
// be ticked, why it stays.
QString facts(const AIItem& item, const QDateTime& now = QDateTime::currentDateTimeUtc());
// The first path in the display form, and " and 2 more" for three paths; for an item reached
// through a link, the real folder it lies in and " (through a link)".
QString location(const AIItem& item);
QString kindSymbol(AIKind kind);

QString confirmationTitle(qsizetype selected);
// The stale-model button's title for L stale models.
QString staleTitle(qsizetype stale);
// The note under the tool list: what stays because a manifest could not be read, and the tools
// left out for want of access.
QString diskNote(const QStringList& needsAccess, bool modelFilesKept);
QString selectionText(qsizetype selected, qint64 freed);
// What a screen reader is told as a Trash run ends: the rows only go, so these are the words
// the log tells the run with. Nothing when paths stayed: the failure alert tells that.
QString movedText(qsizetype items, qint64 freed, qsizetype failed);

} // namespace AIDisplay
