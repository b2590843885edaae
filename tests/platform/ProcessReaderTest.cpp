#include "platform/ProcessReader.h"
#include "support/FakeHome.h"
#include "support/FakeSystem.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <unistd.h>

namespace Reader = Platform::ProcessReader;

namespace {

class ProcessReaderTest : public FakeHome {
protected:
    void SetUp() override
    {
        FakeHome::SetUp();
        system = std::make_unique<FakeSystem>(path("system"));
    }
    void TearDown() override
    {
        system.reset();
        FakeHome::TearDown();
    }
    std::unique_ptr<FakeSystem> system;
};

} // namespace

TEST_F(ProcessReaderTest, ListsOnlyTheNumericEntriesOfProc)
{
    system->addProcess(1, {});
    system->addProcess(4242, {});
    system->write("proc/self/stat", "x");
    system->write("proc/net/dev", "");
    system->write("proc/12ab/stat", "x");
    system->write("proc/0/stat", "x");
    QList<qint32> ids = Reader::ids();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<qint32>{1, 4242}));
}

TEST_F(ProcessReaderTest, ReadsTheFieldsAfterTheLastParenthesisOfStat)
{
    FakeSystem::Process process;
    // A command may hold ") (" and blanks; only the last ")" ends it.
    process.command = "evil) (S 9 9 9";
    process.parent = 77;
    process.userTicks = 250;
    process.systemTicks = 50;
    process.startTicks = 123456;
    process.residentPages = 3;
    system->addProcess(500, process);

    const std::optional<Platform::ProcessStat> stat = Reader::stat(500);
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->pid, 500);
    EXPECT_EQ(stat->parent, 77);
    EXPECT_EQ(stat->cpuTicks, 300u);
    EXPECT_EQ(stat->startTicks, 123456u);
    EXPECT_EQ(stat->residentBytes, 3 * sysconf(_SC_PAGESIZE));

    EXPECT_FALSE(stat->kernelThread);

    FakeSystem::Process kernel;
    kernel.command = "kworker/0:1-events";
    kernel.flags = 0x04208060;
    kernel.executable = "";
    system->addProcess(7, kernel);
    ASSERT_TRUE(Reader::stat(7));
    EXPECT_TRUE(Reader::stat(7)->kernelThread);

    EXPECT_FALSE(Reader::stat(501)) << "a process that has ended";
    system->write("proc/502/stat", "502 (cut");
    EXPECT_FALSE(Reader::stat(502)) << "a truncated stat line";
}

TEST_F(ProcessReaderTest, ExecutableLinkLosesTheDeletedMarkAndKeepsInvalidBytesVisible)
{
    const struct {
        QByteArray link;
        std::optional<QString> expected;
    } cases[] = {
        {"/usr/bin/python3.11", QStringLiteral("/usr/bin/python3.11")},
        {"/opt/app/bin/app (deleted)", QStringLiteral("/opt/app/bin/app")},
        {"/opt/x (deleted) (deleted)", QStringLiteral("/opt/x (deleted)")},
        {"/tmp/caf\xe9", QStringLiteral("/tmp/caf\uFFFD")},
        {"", std::nullopt}, // a kernel thread, or another user's process: no readable link
    };
    qint32 pid = 100;
    for (const auto& c : cases) {
        FakeSystem::Process process;
        process.executable = c.link;
        system->addProcess(++pid, process);
        EXPECT_EQ(Reader::executable(pid), c.expected) << c.link.constData();
    }
}

TEST_F(ProcessReaderTest, OwnerIsTheEffectiveUserId)
{
    system->write("proc/300/status", "Name:\tx\nUid:\t1000\t0\t0\t0\nGid:\t5\t5\t5\t5\n");
    EXPECT_EQ(Reader::owner(300), 0u);
    system->write("proc/301/status", "Name:\tx\nUid:\t1000\n");
    EXPECT_FALSE(Reader::owner(301));
    EXPECT_FALSE(Reader::owner(302));
}

TEST_F(ProcessReaderTest, FootprintIsProportionalPlusSwappedElseResident)
{
    const struct {
        std::optional<qint64> pssKb;
        qint64 swapPssKb;
        std::optional<qint64> vmRssKb;
        std::optional<qint64> expected;
    } cases[] = {
        {300, 0, 400, 300 * 1024},
        {300, 50, 400, 350 * 1024},
        {std::nullopt, 50, 400, 400 * 1024}, // smaps_rollup refused
        {std::nullopt, 0, std::nullopt, std::nullopt}, // a kernel thread has neither
    };
    qint32 pid = 200;
    for (const auto& c : cases) {
        FakeSystem::Process process;
        process.pssKb = c.pssKb;
        process.swapPssKb = c.swapPssKb;
        process.vmRssKb = c.vmRssKb;
        system->addProcess(++pid, process);
        EXPECT_EQ(Reader::footprint(pid), c.expected) << pid;
    }
}

TEST_F(ProcessReaderTest, TicksBecomeNanosecondsWithoutOverflowForLongBusyProcesses)
{
    ASSERT_EQ(Reader::ticksPerSecond(), 100u);
    EXPECT_EQ(Reader::nanoseconds(1), 10'000'000u);
    // A year of 64 busy cores: ticks × 1e9 would overflow 64 bits; the product with whole
    // nanoseconds per tick does not.
    const quint64 ticks = 100ull * 3600 * 24 * 365 * 64;
    EXPECT_EQ(Reader::nanoseconds(ticks), ticks * 10'000'000u);
    EXPECT_GT(Reader::nanoseconds(ticks), ticks);
}

TEST_F(ProcessReaderTest, ReadsTheLiveSystemWhenNoRootIsSet)
{
    system.reset();
    const qint32 self = qint32(getpid());
    EXPECT_TRUE(Reader::ids().contains(self));
    const std::optional<Platform::ProcessStat> stat = Reader::stat(self);
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->parent, qint32(getppid()));
    EXPECT_EQ(Reader::executable(self), QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    EXPECT_EQ(Reader::owner(self), geteuid());
    EXPECT_GT(Reader::footprint(self).value_or(0), 0);
}
