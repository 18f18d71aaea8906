// Proper lists: ordered vectors of values, immutable unless made mutable. A mutable list shares
// the elements of an immutable list after a copy until its next write.
#pragma once

#include "foundation/values/value.h"

RY_API RyProperListRef kRyEmptyProperList;

// Creation and copies.
RY_API bool RyProperListCreate(const RyValueRef *values, uint32_t count, RyProperListRef &r_list);
RY_API bool RyProperListCreateMutable(RyProperListRef &r_list);
RY_API bool RyProperListCreateWithTakenElements(RyValueRef *elements, uint32_t count,
                                                RyProperListRef &r_list);
// One element per C value of a foreign type: the value its import gives, or else a foreign
// value holding a copy.
RY_API bool RyProperListCreateWithForeignValues(RyTypeInfoRef type, const void *values,
                                                uint32_t count, RyProperListRef &r_list);
// A zero-filled block of C values of a foreign type, one per element, to be freed with
// RyMemoryDeleteArray.
RY_API bool RyProperListConvertToForeignValues(RyProperListRef list, RyTypeInfoRef type,
                                               void *&r_values, uint32_t &r_count);
RY_API bool RyProperListCopy(RyProperListRef list, RyProperListRef &r_copy);
RY_API bool RyProperListCopyAndRelease(RyProperListRef list, RyProperListRef &r_copy);
RY_API bool RyProperListMutableCopy(RyProperListRef list, RyProperListRef &r_copy);
RY_API bool RyProperListMutableCopyAndRelease(RyProperListRef list, RyProperListRef &r_copy);
RY_API bool RyProperListCopySublist(RyProperListRef list, RyRange range,
                                    RyProperListRef &r_sublist);
RY_API bool RyProperListConvertToArray(RyProperListRef list, RyArrayRef &r_array);
RY_API bool RyProperListMap(RyProperListRef list,
                            bool (*callback)(void *context, RyValueRef element,
                                             RyValueRef &r_value),
                            void *context, RyProperListRef &r_list);

// Queries.
RY_API bool RyProperListIsMutable(RyProperListRef list);
RY_API uint32_t RyProperListGetLength(RyProperListRef list);
RY_API bool RyProperListIsEmpty(RyProperListRef list);
RY_API RyValueRef RyProperListFetchHead(RyProperListRef list);
RY_API RyValueRef RyProperListFetchTail(RyProperListRef list);
RY_API RyValueRef RyProperListFetchElementAtIndex(RyProperListRef list, uint32_t index);
RY_API bool RyProperListIterate(RyProperListRef list, uint32_t &x_cursor, RyValueRef &r_element);
RY_API bool RyProperListApply(RyProperListRef list,
                              bool (*callback)(void *context, RyValueRef element), void *context);
RY_API bool RyProperListFirstIndexOfElement(RyProperListRef list, RyValueRef value, uint32_t start,
                                            uint32_t &r_index);
RY_API bool RyProperListFirstIndexOfElementInRange(RyProperListRef list, RyValueRef value,
                                                   RyRange range, uint32_t &r_index);
RY_API bool RyProperListLastIndexOfElementInRange(RyProperListRef list, RyValueRef value,
                                                  RyRange range, uint32_t &r_index);
RY_API bool RyProperListFirstOffsetOfList(RyProperListRef list, RyProperListRef needle,
                                          uint32_t start, uint32_t &r_offset);
RY_API bool RyProperListFirstOffsetOfListInRange(RyProperListRef list, RyProperListRef needle,
                                                 RyRange range, uint32_t &r_offset);
RY_API bool RyProperListLastOffsetOfListInRange(RyProperListRef list, RyProperListRef needle,
                                                RyRange range, uint32_t &r_offset);
RY_API bool RyProperListIsEqualTo(RyProperListRef left, RyProperListRef right);
RY_API bool RyProperListBeginsWithList(RyProperListRef list, RyProperListRef prefix);
RY_API bool RyProperListEndsWithList(RyProperListRef list, RyProperListRef suffix);
RY_API bool RyProperListIsListOfType(RyProperListRef list, RyValueTypeCode code);
RY_API bool RyProperListIsHomogeneous(RyProperListRef list, RyValueTypeCode &r_code);

// Changes; the list must be mutable.
RY_API bool RyProperListPushElementOntoFront(RyProperListRef list, RyValueRef value);
RY_API bool RyProperListPushElementOntoBack(RyProperListRef list, RyValueRef value);
RY_API bool RyProperListPushElementsOntoFront(RyProperListRef list, const RyValueRef *values,
                                              uint32_t count);
RY_API bool RyProperListPushElementsOntoBack(RyProperListRef list, const RyValueRef *values,
                                             uint32_t count);
RY_API bool RyProperListInsertElement(RyProperListRef list, RyValueRef value, uint32_t index);
RY_API bool RyProperListInsertElements(RyProperListRef list, const RyValueRef *values,
                                       uint32_t count, uint32_t index);
RY_API bool RyProperListAppendList(RyProperListRef list, RyProperListRef other);
RY_API bool RyProperListInsertList(RyProperListRef list, RyProperListRef other, uint32_t index);
RY_API bool RyProperListPopFront(RyProperListRef list, RyValueRef &r_element);
RY_API bool RyProperListPopBack(RyProperListRef list, RyValueRef &r_element);
RY_API bool RyProperListRemoveElement(RyProperListRef list, uint32_t index);
RY_API bool RyProperListRemoveElements(RyProperListRef list, uint32_t start, uint32_t count);
RY_API bool RyProperListReverse(RyProperListRef list);
// The comparison receives pointers to two element references.
RY_API bool RyProperListSort(RyProperListRef list, bool descending,
                             int (*comparison)(const void *left, const void *right));
RY_API bool RyProperListStableSort(RyProperListRef list, bool descending,
                                   int (*comparison)(void *context, RyValueRef left,
                                                     RyValueRef right),
                                   void *context);
