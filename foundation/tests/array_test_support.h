// Helpers for the array tests: an empty mutable array, and whole numbers to store in one.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/collections/array.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"

inline RyOwned<RyArray> MakeMutableArray()
{
    RyOwned<RyArray> array;
    EXPECT_TRUE(RyArrayCreateMutable(array.out()));
    return array;
}

inline RyOwned<RyNumber> MakeInteger(int32_t value)
{
    RyOwned<RyNumber> number;
    EXPECT_TRUE(RyNumberCreateWithInteger(value, number.out()));
    return number;
}
