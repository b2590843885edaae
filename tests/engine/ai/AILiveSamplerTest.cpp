#include "engine/ai/AIProcesses.h"
#include "platform/ProcessReader.h"
#include "platform/UptimeClock.h"
#include "support/BusyProcesses.h"
#include "support/FakeHome.h"
#include "support/FakeSystem.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <unistd.h>

namespace {

constexpr quint64 millisecond = 1'000'000;
constexpr quint64 second = 1000 * millisecond;

// A fake /proc and a sampler on a clock the test moves; sleeping moves it too, after
// `whileAsleep` has changed what the processes did meanwhile.
class AILiveSamplerTest : public FakeHome {
protected:
    void SetUp() override
    {
        FakeHome::SetUp();
        system = std::make_unique<FakeSystem>(path("system"));
        system->writeCpuTicks(0, 0);
        sampler = std::make_unique<AILiveSampler>([this] { return clock; },
                                                  [this](quint64 span) {
                                                      slept.append(span);
                                                      clock += span;
                                                      if (whileAsleep)
                                                          whileAsleep();
                                                  },
                                                  [this] { return listeners; });
    }
    void TearDown() override
    {
        sampler.reset();
        system.reset();
        FakeHome::TearDown();
    }

    // A process of the current user running `executable`, started at `startTicks`, with this
    // much CPU time so far.
    void run(qint32 pid, const QByteArray& executable, quint64 ticks, quint64 startTicks = 1000,
             const QByteArray& commandLine = {})
    {
        FakeSystem::Process process;
        process.command = QString::fromUtf8(executable.mid(executable.lastIndexOf('/') + 1).left(15));
        process.executable = executable;
        process.userTicks = ticks;
        process.startTicks = startTicks;
        process.commandLine = commandLine;
        system->addProcess(pid, process);
    }

    // The CPU percent of each tool row, by tool id.
    static QMap<QString, double> cpuByTool(const AILiveSample& sample)
    {
        QMap<QString, double> cpu;
        for (const AIProcessGroup& group : sample.groups)
            cpu.insert(group.toolID.value_or(group.id), group.cpu);
        return cpu;
    }

    std::unique_ptr<FakeSystem> system;
    std::unique_ptr<AILiveSampler> sampler;
    quint64 clock = 5000 * second;
    QList<quint64> slept;
    std::function<void()> whileAsleep;
    QByteArray listeners;
};

} // namespace

TEST_F(AILiveSamplerTest, ReadsOnlyTheUsersProcessesWithAReadableExecutable)
{
    run(100, "/usr/local/bin/ollama", 0);
    FakeSystem::Process stranger; // another user's
    stranger.executable = "/usr/bin/lms";
    stranger.uid = 1001;
    system->addProcess(101, stranger);
    FakeSystem::Process hidden; // an executable link that cannot be read
    hidden.executable = "";
    hidden.command = "hf";
    system->addProcess(102, hidden);
    FakeSystem::Process odd; // a command holding ") (", an executable replaced since it started
    odd.command = "x) (y";
    odd.executable = "/opt/llama-server (deleted)";
    odd.parent = 100;
    system->addProcess(103, odd);
    FakeSystem::Process kernel;
    kernel.command = "ollama";
    kernel.flags = 0x00200040;
    kernel.executable = "/usr/local/bin/ollama";
    system->addProcess(104, kernel);
    listeners = "p103\ncx) (y\nn*:8080\np101\nclms\nn127.0.0.1:1234\n";

    const AILiveSample sample = sampler->sample();
    ASSERT_EQ(sample.groups.size(), 2);
    EXPECT_EQ(sample.groups[0],
              (AIProcessGroup {"tool:llamacpp", AIProcessGroup::Role::tool, "llamacpp", "llama.cpp", "llama-server", 1,
                               0, 300 * 1024}));
    EXPECT_EQ(sample.groups[1].id, "tool:ollama");
    EXPECT_EQ(sample.groups[1].count, 1) << "the kernel thread is not counted";
    EXPECT_EQ(sample.memory, 600 * 1024);
    ASSERT_EQ(sample.servers.size(), 2);
    EXPECT_EQ(sample.servers[0], (AIServer {1234, 101, "lms", "LM Studio default port", true, AIServer::Bind::local}));
    EXPECT_EQ(sample.servers[1], (AIServer {8080, 103, "llama-server", "llama.cpp", true, AIServer::Bind::all}));
    EXPECT_EQ(slept, QList<quint64> {400 * millisecond}) << "the first sample measures over 0.4 s";
}

TEST_F(AILiveSamplerTest, CpuIsPerCoreAndZeroForProcessesItCannotCompare)
{
    // 100 ticks a second: 40 ticks in 0.4 s keep one core busy.
    run(1, "/usr/local/bin/ollama", 500); // one busy core
    run(2, "/usr/bin/lms", 500); // four busy cores
    run(3, "/usr/bin/hf", 500); // its id taken over by a new process
    run(4, "/usr/bin/llama-server", 500); // its time went down
    whileAsleep = [this] {
        run(1, "/usr/local/bin/ollama", 540);
        run(2, "/usr/bin/lms", 660);
        run(3, "/usr/bin/hf", 540, 2000);
        run(4, "/usr/bin/llama-server", 400);
        run(5, "/usr/bin/whisper", 9000); // new since the first reading
        whileAsleep = nullptr;
    };
    const QMap<QString, double> cpu = cpuByTool(sampler->sample());
    EXPECT_NEAR(cpu.value("ollama"), 100, 1e-9);
    EXPECT_NEAR(cpu.value("lmstudio"), 400, 1e-9);
    EXPECT_EQ(cpu.value("huggingface", -1), 0);
    EXPECT_EQ(cpu.value("llamacpp", -1), 0);
    EXPECT_EQ(cpu.value("speech-mlx", -1), 0);
}

TEST_F(AILiveSamplerTest, ShortSpansAreWaitedOutAndLongOnesStartAfresh)
{
    quint64 ticks = 0;
    // Busy for the first 0.4 s, then idle.
    whileAsleep = [&] { run(1, "/usr/local/bin/ollama", ticks += 40); };
    run(1, "/usr/local/bin/ollama", ticks);
    EXPECT_NEAR(cpuByTool(sampler->sample()).value("ollama"), 100, 1e-9);

    // 0.1 s later: one tick there would read as 10 %; the sample waits until 0.4 s have passed.
    clock += 100 * millisecond;
    run(1, "/usr/local/bin/ollama", ticks += 10);
    whileAsleep = nullptr;
    EXPECT_NEAR(cpuByTool(sampler->sample()).value("ollama"), 25, 1e-9);
    EXPECT_EQ(slept.last(), 300 * millisecond);

    // 3 s later: measured over those 3 s, without waiting.
    clock += 3 * second;
    run(1, "/usr/local/bin/ollama", ticks += 150);
    const qsizetype sleeps = slept.size();
    EXPECT_NEAR(cpuByTool(sampler->sample()).value("ollama"), 50, 1e-9);
    EXPECT_EQ(slept.size(), sleeps);

    // An hour hidden, busy all along and idle now: the reading is of now, not the hour's average.
    clock += 3600 * second;
    run(1, "/usr/local/bin/ollama", ticks += 360'000);
    EXPECT_EQ(cpuByTool(sampler->sample()).value("ollama"), 0);
    EXPECT_EQ(slept.last(), 400 * millisecond);

    // A clock behind the last reading (never on the real one) starts afresh too.
    clock -= 10 * second;
    whileAsleep = [&] { run(1, "/usr/local/bin/ollama", ticks += 20); };
    EXPECT_NEAR(cpuByTool(sampler->sample()).value("ollama"), 50, 1e-9);
}

TEST_F(AILiveSamplerTest, CommandLinesAreReadOncePerProcess)
{
    const QByteArray claudeCode("node\0/usr/lib/node_modules/@anthropic-ai/claude-code/cli.js\0", 61);
    const QByteArray huggingFace("python3\0-m\0huggingface_hub\0", 28);
    run(1, "/usr/bin/node", 0, 1000, claudeCode);
    EXPECT_EQ(sampler->sample().groups.value(0).id, "tool:claude-code");
    // The same process (same start) is not asked again...
    run(1, "/usr/bin/node", 0, 1000, huggingFace);
    clock += 3 * second;
    EXPECT_EQ(sampler->sample().groups.value(0).id, "tool:claude-code");
    // ...a new process with the same id is.
    run(1, "/usr/bin/node", 0, 2000, huggingFace);
    clock += 3 * second;
    EXPECT_EQ(sampler->sample().groups.value(0).id, "tool:huggingface");
}

TEST_F(AILiveSamplerTest, NoProcessesGiveAnEmptySampleWithItsPorts)
{
    listeners = "p9\ncollama\nn*:11434\n";
    const AILiveSample sample = sampler->sample();
    EXPECT_TRUE(sample.groups.isEmpty());
    EXPECT_EQ(sample.memory, 0);
    EXPECT_EQ(sample.cpu, 0);
    ASSERT_EQ(sample.servers.size(), 1);
    EXPECT_EQ(sample.servers[0].label, "Ollama default port");
}

// On the running system, through a /proc that holds only a busy child named like a tool: its
// row reads what the kernel counted for it over the time between the samples.
TEST(AILiveSamplerSystem, ABusyToolProcessReadsAsItsOwnCpuTime)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("dash"), {"/usr/bin", "/bin"});
    if (shell.isEmpty())
        GTEST_SKIP() << "no dash to copy";
    QTemporaryDir folder;
    const QString tool = folder.path() + QStringLiteral("/llama-server");
    ASSERT_TRUE(QFile::copy(shell, tool));
    QFile(tool).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    const FakeSystem system(folder.path() + QStringLiteral("/system"));
    Platform::ProcessReader::setCurrentUserForTesting(::geteuid());
    const BusyProcesses busy(system, tool, 1);
    ASSERT_TRUE(busy.started());

    AILiveSampler sampler(nullptr, nullptr, [] { return QByteArray(); });
    const auto clock = [] { return double(Platform::uptimeNanoseconds()) / 1e9; };
    const BusyProcesses::Reading firstFrom = busy.read(clock);
    sampler.sample();
    const BusyProcesses::Reading firstTo = busy.read(clock);
    busy.letRun(250'000'000);
    const BusyProcesses::Reading secondFrom = busy.read(clock);
    const AILiveSample sample = sampler.sample();
    const BusyProcesses::Reading secondTo = busy.read(clock);
    // Samples more than 10 s apart measure afresh over a short span of their own.
    if (secondTo.seconds - firstFrom.seconds >= 10)
        GTEST_SKIP() << "the machine held the test back too long between the samples";

    std::optional<double> measured;
    for (const AIProcessGroup& group : sample.groups) {
        if (group.id == "tool:llamacpp")
            measured = group.cpu;
    }
    ASSERT_TRUE(measured);
    const BusyProcesses::Share share = BusyProcesses::share({firstFrom, firstTo}, {secondFrom, secondTo});
    EXPECT_GT(share.least, 0) << "the child ran between the samples";
    EXPECT_GE(*measured, share.least - 1e-6);
    EXPECT_LE(*measured, share.most + 1e-6);
}
