// What one system-monitor sample costs in CPU time, with and without the process pass, beside
// what common process viewers spend on one refresh of the same process table: `top` in batch
// mode, `ps`, and `htop` on a pseudo-terminal. Measured once with the processes running now,
// again with 1,000 more sleeping processes, and again with five processes sharing one 1.5 GB
// mapping (`shared_memory`, built beside this program), whose footprints take the kernel tens of
// milliseconds each to read: the samples then carry the reads the budget allows, and the last
// one shows the group's figure beside the sum of its processes' Pss + SwapPss.
//
//   monitor_sample [samples]     (default 20 samples per round, 5 rounds)
//
// Build it in Release (build-release/) for figures worth comparing.

#include "engine/monitor/SystemSampler.h"
#include "platform/ProcessReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

double processCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Samples on a clock that moves 3 s per sample, as the monitor's timer does (so the desktop
// entries are read again every 20 samples and the footprint budget fills as it would).
class Sampling {
public:
    explicit Sampling(bool withProcesses)
        : sampler_([this] { return clock_ += 3; })
    {
        if (withProcesses)
            sampler_.setIncludeProcesses(true);
        sampler_.sample(); // the first table reads every executable link and footprint
    }

    // Milliseconds of CPU per sample over the next `samples`.
    double cost(int samples)
    {
        const double start = processCpuSeconds();
        for (int i = 0; i < samples; ++i)
            last_ = sampler_.sample().processes.value_or(QList<SystemProbe::ProcessGroup>());
        return (processCpuSeconds() - start) * 1000 / samples;
    }

    // The memory of a group in the last table, if it was shown.
    std::optional<qint64> memory(const QString& id) const
    {
        for (const SystemProbe::ProcessGroup& row : last_) {
            if (row.id == id)
                return row.memory;
        }
        return std::nullopt;
    }

private:
    double clock_ = 1000;
    SystemSampler sampler_;
    QList<SystemProbe::ProcessGroup> last_;
};

// Five processes sharing one 1.5 GB mapping, all of it resident in each; they die with this
// process.
class SharedGroup {
public:
    SharedGroup()
    {
        helper_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        helper_.start(QCoreApplication::applicationDirPath() + QStringLiteral("/shared_memory"),
                      {QStringLiteral("1536"), QStringLiteral("5")});
        while (!helper_.canReadLine() && helper_.waitForReadyRead(120'000)) {}
        for (const QByteArray& id : helper_.readLine().trimmed().split(' ')) {
            if (id.toInt() > 0)
                pids_.append(id.toInt());
        }
    }
    ~SharedGroup()
    {
        helper_.kill();
        helper_.waitForFinished();
    }
    SharedGroup(const SharedGroup&) = delete;
    SharedGroup& operator=(const SharedGroup&) = delete;

    bool ready() const { return pids_.size() == 5; }
    // The sum of the processes' Pss + SwapPss now.
    qint64 footprint() const
    {
        qint64 sum = 0;
        for (const qint32 pid : pids_)
            sum += Platform::ProcessReader::footprint(pid).value_or(0);
        return sum;
    }

private:
    QProcess helper_;
    QList<qint32> pids_;
};

// Starts a program with its output thrown away and HOME moved, so a viewer's saved settings
// land in a temporary folder; it dies with this process.
pid_t start(const std::vector<const char*>& argv, const QByteArray& home)
{
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        setenv("HOME", home.constData(), 1);
        setenv("XDG_CONFIG_HOME", home.constData(), 1);
        setenv("TERM", "xterm", 1);
        std::vector<char*> args;
        for (const char* arg : argv)
            args.push_back(const_cast<char*>(arg));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

// Milliseconds of CPU (user + system) a program spends from start to exit.
double runCost(const std::vector<const char*>& argv, const QByteArray& home)
{
    const pid_t pid = start(argv, home);
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "%s did not run cleanly (status %d)\n", argv[0], status);
    return (double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000
            + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// top in batch mode: 41 refreshes against 1, so start-up and the first full read cancel out.
double topPerRefresh(const QByteArray& home)
{
    const double many = runCost({"top", "-b", "-d", "0.1", "-n", "41"}, home);
    const double one = runCost({"top", "-b", "-d", "0.1", "-n", "1"}, home);
    return (many - one) / 40;
}

double psPerRun(const QByteArray& home)
{
    std::vector<double> runs;
    for (int i = 0; i < 10; ++i)
        runs.push_back(runCost({"ps", "-e", "-o", "pid,comm,%cpu,rss"}, home));
    return median(runs);
}

// CPU ticks (user + system) of a process so far, from its stat file.
double processCpuMs(pid_t pid)
{
    FILE* file = std::fopen(QStringLiteral("/proc/%1/stat").arg(pid).toLocal8Bit().constData(), "r");
    if (!file)
        return 0;
    char text[4096] = {};
    const size_t length = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    const char* fields = std::strrchr(text, ')');
    if (!fields || length == 0)
        return 0;
    unsigned long long user = 0, system = 0;
    std::sscanf(fields + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user, &system);
    return double(user + system) * 1000 / double(sysconf(_SC_CLK_TCK));
}

// htop refreshing once a second on a pseudo-terminal that `script` provides: the CPU it spends
// between its 2nd and its 12th second, per refresh.
double htopPerRefresh(const QByteArray& home)
{
    const pid_t script = start({"script", "-q", "-c", "stty cols 200 rows 60; exec htop -d 10", "/dev/null"}, home);
    QThread::msleep(2000);
    pid_t htop = 0;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        const pid_t candidate = entry.toInt();
        QFile comm(QStringLiteral("/proc/%1/comm").arg(candidate));
        if (candidate > 0 && comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "htop"
            && getpgid(candidate) >= 0) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(candidate));
            stat.open(QIODevice::ReadOnly);
            const QList<QByteArray> fields = stat.readAll().split(')').value(1).split(' ');
            if (fields.value(2).toInt() == script)
                htop = candidate;
        }
    }
    double perRefresh = -1;
    if (htop > 0) {
        const double before = processCpuMs(htop);
        QThread::msleep(10'000);
        perRefresh = (processCpuMs(htop) - before) / 10;
    }
    kill(script, SIGTERM);
    waitpid(script, nullptr, 0);
    return perRefresh;
}

void report(const char* title, int samples, const QByteArray& home, const SharedGroup* group = nullptr)
{
    const int processes = int(QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs).size());
    // The machine's load changes from moment to moment, so each round measures both sides one
    // right after the other, and the medians of the rounds are compared.
    Sampling levels(false), full(true);
    std::vector<double> levelCosts, fullCosts, topCosts, ratios;
    for (int round = 0; round < 5; ++round) {
        levelCosts.push_back(levels.cost(samples));
        fullCosts.push_back(full.cost(samples));
        topCosts.push_back(topPerRefresh(home));
        ratios.push_back(fullCosts.back() / topCosts.back());
    }
    const double top = median(topCosts);
    const double ps = psPerRun(home);
    const double htop = htopPerRefresh(home);
    std::printf("\n%s: %d processes (medians of 5 rounds of %d samples)\n", title, processes, samples);
    std::printf("  %-44s %8s %8s\n", "", "CPU ms", "vs top");
    std::printf("  %-44s %8.3f %7.2fx\n", "brimwick sample(), levels only", median(levelCosts),
                median(levelCosts) / top);
    std::printf("  %-44s %8.3f %7.2fx\n", "brimwick sample(), with the process pass", median(fullCosts),
                median(ratios));
    std::printf("  %-44s %8.3f %7.2fx\n", "top -b -d 0.1, per refresh ((n=41 - n=1)/40)", top, 1.0);
    std::printf("  %-44s %8.3f %7.2fx\n", "ps -e -o pid,comm,%cpu,rss, per run", ps, ps / top);
    std::printf("  %-44s %8.3f %7.2fx\n", "htop -d 10 under script, per refresh", htop, htop / top);
    std::printf("  target: full sample at most 0.6x top per refresh: %s\n", median(ratios) <= 0.6 ? "met" : "NOT MET");
    if (group) {
        const double mb = 1024.0 * 1024.0;
        const qint64 truth = group->footprint();
        if (const std::optional<qint64> shown = full.memory(QStringLiteral("cli:shared_memory")))
            std::printf("  shared group in the last sample: %.0f MB shown, %.0f MB Pss + SwapPss (%+.1f %%)\n",
                        double(*shown) / mb, double(truth) / mb, (double(*shown) / double(truth) - 1) * 100);
        else
            std::printf("  shared group (%.0f MB Pss + SwapPss) not in the last table\n", double(truth) / mb);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    QTemporaryDir home;
    const QByteArray homePath = QFile::encodeName(home.path());

    report("Live processes", samples, homePath);

    std::vector<pid_t> sleepers;
    for (int i = 0; i < 1000; ++i)
        sleepers.push_back(start({"sleep", "600"}, homePath));
    QThread::msleep(500);
    report("With 1,000 more sleeping", samples, homePath);
    for (const pid_t pid : sleepers) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }

    const SharedGroup group;
    if (!group.ready()) {
        std::fprintf(stderr, "monitor_sample: the shared_memory helper did not start\n");
        return 1;
    }
    report("With five processes sharing 1.5 GB", samples, homePath, &group);
    return 0;
}
