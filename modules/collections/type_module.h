// The type and type conversion modules' C handlers: emptiness, definedness and kind tests of
// any value, comparisons with nothing, and splitting and combining strings by a delimiter.
#pragma once

#include "foundation/api.h"

// Empty: the empty string, name, data, array or list; nothing is not empty.
RY_API [[nodiscard]] bool RyTypeEvalIsEmpty(RyValueRef value, bool &r_output);
RY_API [[nodiscard]] bool RyTypeEvalIsNotEmpty(RyValueRef value, bool &r_output);
RY_API [[nodiscard]] bool RyTypeEvalIsDefined(RyValueRef value, bool &r_output);
RY_API [[nodiscard]] bool RyTypeEvalIsNotDefined(RyValueRef value, bool &r_output);
RY_API [[nodiscard]] bool RyTypeEvalIsABoolean(RyValueRef value, bool &r_output);
RY_API [[nodiscard]] bool RyTypeEvalIsANumber(RyValueRef value, bool &r_output);
RY_API [[nodiscard]] bool RyTypeEvalIsAString(RyValueRef value, bool &r_output);
RY_API [[nodiscard]] bool RyTypeEvalIsAData(RyValueRef value, bool &r_output);
RY_API [[nodiscard]] bool RyTypeEvalIsAnArray(RyValueRef value, bool &r_output);
RY_API [[nodiscard]] bool RyTypeEvalIsAList(RyValueRef value, bool &r_output);

RY_API [[nodiscard]] bool RyNothingEvalIsEqualToNothing(RyValueRef value, RyValueRef nothing,
                                                        bool &r_output);
RY_API [[nodiscard]] bool RyNothingEvalIsNothingEqualTo(RyValueRef nothing, RyValueRef value,
                                                        bool &r_output);
RY_API [[nodiscard]] bool RyNothingEvalIsNotEqualToNothing(RyValueRef value, RyValueRef nothing,
                                                           bool &r_output);
RY_API [[nodiscard]] bool RyNothingEvalIsNothingNotEqualTo(RyValueRef nothing, RyValueRef value,
                                                           bool &r_output);
RY_API [[nodiscard]] bool RyNothingEvalIsNothingEqualToNothing(RyValueRef left, RyValueRef right,
                                                               bool &r_output);
RY_API [[nodiscard]] bool RyNothingEvalIsNothingNotEqualToNothing(RyValueRef left, RyValueRef right,
                                                                  bool &r_output);

// Splitting by the empty delimiter gives the whole string as one element; the empty string
// gives the empty list. Both answer null with the error pending on failure.
RY_API RyProperListRef RyTypeConvertExecSplitStringByDelimiter(RyStringRef string,
                                                               RyStringRef delimiter);
RY_API RyStringRef RyTypeConvertExecCombineListWithDelimiter(RyProperListRef list,
                                                             RyStringRef delimiter);
