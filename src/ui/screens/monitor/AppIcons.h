#pragma once

#include <QIcon>
#include <QString>

// Application icons by application path, each looked up once and kept for the life of the
// process. Main thread only.
namespace AppIcons {

QIcon icon(const QString& appPath);

} // namespace AppIcons
