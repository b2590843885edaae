#pragma once

#include "engine/apps/Roots.h"

#include <QString>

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

// Where a move of a removable path starts and how it goes down, as the file executor walks:
// from the real ~/Library down the path's real parent folder (resolved now, as the rule above
// judges it), or, for a bundle, from the real folder that holds it. Nothing when the path may
// not be removed.
struct RemovalPlace {
    QString root;
    QString reach;
};
std::optional<RemovalPlace> removablePlace(const QString& path, const Roots& roots = Roots::current());

} // namespace AppScanner
