// The layout of numbers and the number module's hooks.
#pragma once

#include "foundation/values/number.h"
#include "foundation/values/value_internal.h"

constexpr uint32_t kRyNumberFlagReal = 0x1;

struct RyNumber : RyValue
{
    union
    {
        int32_t integer;
        double real;
    };
};

bool RyNumberInitialize(void);
void RyNumberFinalize(void);
uint32_t RyNumberHashValue(RyNumberRef number);
bool RyNumberDescribe(RyNumberRef number, RyStringRef &r_description);
