#include "platform/linux/Posix.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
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
    rewinddir(dir);
    QList<Name> names;
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.append({QByteArray(entry->d_name), entry->d_type});
        errno = 0;
    }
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

} // namespace Platform::Posix
