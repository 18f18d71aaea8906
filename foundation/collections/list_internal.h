// The layout of lists and the list module's hooks.
#pragma once

#include "foundation/collections/list.h"
#include "foundation/values/value_internal.h"

constexpr uint32_t kRyListFlagMutable = 0x01;

struct RyList : RyValue
{
    RyStringRef delimiter;
    // Everything appended so far, a mutable string while the list is; null while nothing has been.
    RyStringRef text;
};

static_assert(sizeof(RyList) == 24);

// Module lifecycle and value-core hooks.
bool RyListInitialize(void);
void RyListFinalize(void);
void RyListDestroy(RyListRef list);
bool RyListIsEqualToValue(RyListRef left, RyListRef right);
uint32_t RyListHashValue(RyListRef list);
bool RyListDescribe(RyListRef list, RyStringRef &r_description);
