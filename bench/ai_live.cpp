// What one live AI refresh costs on a busy process table, side by side with the tools that read
// the same facts: `ps` for the processes, `lsof` and `ss` for the listening ports (timed by
// hyperfine). The scene: 1,000 sleeping processes, a busy process named like a tool, an MCP
// server started by a tool through an npx-like launcher, and two listeners.
//
//   ai_live [refreshes]     (default 30 refreshes per round, 3 rounds; medians of the rounds)
//
// Build it in Release (build-release/) for figures worth comparing. Needs hyperfine, lsof, ss
// (iproute2), top (procps) and dash; scripts/setup installs them.

#include "CpuClock.h"
#include "engine/ai/AIProcesses.h"
#include "engine/common/Format.h"
#include "platform/ListeningSockets.h"
#include "platform/ToolRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Builds a crowded process scene, prints one sample of it, then times four in-process ways of
// gathering the AI facts against three external commands. Refreshing, lsofFields and procFields
// supply the work that perCall turns into a Cost, and hyperfine returns the same Cost for the
// tools, so both kinds share one table of seven slots. The scene has to stand before the first
// sample and lives until main returns, when its destructor ends and reaps the children. After the
// timing, the port sets of three sources are compared and the busy process's CPU is checked
// against top.
const char* const psCommand = "ps -eo pid,ppid,uid,lstart,rss,time,args";
const char* const lsofCommand = "lsof -nP -iTCP -sTCP:LISTEN -F pcn";
const char* const ssCommand = "ss -Hltnp";

// Milliseconds for a single call or run, not for a whole round, so that figures from perCall and
// from hyperfine can be divided by each other.
struct Cost {
    double wallMs = 0;
    double cpuMs = 0;
};

// Wall and CPU time (this process and the tools it ran) per call of `work`.
template <typename Work> Cost perCall(int calls, Work work)
{
    const double wall = CpuClock::seconds(CLOCK_MONOTONIC);
    // Children count here only once they have been waited for. A tool run and reaped inside `work`
    // is therefore included, while the scene's busy loop, still running, adds nothing. CPU spent
    // by children reaped earlier is in both readings and cancels out.
    const double cpu = CpuClock::seconds(CLOCK_PROCESS_CPUTIME_ID) + CpuClock::childrenCpuSeconds();
    for (int i = 0; i < calls; ++i)
        work();
    // The start values are subtracted and the difference is spread over the calls: 0.6 s of wall
    // time over 30 calls gives 20 ms. `calls` must be at least 1, which main ensures.
    return {(CpuClock::seconds(CLOCK_MONOTONIC) - wall) * 1000 / calls,
            (CpuClock::seconds(CLOCK_PROCESS_CPUTIME_ID) + CpuClock::childrenCpuSeconds() - cpu) * 1000 / calls};
}

// Starts a program with its output thrown away, in a process group of its own so that what it
// starts in turn can be ended with it; it dies with this process.
pid_t start(const std::vector<QByteArray>& argv)
{
    const pid_t pid = fork();
    if (pid == 0) {
        // The child becomes leader of a group whose id is its own pid, which is why `kill(-pid,
        // ...)` elsewhere reaches it together with its descendants.
        setpgid(0, 0);
        // This setting survives execvp but is not inherited by processes the child forks later;
        // those are reached through the group instead.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        // execvp wants an array of mutable pointers ended by a null. The pointers borrow the bytes
        // of `argv`, which stay alive in the child's copy of the memory until the new program
        // replaces it.
        std::vector<char*> args;
        for (const QByteArray& arg : argv)
            args.push_back(const_cast<char*>(arg.constData()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp failed. _exit skips the exit handlers and the flushing of
        // output buffers copied from the parent, which would otherwise run or print twice.
        _exit(127);
    }
    return pid;
}

// A child that listens on `port` (0: any) of the loopback address or of every interface, and
// the port it got; 0 when it could not listen.
std::pair<pid_t, int> listener(bool everywhere, int port)
{
    // The pipe brings the port number back from the child; the parent's read also makes it wait
    // until the child is listening or has given up.
    int channel[2];
    if (pipe(channel) != 0)
        return {0, 0};
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(channel[0]);
        sockaddr_in6 address {};
        address.sin6_family = AF_INET6;
        address.sin6_port = htons(quint16(port));
        address.sin6_addr = in6addr_any;
        const int fd = socket(AF_INET6, SOCK_STREAM, 0);
        if (!everywhere)
            inet_pton(AF_INET6, "::ffff:127.0.0.1", &address.sin6_addr);
        const int reuse = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
        int got = 0;
        socklen_t length = sizeof address;
        // With port 0 the kernel picks a free port at bind, so getsockname has to read back which
        // one. The chain stops at the first failing step and leaves `got` at 0, the value that
        // reports failure.
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd, 8) == 0
            && getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            got = ntohs(address.sin6_port);
        (void)!write(channel[1], &got, sizeof got);
        close(channel[1]);
        if (got)
            pause();
        _exit(0);
    }
    // The parent gives up its write end before reading. Otherwise a child that died without
    // writing would leave the read blocked, since the pipe would still have an open writer; as it
    // is, the read ends and `got` stays 0.
    close(channel[1]);
    int got = 0;
    (void)!read(channel[0], &got, sizeof got);
    close(channel[0]);
    return {pid, got};
}

// Creates the missing parent folders first, so `path` must contain a slash. The scripts need no
// execute permission because a copy of dash reads them as its argument.
void writeScript(const QString& path, const QByteArray& text)
{
    QDir().mkpath(path.left(path.lastIndexOf('/')));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text);
}

// The process groups started, for a signal handler to end when the benchmark is interrupted.
std::vector<pid_t> groups;

// Runs as a signal handler, so it keeps to kill and _exit, which are allowed there. Before build
// has filled `groups` the loop does nothing, and the children end through their parent-death
// signal.
void endGroups(int)
{
    for (const pid_t pid : groups)
        kill(-pid, SIGKILL);
    _exit(1);
}

// The processes the figures are taken on.
struct Scene {
    // Members are destroyed after the destructor's body, so the folder is removed once the
    // processes running from it are dead.
    QTemporaryDir folder;
    std::vector<pid_t> children;
    pid_t busy = 0;

    bool build(const QString& dash)
    {
        // Copies of dash named like a tool, a launcher and a server runtime: the sampler names
        // processes after their executable.
        const QString bin = folder.path() + "/bin/";
        QDir().mkpath(bin);
        for (const char* name : {"ollama", "claude", "npx", "node"}) {
            if (!QFile::copy(dash, bin + name))
                return false;
            QFile(bin + name).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        }
        const QByteArray root = QFile::encodeName(folder.path());
        // The chain is claude reading claude-main, which runs npx on run-npx, which runs node on
        // index.js. Each of the three is a copy of dash, so the process table shows a tool, a
        // launcher and a server with realistic command lines, though a shell does the work.
        writeScript(folder.path() + "/claude-main",
                    root + "/bin/npx " + root + "/run-npx @modelcontextprotocol/server-demo\n");
        writeScript(folder.path() + "/run-npx",
                    root + "/bin/node " + root + "/node_modules/mcp-server-demo/dist/index.js --stdio\n");
        // Shell text in spite of its name: the `node` that reads it is dash, and the sleep keeps
        // the chain alive during the measurements.
        writeScript(folder.path() + "/node_modules/mcp-server-demo/dist/index.js", "sleep 600\n");

        // Room for the 1,004 children started below (1,000 sleepers, two tools, two listeners), so
        // that the later copy into `groups` needs no new allocation while a handler may run.
        groups.reserve(1010);
        std::signal(SIGINT, endGroups);
        std::signal(SIGTERM, endGroups);
        for (int i = 0; i < 1000; ++i)
            children.push_back(start({"sleep", "600"}));
        // The loop uses shell builtins alone, so the CPU time is charged to this one pid, the one
        // compareWithTop looks up.
        busy = start({QFile::encodeName(bin + "ollama"), "-c", "while :; do :; done"});
        children.push_back(busy);
        children.push_back(start({QFile::encodeName(bin + "claude"), root + "/claude-main"}));
        for (const auto& [everywhere, port] : {std::pair {false, 0}, std::pair {true, 7860}}) {
            auto [pid, got] = listener(everywhere, port);
            // A fixed port may already be taken. For 7860 a result of 0 leads to a second try with
            // any port; the first pair asked for any port to begin with and is not retried.
            if (!got && port)
                std::tie(pid, got) = listener(everywhere, 0);
            children.push_back(pid);
        }
        groups = children;
        // Gives the children time to get past fork and execvp. Until then a child still looks like
        // the benchmark itself, not like the program it is to become.
        QThread::msleep(500);
        return true;
    }

    ~Scene()
    {
        // All groups are killed before the first wait, so the children end side by side. waitpid
        // then reaps the direct children, which are the ones this process can wait for.
        for (const pid_t pid : children)
            kill(-pid, SIGKILL);
        for (const pid_t pid : children)
            waitpid(pid, nullptr, 0);
    }
};

QString bindName(AIServer::Bind bind)
{
    switch (bind) {
    case AIServer::Bind::local:
        return "local";
    case AIServer::Bind::network:
        return "network";
    case AIServer::Bind::all:
        return "all";
    }
    return {};
}

void printSample(const AILiveSample& sample)
{
    // The casts to int cut the fraction off instead of rounding: 99.7 prints as 99.
    std::printf("== One sample: %s, %d%% CPU ==\n", qPrintable(Format::bytes(sample.memory)), int(sample.cpu));
    for (const AIProcessGroup& group : sample.groups)
        std::printf("  %s %s x%d  %d%%  %s  [%s]\n", group.role == AIProcessGroup::Role::mcp ? "MCP " : "tool",
                    qPrintable(group.title), group.count, int(group.cpu), qPrintable(Format::bytes(group.memory)),
                    qPrintable(group.detail));
    for (const AIServer& server : sample.servers)
        std::printf("  :%d %s (pid %d) %s %s ai=%s\n", server.port, qPrintable(server.process), server.pid,
                    qPrintable(server.label), qPrintable(bindName(server.bind)), server.isAI ? "true" : "false");
}

// A sampler whose clock moves 3 s per refresh, as the screen's timer does, so that no refresh
// waits: the figures are the work alone.
class Refreshing {
public:
    // The clock callback captures `this`, so the object has to stay where it was built. The second
    // callback replaces the sampler's wait with nothing. Without ports, a lister returning no
    // bytes keeps port work out of the figure.
    explicit Refreshing(bool withPorts)
        : sampler_([this] { return clock_; }, [](quint64) {},
                   withPorts ? AILiveSampler::Listeners() : AILiveSampler::Listeners([] { return QByteArray(); }))
    {
        refresh(); // the first reads every command line worth reading
    }
    void refresh()
    {
        // The clock moves before the sample, so the sampler sees 3 s since the previous one; CPU
        // shares computed over this invented span are not meant to be read.
        clock_ += 3'000'000'000ull;
        sampler_.sample();
    }

private:
    // In nanoseconds, and declared before `sampler_` so that it already has its value when the
    // sampler, which reads it through the callback, is constructed.
    quint64 clock_ = 1'000'000'000'000ull;
    AILiveSampler sampler_;
};

// The listening ports as lsof prints them, and as the kernel's tables give them.
QByteArray lsofFields()
{
    // Splitting at blanks works because no argument of the command contains one. hyperfine gets
    // the same string, so both sides time the same lsof call.
    return Platform::runToolStandardOutput(QString::fromLatin1(lsofCommand).split(' ')).bytes;
}

QByteArray procFields()
{
    return Platform::listeningTcpFields().value_or(QByteArray());
}

// Runs the fields through the same parser that the timed rounds use. The ids must have the
// "pid:port" form that ssPidPorts builds, or the final comparison of the sets could not match.
QSet<QString> pidPorts(const QByteArray& fields)
{
    QSet<QString> set;
    for (const AIServer& server : AILiveSampler::servers(fields, {}, {}))
        set.insert(server.id());
    return set;
}

// "LISTEN 0 128 127.0.0.1:8080 0.0.0.0:* users:(("node",pid=12,fd=3),...)"
QSet<QString> ssPidPorts(const QByteArray& output)
{
    static const QRegularExpression pid(QStringLiteral("pid=(\\d+)"));
    QSet<QString> set;
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Without a sixth column ss names no process for the socket, so there is no pid to
        // compare.
        if (fields.size() < 6)
            continue;
        // The last colon is the one before the port, also for IPv6: "[::]:7860" gives 7860.
        const QByteArray port = fields[3].mid(fields[3].lastIndexOf(':') + 1);
        // A process name may contain blanks, so the columns from the sixth on are joined again
        // before the search. A socket shared by pids 12 and 13 on port 8080 yields both 12:8080
        // and 13:8080.
        for (auto match = pid.globalMatch(QString::fromUtf8(fields.mid(5).join(' '))); match.hasNext();)
            set.insert(match.next().captured(1) + ':' + QString::fromLatin1(port));
    }
    return set;
}

QByteArray output(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
    return process.readAllStandardOutput();
}

struct Peer {
    QString name;
    Cost cost;
};

// Mean wall and CPU time of one run of each peer command, from hyperfine.
std::optional<QList<Peer>> hyperfine(int runs, const QString& json)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -N runs the commands without a shell, which keeps shell startup out of the figures. The
    // order ps, lsof, ss matters: main picks the results by position.
    process.start("hyperfine",
                  {"-N", "--style", "none", "--warmup", "3", "--runs", QString::number(runs), "--export-json", json,
                   "-n", "ps", psCommand, "-n", "lsof", lsofCommand, "-n", "ss", ssCommand});
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return std::nullopt;
    QFile file(json);
    file.open(QIODevice::ReadOnly);
    QList<Peer> peers;
    for (const QJsonValue result : QJsonDocument::fromJson(file.readAll())["results"].toArray()) {
        const QJsonObject row = result.toObject();
        // hyperfine reports seconds: a mean of 0.012 becomes 12 ms. User and system time are added
        // to match what perCall measures.
        peers.append({row["command"].toString(),
                      {row["mean"].toDouble() * 1000, (row["user"].toDouble() + row["system"].toDouble()) * 1000}});
    }
    return peers;
}

// Sorts its own copy and takes the element at size / 2: the middle of three rounds, the upper of
// the two middle ones for an even count. The list must not be empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The busy process's CPU over one 3 s span, as the sampler and as top read it.
void compareWithTop(pid_t busy)
{
    QProcess top;
    // top's first report does not cover the chosen interval; the second, 3 s later, does, hence
    // two iterations.
    top.start("top", {"-b", "-d", "3", "-n", "2", "-w", "200", "-p", QString::number(busy)});
    top.waitForStarted();
    QElapsedTimer elapsed;
    elapsed.start();
    AILiveSampler sampler(nullptr, nullptr, [] { return QByteArray(); });
    sampler.sample();
    // The time the first sample took is taken off, so that both spans end together: after 40 ms,
    // 2,960 ms remain. The lower bound of 0 keeps a negative rest from becoming a huge unsigned
    // sleep.
    QThread::msleep(quint64(std::max<qint64>(0, 3000 - elapsed.elapsed())));
    std::optional<double> ours;
    for (const AIProcessGroup& group : sampler.sample().groups) {
        if (group.id == "tool:ollama")
            ours = group.cpu;
    }
    top.waitForFinished(-1);
    std::optional<double> theirs;
    for (const QByteArray& line : top.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Column 8, counted from 0, is %CPU in top's default layout. Both reports contain a
        // matching row, and the later one overwrites the earlier.
        if (fields.size() > 8 && fields[0] == QByteArray::number(busy))
            theirs = fields[8].toDouble(); // the last report: the 3 s span
    }
    if (!ours || !theirs) {
        std::printf("busy process: not found (%s)\n", ours ? "top" : "sampler");
        return;
    }
    std::printf("busy process CPU over 3 s: sampler %.1f %%, top %.1f %%: %s (within 5 points)\n", *ours, *theirs,
                std::abs(*ours - *theirs) <= 5 ? "met" : "NOT MET");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to 1, so perCall does not divide by zero.
    const int refreshes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const QString dash = QStandardPaths::findExecutable("dash");
    for (const char* tool : {"hyperfine", "lsof", "ss", "top", "ps"}) {
        if (QStandardPaths::findExecutable(tool).isEmpty() || dash.isEmpty()) {
            std::fprintf(stderr, "ai_live: needs %s (scripts/setup installs it)\n", dash.isEmpty() ? "dash" : tool);
            return 1;
        }
    }
    Scene scene;
    if (!scene.build(dash)) {
        std::fprintf(stderr, "ai_live: could not build the scene in %s\n", qPrintable(scene.folder.path()));
        return 1;
    }
    const int processes = int(QDir("/proc").entryList({"[0-9]*"}, QDir::Dirs).size());
    std::printf("%d processes, %d refreshes per round, 3 rounds (medians)\n\n", processes, refreshes);

    AILiveSampler first;
    printSample(first.sample());
    std::printf("\n");

    // Both are built before the rounds, so their costlier first refresh stays outside the timing.
    Refreshing processSide(false), whole(true);
    std::vector<double> oursToPs, wholeToPeers, procToSs;
    // The slot numbers tie three places together: the pairs filled in each round, the `names`
    // table, and `costs[3]`, which the share of one core is computed from.
    std::vector<Cost> costs[7];
    for (int round = 0; round < 3; ++round) {
        const Cost side = perCall(refreshes, [&] { processSide.refresh(); });
        const Cost lsof = perCall(refreshes, [] { AILiveSampler::servers(lsofFields(), {}, {}); });
        const Cost proc = perCall(refreshes, [] { AILiveSampler::servers(procFields(), {}, {}); });
        const Cost all = perCall(refreshes, [&] { whole.refresh(); });
        const std::optional<QList<Peer>> peers = hyperfine(refreshes, scene.folder.path() + "/hyperfine.json");
        if (!peers || peers->size() != 3) {
            std::fprintf(stderr, "ai_live: hyperfine failed\n");
            return 1;
        }
        const Cost ps = peers->at(0).cost, lsofPeer = peers->at(1).cost, ss = peers->at(2).cost;
        for (const auto& [slot, cost] :
             {std::pair {0, side}, {1, lsof}, {2, proc}, {3, all}, {4, ps}, {5, lsofPeer}, {6, ss}})
            costs[slot].push_back(cost);
        // Ratios are formed within a round and their median is taken afterwards, so a slow spell
        // of the machine tends to weigh on both sides of a ratio.
        oursToPs.push_back(side.wallMs / ps.wallMs);
        wholeToPeers.push_back(all.wallMs / (ps.wallMs + lsofPeer.wallMs));
        procToSs.push_back(proc.wallMs / ss.wallMs);
    }

    const char* names[7] = {"brimwick: process side (no ports)",
                            "brimwick: ports through lsof",
                            "brimwick: ports through /proc",
                            "brimwick: whole refresh (processes + /proc)",
                            psCommand,
                            lsofCommand,
                            ssCommand};
    std::printf("%-46s %10s %10s\n", "per refresh or run (hyperfine for the tools)", "wall ms", "CPU ms");
    for (int slot = 0; slot < 7; ++slot) {
        std::vector<double> wall, cpu;
        for (const Cost& cost : costs[slot]) {
            wall.push_back(cost.wallMs);
            cpu.push_back(cost.cpuMs);
        }
        std::printf("%-46s %10.2f %10.2f\n", names[slot], median(wall), median(cpu));
    }
    const double side = median(oursToPs), all = median(wholeToPeers), proc = median(procToSs);
    std::printf("\nprocess side / ps          = %.2f (target <= 0.50: %s)\n", side, side <= 0.5 ? "met" : "NOT MET");
    std::printf("whole refresh / (ps+lsof) = %.2f (target <= 0.60: %s)\n", all, all <= 0.6 ? "met" : "NOT MET");
    std::printf("/proc ports / ss          = %.2f (target <= 1.00: %s)\n", proc, proc <= 1.0 ? "met" : "NOT MET");
    std::vector<double> wholeCpu;
    for (const Cost& cost : costs[3])
        wholeCpu.push_back(cost.cpuMs);
    // CPU milliseconds over the 3,000 ms between refreshes: 30 ms would be 1 %.
    std::printf("a whole refresh every 3 s takes %.2f %% of one core\n\n", median(wholeCpu) / 3000 * 100);

    const QSet<QString> lsofSet = pidPorts(lsofFields());
    const QSet<QString> procSet = pidPorts(procFields());
    const QSet<QString> ssSet = ssPidPorts(output("ss", {"-Hltnp"}));
    std::printf("pid:port sets (listeners with a visible process): lsof %lld, /proc %lld, ss %lld: %s\n",
                qint64(lsofSet.size()), qint64(procSet.size()), qint64(ssSet.size()),
                lsofSet == procSet && procSet == ssSet ? "the same" : "DIFFERENT");
    if (lsofSet != procSet || procSet != ssSet) {
        for (const auto& [name, set] : {std::pair {"lsof", lsofSet}, {"/proc", procSet}, {"ss", ssSet}})
            std::printf("  %s: %s\n", name, qPrintable(QStringList(set.values()).join(' ')));
    }

    compareWithTop(scene.busy);
    return 0;
}
