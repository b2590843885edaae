/*
 * Checks when the monitor store samples the system, what it keeps of each sample and how it grades
 * the machine. A fake sampler and timer write what the store asks of them into a shared record,
 * whose clock and scripted snapshots the test controls. Client calls and refreshes queue work for
 * the store's own thread, so a test calls settle() before it reads counts or histories. Timer
 * starts are recorded as pairs of seconds: the delay to the first tick, then the interval between
 * ticks.
 */
#include "stores/MonitorStore.h"

#include "engine/monitor/SpeedTest.h"
#include "support/EventLoop.h"
#include "support/FakeHome.h"
#include "support/FakeHttpServer.h"
#include "support/FakeMonitor.h"

#include <QThread>

#include <memory>

namespace {

using Snapshot = SystemSampler::Snapshot;
using Record = MonitorRecord;

class MonitorStoreTest : public FakeHome {
protected:
    void SetUp() override
    {
        FakeHome::SetUp();
        fresh();
    }

    // A new store with new fakes.
    void fresh()
    {
        // The old store is destroyed before its record is replaced. Tests that loop over cases
        // call this so that every count starts again from zero.
        store.reset();
        record = std::make_shared<Record>();
        store = makeFakeMonitor(record);
    }

    void TearDown() override
    {
        // The store and its thread must end while the fake home still exists; left to the member's
        // destructor, that would happen only after FakeHome::TearDown().
        store.reset();
        FakeHome::TearDown();
    }

    // The timer fires once, on the store's thread, and the sample is applied.
    void tick()
    {
        // A failed assertion returns from this helper only; the calling test runs on.
        ASSERT_TRUE(record->running);
        fireTick(*record, *store);
    }

    void settle() { store->finishPendingWork(); }

    std::shared_ptr<Record> record;
    std::unique_ptr<MonitorStore> store;
};

TEST_F(MonitorStoreTest, NothingIsSampledBeforeAClientComes)
{
    settle();
    EXPECT_EQ(record->samples, 0);
    EXPECT_TRUE(record->starts.isEmpty());
    EXPECT_FALSE(store->sampling());
    // What the store reports with no sample taken; grade() finds nothing wrong with that much free
    // disk.
    EXPECT_EQ(store->diskFree(), 0.5);
}

TEST_F(MonitorStoreTest, TheFirstStartSamplesAtOnceTicksOneSecondLaterThenEveryThreeSeconds)
{
    store->addClient();
    settle();
    EXPECT_TRUE(store->sampling());
    EXPECT_EQ(record->starts, (QList<std::pair<double, double>> {{1.0, 3.0}}));
    EXPECT_EQ(record->samples, 1);
    EXPECT_EQ(store->cpuHistory().size(), 1);

    tick();
    tick();
    EXPECT_EQ(record->samples, 3);
    EXPECT_EQ(store->cpuHistory().size(), 3);
    // Ticks do not restart the timer: three samples, still one start.
    EXPECT_EQ(record->starts.size(), 1);
}

TEST_F(MonitorStoreTest, ResumingAfterAPauseFollowsTheLengthOfTheBreak)
{
    // Two readings exist before each pause, one from the start and one from the tick. After 1 s
    // the next tick is due in 3 - 1 = 2 s and the history stays at 2; after 5 s one sample makes
    // it 3; after 20 s the old two are dropped and the new one stands alone.
    struct Case {
        double pause;
        double firstTick;
        int samplesAtOnce;
        qsizetype historyAfter; // readings held once the resume has sampled
    };
    const Case cases[] = {
        {1.0, 2.0, 0, 2}, // within the rhythm: the next tick comes 3 s after the last sample
        {5.0, 1.0, 1, 3}, // a short break keeps the lines and samples at once
        {20.0, 1.0, 1, 1}, // a long break starts the lines afresh
    };
    for (const Case& c : cases) {
        fresh();
        store->addClient();
        settle();
        tick();
        store->setPaused(true);
        store->reschedule();
        settle();
        EXPECT_FALSE(record->running) << c.pause;
        const int before = record->samples;

        record->clock += c.pause;
        store->setPaused(false);
        store->reschedule();
        settle();
        EXPECT_EQ(record->starts.last(), std::make_pair(c.firstTick, 3.0)) << c.pause;
        EXPECT_EQ(record->samples - before, c.samplesAtOnce) << c.pause;
        EXPECT_EQ(store->cpuHistory().size(), c.historyAfter) << c.pause;
    }
}

TEST_F(MonitorStoreTest, AClockReadingEarlierThanTheLastSampleNeverPutsTheTickFurtherOffThanOneInterval)
{
    store->addClient();
    settle();
    store->removeClient();
    // The last sample now lies an hour ahead of the clock. Subtracting that age from the interval
    // would give 3 + 3600 = 3603 s, so the wait has to be capped at 3 s.
    record->clock -= 3600;
    store->addClient();
    settle();
    EXPECT_EQ(record->starts.last(), std::make_pair(3.0, 3.0));
    EXPECT_EQ(record->samples, 1);
    EXPECT_EQ(store->cpuHistory().size(), 1);
}

TEST_F(MonitorStoreTest, OneClientHandingOverToAnotherKeepsOneTimerAndTakesNoExtraSample)
{
    for (const bool leaverFirst : {true, false}) {
        fresh();
        store->addClient();
        settle();
        record->clock += 1;
        // Leaving first takes the count to 0, so the timer stops and starts again with 3 - 1 = 2 s
        // to go: two starts, one stop. Arriving first takes it from 1 to 2 and back, so the
        // original start with its 1 s delay remains the only one.
        if (leaverFirst) {
            store->removeClient();
            store->addClient();
        } else {
            store->addClient();
            store->removeClient();
        }
        settle();
        EXPECT_TRUE(record->running) << leaverFirst;
        EXPECT_TRUE(store->sampling()) << leaverFirst;
        EXPECT_EQ(store->clients(), 1) << leaverFirst;
        EXPECT_EQ(record->starts.size() - record->stops, 1) << leaverFirst;
        EXPECT_EQ(record->starts.last(), std::make_pair(leaverFirst ? 2.0 : 1.0, 3.0)) << leaverFirst;
        EXPECT_EQ(record->samples, 1) << leaverFirst;
    }
}

TEST_F(MonitorStoreTest, TheLastClientLeavingStopsTheTimerAndTheCountNeverGoesBelowZero)
{
    store->addClient();
    store->removeClient();
    // One call more than there are clients: the count stays at 0 and no second stop is recorded.
    store->removeClient();
    settle();
    EXPECT_EQ(store->clients(), 0);
    EXPECT_FALSE(record->running);
    EXPECT_EQ(record->stops, 1);
}

TEST(MonitorStoreHealth, GradesPressureDiskAndSustainedLoad)
{
    using Pressure = SystemProbe::Pressure;
    using Health = MonitorStore::Health;
    struct Case {
        Pressure pressure;
        double diskFree;
        QList<double> cpu;
        Health expected;
    };
    // Pressure and disk are tested at their edges: 0.04 free is poor, 0.05 only fair and 0.10
    // already good. Load counts only when the last five readings are all above 0.85, so one
    // reading of exactly 0.85, a history of four, or a final 0.1 each leaves the grade good.
    const Case cases[] = {
        {Pressure::warning, 0.04, {}, Health::poor},
        {Pressure::normal, 0.05, {}, Health::fair},
        {Pressure::normal, 0.10, {}, Health::good},
        {Pressure::critical, 0.5, {}, Health::poor},
        {Pressure::warning, 0.5, {}, Health::fair},
        {Pressure::normal, 0.2, {0.1, 0.9, 0.95, 0.86, 0.99, 0.9}, Health::fair},
        {Pressure::normal, 0.2, {0.9, 0.95, 0.85, 0.99, 0.9}, Health::good},
        {Pressure::normal, 0.2, {0.9, 0.95, 0.99, 0.9}, Health::good},
        {Pressure::normal, 0.2, {0.9, 0.95, 0.86, 0.99, 0.9, 0.1}, Health::good},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MonitorStore::grade(c.pressure, c.diskFree, c.cpu), c.expected)
            << int(c.pressure) << " " << c.diskFree << " " << c.cpu.size();
}

TEST_F(MonitorStoreTest, HistoriesKeepTheLastSixtyReadings)
{
    // Readings run from 0.01 to 0.61. The sixty-first pushes out the oldest, so the line begins at
    // 0.02.
    for (int i = 1; i <= 61; ++i)
        record->script.push_back(fullReading(i / 100.0));
    for (int i = 0; i < 61; ++i)
        store->refresh();
    settle();
    ASSERT_EQ(store->cpuHistory().size(), 60);
    EXPECT_DOUBLE_EQ(store->cpuHistory().first(), 0.02);
    EXPECT_DOUBLE_EQ(store->cpuHistory().last(), 0.61);
    EXPECT_EQ(store->memHistory().size(), 60);
}

TEST_F(MonitorStoreTest, AbsentReadingsKeepTheLastValuesAndAddNothingToTheLines)
{
    Snapshot first = fullReading(0.4);
    SystemProbe::Battery battery;
    battery.percent = 80;
    first.battery = battery;
    first.load = {1, 2, 3};
    // Only the load is set here. The processor, memory and network figures are absent, so they
    // keep the first sample's values and their lines stay one reading long.
    Snapshot levelsOnly;
    levelsOnly.load = {0, 0, 0};
    record->script = {first, levelsOnly};
    store->refresh();
    store->refresh();
    settle();

    EXPECT_EQ(store->cpu(), 0.4);
    EXPECT_EQ(store->memUsed(), 4 << 20);
    EXPECT_EQ(store->netDown(), 1000);
    EXPECT_EQ(store->cpuHistory().size(), 1);
    EXPECT_EQ(store->netDownHistory().size(), 1);
    // Levels are replaced as read, absent ones included.
    EXPECT_FALSE(store->gpu());
    EXPECT_FALSE(store->battery());
    EXPECT_EQ(store->load()[0], 0);
}

TEST_F(MonitorStoreTest, AMachineWithoutGpuReadingsKeepsItsGpuLineEmpty)
{
    Snapshot noGpu = fullReading();
    // An absent reading adds no placeholder: after three samples the processor line has three
    // points and this one none.
    noGpu.gpu.reset();
    record->script = {noGpu, noGpu, noGpu};
    for (int i = 0; i < 3; ++i)
        store->refresh();
    settle();
    EXPECT_FALSE(store->gpu());
    EXPECT_TRUE(store->gpuHistory().isEmpty());
    EXPECT_EQ(store->cpuHistory().size(), 3);
}

Snapshot withProcesses()
{
    Snapshot snapshot = fullReading();
    // One group is enough, as the tests look only at whether the table is filled.
    snapshot.processes = QList<SystemProbe::ProcessGroup> {{"cli:make", "make", std::nullopt, 1, 50, 1000}};
    return snapshot;
}

TEST_F(MonitorStoreTest, TheProcessTableIsReadOnlyWhileAPanelIsShown)
{
    // Two panels open but the reading is switched on once. The table outlives the first stop, is
    // emptied by the second, and a third stop leaves the count at 0.
    store->startProcesses();
    store->startProcesses();
    record->script = {withProcesses()};
    store->refresh();
    settle();
    EXPECT_EQ(record->processSwitches, QList<bool> {true});
    EXPECT_EQ(store->processes().size(), 1);

    store->stopProcesses();
    EXPECT_EQ(store->processes().size(), 1);
    store->stopProcesses();
    EXPECT_TRUE(store->processes().isEmpty());
    store->stopProcesses();
    settle();
    EXPECT_EQ(store->processClients(), 0);
    EXPECT_EQ(record->processSwitches, (QList<bool> {true, false, false}));
}

TEST_F(MonitorStoreTest, ASampleTakenBeforeThePanelClosedDoesNotBringTheTableBack)
{
    store->startProcesses();
    record->script = {withProcesses()};
    // This sample is requested while the panel is open and applied after it has closed. It is
    // still taken and counted, but its process table has to be discarded.
    store->refresh();
    store->stopProcesses();
    settle();
    EXPECT_TRUE(store->processes().isEmpty());
    EXPECT_EQ(record->samples, 1);
}

TEST_F(MonitorStoreTest, TwoPressesWhileATestRunsStartOneTest)
{
    FakeHttpServer server;
    // The 404 ends a test at its first request, so a single request on the server shows that the
    // second press started nothing.
    server.setFallback(FakeHttpServer::Answer::with(404));
    ASSERT_TRUE(SpeedTest::setOriginForTesting(server.url()));

    store->runSpeedTest();
    store->runSpeedTest();
    EXPECT_EQ(store->speedTest().kind, MonitorStore::SpeedTestState::Kind::running);
    ASSERT_TRUE(runEventsUntil([&] { return store->speedTest().kind != MonitorStore::SpeedTestState::Kind::running; }));
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(store->speedTest().kind, MonitorStore::SpeedTestState::Kind::failed);
}

TEST_F(MonitorStoreTest, DestroyingTheStoreStopsItsThreadWithWorkStillQueued)
{
    store->addClient();
    // The queue is left unsettled on purpose. Qt aborts the program when a running QThread is
    // destroyed, so merely getting past the reset proves that the thread was stopped first.
    for (int i = 0; i < 20; ++i)
        store->refresh();
    const QThread* thread = store->findChild<QThread*>();
    ASSERT_TRUE(thread);
    EXPECT_EQ(thread->objectName(), "monitor");
    store.reset();
    SUCCEED();
}

} // namespace
