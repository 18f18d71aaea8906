// The layout of custom values and the value core's hooks into them.
#pragma once

#include "foundation/values/custom.h"
#include "foundation/values/value_internal.h"

struct RyCustomValue : RyValue
{
    RyTypeInfoRef type;
    // The payload follows.
};

static_assert(sizeof(RyCustomValue) == kRyCustomValueHeaderSize);

// Value-core hooks.
void RyCustomValueDestroy(RyCustomValueRef value);
bool RyCustomValueIsUniqueByNature(RyCustomValueRef value);
bool RyCustomValueIsMutable(RyCustomValueRef value);
bool RyCustomValueCopy(RyCustomValueRef value, bool release, RyValueRef &r_copy);
bool RyCustomValueMutableCopy(RyCustomValueRef value, bool release, RyValueRef &r_copy);
bool RyCustomValueIsEqualTo(RyCustomValueRef left, RyCustomValueRef right);
uint32_t RyCustomValueHash(RyCustomValueRef value);
bool RyCustomValueDescribe(RyCustomValueRef value, RyStringRef &r_description);
