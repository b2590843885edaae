#pragma once

#include <QByteArray>
#include <QString>

namespace Platform {

// A folder held open. What is done through it happens in that folder, whatever is renamed or
// linked in its place by name meanwhile. Closed with the object; moved, never copied.
class OpenFolder {
public:
    OpenFolder() = default;
    ~OpenFolder();
    OpenFolder(OpenFolder&& other) noexcept;
    OpenFolder& operator=(OpenFolder&& other) noexcept;
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    // The folder at `path` as named: links on the way to it are followed, so callers name a
    // folder they resolved themselves.
    static OpenFolder open(const QString& path);
    // Its entry `name`, opened when it is a folder itself: a symbolic link there is never
    // followed (ELOOP), anything else than a folder is not opened (ENOTDIR).
    OpenFolder subfolder(const QByteArray& name) const;

    bool isOpen() const { return fd_ >= 0; }
    // Why it is not open, as an errno value; 0 when it is.
    int error() const { return error_; }
    // For the calls that act on an entry of an open folder (fileStampAt, moveToTrashAt, ...).
    int descriptor() const { return fd_; }
    // Whether the entry `name` (never followed) is a mount point: it lies on another mount than
    // this folder, a bind mount of the same file system included. False when it is missing.
    bool isMountPoint(const QByteArray& name) const;

private:
    OpenFolder(int fd, int error);

    int fd_ = -1;
    int error_ = 0;
};

} // namespace Platform
