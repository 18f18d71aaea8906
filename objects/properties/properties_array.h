// The "properties" property: a fixed set of an object's built-in properties read into an array
// keyed by property name, and such an array applied back in an order that makes dependent
// properties come out right.
#pragma once

#include <cstddef>
#include <cstdint>

// The keys an object type reads into its array, in table order (a key may stand twice).
struct RyPropertiesArrayList
{
    uint32_t type;
    size_t count;
    const char *const *keys;
};

// One row of the order in which an array is applied first.
struct RyPropertiesArrayPriority
{
    uint32_t property;
    const char *key;
};

// The list of the object type, or null for a type without one (the dispatch root, the
// magnifier).
const RyPropertiesArrayList *RyPropertiesArrayListFind(uint32_t type);
const RyPropertiesArrayPriority *RyPropertiesArrayPriorityList(size_t &r_count);
