#pragma once

#include "platform/FileStamp.h"

#include <QHash>
#include <QString>

#include <optional>

// What the applications scan read of one path it showed: the size `du` gave it among the paths
// measured with it, and the stamp of its entry (nothing when there was none). A removal acts on
// the path only while the entry still has that stamp, and counts a path that stayed by that size.
struct ScannedPath {
    qint64 bytes = 0;
    std::optional<Platform::FileStamp> stamp;

    bool operator==(const ScannedPath&) const = default;
};

// By path: an application's bundle and ~/Library paths, or a leftover's paths.
using ScannedPaths = QHash<QString, ScannedPath>;

namespace AppScanner {

// The records of `paths`, by path as given, read at each path's standard form (where a removal
// acts): all of them sized by one `du`, then each entry's stamp. Blocks while `du` runs.
ScannedPaths scanPaths(const QStringList& paths);

// The sum of the recorded sizes of `paths`; a path without a record adds nothing.
qint64 recordedBytes(const ScannedPaths& records, const QStringList& paths);

} // namespace AppScanner
