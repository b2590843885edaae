#include "engine/monitor/SystemSampler.h"

#include "engine/common/Numbers.h"
#include "platform/ProcessReader.h"

namespace {
// Per-process CPU over a shorter span is mostly the granularity of the kernel's tick counts.
constexpr double shortestPassSpan = 0.2;
} // namespace

SystemProbe::Grouping SystemSampler::groupOf(const QString& executable, double now)
{
    SystemProbe::Grouping grouping = SystemProbe::group(executable);
    if (grouping.id.startsWith(QLatin1String("cli:"))) {
        if (std::optional<SystemProbe::Grouping> app = applications_.application(executable, now))
            return *app;
    }
    return grouping;
}

std::optional<QList<SystemProbe::ProcessGroup>> SystemSampler::sampleProcesses(double now)
{
    namespace Reader = Platform::ProcessReader;
    const std::optional<double> previous = processClock_;
    const double span = previous ? now - *previous : 0;
    // A pass right after another would show every process idle; the caller keeps the table it
    // has and this pass keeps the base for the next one.
    if (previous && span <= shortestPassSpan)
        return std::nullopt;

    QHash<ProcessKey, quint64> times;
    QHash<ProcessKey, SystemProbe::Grouping> groups;
    times.reserve(processTimes_.size());
    groups.reserve(processGroups_.size());
    ProcessTable::Totals totals;
    for (const qint32 pid : SystemProbe::allPids()) {
        const std::optional<Platform::ProcessStat> stat = Reader::stat(pid);
        // A kernel thread has no executable; asking for its link on every pass would be wasted.
        if (!stat || stat->kernelThread)
            continue;
        const quint64 cpuTime = Reader::nanoseconds(stat->cpuTicks);
        const ProcessKey key {pid, stat->startTicks};
        SystemProbe::Grouping grouping;
        if (const auto known = processGroups_.constFind(key); known != processGroups_.constEnd()) {
            grouping = *known;
        } else {
            const std::optional<QString> executable = Reader::executable(pid);
            if (!executable)
                continue;
            grouping = groupOf(*executable, now);
        }
        times.insert(key, cpuTime);
        groups.insert(key, grouping);

        auto total = totals.find(grouping.id);
        if (total == totals.end())
            total = totals.insert(grouping.id, ProcessTable::Total {grouping.name, grouping.appPath, 0, 0, {}});
        total->count += 1;
        total->members.append({pid, stat->startTicks, stat->residentBytes});
        const auto before = processTimes_.constFind(key);
        if (previous && before != processTimes_.constEnd() && cpuTime >= *before)
            total->cpu += double(cpuTime - *before) / (span * 1e9) * 100.0;
    }
    processTimes_ = std::move(times);
    processGroups_ = std::move(groups);
    processClock_ = now;

    ProcessTable::mergeClones(totals);
    QList<FootprintCache::Process> live;
    live.reserve(processTimes_.size());
    for (const ProcessTable::Total& total : std::as_const(totals))
        live += total.members;
    footprints_.keepOnly(live);
    if (!previous)
        return std::nullopt;

    // The rows are chosen by what is known of each footprint, then the shown rows' processes are
    // read, and those of the groups that would come in next, so that a group that only looked
    // large by its resident memory makes room within a pass or two; the rows are chosen again
    // from what the reads found.
    const QList<SystemProbe::ProcessGroup> known = groupRows(totals);
    const QList<SystemProbe::ProcessGroup> rows = ProcessTable::leaders(known);
    const auto membersOf = [&totals](const QStringList& ids) {
        QList<FootprintCache::Process> members;
        for (const QString& id : ids)
            members += totals.constFind(id)->members;
        return members;
    };
    QStringList shown;
    for (const SystemProbe::ProcessGroup& row : rows)
        shown.append(row.id);
    footprints_.read(membersOf(shown), membersOf(ProcessTable::nextByMemory(known, rows)), now);
    return ProcessTable::leaders(groupRows(totals));
}

QList<SystemProbe::ProcessGroup> SystemSampler::groupRows(const ProcessTable::Totals& totals) const
{
    QList<SystemProbe::ProcessGroup> rows;
    rows.reserve(totals.size());
    for (auto total = totals.cbegin(); total != totals.cend(); ++total) {
        // Thousands of members, or a damaged reading, must not wrap round to a negative size.
        qint64 memory = 0;
        for (const ProcessTable::Member& member : total->members)
            memory = Numbers::saturatingSum(memory, footprints_.footprint(member));
        rows.append({total.key(), total->name, total->appPath, total->count, total->cpu, memory});
    }
    return rows;
}
