#pragma once

#include <QList>
#include <QStringList>

namespace Engine {

// The disk usage in bytes of each of the paths, in their order, each as a `du -sk` of that
// path alone counts it: the blocks allocated to it and to everything below it, a file with
// several names inside it once. A file linked from two of the paths counts in both, so a
// path's size does not depend on the paths measured with it. Links are never followed below
// the path and another mount is never entered. A path that does not exist measures 0.
QList<qint64> sizeEach(const QStringList& paths);

} // namespace Engine
