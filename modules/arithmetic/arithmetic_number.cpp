// Number-value arithmetic of the arithmetic module: both operands are read as doubles and the
// answer is a real number, except that unary plus answers the operand itself and unary minus
// keeps an integer an integer where the negation still fits. A statement's target is replaced
// only once the new number exists.
#include "foundation/values/error.h"
#include "modules/arithmetic/arithmetic_internal.h"

bool RyArithmeticStoreReal(double value, RyNumberRef &x_number)
{
    RyNumberRef result;
    if (!RyNumberCreateWithReal(value, result)) return false;
    // The old number is let go only after its replacement exists, so a failed creation returns
    // with x_number still valid. The value was computed before the call, so nothing here reads the
    // old number again.
    RyValueRelease(x_number);
    x_number = result;
    return true;
}

namespace
{

// Integer and real numbers both come through here. A double holds each 32-bit integer exactly, so
// an integer operand loses nothing.
double Real(RyNumberRef number)
{
    return RyNumberFetchAsReal(number);
}

} // namespace

// Both operands become doubles before the target is replaced, so a statement may add a number to
// itself: a target of 4 given as its own value ends as 8.
bool RyArithmeticExecAddNumberToNumber(RyNumberRef value, RyNumberRef &x_target)
{
    return RyArithmeticStoreReal(Real(x_target) + Real(value), x_target);
}

bool RyArithmeticExecSubtractNumberFromNumber(RyNumberRef value, RyNumberRef &x_target)
{
    return RyArithmeticStoreReal(Real(x_target) - Real(value), x_target);
}

bool RyArithmeticExecMultiplyNumberByNumber(RyNumberRef &x_target, RyNumberRef value)
{
    return RyArithmeticStoreReal(Real(x_target) * Real(value), x_target);
}

// The target is the dividend and comes first in the parameters, unlike in add and subtract.
// Integer numbers are not truncated: 7 divided by 2 stores 3.5.
bool RyArithmeticExecDivideNumberByNumber(RyNumberRef &x_target, RyNumberRef value)
{
    return RyArithmeticStoreReal(Real(x_target) / Real(value), x_target);
}

bool RyArithmeticEvalPlusNumber(RyNumberRef operand, RyNumberRef &r_output)
{
    // The answer is the operand itself, so it needs a reference of its own; without the retain,
    // releasing the answer would use up the operand's reference.
    r_output = RyValueRetain(operand);
    return true;
}

bool RyArithmeticEvalMinusNumber(RyNumberRef operand, RyNumberRef &r_output)
{
    // The negation of INT32_MIN, 2147483648, does not fit 32 bits and would overflow as a signed
    // integer, so that one value goes on to the real branch. An integer 5 gives the integer -5.
    if (RyNumberIsInteger(operand) && RyNumberFetchAsInteger(operand) != INT32_MIN)
        return RyNumberCreateWithInteger(-RyNumberFetchAsInteger(operand), r_output);
    return RyNumberCreateWithReal(-Real(operand), r_output);
}

// The expression is pasted in where left and right are the two doubles, so it must use exactly
// those names; the references are called left_number and right_number to leave them free.
#define RY_NUMBER_BINARY(Op, expression)                                                           \
    bool RyArithmeticEvalNumber##Op##Number(RyNumberRef left_number, RyNumberRef right_number,     \
                                            RyNumberRef &r_output)                                 \
    {                                                                                              \
        double left = Real(left_number), right = Real(right_number);                               \
        return RyNumberCreateWithReal(expression, r_output);                                       \
    }
// No case here looks at whether the operands are integers: 2147483647 plus 1 gives the real
// 2147483648, where the integer kind would throw.
RY_NUMBER_BINARY(Plus, left + right)
RY_NUMBER_BINARY(Minus, left - right)
RY_NUMBER_BINARY(Times, left *right)
RY_NUMBER_BINARY(Over, left / right)
RY_NUMBER_BINARY(Mod, std::fmod(left, right))
RY_NUMBER_BINARY(Wrap, RyArithmeticWrap(left, right))
#undef RY_NUMBER_BINARY

#define RY_NUMBER_COMPARISON(Op, expression)                                                       \
    bool RyArithmeticEvalNumber##Op##Number(RyNumberRef left_number, RyNumberRef right_number,     \
                                            bool &r_output)                                        \
    {                                                                                              \
        double left = Real(left_number), right = Real(right_number);                               \
        r_output = expression;                                                                     \
        return true;                                                                               \
    }
RY_NUMBER_COMPARISON(IsGreaterThan, left > right)
RY_NUMBER_COMPARISON(IsGreaterThanOrEqualTo, left >= right)
RY_NUMBER_COMPARISON(IsLessThan, left < right)
RY_NUMBER_COMPARISON(IsLessThanOrEqualTo, left <= right)
#undef RY_NUMBER_COMPARISON

bool RyArithmeticEvalEqualToNumber(RyNumberRef left, RyNumberRef right, bool &r_output)
{
    // Comparing values, not references, makes the integer 1 equal to the real 1.0. A test for the
    // same reference first would be wrong for a NaN, which must differ even from itself.
    r_output = Real(left) == Real(right);
    return true;
}

bool RyArithmeticEvalNotEqualToNumber(RyNumberRef left, RyNumberRef right, bool &r_output)
{
    r_output = Real(left) != Real(right);
    return true;
}
