/*
 * Takes a stamp of a file's identity, kind, size and modification time in one call. The path form
 * goes through the folder-relative one, and a link is described itself, not followed.
 */
#include "platform/FileStamp.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace Platform {

namespace {
FileStamp stampOf(const struct stat& info)
{
    // Linux counts st_blocks in units of 512 bytes whatever the file system's block size, so 8
    // blocks are 4096 bytes on disk.
    return FileStamp {info.st_dev,
                      info.st_ino,
                      S_ISREG(info.st_mode),
                      S_ISDIR(info.st_mode),
                      static_cast<qint64>(info.st_size),
                      static_cast<qint64>(info.st_blocks) * 512,
                      static_cast<qint64>(info.st_mtim.tv_sec),
                      static_cast<qint64>(info.st_mtim.tv_nsec)};
}
} // namespace

std::optional<FileStamp> fileStamp(const QString& path)
{
    return fileStampAt(AT_FDCWD, QFile::encodeName(path).constData());
}

std::optional<FileStamp> fileStampAt(int folderFd, const char* name)
{
    struct stat info;
    if (::fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return stampOf(info);
}

} // namespace Platform
