// Arrays: hash maps from names to values. Every fetch, store and remove says whether keys
// compare exactly or caselessly; an integer index is the same key as its decimal name.
#pragma once

#include "foundation/values/value.h"

RY_API RyArrayRef kRyEmptyArray;

RY_API [[nodiscard]] bool RyArrayCreate(bool case_sensitive, const RyNameRef *keys,
                                        const RyValueRef *values, uint32_t count,
                                        RyArrayRef &r_array);
RY_API [[nodiscard]] bool RyArrayCreateMutable(RyArrayRef &r_array);
RY_API [[nodiscard]] bool RyArrayCopy(RyArrayRef array, RyArrayRef &r_copy);
RY_API [[nodiscard]] bool RyArrayCopyAndRelease(RyArrayRef array, RyArrayRef &r_copy);
RY_API [[nodiscard]] bool RyArrayMutableCopy(RyArrayRef array, RyArrayRef &r_copy);
RY_API [[nodiscard]] bool RyArrayMutableCopyAndRelease(RyArrayRef array, RyArrayRef &r_copy);
RY_API [[nodiscard]] bool RyArrayIsMutable(RyArrayRef array);
// Whether the array reads a table of its own rather than one it shares with a copy made of it:
// only then may an element that the table alone holds change in place.
RY_API [[nodiscard]] bool RyArrayOwnsTable(RyArrayRef array);
RY_API uint32_t RyArrayGetCount(RyArrayRef array);
RY_API [[nodiscard]] bool RyArrayIsEmpty(RyArrayRef array);
RY_API [[nodiscard]] bool RyArrayFetchValue(RyArrayRef array, bool case_sensitive, RyNameRef key,
                                            RyValueRef &r_value);
RY_API [[nodiscard]] bool RyArrayStoreValue(RyArrayRef array, bool case_sensitive, RyNameRef key,
                                            RyValueRef value);
RY_API [[nodiscard]] bool RyArrayRemoveValue(RyArrayRef array, bool case_sensitive, RyNameRef key);
// The same by a key given as text, which the table hashes and compares itself: a fetch makes no
// name, and a key not met before is kept as the text (an immutable copy of it), so that neither
// the store nor the table's end goes through the name table. A walk that hands out names makes a
// text key's name when it first reaches it. Every answer is the one the text's name would give.
RY_API [[nodiscard]] bool RyArrayFetchValueWithText(RyArrayRef array, bool case_sensitive,
                                                    RyStringRef key, RyValueRef &r_value);
RY_API [[nodiscard]] bool RyArrayStoreValueWithText(RyArrayRef array, bool case_sensitive,
                                                    RyStringRef key, RyValueRef value);
RY_API [[nodiscard]] bool RyArrayFetchValueAtIndex(RyArrayRef array, int32_t index,
                                                   RyValueRef &r_value);
RY_API [[nodiscard]] bool RyArrayStoreValueAtIndex(RyArrayRef array, int32_t index,
                                                   RyValueRef value);
RY_API [[nodiscard]] bool RyArrayRemoveValueAtIndex(RyArrayRef array, int32_t index);
RY_API [[nodiscard]] bool RyArrayFetchValueOnPath(RyArrayRef array, bool case_sensitive,
                                                  const RyNameRef *keys, uint32_t key_count,
                                                  RyValueRef &r_value);
RY_API [[nodiscard]] bool RyArrayStoreValueOnPath(RyArrayRef array, bool case_sensitive,
                                                  const RyNameRef *keys, uint32_t key_count,
                                                  RyValueRef value);
RY_API [[nodiscard]] bool RyArrayRemoveValueOnPath(RyArrayRef array, bool case_sensitive,
                                                   const RyNameRef *keys, uint32_t key_count);
RY_API [[nodiscard]] bool RyArrayFetchValueOnPathSpan(RyArrayRef array, bool case_sensitive,
                                                      RySpan keys, RyValueRef &r_value);
RY_API [[nodiscard]] bool RyArrayStoreValueOnPathSpan(RyArrayRef array, bool case_sensitive,
                                                      RySpan keys, RyValueRef value);
RY_API [[nodiscard]] bool RyArrayRemoveValueOnPathSpan(RyArrayRef array, bool case_sensitive,
                                                       RySpan keys);
RY_API [[nodiscard]] bool RyArrayApply(RyArrayRef array,
                                       bool (*callback)(void *context, RyArrayRef array,
                                                        RyNameRef key, RyValueRef value),
                                       void *context);
// A new array of the same keys, each with what the callback makes of the value under it (a
// reference the new array takes over), in the order a walk gives them. Built as a copy of the
// table, so no key is looked up; false, with nothing made, as soon as the callback fails.
RY_API [[nodiscard]] bool RyArrayCreateMapped(RyArrayRef array,
                                              bool (*map)(void *context, RyValueRef value,
                                                          RyValueRef &r_mapped),
                                              void *context, RyArrayRef &r_mapped);
RY_API [[nodiscard]] bool RyArrayIterate(RyArrayRef array, uint64_t &x_cursor, RyNameRef &r_key,
                                         RyValueRef &r_value);
// The same walk without making a name for an index key: r_key is then null and r_index the
// integer, and the table is left as it was.
RY_API [[nodiscard]] bool RyArrayIterateIndexes(RyArrayRef array, uint64_t &x_cursor,
                                                RyNameRef &r_key, int32_t &r_index,
                                                RyValueRef &r_value);
// The same walk handing out a key kept as text as that text (r_text, borrowed; r_key null), so
// that a walk of the keys names none; r_text is null for every other key.
RY_API [[nodiscard]] bool RyArrayIterateKeyTexts(RyArrayRef array, uint64_t &x_cursor,
                                                 RyNameRef &r_key, RyStringRef &r_text,
                                                 int32_t &r_index, RyValueRef &r_value);
// The values alone, in the order of the walks above: no key is named.
RY_API [[nodiscard]] bool RyArrayIterateValues(RyArrayRef array, uint64_t &x_cursor,
                                               RyValueRef &r_value);
RY_API [[nodiscard]] bool RyArrayConvertToProperList(RyArrayRef array, RyProperListRef &r_list);
