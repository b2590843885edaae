#pragma once

#include <QString>

#include <optional>

namespace Platform {

// Capacity of the volume that holds the home folder, read from the file system itself (no
// mount entry needed); 0 when it cannot be read. Available is what the user may still write;
// used is what files take, as `df` counts it: the blocks kept back for the system are neither.
qint64 volumeAvailableBytes();
qint64 volumeTotalBytes();
qint64 volumeUsedBytes();
// The volume's label, or an empty string when it has none or cannot be read.
QString volumeLabel();

// The capacity the two functions above report, in place of the home volume's; std::nullopt
// brings the real one back. For tests of screens that follow the free space.
struct VolumeSpace {
    qint64 available = 0;
    qint64 total = 0;
    // Neither used nor available: kept back for the system.
    qint64 reserved = 0;
};
void setVolumeSpaceForTesting(std::optional<VolumeSpace> space);

} // namespace Platform
