#pragma once

#include "models/CleanupTask.h"

#include <QList>
#include <QString>

// The fixed list of what the program knows how to measure and clean.
namespace Catalog {

// The tasks that apply to this machine, in catalog order. Looks at the file system and asks
// `which` about a few tools, so it is built once and kept: a tool installed later is seen at
// the next launch.
QList<CleanupTask> build();

// The user's home folder, read once on first use; every catalog path starts with it.
QString home();
// Tests give each case a home of its own: the next use reads it again.
void resetForTesting();

} // namespace Catalog
