/*
 * Answers questions about files by asking the kernel: presence, kind, size, times, and how many
 * regular files a tree holds. The two yes-or-no checks follow links, while the size, the times and
 * the count look at a link itself. Failures come back as false or an empty optional, except that a
 * real folder which cannot be read counts as zero files.
 */
#include "platform/FileFacts.h"

#include <QFile>

#include <algorithm>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

qint64 nanoseconds(const struct statx_timestamp& time)
{
    return static_cast<qint64>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// The type of one listed entry, looking at it only when the listing does not say.
unsigned char entryType(DIR* folder, const dirent* entry)
{
    // Some file systems leave the type out of a listing, so the inode is asked then. Links and
    // special files found that way come back as DT_UNKNOWN, which the counter skips like any other
    // type it does not handle.
    if (entry->d_type != DT_UNKNOWN)
        return entry->d_type;
    struct stat info;
    if (::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return DT_UNKNOWN;
    if (S_ISDIR(info.st_mode))
        return DT_DIR;
    return S_ISREG(info.st_mode) ? DT_REG : DT_UNKNOWN;
}

} // namespace

bool exists(const QString& path)
{
    struct stat info;
    // Follows links, so one whose target is gone does not exist here.
    return !path.isEmpty() && ::stat(encoded(path).constData(), &info) == 0;
}

bool isFolder(const QString& path)
{
    struct stat info;
    return !path.isEmpty() && ::stat(encoded(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<qint64> regularFileSize(const QString& path)
{
    struct stat info;
    // A link fails S_ISREG here even when it points to a regular file, because lstat does not
    // follow it.
    if (path.isEmpty() || ::lstat(encoded(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return static_cast<qint64>(info.st_size);
}

QDateTime creationDate(std::optional<qint64> birthNanoseconds, qint64 modifiedNanoseconds)
{
    // A birth time of zero is treated as not recorded, and the modification time stands in for it.
    const qint64 chosen = birthNanoseconds && *birthNanoseconds != 0 ? *birthNanoseconds : modifiedNanoseconds;
    // The division drops what is finer than a millisecond: 1'500'900'000 ns becomes 1500 ms.
    return QDateTime::fromMSecsSinceEpoch(chosen / 1'000'000, Qt::UTC);
}

std::optional<QDateTime> createdOrModified(const QString& path)
{
    struct statx info;
    // statx can succeed without filling every requested field, so the mask decides: no
    // modification time means no answer, no birth time merely means the fallback.
    if (path.isEmpty()
        || ::statx(AT_FDCWD, encoded(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &info) != 0
        || !(info.stx_mask & STATX_MTIME))
        return std::nullopt;
    const std::optional<qint64> birth
        = (info.stx_mask & STATX_BTIME) ? std::optional(nanoseconds(info.stx_btime)) : std::nullopt;
    return creationDate(birth, nanoseconds(info.stx_mtime));
}

std::optional<qint64> modifiedNanoseconds(const QString& path)
{
    struct stat info;
    if (path.isEmpty() || ::lstat(encoded(path).constData(), &info) != 0)
        return std::nullopt;
    return static_cast<qint64>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

std::optional<qint64> countRegularFiles(const QString& folder, qint64 limit)
{
    const QByteArray top = encoded(folder);
    const int fd = ::open(top.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A real folder that refuses to be read holds nothing we can count; anything else
        // (a file, a link, nothing at all) is not a folder.
        struct stat info;
        if (::lstat(top.constData(), &info) == 0 && S_ISDIR(info.st_mode))
            return 0;
        return std::nullopt;
    }
    DIR* root = ::fdopendir(fd);
    if (!root) {
        ::close(fd);
        return 0;
    }
    // Each level is opened relative to its parent, so the depth of a tree is not limited by
    // the length of its paths.
    std::vector<DIR*> open {root};
    qint64 count = 0;
    // Depth first, with one open DIR per level. Reaching the limit ends the walk early, and a
    // limit of zero or less never starts it.
    while (!open.empty() && count < limit) {
        DIR* current = open.back();
        const dirent* entry = ::readdir(current);
        if (!entry) {
            ::closedir(current);
            open.pop_back();
            continue;
        }
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        const unsigned char type = entryType(current, entry);
        if (type == DT_REG) {
            ++count;
        } else if (type == DT_DIR) {
            const int child = ::openat(::dirfd(current), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // A subfolder that cannot be opened is passed over, and the count goes on without it.
            if (child < 0)
                continue;
            // On success the DIR owns the descriptor and closedir releases both; on failure it is
            // still ours to close.
            if (DIR* sub = ::fdopendir(child))
                open.push_back(sub);
            else
                ::close(child);
        }
    }
    // Levels are left here only when the limit cut the walk short.
    for (DIR* dir : open)
        ::closedir(dir);
    return std::min(count, std::max<qint64>(limit, 0));
}

} // namespace Platform
