#include "platform/Deletion.h"

#include "platform/linux/Posix.h"

#include <QFile>
#include <QMutex>

#include <cerrno>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

QMutex unremovableLock;
std::set<std::pair<quint64, quint64>> unremovable;

bool refusedForTesting(const Posix::Status& status)
{
    QMutexLocker locker(&unremovableLock);
    return unremovable.count({status.device, status.inode}) > 0;
}

class TreeDeletion {
public:
    // `place`: the status of the folder the deletion started in; it never leaves that mount.
    explicit TreeDeletion(const Posix::Status& place)
        : place_(place)
    {
    }

    // Deletes the entry `name` of the open folder `parentFd`. Returns 0 or the first error met.
    int removeAt(int parentFd, const QByteArray& name)
    {
        const int error = removeOrDescend(parentFd, name);
        while (!folders_.isEmpty()) {
            Posix::FolderStack::Level& top = folders_.top();
            if (top.next < top.entries.size()) {
                const QByteArray child = top.entries.at(top.next++).bytes;
                // On success a sub-folder may have become the top level; on failure it did not.
                if (const int childError = removeOrDescend(top.fd, child))
                    note(folders_.top(), childError);
                continue;
            }
            // The top folder is emptied as far as it goes: it goes from the folder above.
            const QByteArray emptied = top.name;
            const int emptiedError = top.error;
            const bool last = folders_.size() == 1;
            // The way up not leading back means the tree was moved meanwhile: nothing more is
            // deleted.
            if (!folders_.leave())
                return EAGAIN;
            const int above = last ? parentFd : folders_.top().fd;
            if (unlinkat(above, emptied.constData(), AT_REMOVEDIR) == 0)
                continue;
            const int removeError = emptiedError ? emptiedError : errno;
            if (last)
                return removeError;
            note(folders_.top(), removeError);
        }
        return error;
    }

private:
    static void note(Posix::FolderStack::Level& level, int error)
    {
        if (!level.error)
            level.error = error;
    }

    // Deletes a file or link at once; a folder is opened and becomes the new top level
    // (0 returned). Otherwise the error for this entry.
    int removeOrDescend(int parentFd, const QByteArray& name)
    {
        const auto status = Posix::statusAt(parentFd, name.constData());
        if (!status)
            return errno;
        if (refusedForTesting(*status))
            return EPERM;
        if (!S_ISDIR(status->mode))
            return unlinkat(parentFd, name.constData(), 0) == 0 ? 0 : errno;
        // A mount point stays, and so does everything on the other side of it.
        if (!Posix::sameMount(place_, *status))
            return EBUSY;
        const int openError = folders_.enter(parentFd, name, *status);
        if (openError == 0 || openError == EAGAIN)
            return openError;
        // An empty folder that cannot be read can still go; a swapped one is left alone.
        return unlinkat(parentFd, name.constData(), AT_REMOVEDIR) == 0 ? 0 : openError;
    }

    Posix::Status place_;
    Posix::FolderStack folders_;
};

} // namespace

QString removeItem(const QString& path)
{
    const QByteArray full = Posix::withoutTrailingSlashes(QFile::encodeName(path));
    const qsizetype slash = full.lastIndexOf('/');
    const QByteArray parent = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : full.left(slash);
    const int parentFd = open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0)
        return qt_error_string(errno);
    const QString error = removeEntry(parentFd, slash < 0 ? full : full.mid(slash + 1));
    close(parentFd);
    return error;
}

QString removeEntry(int folderFd, const QByteArray& name)
{
    if (name.isEmpty() || name == "." || name == ".." || name.contains('/'))
        return qt_error_string(EINVAL);
    const auto place = Posix::statusAt(folderFd, "");
    const int error = place ? TreeDeletion(*place).removeAt(folderFd, name) : errno;
    return error ? qt_error_string(error) : QString();
}

FolderEmptying emptyFolderAt(int folderFd, const QByteArray& name, const KeepEntry& keep)
{
    const auto seen = Posix::statusAt(folderFd, name.constData());
    if (!seen || !S_ISDIR(seen->mode))
        return {};
    // Opened as the folder just looked at, never through a link put in its place.
    const int fd = Posix::openSeenFolder(folderFd, name.constData(), *seen);
    if (fd < 0)
        return {};
    FolderEmptying result;
    if (const auto names = Posix::readNames(fd)) {
        result.listed = true;
        for (const Posix::Name& entry : *names) {
            if (keep && keep(entry.bytes))
                ++result.failed;
            else if (TreeDeletion(*seen).removeAt(fd, entry.bytes) == 0)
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
    for (const QString& path : paths) {
        const auto status
            = Posix::statusAt(AT_FDCWD, Posix::withoutTrailingSlashes(QFile::encodeName(path)).constData());
        if (status)
            unremovable.insert({status->device, status->inode});
    }
}

} // namespace Platform
