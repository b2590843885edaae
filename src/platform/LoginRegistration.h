#pragma once

#include <QString>

// Whether the desktop starts Brimwick when the user logs in.
namespace Platform {

// True when the program's login entry is in force: it exists and the user has not switched it
// off.
bool opensAtLogin();

// Puts the login entry in place for `executable` (on) or takes it away (off). An empty string
// on success, else why it did not happen.
QString setOpensAtLogin(bool on, const QString& executable);

} // namespace Platform
