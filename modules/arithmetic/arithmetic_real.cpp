// Real arithmetic of the arithmetic module: plain IEEE double arithmetic, where a division by
// zero gives an infinity or a NaN and nothing throws. The wrap formula is shared with the
// number kind.
#include "modules/arithmetic/arithmetic_internal.h"

// Taking 1 off before fmod and adding it back makes the range start at 1 instead of 0. With b = 3,
// a = 3 gives fmod(2, 3) + 1 = 3 and a = 5 gives fmod(4, 3) + 1 = 2, while a = -5 gives -2. fmod
// ignores the sign of b, so b = -3 answers the same.
double RyArithmeticWrap(double a, double b)
{
    if (a > 0) return std::fmod(a - 1, b) + 1;
    if (a < 0) return -(std::fmod(-a - 1, b) + 1);
    // Zero takes the formula for positive values with a = 0: for b = 3 the remainder is -1 and the
    // answer 0.
    return std::fmod(-1.0, b) + 1;
}

// Nothing can fail in this kind, so the handlers here return true throughout; a sum too large for
// a double becomes an infinity.
bool RyArithmeticExecAddRealToReal(double value, double &x_target)
{
    x_target += value;
    return true;
}

bool RyArithmeticExecSubtractRealFromReal(double value, double &x_target)
{
    x_target -= value;
    return true;
}

bool RyArithmeticExecMultiplyRealByReal(double &x_target, double value)
{
    x_target *= value;
    return true;
}

bool RyArithmeticExecDivideRealByReal(double &x_target, double value)
{
    x_target /= value;
    return true;
}

bool RyArithmeticEvalPlusReal(double operand, double &r_output)
{
    r_output = operand;
    return true;
}

bool RyArithmeticEvalMinusReal(double operand, double &r_output)
{
    // Negating flips the sign of a zero too, giving -0.0 for 0.0, which 0 - operand would not.
    r_output = -operand;
    return true;
}

// The expression sees the parameters by name, so it must be written in terms of left and right.
#define RY_REAL_BINARY(Op, expression)                                                             \
    bool RyArithmeticEvalReal##Op##Real(double left, double right, double &r_output)               \
    {                                                                                              \
        r_output = expression;                                                                     \
        return true;                                                                               \
    }
// Mod and Wrap part at multiples of the divisor: 6 mod 3 is 0, but 6 wrap 3 is fmod(5, 3) + 1 = 3.
RY_REAL_BINARY(Plus, left + right)
RY_REAL_BINARY(Minus, left - right)
RY_REAL_BINARY(Times, left *right)
RY_REAL_BINARY(Over, left / right)
RY_REAL_BINARY(Mod, std::fmod(left, right))
RY_REAL_BINARY(Wrap, RyArithmeticWrap(left, right))
#undef RY_REAL_BINARY

// The C comparisons already answer false for a NaN on either side.
#define RY_REAL_COMPARISON(Op, expression)                                                         \
    bool RyArithmeticEvalReal##Op##Real(double left, double right, bool &r_output)                 \
    {                                                                                              \
        r_output = expression;                                                                     \
        return true;                                                                               \
    }
RY_REAL_COMPARISON(IsGreaterThan, left > right)
RY_REAL_COMPARISON(IsGreaterThanOrEqualTo, left >= right)
RY_REAL_COMPARISON(IsLessThan, left < right)
RY_REAL_COMPARISON(IsLessThanOrEqualTo, left <= right)
#undef RY_REAL_COMPARISON

bool RyArithmeticEvalEqualToReal(double left, double right, bool &r_output)
{
    // The comparison is exact, with no tolerance: 0.1 + 0.2 does not equal 0.3, while 0.0 and -0.0
    // are equal.
    r_output = left == right;
    return true;
}

bool RyArithmeticEvalNotEqualToReal(double left, double right, bool &r_output)
{
    r_output = left != right;
    return true;
}
