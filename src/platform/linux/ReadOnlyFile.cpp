#include "platform/ReadOnlyFile.h"

#include <QFile>
#include <QMutex>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {
QMutex unreadableLock;
QStringList unreadable;
// Asked for every file an archive or a search opens: outside tests it must cost no lock.
std::atomic<bool> unreadableOn {false};

} // namespace

bool unreadableForTesting(const QString& path)
{
    if (!unreadableOn.load(std::memory_order_relaxed))
        return false;
    QMutexLocker locker(&unreadableLock);
    return unreadable.contains(path);
}

void setUnreadableForTesting(const QStringList& paths)
{
    QMutexLocker locker(&unreadableLock);
    unreadable = paths;
    unreadableOn.store(!paths.isEmpty(), std::memory_order_relaxed);
}

ReadOnlyFile::ReadOnlyFile(const QString& path)
{
    if (unreadableForTesting(path))
        return;
    // Without O_NONBLOCK, opening a FIFO put where a file was waits for a writer for ever; the
    // type is then checked on what was opened, not on what the path named a moment before.
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat info;
    if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    if (fd_ >= 0) {
        device_ = info.st_dev;
        inode_ = info.st_ino;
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

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes, int* error)
{
    if (error)
        *error = 0;
    if (unreadableForTesting(path)) {
        if (error)
            *error = EACCES;
        return std::nullopt;
    }
    // Not blocking on open: a named pipe put where a file was expected must not hang the reader.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = errno;
        return std::nullopt;
    }
    struct stat info;
    std::optional<QByteArray> contents;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maxBytes) {
        QByteArray buffer;
        qint64 got = 0;
        bool failed = false;
        // One byte more than the file holds tells a file that grew while it was read.
        buffer.resize(static_cast<qsizetype>(info.st_size) + 1);
        while (got < buffer.size()) {
            const ssize_t n = ::read(fd, buffer.data() + got, static_cast<size_t>(buffer.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                failed = n < 0;
                break;
            }
            got += n;
        }
        if (!failed && got <= info.st_size) {
            buffer.resize(got);
            contents = std::move(buffer);
        }
    }
    ::close(fd);
    return contents;
}

} // namespace Platform
