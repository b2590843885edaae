/*
 * Wraps descriptor-relative system calls and builds a tree walk on them. A caller looks at an
 * entry with statusAt, then opens it with openSeenFolder, which compares what was opened with what
 * was seen. FolderStack uses that check on the way down and again when it climbs through "..", and
 * readNames fills each level as it is entered. Errors travel through errno, so it is saved
 * wherever a later call could change it.
 */
#include "platform/linux/Posix.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace Platform::Posix {

std::optional<QList<Name>> readNames(int folderFd)
{
    // fdopendir takes the descriptor over, so it gets its own duplicate.
    const int own = fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        return std::nullopt;
    DIR* dir = fdopendir(own);
    if (!dir) {
        close(own);
        return std::nullopt;
    }
    // A duplicated descriptor shares its read position with folderFd, so a second listing would
    // otherwise start where the first one ended.
    rewinddir(dir);
    QList<Name> names;
    // readdir returns null both at the end and on failure; only an errno cleared before the call
    // tells the two apart.
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.append({QByteArray(entry->d_name), entry->d_type});
        errno = 0;
    }
    // Taken before closedir, which may change errno itself.
    const bool failed = errno != 0;
    closedir(dir);
    if (failed)
        return std::nullopt;
    return names;
}

unsigned char typeAt(int folderFd, const Name& name)
{
    if (name.type != DT_UNKNOWN)
        return name.type;
    struct stat status;
    if (fstatat(folderFd, name.bytes.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return DT_UNKNOWN;
    return IFTODT(status.st_mode);
}

std::optional<Status> statusAt(int folderFd, const char* name)
{
    struct statx info;
    const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (name[0] == '\0' ? AT_EMPTY_PATH : 0);
    constexpr unsigned int wanted = STATX_TYPE | STATX_INO | STATX_MNT_ID | STATX_BLOCKS | STATX_NLINK;
    if (statx(folderFd, name, flags, wanted, &info) != 0)
        return std::nullopt;
    Status status;
    status.mode = info.stx_mode;
    status.device = makedev(info.stx_dev_major, info.stx_dev_minor);
    status.inode = info.stx_ino;
    status.blocks = info.stx_blocks;
    status.links = info.stx_nlink;
    // The kernel marks in stx_mask which fields it filled; without the bit the mount id stays
    // absent and sameMount goes by the device alone.
    if (info.stx_mask & STATX_MNT_ID)
        status.mount = info.stx_mnt_id;
    return status;
}

bool sameFile(const Status& a, const Status& b)
{
    return a.device == b.device && a.inode == b.inode;
}

bool sameMount(const Status& base, const Status& status)
{
    return status.device == base.device && (!base.mount || !status.mount || *status.mount == *base.mount);
}

int openSeenFolder(int folderFd, const char* name, const Status& seen)
{
    const int fd = openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // The descriptor is examined, not the name again, so a swap between the look and the open is
    // noticed.
    const auto opened = statusAt(fd, "");
    if (!opened || !sameFile(*opened, seen)) {
        close(fd);
        errno = EAGAIN;
        return -1;
    }
    return fd;
}

int renameWithoutReplacing(const QByteArray& from, const QByteArray& to)
{
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (link(from.constData(), to.constData()) != 0)
        return errno;
    if (unlink(from.constData()) != 0) {
        // Saved because removing the new name may overwrite errno.
        const int error = errno;
        unlink(to.constData());
        return error;
    }
    return 0;
}

namespace {
// Folders one walk holds open at once; a folder further up is reached again through "..".
constexpr std::size_t openFolderLimit = 8;
} // namespace

FolderStack::~FolderStack()
{
    for (const Level& level : levels_) {
        if (level.fd >= 0)
            close(level.fd);
    }
}

int FolderStack::enter(int folderFd, const QByteArray& name, const Status& seen)
{
    const int fd = openSeenFolder(folderFd, name.constData(), seen);
    if (fd < 0)
        return errno;
    // A folder that opens but cannot be listed still becomes a level, with no entries and its
    // error set.
    Level level {name, seen, fd, {}, 0, 0};
    if (const auto names = readNames(fd))
        level.entries = *names;
    else
        level.error = errno ? errno : EIO;
    levels_.push_back(std::move(level));
    // Entering a ninth folder makes 9 - 0 exceed 8: level 0 is closed and firstOpen_ becomes 1.
    if (levels_.size() - firstOpen_ > openFolderLimit) {
        close(levels_[firstOpen_].fd);
        levels_[firstOpen_].fd = -1;
        ++firstOpen_;
    }
    return 0;
}

bool FolderStack::leave()
{
    Level& top = levels_.back();
    if (levels_.size() > 1) {
        Level& above = levels_[levels_.size() - 2];
        if (above.fd < 0) {
            // The way up is resolved from the top folder, so that one must stay open until the
            // folder above is back. On failure the top level stays on the stack and the destructor
            // closes it.
            const int fd = openSeenFolder(top.fd, "..", above.status);
            if (fd < 0)
                return false;
            above.fd = fd;
            firstOpen_ = levels_.size() - 2;
        }
    }
    close(top.fd);
    levels_.pop_back();
    return true;
}

QByteArray withoutTrailingSlashes(QByteArray path)
{
    // "/a//" becomes "/a" and "///" becomes "/"; an empty path stays empty.
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

} // namespace Platform::Posix
