#include "platform/PlatformTerms.h"

namespace PlatformTerms {

QString fileManager()
{
    return QStringLiteral("File Manager");
}

QString computer(Capital capital)
{
    return capital == Capital::yes ? QStringLiteral("Computer") : QStringLiteral("computer");
}

QString operatingSystem()
{
    return QStringLiteral("Linux");
}

QString settingsApp()
{
    return QStringLiteral("Settings");
}

QString secretStore()
{
    return QStringLiteral("keyring");
}

QString backupDestinationsHint()
{
    return QStringLiteral("Add a folder, such as one a cloud drive keeps in sync.");
}

QString systemMonitor()
{
    return QStringLiteral("System Monitor");
}

QString appFoundByRegistry()
{
    return QStringLiteral("app found on this computer");
}

} // namespace PlatformTerms
