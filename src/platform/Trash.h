#pragma once

#include <QString>

namespace Platform {

// Moves a file, link or folder into the home Trash (trashFolder()) with a fresh name and its
// ".trashinfo" record, so that a file manager can put it back. The Trash folders are created
// when missing. An empty string on success, else why nothing was moved; a path on another
// file system is refused rather than copied.
QString moveToTrash(const QString& path);

} // namespace Platform
