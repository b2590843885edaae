/*
 * Measures the CPU and memory use of the user's AI processes and finds the servers they run.
 * `sample` compares two readings of the process table, then classifies the processes, finds their
 * owners and builds the groups from them. The previous reading, tool matches and command lines are
 * kept between calls, so regular sampling avoids most waits and repeated lookups.
 */
#include "engine/ai/AIProcesses.h"

#include "engine/ai/AICatalog.h"
#include "platform/KernelCounters.h"
#include "platform/ProcessReader.h"
#include "platform/UptimeClock.h"

#include <chrono>
#include <thread>

namespace {

// In nanoseconds, the unit of the clock and of the CPU times.
constexpr quint64 millisecond = 1'000'000;
// The shortest span CPU use is measured over, and the longest one worth averaging over.
constexpr quint64 shortestSpan = 400 * millisecond;
constexpr quint64 longestSpan = 10'000 * millisecond;
// Arguments kept per process: enough for every rule that reads them.
constexpr int argumentLimit = 12;

void sleepFor(quint64 nanoseconds)
{
    std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds));
}

} // namespace

// An empty function selects the real clock, sleep or port listing, so a caller can replace any of
// them alone.
AILiveSampler::AILiveSampler(Clock clock, Sleep sleep, Listeners listeners)
    : clock_(clock ? std::move(clock) : Clock(Platform::uptimeNanoseconds))
    , sleep_(sleep ? std::move(sleep) : Sleep(sleepFor))
    , listeners_(listeners ? std::move(listeners) : Listeners(listeningFields))
{
}

AILiveSample AILiveSampler::sample()
{
    // Unsigned: a clock behind the previous reading counts as a long gap.
    const quint64 since = clock_() - previousClock_;
    // Without a usable earlier reading, one is taken now and the shortest span is waited out.
    // After 100 ms the other branch sleeps 300 ms; between 400 ms and 10 s there is no wait.
    if (previous_.isEmpty() || since > longestSpan) {
        remember(readProcesses(), clock_());
        sleep_(shortestSpan);
    } else if (since < shortestSpan) {
        sleep_(shortestSpan - since);
    }

    Table table = readProcesses();
    const quint64 now = clock_();
    const double interval = double(now - previousClock_);
    for (Proc& process : table) {
        const auto before = previous_.constFind(process.pid);
        // The same id with other start ticks is a new process, whose usage cannot be compared. The
        // clock test also prevents division by zero. 600 ms of CPU time in a 400 ms span gives 150
        // percent, as several cores add up.
        if (before != previous_.constEnd() && before->startTicks == process.startTicks
            && process.cpuTime >= before->cpuTime && now > previousClock_)
            process.cpu = double(process.cpuTime - before->cpuTime) / interval * 100.0;
    }
    // Comes before `classify`, so command lines of ended processes are gone before the cache is
    // read.
    remember(table, now);
    classify(table, [this](const Proc& process) { return commandLine(process); });

    const Owners owned = owners(table);
    // Footprints cost the kernel a walk over each process's memory: only the rows show them.
    for (auto owner = owned.cbegin(); owner != owned.cend(); ++owner) {
        // Zero stands in when the footprint cannot be read, for instance because the process has
        // just ended.
        if (*owner)
            table[owner.key()].memory = Platform::ProcessReader::footprint(owner.key()).value_or(0);
    }

    AILiveSample result;
    result.groups = groups(table, owned);
    for (const AIProcessGroup& group : std::as_const(result.groups)) {
        result.memory += group.memory;
        result.cpu += group.cpu;
    }
    result.servers = servers(listeners_(), table, owned);
    return result;
}

AILiveSampler::Table AILiveSampler::readProcesses()
{
    namespace Reader = Platform::ProcessReader;
    // Asked once. If it fails, 0 is kept and start times count from boot.
    if (!bootSeconds_)
        bootSeconds_ = Platform::readBootSeconds().value_or(0);
    const quint32 user = Reader::currentUser();
    const quint64 ticksPerSecond = Reader::ticksPerSecond();
    Table table;
    table.reserve(previous_.size() + 64);
    QHash<QString, std::optional<int>> tools;
    for (const qint32 pid : Reader::ids()) {
        const std::optional<Platform::ProcessStat> stat = Reader::stat(pid);
        // Kernel threads have no executable.
        if (!stat || stat->kernelThread)
            continue;
        // The link cannot be read for other users' processes, which spares reading their status.
        const std::optional<QString> path = Reader::executable(pid);
        // Only the current user's processes enter the table, so a walk up the tree ends at a
        // parent owned by someone else.
        if (!path || path->isEmpty() || Reader::owner(pid) != user)
            continue;
        Proc process;
        process.pid = pid;
        process.parent = stat->parent;
        process.start = quint64(*bootSeconds_) + stat->startTicks / ticksPerSecond;
        process.startTicks = stat->startTicks;
        process.path = *path;
        process.name = path->section(QLatin1Char('/'), -1);
        process.cpuTime = Reader::nanoseconds(stat->cpuTicks);
        // A path known to match no tool is cached as well. Matches made later from arguments are
        // not, since two `node` processes with one path may run different tools.
        const auto known = tools_.constFind(process.path);
        process.tool = known != tools_.constEnd() ? *known : AICatalog::toolIndex(process.path);
        tools.insert(process.path, process.tool);
        table.insert(pid, process);
    }
    // Replacing the cache drops paths that no longer run.
    tools_ = std::move(tools);
    return table;
}

// Stores the baseline for the next CPU measurement, then drops command lines whose process ended
// or whose id now belongs to another.
void AILiveSampler::remember(const Table& table, quint64 clock)
{
    QHash<qint32, Reading> readings;
    readings.reserve(table.size());
    for (const Proc& process : table)
        readings.insert(process.pid, {process.startTicks, process.cpuTime});
    previous_ = std::move(readings);
    previousClock_ = clock;
    for (auto cached = arguments_.begin(); cached != arguments_.end();) {
        const auto process = table.constFind(cached.key());
        if (process == table.constEnd() || process->startTicks != cached->startTicks)
            cached = arguments_.erase(cached);
        else
            ++cached;
    }
}

// Reads the kernel once per process; the start ticks guard against a reused id.
QStringList AILiveSampler::commandLine(const Proc& process)
{
    if (const auto cached = arguments_.constFind(process.pid);
        cached != arguments_.constEnd() && cached->startTicks == process.startTicks)
        return cached->list;
    // An unreadable command line is kept as an empty one: asking again would cost as much.
    const QStringList list = splitFirstArgument(Platform::ProcessReader::commandLine(process.pid, argumentLimit));
    arguments_.insert(process.pid, {process.startTicks, list});
    return list;
}
