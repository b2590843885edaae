#pragma once

#include "engine/apps/Roots.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace AppScanner {

// The form in which a path is judged and moved: in an absolute path, empty and "." components
// go and ".." takes away the component before it, as text; a trailing "/" goes. Other paths
// stay as they are (and are never removable).
QString standardizedPath(const QString& path);

// Whether removals may move the path to the Trash. Two places qualify:
// - an entry inside a sub-folder of ~/Library (never such a folder itself). Judged on the real
//   place: the links of the path's parent folders are resolved and the result must still lie
//   there, below the real ~/Library; a parent that does not exist yet is judged as text from
//   the deepest one that does. The last component is not resolved: moving a link moves only
//   the link.
// - a path ending in ".app" anywhere below one of the two Applications folders, judged as
//   text: a bundle listed through a linked sub-folder is the bundle the user chose.
// Comparisons are case-sensitive.
bool isRemovable(const QString& path, const Roots& roots = Roots::current());

// Where a move of a removable path starts and how it goes down, as the file executor walks.
struct RemovalPlace {
    QString root;
    QString reach;
};

// The real ~/Library, resolved once, against which folders below it are judged as isRemovable()
// judges a path's parent: a survey asks it once per searched folder and once per vendor folder,
// so that it never offers what a removal would refuse.
class LibraryPlace {
public:
    explicit LibraryPlace(const QString& home);

    // Whether the entries of `folder` (a path below ~/Library) are inside a sub-folder of the
    // real ~/Library: the folder's links resolved now, a missing rest taken as text.
    bool holdsRemovable(const QString& folder) const;
    // For an entry of ~/Library that may be removed (standardized, inside a sub-folder): the
    // walk from the real ~/Library down the real parent, resolved now. Nothing otherwise.
    std::optional<RemovalPlace> placeOf(const QString& path) const;

private:
    QString library_; // home + "/Library", as text
    std::optional<QString> realLibrary_;
};

// The folders a removal run starts from, resolved once for the run: the real ~/Library and the
// real Applications folders. placeOf() gives the walk of one path: an entry of ~/Library from
// the real ~/Library; a bundle from the real Applications folder its real parent lies in (or,
// listed through a sub-folder linked elsewhere, from that real parent). Nothing when the path
// may not be removed.
class RemovalPlaces {
public:
    explicit RemovalPlaces(const Roots& roots = Roots::current());

    std::optional<RemovalPlace> placeOf(const QString& path) const;

private:
    Roots roots_;
    LibraryPlace library_;
    QStringList realApplications_; // of roots_.applications and roots_.userApplications
};

} // namespace AppScanner
