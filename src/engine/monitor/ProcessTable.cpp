#include "engine/monitor/ProcessTable.h"

#include "engine/Numbers.h"

#include <QSet>

#include <algorithm>

namespace ProcessTable {

namespace {
constexpr qsizetype rowsPerOrder = 12;
}

qint64 Total::residentBytes() const
{
    // Pages counted for thousands of members, or a damaged reading, must not wrap round to a
    // negative size.
    qint64 sum = 0;
    for (const Member& member : members)
        sum = Numbers::saturatingSum(sum, member.residentBytes);
    return sum;
}

void mergeClones(Totals& totals)
{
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
            break;
        }
    }
}

QList<SystemProbe::ProcessGroup> leaders(const QList<SystemProbe::ProcessGroup>& groups)
{
    QList<SystemProbe::ProcessGroup> byCpu = groups;
    std::stable_sort(byCpu.begin(), byCpu.end(), [](const auto& a, const auto& b) { return a.cpu > b.cpu; });
    QList<SystemProbe::ProcessGroup> byMemory = groups;
    std::stable_sort(byMemory.begin(), byMemory.end(),
                     [](const auto& a, const auto& b) { return a.memory > b.memory; });

    QList<SystemProbe::ProcessGroup> rows;
    QSet<QString> listed;
    for (const QList<SystemProbe::ProcessGroup>* order : {&byCpu, &byMemory}) {
        for (const SystemProbe::ProcessGroup& group : order->first(std::min(rowsPerOrder, order->size()))) {
            if (!listed.contains(group.id)) {
                listed.insert(group.id);
                rows.append(group);
            }
        }
    }
    return rows;
}

} // namespace ProcessTable
