/*
 * Writes the store's disk and live figures as plain text, one line per tool, item, process group
 * or server. The disk report also passes items through plan(), the path filter with no moving in
 * it, to show what a Trash run would be given. Both reports read the state as it stands, so they
 * show the scan or sample applied last.
 */
#include "engine/common/Format.h"
#include "engine/ai/AICatalog.h"
#include "engine/clean/Engine.h"
#include "engine/common/PathDisplay.h"
#include "stores/AIStore.h"

#include <cmath>

namespace {

QString dateText(const std::optional<QDateTime>& date)
{
    if (!date)
        return QStringLiteral("-");
    // Converted to UTC first, because the suffix is fixed text: 14:30 at two hours ahead of UTC
    // prints as 12:30:00 +0000.
    return date->toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
}

QString bindName(AIServer::Bind bind)
{
    switch (bind) {
    case AIServer::Bind::local:
        return QStringLiteral("local");
    case AIServer::Bind::network:
        return QStringLiteral("network");
    case AIServer::Bind::all:
        return QStringLiteral("all");
    }
    // Reached only by a value outside the enum, which prints as nothing.
    return {};
}

// Whole percent, toward zero; a reading that is not a number shows as 0.
QString wholePercent(double percent)
{
    // Infinity is caught here too, since casting either to an integer is undefined. Finite
    // readings lose their fraction: 12.9 gives 12 and -0.5 gives 0.
    if (!std::isfinite(percent))
        return QStringLiteral("0");
    return QString::number(static_cast<qint64>(std::trunc(percent)));
}

QString quotedList(const QStringList& names)
{
    // An empty list comes out as [], so the line that uses it still shows a value.
    QStringList quoted;
    for (const QString& name : names)
        quoted.append(QLatin1Char('"') + name + QLatin1Char('"'));
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Appends a heading and one line per path. The size is worked out from the items and `among`, the
// path count from what plan() lets through. One item can have several paths, so the item and path
// counts may differ.
void dryRun(QStringList& lines, const QString& label, const QList<AIItem>& items, const QList<AIItem>& among)
{
    const QStringList paths = AIStore::plan(items, AIStore::home());
    lines.append(QStringLiteral("== Dry run, ") + label + QStringLiteral(": ") + QString::number(items.size())
                 + QStringLiteral(" items, ") + Format::bytes(AICatalog::freedBytes(items, among))
                 + QStringLiteral(", ") + QString::number(paths.size()) + QStringLiteral(" paths =="));
    for (const QString& path : paths)
        lines.append(QStringLiteral("  would trash ") + Engine::displayPath(path));
}

} // namespace

QString AIStore::diskReport() const
{
    QStringList lines;
    lines.append(QStringLiteral("== AI disk scan: ") + Format::bytes(diskBytes_) + QStringLiteral(" (")
                 + QString::number(diskBytes_) + QStringLiteral(" bytes) =="));
    for (const AIToolUsage& usage : tools_) {
        lines.append(usage.tool.name + QStringLiteral("  ") + Format::bytes(usage.bytes()) + QStringLiteral("  shared ")
                     + QString::number(usage.sharedBytes));
        for (const AIItem& item : usage.items) {
            lines.append(QStringLiteral("  [") + AIKinds::label(item.kind) + QStringLiteral("] ") + item.name
                         + QStringLiteral("  ") + Format::bytes(item.bytes) + QStringLiteral("  ")
                         + QString::number(item.files) + QStringLiteral(" files  ") + dateText(item.date));
            // Planned as if this item were the only one ticked.
            const QStringList paths = plan({item}, home());
            QStringList shown;
            for (const QString& path : paths.mid(0, 4))
                shown.append(Engine::displayPath(path));
            // The count covers the whole plan though at most four paths are listed. Four paths
            // print without an ellipsis; five print as four and an ellipsis.
            lines.append(QStringLiteral("      alone would trash ") + QString::number(paths.size())
                         + QStringLiteral(": ") + shown.join(QStringLiteral(" | "))
                         + (paths.size() >= 5 ? QStringLiteral(" | \u2026") : QString()));
        }
    }
    lines.append(QStringLiteral("needs Full Disk Access: ") + quotedList(needsAccess_));
    const QList<AIItem> all = allItems();
    // The same items bulkItems() gives for each tool, joined in the order of the tools.
    QList<AIItem> bulk;
    for (const AIToolUsage& usage : tools_)
        bulk.append(bulkItems(usage));
    dryRun(lines, QStringLiteral("models older than 90 days"), staleModels(), all);
    dryRun(lines, QStringLiteral("every model and cache"), bulk, all);
    return lines.join(QLatin1Char('\n'));
}

QString AIStore::liveReport() const
{
    QStringList lines;
    lines.append(QStringLiteral("== AI live sample: ") + Format::bytes(memoryBytes_) + QStringLiteral(", ")
                 + wholePercent(cpuPercent_) + QStringLiteral("% CPU =="));
    for (const AIProcessGroup& group : groups_) {
        // The space after MCP makes it as wide as "tool", so the titles line up.
        lines.append(QStringLiteral("  ")
                     + (group.role == AIProcessGroup::Role::mcp ? QStringLiteral("MCP ") : QStringLiteral("tool"))
                     + QLatin1Char(' ') + group.title + QStringLiteral(" \u00d7") + QString::number(group.count)
                     + QStringLiteral("  ") + wholePercent(group.cpu) + QStringLiteral("%  ")
                     + Format::bytes(group.memory) + QStringLiteral("  [") + group.detail + QLatin1Char(']'));
    }
    for (const AIServer& server : servers_) {
        lines.append(QStringLiteral("  :") + QString::number(server.port) + QLatin1Char(' ') + server.process
                     + QLatin1Char(' ') + server.label + QLatin1Char(' ') + bindName(server.bind)
                     + QStringLiteral(" ai=") + (server.isAI ? QStringLiteral("true") : QStringLiteral("false")));
    }
    return lines.join(QLatin1Char('\n'));
}
