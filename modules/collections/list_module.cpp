// The list module. Every change leaves the target as it was unless it works whole, so a refused
// position or a failed allocation changes nothing; a target held once is changed in place, any
// other through a copy. Nothing given as an element is stored as the null value.
#include "modules/collections/list_module.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "modules/common/library_chunks.h"
#include "modules/common/library_targets.h"

namespace
{

// The unit given to the library's chunk helpers wherever a position is resolved below, so that
// indexes count whole elements.
constexpr RyLibraryChunkUnit kElements = RyLibraryChunkUnit::Element;

// Turns a missing value into the null value before it reaches the list functions, for storing and
// searching alike, so a search for nothing finds elements stored from nothing. It adds no
// reference, so the result must not be released.
RyValueRef Element(RyValueRef value)
{
    return value != nullptr ? value : kRyNull;
}

// The way changes reach a target here. The callback must edit the list it is handed and not
// x_target, since that list may be a copy, and must return false to have the change given up.
template <typename Change> bool Changed(RyProperListRef &x_target, Change change)
{
    return RyLibraryChangeTarget(x_target, change);
}

// Turns script positions into a zero-based start and a count: elements 2 to 4 of a five-element
// list give start 1, count 3, and -1 to -1 gives start 4, count 1. On false the two outputs must
// not be used.
bool Range(RyProperListRef list, int32_t first, int32_t last, uint32_t &r_start, uint32_t &r_count)
{
    return RyLibraryResolveRange(kElements, RyValueOf(list), first, last, r_start, r_count);
}

// Reads one element by resolving the index as a range of one. The output is written only on
// success.
bool Fetch(int32_t index, RyProperListRef list, RyValueRef &r_output)
{
    uint32_t start, count;
    if (!Range(list, index, index, start, count)) return false;
    // The list keeps its own reference, so the extra one taken here belongs to the caller and
    // outlives later changes to the list.
    r_output = RyValueRetain(RyProperListFetchElementAtIndex(list, start));
    return true;
}

// Puts the elements in place of [start, start + count): they go in after the run first, so that
// a failure leaves the list as it was, and the run then goes, or else they go again.
bool Replace(RyProperListRef list, uint32_t start, uint32_t count, RyProperListRef elements)
{
    // Taken before the insertion, so the count used for undoing is still that of the inserted run
    // even if both arguments are the same list.
    uint32_t added = RyProperListGetLength(elements);
    // With [a, b, c, d], start 1, count 2 and elements [x, y, z], this gives [a, b, c, x, y, z,
    // d]; the removal of three-element positions is not needed yet, only the two at 1, which
    // leaves [a, x, y, z, d].
    if (!RyProperListInsertList(list, elements, start + count)) return false;
    if (RyProperListRemoveElements(list, start, count)) return true;
    (void)RyProperListRemoveElements(list, start + count, added);
    return false;
}

// Puts one element in place of the whole range, so the list shrinks when the range is longer than
// one. Storing x into elements 2 to 3 of [a, b, c, d] gives [a, x, d].
bool StoreRange(RyValueRef value, int32_t first, int32_t last, RyProperListRef &x_target)
{
    uint32_t start, count;
    // The range is resolved against the target before any change begins; the positions hold for
    // the list in the callback too, as a copy has the same length.
    return Range(x_target, first, last, start, count) &&
           Changed(x_target,
                   [&](RyProperListRef list)
                   {
                       RyValueRef element = Element(value);
                       // The new element goes in behind the old run, which leaves start and count
                       // valid for the removal and puts the element at start + count, where the
                       // undo below looks for it.
                       if (!RyProperListInsertElement(list, element, start + count)) return false;
                       if (RyProperListRemoveElements(list, start, count)) return true;
                       (void)RyProperListRemoveElement(list, start + count);
                       return false;
                   });
}

// Differs from StoreRange in that the source's elements go in one by one in place of the range, so
// an empty source just removes the range.
bool SpliceRange(RyProperListRef source, int32_t first, int32_t last, RyProperListRef &x_target)
{
    uint32_t start, count;
    return Range(x_target, first, last, start, count) &&
           Changed(x_target,
                   [&](RyProperListRef list) { return Replace(list, start, count, source); });
}

// Removes the resolved run in one call, with nothing to undo since it is the only step of the
// change.
bool DeleteRange(int32_t first, int32_t last, RyProperListRef &x_target)
{
    uint32_t start, count;
    return Range(x_target, first, last, start, count) &&
           Changed(x_target, [&](RyProperListRef list)
                   { return RyProperListRemoveElements(list, start, count); });
}

// The boundary is a zero-based gap between elements: 0 is in front of the first, the list's length
// is behind the last. Callers resolve it against the same target beforehand.
bool InsertAt(RyProperListRef source, uint32_t boundary, RyProperListRef &x_target)
{
    return Changed(x_target, [&](RyProperListRef list)
                   { return RyProperListInsertList(list, source, boundary); });
}

// Inserts a single element at a gap and removes nothing, so the list grows by one, even when the
// value is itself a list.
bool StoreAt(RyValueRef value, uint32_t boundary, RyProperListRef &x_target)
{
    return Changed(x_target, [&](RyProperListRef list)
                   { return RyProperListInsertElement(list, Element(value), boundary); });
}

// The part of the list a search covers: position 0 in either direction is the whole list.
bool SearchRange(RyProperListRef list, bool after, int32_t position, RyRange &r_range)
{
    // The whole list is set first, so position 0 returns before the resolvers are asked. Here 0 is
    // not a place in the list, unlike in the store and splice forms.
    uint32_t length = RyProperListGetLength(list), boundary;
    r_range = {0, length};
    if (position == 0) return true;
    if (after)
    {
        // After position 2 in a list of five the boundary is 2, which gives offset 2 and length 3:
        // elements 3 to 5.
        if (!RyLibraryResolveAfter(kElements, RyValueOf(list), position, boundary)) return false;
        r_range = {boundary, length - boundary};
    }
    else
    {
        // Before position 4 the boundary is 3, which gives offset 0 and length 3: elements 1 to 3,
        // the one at the position left out.
        if (!RyLibraryResolveBefore(kElements, RyValueOf(list), position, boundary)) return false;
        r_range = {0, boundary};
    }
    return true;
}

// Finds the first or last match inside the range. Not finding one is an answer of 0, not a
// failure, so the result is true either way.
bool IndexIn(RyProperListRef list, RyValueRef value, RyRange range, bool last, uint32_t &r_output)
{
    uint32_t index;
    r_output = 0;
    // The index found counts from the start of the range, so the offset is added back, and 1 more
    // makes it a script position. In range {2, 3} a match at index 1 is answered as 2 + 1 + 1 = 4.
    if (last ? RyProperListLastIndexOfElementInRange(list, Element(value), range, index)
             : RyProperListFirstIndexOfElementInRange(list, Element(value), range, index))
        r_output = range.offset + index + 1;
    return true;
}

// Like IndexIn, but for a run of elements; the answer is the position of the run's first element.
bool OffsetIn(RyProperListRef list, RyProperListRef needle, RyRange range, bool last,
              uint32_t &r_output)
{
    uint32_t offset;
    r_output = 0;
    // An empty needle is answered as absent, without asking the search what it makes of one.
    if (RyProperListIsEmpty(needle)) return true;
    if (last ? RyProperListLastOffsetOfListInRange(list, needle, range, offset)
             : RyProperListFirstOffsetOfListInRange(list, needle, range, offset))
        r_output = range.offset + offset + 1;
    return true;
}

} // namespace

bool RyListEvalHeadOf(RyProperListRef list, RyValueRef &r_output)
{
    return Fetch(1, list, r_output);
}

bool RyListEvalTailOf(RyProperListRef list, RyValueRef &r_output)
{
    return Fetch(-1, list, r_output);
}

bool RyListExecPushSingleElementOnto(RyValueRef value, bool is_front, RyProperListRef &x_target)
{
    return Changed(x_target,
                   [&](RyProperListRef list)
                   {
                       return is_front ? RyProperListPushElementOntoFront(list, Element(value))
                                       : RyProperListPushElementOntoBack(list, Element(value));
                   });
}

// Takes the element off inside the change and hands its reference to the caller. A null result is
// the only sign of failure, as there is no separate status.
RyValueRef RyListExecPopElement(bool is_front, RyProperListRef &x_target)
{
    // Tested ahead of the change, so an empty target gets its own error and is never copied.
    if (RyProperListIsEmpty(x_target))
    {
        RyErrorThrowGeneric(RySTR("pop from empty list"));
        return nullptr;
    }
    // Starts as null so that the failure path below has a defined value when the pop never ran.
    RyValueRef element = nullptr;
    if (!Changed(x_target,
                 [&](RyProperListRef list) {
                     return is_front ? RyProperListPopFront(list, element)
                                     : RyProperListPopBack(list, element);
                 }))
    {
        // The pop may have worked before the change as a whole failed; the reference it gave out
        // is dropped here, as the caller gets null.
        RyValueRelease(element);
        return nullptr;
    }
    return element;
}

bool RyListEvalNumberOfElementsIn(RyProperListRef list, uint32_t &r_output)
{
    r_output = RyProperListGetLength(list);
    return true;
}

// Uses the search only for whether it found something; the index is thrown away.
bool RyListEvalIsAmongTheElementsOf(RyValueRef value, RyProperListRef list, bool &r_output)
{
    uint32_t index;
    r_output = RyProperListFirstIndexOfElement(list, Element(value), 0, index);
    return true;
}

// Looks for the needle as one run, in order, not for its elements scattered about the list.
bool RyListEvalContainsElements(RyProperListRef list, RyProperListRef needle, bool &r_output)
{
    uint32_t offset;
    r_output = RyProperListFirstOffsetOfList(list, needle, 0, offset);
    return true;
}

bool RyListEvalBeginsWith(RyProperListRef list, RyProperListRef needle, bool &r_output)
{
    r_output = RyProperListBeginsWithList(list, needle);
    return true;
}

bool RyListEvalEndsWith(RyProperListRef list, RyProperListRef needle, bool &r_output)
{
    r_output = RyProperListEndsWithList(list, needle);
    return true;
}

bool RyListEvalIsEqualTo(RyProperListRef left, RyProperListRef right, bool &r_output)
{
    r_output = RyProperListIsEqualTo(left, right);
    return true;
}

bool RyListEvalIsNotEqualTo(RyProperListRef left, RyProperListRef right, bool &r_output)
{
    r_output = !RyProperListIsEqualTo(left, right);
    return true;
}

bool RyListFetchElementOf(int32_t index, RyProperListRef list, RyValueRef &r_output)
{
    return Fetch(index, list, r_output);
}

bool RyListStoreElementOf(RyValueRef value, int32_t index, RyProperListRef &x_target)
{
    return StoreRange(value, index, index, x_target);
}

// Copies the run into a list of its own and leaves the source alone, with the same range rules as
// the changing forms.
bool RyListFetchElementRangeOf(int32_t first, int32_t last, RyProperListRef list,
                               RyProperListRef &r_output)
{
    uint32_t start, count;
    return Range(list, first, last, start, count) &&
           RyProperListCopySublist(list, {start, count}, r_output);
}

bool RyListStoreElementRangeOf(RyValueRef value, int32_t first, int32_t last,
                               RyProperListRef &x_target)
{
    return StoreRange(value, first, last, x_target);
}

bool RyListFetchIndexOf(RyProperListRef list, int32_t index, RyValueRef &r_output)
{
    return Fetch(index, list, r_output);
}

bool RyListStoreIndexOf(RyValueRef value, int32_t index, RyProperListRef &x_target)
{
    return StoreRange(value, index, index, x_target);
}

// Resolves the gap first, then inserts; if the index is refused, the target is not touched.
bool RyListStoreBeforeElementOf(RyValueRef value, int32_t index, RyProperListRef &x_target)
{
    uint32_t boundary;
    return RyLibraryResolveBefore(kElements, RyValueOf(x_target), index, boundary) &&
           StoreAt(value, boundary, x_target);
}

bool RyListStoreAfterElementOf(RyValueRef value, int32_t index, RyProperListRef &x_target)
{
    uint32_t boundary;
    return RyLibraryResolveAfter(kElements, RyValueOf(x_target), index, boundary) &&
           StoreAt(value, boundary, x_target);
}

bool RyListSpliceIntoElementRangeOf(RyProperListRef source, int32_t first, int32_t last,
                                    RyProperListRef &x_target)
{
    return SpliceRange(source, first, last, x_target);
}

bool RyListSpliceIntoElementOf(RyProperListRef source, int32_t index, RyProperListRef &x_target)
{
    return SpliceRange(source, index, index, x_target);
}

bool RyListSpliceBeforeElementOf(RyProperListRef source, int32_t index, RyProperListRef &x_target)
{
    uint32_t boundary;
    return RyLibraryResolveBefore(kElements, RyValueOf(x_target), index, boundary) &&
           InsertAt(source, boundary, x_target);
}

bool RyListSpliceAfterElementOf(RyProperListRef source, int32_t index, RyProperListRef &x_target)
{
    uint32_t boundary;
    return RyLibraryResolveAfter(kElements, RyValueOf(x_target), index, boundary) &&
           InsertAt(source, boundary, x_target);
}

// Needs no resolving, as gap 0 exists in an empty list too.
bool RyListSpliceBefore(RyProperListRef source, RyProperListRef &x_target)
{
    return InsertAt(source, 0, x_target);
}

// The length is the gap behind the last element, read before the change starts.
bool RyListSpliceAfter(RyProperListRef source, RyProperListRef &x_target)
{
    return InsertAt(source, RyProperListGetLength(x_target), x_target);
}

bool RyListEvalEmpty(RyProperListRef &r_output)
{
    // The shared empty list is handed out with a reference of the caller's own, so it is released
    // like any other result.
    r_output = RyValueRetain(kRyEmptyProperList);
    return true;
}

bool RyListRepeatForEachElement(uint32_t &x_iterator, RyValueRef &r_iterand, RyProperListRef list)
{
    // Ends the loop when the cursor reaches the length, also at once for an empty list; the
    // iterand is then left as it was.
    if (x_iterator >= RyProperListGetLength(list)) return false;
    // The cursor is the zero-based index of the next element, moved on only after the current one
    // is read.
    r_iterand = RyValueRetain(RyProperListFetchElementAtIndex(list, x_iterator++));
    return true;
}

bool RyListFetchFirstElementOf(RyProperListRef list, RyValueRef &r_output)
{
    return Fetch(1, list, r_output);
}

bool RyListStoreFirstElementOf(RyValueRef value, RyProperListRef &x_target)
{
    return StoreRange(value, 1, 1, x_target);
}

bool RyListFetchLastElementOf(RyProperListRef list, RyValueRef &r_output)
{
    return Fetch(-1, list, r_output);
}

bool RyListStoreLastElementOf(RyValueRef value, RyProperListRef &x_target)
{
    return StoreRange(value, -1, -1, x_target);
}

bool RyListExecDeleteElementOf(int32_t index, RyProperListRef &x_target)
{
    return DeleteRange(index, index, x_target);
}

bool RyListExecDeleteElementRangeOf(int32_t first, int32_t last, RyProperListRef &x_target)
{
    return DeleteRange(first, last, x_target);
}

bool RyListExecDeleteFirstElementOf(RyProperListRef &x_target)
{
    return DeleteRange(1, 1, x_target);
}

bool RyListExecDeleteLastElementOf(RyProperListRef &x_target)
{
    return DeleteRange(-1, -1, x_target);
}

bool RyListEvalIndexOfElement(bool is_last, RyValueRef value, RyProperListRef list,
                              uint32_t &r_output)
{
    return IndexIn(list, value, {0, RyProperListGetLength(list)}, is_last, r_output);
}

bool RyListEvalIndexOfElementAfter(bool is_last, RyValueRef value, int32_t after,
                                   RyProperListRef list, uint32_t &r_output)
{
    RyRange range;
    return SearchRange(list, true, after, range) && IndexIn(list, value, range, is_last, r_output);
}

// Searches only the elements in front of the position.
bool RyListEvalIndexOfElementBefore(bool is_last, RyValueRef value, int32_t before,
                                    RyProperListRef list, uint32_t &r_output)
{
    RyRange range;
    // The flag is turned round because the search runs backwards: the first match going back is
    // the last one in the range. In [x, y, x, z, x] before position 5, x is found at 3, or at 1
    // with the is-last flag.
    return SearchRange(list, false, before, range) &&
           IndexIn(list, value, range, !is_last, r_output);
}

bool RyListEvalOffsetOfList(bool is_last, RyProperListRef needle, RyProperListRef list,
                            uint32_t &r_output)
{
    return OffsetIn(list, needle, {0, RyProperListGetLength(list)}, is_last, r_output);
}

bool RyListEvalOffsetOfListAfter(bool is_last, RyProperListRef needle, int32_t after,
                                 RyProperListRef list, uint32_t &r_output)
{
    RyRange range;
    return SearchRange(list, true, after, range) &&
           OffsetIn(list, needle, range, is_last, r_output);
}

// Turns the flag round as the element form does. The needle must lie wholly in front of the
// position, since the range ends there.
bool RyListEvalOffsetOfListBefore(bool is_last, RyProperListRef needle, int32_t before,
                                  RyProperListRef list, uint32_t &r_output)
{
    RyRange range;
    return SearchRange(list, false, before, range) &&
           OffsetIn(list, needle, range, !is_last, r_output);
}

// Builds the result in a mutable copy of the left list, so neither operand changes: [1, 2] and [3]
// give [1, 2, 3].
bool RyListEvalConcatenate(RyProperListRef left, RyProperListRef right, RyProperListRef &r_output)
{
    RyOwned<RyProperList> joined;
    if (!RyProperListMutableCopy(left, joined.out()) || !RyProperListAppendList(joined, right) ||
        !RyProperListCopyAndRelease(joined, r_output))
        return false;
    // On success the freezing call has already used up the reference, so the owner must let go of
    // it or it would be released twice. On the failing path the owner still frees the copy.
    joined.forget();
    return true;
}

bool RyListExecReverseElementsOf(RyProperListRef &x_target)
{
    // Nothing is captured, as the callback needs only the list it is given.
    return Changed(x_target, [](RyProperListRef list) { return RyProperListReverse(list); });
}
