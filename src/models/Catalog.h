#pragma once

#include "models/CleanupTask.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The fixed list of what the program knows how to measure and clean.
namespace Catalog {

// What building the catalog asks of the machine beyond looking at the file system.
struct Probes {
    // Whether the tool is installed (`which TOOL` succeeds).
    std::function<bool(const QString& tool)> which;
    // Every entry of the folder but its newest version.
    std::function<QStringList(const QString& parent)> allButNewestDirs;
    // The Trash folder as the user is shown it.
    QString trashFolderShown;
};

// The tasks that apply to this machine, in catalog order. Looks at the file system and asks
// the probes about a few tools, so it is built once and kept: a tool installed later is seen at
// the next launch.
QList<CleanupTask> build(const Probes& probes);

// The user's home folder as it is now; every catalog path starts with it.
QString home();

} // namespace Catalog
