// The script language's arithmetic: the operators, their element-by-element forms over arrays,
// the bit operators and the statistics of number lists. Every scalar operation goes through one
// guard that turns an overflow, an undefined result or a division by zero of finite operands
// into an execution error, while values that are already infinite or NaN pass through.
#pragma once

#include <cstdint>

#include "script/exec_context.h"

struct RyExecMath
{
    // The guarded scalar operations; false, with 7, 152 or 153 recorded, on failure.
    [[nodiscard]] static bool Add(RyExecContext &context, double a, double b, double &r_result);
    [[nodiscard]] static bool Subtract(RyExecContext &context, double a, double b,
                                       double &r_result);
    [[nodiscard]] static bool Multiply(RyExecContext &context, double a, double b,
                                       double &r_result);
    [[nodiscard]] static bool Divide(RyExecContext &context, double a, double b, double &r_result);
    [[nodiscard]] static bool Div(RyExecContext &context, double a, double b, double &r_result);
    [[nodiscard]] static bool Mod(RyExecContext &context, double a, double b, double &r_result);
    [[nodiscard]] static bool Wrap(RyExecContext &context, double a, double b, double &r_result);
    [[nodiscard]] static bool Power(RyExecContext &context, double a, double b, double &r_result);
    [[nodiscard]] static bool Raise(RyExecContext &context, double a, double b, double &r_result);

    using Scalar = bool (*)(RyExecContext &, double, double, double &);

    // Number with number, array with number (the array first), array with array (keys of the
    // right array must be in the left one). Failures set the status to error.
    static void AddNumberToNumber(RyExecContext &c, double a, double b, double &r);
    static void AddNumberToArray(RyExecContext &c, RyArrayRef a, double b, RyArrayRef &r);
    static void AddArrayToArray(RyExecContext &c, RyArrayRef a, RyArrayRef b, RyArrayRef &r);
    static void SubtractNumberFromNumber(RyExecContext &c, double a, double b, double &r);
    static void SubtractNumberFromArray(RyExecContext &c, RyArrayRef a, double b, RyArrayRef &r);
    static void SubtractArrayFromArray(RyExecContext &c, RyArrayRef a, RyArrayRef b, RyArrayRef &r);
    static void MultiplyNumberByNumber(RyExecContext &c, double a, double b, double &r);
    static void MultiplyArrayByNumber(RyExecContext &c, RyArrayRef a, double b, RyArrayRef &r);
    static void MultiplyArrayByArray(RyExecContext &c, RyArrayRef a, RyArrayRef b, RyArrayRef &r);
    static void DivideNumberByNumber(RyExecContext &c, double a, double b, double &r);
    static void DivideArrayByNumber(RyExecContext &c, RyArrayRef a, double b, RyArrayRef &r);
    static void DivideArrayByArray(RyExecContext &c, RyArrayRef a, RyArrayRef b, RyArrayRef &r);
    static void DivNumberByNumber(RyExecContext &c, double a, double b, double &r);
    static void DivArrayByNumber(RyExecContext &c, RyArrayRef a, double b, RyArrayRef &r);
    static void DivArrayByArray(RyExecContext &c, RyArrayRef a, RyArrayRef b, RyArrayRef &r);
    static void ModNumberByNumber(RyExecContext &c, double a, double b, double &r);
    static void ModArrayByNumber(RyExecContext &c, RyArrayRef a, double b, RyArrayRef &r);
    static void ModArrayByArray(RyExecContext &c, RyArrayRef a, RyArrayRef b, RyArrayRef &r);
    static void WrapNumberByNumber(RyExecContext &c, double a, double b, double &r);
    static void WrapArrayByNumber(RyExecContext &c, RyArrayRef a, double b, RyArrayRef &r);
    static void WrapArrayByArray(RyExecContext &c, RyArrayRef a, RyArrayRef b, RyArrayRef &r);
    static void EvalPower(RyExecContext &c, double a, double b, double &r);

    static void EvalBitAnd(RyExecContext &c, uint32_t a, uint32_t b, uint32_t &r);
    static void EvalBitOr(RyExecContext &c, uint32_t a, uint32_t b, uint32_t &r);
    static void EvalBitXor(RyExecContext &c, uint32_t a, uint32_t b, uint32_t &r);
    static void EvalBitNot(RyExecContext &c, uint32_t a, uint32_t &r);

    // Not empty, converts to a number, and (for integers) equals its floor.
    static void EvalIsANumber(RyExecContext &c, RyValueRef a, bool &r);
    static void EvalIsNotANumber(RyExecContext &c, RyValueRef a, bool &r);
    static void EvalIsAnInteger(RyExecContext &c, RyValueRef a, bool &r);
    static void EvalIsNotAnInteger(RyExecContext &c, RyValueRef a, bool &r);

    static void EvalAbs(RyExecContext &c, double a, double &r);
    static void EvalSum(RyExecContext &c, const double *numbers, uint32_t count, double &r);
    static void EvalArithmeticMean(RyExecContext &c, const double *numbers, uint32_t count,
                                   double &r);
    static void EvalMin(RyExecContext &c, const double *numbers, uint32_t count, double &r);
    static void EvalMax(RyExecContext &c, const double *numbers, uint32_t count, double &r);

  private:
    static void ArrayByNumber(RyExecContext &c, Scalar op, RyArrayRef a, double b, RyArrayRef &r);
    static void ArrayByArray(RyExecContext &c, Scalar op, uint16_t code, RyArrayRef a, RyArrayRef b,
                             RyArrayRef &r);
};
