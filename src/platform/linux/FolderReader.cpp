/*
 * Lists a folder straight from the kernel's directory records. Both ways of opening end in openIn,
 * which stores the descriptor in fd_; next then refills buffer_ through getdents64 and hands out
 * one entry per call until the folder is exhausted. The reader owns fd_ until close, the
 * destructor or release takes it away, and opening again closes the folder held before. A
 * process-wide set of refused paths makes openIn report a refusal before it touches the disk.
 */
#include "platform/FolderReader.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// Big enough that most folders come back in one read.
constexpr long bufferBytes = 128 * 1024;

std::atomic<bool> refusalsOn {false};
std::mutex refusalsLock;
std::set<std::string> refusals;

} // namespace

bool refusedForTesting(const char* path)
{
    // While no path is refused, the flag spares callers the lock. Relaxed order is enough because
    // the set itself is read under the mutex.
    if (!refusalsOn.load(std::memory_order_relaxed))
        return false;
    std::lock_guard lock(refusalsLock);
    return refusals.count(path) > 0;
}

void setRefusedFoldersForTesting(const QStringList& paths)
{
    std::lock_guard lock(refusalsLock);
    refusals.clear();
    for (const QString& path : paths)
        refusals.insert(QFile::encodeName(path).toStdString());
    // Stored last and with the lock still held: a reader that sees true waits for the lock and
    // then finds the finished set.
    refusalsOn.store(!refusals.empty());
}

FolderReader::FolderReader()
    : buffer_(new char[bufferBytes])
{
}

FolderReader::~FolderReader()
{
    close();
}

FolderReader::Opened FolderReader::open(const char* path, bool throughLink)
{
    return openIn(AT_FDCWD, path, path, throughLink);
}

FolderReader::Opened FolderReader::openAt(int folderFd, const char* name, const char* path)
{
    return openIn(folderFd, name, path, false);
}

FolderReader::Opened FolderReader::openIn(int folderFd, const char* name, const char* path, bool throughLink)
{
    close();
    if (refusedForTesting(path))
        return Opened::refused;
    // Without throughLink, O_NOFOLLOW makes the call fail when the last part of the name is a
    // symbolic link. O_CLOEXEC keeps the descriptor from leaking into programs started later.
    fd_ = ::openat(folderFd, name, O_RDONLY | (throughLink ? 0 : O_NOFOLLOW) | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        return errno == EPERM || errno == EACCES ? Opened::refused : Opened::failed;
    // Equal positions make the first next() read from the new descriptor instead of serving
    // records left over from the previous folder.
    filled_ = offset_ = 0;
    exhausted_ = false;
    return Opened::yes;
}

// Passes ownership to the caller, who must close the descriptor. With fd_ at -1 the destructor
// leaves it alone and next returns false.
int FolderReader::release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

std::optional<FileStamp> FolderReader::stamp(std::string_view name) const
{
    if (fd_ < 0)
        return std::nullopt;
    return fileStampAt(fd_, std::string(name).c_str());
}

// The kernel resolves ".." at the time of the call, so a folder moved meanwhile leads to its new
// parent. Comparing device and inode with the expected identity catches that. The caller owns the
// descriptor returned.
int openParentFolder(int folderFd, const FileIdentity& expected)
{
    if (folderFd < 0)
        return noFolder;
    const int parent = ::openat(folderFd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat info;
    if (parent >= 0 && (::fstat(parent, &info) != 0 || expected != FileIdentity {info.st_dev, info.st_ino})) {
        ::close(parent);
        return noFolder;
    }
    return parent < 0 ? noFolder : parent;
}

void closeFolder(int folderFd)
{
    if (folderFd >= 0)
        ::close(folderFd);
}

std::optional<FileIdentity> folderIdentity(const QString& path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileIdentity {info.st_dev, info.st_ino};
}

std::optional<FileIdentity> FolderReader::identity() const
{
    struct stat info;
    if (fd_ < 0 || ::fstat(fd_, &info) != 0)
        return std::nullopt;
    return FileIdentity {info.st_dev, info.st_ino};
}

bool FolderReader::next(Entry& entry)
{
    if (fd_ < 0)
        return false;
    for (;;) {
        if (offset_ >= filled_) {
            if (exhausted_)
                return false;
            // Zero is the end of the folder and a negative result an error; both end the listing,
            // and exhausted_ stops later calls from reading again.
            filled_ = ::getdents64(fd_, buffer_.get(), bufferBytes);
            offset_ = 0;
            if (filled_ <= 0) {
                exhausted_ = true;
                return false;
            }
        }
        const auto* record = reinterpret_cast<const struct dirent64*>(buffer_.get() + offset_);
        // Records vary in length, so the step comes from the record. It is taken before the checks
        // below, so that an entry passed over is not met again.
        offset_ += record->d_reclen;
        const char* name = record->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        entry.name = std::string_view(name, std::strlen(name));
        // The listing tells folders apart by itself; only files (and file systems that do not
        // give the type) cost a look at the entry.
        if (record->d_type == DT_DIR) {
            // The size, link count, identity and time are not set for a folder; they keep whatever
            // the caller's entry held before.
            entry.isFolder = true;
            return true;
        }
        if (record->d_type != DT_REG && record->d_type != DT_UNKNOWN)
            continue;
        struct stat info;
        if (::fstatat(fd_, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        // Reached when the listing gave no type, or when a folder has taken the file's place since
        // it was listed.
        if (S_ISDIR(info.st_mode)) {
            entry.isFolder = true;
            return true;
        }
        if (!S_ISREG(info.st_mode))
            continue;
        entry.isFolder = false;
        // Linux counts st_blocks in units of 512 bytes whatever the file system's block size, so 8
        // blocks are 4096 bytes. This is space in use, not length: a sparse file can show far less
        // than its length.
        entry.allocatedBytes = static_cast<qint64>(info.st_blocks) * 512;
        entry.links = info.st_nlink;
        entry.identity = FileIdentity {info.st_dev, info.st_ino};
        entry.modifiedSeconds = info.st_mtim.tv_sec;
        return true;
    }
}

void FolderReader::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

} // namespace Platform
