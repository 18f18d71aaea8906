// The capacity steps shared by the uniquing table and arrays: a table of capacity index i holds
// up to kRyHashTableLimits[i] entries in kRyHashTableCapacities[i] slots.
#pragma once

#include "foundation/api.h"

constexpr uint32_t kRyHashTableCapacityCount = 41;

RY_API const uint32_t kRyHashTableCapacities[kRyHashTableCapacityCount];
RY_API const uint32_t kRyHashTableLimits[kRyHashTableCapacityCount];

// The smallest capacity index from 1 on whose limit holds the given number of entries.
uint32_t RyHashTableCapacityIndexFor(uint32_t entries);
