/*
 * Holds one folder descriptor and opens children relative to it, so a walk does not resolve the
 * full path again at each step. A failed open keeps its errno beside a descriptor of -1. Moving
 * hands the descriptor over, which leaves one owner to close it.
 */
#include "platform/OpenFolder.h"

#include "platform/linux/Posix.h"

#include <QFile>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace Platform {

OpenFolder::OpenFolder(int fd, int error)
    : fd_(fd)
    , error_(error)
{
}

OpenFolder::~OpenFolder()
{
    if (fd_ >= 0)
        ::close(fd_);
}

OpenFolder::OpenFolder(OpenFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1))
    , error_(other.error_)
{
}

OpenFolder& OpenFolder::operator=(OpenFolder&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        error_ = other.error_;
    }
    return *this;
}

OpenFolder OpenFolder::open(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd >= 0 ? OpenFolder(fd, 0) : OpenFolder(-1, errno);
}

OpenFolder OpenFolder::subfolder(const QByteArray& name) const
{
    // A folder that failed to open passes its own error on; a moved-from one may hold 0, so EBADF
    // stands in.
    if (fd_ < 0)
        return OpenFolder(-1, error_ ? error_ : EBADF);
    const int fd = ::openat(fd_, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return fd >= 0 ? OpenFolder(fd, 0) : OpenFolder(-1, errno);
}

bool OpenFolder::isMountPoint(const QByteArray& name) const
{
    const auto self = Posix::statusAt(fd_, "");
    const auto entry = Posix::statusAt(fd_, name.constData());
    // When either status cannot be read, the answer is false.
    return self && entry && !Posix::sameMount(*self, *entry);
}

} // namespace Platform
