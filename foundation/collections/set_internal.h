// The layout of sets and the set module's hooks.
#pragma once

#include "foundation/collections/set.h"
#include "foundation/values/value_internal.h"

constexpr uint32_t kRySetFlagMutable = 0x1;

struct RySet : RyValue
{
    uint32_t *limbs;
    uint32_t limb_count;
};

bool RySetInitialize(void);
void RySetFinalize(void);
void RySetDestroy(RySetRef set);
uint32_t RySetHashValue(RySetRef set);
bool RySetDescribe(RySetRef set, RyStringRef &r_description);
