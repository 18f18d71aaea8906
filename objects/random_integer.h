// The engine's random integers, for "any" chunks and the random function.
#pragma once

#include <cstdint>

// Uniform from 0 to n - 1; 0 when n is 0 or no random data can be had.
uint32_t RyRandomInteger(uint32_t n);
