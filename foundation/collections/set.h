// Sets of small non-negative integers, stored as bit vectors of 32-bit limbs.
#pragma once

#include "foundation/values/value.h"

RY_API RySetRef kRyEmptySet;

RY_API bool RySetCreateSingleton(uint32_t index, RySetRef &r_set);
RY_API bool RySetCreateWithIndices(const uint32_t *indices, uint32_t count, RySetRef &r_set);
RY_API bool RySetCreateWithLimbsAndRelease(uint32_t *limbs, uint32_t limb_count, RySetRef &r_set);
RY_API bool RySetCreateMutable(RySetRef &r_set);
RY_API bool RySetCopy(RySetRef set, RySetRef &r_copy);
RY_API bool RySetCopyAndRelease(RySetRef set, RySetRef &r_copy);
RY_API bool RySetMutableCopy(RySetRef set, RySetRef &r_copy);
RY_API bool RySetMutableCopyAndRelease(RySetRef set, RySetRef &r_copy);
RY_API bool RySetIsMutable(RySetRef set);
RY_API bool RySetIsEmpty(RySetRef set);
RY_API bool RySetIsEqualTo(RySetRef left, RySetRef right);
RY_API bool RySetContains(RySetRef set, RySetRef other);
RY_API bool RySetIntersects(RySetRef set, RySetRef other);
RY_API bool RySetContainsIndex(RySetRef set, uint32_t index);
RY_API bool RySetIncludeIndex(RySetRef set, uint32_t index);
RY_API bool RySetExcludeIndex(RySetRef set, uint32_t index);
RY_API bool RySetUnion(RySetRef set, RySetRef other);
RY_API bool RySetDifference(RySetRef set, RySetRef other);
RY_API bool RySetIntersect(RySetRef set, RySetRef other);
RY_API bool RySetIterate(RySetRef set, uint32_t &x_cursor, uint32_t &r_index);
