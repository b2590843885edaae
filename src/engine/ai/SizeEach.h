#pragma once

#include <QList>
#include <QStringList>

namespace Engine {

// The disk usage in bytes of each of the paths, in their order, from a single `du` over all of
// them: a folder of sixty models costs one process, not sixty. A path that does not exist
// measures 0. Hard links are counted in every path that holds one, so a path's size does not
// depend on the paths measured with it: it is what a `du` of that path alone gives, except
// that several links to one file inside the same path count each time.
QList<qint64> sizeEach(const QStringList& paths);

} // namespace Engine
