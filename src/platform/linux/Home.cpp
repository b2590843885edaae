#include "platform/Home.h"

#include <QDir>

namespace Platform {

QString homeFolder()
{
    return QDir::homePath();
}

QString trashFolder()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = homeFolder() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/Trash");
}

} // namespace Platform
