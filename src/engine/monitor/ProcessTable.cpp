/*
 * Folds clone groups into their applications and ranks groups by CPU and memory, to choose the
 * rows to show and the runners-up. Sorting is stable, so groups with equal figures keep their
 * incoming order from pass to pass.
 */
#include "engine/monitor/ProcessTable.h"

#include <QSet>

#include <algorithm>

namespace ProcessTable {

namespace {
constexpr qsizetype rowsPerOrder = 12;

QList<SystemProbe::ProcessGroup> largestFirst(QList<SystemProbe::ProcessGroup> groups)
{
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.memory > b.memory; });
    return groups;
}
} // namespace

void mergeClones(Totals& totals)
{
    // The outer loop walks a copy, so removing a clone from `totals` cannot disturb it, and the
    // clone's key and figures stay readable.
    const Totals before = totals;
    for (auto clone = before.cbegin(); clone != before.cend(); ++clone) {
        if (!clone.key().startsWith(QLatin1String("clone:")))
            continue;
        for (auto app = totals.begin(); app != totals.end(); ++app) {
            if (!app->appPath || app->name != clone->name)
                continue;
            app->count += clone->count;
            app->cpu += clone->cpu;
            app->members += clone->members;
            totals.remove(clone.key());
            // Stopping here keeps the clone from being added to a second application of the same
            // name.
            break;
        }
    }
}

QList<SystemProbe::ProcessGroup> leaders(const QList<SystemProbe::ProcessGroup>& groups)
{
    QList<SystemProbe::ProcessGroup> byCpu = groups;
    std::stable_sort(byCpu.begin(), byCpu.end(), [](const auto& a, const auto& b) { return a.cpu > b.cpu; });
    QList<SystemProbe::ProcessGroup> byMemory = largestFirst(groups);

    QList<SystemProbe::ProcessGroup> rows;
    QSet<QString> listed;
    for (const QList<SystemProbe::ProcessGroup>* order : {&byCpu, &byMemory}) {
        // The bound keeps first() within a shorter list. If 5 of the 12 largest by memory are
        // already listed by CPU, 7 are added, making 19 rows.
        for (const SystemProbe::ProcessGroup& group : order->first(std::min(rowsPerOrder, order->size()))) {
            if (!listed.contains(group.id)) {
                listed.insert(group.id);
                rows.append(group);
            }
        }
    }
    return rows;
}

QStringList nextByMemory(const QList<SystemProbe::ProcessGroup>& groups, const QList<SystemProbe::ProcessGroup>& rows)
{
    QSet<QString> listed;
    for (const SystemProbe::ProcessGroup& row : rows)
        listed.insert(row.id);
    QStringList next;
    for (const SystemProbe::ProcessGroup& group : largestFirst(groups)) {
        // Only ids added here count towards the limit; groups skipped because they are already
        // shown do not.
        if (next.size() == rowsPerOrder)
            break;
        if (!listed.contains(group.id))
            next.append(group.id);
    }
    return next;
}

} // namespace ProcessTable
