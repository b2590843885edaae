#pragma once

#include <QString>

#include <optional>

namespace Platform {

// The absolute path of the running program, to be written into files that start it again
// (the weekly scan's schedule, the login entry). Nothing when the system cannot tell it, or when
// it holds a control character: a line break in it would add a line of its own to those files.
std::optional<QString> executablePath();

// The folder the running program was delivered in: the nearest folder named "*.app" that holds
// the executable, else the executable's own folder. Nothing when the executable's path is unknown.
std::optional<QString> bundlePath();

// Tests stand in another path (which goes through the same checks); nothing brings back the real one.
void setExecutablePathForTesting(std::optional<QString> path);

} // namespace Platform
