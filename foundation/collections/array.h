// Arrays: hash maps from names to values. Every fetch, store and remove says whether keys
// compare exactly or caselessly; integer indices are stored under their decimal names.
#pragma once

#include "foundation/values/value.h"

RY_API RyArrayRef kRyEmptyArray;

RY_API bool RyArrayCreate(bool case_sensitive, const RyNameRef *keys, const RyValueRef *values,
                          uint32_t count, RyArrayRef &r_array);
RY_API bool RyArrayCreateMutable(RyArrayRef &r_array);
RY_API bool RyArrayCopy(RyArrayRef array, RyArrayRef &r_copy);
RY_API bool RyArrayCopyAndRelease(RyArrayRef array, RyArrayRef &r_copy);
RY_API bool RyArrayMutableCopy(RyArrayRef array, RyArrayRef &r_copy);
RY_API bool RyArrayMutableCopyAndRelease(RyArrayRef array, RyArrayRef &r_copy);
RY_API bool RyArrayIsMutable(RyArrayRef array);
RY_API uint32_t RyArrayGetCount(RyArrayRef array);
RY_API bool RyArrayIsEmpty(RyArrayRef array);
RY_API bool RyArrayFetchValue(RyArrayRef array, bool case_sensitive, RyNameRef key,
                              RyValueRef &r_value);
RY_API bool RyArrayStoreValue(RyArrayRef array, bool case_sensitive, RyNameRef key,
                              RyValueRef value);
RY_API bool RyArrayRemoveValue(RyArrayRef array, bool case_sensitive, RyNameRef key);
RY_API bool RyArrayFetchValueAtIndex(RyArrayRef array, int32_t index, RyValueRef &r_value);
RY_API bool RyArrayStoreValueAtIndex(RyArrayRef array, int32_t index, RyValueRef value);
RY_API bool RyArrayRemoveValueAtIndex(RyArrayRef array, int32_t index);
RY_API bool RyArrayFetchValueOnPath(RyArrayRef array, bool case_sensitive, const RyNameRef *keys,
                                    uint32_t key_count, RyValueRef &r_value);
RY_API bool RyArrayStoreValueOnPath(RyArrayRef array, bool case_sensitive, const RyNameRef *keys,
                                    uint32_t key_count, RyValueRef value);
RY_API bool RyArrayRemoveValueOnPath(RyArrayRef array, bool case_sensitive, const RyNameRef *keys,
                                     uint32_t key_count);
RY_API bool RyArrayFetchValueOnPathSpan(RyArrayRef array, bool case_sensitive, RySpan keys,
                                        RyValueRef &r_value);
RY_API bool RyArrayStoreValueOnPathSpan(RyArrayRef array, bool case_sensitive, RySpan keys,
                                        RyValueRef value);
RY_API bool RyArrayRemoveValueOnPathSpan(RyArrayRef array, bool case_sensitive, RySpan keys);
RY_API bool RyArrayApply(RyArrayRef array,
                         bool (*callback)(void *context, RyArrayRef array, RyNameRef key,
                                          RyValueRef value),
                         void *context);
RY_API bool RyArrayIterate(RyArrayRef array, uint64_t &x_cursor, RyNameRef &r_key,
                           RyValueRef &r_value);
RY_API bool RyArrayConvertToProperList(RyArrayRef array, RyProperListRef &r_list);
