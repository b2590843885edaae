#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Platform {

// The name the owner gave this machine: PRETTY_HOSTNAME of /etc/machine-info, else the host
// name; nothing when the machine has neither.
std::optional<QString> machineDisplayName();

// The pretty name a machine-info text holds (shell-style KEY=VALUE lines, the value perhaps
// quoted); nothing when it names none or an empty one.
std::optional<QString> prettyHostname(const QByteArray& machineInfo);

// Stands in for the machine's own answer, std::nullopt included (a machine with no name at
// all); `reset` brings the real one back. For tests.
void setMachineDisplayNameForTesting(std::optional<QString> name);
void resetMachineDisplayNameForTesting();

} // namespace Platform
