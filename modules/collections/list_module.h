// The list module's C handlers, over proper lists. Positions follow the library modules'
// chunk rules: after index 0 is the very front, before index N + 1 the very end, and position
// 0 in the after and before searches means the whole list. Searches answer the 1-based
// position from the start of the list, 0 when absent. A failing change leaves the list as it
// was.
#pragma once

#include "foundation/api.h"

// Same as fetching index 1. As with the other fetches of one element, the caller gets a reference
// of its own to release.
RY_API [[nodiscard]] bool RyListEvalHeadOf(RyProperListRef list, RyValueRef &r_output);
// Answers the last element alone, as index -1, not the rest of the list after the head.
RY_API [[nodiscard]] bool RyListEvalTailOf(RyProperListRef list, RyValueRef &r_output);
// Adds one element at the front or the back; a list value goes in as a single nested element.
RY_API [[nodiscard]] bool RyListExecPushSingleElementOnto(RyValueRef value, bool is_front,
                                                          RyProperListRef &x_target);
// Answers the element taken off, or null with the error pending.
RY_API RyValueRef RyListExecPopElement(bool is_front, RyProperListRef &x_target);
// The answer goes to r_output, 0 for an empty list; the result itself reports success and is
// always true here.
RY_API [[nodiscard]] bool RyListEvalNumberOfElementsIn(RyProperListRef list, uint32_t &r_output);
// A null value looks for the null value. Absence gives false in r_output while the call still
// succeeds.
RY_API [[nodiscard]] bool RyListEvalIsAmongTheElementsOf(RyValueRef value, RyProperListRef list,
                                                         bool &r_output);
// True when the needle's elements stand next to each other, in order, somewhere in the list.
RY_API [[nodiscard]] bool RyListEvalContainsElements(RyProperListRef list, RyProperListRef needle,
                                                     bool &r_output);
RY_API [[nodiscard]] bool RyListEvalBeginsWith(RyProperListRef list, RyProperListRef needle,
                                               bool &r_output);
RY_API [[nodiscard]] bool RyListEvalEndsWith(RyProperListRef list, RyProperListRef needle,
                                             bool &r_output);
RY_API [[nodiscard]] bool RyListEvalIsEqualTo(RyProperListRef left, RyProperListRef right,
                                              bool &r_output);
RY_API [[nodiscard]] bool RyListEvalIsNotEqualTo(RyProperListRef left, RyProperListRef right,
                                                 bool &r_output);

// Indexes count from 1 at the front and from -1 at the back: in [a, b, c], 1 is a and -1 is c. A
// refused index returns false and leaves r_output unset.
RY_API [[nodiscard]] bool RyListFetchElementOf(int32_t index, RyProperListRef list,
                                               RyValueRef &r_output);
// Replaces the element at the index, so the length stays the same.
RY_API [[nodiscard]] bool RyListStoreElementOf(RyValueRef value, int32_t index,
                                               RyProperListRef &x_target);
// Both ends belong to the range: 2 to 3 of [a, b, c, d] gives the new list [b, c].
RY_API [[nodiscard]] bool RyListFetchElementRangeOf(int32_t first, int32_t last,
                                                    RyProperListRef list,
                                                    RyProperListRef &r_output);
// The range becomes one element holding the value, a list value nested as it is.
RY_API [[nodiscard]] bool RyListStoreElementRangeOf(RyValueRef value, int32_t first, int32_t last,
                                                    RyProperListRef &x_target);
// Does the same as RyListFetchElementOf, with the list and the index the other way round.
RY_API [[nodiscard]] bool RyListFetchIndexOf(RyProperListRef list, int32_t index,
                                             RyValueRef &r_output);
// Does the same as RyListStoreElementOf.
RY_API [[nodiscard]] bool RyListStoreIndexOf(RyValueRef value, int32_t index,
                                             RyProperListRef &x_target);
// Inserts and replaces nothing: x before index 2 of [a, b] gives [a, x, b].
RY_API [[nodiscard]] bool RyListStoreBeforeElementOf(RyValueRef value, int32_t index,
                                                     RyProperListRef &x_target);
// Inserts behind the index: x after index 1 of [a, b] gives [a, x, b].
RY_API [[nodiscard]] bool RyListStoreAfterElementOf(RyValueRef value, int32_t index,
                                                    RyProperListRef &x_target);
// Splicing puts every element of the source in place of the range, or at the position.
RY_API [[nodiscard]] bool RyListSpliceIntoElementRangeOf(RyProperListRef source, int32_t first,
                                                         int32_t last, RyProperListRef &x_target);
// The one element at the index gives way to the whole source: [x, y] into index 2 of [a, b, c]
// gives [a, x, y, c].
RY_API [[nodiscard]] bool RyListSpliceIntoElementOf(RyProperListRef source, int32_t index,
                                                    RyProperListRef &x_target);
// Adds the source's elements in front of the index and keeps the element there.
RY_API [[nodiscard]] bool RyListSpliceBeforeElementOf(RyProperListRef source, int32_t index,
                                                      RyProperListRef &x_target);
// Adds the source's elements behind the index and keeps the element there.
RY_API [[nodiscard]] bool RyListSpliceAfterElementOf(RyProperListRef source, int32_t index,
                                                     RyProperListRef &x_target);
// Puts the source's elements in front of the whole target, which may be empty.
RY_API [[nodiscard]] bool RyListSpliceBefore(RyProperListRef source, RyProperListRef &x_target);
RY_API [[nodiscard]] bool RyListSpliceAfter(RyProperListRef source, RyProperListRef &x_target);
// Gives a reference to the shared empty list, for the caller to release.
RY_API [[nodiscard]] bool RyListEvalEmpty(RyProperListRef &r_output);
// Start x_iterator at 0 and call until false. Each true result gives a retained element and moves
// the cursor on by one; the length is read afresh on each call.
RY_API bool RyListRepeatForEachElement(uint32_t &x_iterator, RyValueRef &r_iterand,
                                       RyProperListRef list);
RY_API [[nodiscard]] bool RyListFetchFirstElementOf(RyProperListRef list, RyValueRef &r_output);
// Replaces the element at index 1; it does not push a new one.
RY_API [[nodiscard]] bool RyListStoreFirstElementOf(RyValueRef value, RyProperListRef &x_target);
RY_API [[nodiscard]] bool RyListFetchLastElementOf(RyProperListRef list, RyValueRef &r_output);
RY_API [[nodiscard]] bool RyListStoreLastElementOf(RyValueRef value, RyProperListRef &x_target);
RY_API [[nodiscard]] bool RyListExecDeleteElementOf(int32_t index, RyProperListRef &x_target);
// Removes both ends and what lies between: 2 to 3 of [a, b, c, d] leaves [a, d].
RY_API [[nodiscard]] bool RyListExecDeleteElementRangeOf(int32_t first, int32_t last,
                                                         RyProperListRef &x_target);
RY_API [[nodiscard]] bool RyListExecDeleteFirstElementOf(RyProperListRef &x_target);
RY_API [[nodiscard]] bool RyListExecDeleteLastElementOf(RyProperListRef &x_target);

// The before forms search backwards from the position: without the is-last flag they find the
// match nearest before it.
RY_API [[nodiscard]] bool RyListEvalIndexOfElement(bool is_last, RyValueRef value,
                                                   RyProperListRef list, uint32_t &r_output);
// Elements up to and including the position are skipped, yet the answer counts from the start of
// the list: x after 1 in [x, y, x] gives 3, not 2.
RY_API [[nodiscard]] bool RyListEvalIndexOfElementAfter(bool is_last, RyValueRef value,
                                                        int32_t after, RyProperListRef list,
                                                        uint32_t &r_output);
// The element at the position is not searched. For x before 3 in [x, x, x] the answer is 2, or 1
// with the is-last flag.
RY_API [[nodiscard]] bool RyListEvalIndexOfElementBefore(bool is_last, RyValueRef value,
                                                         int32_t before, RyProperListRef list,
                                                         uint32_t &r_output);
// Answers where the needle's first element stands: [b, c] in [a, b, c] gives 2. An empty needle
// gives 0.
RY_API [[nodiscard]] bool RyListEvalOffsetOfList(bool is_last, RyProperListRef needle,
                                                 RyProperListRef list, uint32_t &r_output);
// The whole needle must lie behind the position, so a run that starts at or before it does not
// count.
RY_API [[nodiscard]] bool RyListEvalOffsetOfListAfter(bool is_last, RyProperListRef needle,
                                                      int32_t after, RyProperListRef list,
                                                      uint32_t &r_output);
// The whole needle must end in front of the position: [b, c] before 3 in [a, b, c] gives 0, as c
// stands at 3.
RY_API [[nodiscard]] bool RyListEvalOffsetOfListBefore(bool is_last, RyProperListRef needle,
                                                       int32_t before, RyProperListRef list,
                                                       uint32_t &r_output);
// Gives a new list and leaves both operands unchanged.
RY_API [[nodiscard]] bool RyListEvalConcatenate(RyProperListRef left, RyProperListRef right,
                                                RyProperListRef &r_output);
RY_API [[nodiscard]] bool RyListExecReverseElementsOf(RyProperListRef &x_target);
