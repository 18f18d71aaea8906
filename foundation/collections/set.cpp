/*
 * Keeps sets of non-negative integers as arrays of 32-bit limbs, one bit per possible member, so
 * the set operations work on whole limbs. The array grows to reach the highest index included, and
 * limbs past its end count as zero. Trailing zero limbs are allowed, so equality, emptiness and
 * hashing all have to disregard them. Changes go through a mutable flag that each changing
 * function tests first, returning false without it. Copies share an immutable set by retaining it
 * and duplicate the limbs otherwise, unless a sole reference lets the flag be switched in place.
 * RySetInitialize must run before an empty set is requested by a zero count.
 */
#include "foundation/collections/set_internal.h"

#include <cstring>

#include "foundation/strings/format.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/values/hash.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"

RySetRef kRyEmptySet = nullptr;

namespace
{

// Lets sets of different lengths be compared limb by limb without resizing either.
uint32_t LimbAt(const RySet *set, uint32_t limb)
{
    return limb < set->limb_count ? set->limbs[limb] : 0;
}

// Sets only the flags. The new value has to arrive from the allocation with no limbs and a count
// of zero, since Resize and the loops read both fields straight away.
bool CreateSet(uint32_t flags, RySetRef &r_set)
{
    RySetRef set;
    if (!RyValueAllocate(kRyValueTypeCodeSet, set)) return false;
    set->flags |= flags;
    r_set = set;
    return true;
}

// Makes a separate set with its own limbs and the given flags; the source's flags are not carried
// over. If the limbs cannot be allocated, the owner releases the half-made copy.
bool CopyLimbs(RySetRef set, uint32_t flags, RySetRef &r_copy)
{
    RyOwned<RySet> copy;
    if (!CreateSet(flags, copy.out())) return false;
    if (set->limb_count != 0)
    {
        if (!RyMemoryNewArray(set->limb_count, copy->limbs)) return false;
        std::memcpy(copy->limbs, set->limbs, set->limb_count * sizeof(uint32_t));
        copy->limb_count = set->limb_count;
    }
    r_copy = copy.take();
    return true;
}

// Works on local copies of the pointer and the count, and stores them back only on success, so a
// failed resize does not change the set's fields. Added limbs must come zeroed, because callers OR
// bits into them.
bool Resize(RySetRef set, uint32_t limb_count)
{
    size_t count = set->limb_count;
    void *limbs = set->limbs;
    if (!RyMemoryResizeArray(limb_count, sizeof(uint32_t), limbs, count)) return false;
    set->limbs = static_cast<uint32_t *>(limbs);
    set->limb_count = limb_count;
    return true;
}

} // namespace

bool RySetCreateMutable(RySetRef &r_set)
{
    return CreateSet(kRySetFlagMutable, r_set);
}

bool RySetCreateWithIndices(const uint32_t *indices, uint32_t count, RySetRef &r_set)
{
    if (count == 0)
    {
        r_set = RyValueRetain(kRyEmptySet);
        return true;
    }
    RyOwned<RySet> set;
    if (!RySetCreateMutable(set.out())) return false;
    for (uint32_t i = 0; i < count; i++)
        if (!RySetIncludeIndex(set, indices[i])) return false;
    // The set was mutable only so that RySetIncludeIndex would accept it. Clearing the flag before
    // handing it out makes it immutable. Duplicate indices do no harm, as each sets the same bit
    // again.
    set->flags &= ~kRySetFlagMutable;
    r_set = set.take();
    return true;
}

bool RySetCreateSingleton(uint32_t index, RySetRef &r_set)
{
    return RySetCreateWithIndices(&index, 1, r_set);
}

bool RySetCreateWithLimbsAndRelease(uint32_t *limbs, uint32_t limb_count, RySetRef &r_set)
{
    RySetRef set;
    if (!CreateSet(0, set)) return false;
    set->limbs = limbs;
    set->limb_count = limb_count;
    r_set = set;
    return true;
}

bool RySetCopy(RySetRef set, RySetRef &r_copy)
{
    if (!RySetIsMutable(set))
    {
        r_copy = RyValueRetain(set);
        return true;
    }
    return CopyLimbs(set, 0, r_copy);
}

bool RySetCopyAndRelease(RySetRef set, RySetRef &r_copy)
{
    if (!RySetIsMutable(set))
    {
        r_copy = set;
        return true;
    }
    // Nobody else holds the set, so it can become immutable in place and the caller's reference
    // passes to r_copy.
    if (set->references == 1)
    {
        set->flags &= ~kRySetFlagMutable;
        r_copy = set;
        return true;
    }
    // A failed copy returns before the release, so the caller still holds its reference.
    if (!CopyLimbs(set, 0, r_copy)) return false;
    RyValueRelease(set);
    return true;
}

bool RySetMutableCopy(RySetRef set, RySetRef &r_copy)
{
    return CopyLimbs(set, kRySetFlagMutable, r_copy);
}

bool RySetMutableCopyAndRelease(RySetRef set, RySetRef &r_copy)
{
    // A uniqued set is copied even when held once; only a set that is neither shared nor uniqued
    // may turn mutable in place.
    if (set->references == 1 && (set->flags & kRyValueFlagUniqued) == 0)
    {
        set->flags |= kRySetFlagMutable;
        r_copy = set;
        return true;
    }
    if (!CopyLimbs(set, kRySetFlagMutable, r_copy)) return false;
    RyValueRelease(set);
    return true;
}

bool RySetIsMutable(RySetRef set)
{
    return (set->flags & kRySetFlagMutable) != 0;
}

bool RySetIsEmpty(RySetRef set)
{
    // A look at limb_count is not enough, since excluding the last member leaves zero limbs
    // behind.
    for (uint32_t i = 0; i < set->limb_count; i++)
        if (set->limbs[i] != 0) return false;
    return true;
}

bool RySetIsEqualTo(RySetRef left, RySetRef right)
{
    // Runs to the longer length, so any extra limbs must be zero for the sets to be equal: {3} in
    // one limb equals {3} in two.
    uint32_t count = left->limb_count > right->limb_count ? left->limb_count : right->limb_count;
    for (uint32_t i = 0; i < count; i++)
        if (LimbAt(left, i) != LimbAt(right, i)) return false;
    return true;
}

bool RySetContains(RySetRef set, RySetRef other)
{
    for (uint32_t i = 0; i < other->limb_count; i++)
        if ((other->limbs[i] & ~LimbAt(set, i)) != 0) return false;
    return true;
}

bool RySetIntersects(RySetRef set, RySetRef other)
{
    for (uint32_t i = 0; i < set->limb_count; i++)
        if ((set->limbs[i] & LimbAt(other, i)) != 0) return true;
    return false;
}

bool RySetContainsIndex(RySetRef set, uint32_t index)
{
    // Index 37 falls in limb 1, bit 5, which is mask 0x20.
    return (LimbAt(set, index / 32) & (1u << (index % 32))) != 0;
}

bool RySetIncludeIndex(RySetRef set, uint32_t index)
{
    if (!RySetIsMutable(set)) return false;
    uint32_t limb = index / 32;
    // Grows just far enough for the index: 70 lies in limb 2, so an empty set gets three limbs.
    // Memory use follows the highest index, not the number of members.
    if (limb >= set->limb_count && !Resize(set, limb + 1)) return false;
    set->limbs[limb] |= 1u << (index % 32);
    return true;
}

bool RySetExcludeIndex(RySetRef set, uint32_t index)
{
    if (!RySetIsMutable(set)) return false;
    // An index past the last limb is already absent, which counts as success. The array is not
    // shortened here.
    if (index / 32 < set->limb_count) set->limbs[index / 32] &= ~(1u << (index % 32));
    return true;
}

bool RySetUnion(RySetRef set, RySetRef other)
{
    if (!RySetIsMutable(set)) return false;
    if (other->limb_count > set->limb_count && !Resize(set, other->limb_count)) return false;
    for (uint32_t i = 0; i < other->limb_count; i++)
        set->limbs[i] |= other->limbs[i];
    return true;
}

bool RySetDifference(RySetRef set, RySetRef other)
{
    if (!RySetIsMutable(set)) return false;
    // Limbs beyond the end of other have nothing to remove and stay as they are.
    uint32_t count = set->limb_count < other->limb_count ? set->limb_count : other->limb_count;
    for (uint32_t i = 0; i < count; i++)
        set->limbs[i] &= ~other->limbs[i];
    return true;
}

bool RySetIntersect(RySetRef set, RySetRef other)
{
    if (!RySetIsMutable(set)) return false;
    // Limbs beyond the end of other would all become zero, so they are cut off. This also keeps
    // the loop below within other's array.
    if (other->limb_count < set->limb_count && !Resize(set, other->limb_count)) return false;
    for (uint32_t i = 0; i < set->limb_count; i++)
        set->limbs[i] &= other->limbs[i];
    return true;
}

bool RySetIterate(RySetRef set, uint32_t &x_cursor, uint32_t &r_index)
{
    for (uint64_t index = x_cursor; index < uint64_t(set->limb_count) * 32; index++)
    {
        if (RySetContainsIndex(set, uint32_t(index)))
        {
            r_index = uint32_t(index);
            // The next call resumes just after this member. Starting from cursor 0, {2, 40} gives
            // 2 and cursor 3, then 40 and cursor 41, then false with the cursor unchanged.
            x_cursor = uint32_t(index + 1);
            return true;
        }
    }
    return false;
}

uint32_t RySetHashValue(RySetRef set)
{
    // Trailing zero limbs are left out of the hash, because sets that differ only in those are
    // equal and have to hash alike.
    uint32_t used = set->limb_count;
    while (used > 0 && set->limbs[used - 1] == 0)
        used--;
    return RyHashBytes(set->limbs, used * sizeof(uint32_t));
}

bool RySetDescribe(RySetRef set, RyStringRef &r_description)
{
    RyOwned<RyString> text;
    if (!RyStringCreateMutable(0, text.out())) return false;
    bool ok = RyStringAppendNativeChar(text, '{');
    uint32_t cursor = 0;
    uint32_t index;
    const char *prefix = "";
    while (ok && RySetIterate(set, cursor, index))
    {
        ok = RyStringAppendFormat(text, "%s%d", prefix, int(index));
        prefix = ",";
    }
    if (!ok || !RyStringAppendNativeChar(text, '}') || !RyStringCopyAndRelease(text, r_description))
        return false;
    // The successful copy used up the reference to text, so the owner must not release it again.
    text.forget();
    return true;
}

void RySetDestroy(RySetRef set)
{
    RyMemoryDeleteArray(set->limbs);
}

bool RySetInitialize(void)
{
    // Created without the mutable flag, so no holder of this shared set can add to it through
    // RySetIncludeIndex.
    return CreateSet(0, kRyEmptySet);
}

void RySetFinalize(void)
{
    RyValueRelease(kRyEmptySet);
    kRyEmptySet = nullptr;
}
