/*
 * Turns plain values from the store into the texts, row lists, marks and selections that the Apps
 * screen places. The functions keep no state between calls: the lists and selections come in as
 * arguments and changed copies go back. rows() filters and orders the applications first;
 * tickAllMark() and tickAllPressed() then work on that result and share tickable(), so the box and
 * its press agree on which rows count.
 */
#include "ui/screens/apps/AppsDisplay.h"

#include "engine/common/Format.h"
#include "engine/clean/Engine.h"
#include "engine/common/PathDisplay.h"
#include "platform/Executable.h"
#include "platform/RunningApplications.h"
#include "ui/components/DateText.h"
#include "ui/components/ScanFinished.h"

#include <QCollator>

#include <algorithm>

namespace AppsDisplay {

namespace {

const QString kDot = QStringLiteral(" \u00b7 ");
constexpr int kLeftoverRowHeight = 37;
constexpr qsizetype kLeftoverRowsShown = 3;

// Spaces and tabs only: a line break typed or pasted into the field stays part of the query.
QString trimmedOfSpaces(const QString& text)
{
    const auto isSpace = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isSpace(text.at(start)))
        ++start;
    while (end > start && isSpace(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

QList<AppInfo> tickable(const QList<AppInfo>& rows)
{
    QList<AppInfo> result;
    for (const AppInfo& app : rows) {
        if (!app.isProtected())
            result.append(app);
    }
    return result;
}

} // namespace

QString subtitle(qsizetype apps, qint64 totalBytes, const std::optional<QDateTime>& lastScanned, bool scanning,
                 const QDateTime& now)
{
    // Without apps the line explains the screen, whatever the other arguments say.
    if (apps == 0)
        return QStringLiteral("What every app really takes, counting its files in ~/Library");
    QStringList parts {Format::counted(apps, QStringLiteral("app")),
                       Format::bytes(totalBytes) + QStringLiteral(" including their files in ~/Library")};
    // The time of the last scan is left out while a new one runs.
    if (lastScanned && !scanning)
        parts.append(QStringLiteral("scanned ") + Format::ago(*lastScanned, now));
    return parts.join(kDot);
}

QString progress(int found, int sized)
{
    if (found == 0)
        return QStringLiteral("Looking for apps\u2026");
    // The number is that of the app being sized, one more than those done: 0 of 12 done reads
    // "Sizing 1 of 12". The minimum keeps the last step at "12 of 12" instead of 13.
    return QStringLiteral("Sizing %1 of %2\u2026").arg(std::min(sized + 1, found)).arg(found);
}

QString emptyIcon(bool scanned)
{
    return scanned ? QStringLiteral("checkmark.seal") : QStringLiteral("macwindow");
}

QString emptyTitle(bool scanned, bool scanning)
{
    if (scanning)
        return QStringLiteral("Looking for apps\u2026");
    return scanned ? QStringLiteral("No apps found") : QStringLiteral("No apps scanned yet");
}

QString scanFinished(qsizetype apps, qint64 totalBytes, const std::optional<QDateTime>& lastScanned,
                     const QDateTime& now)
{
    // Passing scanning as false keeps the time of the scan in the text, and the pair true, false
    // selects "No apps found".
    return Kit::scanFinished(apps == 0 ? emptyTitle(true, false) : subtitle(apps, totalBytes, lastScanned, false, now));
}

QString removedText(const QList<AppsStore::Removed>& removed, bool removedAll)
{
    if (!removedAll)
        return {};
    QStringList lines;
    for (const AppsStore::Removed& entry : removed) {
        lines.append((entry.application ? QStringLiteral("Uninstalled ") : QStringLiteral("Leftovers of ")) + entry.name
                     + QStringLiteral(": ") + Format::counted(entry.items, QStringLiteral("item"))
                     + QStringLiteral(" moved to Trash, ") + Format::bytes(entry.bytes));
    }
    // Each on a line of its own, as the log shows them.
    return lines.join(QLatin1Char('\n'));
}

QString leftoversSummary(qsizetype count, qint64 bytes)
{
    return Format::counted(count, QStringLiteral("app")) + kDot + Format::bytes(bytes);
}

QString leftoverDetail(const AppLeftover& leftover, const QDateTime& now)
{
    QStringList parts {Format::counted(leftover.paths.size(), QStringLiteral("file")) + QStringLiteral(" left")};
    parts.append(leftover.lastSeen ? QStringLiteral("last seen installed ") + DateText::age(*leftover.lastSeen, now)
                                   : QStringLiteral("no matching app installed"));
    // Only the first path is spelled out; an ellipsis stands for the rest, and the count at the
    // start of the line covers them all.
    if (!leftover.paths.isEmpty()) {
        QString first = Engine::displayPath(leftover.paths.first());
        if (leftover.paths.size() > 1)
            first += QStringLiteral(", \u2026");
        parts.append(first);
    }
    return parts.join(kDot);
}

int leftoversListHeight(qsizetype count)
{
    // Each row is 37 high with a rule of 1 between neighbours, but none after the last. One
    // leftover gives 37, three give 3 * 38 - 1 = 113, and ten still give 113 because the height
    // stops at three rows. Zero is handled apart, as the formula would give -1.
    const qsizetype shown = std::min(count, kLeftoverRowsShown);
    return shown == 0 ? 0 : int(shown * (kLeftoverRowHeight + 1) - 1);
}

bool allLeftoversSelected(qsizetype selected, qsizetype leftovers)
{
    // Compares counts only, so it holds as long as the selected ones are all among the leftovers.
    // Zero of zero counts as all.
    return selected == leftovers;
}

QList<AppInfo> rows(const QList<AppInfo>& apps, const QString& query, AppSort sort)
{
    const QString wanted = trimmedOfSpaces(query).toLower();
    QList<AppInfo> result;
    for (const AppInfo& app : apps) {
        if (wanted.isEmpty() || app.name.toLower().contains(wanted) || app.bundleID.toLower().contains(wanted))
            result.append(app);
    }
    switch (sort) {
    // Nothing is sorted here: the filtered rows keep the store's order, so largest first depends
    // on the store listing them that way.
    case AppSort::size:
        break;
    case AppSort::name: {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(result.begin(), result.end(), [&collator](const AppInfo& a, const AppInfo& b) {
            return collator.compare(a.name, b.name) < 0;
        });
        break;
    }
    case AppSort::updated:
        std::stable_sort(result.begin(), result.end(), [](const AppInfo& a, const AppInfo& b) {
            // Dated applications come before undated ones. Two undated ones compare as equal in
            // both directions, which the sort requires and which leaves them in the store's order.
            if (!a.updated || !b.updated)
                return a.updated.has_value() && !b.updated.has_value();
            return *a.updated > *b.updated;
        });
        break;
    }
    return result;
}

CheckBox::Mark tickAllMark(const QList<AppInfo>& rows, const QSet<QString>& selected)
{
    const QList<AppInfo> selectable = tickable(rows);
    qsizetype ticked = 0;
    for (const AppInfo& app : selectable)
        ticked += selected.contains(app.path) ? 1 : 0;
    // Tested before the comparison below: with no tickable rows both counts are 0, and the box
    // would otherwise show as on. Of two tickable rows, one ticked gives mixed and two give on; a
    // protected third row changes nothing.
    if (ticked == 0)
        return CheckBox::Mark::off;
    return ticked == selectable.size() ? CheckBox::Mark::on : CheckBox::Mark::mixed;
}

QSet<QString> tickAllPressed(const QList<AppInfo>& rows, const QSet<QString>& selected)
{
    const QList<AppInfo> selectable = tickable(rows);
    const bool allTicked = std::all_of(selectable.begin(), selectable.end(),
                                       [&selected](const AppInfo& app) { return selected.contains(app.path); });
    // Starting from the old selection is what keeps hidden ticks. With A and B shown and C hidden,
    // {A, C} becomes {A, B, C}, and the next press leaves {C}. Without tickable rows the selection
    // comes back unchanged.
    QSet<QString> result = selected;
    for (const AppInfo& app : selectable) {
        if (allTicked)
            result.remove(app.path);
        else
            result.insert(app.path);
    }
    return result;
}

QString footer(qsizetype selected, qint64 selectedBytes)
{
    if (selected == 0)
        return QStringLiteral("Select apps to uninstall them with their files");
    return QString::number(selected) + QStringLiteral(" selected") + kDot + Format::bytes(selectedBytes);
}

QString noMatch(const QString& query)
{
    // The query is quoted as typed, including the spaces that the search itself trims.
    return QStringLiteral("No app matches \u201c") + query + QStringLiteral("\u201d");
}

QString appDetail(const AppInfo& app)
{
    QStringList parts;
    if (!app.version.isEmpty())
        parts.append(QStringLiteral("v") + app.version);
    if (!app.bundleID.isEmpty())
        parts.append(app.bundleID);
    if (app.libraryBytes > 0)
        parts.append(Format::bytes(app.libraryBytes) + QStringLiteral(" in ~/Library"));
    return parts.join(kDot);
}

QString lockHelp(const AppInfo& app)
{
    const std::optional<QString> own = Platform::bundlePath();
    // The app counts as Brimwick by its identifier or by the path of the running bundle, so a copy
    // elsewhere is recognised too. Only the app's identifier is lowered here, so the constant must
    // be in lower case to match. Anything else gets the Apple text, so call this for protected
    // applications only.
    if (app.bundleID.toLower() == QLatin1String(Platform::ownBundleIdentifier) || (own && app.path == *own))
        return QStringLiteral("Brimwick cannot uninstall itself");
    return QStringLiteral("Made by Apple. Brimwick leaves it alone.");
}

} // namespace AppsDisplay
