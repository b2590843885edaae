/*
 * Writes bytes to a temporary file that takes the target's place only on commit, so a failed write
 * leaves the old contents standing; an empty string means success.
 */
#include "platform/AtomicFile.h"

#include <QMutex>
#include <QSaveFile>
#include <QSet>

#include <cerrno>
#include <cstring>

namespace Platform {

namespace {

QMutex unwritableLock;
QSet<QString> unwritable;

bool refusedForTesting(const QString& path)
{
    QMutexLocker locker(&unwritableLock);
    return unwritable.contains(path);
}

} // namespace

QString writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    if (refusedForTesting(path))
        return QString::fromLocal8Bit(std::strerror(EACCES));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        // Kept before cancelWriting(), so the reason reported is that of the write.
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

void setUnwritableForTesting(const QStringList& paths)
{
    QMutexLocker locker(&unwritableLock);
    // Replaces the earlier list, so an empty one lifts all refusals; paths match only as spelled.
    unwritable = QSet<QString>(paths.cbegin(), paths.cend());
}

} // namespace Platform
