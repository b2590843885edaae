#pragma once

#include <QString>

#include <optional>

// The system's job scheduler, which starts the headless scan every Monday at 10:00 local time.
// Both operations block while the scheduler's tool runs.
namespace Platform {

// Installs the job that starts `executable --scan-notify` (an absolute path without control
// characters) and switches it on. Nothing when it is on; otherwise the activity-log line that
// says what failed.
std::optional<QString> scheduleWeeklyScan(const QString& executable);

// Switches the job off and removes it; whatever fails on the way is ignored.
void unscheduleWeeklyScan();

} // namespace Platform
