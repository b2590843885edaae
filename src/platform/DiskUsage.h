#pragma once

#include "platform/FileStamp.h"
#include "platform/FolderSearch.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

// Disk usage counted as `du -sk` counts it, without starting a tool: the blocks allocated to an
// entry and to everything below it, in whole KiB rounded up. Links are never followed, and
// nothing on another mount than the entry's own is counted: a mount point below it (a bind mount
// of the same file system included) is left out with everything on its far side, as a deletion
// leaves it.
namespace Platform {

struct DiskUsage {
    qint64 bytes = 0;
    // A mount point lies below the entry; nothing on the other side of it was counted.
    bool holdsMount = false;
};

// What the entry `name` of the open folder `folderFd` takes. A file with several names counts
// once. Nothing counted when the entry cannot be examined.
DiskUsage diskUsageAt(int folderFd, const QByteArray& name);

// What each path takes, in the order of `paths`, as one `du` run over them counts its operands
// and rounds each record: a file (or folder) reached from several of them counts once, for the
// first that reaches it, so the figures add up to what the paths take together. A path is
// looked at without following a link at its end; one named before, reached from an earlier one
// or that cannot be examined counts nothing.
QList<qint64> diskUsageOfEach(const QList<QByteArray>& paths);
// Tests give diskUsageOfEach() each path's bytes in place of what its walk counts (exact
// figures for thresholds, folders that would be slow to fill). An empty function ends it.
void setDiskUsageForTesting(std::function<qint64(const QByteArray& path)> bytesOf);

// A folder taken out of a measured folder, with its own figure.
struct MeasuredFolder {
    QByteArray path; // as the system spells it
    FileStamp stamp; // the folder as it was measured
    qint64 bytes = 0;
};

struct FolderMeasure {
    std::optional<FileStamp> stamp; // the folder as measured; nothing when it is not a real folder
    qint64 bytes = 0; // the whole folder, the taken folders included
    QList<MeasuredFolder> taken; // in the order the walk met them
};

// Measures a folder and the folders below it that `wanted` takes, in one walk: the folders
// taken are those findFolders() returns for `wanted`. Each file counts once across them, as one
// `du` over the taken folders first and the folder last would count it: a file with a name in
// two taken folders counts for the first only, one with a name in a taken folder and one
// elsewhere counts for the taken folder. `bytes` is what diskUsageOfEach() gives for the folder alone.
// Nothing is counted for a path that is not a real folder (missing, a link, a file).
FolderMeasure measureFolder(const QString& folder, const FolderWanted& wanted);

} // namespace Platform
