#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Outright deletion. A symbolic link is always removed as a link: nothing is deleted through
// it, wherever it points. Deletion stays on the mount it starts on: a folder on another device
// or mount (a bind mount of the same file system included) is never entered or removed, and
// counts as a failure. Trees of any depth are deleted with a handful of open descriptors.
namespace Platform {

// Deletes a file, a link, or a folder with everything in it. An empty string on success,
// else the system's description of the first error.
[[nodiscard]] QString removeItem(const QString& path);
// The same for the entry `name` of the open folder `folderFd`: the folder is not looked up
// again by its path.
[[nodiscard]] QString removeEntry(int folderFd, const QByteArray& name);

struct FolderEmptying {
    bool listed = false; // false when the folder could not be opened or read
    int removed = 0; // entries deleted whole
    int failed = 0; // entries left (in part or whole)
};
// Whether an entry of the folder being emptied must stay; given its name as the system spells it.
using KeepEntry = std::function<bool(const QByteArray& name)>;
// Deletes every entry of the folder `name` of the open folder `folderFd` whole, whatever its
// name's encoding; the folder stays. A link there is not followed (nothing listed). Entries that
// `keep` names stay and count as failed: they were not removed. Nothing below the folder on
// another mount than the folder itself is entered.
FolderEmptying emptyFolderAt(int folderFd, const QByteArray& name, const KeepEntry& keep = {});

// Tests name paths that refuse deletion as a locked entry would ("Operation not permitted"):
// permission bits do not stop root, which runs the tests in CI. The paths must exist when
// named: they are told apart by device and inode. An empty list ends it.
void setUnremovableForTesting(const QStringList& paths);

} // namespace Platform
