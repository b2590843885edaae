// Prints the allocated bytes and the file count that a measurement of one folder finds, once
// per thread count given, so disk_walk can hold them against `find`. The --measure report
// rounds its sizes; this prints them whole.
#include "engine/disk/DiskWalker.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: disk_total FOLDER THREADS...\n");
        return 2;
    }
    const QString folder = arguments.at(1);
    for (const QString& threads : arguments.mid(2)) {
        DiskWalker walker(true,
                          {threads.toInt(), std::vector<DiskWalker::Candidate> {{folder, DiskKind::other, false}}});
        const DiskIndex index = walker.measure();
        DiskIndex::Stat total;
        for (const DiskIndex::Stat& kind : index.kinds)
            total += kind;
        std::printf("%d %lld %lld\n", threads.toInt(), static_cast<long long>(total.bytes),
                    static_cast<long long>(total.files));
    }
    return 0;
}
