// Proper lists as arrays of retained references with some room to grow. Copies of a mutable list
// move its elements into an immutable list that both then read until the next write.
#include "foundation/collections/proper_list_internal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/collections/list.h"
#include "foundation/collections/set.h"
#include "foundation/strings/format.h"
#include "foundation/strings/string_internal.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "foundation/values/record.h"

// Keeps an ordered sequence of values that is either direct, owning an array of retained
// references, or shared, reading the array of an immutable list it retains. Copying a mutable list
// freezes its elements and moves them into such an immutable list; the first write afterwards goes
// through MakeDirect, which gives the list an array of its own again. Reads go through
// RyProperListStorage, so they work in both states. Insertions end in InsertValues and removals in
// Excise, and both leave the size of the array to Resize. The functions that write expect a
// mutable list and do not test for it.
RyProperListRef kRyEmptyProperList = nullptr;

namespace
{

bool IsShared(const RyProperList *list)
{
    return (list->flags & kRyProperListFlagShared) != 0;
}

bool IsMutable(const RyProperList *list)
{
    return (list->flags & kRyProperListFlagMutable) != 0;
}

bool CreateList(uint32_t flags, RyProperListRef &r_list)
{
    // The new list starts direct and without elements unless the flags say otherwise; a caller
    // that passes the shared flag must set shared itself.
    RyProperListRef list;
    if (!RyValueAllocate(kRyValueTypeCodeProperList, list)) return false;
    list->flags |= flags;
    r_list = list;
    return true;
}

// Gives a direct list's element array room for the given length. The room grows by half again
// and is given back only once a quarter of it or less is in use, so that a run of pushes or pops
// costs what its elements cost rather than a new array each. An empty list keeps no array at
// all. Only growing can fail.
bool Resize(RyProperListRef list, uint32_t length)
{
    if (length == 0)
    {
        RyMemoryDeleteArray(list->elements);
        list->elements = nullptr;
        list->capacity = 0;
        return true;
    }
    uint32_t room = list->capacity;
    // With room for 100, lengths from 26 to 100 leave the array alone. The gap between the two
    // limits keeps a push and a pop in turn from resizing each time.
    if (length <= room && length > room / 4) return true;
    if (length < room)
    {
        // Giving back room moves nothing and cannot fail: should the block stay, so does the room.
        uint32_t kept = length + length / 2;
        // At room 100 and length 25 the array shrinks to 37, which leaves some slack for new
        // pushes. The live elements must already lie within the new length, as realloc cuts off
        // the tail. It also means element arrays must come from an allocator that realloc can work
        // with.
        void *block = std::realloc(list->elements, kept * sizeof(RyValueRef));
        if (block == nullptr) return true;
        list->elements = static_cast<RyValueRef *>(block);
        list->capacity = kept;
        return true;
    }
    // The sum is done in 64 bits so that it cannot wrap. A first element gets room for 4, a fifth
    // raises it to 6 and a seventh to 9; a large insertion gets exactly its length when that is
    // more than half again.
    uint64_t grown = std::max<uint64_t>({length, room + uint64_t(room) / 2, 4});
    // The cap cannot fall below the wanted length, which is itself a 32-bit number.
    grown = std::min<uint64_t>(grown, UINT32_MAX);
    void *block = list->elements;
    size_t count = room;
    // The list's own fields change only after success, so a failed growth leaves the array and
    // capacity as they were.
    if (!RyMemoryResizeArray(size_t(grown), sizeof(RyValueRef), block, count)) return false;
    list->elements = static_cast<RyValueRef *>(block);
    list->capacity = uint32_t(grown);
    return true;
}

// Whether a value may change after it is stored; the kinds that are never mutable answer no.
bool MayChange(RyValueRef value)
{
    // The answer decides whether a list gets the flag that makes its next copy freeze the
    // elements. A wrong yes costs one needless pass, while a wrong no would let a copy change
    // later.
    switch (RyValueTypeCodeOf(value))
    {
    case kRyValueTypeCodeString:
        return RyStringIsMutable(static_cast<RyStringRef>(value));
    case kRyValueTypeCodeData:
        return RyDataIsMutable(RyValueAs<RyData>(value));
    case kRyValueTypeCodeArray:
        return RyArrayIsMutable(RyValueAs<RyArray>(value));
    case kRyValueTypeCodeSet:
        return RySetIsMutable(RyValueAs<RySet>(value));
    case kRyValueTypeCodeProperList:
        return IsMutable(static_cast<RyProperListRef>(value));
    case kRyValueTypeCodeRecord:
        return RyRecordIsMutable(RyValueAs<RyRecord>(value));
    case kRyValueTypeCodeList:
        // Text lists answer yes whether or not they are mutable, which costs at most that extra
        // pass.
        return true;
    case kRyValueTypeCodeCustom:
        return RyValueIsMutable(value);
    default:
        return false;
    }
}

// Replaces every element by its immutable copy, so that nested mutable values freeze with the
// list.
bool FreezeElements(RyValueRef *elements, uint32_t length)
{
    for (uint32_t i = 0; i < length; i++)
    {
        RyValueRef frozen;
        // A nested list held only here is frozen in place; one also held elsewhere is replaced by
        // a copy, and the other holder keeps the mutable one. If a copy fails midway, earlier
        // entries are frozen and later ones are not, but each still stands for one reference, so
        // the caller can release them all.
        if (!RyValueCopyAndRelease(elements[i], frozen)) return false;
        elements[i] = frozen;
    }
    return true;
}

// Freezes a direct list's elements unless none of them can still change.
bool FreezeListElements(RyProperListRef list)
{
    // The flag is set on insertion and cleared here, so copying again with no new mutable element
    // skips the pass. It may outlast the removal of the element that set it, which does no harm.
    if ((list->flags & kRyProperListFlagMayHoldMutable) == 0) return true;
    if (!FreezeElements(list->elements, list->length)) return false;
    list->flags &= ~kRyProperListFlagMayHoldMutable;
    return true;
}

// Gives a shared list elements of its own before it is written.
bool MakeDirect(RyProperListRef list)
{
    if (!IsShared(list)) return true;
    // The source is immutable and direct, so one step reaches the elements: copies share a list's
    // source rather than the shared list itself.
    RyProperListRef source = list->shared;
    uint32_t length = source->length;
    uint32_t capacity = length;
    RyValueRef *elements = nullptr;
    // A uniqued source keeps its elements: the uniquing table finds it again by its hash.
    if (source->references == 1 && (source->flags & kRyValueFlagUniqued) == 0)
    {
        elements = source->elements;
        capacity = source->capacity;
        // The source is emptied before it is released below. Otherwise its destruction would
        // release the elements and free the array that this list has just taken.
        source->elements = nullptr;
        source->length = 0;
        source->capacity = 0;
    }
    else if (length != 0)
    {
        // A failure here leaves the list shared and unchanged.
        if (!RyMemoryAllocateUnits(length, elements)) return false;
        for (uint32_t i = 0; i < length; i++)
            elements[i] = RyValueRetain(source->elements[i]);
    }
    RyValueRelease(source);
    list->elements = elements;
    list->length = length;
    list->capacity = capacity;
    list->flags &= ~kRyProperListFlagShared;
    return true;
}

// Moves a mutable direct list's elements into a new immutable list that it then shares, and
// answers that list (borrowed).
bool MoveIntoShared(RyProperListRef list, RyProperListRef &r_owner)
{
    // Freezing comes first because the new owner is immutable and must not hold values that can
    // change. It also replaces nested mutable values in the original list. If creating the owner
    // then fails, the list stays direct and usable.
    if (!FreezeListElements(list)) return false;
    RyProperListRef owner;
    if (!CreateList(0, owner)) return false;
    owner->elements = list->elements;
    owner->length = list->length;
    owner->capacity = list->capacity;
    // The owner's first reference belongs to the list, so a caller that wants to keep the owner
    // must retain it. The elements just change hands, with no retains or releases.
    list->shared = owner;
    list->length = 0;
    list->capacity = 0;
    list->flags |= kRyProperListFlagShared;
    r_owner = owner;
    return true;
}

// The values must not lie in this list's own array, since Resize may move it and the shift below
// overwrites part of it. On failure no value has been retained.
bool InsertValues(RyProperListRef list, const RyValueRef *values, uint32_t count, uint32_t index)
{
    if (!MakeDirect(list)) return false;
    if (count == 0) return true;
    uint32_t length = list->length;
    // Written as a subtraction because length + count could wrap round to a small number and pass
    // the test.
    if (count > UINT32_MAX - length) return RyErrorThrowOutOfMemory();
    // An index past the end appends rather than writing outside the list.
    index = std::min(index, length);
    if (!Resize(list, length + count)) return false;
    // With five elements, inserting three at index 2 moves the elements at 2, 3 and 4 to 5, 6 and
    // 7. The regions can overlap, hence memmove.
    std::memmove(list->elements + index + count, list->elements + index,
                 (length - index) * sizeof(RyValueRef));
    for (uint32_t i = 0; i < count; i++)
    {
        list->elements[index + i] = RyValueRetain(values[i]);
        if (MayChange(values[i])) list->flags |= kRyProperListFlagMayHoldMutable;
    }
    list->length = length + count;
    return true;
}

bool InsertList(RyProperListRef list, RyProperListRef other, uint32_t index)
{
    // A list inserted into itself is read from an immutable copy, which stays put while the
    // target's elements move.
    if (other == list)
    {
        // Inserting [a, b] into itself at index 1 gives [a, a, b, b]. The copy and the list both
        // hold the moved elements, so MakeDirect builds a new array rather than taking the one
        // being read. The copy is a different list, so the recursion stops after one step.
        RyOwned<RyProperList> copy;
        return RyProperListCopy(list, copy.out()) && InsertList(list, copy, index);
    }
    if (!MakeDirect(list)) return false;
    const RyProperList *source = RyProperListStorage(other);
    return InsertValues(list, source->elements, source->length, index);
}

// Takes the clamped run of elements out of a direct list, handing their references to r_removed,
// which holds room for them. Shrinking cannot fail, so neither can this.
void Excise(RyProperListRef list, uint32_t start, uint32_t count, RyValueRef *r_removed)
{
    // Taking two elements at index 1 out of six copies them out, then moves the last three from
    // index 3 to index 1. Reference counts do not change: whoever receives r_removed now owns
    // those references.
    uint32_t length = list->length;
    std::memcpy(r_removed, list->elements + start, count * sizeof(RyValueRef));
    std::memmove(list->elements + start, list->elements + start + count,
                 (length - start - count) * sizeof(RyValueRef));
    // The survivors are closed up before the array may shrink, because shrinking drops its tail.
    // Removing the last element frees the array altogether.
    list->length = length - count;
    (void)Resize(list, length - count);
}

// The scratch array needs room for count items. Both halves can use the same one, as each has
// finished with it before the next begins. References are only moved about, so no counts change.
void MergeSort(RyValueRef *items, RyValueRef *scratch, uint32_t count, bool descending,
               int (*comparison)(void *, RyValueRef, RyValueRef), void *context)
{
    if (count < 2) return;
    uint32_t half = count / 2;
    MergeSort(items, scratch, half, descending, comparison, context);
    MergeSort(items + half, scratch, count - half, descending, comparison, context);
    uint32_t first = 0;
    uint32_t second = half;
    uint32_t merged = 0;
    while (first < half && second < count)
    {
        int order = comparison(context, items[first], items[second]);
        // The second half goes first only when strictly out of order, so equal elements keep
        // their order.
        bool take_second = descending ? order < 0 : order > 0;
        scratch[merged++] = take_second ? items[second++] : items[first++];
    }
    // What is left of the second half already sits at the end.
    std::memmove(items + merged, items + first, (half - first) * sizeof(RyValueRef));
    // This must follow the move above, or it would overwrite what is left of the first half.
    // Sorting [3, 4, 1, 2] merges 1 and 2 into scratch, moves 3 and 4 to the end, then copies 1
    // and 2 to the front.
    std::memcpy(items, scratch, merged * sizeof(RyValueRef));
}

} // namespace

bool RyProperListCreateMutable(RyProperListRef &r_list)
{
    return CreateList(kRyProperListFlagMutable, r_list);
}

// On success the list owns the array and the references in it; on failure both stay with the
// caller, some entries perhaps already replaced by frozen copies.
bool RyProperListCreateWithTakenElements(RyValueRef *elements, uint32_t count,
                                         RyProperListRef &r_list)
{
    if (count == 0)
    {
        // An empty result is the common empty list, so the array that was handed over is not
        // needed.
        RyMemoryDeleteArray(elements);
        r_list = RyValueRetain(kRyEmptyProperList);
        return true;
    }
    RyProperListRef list;
    if (!FreezeElements(elements, count) || !CreateList(0, list)) return false;
    list->elements = elements;
    list->length = count;
    // The elements were just frozen, so the flag for possibly mutable ones stays clear.
    list->capacity = count;
    r_list = list;
    return true;
}

bool RyProperListCreate(const RyValueRef *values, uint32_t count, RyProperListRef &r_list)
{
    if (count == 0)
    {
        r_list = RyValueRetain(kRyEmptyProperList);
        return true;
    }
    RyValueRef *elements;
    // Each value is retained before it is frozen, so the new list and the caller hold separate
    // references. A nested mutable list that the caller still holds is therefore copied, not
    // frozen under the caller.
    if (!RyMemoryAllocateUnits(count, elements)) return false;
    for (uint32_t i = 0; i < count; i++)
        elements[i] = RyValueRetain(values[i]);
    if (!RyProperListCreateWithTakenElements(elements, count, r_list))
    {
        for (uint32_t i = 0; i < count; i++)
            RyValueRelease(elements[i]);
        RyMemoryDeleteArray(elements);
        return false;
    }
    return true;
}

bool RyProperListCopy(RyProperListRef list, RyProperListRef &r_copy)
{
    if (!IsMutable(list))
    {
        r_copy = RyValueRetain(list);
        return true;
    }
    // Until the next write, repeated copies give the same immutable list: after two copies it has
    // three references, one from this list and one from each copy.
    if (IsShared(list))
    {
        r_copy = RyValueRetain(list->shared);
        return true;
    }
    RyProperListRef owner;
    if (!MoveIntoShared(list, owner)) return false;
    r_copy = RyValueRetain(owner);
    return true;
}

bool RyProperListCopyAndRelease(RyProperListRef list, RyProperListRef &r_copy)
{
    if (!IsMutable(list))
    {
        r_copy = list;
        return true;
    }
    if (IsShared(list))
    {
        // The retain must come before the release, which may destroy the list and with it the
        // list's own hold on the shared one.
        r_copy = RyValueRetain(list->shared);
        RyValueRelease(list);
        return true;
    }
    // With no other holder the list itself can become the immutable result, which saves creating
    // an owner. Its elements must be frozen before the flag is cleared; if that fails, the caller
    // still has its reference and a mutable list.
    if (list->references == 1)
    {
        if (!FreezeListElements(list)) return false;
        list->flags &= ~kRyProperListFlagMutable;
        r_copy = list;
        return true;
    }
    RyProperListRef owner;
    if (!MoveIntoShared(list, owner)) return false;
    r_copy = RyValueRetain(owner);
    RyValueRelease(list);
    return true;
}

bool RyProperListMutableCopy(RyProperListRef list, RyProperListRef &r_copy)
{
    RyProperListRef source = list;
    // An immutable source is shared as it stands. A mutable one is first made to share, so that
    // both lists read from the same immutable list and either can be written without the other
    // noticing.
    if (IsMutable(list))
    {
        if (IsShared(list))
            source = list->shared;
        else if (!MoveIntoShared(list, source))
            return false;
    }
    RyProperListRef copy;
    // If this fails after the move above, the original is left shared, with the same contents as
    // before.
    if (!CreateList(kRyProperListFlagMutable | kRyProperListFlagShared, copy)) return false;
    copy->shared = RyValueRetain(source);
    r_copy = copy;
    return true;
}

bool RyProperListMutableCopyAndRelease(RyProperListRef list, RyProperListRef &r_copy)
{
    // A uniqued list must stay as it is even when nobody else holds it.
    if (list->references == 1 && (list->flags & kRyValueFlagUniqued) == 0)
    {
        // The sole holder gets the same list back as a mutable one, with no copy made. Any list
        // sharing it would hold a reference of its own and so rule this path out.
        list->flags |= kRyProperListFlagMutable;
        r_copy = list;
        return true;
    }
    if (!RyProperListMutableCopy(list, r_copy)) return false;
    RyValueRelease(list);
    return true;
}

bool RyProperListCopySublist(RyProperListRef list, RyRange range, RyProperListRef &r_sublist)
{
    const RyProperList *storage = RyProperListStorage(list);
    RyRange clamped = RyRangeClamp(range, storage->length);
    // A range wholly outside the list clamps to length 0 and gives the common empty list.
    return RyProperListCreate(storage->elements + clamped.offset, clamped.length, r_sublist);
}

bool RyProperListConvertToArray(RyProperListRef list, RyArrayRef &r_array)
{
    const RyProperList *storage = RyProperListStorage(list);
    if (storage->length == 0)
    {
        r_array = RyValueRetain(kRyEmptyArray);
        return true;
    }
    RyOwned<RyArray> array;
    if (!RyArrayCreateMutable(array.out())) return false;
    // Array keys start at 1, so the element at index 0 is stored under key 1.
    for (uint32_t i = 0; i < storage->length; i++)
        if (!RyArrayStoreValueAtIndex(array, int32_t(i + 1), storage->elements[i])) return false;
    if (!RyArrayCopyAndRelease(array, r_array)) return false;
    // RyArrayCopyAndRelease has used up the reference, so the holder must let go of it without
    // releasing it again. On the failure path above the holder still owns it.
    array.forget();
    return true;
}

bool RyProperListMap(RyProperListRef list,
                     bool (*callback)(void *context, RyValueRef element, RyValueRef &r_value),
                     void *context, RyProperListRef &r_list)
{
    // The storage and its length are read once before the loop, so the callback must not write to
    // the list.
    const RyProperList *storage = RyProperListStorage(list);
    uint32_t length = storage->length;
    if (length == 0)
    {
        r_list = RyValueRetain(kRyEmptyProperList);
        return true;
    }
    RyValueRef *results;
    if (!RyMemoryAllocateUnits(length, results)) return false;
    uint32_t made = 0;
    // The callback hands over a reference to each value it makes. When it fails, its slot is not
    // counted in made, so the cleanup touches only slots that were filled.
    while (made < length && callback(context, storage->elements[made], results[made]))
        made++;
    // A failure to create the list also falls through to the cleanup, since the array and its
    // references still belong to this function.
    if (made == length && RyProperListCreateWithTakenElements(results, length, r_list)) return true;
    for (uint32_t i = 0; i < made; i++)
        RyValueRelease(results[i]);
    RyMemoryDeleteArray(results);
    return false;
}

bool RyProperListIsMutable(RyProperListRef list)
{
    return IsMutable(list);
}

uint32_t RyProperListGetLength(RyProperListRef list)
{
    return RyProperListStorage(list)->length;
}

bool RyProperListIsEmpty(RyProperListRef list)
{
    return RyProperListGetLength(list) == 0;
}

// The element is borrowed: a caller that keeps it beyond the next change to the list must retain
// it. A stored null and an index past the end give the same answer.
RyValueRef RyProperListFetchElementAtIndex(RyProperListRef list, uint32_t index)
{
    const RyProperList *storage = RyProperListStorage(list);
    return index < storage->length ? storage->elements[index] : kRyNull;
}

RyValueRef RyProperListFetchHead(RyProperListRef list)
{
    return RyProperListFetchElementAtIndex(list, 0);
}

RyValueRef RyProperListFetchTail(RyProperListRef list)
{
    // An empty list wraps to an index past the end, which answers null.
    return RyProperListFetchElementAtIndex(list, RyProperListGetLength(list) - 1);
}

// The cursor starts at 0 and is simply the index of the next element, looked up afresh on each
// call. Removing the element at index 0 while the cursor is 1 therefore skips the one that slides
// into its place. The element is borrowed.
bool RyProperListIterate(RyProperListRef list, uint32_t &x_cursor, RyValueRef &r_element)
{
    const RyProperList *storage = RyProperListStorage(list);
    if (x_cursor >= storage->length) return false;
    r_element = storage->elements[x_cursor];
    x_cursor += 1;
    return true;
}

bool RyProperListApply(RyProperListRef list, bool (*callback)(void *context, RyValueRef element),
                       void *context)
{
    // Stops at the first callback that returns false and passes that on; an empty list answers
    // true without a call.
    uint32_t cursor = 0;
    RyValueRef element;
    while (RyProperListIterate(list, cursor, element))
        if (!callback(context, element)) return false;
    return true;
}

bool RyProperListPushElementOntoFront(RyProperListRef list, RyValueRef value)
{
    return InsertValues(list, &value, 1, 0);
}

bool RyProperListPushElementOntoBack(RyProperListRef list, RyValueRef value)
{
    // The largest index is cut down to the length in InsertValues, which makes this an append.
    return InsertValues(list, &value, 1, UINT32_MAX);
}

bool RyProperListPushElementsOntoFront(RyProperListRef list, const RyValueRef *values,
                                       uint32_t count)
{
    return InsertValues(list, values, count, 0);
}

bool RyProperListPushElementsOntoBack(RyProperListRef list, const RyValueRef *values,
                                      uint32_t count)
{
    return InsertValues(list, values, count, UINT32_MAX);
}

bool RyProperListInsertElement(RyProperListRef list, RyValueRef value, uint32_t index)
{
    return InsertValues(list, &value, 1, index);
}

bool RyProperListInsertElements(RyProperListRef list, const RyValueRef *values, uint32_t count,
                                uint32_t index)
{
    return InsertValues(list, values, count, index);
}

bool RyProperListAppendList(RyProperListRef list, RyProperListRef other)
{
    return InsertList(list, other, UINT32_MAX);
}

bool RyProperListInsertList(RyProperListRef list, RyProperListRef other, uint32_t index)
{
    return InsertList(list, other, index);
}

// The caller receives the list's reference and must release it. False can mean either an empty
// list or a failure to make the list direct, and r_element is then not set. Each pop moves all
// remaining elements down by one.
bool RyProperListPopFront(RyProperListRef list, RyValueRef &r_element)
{
    // An empty list has nothing to hand out.
    if (!MakeDirect(list) || list->length == 0) return false;
    Excise(list, 0, 1, &r_element);
    return true;
}

bool RyProperListPopBack(RyProperListRef list, RyValueRef &r_element)
{
    if (!MakeDirect(list) || list->length == 0) return false;
    // Taking the last element leaves nothing to move, so popping here costs less than at the
    // front.
    Excise(list, list->length - 1, 1, &r_element);
    return true;
}

bool RyProperListRemoveElements(RyProperListRef list, uint32_t start, uint32_t count)
{
    if (!MakeDirect(list)) return false;
    // Only what lies within the list is removed.
    RyRange clamped = RyRangeClamp({start, count}, list->length);
    if (clamped.length == 0) return true;
    // A single removal uses this local slot and needs no allocation for it.
    RyValueRef single;
    RyValueRef *removed = &single;
    if (clamped.length > 1 && !RyMemoryAllocateUnits(clamped.length, removed)) return false;
    Excise(list, clamped.offset, clamped.length, removed);
    // References are dropped only after the list has closed the gap, so it is consistent again by
    // the time any element is destroyed.
    for (uint32_t i = 0; i < clamped.length; i++)
        RyValueRelease(removed[i]);
    if (removed != &single) RyMemoryDeleteArray(removed);
    return true;
}

bool RyProperListRemoveElement(RyProperListRef list, uint32_t index)
{
    // An index past the end removes nothing and still counts as success.
    return RyProperListRemoveElements(list, index, 1);
}

bool RyProperListReverse(RyProperListRef list)
{
    // A shared list needs its own array first, or the copies that read the same elements would be
    // reversed too.
    if (!MakeDirect(list)) return false;
    std::reverse(list->elements, list->elements + list->length);
    return true;
}

bool RyProperListSort(RyProperListRef list, bool descending,
                      int (*comparison)(const void *left, const void *right))
{
    // Nothing can change order with fewer than two elements, so a shared list stays shared here.
    if (RyProperListGetLength(list) < 2) return true;
    if (!MakeDirect(list)) return false;
    // The comparison receives the addresses of two array slots, not the values themselves as in
    // RyProperListStableSort.
    std::qsort(list->elements, list->length, sizeof(RyValueRef), comparison);
    // The sort is not stable, so reversing the ascending order gives a descending one.
    if (descending) std::reverse(list->elements, list->elements + list->length);
    return true;
}

// Elements that compare equal keep their order in both directions, which reversing an ascending
// result would not do: equal a and b stay a, b when descending.
bool RyProperListStableSort(RyProperListRef list, bool descending,
                            int (*comparison)(void *context, RyValueRef left, RyValueRef right),
                            void *context)
{
    if (RyProperListGetLength(list) < 2) return true;
    if (!MakeDirect(list)) return false;
    RyValueRef *scratch;
    // The scratch space is as long as the list. If it cannot be had, the order is unchanged.
    if (!RyMemoryAllocateUnits(list->length, scratch)) return false;
    MergeSort(list->elements, scratch, list->length, descending, comparison, context);
    RyMemoryDeleteArray(scratch);
    return true;
}

bool RyProperListDescribe(RyProperListRef list, RyStringRef &r_description)
{
    const RyProperList *storage = RyProperListStorage(list);
    if (storage->length == 0) return RyStringCopy(RySTR("[]"), r_description);
    RyOwned<RyList> descriptions;
    // The text list puts the separators in, so elements described as a and b come out as [a, b].
    if (!RyListCreateMutableWithDelimiter(RySTR(", "), descriptions.out())) return false;
    for (uint32_t i = 0; i < storage->length; i++)
    {
        RyOwned<RyString> description;
        if (!RyValueCopyDescription(storage->elements[i], description.out()) ||
            !RyListAppend(descriptions, description))
            return false;
    }
    RyOwned<RyString> text;
    // The format takes variable arguments, so it is given the plain reference from get() and not
    // the holder object.
    return RyListCopyAsString(descriptions, text.out()) &&
           RyStringFormat(r_description, "[%@]", text.get());
}

void RyProperListDestroy(RyProperListRef list)
{
    // A shared list owns just its hold on the source; the elements are released when the source
    // itself goes.
    if (IsShared(list))
    {
        RyValueRelease(list->shared);
        return;
    }
    // A source whose elements were taken by MakeDirect arrives here with length 0 and no array, so
    // nothing is released twice.
    for (uint32_t i = 0; i < list->length; i++)
        RyValueRelease(list->elements[i]);
    RyMemoryDeleteArray(list->elements);
}

bool RyProperListInitialize(void)
{
    // This list must exist before any function here that answers an empty result by retaining it.
    return CreateList(0, kRyEmptyProperList);
}

void RyProperListFinalize(void)
{
    // Drops the module's own reference; a caller that still holds the empty list keeps it alive.
    RyValueRelease(kRyEmptyProperList);
    kRyEmptyProperList = nullptr;
}
