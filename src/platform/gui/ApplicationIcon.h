#pragma once

#include <QIcon>
#include <QString>

namespace Platform {

// The icon of the application at `path` (what the process table gives as an application's
// path). Main thread only.
QIcon applicationIcon(const QString& path);

} // namespace Platform
