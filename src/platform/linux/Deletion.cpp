#include "platform/Deletion.h"

#include "platform/linux/Posix.h"

#include <QFile>
#include <QMutex>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

QMutex unremovableLock;
QSet<QByteArray> unremovable;

bool refusedForTesting(const QByteArray& path)
{
    QMutexLocker locker(&unremovableLock);
    return unremovable.contains(path);
}

QByteArray withoutTrailingSlashes(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

// Deletes the entry `name` of the open folder `parentFd`; `path` is its full path, for the
// test seam. Works through descriptors opened without following links, so a link swapped in
// for a folder half-way is never entered. Returns 0 or the first error met.
int removeAt(int parentFd, const QByteArray& name, const QByteArray& path)
{
    if (refusedForTesting(path))
        return EPERM;
    struct stat status;
    if (fstatat(parentFd, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!S_ISDIR(status.st_mode))
        return unlinkat(parentFd, name.constData(), 0) == 0 ? 0 : errno;

    const int fd = openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // An empty folder that cannot be read can still go.
        const int openError = errno;
        return unlinkat(parentFd, name.constData(), AT_REMOVEDIR) == 0 ? 0 : openError;
    }
    int firstError = 0;
    const auto names = Posix::readNames(fd);
    if (!names) {
        firstError = errno ? errno : EIO;
    } else {
        for (const Posix::Name& child : *names) {
            const int error = removeAt(fd, child.bytes, path + '/' + child.bytes);
            if (error && !firstError)
                firstError = error;
        }
    }
    close(fd);
    if (unlinkat(parentFd, name.constData(), AT_REMOVEDIR) == 0)
        return 0;
    // "Directory not empty" hides the reason; the entry that stayed tells it.
    return firstError ? firstError : errno;
}

} // namespace

QString removeItem(const QString& path)
{
    const QByteArray full = withoutTrailingSlashes(QFile::encodeName(path));
    const qsizetype slash = full.lastIndexOf('/');
    const QByteArray parent = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : full.left(slash);
    const QByteArray name = slash < 0 ? full : full.mid(slash + 1);
    if (name.isEmpty() || name == "." || name == "..")
        return qt_error_string(EINVAL);
    const int parentFd = open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0)
        return qt_error_string(errno);
    const int error = removeAt(parentFd, name, full);
    close(parentFd);
    return error ? qt_error_string(error) : QString();
}

FolderEmptying removeFolderContents(const QString& folder)
{
    const QByteArray base = withoutTrailingSlashes(QFile::encodeName(folder));
    const int fd = open(base.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {};
    FolderEmptying result;
    if (const auto names = Posix::readNames(fd)) {
        result.listed = true;
        const QByteArray prefix = base == "/" ? base : base + '/';
        for (const Posix::Name& name : *names) {
            if (removeAt(fd, name.bytes, prefix + name.bytes) == 0)
                ++result.removed;
            else
                ++result.failed;
        }
    }
    close(fd);
    return result;
}

void setUnremovableForTesting(const QStringList& paths)
{
    QMutexLocker locker(&unremovableLock);
    unremovable.clear();
    for (const QString& path : paths)
        unremovable.insert(withoutTrailingSlashes(QFile::encodeName(path)));
}

} // namespace Platform
