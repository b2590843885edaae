/*
 * Gives seconds since boot, time spent suspended included, with nanoseconds as fraction.
 */
#include "platform/BootClock.h"

#include <ctime>

namespace Platform {

double bootClockSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace Platform
