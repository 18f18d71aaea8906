// The generator's state, started as the C library starts it before any seed is given.
#include "exec/random48.h"

namespace
{

constexpr uint64_t kMultiplier = 0x5DEECE66Dull;
constexpr uint64_t kIncrement = 0xB;
constexpr uint64_t kMask = (uint64_t(1) << 48) - 1;

uint64_t s_state = 0x1234ABCD330Eull;

} // namespace

void RyRandom48Seed(uint32_t seed)
{
    s_state = (uint64_t(seed) << 16) | 0x330E;
}

double RyRandom48Next()
{
    s_state = (kMultiplier * s_state + kIncrement) & kMask;
    return double(s_state) / double(uint64_t(1) << 48);
}
