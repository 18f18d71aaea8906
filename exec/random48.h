// The engine's 48-bit linear congruential generator, the same sequence as the C library's
// srand48 and drand48: x' = (0x5DEECE66D x + 11) mod 2^48, each real x' / 2^48. One state
// serves the whole engine, on the main thread.
#pragma once

#include <cstdint>

// The state becomes seed × 65536 + 0x330E.
void RyRandom48Seed(uint32_t seed);
// The next real in [0, 1).
double RyRandom48Next();
