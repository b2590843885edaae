#include "platform/ReadOnlyFile.h"

#include <QFile>
#include <QMutex>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

namespace {
QMutex unreadableLock;
QStringList unreadable;

bool refusedForTesting(const QString& path)
{
    QMutexLocker locker(&unreadableLock);
    return !unreadable.isEmpty() && unreadable.contains(path);
}
} // namespace

void setUnreadableForTesting(const QStringList& paths)
{
    QMutexLocker locker(&unreadableLock);
    unreadable = paths;
}

ReadOnlyFile::ReadOnlyFile(const QString& path)
{
    if (!refusedForTesting(path))
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool ReadOnlyFile::seek(qint64 offset)
{
    return fd_ >= 0 && ::lseek(fd_, offset, SEEK_SET) == offset;
}

std::optional<qsizetype> ReadOnlyFile::read(QByteArray& buffer, qsizetype wanted)
{
    if (fd_ < 0)
        return std::nullopt;
    buffer.resize(wanted);
    qsizetype got = 0;
    while (got < wanted) {
        const ssize_t n = ::read(fd_, buffer.data() + got, static_cast<size_t>(wanted - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (n == 0)
            break;
        got += n;
    }
    buffer.resize(got);
    return got;
}

} // namespace Platform
