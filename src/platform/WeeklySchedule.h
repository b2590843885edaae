#pragma once

#include <QString>

#include <optional>

// The system's job scheduler, which starts the headless scan every Monday at 10:00 local time.
// Both operations block while the scheduler's tool runs.
namespace Platform {

// Why the job could not be switched on.
struct ScheduleFailure {
    std::optional<QString> file; // the job's file that could not be written; absent when the scheduler refused
    QString reason; // the system's words, or the scheduler's command and what it said
};

// Installs the job that starts `executable --scan-notify` (an absolute path without control
// characters) and switches it on. Nothing when it is on; otherwise what failed.
[[nodiscard]] std::optional<ScheduleFailure> scheduleWeeklyScan(const QString& executable);

// Switches the job off and removes it; whatever fails on the way is ignored.
void unscheduleWeeklyScan();

} // namespace Platform
