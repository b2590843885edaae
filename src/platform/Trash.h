#pragma once

#include "platform/Deletion.h"

#include <QString>
#include <QStringList>

namespace Platform {

// Moves a file, link or folder into the home Trash (trashFolder()) with a fresh name and its
// ".trashinfo" record, so that a file manager can put it back. The Trash folders are created
// when missing. An empty string on success, else why nothing was moved; a path on another
// file system is refused rather than copied.
QString moveToTrash(const QString& path);

// What emptying the Trash empties: the folder of its items and the folder of their records
// (the freedesktop layout: "files" and "info"). The folders themselves stay for the next move.
QStringList trashContentFolders();

// Tests name paths that refuse the move as a locked item would ("Operation not permitted"):
// permission bits do not stop root, which runs the tests in CI. An empty list ends it.
void setUntrashableForTesting(const QStringList& paths);
// What emptying `folder` must leave when it is the Trash's record folder: each record whose
// item is still in "files/" (one that could not be deleted), so that it can still be put back.
// Nothing for any other folder.
KeepEntry trashRecordsInUse(const QString& folder);

} // namespace Platform
