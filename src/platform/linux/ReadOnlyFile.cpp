#include "platform/ReadOnlyFile.h"

#include <QFile>
#include <QMutex>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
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
    if (refusedForTesting(path))
        return;
    // Without O_NONBLOCK, opening a FIFO put where a file was waits for a writer for ever; the
    // type is then checked on what was opened, not on what the path named a moment before.
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat info;
    if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd_);
        fd_ = -1;
    }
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
