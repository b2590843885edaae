/*
 * Runs shell loops that burn processor time and links their real /proc entries into a fake system,
 * so code reading the fake tree sees live counters. Readings taken before and after each of two
 * samples then bound the processor share those samples may report.
 */
#include "BusyProcesses.h"

#include "ProcessReadiness.h"

#include "platform/ProcessReader.h"

namespace {

constexpr int longestWaitMs = 5000;

// An unreadable process counts as 0, so in letRun it holds the wait until the limit.
quint64 cpuTimeOf(qint64 pid)
{
    namespace Reader = Platform::ProcessReader;
    const std::optional<Platform::ProcessStat> stat = Reader::stat(qint32(pid));
    return stat ? Reader::nanoseconds(stat->cpuTicks) : 0;
}

} // namespace

BusyProcesses::BusyProcesses(const FakeSystem& system, const QString& shell, int count)
{
    for (int i = 0; i < count; ++i) {
        auto& process = processes_.emplace_back(std::make_unique<QProcess>());
        process->start(shell, {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
        if (!process->waitForStarted()) {
            // The destructor still runs after this early return and cleans up the loops already
            // started.
            started_ = false;
            return;
        }
        const QString pid = QString::number(process->processId());
        system.link(QStringLiteral("proc/") + pid, QByteArray("/proc/") + pid.toLatin1());
    }
}

BusyProcesses::~BusyProcesses()
{
    for (const auto& process : processes_) {
        process->kill();
        process->waitForFinished();
    }
}

quint64 BusyProcesses::cpuTime() const
{
    quint64 total = 0;
    for (const auto& process : processes_)
        total += cpuTimeOf(process->processId());
    return total;
}

// Each process must gain the given nanoseconds by itself; a total could be met by one loop while
// another starved.
void BusyProcesses::letRun(quint64 each) const
{
    std::vector<quint64> from;
    for (const auto& process : processes_)
        from.push_back(cpuTimeOf(process->processId()));
    ProcessReadiness::waitUntil(
        [&] {
            for (size_t i = 0; i < processes_.size(); ++i) {
                if (cpuTimeOf(processes_[i]->processId()) < from[i] + each)
                    return false;
            }
            return true;
        },
        longestWaitMs);
}

BusyProcesses::Reading BusyProcesses::read(const std::function<double()>& clock) const
{
    const double seconds = clock();
    return {seconds, cpuTime()};
}

// The lower bound divides the CPU time between the inner readings by the outer time span, the
// upper bound the reverse. One second is 1e9 ns, so 5e8 ns over 1 s gives 50, and two loops can
// exceed 100.
BusyProcesses::Share BusyProcesses::share(const std::pair<Reading, Reading>& first,
                                          const std::pair<Reading, Reading>& second)
{
    const auto percent = [](quint64 nanoseconds, double seconds) { return double(nanoseconds) / seconds / 1e7; };
    return {percent(second.first.cpuTime - first.second.cpuTime, second.second.seconds - first.first.seconds),
            percent(second.second.cpuTime - first.first.cpuTime, second.first.seconds - first.second.seconds)};
}
