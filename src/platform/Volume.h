#pragma once

#include <QString>

namespace Platform {

// Capacity of the volume that holds the home folder, read from the file system itself (no
// mount entry needed); 0 when it cannot be read. Available is what the user may still write.
qint64 volumeAvailableBytes();
qint64 volumeTotalBytes();
// The volume's label, or an empty string when it has none or cannot be read.
QString volumeLabel();

} // namespace Platform
