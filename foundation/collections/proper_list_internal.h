// The layout of proper lists and the proper-list module's hooks.
#pragma once

#include "foundation/collections/proper_list.h"
#include "foundation/values/value_internal.h"

constexpr uint32_t kRyProperListFlagMutable = 0x01;
constexpr uint32_t kRyProperListFlagShared = 0x02;
// A direct mutable list that was given an element which may still change: it freezes its
// elements before it is shared. Without it the elements are all frozen already, so a list held
// once is frozen without a walk over them.
constexpr uint32_t kRyProperListFlagMayHoldMutable = 0x04;

struct RyProperList : RyValue
{
    // A shared list keeps the list whose elements it reads where a direct one keeps its own
    // element array, which has room for capacity entries, the first length of them in use.
    union
    {
        RyValueRef *elements;
        RyProperList *shared;
    };
    uint32_t length;
    uint32_t capacity;
};

static_assert(sizeof(RyProperList) == 24);

// The list that holds the elements: the one a shared list reads, else the list itself.
inline const RyProperList *RyProperListStorage(const RyProperList *list)
{
    return (list->flags & kRyProperListFlagShared) != 0 ? list->shared : list;
}

// Module lifecycle and value-core hooks.
bool RyProperListInitialize(void);
void RyProperListFinalize(void);
void RyProperListDestroy(RyProperListRef list);
bool RyProperListDescribe(RyProperListRef list, RyStringRef &r_description);
