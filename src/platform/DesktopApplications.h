#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace Platform {

// An application installed with a freedesktop desktop entry: what the system's menus and docks
// show for it, and the executables its entry starts.
struct DesktopApplication {
    QString file; // the .desktop file that describes it
    QString name; // Name
    QString icon; // Icon: a theme icon name or an absolute path; may be empty
    // The programs named by Exec and TryExec, found on the search path when given by name, with
    // every link resolved: the paths a process's executable link shows.
    QStringList executables;
};

// The applications of the desktop entries in the "applications" folder of each XDG data folder
// ($XDG_DATA_HOME, then $XDG_DATA_DIRS), one per desktop file id: an entry in an earlier folder
// hides one of the same id in a later folder, and a hidden entry (Hidden=true) hides it too.
// Entries whose programs cannot be found on this machine are left out.
QList<DesktopApplication> readDesktopApplications();

} // namespace Platform
