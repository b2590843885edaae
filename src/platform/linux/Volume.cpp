#include "platform/Volume.h"
#include "platform/Home.h"

#include <QFile>
#include <QMutex>
#include <QStorageInfo>

#include <cerrno>
#include <limits>
#include <optional>
#include <sys/statvfs.h>

namespace Platform {

namespace {

// Read straight from the file system holding the home folder: unlike the mount table, this
// also answers in a chroot or container that has no mount entry for the home.
std::optional<struct statvfs> homeVolume()
{
    const QByteArray home = QFile::encodeName(homeFolder());
    struct statvfs volume;
    int result;
    do
        result = statvfs(home.constData(), &volume);
    while (result != 0 && errno == EINTR);
    if (result != 0)
        return std::nullopt;
    return volume;
}

qint64 bytes(fsblkcnt_t blocks, unsigned long blockSize)
{
    const long double total = static_cast<long double>(blocks) * static_cast<long double>(blockSize);
    return total >= static_cast<long double>(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                                 : static_cast<qint64>(total);
}

QMutex overrideLock;
std::optional<VolumeSpace> overridden;

std::optional<VolumeSpace> spaceOverride()
{
    QMutexLocker locker(&overrideLock);
    return overridden;
}
} // namespace

void setVolumeSpaceForTesting(std::optional<VolumeSpace> space)
{
    QMutexLocker locker(&overrideLock);
    overridden = space;
}

qint64 volumeAvailableBytes()
{
    if (const std::optional<VolumeSpace> space = spaceOverride())
        return space->available;
    // The blocks an ordinary user may still take; the ones kept for the system are not free to them.
    const std::optional<struct statvfs> volume = homeVolume();
    return volume ? bytes(volume->f_bavail, volume->f_frsize) : 0;
}

qint64 volumeTotalBytes()
{
    if (const std::optional<VolumeSpace> space = spaceOverride())
        return space->total;
    const std::optional<struct statvfs> volume = homeVolume();
    return volume ? bytes(volume->f_blocks, volume->f_frsize) : 0;
}

qint64 volumeUsedBytes()
{
    if (const std::optional<VolumeSpace> space = spaceOverride())
        return space->total - space->available - space->reserved;
    const std::optional<struct statvfs> volume = homeVolume();
    if (!volume || volume->f_bfree > volume->f_blocks)
        return 0;
    return bytes(volume->f_blocks - volume->f_bfree, volume->f_frsize);
}

QString volumeLabel()
{
    const QStorageInfo info(homeFolder());
    return info.isValid() ? info.name() : QString();
}

} // namespace Platform
