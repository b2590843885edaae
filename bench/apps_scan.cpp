// Times the whole applications scan of the store (survey, then every application and leftover
// sized by `du`, four at a time) on the applications survey benchmark's generated home, beside
// the floor it cannot beat: the same `du -sk` groups run four at a time by `xargs -P4`. A
// sampler reads /proc every two milliseconds and reports the most `du` processes seen at once on
// each side.
//
//   apps_scan [rounds]     default 5 rounds; medians, warm caches

#include "engine/apps/AppSurvey.h"
#include "engine/apps/History.h"
#include "stores/AppsStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace {

void fail(const QString& what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}

// Counts the `du` processes whose parent is `parent`, as often as it can, until stopped.
class DuSampler {
public:
    explicit DuSampler(qint64 parent)
        : parent_(parent)
        , thread_(QThread::create([this] { sample(); }))
    {
        thread_->start();
    }
    ~DuSampler() { stop(); }

    int stop()
    {
        running_ = false;
        thread_->wait();
        return most_;
    }

private:
    void sample()
    {
        while (running_) {
            int count = 0;
            for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                if (!entry.at(0).isDigit())
                    continue;
                QFile stat("/proc/" + entry + "/stat");
                if (!stat.open(QIODevice::ReadOnly))
                    continue;
                const QByteArray line = stat.readAll();
                const qsizetype open = line.indexOf('(');
                const qsizetype close = line.lastIndexOf(')');
                if (open < 0 || close < open || line.mid(open + 1, close - open - 1) != "du")
                    continue;
                const QList<QByteArray> fields = line.mid(close + 2).split(' ');
                if (fields.size() > 1 && fields.at(1).toLongLong() == parent_)
                    ++count;
            }
            most_ = std::max(most_.load(), count);
            QThread::usleep(2000);
        }
    }

    qint64 parent_;
    std::atomic<bool> running_ {true};
    std::atomic<int> most_ {0};
    std::unique_ptr<QThread> thread_;
};

// The paths each `du` of the scan measures: every bundle, every application's ~/Library entries
// and every leftover's, each group only when something of it exists.
QList<QStringList> duGroups(const AppSurvey& survey)
{
    const auto existing = [](const QStringList& paths) {
        QStringList present;
        for (const QString& path : paths) {
            if (QFileInfo::exists(path))
                present.append(path);
        }
        return present;
    };
    QList<QStringList> groups;
    for (const AppSurvey::App& entry : survey.apps) {
        groups.append({entry.app.path});
        if (const QStringList files = existing(entry.files); !files.isEmpty())
            groups.append(files);
    }
    for (const LeftoverCandidate& leftover : survey.leftovers) {
        if (const QStringList paths = existing(leftover.paths); !paths.isEmpty())
            groups.append(paths);
    }
    return groups;
}

// One line per group, each path in single quotes, as xargs reads them with -L1.
QByteArray xargsInput(const QList<QStringList>& groups)
{
    QByteArray text;
    for (const QStringList& group : groups) {
        QStringList quoted;
        for (const QString& path : group) {
            if (path.contains('\'') || path.contains('\n'))
                fail("the generated tree holds a path xargs cannot be given: " + path);
            quoted.append('\'' + path + '\'');
        }
        text += quoted.join(' ').toUtf8() + '\n';
    }
    return text;
}

struct Timing {
    double seconds = 0;
    int mostDu = 0;
};

Timing storeScan(const QByteArray& history)
{
    QFile(AppScanner::historyURL()).remove();
    QFile file(AppScanner::historyURL());
    if (!file.open(QIODevice::WriteOnly) || file.write(history) != history.size())
        fail("cannot restore the history");
    file.close();
    AppsStore store;
    DuSampler sampler(getpid());
    QElapsedTimer timer;
    timer.start();
    // Blocks in the event loop, so the main thread takes no time from the sizing.
    QEventLoop loop;
    QObject::connect(&store, &AppsStore::changed, &loop, [&] {
        if (!store.scanning())
            loop.quit();
    });
    store.scan();
    if (store.scanning())
        loop.exec();
    Timing timing {timer.nsecsElapsed() / 1e9, sampler.stop()};
    return timing;
}

Timing xargsFloor(const QString& inputFile)
{
    QElapsedTimer timer;
    timer.start();
    QProcess xargs;
    xargs.setStandardInputFile(inputFile);
    xargs.setStandardOutputFile(QProcess::nullDevice());
    xargs.start("xargs", {"-P4", "-L1", "du", "-sk"});
    if (!xargs.waitForStarted())
        fail("xargs did not start");
    DuSampler sampler(xargs.processId());
    xargs.waitForFinished(-1);
    Timing timing {timer.nsecsElapsed() / 1e9, sampler.stop()};
    return timing;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : 5;
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 1;
    const QString base = scratch.path();
    const QString maker = QCoreApplication::applicationDirPath() + "/apps_survey";
    std::printf("building the survey benchmark's home with %s --make ...\n", qPrintable(maker));
    if (QProcess::execute(maker, {"--make", base}) != 0)
        fail("apps_survey --make failed");
    const QString home = base + "/home";
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + "/.local/share"));
    qputenv("BRIMWICK_TEST_APPS_ROOT", QFile::encodeName(base + "/root"));
    qunsetenv("BRIMWICK_APPS_SEEN");
    QFile historyFile(AppScanner::historyURL());
    if (!historyFile.open(QIODevice::ReadOnly))
        fail("no history at " + AppScanner::historyURL());
    const QByteArray history = historyFile.readAll();
    historyFile.close();

    const QList<QStringList> groups = duGroups(AppScanner::survey(true));
    const QString inputFile = base + "/du-groups.txt";
    QFile input(inputFile);
    if (!input.open(QIODevice::WriteOnly) || input.write(xargsInput(groups)) < 0)
        fail("cannot write " + inputFile);
    input.close();
    qsizetype paths = 0;
    for (const QStringList& group : groups)
        paths += group.size();
    std::printf("%lld du groups over %lld paths\n", qlonglong(groups.size()), qlonglong(paths));

    storeScan(history); // warms the caches for both sides
    xargsFloor(inputFile);
    QList<double> ours;
    QList<double> floor;
    int oursMost = 0;
    int floorMost = 0;
    for (int round = 0; round < rounds; ++round) {
        const Timing scan = storeScan(history);
        const Timing xargs = xargsFloor(inputFile);
        ours.append(scan.seconds);
        floor.append(xargs.seconds);
        oursMost = std::max(oursMost, scan.mostDu);
        floorMost = std::max(floorMost, xargs.mostDu);
    }
    const double oursMedian = median(ours);
    const double floorMedian = median(floor);
    std::printf("median of %d rounds, warm caches:\n", rounds);
    std::printf("  AppsStore::scan (survey + sizing)        %8.1f ms   most du at once: %d\n", oursMedian * 1e3,
                oursMost);
    std::printf("  xargs -P4 -L1 du -sk, the same groups    %8.1f ms   most du at once: %d\n", floorMedian * 1e3,
                floorMost);
    std::printf("  scan/floor %.2fx (target: at most 1.30x, never more than 4 du at once)\n", oursMedian / floorMedian);
    return 0;
}
