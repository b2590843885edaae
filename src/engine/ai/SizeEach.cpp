#include "engine/ai/SizeEach.h"

#include "platform/DiskUsage.h"
#include "platform/OpenFolder.h"

#include <QFile>

namespace Engine {

namespace {

// What the entry at `path` takes, counted from its opened parent: the folders on the way may
// be links (a linked models folder), the entry itself is never followed.
qint64 sizeOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || slash == path.size() - 1)
        return 0;
    const Platform::OpenFolder parent = Platform::OpenFolder::open(slash == 0 ? QStringLiteral("/") : path.left(slash));
    if (!parent.isOpen())
        return 0;
    return Platform::diskUsageAt(parent.descriptor(), QFile::encodeName(path.mid(slash + 1))).bytes;
}

} // namespace

QList<qint64> sizeEach(const QStringList& paths)
{
    QList<qint64> sizes;
    sizes.reserve(paths.size());
    for (const QString& path : paths)
        sizes.append(sizeOf(path));
    return sizes;
}

} // namespace Engine
