#pragma once

#include <QtGlobal>

#include <functional>

namespace AICatalog {

// Runs job(i) once for every i below `count`, on up to `threads` threads made for this call
// (the calling thread is one of them), and returns when every job has run. The threads are
// the call's own, never a shared pool's, so a caller that itself runs on a pool cannot wait
// behind its own work.
void parallelFor(qsizetype count, int threads, const std::function<void(qsizetype)>& job);

} // namespace AICatalog
