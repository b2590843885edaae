#pragma once

#include "engine/common/Outcome.h"
#include "models/CleanupTask.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// Operations on the file system and on command-line tools that every part of the program
// uses. Each blocks its caller; none throws: outcomes are values and log lines.
namespace Engine {

// The search path every tool is looked up in, whatever the program's own PATH is.
inline constexpr const char* toolSearchPath = "/opt/homebrew/bin:/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin";

struct ToolOutput {
    int status = 0;
    QByteArray bytes; // standard output and error as the tool wrote them
};

struct ToolResult {
    int status = 0;
    QString output; // empty when the tool's output is not valid UTF-8
};

// What one run may add to the usual: a text written to the tool's standard input (which is then
// closed), environment variables set for that run alone, and the folder it starts in. A secret
// handed over this way stays out of the argument list, which every user of the machine can read.
struct RunOptions {
    std::optional<QByteArray> input; // without it the tool reads /dev/null
    QList<std::pair<QString, QString>> environment;
    QString workingFolder; // empty: the program's own
};

// Starts the tool found on the search path with `arguments` (tool first; no shell), standard
// input from /dev/null and output and errors joined in one pipe; waits without a time limit.
// Status 127 with the start error as output when the tool cannot be started.
ToolOutput runBytes(const QStringList& arguments, const RunOptions& options = {});
ToolResult run(const QStringList& arguments, const RunOptions& options = {});
// The same, but only standard output is kept: for tools whose output is parsed record by
// record, where a message written in between could split a record.
ToolOutput runStandardOutput(const QStringList& arguments);

// The path as shown to the user: a leading home folder replaced by "~" when it stands as whole
// path components ("/home/al" never turns "/home/alice" into "~ice", nor "/backup/home/al"
// into "/backup~"), and control characters escaped ("\n", "\t", ...) so that it stays one line.
QString displayPath(const QString& path);

// Tests put a folder of fake tools before the search path; an empty path removes it.
void setToolFolderForTesting(const QString& folder);

// Disk usage in bytes of the paths that exist, from one `du -sk`; 0 without running anything
// when none exists. A path that is a symbolic link counts as absent, as it does for cleaning.
qint64 size(const QStringList& paths);
// The records of the same `du` one path at a time, in the order of `paths`: they add up to
// what size() gives for the list. A path size() leaves out measures 0, and so does one that an
// earlier path of the list already counted (du counts a folder or a hard-linked file once).
QList<qint64> sizeOfEach(const QStringList& paths);
// The folders named like one of `dirNames` (find patterns) below `root`, not looking inside a
// match, in the order `find` gives; never through a link, never on another mount. Only exact
// paths strictly inside `root` are returned; the user's Gradle home (~/.gradle) never is.
QStringList findDirectories(const QString& root, const QStringList& dirNames);
// The same for several roots (none inside another): the folders of each existing root in turn.
QStringList findDirectories(const QStringList& roots, const QStringList& dirNames);
// For each entry of `root` not named in `exclude`, each `root/entry/subpath` that is a folder
// reached through real folders only: no component below `root` is a symbolic link.
QStringList sweepTargets(const QString& root, const QStringList& subpaths, const QStringList& exclude);
// Every entry of `parent` but its newest version: the folder with the highest name in numeric
// order. Empty when `parent` has fewer than two entries or no folder.
QStringList allButNewestDirs(const QString& parent);
// The bytes a catalog task would free now.
qint64 scanSize(const CleanupTask& task);
// Capacity of the volume holding the home folder; 0 when it cannot be read.
qint64 freeDiskSpace();
qint64 totalDiskSpace();

// Cleans one catalog task: what happened at each of its paths or commands, in order.
QList<Outcome> clean(const CleanupTask& task);
// Deletes every entry of `folder` (the folder stays). A folder that is a symbolic link is not
// emptied. In the Trash's record folder, a record whose item is still in the Trash stays. A
// folder of which not one entry could be deleted is a failure.
Outcome removeContents(const QString& folder);
// Deletes the path whole: done or failed.
Outcome remove(const QString& path);
// Moves the path into the Trash, where the file manager can put it back: trashed, or failed
// with the reason.
Outcome trashFile(const QString& path);

} // namespace Engine
