// Times a full measurement of the cleanup catalog (every Engine::scanSize) on a synthetic
// home against `du -sk` of the same paths, run side by side, and prints the ratio and the
// number of processes each side starts.
//
//   catalog_scan [rounds]     (default 7; the median of the rounds is compared)

#include "engine/clean/CatalogProbes.h"
#include "engine/clean/Engine.h"
#include "engine/projects/ProjectDiscovery.h"
#include "models/Catalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Counts the files made by writeFiles only; the empty package.json files are not in it.
int filesWritten = 0;

// Spreads the files over subfolders of perFolder files each, while the file number runs on across
// them. With 150 files at 30 a folder, file 31 is "d1/f31" and the folders are d0 to d4.
void writeFiles(const QString& folder, int count, int perFolder = 100)
{
    for (int i = 0; i < count; ++i) {
        const QString dir = folder + QStringLiteral("/d%1").arg(i / perFolder);
        // The first file of each subfolder creates it, missing parents included; buildHome relies
        // on this for the project folders.
        if (i % perFolder == 0)
            QDir().mkpath(dir);
        const QByteArray file = QFile::encodeName(dir + QStringLiteral("/f%1").arg(i));
        const int fd = open(file.constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
        // Sizes repeat by a fixed rule and lie between 100 and 999 bytes: file 1 has 137 bytes,
        // file 30 has 310.
        const QByteArray data(100 + (i * 37) % 900, 'x');
        if (fd < 0 || write(fd, data.constData(), data.size()) != data.size()) {
            std::perror(file.constData());
            std::exit(1);
        }
        close(fd);
        ++filesWritten;
    }
}

// At least 100 projects with dependencies and build output, and 100k files of caches spread
// over the catalog's folders.
void buildHome(const QString& home)
{
    // Makes 120 projects in six groups of 20. All have 208 counted files; 30 of them get 20 more
    // in .dart_tool and 24 get 20 more in .gradle, 26,040 in all. The cache folders below add
    // 100,010, so 126,050 files are reported.
    for (int p = 0; p < 120; ++p) {
        const QString project = home + QStringLiteral("/code/group%1/project%2").arg(p % 6).arg(p);
        writeFiles(project + QStringLiteral("/src"), 8);
        // Must come after the src files, whose writing creates the project folder; QFile would not
        // create it.
        QFile(project + QStringLiteral("/package.json")).open(QIODevice::WriteOnly);
        writeFiles(project + QStringLiteral("/node_modules"), 150, 30);
        writeFiles(project + QStringLiteral("/node_modules/dep/node_modules"), 30);
        writeFiles(project + QStringLiteral("/build"), 20);
        if (p % 4 == 0)
            writeFiles(project + QStringLiteral("/.dart_tool"), 20);
        if (p % 5 == 0)
            writeFiles(project + QStringLiteral("/android/.gradle"), 20);
    }
    writeFiles(home + QStringLiteral("/.gradle/caches"), 25'000);
    writeFiles(home + QStringLiteral("/Library/Developer/Xcode/DerivedData"), 20'000);
    writeFiles(home + QStringLiteral("/Library/Caches/Google/Chrome"), 15'000);
    for (int app = 0; app < 10; ++app)
        writeFiles(home + QStringLiteral("/Library/Application Support/App%1/Cache").arg(app), 2'000);
    writeFiles(home + QStringLiteral("/Library/Caches/JetBrains"), 10'000);
    writeFiles(home + QStringLiteral("/.local/share/Trash/files"), 5'000);
    // Two version folders side by side, the older with 5,000 files and the newer with 10, so
    // leaving out the newest one still leaves nearly all the files to measure.
    writeFiles(home + QStringLiteral("/Library/Android/sdk/ndk/25.2.9519653"), 5'000);
    writeFiles(home + QStringLiteral("/Library/Android/sdk/ndk/27.0.12077973"), 10);
}

// The folders each task's measurement hands to `du`, found the way scanSize finds them.
QStringList measuredPaths(const CleanupTask& task)
{
    // Picks the path lookup by the task's kind at compile time. The last branch takes whatever
    // kind is not named above it, so a new kind without root, subpaths and exclude fails to
    // compile here until it gets its own branch.
    QStringList paths = std::visit(
        [](const auto& kind) -> QStringList {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, TaskKind::DirectoryContents>)
                return kind.paths;
            else if constexpr (std::is_same_v<Kind, TaskKind::FindAndRemove>)
                return Engine::findDirectories(kind.root, kind.dirNames);
            else if constexpr (std::is_same_v<Kind, TaskKind::Commands>)
                return kind.scanPaths;
            else if constexpr (std::is_same_v<Kind, TaskKind::AllButNewest>)
                return Engine::allButNewestDirs(kind.parent);
            else if constexpr (std::is_same_v<Kind, TaskKind::ProjectSweep>)
                return Engine::findDirectories(Engine::discoverProjectRoots(false), kind.dirNames);
            else
                return Engine::sweepTargets(kind.root, kind.subpaths, kind.exclude);
        },
        task.kind);
    // Drops paths that do not exist in this home, so du is not started on them. A task may end up
    // with an empty list.
    paths.erase(std::remove_if(paths.begin(), paths.end(), [](const QString& p) { return !QFileInfo::exists(p); }),
                paths.end());
    return paths;
}

// Measures the tasks one after the other and returns seconds. The total starts from 0 on each
// call, so it holds the bytes of the latest round and not a sum over rounds.
double catalogSeconds(const QList<CleanupTask>& catalog, qint64* total)
{
    QElapsedTimer timer;
    timer.start();
    *total = 0;
    for (const CleanupTask& task : catalog)
        *total += Engine::scanSize(task);
    return timer.nsecsElapsed() / 1e9;
}

// Starts one du per list and waits for it before the next, so the time includes the process starts
// and their number equals the number of lists. The output is read and dropped.
double duSeconds(const QList<QStringList>& pathLists)
{
    QElapsedTimer timer;
    timer.start();
    for (const QStringList& paths : pathLists) {
        QProcess du;
        du.start(QStringLiteral("/usr/bin/du"), QStringList {QStringLiteral("-sk")} + paths);
        du.waitForFinished(-1);
        du.readAllStandardOutput();
    }
    return timer.nsecsElapsed() / 1e9;
}

// Expects at least one value; with an even count it takes the upper of the two middle ones.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Runs one catalog measurement with wrappers in front of `du` and `find` that note each start.
int processesStarted(const QList<CleanupTask>& catalog, const QString& scratch)
{
    const QString tools = scratch + QStringLiteral("/counting-tools");
    const QString log = scratch + QStringLiteral("/started.log");
    QDir().mkpath(tools);
    for (const char* tool : {"du", "find"}) {
        QFile script(tools + QLatin1Char('/') + QLatin1String(tool));
        script.open(QIODevice::WriteOnly);
        // The wrapper adds one line to the log and then replaces itself with the real tool,
        // passing all arguments on, so the measurement still gets the real output.
        script.write(QStringLiteral("#!/bin/sh\necho %1 >> '%2'\nexec /usr/bin/%1 \"$@\"\n").arg(tool, log).toUtf8());
        // Without the execute permission the wrapper could not be started. The file is closed at
        // the end of each loop pass, so its text is on disk before the measurement runs.
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }
    Platform::setToolFolderForTesting(tools);
    qint64 total = 0;
    catalogSeconds(catalog, &total);
    Platform::setToolFolderForTesting(QString());
    QFile started(log);
    started.open(QIODevice::ReadOnly);
    // One line per start makes the newline count the number of processes. If no wrapper ran there
    // is no log, the open fails and the count is 0.
    return int(started.readAll().count('\n'));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 7;

    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 1;
    const QString home = scratch.path() + QStringLiteral("/home");
    // Set before the catalog is built, with the XDG folders too, since values inherited from the
    // user's session could point outside the synthetic home.
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home + QStringLiteral("/.cache")));

    std::printf("building a synthetic home in %s ...\n", qPrintable(home));
    buildHome(home);
    const QList<CleanupTask> catalog = Catalog::build(Engine::catalogProbes());
    QElapsedTimer discovery;
    discovery.start();
    // Timed on its own and reported on the last line; the roots themselves serve only for the
    // printed count.
    const QStringList roots = Engine::discoverProjectRoots(true);
    const double discoverySeconds = discovery.nsecsElapsed() / 1e9;

    QList<QStringList> pathLists;
    QStringList ids;
    int pathCount = 0;
    for (const CleanupTask& task : catalog) {
        const QStringList paths = measuredPaths(task);
        ids.append(task.id + QStringLiteral(" (%1)").arg(paths.size()));
        pathCount += paths.size();
        // An empty list is left out because du without a path measures the current folder. The
        // task still appears in the printed names, with a count of 0.
        if (!paths.isEmpty())
            pathLists.append(paths);
    }
    std::printf("%d files, %lld project roots, %d measured paths\n", filesWritten, qlonglong(roots.size()), pathCount);
    std::printf("tasks (paths): %s\n", qPrintable(ids.join(QStringLiteral(", "))));

    qint64 total = 0;
    catalogSeconds(catalog, &total); // warm the caches of both sides
    duSeconds(pathLists);
    QList<double> ours;
    QList<double> floor;
    // The two sides alternate, so a slow spell of the machine falls on both and distorts the ratio
    // less.
    for (int round = 0; round < rounds; ++round) {
        ours.append(catalogSeconds(catalog, &total));
        floor.append(duSeconds(pathLists));
    }
    const double oursMedian = median(ours);
    const double floorMedian = median(floor);
    std::printf("catalog measurement (every scanSize): %.1f ms median of %d, %lld bytes found\n", oursMedian * 1e3,
                rounds, qlonglong(total));
    std::printf("du -sk of the same paths:             %.1f ms median of %d\n", floorMedian * 1e3, rounds);
    std::printf("ratio: %.2fx the du floor (target 1.30x)\n", oursMedian / floorMedian);
    // The counting pass happens here, after the timed rounds, so the extra shell in front of each
    // tool does not slow the measured times.
    std::printf("processes started: %d by the catalog measurement, %lld by du -sk\n",
                processesStarted(catalog, scratch.path()), qlonglong(pathLists.size()));
    std::printf("project discovery before the scan (one find): %.1f ms\n", discoverySeconds * 1e3);
    return 0;
}
