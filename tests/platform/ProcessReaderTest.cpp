/*
 * Fabricates process entries under a fake system root and checks what the process reader makes of
 * them. While the fixture's FakeSystem exists the reader sees its files, and once it is reset the
 * reader turns to the live system, which two tests do on purpose. Ordinary processes are added as
 * a filled-in Process, while malformed or unusual entries are written as raw text. A process that
 * has ended gives an empty optional or an empty list, depending on the query.
 */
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
        // The fake root lies inside the fixture's home, so the home is set up first.
        system = std::make_unique<FakeSystem>(path("system"));
    }
    void TearDown() override
    {
        // Torn down in reverse order, so that the fake root is gone before the home that contains
        // it.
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
    // Starting with digits is not enough, and the 0 written below is a number but no process id.
    // Both must be left out.
    system->write("proc/12ab/stat", "x");
    system->write("proc/0/stat", "x");
    QList<qint32> ids = Reader::ids();
    // Sorting keeps the test independent of the order in which the ids are listed.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<qint32> {1, 4242}));
}

TEST_F(ProcessReaderTest, ReadsTheFieldsAfterTheLastParenthesisOfStat)
{
    FakeSystem::Process process;
    // A command may hold ") (" and blanks; only the last ")" ends it.
    process.command = "evil) (S 9 9 9";
    // Splitting at the first ")" would take a 9 from the command as the parent instead of 77.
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
    // User and system time are added: 250 + 50.
    EXPECT_EQ(stat->cpuTicks, 300u);
    EXPECT_EQ(stat->startTicks, 123456u);
    // The file counts pages, the result is in bytes: 12288 where a page has 4096.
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
    // The line stops inside the command, so no field can be located and the whole result is
    // withheld.
    system->write("proc/502/stat", "502 (cut");
    EXPECT_FALSE(Reader::stat(502)) << "a truncated stat line";
}

TEST_F(ProcessReaderTest, ExecutableLinkLosesTheDeletedMarkAndKeepsInvalidBytesVisible)
{
    // Only one trailing mark is removed, so a file whose own name ends in " (deleted)" keeps that
    // part. A lone byte 0xe9 is invalid UTF-8 and becomes U+FFFD instead of vanishing.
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
    // The four numbers are the real, effective, saved and file system ids, so the second one, 0,
    // is the answer.
    system->write("proc/300/status", "Name:\tx\nUid:\t1000\t0\t0\t0\nGid:\t5\t5\t5\t5\n");
    EXPECT_EQ(Reader::owner(300), 0u);
    // With the effective id absent, the real one is not used in its place.
    system->write("proc/301/status", "Name:\tx\nUid:\t1000\n");
    EXPECT_FALSE(Reader::owner(301));
    EXPECT_FALSE(Reader::owner(302));
}

TEST_F(ProcessReaderTest, FootprintIsProportionalPlusSwappedElseResident)
{
    // Inputs are in kilobytes, results in bytes: 300 + 50 gives 350 * 1024. Swap is added only to
    // the proportional figure, so the third row stays at 400 and not 450.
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
    // The figures below depend on this rate: 1'000'000'000 / 100 is 10'000'000 nanoseconds per
    // tick.
    ASSERT_EQ(Reader::ticksPerSecond(), 100u);
    EXPECT_EQ(Reader::nanoseconds(1), 10'000'000u);
    // A year of 64 busy cores: ticks × 1e9 would overflow 64 bits; the product with whole
    // nanoseconds per tick does not.
    const quint64 ticks = 100ull * 3600 * 24 * 365 * 64;
    // About 2.0e11 ticks times 1e7 is 2.0e18, which fits. Times 1e9 it would be 2.0e20, past the
    // unsigned limit of about 1.8e19.
    EXPECT_EQ(Reader::nanoseconds(ticks), ticks * 10'000'000u);
    // The comparison above multiplies in the same width and would wrap along with the reader, so
    // this checks the size separately.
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
    // The kernel's link names the resolved file, so symbolic links in Qt's path must be resolved
    // before comparing.
    EXPECT_EQ(Reader::executable(self), QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    EXPECT_EQ(Reader::owner(self), geteuid());
    EXPECT_GT(Reader::footprint(self).value_or(0), 0);
}

TEST_F(ProcessReaderTest, CommandLineKeepsTheFirstStringsTheFileHolds)
{
    const QByteArray longFirst = QByteArray(5000, 'a'); // longer than one read
    QByteArray thirteen;
    for (int i = 1; i <= 13; ++i)
        thirteen += "a" + QByteArray::number(i) + '\0';
    // Explicit lengths are needed because a QByteArray made from a plain literal stops at the
    // first NUL. A NUL ends a string, so the final one adds no extra entry, but "title" followed
    // by three NULs holds two empty strings more.
    const struct {
        QByteArray file;
        int limit;
        QStringList expected;
    } cases[] = {
        {QByteArray("node\0/srv/x.js\0--port\0", 22), 12, {"node", "/srv/x.js", "--port"}},
        {thirteen, 12, {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10", "a11", "a12"}},
        {QByteArray("a\0b\0c\0", 6), 2, {"a", "b"}},
        // A process that wrote a title over its arguments, with or without its NUL.
        {"npm exec @modelcontextprotocol/server-memory", 12, {"npm exec @modelcontextprotocol/server-memory"}},
        {QByteArray("title\0\0\0", 8), 12, {"title", "", ""}},
        {longFirst + '\0' + "mcp" + '\0', 12, {QString::fromLatin1(longFirst), "mcp"}},
        {QByteArray("caf\xe9\0", 5), 12, {QStringLiteral("caf\uFFFD")}},
        {"", 12, {}}, // a kernel thread
    };
    qint32 pid = 600;
    for (const auto& c : cases) {
        FakeSystem::Process process;
        process.commandLine = c.file;
        system->addProcess(++pid, process);
        EXPECT_EQ(Reader::commandLine(pid, c.limit), c.expected) << pid;
    }
    EXPECT_EQ(Reader::commandLine(999, 12), QStringList()) << "a process that has ended";
}

TEST_F(ProcessReaderTest, CommandNameIsKeptAsTheKernelHoldsIt)
{
    FakeSystem::Process process;
    // The name comes back raw, line feed included, so whoever writes it into line-based text must
    // escape it.
    process.command = "a\nb ) (c";
    system->addProcess(700, process);
    EXPECT_EQ(Reader::commandName(700), QByteArray("a\nb ) (c"));
    EXPECT_FALSE(Reader::commandName(701));
}

TEST_F(ProcessReaderTest, SocketInodesInDescriptorOrder)
{
    FakeSystem::Process process;
    // Descriptors 3 to 12; by name, 11 and 12 would come before 3.
    process.descriptors = {"socket:[30]", "/dev/null", "pipe:[5]",   "socket:[31]", "anon_inode:[eventfd]",
                           "socket:[x]",  "socket:[]", "socket:[32", "socket:[33]", "socket:[40]"};
    system->addProcess(800, process);
    // Only "socket:[" with digits and a closing bracket counts. Ordering the descriptors by name
    // would give 33, 40, 30, 31.
    EXPECT_EQ(Reader::socketInodes(800), (QList<quint64> {30, 31, 33, 40}));
    EXPECT_EQ(Reader::socketInodes(801), QList<quint64>()) << "another user's process, or one that ended";
}

TEST_F(ProcessReaderTest, CurrentUserIsTheFixturesThenTheRealOne)
{
    EXPECT_EQ(Reader::currentUser(), 1000u);
    // From here on the real system answers.
    system.reset();
    EXPECT_EQ(Reader::currentUser(), getuid());
}
