// Proper lists: ordered vectors of values, immutable unless made mutable. A mutable list shares
// the elements of an immutable list after a copy until its next write.
#pragma once

#include "foundation/values/value.h"

RY_API RyProperListRef kRyEmptyProperList;

// Creation and copies.
RY_API [[nodiscard]] bool RyProperListCreate(const RyValueRef *values, uint32_t count,
                                             RyProperListRef &r_list);
// Starts a list for the push functions to fill. RyProperListCreateWithForeignValues shows the
// usual path: create, push to the back once per value, then hand the result to
// RyProperListCopyAndRelease to get the list for the caller.
RY_API [[nodiscard]] bool RyProperListCreateMutable(RyProperListRef &r_list);
RY_API [[nodiscard]] bool RyProperListCreateWithTakenElements(RyValueRef *elements, uint32_t count,
                                                              RyProperListRef &r_list);
// One element per C value of a foreign type: the value its import gives, or else a foreign
// value holding a copy.
RY_API [[nodiscard]] bool RyProperListCreateWithForeignValues(RyTypeInfoRef type,
                                                              const void *values, uint32_t count,
                                                              RyProperListRef &r_list);
// A zero-filled block of C values of a foreign type, one per element, to be freed with
// RyMemoryDeleteArray.
RY_API [[nodiscard]] bool RyProperListConvertToForeignValues(RyProperListRef list,
                                                             RyTypeInfoRef type, void *&r_values,
                                                             uint32_t &r_count);
RY_API [[nodiscard]] bool RyProperListCopy(RyProperListRef list, RyProperListRef &r_copy);
// On success the caller's reference to list is used up, so it must not be released again. On
// failure that reference still belongs to the caller, who has to release it.
RY_API [[nodiscard]] bool RyProperListCopyAndRelease(RyProperListRef list, RyProperListRef &r_copy);
RY_API [[nodiscard]] bool RyProperListMutableCopy(RyProperListRef list, RyProperListRef &r_copy);
RY_API [[nodiscard]] bool RyProperListMutableCopyAndRelease(RyProperListRef list,
                                                            RyProperListRef &r_copy);
RY_API [[nodiscard]] bool RyProperListCopySublist(RyProperListRef list, RyRange range,
                                                  RyProperListRef &r_sublist);
RY_API [[nodiscard]] bool RyProperListConvertToArray(RyProperListRef list, RyArrayRef &r_array);
RY_API [[nodiscard]] bool RyProperListMap(RyProperListRef list,
                                          bool (*callback)(void *context, RyValueRef element,
                                                           RyValueRef &r_value),
                                          void *context, RyProperListRef &r_list);

// Queries.
RY_API [[nodiscard]] bool RyProperListIsMutable(RyProperListRef list);
// Valid element indices run from 0 to one less than this.
RY_API uint32_t RyProperListGetLength(RyProperListRef list);
RY_API [[nodiscard]] bool RyProperListIsEmpty(RyProperListRef list);
RY_API RyValueRef RyProperListFetchHead(RyProperListRef list);
RY_API RyValueRef RyProperListFetchTail(RyProperListRef list);
// The result is borrowed: RyProperListConvertToForeignValues reads each element this way and
// releases none of them. Retain the element if it has to outlive its place in the list.
RY_API RyValueRef RyProperListFetchElementAtIndex(RyProperListRef list, uint32_t index);
RY_API [[nodiscard]] bool RyProperListIterate(RyProperListRef list, uint32_t &x_cursor,
                                              RyValueRef &r_element);
RY_API [[nodiscard]] bool RyProperListApply(RyProperListRef list,
                                            bool (*callback)(void *context, RyValueRef element),
                                            void *context);
// Searches from start to the end of the list. The index counts from start, not from the head: in
// [a, b, c, b], a search for b with start 2 gives 1, and the caller adds start to get position 3.
// r_index is written only when the result is true.
RY_API [[nodiscard]] bool RyProperListFirstIndexOfElement(RyProperListRef list, RyValueRef value,
                                                          uint32_t start, uint32_t &r_index);
// Gives the lowest match inside the range, counted from the start of the range. A range that
// reaches past the end is cut to the list, and an empty one finds nothing.
RY_API [[nodiscard]] bool RyProperListFirstIndexOfElementInRange(RyProperListRef list,
                                                                 RyValueRef value, RyRange range,
                                                                 uint32_t &r_index);
// Gives the highest match inside the range, yet still counts it from the start of the range and
// not from its end.
RY_API [[nodiscard]] bool RyProperListLastIndexOfElementInRange(RyProperListRef list,
                                                                RyValueRef value, RyRange range,
                                                                uint32_t &r_index);
// Finds needle as an unbroken run of elements at or after start, with the offset counted from
// start. An empty needle is not found, so false here does not always mean that the list lacks some
// element.
RY_API [[nodiscard]] bool RyProperListFirstOffsetOfList(RyProperListRef list,
                                                        RyProperListRef needle, uint32_t start,
                                                        uint32_t &r_offset);
// The whole of needle has to lie inside the clamped range. A run that begins inside it and ends
// beyond it does not count.
RY_API [[nodiscard]] bool RyProperListFirstOffsetOfListInRange(RyProperListRef list,
                                                               RyProperListRef needle,
                                                               RyRange range, uint32_t &r_offset);
// Takes the same needle and range rules as the forward search but gives the match nearest the end.
// Its offset, too, counts from the start of the range.
RY_API [[nodiscard]] bool RyProperListLastOffsetOfListInRange(RyProperListRef list,
                                                              RyProperListRef needle, RyRange range,
                                                              uint32_t &r_offset);
// Lists are equal when their lengths agree and their elements are equal in order. Whether either
// one is mutable or shares its elements plays no part.
RY_API [[nodiscard]] bool RyProperListIsEqualTo(RyProperListRef left, RyProperListRef right);
// An empty prefix matches every list, the empty one included, whereas the offset searches above
// report an empty needle as not found.
RY_API [[nodiscard]] bool RyProperListBeginsWithList(RyProperListRef list, RyProperListRef prefix);
// An empty suffix matches every list, and a suffix longer than the list matches none.
RY_API [[nodiscard]] bool RyProperListEndsWithList(RyProperListRef list, RyProperListRef suffix);
// Holds for an empty list whatever code is passed, so check the length as well where at least one
// element is needed.
RY_API [[nodiscard]] bool RyProperListIsListOfType(RyProperListRef list, RyValueTypeCode code);
// True when all elements have one type code, which r_code then receives. An empty list counts as
// homogeneous and gives kRyValueTypeCodeNull. With mixed elements r_code is left untouched.
RY_API [[nodiscard]] bool RyProperListIsHomogeneous(RyProperListRef list, RyValueTypeCode &r_code);

// Changes; the list must be mutable.
RY_API [[nodiscard]] bool RyProperListPushElementOntoFront(RyProperListRef list, RyValueRef value);
// The caller keeps its own reference to value and still has to release it, as
// RyProperListCreateWithForeignValues does after each push.
RY_API [[nodiscard]] bool RyProperListPushElementOntoBack(RyProperListRef list, RyValueRef value);
RY_API [[nodiscard]] bool
RyProperListPushElementsOntoFront(RyProperListRef list, const RyValueRef *values, uint32_t count);
RY_API [[nodiscard]] bool
RyProperListPushElementsOntoBack(RyProperListRef list, const RyValueRef *values, uint32_t count);
RY_API [[nodiscard]] bool RyProperListInsertElement(RyProperListRef list, RyValueRef value,
                                                    uint32_t index);
RY_API [[nodiscard]] bool RyProperListInsertElements(RyProperListRef list, const RyValueRef *values,
                                                     uint32_t count, uint32_t index);
RY_API [[nodiscard]] bool RyProperListAppendList(RyProperListRef list, RyProperListRef other);
RY_API [[nodiscard]] bool RyProperListInsertList(RyProperListRef list, RyProperListRef other,
                                                 uint32_t index);
RY_API [[nodiscard]] bool RyProperListPopFront(RyProperListRef list, RyValueRef &r_element);
RY_API [[nodiscard]] bool RyProperListPopBack(RyProperListRef list, RyValueRef &r_element);
RY_API [[nodiscard]] bool RyProperListRemoveElement(RyProperListRef list, uint32_t index);
RY_API [[nodiscard]] bool RyProperListRemoveElements(RyProperListRef list, uint32_t start,
                                                     uint32_t count);
RY_API [[nodiscard]] bool RyProperListReverse(RyProperListRef list);
// The comparison receives pointers to two element references.
RY_API [[nodiscard]] bool RyProperListSort(RyProperListRef list, bool descending,
                                           int (*comparison)(const void *left, const void *right));
RY_API [[nodiscard]] bool RyProperListStableSort(RyProperListRef list, bool descending,
                                                 int (*comparison)(void *context, RyValueRef left,
                                                                   RyValueRef right),
                                                 void *context);
