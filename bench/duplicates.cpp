// Times the duplicate search of ~/Downloads and ~/Desktop against `jdupes` on the same two
// folders, run side by side with warm caches, and prints the ratio.
//
//   duplicates [rounds]     (default 5; the median of the rounds is compared)

#include "engine/disk/Duplicates.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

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
    std::printf("folders: %d files, %.0f MB in ~/Downloads and ~/Desktop\n", fileCount, totalBytes / 1e6);

    const QStringList jdupesArguments {QStringLiteral("-q"), home + QStringLiteral("/Downloads"),
                                       home + QStringLiteral("/Desktop")};
    int ourGroups = 0;
    int theirGroups = 0;
    std::vector<double> ours;
    std::vector<double> theirs;
    for (int round = 0; round <= rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        ourGroups = static_cast<int>(Engine::findDuplicateGroups(Engine::duplicateMinBytes).size());
        const double ourTime = timer.nsecsElapsed() / 1e6;

        QProcess jdupes;
        timer.restart();
        jdupes.start(QStringLiteral("jdupes"), jdupesArguments);
        if (!jdupes.waitForFinished(-1) || jdupes.exitStatus() != QProcess::NormalExit) {
            std::fprintf(stderr, "jdupes did not run: %s\n", qPrintable(jdupes.errorString()));
            return 1;
        }
        const double theirTime = timer.nsecsElapsed() / 1e6;
        const QList<QByteArray> sets = jdupes.readAllStandardOutput().split('\n');
        theirGroups = 0;
        bool inSet = false;
        for (const QByteArray& line : sets) {
            if (line.isEmpty())
                inSet = false;
            else if (!inSet) {
                inSet = true;
                ++theirGroups;
            }
        }
        if (round > 0) { // the first round only warms the caches
            ours.push_back(ourTime);
            theirs.push_back(theirTime);
        }
    }
    std::printf("groups found: brimwick %d, jdupes %d\n", ourGroups, theirGroups);
    const double ourMedian = median(ours);
    const double theirMedian = median(theirs);
    std::printf("median of %d rounds: brimwick %.1f ms, jdupes %.1f ms\n", rounds, ourMedian, theirMedian);
    std::printf("ratio brimwick/jdupes: %.2fx (target: at most 1.00x)\n", ourMedian / theirMedian);
    return ourGroups == theirGroups ? 0 : 2;
}
