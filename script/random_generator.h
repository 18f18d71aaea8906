// The engine's random generator: the 48-bit linear congruential generator of POSIX drand48, with
// the `randomseed` value beside it. Chunks ("any item"), card and clip lookups and the random
// functions all draw from this one sequence, so a seed set by a script repeats every one of them.
#pragma once

#include <cstdint>

extern uint32_t RyRandomSeed;
// In [0, 1).
double RyRandomReal();
// 0 to n − 1.
uint32_t RyRandomInteger(uint32_t n);
// Restarts the sequence from RyRandomSeed; answers the seed's high 16 bits.
uint16_t RyRandomReseed();
