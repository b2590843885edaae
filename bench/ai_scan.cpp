// Times the AI disk scan (AICatalog::scan) on a synthetic home against one `du -sk` over the
// same item paths and `gdu -n -p` of the whole home, side by side with warm caches, and
// counts the processes the scan starts.
//
//   ai_scan [rounds]      builds the home in a temporary folder (default 5 rounds; medians)
//   ai_scan --make DIR    only writes the synthetic home into DIR, for runs by hand

#include "engine/ai/AICatalog.h"
#include "platform/ToolRunner.h"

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

// Writes a synthetic home of model stores, session files and application caches, then times the
// scan, `du` and `gdu` in turn over several rounds and prints their medians. The file writers all
// go through writeFile, which keeps this count. The first scan has to come before the rounds: it
// warms the caches and supplies the item paths that `du` is given. An extra scan at the end,
// outside the timing, counts the `du` processes started. With --make the program stops once the
// home is written.
int filesWritten = 0;

// Writes in pieces of at most 1 MiB from one shared buffer: 1,100,000 bytes go out as 1,048,576
// and then 51,424. Zero bytes leave an empty file. An error or a short write ends the program,
// since a partial home would distort the figures.
void writeFile(const QString& path, qint64 bytes)
{
    static const QByteArray data(1024 * 1024, 'm');
    QDir().mkpath(path.left(path.lastIndexOf('/')));
    const QByteArray name = QFile::encodeName(path);
    const int fd = open(name.constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(name.constData());
        std::exit(1);
    }
    for (qint64 left = bytes; left > 0;) {
        const qint64 chunk = std::min<qint64>(left, data.size());
        if (write(fd, data.constData(), chunk) != chunk) {
            std::perror(name.constData());
            std::exit(1);
        }
        left -= chunk;
    }
    close(fd);
    // Counts calls, so folders and links are left out and writeSparse and writeText add one each.
    // A full home comes to 31,389.
    ++filesWritten;
}

// A file of `bytes` logical bytes that takes no room: model blobs of several gigabytes.
void writeSparse(const QString& path, qint64 bytes)
{
    writeFile(path, 0);
    // Growing an empty file this way leaves a hole: its length reads as `bytes`, but no data
    // blocks are written. Tools that add up lengths and tools that add up blocks therefore see
    // very different sizes.
    if (truncate(QFile::encodeName(path).constData(), bytes) != 0) {
        std::perror("truncate");
        std::exit(1);
    }
}

void writeText(const QString& path, const QByteArray& text)
{
    // The empty file comes first for its side effects, creating the parent folders and counting
    // the file; the text is then written over it.
    writeFile(path, 0);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        std::exit(1);
}

QString hex(int seed, int length = 64)
{
    QString text;
    for (int i = 0; text.size() < length; ++i)
        text += QString::number((seed * 2654435761u + i * 40503u) & 0xffffffu, 16).rightJustified(6, '0');
    return text.left(length);
}

void buildHome(const QString& home)
{
    // Hugging Face: 60 models, each two blobs and a snapshot of links to them, as the hub
    // cache lays them out.
    for (int m = 0; m < 60; ++m) {
        const QString model
            = home + QStringLiteral("/.cache/huggingface/hub/models--org%1--model-%2").arg(m % 7).arg(m);
        // Even seeds for weights and odd ones for configs keep the blobs of all models apart:
        // model 3 uses 6 and 7.
        const QString weights = hex(m * 2);
        const QString config = hex(m * 2 + 1);
        writeFile(model + "/blobs/" + weights, 1'100'000 + m * 10'000);
        writeFile(model + "/blobs/" + config, 2'000);
        QDir().mkpath(model + "/snapshots/" + hex(m, 40));
        // The target is relative to the link's own folder, two levels below the model. The bytes
        // exist once, under blobs, so following the links as well would count them twice.
        QFile::link("../../blobs/" + weights, model + "/snapshots/" + hex(m, 40) + "/model.safetensors");
        QFile::link("../../blobs/" + config, model + "/snapshots/" + hex(m, 40) + "/config.json");
        // Holds the name of the snapshot folder, which is how the cache records the revision that
        // `main` points to.
        writeText(model + "/refs/main", hex(m, 40).toUtf8());
    }
    writeFile(home + "/.cache/huggingface/xet/chunk-cache/a", 300'000);

    // LM Studio: 30 models, publisher/model folders holding one GGUF file each.
    for (int m = 0; m < 30; ++m)
        writeFile(home + QStringLiteral("/.lmstudio/models/pub%1/model-%2/model-Q4.gguf").arg(m % 5).arg(m),
                  1'200'000 + m * 5'000);
    writeText(home + "/.lmstudio/settings.json", "{}");

    // Ollama: 10 base models with 4 tags each. The tags of one base share its weights blob (up
    // to 8 GB, sparse); every model shares the template and license blobs; one download never
    // finished.
    const QString ollama = home + "/.ollama/models";
    // The seeds are spaced so that no two kinds of blob meet: 900 and 901 here, 1000 to 1009 for
    // weights, 2000 to 2093 for configs, 3000 for the partial download.
    const QString common = "sha256:" + hex(900);
    const QString license = "sha256:" + hex(901);
    // Manifests name a digest with a colon, while the blob's file name has a dash. The replacement
    // works on a copy because `common` is needed unchanged for the manifests.
    writeSparse(ollama + "/blobs/" + QString(common).replace(':', '-'), 1'500);
    writeSparse(ollama + "/blobs/" + QString(license).replace(':', '-'), 12'000);
    for (int base = 0; base < 10; ++base) {
        const QString weights = "sha256:" + hex(1000 + base);
        // From 800 MB for base 0 to 8 GB for base 9. The LL suffix makes the product 64 bits wide;
        // it would not fit an int.
        writeSparse(ollama + "/blobs/" + QString(weights).replace(':', '-'), (base + 1) * 800'000'000LL);
        for (int tag = 0; tag < 4; ++tag) {
            // One config for each tag, so the tags differ while sharing the large layer: base 3,
            // tag 2 takes seed 2032. Removing one tag would thus free little more than its config.
            const QString config = "sha256:" + hex(2000 + base * 10 + tag);
            writeSparse(ollama + "/blobs/" + QString(config).replace(':', '-'), 480 + tag);
            const QString manifest
                = QStringLiteral(
                      R"({"schemaVersion":2,"config":{"digest":"%1","size":480},"layers":[{"digest":"%2"},{"digest":"%3"},{"digest":"%4"}]})")
                      .arg(config, weights, common, license);
            writeText(ollama + QStringLiteral("/manifests/registry.ollama.ai/library/base%1/tag%2").arg(base).arg(tag),
                      manifest.toUtf8());
        }
    }
    // No manifest refers to this blob, so it can be found only by looking through the blobs
    // folder.
    writeSparse(ollama + "/blobs/sha256-" + hex(3000) + "-partial", 700'000'000);
    writeText(home + "/.ollama/history", "ollama run base1:tag0\n");

    // Claude Code: 30,000 small session files, plus settings, history and a cache.
    for (int i = 0; i < 30'000; ++i)
        writeFile(home + QStringLiteral("/.claude/projects/-home-me-project%1/session-%2.jsonl").arg(i / 100).arg(i),
                  200 + (i * 37) % 1800);
    writeText(home + "/.claude/settings.json", "{}");
    writeFile(home + "/.claude/history.jsonl", 40'000);
    writeFile(home + "/.claude/cache/changelog.md", 20'000);

    // Electron caches and data of three applications.
    for (const char* app : {"Cursor", "Claude", "LM Studio"}) {
        // The same 360 files for each application, in three cache folders and one data folder, so
        // that caches have to be told apart from user data.
        const QString support = home + "/Library/Application Support/" + QLatin1String(app);
        for (int i = 0; i < 200; ++i)
            writeFile(support + QStringLiteral("/Cache/Cache_Data/f_%1").arg(i), 4'000 + i * 50);
        for (int i = 0; i < 100; ++i)
            writeFile(support + QStringLiteral("/Code Cache/js/%1").arg(i), 2'000);
        for (int i = 0; i < 10; ++i)
            writeFile(support + QStringLiteral("/GPUCache/data_%1").arg(i), 30'000);
        for (int i = 0; i < 50; ++i)
            writeFile(support + QStringLiteral("/User/workspaceStorage/%1/state.vscdb").arg(i), 20'000);
    }
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The result is stored before the clock is read, so handing it over is part of the measured time.
double scanSeconds(const QString& home, AIDiskScan* result)
{
    QElapsedTimer timer;
    timer.start();
    *result = AICatalog::scan(home, true);
    return timer.nsecsElapsed() / 1e9;
}

// Covers the whole life of the process, startup included. Output goes to the null device, so no
// time is spent passing it through a pipe.
double toolSeconds(const QString& program, const QStringList& arguments)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(-1)) {
        std::fprintf(stderr, "%s did not run: %s\n", qPrintable(program), qPrintable(process.errorString()));
        std::exit(1);
    }
    return timer.nsecsElapsed() / 1e9;
}

// One scan with a wrapper in front of `du` that notes each start.
int processesStarted(const QString& home, const QString& scratch)
{
    const QString tools = scratch + "/counting-tools";
    const QString log = scratch + "/started.log";
    QDir().mkpath(tools);
    QFile script(tools + "/du");
    script.open(QIODevice::WriteOnly);
    // `exec` turns the wrapper into the real du under the same pid, so a start adds one line to
    // the log and no further process. The quoted "$@" passes paths with blanks through whole.
    script.write(QStringLiteral("#!/bin/sh\necho du >> '%1'\nexec /usr/bin/du \"$@\"\n").arg(log).toUtf8());
    // Has to be closed before the scan: the text must be on disk, and Linux refuses to execute a
    // file that is still open for writing.
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner);
    Platform::setToolFolderForTesting(tools);
    AICatalog::scan(home, true);
    Platform::setToolFolderForTesting(QString());
    QFile started(log);
    started.open(QIODevice::ReadOnly);
    // One newline for each start. If du was never started there is no log, the open fails, and the
    // count is 0.
    return int(started.readAll().count('\n'));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 && arguments.at(1) == "--make") {
        buildHome(arguments.at(2));
        std::printf("wrote %d files into %s\n", filesWritten, qPrintable(arguments.at(2)));
        return 0;
    }
    const int rounds = arguments.size() > 1 ? std::max(1, arguments.at(1).toInt()) : 5;

    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 1;
    const QString home = scratch.path() + "/home";
    // Set before the first scan, so that code which looks up the home folder through the
    // environment lands in the synthetic one.
    qputenv("HOME", QFile::encodeName(home));
    std::printf("building a synthetic home in %s ...\n", qPrintable(home));
    buildHome(home);

    AIDiskScan result;
    scanSeconds(home, &result); // warms the caches for every side
    QStringList itemPaths;
    int items = 0;
    for (const AIToolUsage& usage : result.tools) {
        std::printf("%-22s %3lld items %10.1f MB  (", qPrintable(usage.tool.name), qlonglong(usage.items.size()),
                    usage.bytes() / 1e6);
        QStringList kinds;
        for (AIKind kind : AIKinds::allCases) {
            // Kinds that take no bytes are left out of the line.
            if (const qint64 bytes = usage.bytes(kind))
                kinds.append(QStringLiteral("%1 %2 MB").arg(toRaw(kind)).arg(bytes / 1e6, 0, 'f', 1));
        }
        std::printf("%s)\n", qPrintable(kinds.join(", ")));
        for (const AIItem& item : usage.items) {
            itemPaths += item.paths;
            ++items;
        }
    }
    std::printf("%d files written; %lld tools, %d items, %lld item paths\n", filesWritten,
                qlonglong(result.tools.size()), items, qlonglong(itemPaths.size()));

    // All paths go to a single du process, so this side pays for one process start however many
    // items were found.
    const QStringList duArguments = QStringList {"-sk"} + itemPaths;
    const QStringList gduArguments {"-n", "-p", home};
    // These two runs are thrown away; they let the tools' own programs and folder reads be cached
    // before the rounds begin.
    toolSeconds("/usr/bin/du", duArguments);
    toolSeconds("/usr/bin/gdu", gduArguments);
    QList<double> ours;
    QList<double> du;
    QList<double> gdu;
    // The three sides take turns within a round, so a change in machine load is spread over them.
    // `du` keeps the paths of the first scan, since the home does not change.
    for (int round = 0; round < rounds; ++round) {
        ours.append(scanSeconds(home, &result));
        du.append(toolSeconds("/usr/bin/du", duArguments));
        gdu.append(toolSeconds("/usr/bin/gdu", gduArguments));
    }
    const double oursMedian = median(ours);
    const double duMedian = median(du);
    const double gduMedian = median(gdu);
    std::printf("median of %d rounds, warm caches:\n", rounds);
    std::printf("  AICatalog::scan                 %8.1f ms\n", oursMedian * 1e3);
    // Above 1 the scan is the slower side: 300 ms against 200 ms prints 1.50x, just within the
    // target.
    std::printf("  du -sk of the same item paths   %8.1f ms   scan/du  %.2fx (target: at most 1.50x)\n", duMedian * 1e3,
                oursMedian / duMedian);
    std::printf("  gdu -n -p of the home           %8.1f ms   scan/gdu %.2fx\n", gduMedian * 1e3,
                oursMedian / gduMedian);
    // Done after the rounds, so the wrapper's shell startup and log writing do not enter the
    // medians.
    std::printf("processes started: %d du by the scan, 1 by du -sk, 1 by gdu\n",
                processesStarted(home, scratch.path()));
    return 0;
}
