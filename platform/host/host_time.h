// Clocks: the wall clock for what scripts call the time, and a monotonic tick for waits.
#pragma once

#include <cstdint>

// The wall clock: seconds since 1970 UTC, with the fraction.
double HostTimeGetWallClock(void);
// Blocks the calling thread for the seconds, resuming after interruptions.
void HostTimeSleep(double seconds);
