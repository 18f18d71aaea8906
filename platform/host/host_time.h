// Clocks: the wall clock for what scripts call the time, and a monotonic tick for waits.
#pragma once

#include <cstdint>

// The wall clock: seconds since 1970 UTC, with the fraction.
double HostTimeGetWallClock(void);
// Blocks the calling thread for the seconds, resuming after interruptions.
void HostTimeSleep(double seconds);

// The monotonic clock, which never steps back when the wall clock is set. Timed messages and
// waits run on it. A test offset shifts both readings alike, so a test can step time or place the
// millisecond tick just before it wraps at 2^32.
//
// Milliseconds, wrapping at 2^32.
uint32_t HostTimeGetTickCount(void);
// Seconds, with the fraction.
double HostTimeGetMonotonicSeconds(void);
// Milliseconds added to both readings from now on (0 for none).
void HostTimeSetTestOffset(int64_t offset_ms);
int64_t HostTimeGetTestOffset(void);
