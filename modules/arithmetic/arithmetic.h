// The arithmetic module's C handlers that compiled code reaches through the builtin shims.
// Integer operations work on signed 32-bit integers; a result outside that range throws
// "integer overflow" and writes nothing.
#pragma once

#include "foundation/api.h"

RY_API [[nodiscard]] bool RyArithmeticEvalIntegerPlusInteger(int32_t left, int32_t right,
                                                             int32_t &r_output);
RY_API [[nodiscard]] bool RyArithmeticEvalIntegerMinusInteger(int32_t left, int32_t right,
                                                              int32_t &r_output);
RY_API [[nodiscard]] bool RyArithmeticEvalIntegerIsLessThanInteger(int32_t left, int32_t right,
                                                                   bool &r_output);
