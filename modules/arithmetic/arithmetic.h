// The arithmetic module's C handlers that compiled code reaches through the builtin shims, over
// three kinds: signed 32-bit integers, doubles and number values. An integer result outside the
// 32-bit range, and an integer division, mod or wrap by zero, throw and write nothing; reals and
// numbers follow IEEE arithmetic and never throw.
#pragma once

#include "foundation/api.h"

// Statements on an inout target, which keeps its value when the statement fails.
RY_API [[nodiscard]] bool RyArithmeticExecAddIntegerToInteger(int32_t value, int32_t &x_target);
RY_API [[nodiscard]] bool RyArithmeticExecAddRealToReal(double value, double &x_target);
RY_API [[nodiscard]] bool RyArithmeticExecAddNumberToNumber(RyNumberRef value,
                                                            RyNumberRef &x_target);
RY_API [[nodiscard]] bool RyArithmeticExecSubtractIntegerFromInteger(int32_t value,
                                                                     int32_t &x_target);
RY_API [[nodiscard]] bool RyArithmeticExecSubtractRealFromReal(double value, double &x_target);
RY_API [[nodiscard]] bool RyArithmeticExecSubtractNumberFromNumber(RyNumberRef value,
                                                                   RyNumberRef &x_target);
RY_API [[nodiscard]] bool RyArithmeticExecMultiplyIntegerByInteger(int32_t &x_target,
                                                                   int32_t value);
RY_API [[nodiscard]] bool RyArithmeticExecMultiplyRealByReal(double &x_target, double value);
RY_API [[nodiscard]] bool RyArithmeticExecMultiplyNumberByNumber(RyNumberRef &x_target,
                                                                 RyNumberRef value);
RY_API [[nodiscard]] bool RyArithmeticExecDivideIntegerByInteger(int32_t &x_target, int32_t value);
RY_API [[nodiscard]] bool RyArithmeticExecDivideRealByReal(double &x_target, double value);
RY_API [[nodiscard]] bool RyArithmeticExecDivideNumberByNumber(RyNumberRef &x_target,
                                                               RyNumberRef value);

// Unary plus and minus.
RY_API [[nodiscard]] bool RyArithmeticEvalPlusInteger(int32_t operand, int32_t &r_output);
RY_API [[nodiscard]] bool RyArithmeticEvalPlusReal(double operand, double &r_output);
RY_API [[nodiscard]] bool RyArithmeticEvalPlusNumber(RyNumberRef operand, RyNumberRef &r_output);
RY_API [[nodiscard]] bool RyArithmeticEvalMinusInteger(int32_t operand, int32_t &r_output);
RY_API [[nodiscard]] bool RyArithmeticEvalMinusReal(double operand, double &r_output);
RY_API [[nodiscard]] bool RyArithmeticEvalMinusNumber(RyNumberRef operand, RyNumberRef &r_output);

// Binary operators: left op right.
#define RY_ARITHMETIC_BINARY(Op)                                                                   \
    RY_API [[nodiscard]] bool RyArithmeticEvalInteger##Op##Integer(int32_t left, int32_t right,    \
                                                                   int32_t &r_output);             \
    RY_API [[nodiscard]] bool RyArithmeticEvalReal##Op##Real(double left, double right,            \
                                                             double &r_output);                    \
    RY_API [[nodiscard]] bool RyArithmeticEvalNumber##Op##Number(                                  \
        RyNumberRef left, RyNumberRef right, RyNumberRef &r_output);
RY_ARITHMETIC_BINARY(Plus)
RY_ARITHMETIC_BINARY(Minus)
RY_ARITHMETIC_BINARY(Times)
RY_ARITHMETIC_BINARY(Over)
RY_ARITHMETIC_BINARY(Mod)
RY_ARITHMETIC_BINARY(Wrap)
#undef RY_ARITHMETIC_BINARY

// Comparisons; a NaN compares false, and unequal to everything.
#define RY_ARITHMETIC_COMPARISON(Op)                                                               \
    RY_API [[nodiscard]] bool RyArithmeticEvalInteger##Op##Integer(int32_t left, int32_t right,    \
                                                                   bool &r_output);                \
    RY_API [[nodiscard]] bool RyArithmeticEvalReal##Op##Real(double left, double right,            \
                                                             bool &r_output);                      \
    RY_API [[nodiscard]] bool RyArithmeticEvalNumber##Op##Number(                                  \
        RyNumberRef left, RyNumberRef right, bool &r_output);
RY_ARITHMETIC_COMPARISON(IsGreaterThan)
RY_ARITHMETIC_COMPARISON(IsGreaterThanOrEqualTo)
RY_ARITHMETIC_COMPARISON(IsLessThan)
RY_ARITHMETIC_COMPARISON(IsLessThanOrEqualTo)
#undef RY_ARITHMETIC_COMPARISON

RY_API [[nodiscard]] bool RyArithmeticEvalEqualToInteger(int32_t left, int32_t right,
                                                         bool &r_output);
RY_API [[nodiscard]] bool RyArithmeticEvalEqualToReal(double left, double right, bool &r_output);
RY_API [[nodiscard]] bool RyArithmeticEvalEqualToNumber(RyNumberRef left, RyNumberRef right,
                                                        bool &r_output);
RY_API [[nodiscard]] bool RyArithmeticEvalNotEqualToInteger(int32_t left, int32_t right,
                                                            bool &r_output);
RY_API [[nodiscard]] bool RyArithmeticEvalNotEqualToReal(double left, double right, bool &r_output);
RY_API [[nodiscard]] bool RyArithmeticEvalNotEqualToNumber(RyNumberRef left, RyNumberRef right,
                                                           bool &r_output);

// Numbers as text: an integer number formats as "%i", any other as "%g" with the string
// remembering the number; parsing answers nothing (the null value) for text that is no number.
RY_API [[nodiscard]] bool RyArithmeticEvalNumberFormattedAsString(RyNumberRef number,
                                                                  RyStringRef &r_output);
RY_API [[nodiscard]] bool RyArithmeticEvalStringParsedAsNumber(RyStringRef string,
                                                               RyValueRef &r_output);
// The statement forms answer the result, or null with the error pending.
RY_API RyStringRef RyArithmeticExecFormatNumberAsString(RyNumberRef number);
RY_API RyValueRef RyArithmeticExecParseStringAsNumber(RyStringRef string);
RY_API [[nodiscard]] bool RyArithmeticEvalListOfStringParsedAsListOfNumber(RyProperListRef list,
                                                                           RyValueRef &r_output);
RY_API RyValueRef RyArithmeticExecParseListOfStringAsListOfNumber(RyProperListRef list);
