#pragma once

#include <QString>

namespace Platform {

// The user's home folder as the system reports it now (follows $HOME).
QString homeFolder();

// The folders where the user keeps their own files loose: Desktop, Documents and Downloads
// under the home folder, and the folders that user-dirs.dirs names for them instead. Without
// trailing slashes; the same folder may appear twice.
QStringList personalFolders();

// The freedesktop home Trash ($XDG_DATA_HOME/Trash): where moves to the Trash land and the
// folder the catalog empties.
QString trashFolder();

// The user's configuration folder ($XDG_CONFIG_HOME, else ~/.config). Not created here.
QString configFolder();

// Where the program keeps its own files between launches (the disk index, the applications
// history): $XDG_DATA_HOME/Brimwick. Not created here.
QString applicationSupportFolder();

} // namespace Platform
