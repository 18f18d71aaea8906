// The layout of numbers and the number module's hooks.
#pragma once

#include "foundation/values/number.h"
#include "foundation/values/value_internal.h"

constexpr uint32_t kRyNumberFlagReal = 0x1;
// Cut from a run's block, which it gives back when destroyed, rather than allocated alone.
constexpr uint32_t kRyNumberFlagInRun = 0x2;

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
// The end of a number cut from a run: its block goes with the last of them.
void RyNumberDestroyInRun(RyNumberRef number);
