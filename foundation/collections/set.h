// Sets of small non-negative integers, stored as bit vectors of 32-bit limbs.
#pragma once

#include "foundation/values/value.h"

// Shared by every caller that asks for a set of no indices, each receiving its own retained
// reference. It is null before RySetInitialize and after RySetFinalize.
RY_API RySetRef kRyEmptySet;

RY_API [[nodiscard]] bool RySetCreateSingleton(uint32_t index, RySetRef &r_set);
RY_API [[nodiscard]] bool RySetCreateWithIndices(const uint32_t *indices, uint32_t count,
                                                 RySetRef &r_set);
// Takes over limbs without copying. On success the set frees the array with RyMemoryDeleteArray,
// so it must come from the matching allocator; on failure it still belongs to the caller.
RY_API [[nodiscard]] bool RySetCreateWithLimbsAndRelease(uint32_t *limbs, uint32_t limb_count,
                                                         RySetRef &r_set);
RY_API [[nodiscard]] bool RySetCreateMutable(RySetRef &r_set);
RY_API [[nodiscard]] bool RySetCopy(RySetRef set, RySetRef &r_copy);
// Uses up the caller's reference on success only.
RY_API [[nodiscard]] bool RySetCopyAndRelease(RySetRef set, RySetRef &r_copy);
RY_API [[nodiscard]] bool RySetMutableCopy(RySetRef set, RySetRef &r_copy);
RY_API [[nodiscard]] bool RySetMutableCopyAndRelease(RySetRef set, RySetRef &r_copy);
RY_API [[nodiscard]] bool RySetIsMutable(RySetRef set);
RY_API [[nodiscard]] bool RySetIsEmpty(RySetRef set);
RY_API [[nodiscard]] bool RySetIsEqualTo(RySetRef left, RySetRef right);
RY_API [[nodiscard]] bool RySetContains(RySetRef set, RySetRef other);
RY_API [[nodiscard]] bool RySetIntersects(RySetRef set, RySetRef other);
RY_API [[nodiscard]] bool RySetContainsIndex(RySetRef set, uint32_t index);
RY_API [[nodiscard]] bool RySetIncludeIndex(RySetRef set, uint32_t index);
// Succeeds when the index was not a member; false means that the set is immutable.
RY_API [[nodiscard]] bool RySetExcludeIndex(RySetRef set, uint32_t index);
RY_API [[nodiscard]] bool RySetUnion(RySetRef set, RySetRef other);
RY_API [[nodiscard]] bool RySetDifference(RySetRef set, RySetRef other);
RY_API [[nodiscard]] bool RySetIntersect(RySetRef set, RySetRef other);
// Start with x_cursor at 0 and pass it back unchanged. Members come in ascending order.
RY_API [[nodiscard]] bool RySetIterate(RySetRef set, uint32_t &x_cursor, uint32_t &r_index);
