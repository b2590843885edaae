#pragma once

#include <QtGlobal>

namespace Platform {

// Nanoseconds on a clock that never goes back and stops while the machine sleeps, so that the
// time spent suspended does not count as time in which a process could have run.
quint64 uptimeNanoseconds();

} // namespace Platform
