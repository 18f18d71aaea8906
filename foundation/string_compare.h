// Comparison and hashing of strings under the comparison options.
#pragma once

#include "foundation/strings.h"

enum RyStringOptions : uint32_t
{
    kRyStringOptionExact = 0,
    kRyStringOptionNormalized = 1,
    kRyStringOptionCaseless = 2,
    kRyStringOptionFolded = 3,
};

RY_API bool RyStringIsEqualTo(RyStringRef left, RyStringRef right, RyStringOptions options);
RY_API uint32_t RyStringHash(RyStringRef string, RyStringOptions options);
