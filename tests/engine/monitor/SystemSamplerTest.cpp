#include "engine/monitor/SystemSampler.h"
#include "support/BusyProcesses.h"
#include "support/SystemFixture.h"

#include "platform/BootClock.h"
#include "platform/ProcessReader.h"

#include <QHash>

#include <unistd.h>

using SystemProbe::ProcessGroup;

namespace {

constexpr qint64 MB = 1024 * 1024;

class SystemSamplerTest : public SystemFixture {
protected:
    void SetUp() override
    {
        SystemFixture::SetUp();
        system->writeCpuTicks(1000, 3000);
        system->writeNetworkBytes(0, 0);
    }

    // Footprint reads go to the fake /proc and cost what `readCostNs` says on a clock of the
    // test's own, so a loaded machine cannot spend the sampler's reading budget.
    SystemSampler makeSampler()
    {
        return SystemSampler([this] { return now; }, ApplicationIndex([this] { return installed; }),
                             FootprintCache(
                                 [this](qint32 pid) {
                                     footprintReads.append(pid);
                                     readClockNs += readCostNs.value(pid);
                                     return Platform::ProcessReader::footprint(pid);
                                 },
                                 [this] { return readClockNs; }));
    }

    // A process whose CPU time is `ticks` so far, all of it user time.
    void process(qint32 pid, const QByteArray& executable, quint64 ticks, quint64 start = 1000)
    {
        FakeSystem::Process spec;
        spec.executable = executable;
        spec.userTicks = ticks;
        spec.startTicks = start;
        system->addProcess(pid, spec);
    }

    // A process with `resident` bytes in memory, of which its footprint (Pss + SwapPss) is
    // `footprint`, a quarter of it swapped; reading that costs `costNs`.
    void memoryProcess(qint32 pid, const QByteArray& executable, qint64 resident, qint64 footprint, qint64 costNs = 0)
    {
        FakeSystem::Process spec;
        spec.executable = executable;
        spec.residentPages = quint64(resident / sysconf(_SC_PAGESIZE));
        spec.swapPssKb = footprint / 1024 / 4;
        spec.pssKb = footprint / 1024 - spec.swapPssKb;
        system->addProcess(pid, spec);
        readCostNs[pid] = costNs;
    }

    // What reading smaps_rollup costs the kernel for so much resident memory: 19.5 ms were
    // measured for 1.5 GB.
    static qint64 walkCostNs(qint64 resident) { return qint64(19.5e6 * double(resident) / double(1536 * MB)); }

    static QHash<QString, ProcessGroup> byId(const std::optional<QList<ProcessGroup>>& rows)
    {
        QHash<QString, ProcessGroup> result;
        for (const ProcessGroup& row : rows.value_or(QList<ProcessGroup>()))
            result.insert(row.id, row);
        return result;
    }

    double now = 5000;
    QList<Platform::DesktopApplication> installed;
    QHash<qint32, qint64> readCostNs;
    qint64 readClockNs = 0;
    QList<qint32> footprintReads;
};

} // namespace

TEST_F(SystemSamplerTest, CpuShareFromTheTickDifference)
{
    SystemSampler sampler = makeSampler();
    const SystemSampler::Snapshot first = sampler.sample();
    EXPECT_FALSE(first.cpu) << "the first sample has nothing to compare with";
    EXPECT_FALSE(first.netDown);
    EXPECT_FALSE(first.processes);

    const struct {
        quint64 busy, idle;
        std::optional<double> expected;
    } steps[] = {
        {1300, 3900, 0.25}, // busy +300 of +1200
        {1300, 3900, std::nullopt}, // total did not grow
        {1200, 5000, std::nullopt}, // busy went back
        {2200, 5000, 1.0}, // all busy
    };
    for (const auto& step : steps) {
        now += 3;
        system->writeCpuTicks(step.busy, step.idle);
        EXPECT_EQ(sampler.sample().cpu, step.expected) << step.busy << "/" << step.idle;
    }

    // A failing probe forgets the previous reading: no share now, nor on the next sample.
    system->remove("proc/stat");
    now += 3;
    EXPECT_FALSE(sampler.sample().cpu);
    system->writeCpuTicks(3000, 6000);
    now += 3;
    EXPECT_FALSE(sampler.sample().cpu);
    system->writeCpuTicks(3100, 6300);
    now += 3;
    EXPECT_EQ(sampler.sample().cpu, 0.25);
}

TEST_F(SystemSamplerTest, NetworkRatesOverTheTimeBetweenSamples)
{
    SystemSampler sampler = makeSampler();
    system->writeNetworkBytes(10'000'000, 500);
    sampler.sample();
    now += 0.1;
    const SystemSampler::Snapshot soon = sampler.sample();
    EXPECT_FALSE(soon.netDown) << "0.1 s is too short to measure";
    EXPECT_FALSE(soon.netUp);

    now += 2;
    system->writeNetworkBytes(14'000'000, 1500);
    const SystemSampler::Snapshot later = sampler.sample();
    EXPECT_EQ(later.netDown, 2'000'000);
    EXPECT_EQ(later.netUp, 500);

    // An adapter removed: the sum goes back, which is no traffic, not negative traffic.
    now += 2;
    system->writeNetworkBytes(1'000, 1600);
    const SystemSampler::Snapshot removed = sampler.sample();
    EXPECT_EQ(removed.netDown, 0);
    EXPECT_EQ(removed.netUp, 50);
}

TEST_F(SystemSamplerTest, LevelsAreReportedAsTheProbesGiveThem)
{
    system->write("proc/loadavg", "1.5 1.0 0.5 1/100 99\n");
    system->write("proc/meminfo", "MemTotal: 1000 kB\nMemAvailable: 250 kB\nSwapTotal: 100 kB\nSwapFree: 40 kB\n");
    system->write("proc/pressure/memory",
                  "some avg10=12.00 avg60=0 avg300=0 total=0\nfull avg10=0.00 avg60=0 avg300=0 total=0\n");
    system->write("sys/class/drm/card0/device/gpu_busy_percent", "40\n");
    system->write("sys/class/power_supply/BAT0/type", "Battery\n");
    system->write("sys/class/power_supply/BAT0/capacity", "55\n");
    SystemSampler sampler = makeSampler();
    const SystemSampler::Snapshot snapshot = sampler.sample();
    EXPECT_EQ(snapshot.load, (std::array<double, 3> {1.5, 1.0, 0.5}));
    EXPECT_EQ(snapshot.memUsed, 750 * 1024);
    EXPECT_EQ(snapshot.swapUsed, 60 * 1024);
    EXPECT_EQ(snapshot.pressure, SystemProbe::Pressure::warning);
    EXPECT_EQ(snapshot.gpu, 0.4);
    ASSERT_TRUE(snapshot.battery);
    EXPECT_EQ(snapshot.battery->percent, 55);

    system->remove("proc/meminfo");
    EXPECT_EQ(sampler.sample().swapUsed, 0) << "unreadable swap counts as none";
}

TEST_F(SystemSamplerTest, AGapOfMoreThanTenSecondsStartsAfresh)
{
    process(10, "/usr/bin/busy", 0);
    SystemSampler sampler = makeSampler();
    sampler.setIncludeProcesses(true);
    now += 3;
    const SystemSampler::Snapshot before = sampler.sample();
    EXPECT_TRUE(before.processes);

    // The machine slept: after 11 s the old readings are no base for rates.
    now += 11;
    system->writeCpuTicks(2000, 4000);
    system->writeNetworkBytes(1000, 1000);
    // The known process's link can no longer be read; its group is still known.
    process(10, "", 1100);
    const SystemSampler::Snapshot after = sampler.sample();
    EXPECT_FALSE(after.cpu);
    EXPECT_FALSE(after.netDown);
    EXPECT_FALSE(after.processes);

    now += 3;
    system->writeCpuTicks(2100, 4300);
    process(10, "", 1400);
    const SystemSampler::Snapshot resumed = sampler.sample();
    EXPECT_EQ(resumed.cpu, 0.25);
    EXPECT_TRUE(resumed.netDown);
    const QHash<QString, ProcessGroup> rows = byId(resumed.processes);
    ASSERT_TRUE(rows.contains("cli:busy"));
    EXPECT_NEAR(rows["cli:busy"].cpu, 100, 1e-9);
}

TEST_F(SystemSamplerTest, ProcessCpuAndMemoryByGroup)
{
    installed.append(
        {"/usr/share/applications/editor.desktop", "Editor", "accessories-text-editor", {"/opt/editor/editor"}});
    process(10, "/usr/bin/busy", 0);
    process(11, "/Applications/Foo.app/Contents/MacOS/Foo", 0);
    process(12, "/Applications/Foo.app/Contents/Frameworks/Foo Helper.app/Contents/MacOS/Foo Helper", 0);
    process(13, "/var/folders/x/Foo.app.bundle/Contents/MacOS/Foo", 0);
    process(14, "/opt/editor/editor", 0);
    process(15, "/opt/editor/editor", 0);
    process(20, "/usr/bin/reused", 500, 2000);
    process(21, "/usr/bin/shrinking", 900);
    process(2, "", 0); // a kernel thread: no executable to group by

    SystemSampler sampler = makeSampler();
    sampler.setIncludeProcesses(true);
    now += 3;
    // Over 3 s at 100 ticks a second, 300 ticks is one core.
    process(10, "/usr/bin/busy", 300);
    process(11, "/Applications/Foo.app/Contents/MacOS/Foo", 300);
    process(12, "/Applications/Foo.app/Contents/Frameworks/Foo Helper.app/Contents/MacOS/Foo Helper", 300);
    process(13, "/var/folders/x/Foo.app.bundle/Contents/MacOS/Foo", 150);
    process(14, "/opt/editor/editor", 30);
    process(20, "/usr/bin/reused", 900, 2500); // the id now belongs to another process
    process(21, "/usr/bin/shrinking", 100);
    system->remove("proc/15"); // ended
    const QHash<QString, ProcessGroup> rows = byId(sampler.sample().processes);

    EXPECT_EQ(rows.size(), 5);
    EXPECT_NEAR(rows["cli:busy"].cpu, 100, 1e-9);
    EXPECT_EQ(rows["cli:busy"].count, 1);
    // The helper, the embedded application and the clone all count for Foo.
    const ProcessGroup foo = rows["/Applications/Foo.app"];
    EXPECT_EQ(foo.name, "Foo");
    EXPECT_EQ(foo.appPath, "/Applications/Foo.app");
    EXPECT_EQ(foo.count, 3);
    EXPECT_NEAR(foo.cpu, 250, 1e-9);
    EXPECT_FALSE(rows.contains("clone:Foo"));
    const ProcessGroup editor = rows["/usr/share/applications/editor.desktop"];
    EXPECT_EQ(editor.name, "Editor");
    EXPECT_EQ(editor.appPath, "/usr/share/applications/editor.desktop");
    EXPECT_EQ(editor.count, 1);
    EXPECT_NEAR(editor.cpu, 10, 1e-9);
    EXPECT_EQ(rows["cli:reused"].cpu, 0) << "a reused id inherits nothing";
    EXPECT_EQ(rows["cli:shrinking"].cpu, 0) << "CPU time that went back counts nothing";
    // Memory shown is the footprint (Pss + SwapPss: 300 kB each in the fixture).
    EXPECT_EQ(foo.memory, 3 * 300 * 1024);
}

TEST_F(SystemSamplerTest, AGroupSharing40MBShowsItsFootprintAfterOnePeriod)
{
    // Five workers map one 40 MB region: each has all of it resident and a fifth of it as its
    // share. Smaller programs run beside them.
    for (qint32 pid = 10; pid < 15; ++pid)
        memoryProcess(pid, "/usr/bin/worker", 40 * MB, 8 * MB, walkCostNs(40 * MB));
    for (qint32 pid = 20; pid < 30; ++pid)
        memoryProcess(pid, "/usr/bin/tool" + QByteArray::number(pid), 4 * MB, 3 * MB, walkCostNs(4 * MB));
    SystemSampler sampler = makeSampler();
    sampler.setIncludeProcesses(true);
    now += 3;
    const QHash<QString, ProcessGroup> rows = byId(sampler.sample().processes);
    EXPECT_EQ(rows["cli:worker"].memory, 40 * MB);
    EXPECT_EQ(rows["cli:worker"].count, 5);
}

TEST_F(SystemSamplerTest, ALargeSharedGroupReachesItsFootprintWhileSmallProcessesKeepStarting)
{
    // Five model runners share one 1.5 GB mapping; reading each costs 19.5 ms, about two
    // periods' share. Every pass a dozen short jobs replace the last dozen; reading each costs
    // 1 ms, so together they could spend every period's share.
    for (qint32 pid = 10; pid < 15; ++pid)
        memoryProcess(pid, "/usr/bin/model", 1500 * MB, 300 * MB, walkCostNs(1500 * MB));
    qint32 nextJob = 1000;
    const auto replaceJobs = [&] {
        for (qint32 pid = nextJob - 12; pid < nextJob; ++pid)
            system->remove(QStringLiteral("proc/%1").arg(pid));
        for (const qint32 end = nextJob + 12; nextJob < end; ++nextJob)
            memoryProcess(nextJob, "/usr/bin/job", 5 * MB, 4 * MB, 1'000'000);
    };
    replaceJobs();
    SystemSampler sampler = makeSampler();
    sampler.setIncludeProcesses(true);

    // All five read take 97.5 ms of reading: ten periods of 10 ms.
    int reachedAt = 0;
    for (int pass = 1; pass <= 12; ++pass) {
        now += 3;
        replaceJobs();
        const qint64 memory = byId(sampler.sample().processes)["cli:model"].memory;
        const bool near = std::abs(memory - 1500 * MB) <= 75 * MB;
        if (near && !reachedAt)
            reachedAt = pass;
        EXPECT_TRUE(near || !reachedAt) << "pass " << pass << ": " << memory;
    }
    EXPECT_GE(reachedAt, 1);
    EXPECT_LE(reachedAt, 10);
}

TEST_F(SystemSamplerTest, MemoryRowsAreChosenAndOrderedByTheFootprintWhereRead)
{
    // Twelve busy programs take the rows chosen by CPU.
    for (qint32 i = 0; i < 12; ++i)
        process(100 + i, "/usr/bin/busy" + QByteArray::number(i), 0);
    // By resident memory "shared" is the largest group, but its processes share most of it;
    // m1 to m12 are ranked the other way round by footprint than by resident memory; thirteen
    // small programs come after them.
    for (qint32 pid = 200; pid < 205; ++pid)
        memoryProcess(pid, "/usr/bin/shared", 400 * MB, 10 * MB);
    for (qint32 i = 1; i <= 12; ++i)
        memoryProcess(300 + i, "/usr/bin/m" + QByteArray::number(i), (210 - 10 * i) * MB, (90 + 10 * i) * MB);
    for (qint32 i = 0; i < 13; ++i)
        memoryProcess(400 + i, QStringLiteral("/usr/bin/small%1").arg(i, 2, 10, QLatin1Char('0')).toUtf8(), MB, MB);
    SystemSampler sampler = makeSampler();
    sampler.setIncludeProcesses(true);
    now += 3;
    for (qint32 i = 0; i < 12; ++i)
        process(100 + i, "/usr/bin/busy" + QByteArray::number(i), 10 + quint64(i));
    const QList<ProcessGroup> rows = sampler.sample().processes.value_or(QList<ProcessGroup>());

    // Read on the first choice (shared, m1 to m11) and next to it (m12 and the first small
    // programs), then chosen again: shared makes room for m12, and the order is by footprint.
    ASSERT_EQ(rows.size(), 24);
    QStringList memoryRows;
    for (const ProcessGroup& row : rows.sliced(12))
        memoryRows.append(row.id);
    QStringList expected;
    for (int i = 12; i >= 1; --i)
        expected.append(QStringLiteral("cli:m%1").arg(i));
    EXPECT_EQ(memoryRows, expected);
    EXPECT_EQ(rows[12].memory, 210 * MB);
    // Groups well beyond the rows are not read.
    EXPECT_TRUE(footprintReads.contains(200));
    EXPECT_TRUE(footprintReads.contains(400));
    EXPECT_FALSE(footprintReads.contains(412));
}

TEST_F(SystemSamplerTest, APassTooSoonAfterTheLastKeepsItsBase)
{
    process(10, "/usr/bin/busy", 0);
    SystemSampler sampler = makeSampler();
    sampler.setIncludeProcesses(true); // primes at 5000 s

    // "Refresh" 0.1 s after the priming pass: nothing can be measured yet, and the table the
    // caller shows must not turn to 0 % everywhere.
    now += 0.1;
    process(10, "/usr/bin/busy", 150);
    EXPECT_FALSE(sampler.sample().processes);

    // The next pass measures from the priming pass: 300 ticks over 3 s. Had the early pass
    // replaced the base, this would read 150 ticks over 2.9 s.
    now += 2.9;
    process(10, "/usr/bin/busy", 300);
    const QHash<QString, ProcessGroup> rows = byId(sampler.sample().processes);
    ASSERT_TRUE(rows.contains("cli:busy"));
    EXPECT_NEAR(rows["cli:busy"].cpu, 100, 1e-9);

    // Just over 0.2 s is enough.
    now += 0.25;
    process(10, "/usr/bin/busy", 310);
    EXPECT_NEAR(byId(sampler.sample().processes)["cli:busy"].cpu, 40, 1e-9);
}

TEST_F(SystemSamplerTest, TheGroupCacheHoldsLiveProcessesOnly)
{
    process(10, "/usr/bin/first", 0);
    SystemSampler sampler = makeSampler();
    sampler.setIncludeProcesses(true);

    // A process still running keeps its group without its link being read again.
    now += 3;
    process(10, "/usr/bin/renamed", 0);
    EXPECT_TRUE(byId(sampler.sample().processes).contains("cli:first"));

    // Once it has been missing from a pass, the same id and start time are read afresh.
    now += 3;
    system->remove("proc/10");
    EXPECT_TRUE(byId(sampler.sample().processes).isEmpty());
    now += 3;
    process(10, "/usr/bin/renamed", 0);
    EXPECT_TRUE(byId(sampler.sample().processes).contains("cli:renamed"));
}

TEST_F(SystemSamplerTest, SwitchingProcessSamplingOnPrimesAndOffForgets)
{
    process(10, "/usr/bin/busy", 0);
    SystemSampler sampler = makeSampler();
    EXPECT_FALSE(sampler.sample().processes) << "off by default";
    now += 3;
    sampler.setIncludeProcesses(true);
    now += 3;
    process(10, "/usr/bin/busy", 300);
    EXPECT_TRUE(sampler.sample().processes) << "the priming pass makes the next sample carry a table";

    sampler.setIncludeProcesses(false);
    now += 3;
    EXPECT_FALSE(sampler.sample().processes);
    // Switched on again, it measures from the new priming pass, not from the old state.
    sampler.setIncludeProcesses(true);
    now += 3;
    process(10, "/usr/bin/busy", 390);
    EXPECT_NEAR(byId(sampler.sample().processes)["cli:busy"].cpu, 30, 1e-9);
}

// On the running system, through a /proc that holds only two busy shells started here: one group
// whose CPU is what the kernel counted for both over the time between the passes (near two cores
// on an idle machine; a shared one gives them less, but never other processes' time).
TEST_F(SystemSamplerTest, TwoBusyProcessesOfOneProgramAddUpWhatTheKernelCounted)
{
    const BusyProcesses loops(*system, QStringLiteral("/bin/sh"), 2);
    ASSERT_TRUE(loops.started());
    SystemSampler sampler;
    const auto clock = [] { return Platform::bootClockSeconds(); };
    const BusyProcesses::Reading primingFrom = loops.read(clock);
    sampler.setIncludeProcesses(true);
    const BusyProcesses::Reading primingTo = loops.read(clock);
    loops.letRun(250'000'000);
    const BusyProcesses::Reading sampleFrom = loops.read(clock);
    const QHash<QString, ProcessGroup> rows = byId(sampler.sample().processes);
    const BusyProcesses::Reading sampleTo = loops.read(clock);

    ASSERT_EQ(rows.size(), 1) << rows.keys().join(' ').toStdString();
    const ProcessGroup shell = rows.begin().value();
    EXPECT_TRUE(shell.id.startsWith("cli:")) << shell.id.toStdString();
    EXPECT_EQ(shell.count, 2);
    const BusyProcesses::Share share = BusyProcesses::share({primingFrom, primingTo}, {sampleFrom, sampleTo});
    EXPECT_GT(share.least, 0) << "the loops ran between the passes";
    EXPECT_GE(shell.cpu, share.least - 1e-6);
    EXPECT_LE(shell.cpu, share.most + 1e-6);
}
