#pragma once

#include "platform/Deletion.h"

#include <QString>
#include <QStringList>

namespace Platform {

// Moves the entry `name` of the open folder `folderFd` (a file, a folder, or a link as the link)
// into the home Trash (trashFolder()) with a fresh name and its ".trashinfo" record. The record
// keeps `shownPath`, the path the user knows the entry by, so that a file manager puts it back
// there. The Trash folders are created when missing. An empty string on success, else why
// nothing was moved; an entry on another file system (or another mount) is refused rather than
// copied.
[[nodiscard]] QString moveToTrashAt(int folderFd, const QByteArray& name, const QString& shownPath);

// What emptying the Trash empties: the folder of its items and the folder of their records
// (the freedesktop layout: "files" and "info"). The folders themselves stay for the next move.
QStringList trashContentFolders();

// Tests name shown paths that refuse the move as a locked item would ("Operation not permitted"):
// permission bits do not stop root, which runs the tests in CI. An empty list ends it.
void setUntrashableForTesting(const QStringList& paths);
// What emptying `folder` must leave when it is the Trash's record folder: each record whose
// item is still in "files/" (one that could not be deleted), so that it can still be put back.
// Nothing for any other folder.
KeepEntry trashRecordsInUse(const QString& folder);

} // namespace Platform
