// Times a project scan (AppState::scanProjects, start to end, with the Projects screen shown
// offscreen) on a generated home of 300 projects against `du -sk` run side by side: once per
// project folder, one after another (the target), and once per folder the scan sizes (each
// build-output folder and each project, for comparison). Prints the ratios, the processes each
// side starts and the longest stall of the main thread while the scan runs.
//
//   project_scan [rounds]     (default 3; the median of the rounds is compared)

#include "app/AppState.h"
#include "engine/clean/Engine.h"
#include "engine/clean/ProjectScan.h"
#include "ui/Theme.h"
#include "ui/components/kit/Transition.h"
#include "ui/screens/projects/ProjectsView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

int filesWritten = 0;

void writeFiles(const QString& folder, int count, int perFolder)
{
    for (int i = 0; i < count; ++i) {
        const QString dir = folder + QStringLiteral("/d%1").arg(i / perFolder);
        if (i % perFolder == 0)
            QDir().mkpath(dir);
        const QByteArray file = QFile::encodeName(dir + QStringLiteral("/f%1.js").arg(i));
        const int fd = open(file.constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
        const QByteArray data(100 + (i * 37) % 900, 'x');
        if (fd < 0 || write(fd, data.constData(), data.size()) != data.size()) {
            std::perror(file.constData());
            std::exit(1);
        }
        close(fd);
        ++filesWritten;
    }
}

// 300 projects, each with a node_modules of 2,000 files; every third has a build folder.
QStringList buildHome(const QString& home)
{
    QStringList projects;
    for (int p = 0; p < 300; ++p) {
        const QString project = home + QStringLiteral("/code/group%1/project%2").arg(p % 10).arg(p);
        writeFiles(project + QStringLiteral("/src"), 10, 10);
        QFile(project + QStringLiteral("/package.json")).open(QIODevice::WriteOnly);
        writeFiles(project + QStringLiteral("/node_modules"), 2'000, 50);
        if (p % 3 == 0)
            writeFiles(project + QStringLiteral("/build"), 100, 50);
        projects.append(project);
    }
    return projects;
}

struct ScanRun {
    double seconds = 0;
    double longestStallMs = 0;
    qsizetype projects = 0;
};

// One scan through the central state with the screen shown; a 1 ms timer on the main thread
// notes the longest gap between its ticks.
ScanRun scanOnce(AppState& state)
{
    QElapsedTimer sinceTick;
    double longest = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    QElapsedTimer timer;
    timer.start();
    sinceTick.start();
    ticker.start();
    state.scanProjects();
    while (state.projectsScanning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double seconds = timer.nsecsElapsed() / 1e9;
    ticker.stop();
    return {seconds, longest, state.projects().size()};
}

double duSeconds(const QStringList& folders)
{
    QElapsedTimer timer;
    timer.start();
    for (const QString& folder : folders) {
        QProcess du;
        du.start(QStringLiteral("/usr/bin/du"), {QStringLiteral("-sk"), QStringLiteral("--"), folder});
        du.waitForFinished(-1);
        du.readAllStandardOutput();
    }
    return timer.nsecsElapsed() / 1e9;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// One scan with wrappers in front of `du` and `find` that note each start.
int processesStarted(AppState& state, const QString& scratch)
{
    const QString tools = scratch + QStringLiteral("/counting-tools");
    const QString log = scratch + QStringLiteral("/started.log");
    QDir().mkpath(tools);
    for (const char* tool : {"du", "find"}) {
        QFile script(tools + QLatin1Char('/') + QLatin1String(tool));
        script.open(QIODevice::WriteOnly);
        script.write(QStringLiteral("#!/bin/sh\necho %1 >> '%2'\nexec /usr/bin/%1 \"$@\"\n").arg(tool, log).toUtf8());
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }
    Platform::setToolFolderForTesting(tools);
    scanOnce(state);
    Platform::setToolFolderForTesting(QString());
    QFile started(log);
    started.open(QIODevice::ReadOnly);
    return int(started.readAll().count('\n'));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each line as it is printed: removing the generated home afterwards takes a while.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 1;
    const QString home = scratch.path() + QStringLiteral("/home");
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home + QStringLiteral("/.cache")));
    QApplication app(argc, argv);
    Theme::install(app);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;

    std::printf("building a home of 300 projects in %s ...\n", qPrintable(home));
    const QStringList projects = buildHome(home);
    std::printf("%d files written\n", filesWritten);

    AppState state;
    ProjectsView view(state);
    view.resize(1180, 700);
    view.show();

    // The folders the scan sizes one by one: each project's build output, then the project.
    QStringList measured;
    for (const QString& project : projects)
        measured += Engine::findDirectories(project, Engine::projectArtifactNames) + QStringList {project};

    scanOnce(state); // warm the caches of both sides
    duSeconds(projects);
    QList<double> ours;
    QList<double> peer;
    QList<double> method;
    double longestStall = 0;
    qsizetype listed = 0;
    for (int round = 0; round < rounds; ++round) {
        const ScanRun run = scanOnce(state);
        ours.append(run.seconds);
        longestStall = std::max(longestStall, run.longestStallMs);
        listed = run.projects;
        peer.append(duSeconds(projects));
        method.append(duSeconds(measured));
    }
    const double oursMedian = median(ours);
    const double peerMedian = median(peer);
    const double methodMedian = median(method);
    std::printf("scanProjects() start to end:          %.0f ms median of %d, %lld projects listed\n", oursMedian * 1e3,
                rounds, qlonglong(listed));
    std::printf("du -sk of each project folder:        %.0f ms median of %d (%lld runs)\n", peerMedian * 1e3, rounds,
                qlonglong(projects.size()));
    std::printf("du -sk of each folder the scan sizes: %.0f ms median of %d (%lld runs)\n", methodMedian * 1e3, rounds,
                qlonglong(measured.size()));
    std::printf("ratio: %.2fx the per-project du (target at most 0.6x), %.2fx the per-folder du\n",
                oursMedian / peerMedian, oursMedian / methodMedian);
    std::printf("processes started: %d by the scan (find and du), %lld by du -sk per folder\n",
                processesStarted(state, scratch.path()), qlonglong(measured.size()));
    std::printf("longest main-thread stall with the screen shown: %.1f ms (target under 16 ms)\n", longestStall);
    return 0;
}
