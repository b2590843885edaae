#pragma once

namespace Platform {

// Lowers the calling thread's scheduling priority to that of a background sampler (nice 10 on
// Linux), so that reading the process table every few seconds yields to the user's own work.
// Only that thread changes; failing to lower it changes nothing else.
void lowerThreadPriority();

} // namespace Platform
