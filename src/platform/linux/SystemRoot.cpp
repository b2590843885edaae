/*
 * Reads kernel text files below a root folder that can be moved, so that another tree can stand in
 * for the live system. Callers build an absolute path with path() and hand it to the readers, or
 * take the kept descriptor from procFolder() and read below it with readAt(). The prefix and that
 * descriptor are shared state that belongs together, so one lock guards both.
 */
#include "platform/SystemRoot.h"
#include "platform/linux/SystemFiles.h"

#include <QFile>
#include <QMutex>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {
QMutex rootLock;
QByteArray rootPrefix; // empty for "/", else the root without a trailing "/"
int openProcFolder = -1; // of the current root; -1 until opened
} // namespace

void setSystemRootForTesting(const QString& root)
{
    QByteArray prefix = QFile::encodeName(root);
    // A root of "/" shrinks to the empty prefix and so counts as the live system; "/tmp/x/"
    // becomes "/tmp/x".
    while (prefix.endsWith('/'))
        prefix.chop(1);
    QMutexLocker locker(&rootLock);
    rootPrefix = prefix;
    // The kept folder belongs to the old root; going back to -1 makes the next procFolder call
    // open the new one.
    if (openProcFolder >= 0)
        ::close(openProcFolder);
    openProcFolder = -1;
}

bool readsLiveSystem()
{
    QMutexLocker locker(&rootLock);
    return rootPrefix.isEmpty();
}

namespace SystemFiles {

QByteArray path(const QByteArray& relative)
{
    QByteArray prefix;
    {
        QMutexLocker locker(&rootLock);
        prefix = rootPrefix;
    }
    return prefix + '/' + relative;
}

std::optional<QByteArray> read(const QByteArray& absolutePath, qsizetype limit)
{
    const int fd = ::open(absolutePath.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // Kernel files report a size of 0 or a page, so read until the end rather than trusting it.
    QByteArray text(std::min<qsizetype>(limit, 4096), Qt::Uninitialized);
    qsizetype got = 0;
    bool failed = false;
    // Reaching the limit is no failure: the caller gets the first `limit` bytes. The buffer
    // doubles as it fills, so 10000 bytes under the default limit need sizes of 4096, 8192 and
    // 16384.
    while (got < limit) {
        if (got == text.size())
            text.resize(std::min<qsizetype>(limit, text.size() * 2));
        const ssize_t n = ::read(fd, text.data() + got, static_cast<size_t>(text.size() - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failed = true;
            break;
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    if (failed)
        return std::nullopt;
    text.resize(got);
    return text;
}

std::optional<QByteArray> readValue(const QByteArray& absolutePath)
{
    std::optional<QByteArray> text = read(absolutePath, 4096);
    if (text && text->endsWith('\n'))
        text->chop(1);
    return text;
}

std::optional<quint64> readNumber(const QByteArray& absolutePath)
{
    const std::optional<QByteArray> text = readValue(absolutePath);
    if (!text)
        return std::nullopt;
    bool ok = false;
    // Text such as "12 kB" or an empty file leaves ok false, so it is not mistaken for 0.
    const quint64 value = text->trimmed().toULongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

QList<QByteArray> entries(const QByteArray& absolutePath)
{
    QList<QByteArray> names;
    DIR* dir = ::opendir(absolutePath.constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);
    // readdir gives no fixed order. Sorting by bytes puts "cpu10" before "cpu2".
    std::sort(names.begin(), names.end());
    return names;
}

bool exists(const QByteArray& absolutePath)
{
    // stat follows links, so a link whose target is gone counts as missing.
    struct stat status;
    return ::stat(absolutePath.constData(), &status) == 0;
}

int procFolder()
{
    QMutexLocker locker(&rootLock);
    // A failed open leaves -1, so the next call tries again. The descriptor stays owned here;
    // callers must not close it.
    if (openProcFolder < 0)
        openProcFolder = ::open((rootPrefix + "/proc").constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return openProcFolder;
}

std::optional<qsizetype> readAt(int folder, const char* relative, char* buffer, qsizetype size)
{
    const int fd = ::openat(folder, relative, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // A process's files are produced whole by each read; a read that leaves room is the end,
    // which spares the second call that would only report it.
    qsizetype got = 0;
    bool failed = false;
    while (got < size) {
        const ssize_t n = ::read(fd, buffer + got, static_cast<size_t>(size - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failed = true;
        // With room for 4096 bytes, a read of 300 ends the loop after one call. A result equal to
        // `size` may mean that the file went on.
        if (n <= 0 || n < size - got) {
            got += std::max<ssize_t>(n, 0);
            break;
        }
        got += n;
    }
    ::close(fd);
    return failed ? std::nullopt : std::optional(got);
}

} // namespace SystemFiles

} // namespace Platform
