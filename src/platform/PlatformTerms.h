#pragma once

#include <QString>

// The names of this system's own components, for texts that name a component of the system the
// program was first designed on. Every screen asks here, so each backend gives its own words and
// the sentences around them stay as written.
namespace Platform::PlatformTerms {

// Whether the word starts a title-cased phrase ("This Computer") or stands in running text
// ("Scan this computer").
enum class Capital { no, yes };

// The program that shows files and folders ("Show in File Manager").
QString fileManager();
// The machine itself.
QString computer(Capital capital = Capital::no);
// The operating system ("Linux refused 3 folders").
QString operatingSystem();
// The system's settings program ("Open Settings").
QString settingsApp();
// Where passwords and tokens are kept ("Kept in your keyring.").
QString secretStore();
// What the backup destinations list says when it is empty: where such a folder comes from here.
QString backupDestinationsHint();
// The system's own process viewer.
QString systemMonitor();
// Why a leftover is held back when the system's application registry still knows its
// application somewhere ("app found on this computer").
QString appFoundByRegistry();
// Completes "A model's date is when it was downloaded; …": what the system records of a
// file's last use.
QString lastUseNotRecorded();
// What installs applications that then belong to the system, in running text ("Apps installed
// by a package manager or an installer").
QString appStore();

// The access that lets the program read all it measures (a privacy setting on some systems), and
// what the settings say of it when it is and is not given.
QString fullDiskAccess();
QString fullDiskAccessGranted();
QString fullDiskAccessMissing();
// Where the program's icon and free-space figure sit while its window is closed, in running
// text ("Free space in the tray").
QString statusArea();
// The disk shown when its volume has no label of its own.
QString unlabelledDisk();
// What the disk measurement counts as other content: whatever is left where it looks.
QString otherContent();

} // namespace Platform::PlatformTerms
