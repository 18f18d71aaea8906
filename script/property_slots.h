// The plain forms in which property getters deliver and setters receive their values, by the
// family of the row's value type. Scalars travel as they are; optional values through a pointer
// the getter clears when there is no value; chunk properties with a flag saying the value
// differs over the range; lists as a count and an array the getter allocates.
#pragma once

#include <cstdint>

#include "foundation/values/value.h"

// An optional getter receives a pointer to one of these pointers, aimed at storage: it writes
// the value there or sets the pointer to null. An optional setter receives the storage or null.
template <typename T> using RyPropertyOptionalSlot = T *;

template <typename T> struct RyPropertyMixedSlot
{
    bool mixed;
    T value;
};

// The elements are allocated with RyMemoryNewArray by the getter and freed by the caller, with
// the strings they hold.
template <typename T> struct RyPropertyListSlot
{
    uint32_t count;
    T *elements;
};
