#include "engine/apps/ScannedPath.h"

#include "engine/clean/Engine.h"

namespace AppScanner {

ScannedPaths scanPaths(const QStringList& paths)
{
    ScannedPaths records;
    records.reserve(paths.size());
    for (const QString& path : paths)
        records.insert(path, {0, Platform::fileStamp(path)});
    const QList<qint64> sizes = Engine::sizeOfEach(paths);
    for (qsizetype at = 0; at < paths.size(); ++at)
        records[paths.at(at)].bytes = sizes.at(at);
    return records;
}

qint64 recordedBytes(const ScannedPaths& records, const QStringList& paths)
{
    qint64 total = 0;
    for (const QString& path : paths)
        total += records.value(path).bytes;
    return total;
}

} // namespace AppScanner
