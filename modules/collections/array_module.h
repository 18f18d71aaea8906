// The array module's C handlers. Keys are names made from key strings and looked up
// caselessly; keys and elements come out in the array's own order, keys as strings. A failing
// change leaves the array as it was.
#pragma once

#include "foundation/api.h"

RY_API [[nodiscard]] bool RyArrayEvalKeysOf(RyArrayRef array, RyProperListRef &r_output);
RY_API [[nodiscard]] bool RyArrayEvalElementsOf(RyArrayRef array, RyProperListRef &r_output);
RY_API [[nodiscard]] bool RyArrayEvalIsAmongTheKeysOfCaseless(RyStringRef key, bool is_not,
                                                              RyArrayRef array, bool &r_output);
RY_API [[nodiscard]] bool RyArrayEvalIsAmongTheElementsOf(RyValueRef value, bool is_not,
                                                          RyArrayRef array, bool &r_output);
RY_API [[nodiscard]] bool RyArrayEvalNumberOfElementsIn(RyArrayRef array, uint32_t &r_output);
// A missing key throws "array key does not exist".
RY_API [[nodiscard]] bool RyArrayFetchElementOfCaseless(RyArrayRef array, RyStringRef key,
                                                        RyValueRef &r_output);
RY_API [[nodiscard]] bool RyArrayStoreElementOfCaseless(RyValueRef value, RyArrayRef &x_target,
                                                        RyStringRef key);
// Deleting a missing key changes nothing.
RY_API [[nodiscard]] bool RyArrayDeleteElementOfCaseless(RyArrayRef &x_target, RyStringRef key);
RY_API [[nodiscard]] bool RyArrayEvalEmpty(RyArrayRef &r_output);
// The iterator is the array's own iteration cursor, which starts at 0.
RY_API bool RyArrayRepeatForEachElement(uint32_t &x_iterator, RyValueRef &r_iterand,
                                        RyArrayRef array);
RY_API bool RyArrayRepeatForEachKey(uint32_t &x_iterator, RyStringRef &r_iterand, RyArrayRef array);
