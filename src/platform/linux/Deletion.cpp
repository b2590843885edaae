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

// Folders one deletion holds open at once; a folder further up is reached again through "..".
constexpr std::size_t openFolderLimit = 8;

QMutex unremovableLock;
std::set<std::pair<quint64, quint64>> unremovable;

bool refusedForTesting(const Posix::Status& status)
{
    QMutexLocker locker(&unremovableLock);
    return unremovable.count({status.device, status.inode}) > 0;
}

// One folder on the way down: its entries are read when it is opened, so it can be closed
// while its sub-folders are deleted and opened again later.
struct Level {
    QByteArray name; // its name in the folder above
    Posix::Status status;
    int fd = -1;
    QList<Posix::Name> entries;
    qsizetype next = 0;
    int firstError = 0;
};

class TreeDeletion {
public:
    // `place`: the status of the folder the deletion started in; it never leaves that mount.
    explicit TreeDeletion(const Posix::Status& place)
        : place_(place)
    {
    }
    ~TreeDeletion()
    {
        for (const Level& level : levels_) {
            if (level.fd >= 0)
                close(level.fd);
        }
    }
    TreeDeletion(const TreeDeletion&) = delete;
    TreeDeletion& operator=(const TreeDeletion&) = delete;

    // Deletes the entry `name` of the open folder `parentFd`. Returns 0 or the first error met.
    int removeAt(int parentFd, const QByteArray& name)
    {
        int error = removeOrDescend(parentFd, name);
        if (levels_.empty())
            return error;
        while (levels_.size() > 1 || levels_.back().next < levels_.back().entries.size()) {
            Level& top = levels_.back();
            if (top.next < top.entries.size()) {
                const QByteArray child = top.entries.at(top.next++).bytes;
                // On success a sub-folder may have become the top level; on failure it did not.
                if (const int childError = removeOrDescend(top.fd, child))
                    note(levels_.back(), childError);
                continue;
            }
            if (const int upError = ascend())
                return upError;
        }
        Level& root = levels_.back();
        if (root.fd >= 0)
            close(root.fd);
        root.fd = -1;
        error = unlinkat(parentFd, root.name.constData(), AT_REMOVEDIR) == 0 ? 0
            : root.firstError                                                ? root.firstError
                                                                             : errno;
        levels_.clear();
        return error;
    }

private:
    static void note(Level& level, int error)
    {
        if (!level.firstError)
            level.firstError = error;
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
        const int fd = Posix::openSeenFolder(parentFd, name.constData(), *status);
        if (fd < 0) {
            const int openError = errno;
            // An empty folder that cannot be read can still go; a swapped one is left alone.
            if (openError == EAGAIN)
                return openError;
            return unlinkat(parentFd, name.constData(), AT_REMOVEDIR) == 0 ? 0 : openError;
        }
        Level level {name, *status, fd, {}, 0, 0};
        if (const auto names = Posix::readNames(fd))
            level.entries = *names;
        else
            level.firstError = errno ? errno : EIO;
        levels_.push_back(std::move(level));
        if (levels_.size() - firstOpen_ > openFolderLimit) {
            close(levels_[firstOpen_].fd);
            levels_[firstOpen_].fd = -1;
            ++firstOpen_;
        }
        return 0;
    }

    // The top folder has been emptied as far as it goes: removes it from the folder above,
    // opening that one again through ".." when it was closed. An error only when the way up
    // does not lead back to the folder it came from: the tree was moved meanwhile, and
    // nothing more is deleted.
    int ascend()
    {
        Level& top = levels_.back();
        Level& above = levels_[levels_.size() - 2];
        if (above.fd < 0) {
            const int fd = Posix::openSeenFolder(top.fd, "..", above.status);
            if (fd < 0)
                return EAGAIN;
            above.fd = fd;
            firstOpen_ = levels_.size() - 2;
        }
        close(top.fd);
        top.fd = -1;
        if (unlinkat(above.fd, top.name.constData(), AT_REMOVEDIR) != 0)
            note(above, top.firstError ? top.firstError : errno);
        levels_.pop_back();
        return 0;
    }

    Posix::Status place_;
    std::vector<Level> levels_;
    std::size_t firstOpen_ = 0; // levels below this index have been closed
};

} // namespace

QString removeItem(const QString& path)
{
    const QByteArray full = Posix::withoutTrailingSlashes(QFile::encodeName(path));
    const qsizetype slash = full.lastIndexOf('/');
    const QByteArray parent = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : full.left(slash);
    const QByteArray name = slash < 0 ? full : full.mid(slash + 1);
    if (name.isEmpty() || name == "." || name == "..")
        return qt_error_string(EINVAL);
    const int parentFd = open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0)
        return qt_error_string(errno);
    const auto place = Posix::statusAt(parentFd, "");
    const int error = place ? TreeDeletion(*place).removeAt(parentFd, name) : errno;
    close(parentFd);
    return error ? qt_error_string(error) : QString();
}

FolderEmptying removeFolderContents(const QString& folder, const KeepEntry& keep)
{
    const QByteArray base = Posix::withoutTrailingSlashes(QFile::encodeName(folder));
    // The folder itself is never followed: a link put in its place (or there all along) would
    // empty whatever it points to.
    const int fd = open(base.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    FolderEmptying result;
    const auto place = Posix::statusAt(fd, "");
    const auto names = place ? Posix::readNames(fd) : std::nullopt;
    if (names) {
        result.listed = true;
        for (const Posix::Name& name : *names) {
            if (keep && keep(name.bytes))
                ++result.failed;
            else if (TreeDeletion(*place).removeAt(fd, name.bytes) == 0)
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
