#pragma once

#include "engine/common/Outcome.h"

#include <QString>
#include <QStringList>

// The weekly scan's job: a LaunchAgent property list in the home folder, and the system
// scheduler's job that starts the program with "--scan-notify" every Monday at 10:00.
namespace ScheduledScan {

// ~/Library/LaunchAgents/com.vantrell.brimwick.weeklyscan.plist. The weekly scan counts as on
// exactly while this file exists.
QString agentPath();
// The agent file for the program at `executable`: 18 lines, no line feed after the last.
QByteArray agentText(const QString& executable);

} // namespace ScheduledScan

namespace Engine {

// Writes the agent file and installs and switches on the scheduler's job; the one outcome says
// how it went. Blocks while the scheduler's tool runs.
[[nodiscard]] QList<Outcome> installAgent();
// Switches the job off, removes it and deletes the agent file: done, or failed when the agent
// file stays (the switch then stays on). Blocks.
[[nodiscard]] QList<Outcome> removeAgent();

} // namespace Engine
