#include "platform/PlatformTerms.h"

namespace Platform::PlatformTerms {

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

QString lastUseNotRecorded()
{
    // File systems here are usually mounted "relatime": a read time moves at most once a day,
    // and not at all under "noatime", so it cannot be shown as when a model was last used.
    return QStringLiteral("Linux records when a file was last read only roughly, so last use is not shown");
}

QString appStore()
{
    return QStringLiteral("a package manager");
}

// No privacy setting stands between the program and the files here: it reads with the user's own
// rights, and what those cannot open is left out.
QString fullDiskAccess()
{
    return QStringLiteral("File access");
}

QString fullDiskAccessGranted()
{
    return QStringLiteral("Brimwick measures every folder your account can read.");
}

QString fullDiskAccessMissing()
{
    return QStringLiteral("Folders your account cannot read are left out.");
}

QString statusArea()
{
    return QStringLiteral("tray");
}

// The volume measured is the one that holds the home folder.
QString unlabelledDisk()
{
    return QStringLiteral("Home disk");
}

QString otherContent()
{
    return QStringLiteral("Everything else in your home folder");
}

} // namespace Platform::PlatformTerms
