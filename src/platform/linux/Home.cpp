/*
 * Works out the user's folders from the home folder, Qt's standard locations and the XDG
 * environment variables. The trash and the application's own folder both lie under the data
 * folder, and none of the folders is created here.
 */
#include "platform/Home.h"

#include <QDir>
#include <QStandardPaths>

namespace Platform {

QString homeFolder()
{
    return QDir::homePath();
}

QStringList personalFolders()
{
    const QString home = homeFolder();
    // The fixed names come first and the configured locations follow, so a folder that is both can
    // appear twice.
    QStringList folders {home + QStringLiteral("/Desktop"), home + QStringLiteral("/Documents"),
                         home + QStringLiteral("/Downloads")};
    for (const auto location :
         {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation, QStandardPaths::DownloadLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty())
            folders.append(QDir::cleanPath(folder));
    }
    return folders;
}

namespace {
QString dataFolder()
{
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative value counts as unset; it would otherwise point to a different place with each
    // working directory.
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
