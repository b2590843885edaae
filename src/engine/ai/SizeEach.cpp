#include "engine/ai/SizeEach.h"

#include "engine/clean/Engine.h"
#include "platform/FileFacts.h"

#include <QFile>
#include <QHash>

#include <limits>

namespace Engine {

namespace {

// The KiB count at the start of one `du` record, in bytes; nothing unless it is plain digits
// whose byte count fits.
std::optional<qint64> bytesOf(QByteArrayView count)
{
    if (count.isEmpty())
        return std::nullopt;
    qint64 kib = 0;
    for (const char c : count) {
        if (c < '0' || c > '9' || kib > (std::numeric_limits<qint64>::max() / 1024 - (c - '0')) / 10)
            return std::nullopt;
        kib = kib * 10 + (c - '0');
    }
    return kib * 1024;
}

} // namespace

QList<qint64> sizeEach(const QStringList& paths)
{
    QList<qint64> sizes(paths.size(), 0);
    QHash<QByteArray, qsizetype> indexOf;
    QStringList existing;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (!Platform::exists(paths.at(i)) || indexOf.contains(QFile::encodeName(paths.at(i))))
            continue;
        indexOf.insert(QFile::encodeName(paths.at(i)), i);
        existing.append(paths.at(i));
    }
    if (existing.isEmpty())
        return sizes;
    // Records end in NUL, which no path holds, and name their path: a path that vanished
    // before `du` reached it leaves no record and moves no other size onto the wrong path.
    const QStringList arguments = QStringList {QStringLiteral("du"), QStringLiteral("-0"), QStringLiteral("-l"),
                                               QStringLiteral("-sk"), QStringLiteral("--")}
        + existing;
    for (const QByteArray& record : Platform::runToolStandardOutput(arguments).bytes.split('\0')) {
        const qsizetype tab = record.indexOf('\t');
        if (tab < 0)
            continue;
        const auto at = indexOf.constFind(record.mid(tab + 1));
        const auto bytes = bytesOf(QByteArrayView(record).first(tab));
        if (at != indexOf.cend() && bytes)
            sizes[*at] = *bytes;
    }
    return sizes;
}

} // namespace Engine
