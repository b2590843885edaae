#include "engine/monitor/SystemSampler.h"
#include "support/SystemFixture.h"

#include <QHash>
#include <QProcess>
#include <QThread>

using SystemProbe::ProcessGroup;

namespace {

class SystemSamplerTest : public SystemFixture {
protected:
    void SetUp() override
    {
        SystemFixture::SetUp();
        system->writeCpuTicks(1000, 3000);
        system->writeNetworkBytes(0, 0);
    }

    SystemSampler makeSampler()
    {
        return SystemSampler([this] { return now; }, ApplicationIndex([this] { return installed; }));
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

    static QHash<QString, ProcessGroup> byId(const std::optional<QList<ProcessGroup>>& rows)
    {
        QHash<QString, ProcessGroup> result;
        for (const ProcessGroup& row : rows.value_or(QList<ProcessGroup>()))
            result.insert(row.id, row);
        return result;
    }

    double now = 5000;
    QList<Platform::DesktopApplication> installed;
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

TEST_F(SystemSamplerTest, TwoBusyProcessesOfOneProgramShowNearTwoCores)
{
    system.reset(); // the live system
    QList<QProcess*> loops;
    for (int i = 0; i < 2; ++i) {
        auto* loop = new QProcess;
        loop->start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
        ASSERT_TRUE(loop->waitForStarted());
        loops.append(loop);
    }
    SystemSampler sampler;
    sampler.setIncludeProcesses(true);
    QThread::msleep(1500);
    const QHash<QString, ProcessGroup> rows = byId(sampler.sample().processes);
    for (QProcess* loop : loops) {
        loop->kill();
        loop->waitForFinished();
        delete loop;
    }
    // Other shells of the machine share the group. The loops make it busier than one core
    // could, unless the machine is loaded enough to give each loop less than half a core.
    ASSERT_TRUE(rows.contains("cli:dash") || rows.contains("cli:bash"));
    const ProcessGroup shell = rows.value(rows.contains("cli:dash") ? "cli:dash" : "cli:bash");
    EXPECT_GE(shell.count, 2);
    EXPECT_GT(shell.cpu, 50);
    EXPECT_LT(shell.cpu, 220);
}
