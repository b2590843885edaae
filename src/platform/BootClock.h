#pragma once

namespace Platform {

// Seconds since boot on a clock that never goes back and keeps counting while the machine
// sleeps, so a long suspend shows as a long gap between two readings.
double bootClockSeconds();

} // namespace Platform
