#include "platform/Home.h"

#include <QDir>

namespace Platform {

QString homeFolder()
{
    return QDir::homePath();
}

namespace {
QString dataFolder()
{
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        return homeFolder() + QStringLiteral("/.local/share");
    return data;
}
} // namespace

QString configFolder()
{
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        return homeFolder() + QStringLiteral("/.config");
    return config;
}

QString trashFolder()
{
    return dataFolder() + QStringLiteral("/Trash");
}

QString applicationSupportFolder()
{
    return dataFolder() + QStringLiteral("/Brimwick");
}

} // namespace Platform
