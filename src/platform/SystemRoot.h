#pragma once

#include <QString>

namespace Platform {

// The folder the readers of the kernel's live figures (/proc and /sys) look under: "/" on the
// running system. Tests, and the monitor's dump tool, point it at a tree of fixture files; an
// empty path returns to "/". Set it before sampling starts, not while a reader runs.
void setSystemRootForTesting(const QString& root);

// Whether the readers look at the running system itself: sources that have no files to stand
// in for them (a vendor's GPU library) are asked only then.
bool readsLiveSystem();

} // namespace Platform
