#pragma once

#include "engine/common/Outcome.h"
#include "models/CleanupTask.h"
#include "platform/FolderSearch.h"
#include "platform/ToolRunner.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// Operations on the file system and on command-line tools that every part of the program
// uses. Each blocks its caller; none throws: outcomes are values and log lines.
namespace Engine {

using Platform::RunOptions;
using Platform::ToolOutput;
using Platform::ToolResult;

// Runs a tool through the platform's tool runner (Platform::runTool).
ToolResult run(const QStringList& arguments, const RunOptions& options = {});

// Disk usage in bytes of the paths that exist, counted in this process as one `du -sk` over
// them counts it (a file reached from two of them once), but only what a deletion could reach:
// every mount point below a path (a bind mount of the same file system included) is left out
// with what lies beyond it. A path that is a symbolic link counts as absent, as it does for
// cleaning.
qint64 size(const QStringList& paths);
// The same count one path at a time, in the order of `paths`, as `du` writes its records: they
// add up to what size() gives for the list. A path size() leaves out measures 0, and so does one
// that an earlier path of the list already counted (a folder or a hard-linked file counts once).
QList<qint64> sizeOfEach(const QStringList& paths);
// The folders named like one of `dirNames` (find patterns) below `root`, not looking inside a
// match, in the order `find` gives; never through a link, never on another mount. Only exact
// paths strictly inside `root` are returned; the user's Gradle home (~/.gradle) never is.
QStringList findDirectories(const QString& root, const QStringList& dirNames);
// The same for several roots (none inside another): the folders of each existing root in turn.
QStringList findDirectories(const QStringList& roots, const QStringList& dirNames);
// The rule findDirectories searches by, for a walk of its own: folders named like one of
// `dirNames` are taken; installed dependencies (node_modules) are passed over unless named.
Platform::FolderWanted searchRule(const QStringList& dirNames);
// A folder such a walk took, as findDirectories returns it: nothing unless its path is exact
// text, and never the user's Gradle home.
std::optional<QString> foundFolder(const QByteArray& path);
// For each entry of `root` not named in `exclude`, each `root/entry/subpath` that is a folder
// reached through real folders only: no component below `root` is a symbolic link.
QStringList sweepTargets(const QString& root, const QStringList& subpaths, const QStringList& exclude);
// Every entry of `parent` but its newest version: the folder with the highest name in numeric
// order. Empty when `parent` has fewer than two entries or no folder.
QStringList allButNewestDirs(const QString& parent);
// The bytes a catalog task would free now. A task folder that is itself a mount point counts
// nothing: the clean skips it.
qint64 scanSize(const CleanupTask& task);
// Capacity of the volume holding the home folder; 0 when it cannot be read. Free is what the
// user may still write, used what files take as `df` counts it (the system's reserve is neither).
qint64 freeDiskSpace();
qint64 totalDiskSpace();
qint64 usedDiskSpace();
// The used part of what files may take, used ÷ (used + free), as `df` gives its use%; 0 when
// both are 0.
double usedShare(qint64 used, qint64 free);

// Cleans one catalog task: what happened at each of its paths or commands, in order. Its
// folders go through the file executor (FileActions), each reached without following a link
// from the folder it was found in: the task's root or searched folder, or the folder holding a
// listed path.
[[nodiscard]] QList<Outcome> clean(const CleanupTask& task);
// One path through the file executor, reached from the folder holding it, with no check of its
// own. Deletes every entry of `folder` (the folder stays). A folder that is a symbolic link is
// not emptied. In the Trash's record folder, a record whose item is still in the Trash stays. A
// folder of which not one entry could be deleted is a failure.
[[nodiscard]] Outcome removeContents(const QString& folder);
// Deletes the path whole: done or failed.
[[nodiscard]] Outcome remove(const QString& path);
// Moves the path into the Trash, where the file manager can put it back: trashed, or failed
// with the reason.
[[nodiscard]] Outcome trashFile(const QString& path);

} // namespace Engine
