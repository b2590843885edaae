#pragma once

#include "engine/disk/DiskKind.h"

#include <QColor>
#include <QString>

// How the Disk screen draws the kinds of location and the groups of file types.
namespace DiskKinds {

QColor color(DiskKind kind);
// The line under the kind's title in the overview's categories.
QString description(DiskKind kind);

} // namespace DiskKinds

namespace FileGroups {

QColor color(FileGroup group);

} // namespace FileGroups
