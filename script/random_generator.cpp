// The random generator of POSIX drand48: x = (a × x + 11) mod 2^48, answered as x / 2^48. The
// three 16-bit words give every draw exactly, so the sequence after a seed is the C library's
// own, bit for bit.
#include "script/random_generator.h"

#include <cmath>

uint32_t RyRandomSeed = 0;

namespace
{

uint16_t s_x[3] = {0x330E, 0xABCD, 0x1234};
const uint64_t kMultiplier = 0x5DEECE66Dull;
const uint64_t kIncrement = 11;

uint64_t State()
{
    return uint64_t(s_x[2]) << 32 | uint64_t(s_x[1]) << 16 | s_x[0];
}

} // namespace

double RyRandomReal()
{
    uint64_t x = (kMultiplier * State() + kIncrement) & ((uint64_t(1) << 48) - 1);
    s_x[0] = uint16_t(x), s_x[1] = uint16_t(x >> 16), s_x[2] = uint16_t(x >> 32);
    return std::ldexp(double(s_x[2]), -16) + std::ldexp(double(s_x[1]), -32) +
           std::ldexp(double(s_x[0]), -48);
}

uint32_t RyRandomInteger(uint32_t n)
{
    return uint32_t(RyRandomReal() * n);
}

uint16_t RyRandomReseed()
{
    s_x[0] = 0x330E;
    s_x[1] = uint16_t(RyRandomSeed);
    s_x[2] = uint16_t(RyRandomSeed >> 16);
    return uint16_t(RyRandomSeed >> 16);
}
