/*
 * Maps an entry count to a step in two parallel tables, one of slot counts and one of entry
 * limits, which must stay aligned index by index.
 */
#include "foundation/values/hash_capacities.h"

const uint32_t kRyHashTableCapacities[kRyHashTableCapacityCount] = {
    0,         3,         7,         13,        23,          41,       71,       127,      191,
    251,       383,       631,       1087,      1723,        2803,     4523,     7351,     11959,
    19447,     31231,     50683,     81919,     132607,      214519,   346607,   561109,   907759,
    1468927,   2376191,   3845119,   6221311,   10066421,    16287743, 26354171, 42641881, 68996069,
    111638519, 180634607, 292272623, 472907251, 4294967295u,
};

const uint32_t kRyHashTableLimits[kRyHashTableCapacityCount] = {
    0,        3,         6,         11,        19,          32,       52,       85,       118,
    155,      237,       390,       672,       1065,        1732,     2795,     4543,     7391,
    12019,    19302,     31324,     50629,     81956,       132580,   214215,   346784,   561026,
    907847,   1468567,   2376414,   3844982,   6221390,     10066379, 16287773, 26354132, 42641916,
    68996399, 111638327, 180634415, 292272755, 4294967295u,
};

uint32_t RyHashTableCapacityIndexFor(uint32_t entries)
{
    // Step 0 has no slots, so the search starts at 1 and even zero entries get 3 slots.
    uint32_t index = 1;
    // For 12 entries the limits 3, 6 and 11 are too small, so index 4 answers, with room for 19
    // entries in 23 slots.
    while (index < kRyHashTableCapacityCount - 1 && kRyHashTableLimits[index] < entries)
        index++;
    return index;
}
