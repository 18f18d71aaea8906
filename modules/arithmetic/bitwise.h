// The bitwise module's C handlers, on signed 32-bit integers. Shift counts above 31 count as
// 31; shifting right copies the sign bit in, and a left shift that loses bits throws
// "overflow in bitwise operation".
#pragma once

#include "foundation/api.h"

RY_API [[nodiscard]] bool RyBitwiseEvalBitwiseAnd(int32_t left, int32_t right, int32_t &r_output);
RY_API [[nodiscard]] bool RyBitwiseEvalBitwiseOr(int32_t left, int32_t right, int32_t &r_output);
RY_API [[nodiscard]] bool RyBitwiseEvalBitwiseNot(int32_t operand, int32_t &r_output);
RY_API [[nodiscard]] bool RyBitwiseEvalBitwiseXor(int32_t left, int32_t right, int32_t &r_output);
RY_API [[nodiscard]] bool RyBitwiseEvalBitwiseShiftLeft(int32_t value, uint32_t shift,
                                                        int32_t &r_output);
RY_API [[nodiscard]] bool RyBitwiseEvalBitwiseShiftRight(int32_t value, uint32_t shift,
                                                         int32_t &r_output);
