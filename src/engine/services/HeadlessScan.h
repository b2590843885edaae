#pragma once

#include <QString>

// The run the weekly job starts ("--scan-notify"): measures the whole cleanup catalog without a
// window, posts one notification with the junk found and the free space, and ends.
namespace HeadlessScan {

// Needs only a core application object: no display, no window, no central state. Returns the
// exit status for the process, which is 0 whatever happened.
int runAndExit();

// The notification's text for `junk` bytes found and `free` bytes free.
QString body(qint64 junk, qint64 free);

// Posts the notification titled "Brimwick weekly scan"; when the desktop's notification service
// does not take it within 5 seconds, shows it through the command-line notifier instead.
void notify(const QString& body);

} // namespace HeadlessScan
