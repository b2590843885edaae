#pragma once

#include <QString>

#include <optional>

namespace Platform {

// The absolute path of an existing entry with every symbolic link along it resolved; nothing
// when it cannot be resolved (missing, a link that leads nowhere or in a circle, a folder that
// may not be searched) or has no exact text form.
std::optional<QString> realPath(const QString& path);

} // namespace Platform
