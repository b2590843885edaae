#pragma once

#include <QString>

#include <optional>

namespace Platform {

// Renames a regular file that is about to be replaced to `path` + `suffix` in its folder, or,
// when that name is taken, to `path` + `suffix` + ".2", ".3", ..., never replacing anything.
// The new path, or nothing when the path is not a regular file (a link is not) or no rename
// succeeded.
std::optional<QString> keepAside(const QString& path, const QString& suffix);

} // namespace Platform
