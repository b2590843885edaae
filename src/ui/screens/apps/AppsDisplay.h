#pragma once

#include "engine/apps/AppInfo.h"
#include "engine/apps/AppLeftover.h"
#include "stores/AppsStore.h"
#include "ui/components/CheckBox.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The orders of the application list: largest first, by name, most recently changed first.
enum class AppSort { size, name, updated };

// What the Apps screen derives from the applications store for display. Free of widgets, so
// every rule can be checked on its own; the views only place the results.
namespace AppsDisplay {

QString subtitle(qsizetype apps, qint64 totalBytes, const std::optional<QDateTime>& lastScanned, bool scanning,
                 const QDateTime& now = QDateTime::currentDateTimeUtc());
// The header's label while a scan runs: the survey, then "Sizing k of n…".
QString progress(int found, int sized);
// The empty state before anything is listed.
QString emptyIcon(bool scanned);
QString emptyTitle(bool scanned, bool scanning);
// What a screen reader is told as a scan ends: the subtitle, or the empty screen's title when
// it found no apps.
QString scanFinished(qsizetype apps, qint64 totalBytes, const std::optional<QDateTime>& lastScanned,
                     const QDateTime& now = QDateTime::currentDateTimeUtc());
// What a screen reader is told as a removal ends: the rows only go, so these are the words the
// log tells each application or leftovers moved with. Nothing when some of it stayed: the
// notice then tells what.
QString removedText(const QList<AppsStore::Removed>& removed, bool removedAll);

// The leftovers card: "3 apps · 12 MB", each row's detail, and the list's height in points.
QString leftoversSummary(qsizetype count, qint64 bytes);
QString leftoverDetail(const AppLeftover& leftover, const QDateTime& now = QDateTime::currentDateTimeUtc());
int leftoversListHeight(qsizetype count);
bool allLeftoversSelected(qsizetype selected, qsizetype leftovers);

// The applications listed for a search and an order: the query trimmed of spaces and tabs,
// matched without regard to case in the name or the identifier; names compared in the user's
// locale without regard to case; every order stable over the store's.
QList<AppInfo> rows(const QList<AppInfo>& apps, const QString& query, AppSort sort);
// The tick-all box over the rows: only rows that can be ticked count.
CheckBox::Mark tickAllMark(const QList<AppInfo>& rows, const QSet<QString>& selected);
// The selection after pressing it: every tickable row ticked, or, when all were, none of them;
// ticks of rows the search hides stay as they are.
QSet<QString> tickAllPressed(const QList<AppInfo>& rows, const QSet<QString>& selected);
QString footer(qsizetype selected, qint64 selectedBytes);
QString noMatch(const QString& query);
// "v2.1 · com.acme.editor · 12 MB in ~/Library"; empty when none of them applies.
QString appDetail(const AppInfo& app);
// Why a protected application has a lock instead of a tick box.
QString lockHelp(const AppInfo& app);

} // namespace AppsDisplay
