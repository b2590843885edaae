#include "platform/Volume.h"
#include "platform/Home.h"

#include <QStorageInfo>

namespace Platform {

namespace {
QStorageInfo homeVolume()
{
    return QStorageInfo(homeFolder());
}
} // namespace

qint64 volumeAvailableBytes()
{
    const QStorageInfo info = homeVolume();
    return info.isValid() && info.isReady() ? qMax<qint64>(0, info.bytesAvailable()) : 0;
}

qint64 volumeTotalBytes()
{
    const QStorageInfo info = homeVolume();
    return info.isValid() && info.isReady() ? qMax<qint64>(0, info.bytesTotal()) : 0;
}

QString volumeLabel()
{
    const QStorageInfo info = homeVolume();
    return info.isValid() ? info.name() : QString();
}

} // namespace Platform
