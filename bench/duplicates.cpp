// Times the duplicate search of ~/Downloads and ~/Desktop against `jdupes` on the same two
// folders, run side by side with warm caches, and prints the ratios. The search also names each
// group by the MD5 of its content, which jdupes does not: `md5sum` of one file of each group is
// timed beside them for that part. Both must find the same sets of files.
//
//   duplicates [rounds]              (default 5; the medians of the rounds are compared)
//   taskset -c N duplicates [rounds] (pinned to one CPU: the target counts md5sum in)
//
// Targets: on one CPU at most 1.00x jdupes + md5sum; on several at most 1.00x jdupes.

#include "engine/disk/Duplicates.h"
#include "CpuClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sched.h>
#include <vector>

namespace {

void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

QByteArray randomBytes(qint64 size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray data(size, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32*>(data.data()), size / 4);
    return data;
}

// Many files that share their size (photos from one camera, exports of one template), some of
// them true copies, and a few large copies; the rest differ only in their middle or end.
void buildFolders(const QString& home, qint64& totalBytes, int& fileCount)
{
    const QString downloads = home + QStringLiteral("/Downloads");
    const QString desktop = home + QStringLiteral("/Desktop");
    QDir().mkpath(downloads);
    QDir().mkpath(desktop);
    auto add = [&](const QString& path, const QByteArray& data) {
        writeFile(path, data);
        totalBytes += data.size();
        ++fileCount;
    };
    for (int size = 0; size < 40; ++size) {
        const qint64 bytes = 200'000 + size * 4096;
        const QByteArray base = randomBytes(bytes, 1000 + size);
        for (int variant = 0; variant < 30; ++variant) {
            QByteArray data = base;
            if (variant % 3 != 0) // two of three differ from the base somewhere after the start
                data[bytes / 2 + variant] = static_cast<char>(data[bytes / 2 + variant] ^ 0x5a);
            const QString folder = variant % 2 ? desktop : downloads;
            add(folder + QStringLiteral("/photo-%1-%2.jpg").arg(size).arg(variant), data);
        }
    }
    for (int large = 0; large < 3; ++large) {
        const QByteArray data = randomBytes(60'000'000, 77 + large);
        add(downloads + QStringLiteral("/installer-%1.dmg").arg(large), data);
        add(desktop + QStringLiteral("/installer-%1 copy.dmg").arg(large), data);
    }
    for (int unique = 0; unique < 500; ++unique)
        add(downloads + QStringLiteral("/note-%1.pdf").arg(unique), randomBytes(100'000 + unique * 8, unique));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Cost {
    double wallMs = 0;
    double cpuMs = 0;
};

// Wall and CPU time (of this process, or of the children it waited for) of `work`.
template <typename Work> Cost timed(bool children, Work work)
{
    const auto cpu = [children] {
        return children ? CpuClock::childrenCpuSeconds() : CpuClock::seconds(CLOCK_PROCESS_CPUTIME_ID);
    };
    const double wall = CpuClock::seconds(CLOCK_MONOTONIC);
    const double cpuBefore = cpu();
    work();
    return {(CpuClock::seconds(CLOCK_MONOTONIC) - wall) * 1000, (cpu() - cpuBefore) * 1000};
}

QByteArray runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s did not run: %s\n", qPrintable(program), qPrintable(process.errorString()));
        std::exit(1);
    }
    return process.readAllStandardOutput();
}

using Sets = QSet<QStringList>;

// jdupes -q prints each set of duplicates as one path a line, sets apart by an empty line.
Sets jdupesSets(const QByteArray& output)
{
    Sets sets;
    QStringList current;
    QList<QByteArray> lines = output.split('\n');
    lines.append(QByteArray()); // the last set may end without an empty line
    for (const QByteArray& line : std::as_const(lines)) {
        if (!line.isEmpty()) {
            current.append(QString::fromLocal8Bit(line));
            continue;
        }
        if (!current.isEmpty()) {
            current.sort();
            sets.insert(current);
        }
        current.clear();
    }
    return sets;
}

Sets ourSets(const QList<DuplicateGroup>& groups)
{
    Sets sets;
    for (const DuplicateGroup& group : groups) {
        QStringList paths;
        for (const LargeFile& file : group.files)
            paths.append(file.path);
        paths.sort();
        sets.insert(paths);
    }
    return sets;
}

void print(const char* name, const std::vector<Cost>& costs)
{
    std::vector<double> wall, cpu;
    for (const Cost& cost : costs) {
        wall.push_back(cost.wallMs);
        cpu.push_back(cost.cpuMs);
    }
    std::printf("  %-40s %9.1f %9.1f\n", name, median(wall), median(cpu));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    QTemporaryDir root;
    const QString home = root.path();
    qint64 totalBytes = 0;
    int fileCount = 0;
    buildFolders(home, totalBytes, fileCount);
    qputenv("HOME", home.toLocal8Bit());
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int cpus = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 0;
    std::printf("folders: %d files, %.0f MB in ~/Downloads and ~/Desktop; %d CPUs allowed (taskset pins them)\n",
                fileCount, totalBytes / 1e6, cpus);

    const QStringList jdupesArguments {QStringLiteral("-q"), home + QStringLiteral("/Downloads"),
                                       home + QStringLiteral("/Desktop")};
    QList<DuplicateGroup> groups;
    QByteArray jdupesOutput;
    std::vector<Cost> ours, theirs, digests;
    std::vector<double> toJdupes, toJdupesAndDigests, cpuToJdupesAndDigests;
    for (int round = 0; round <= rounds; ++round) {
        const Cost ourCost = timed(false, [&] { groups = Engine::findDuplicateGroups(Engine::duplicateMinBytes); });
        const Cost theirCost = timed(true, [&] { jdupesOutput = runTool(QStringLiteral("jdupes"), jdupesArguments); });
        // The group ids are MD5 digests, which jdupes does not compute: md5sum of one file of
        // each group stands for that part of the work.
        QStringList firsts;
        for (const DuplicateGroup& group : std::as_const(groups))
            firsts.append(group.files.first().path);
        const Cost digestCost = timed(true, [&] { runTool(QStringLiteral("md5sum"), firsts); });
        if (round == 0) // the first round only warms the caches
            continue;
        ours.push_back(ourCost);
        theirs.push_back(theirCost);
        digests.push_back(digestCost);
        toJdupes.push_back(ourCost.wallMs / theirCost.wallMs);
        toJdupesAndDigests.push_back(ourCost.wallMs / (theirCost.wallMs + digestCost.wallMs));
        cpuToJdupesAndDigests.push_back(ourCost.cpuMs / (theirCost.cpuMs + digestCost.cpuMs));
    }
    const Sets found = ourSets(groups);
    const Sets expected = jdupesSets(jdupesOutput);
    std::printf("groups found: brimwick %lld, jdupes %lld: %s\n", qint64(found.size()), qint64(expected.size()),
                found == expected ? "the same files" : "DIFFERENT");
    std::printf("medians of %d rounds, ms:                   wall       CPU\n", rounds);
    print("brimwick", ours);
    print("jdupes -q", theirs);
    print("md5sum of one file per group", digests);
    const double plain = median(toJdupes);
    const double withDigests = median(toJdupesAndDigests);
    std::printf("ratio brimwick/jdupes (wall):              %.2fx%s\n", plain,
                cpus == 1          ? ""
                    : plain <= 1.0 ? " (target on several CPUs: at most 1.00x: met)"
                                   : " (target on several CPUs: at most 1.00x: NOT MET)");
    std::printf("ratio brimwick/(jdupes + md5sum) (wall):   %.2fx%s\n", withDigests,
                cpus != 1                ? ""
                    : withDigests <= 1.0 ? " (target on one CPU: at most 1.00x: met)"
                                         : " (target on one CPU: at most 1.00x: NOT MET)");
    // On one CPU the work is all there is to compare, and CPU time is less skewed by a busy
    // machine than wall time.
    if (cpus == 1)
        std::printf("ratio brimwick/(jdupes + md5sum) (CPU):    %.2fx\n", median(cpuToJdupesAndDigests));
    return found == expected ? 0 : 2;
}
