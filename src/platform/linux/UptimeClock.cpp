/*
 * Reads the monotonic clock as one nanosecond count: 2 s and 5 ns give 2,000,000,005.
 */
#include "platform/UptimeClock.h"

#include <ctime>

namespace Platform {

quint64 uptimeNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return quint64(now.tv_sec) * 1'000'000'000ull + quint64(now.tv_nsec);
}

} // namespace Platform
