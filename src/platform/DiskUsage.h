#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace Platform {

struct DiskUsage {
    qint64 bytes = 0;
    // A mount point lies below the entry; nothing on the other side of it was counted.
    bool holdsMount = false;
};

// What the entry `name` of the open folder `folderFd` takes on the disk, counted as `du -sk`
// counts it: the blocks allocated to it and to everything below it, a file with several names
// once, in whole KiB rounded up. Links are never followed; another mount is never entered.
// Nothing counted when the entry cannot be examined.
DiskUsage diskUsageAt(int folderFd, const QByteArray& name);

} // namespace Platform
