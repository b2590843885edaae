/*
 * Records the size and stamp of paths at scan time, and later sums those recorded sizes without
 * reading the disk again.
 */
#include "engine/apps/ScannedPath.h"

#include "engine/apps/Removable.h"
#include "engine/clean/Engine.h"

namespace AppScanner {

ScannedPaths scanPaths(const QStringList& paths)
{
    // Read where a removal would act: at the path's standard form.
    QStringList standard;
    for (const QString& path : paths)
        standard.append(standardizedPath(path));
    const QList<qint64> sizes = Engine::sizeOfEach(standard);
    ScannedPaths records;
    records.reserve(paths.size());
    // Sizes match paths by position; the key stays the path as given, because removals look
    // records up by that spelling.
    for (qsizetype at = 0; at < paths.size(); ++at)
        records.insert(paths.at(at), {sizes.at(at), Platform::fileStamp(standard.at(at))});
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
