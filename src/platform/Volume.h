#pragma once

#include <QString>

namespace Platform {

// Capacity of the volume that holds the home folder; 0 when it cannot be read.
qint64 volumeAvailableBytes();
qint64 volumeTotalBytes();
// The volume's label, or an empty string when it has none or cannot be read.
QString volumeLabel();

} // namespace Platform
