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

QString systemMonitor()
{
    return QStringLiteral("System Monitor");
}

QString appFoundByRegistry()
{
    return QStringLiteral("app found on this computer");
}

QString appStore()
{
    return QStringLiteral("a package manager");
}

} // namespace PlatformTerms
