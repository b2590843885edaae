#include "platform/Volume.h"
#include "platform/Home.h"

#include <QMutex>
#include <QStorageInfo>

namespace Platform {

namespace {
QStorageInfo homeVolume()
{
    return QStorageInfo(homeFolder());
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
    const QStorageInfo info = homeVolume();
    return info.isValid() && info.isReady() ? qMax<qint64>(0, info.bytesAvailable()) : 0;
}

qint64 volumeTotalBytes()
{
    if (const std::optional<VolumeSpace> space = spaceOverride())
        return space->total;
    const QStorageInfo info = homeVolume();
    return info.isValid() && info.isReady() ? qMax<qint64>(0, info.bytesTotal()) : 0;
}

QString volumeLabel()
{
    const QStorageInfo info = homeVolume();
    return info.isValid() ? info.name() : QString();
}

} // namespace Platform
