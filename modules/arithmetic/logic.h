// The logic module's C handlers: negation, equality and booleans as text.
#pragma once

#include "foundation/api.h"

RY_API [[nodiscard]] bool RyLogicEvalNot(bool operand, bool &r_output);
RY_API [[nodiscard]] bool RyLogicEvalIsEqualTo(bool left, bool right, bool &r_output);
RY_API [[nodiscard]] bool RyLogicEvalIsNotEqualTo(bool left, bool right, bool &r_output);
RY_API [[nodiscard]] bool RyLogicEvalBoolFormattedAsString(bool value, RyStringRef &r_output);
// "true" and "false" in any letter case give the booleans, any other text nothing.
RY_API [[nodiscard]] bool RyLogicEvalStringParsedAsBool(RyStringRef string, RyValueRef &r_output);
// The statement forms answer the result, or null with the error pending.
RY_API RyStringRef RyLogicExecFormatBoolAsString(bool value);
RY_API RyValueRef RyLogicExecParseStringAsBool(RyStringRef string);
