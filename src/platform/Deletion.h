#pragma once

#include <QString>
#include <QStringList>

// Outright deletion. A symbolic link is always removed as a link: nothing is deleted through
// it, wherever it points.
namespace Platform {

// Deletes a file, a link, or a folder with everything in it. An empty string on success,
// else the system's description of the first error.
QString removeItem(const QString& path);

struct FolderEmptying {
    bool listed = false; // false when the folder could not be opened or read
    int removed = 0;     // entries deleted whole
    int failed = 0;      // entries left (in part or whole)
};
// Deletes every entry of the folder whole, whatever its name's encoding; the folder stays.
FolderEmptying removeFolderContents(const QString& folder);

// Tests name paths that refuse deletion as a locked entry would ("Operation not permitted"):
// permission bits do not stop root, which runs the tests in CI. An empty list ends it.
void setUnremovableForTesting(const QStringList& paths);

} // namespace Platform
