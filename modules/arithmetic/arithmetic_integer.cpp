// Integer arithmetic of the arithmetic module. Every result is formed in 64 bits and refused
// when it leaves the 32-bit range, rather than answering one of the operands; division, mod and
// wrap by zero are refused too. A refused operation writes nothing, so a statement's target
// keeps its value.
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "modules/arithmetic/arithmetic_internal.h"

namespace
{

bool Deliver(int64_t result, int32_t &r_output)
{
    if (result < INT32_MIN || result > INT32_MAX)
        return RyErrorThrowGeneric(RySTR("integer overflow"));
    r_output = int32_t(result);
    return true;
}

bool Quotient(int32_t left, int32_t right, int32_t &r_output)
{
    if (right == 0) return RyErrorThrowGeneric(RySTR("division by zero"));
    return Deliver(int64_t(left) / right, r_output);
}

} // namespace

bool RyArithmeticExecAddIntegerToInteger(int32_t value, int32_t &x_target)
{
    return Deliver(int64_t(x_target) + value, x_target);
}

bool RyArithmeticExecSubtractIntegerFromInteger(int32_t value, int32_t &x_target)
{
    return Deliver(int64_t(x_target) - value, x_target);
}

bool RyArithmeticExecMultiplyIntegerByInteger(int32_t &x_target, int32_t value)
{
    return Deliver(int64_t(x_target) * value, x_target);
}

bool RyArithmeticExecDivideIntegerByInteger(int32_t &x_target, int32_t value)
{
    return Quotient(x_target, value, x_target);
}

bool RyArithmeticEvalPlusInteger(int32_t operand, int32_t &r_output)
{
    r_output = operand;
    return true;
}

bool RyArithmeticEvalMinusInteger(int32_t operand, int32_t &r_output)
{
    return Deliver(-int64_t(operand), r_output);
}

bool RyArithmeticEvalIntegerPlusInteger(int32_t left, int32_t right, int32_t &r_output)
{
    return Deliver(int64_t(left) + right, r_output);
}

bool RyArithmeticEvalIntegerMinusInteger(int32_t left, int32_t right, int32_t &r_output)
{
    return Deliver(int64_t(left) - right, r_output);
}

bool RyArithmeticEvalIntegerTimesInteger(int32_t left, int32_t right, int32_t &r_output)
{
    return Deliver(int64_t(left) * right, r_output);
}

bool RyArithmeticEvalIntegerOverInteger(int32_t left, int32_t right, int32_t &r_output)
{
    return Quotient(left, right, r_output);
}

// The remainder of the two as doubles, whose sign follows the dividend; it always fits.
bool RyArithmeticEvalIntegerModInteger(int32_t left, int32_t right, int32_t &r_output)
{
    if (right == 0) return RyErrorThrowGeneric(RySTR("division by zero"));
    r_output = int32_t(std::fmod(double(left), double(right)));
    return true;
}

// Wrap computes in doubles like the other kinds; its magnitude never exceeds the operands'.
bool RyArithmeticEvalIntegerWrapInteger(int32_t left, int32_t right, int32_t &r_output)
{
    if (right == 0) return RyErrorThrowGeneric(RySTR("division by zero"));
    return Deliver(int64_t(RyArithmeticWrap(left, right)), r_output);
}

bool RyArithmeticEvalIntegerIsGreaterThanInteger(int32_t left, int32_t right, bool &r_output)
{
    r_output = left > right;
    return true;
}

bool RyArithmeticEvalIntegerIsGreaterThanOrEqualToInteger(int32_t left, int32_t right,
                                                          bool &r_output)
{
    r_output = left >= right;
    return true;
}

bool RyArithmeticEvalIntegerIsLessThanInteger(int32_t left, int32_t right, bool &r_output)
{
    r_output = left < right;
    return true;
}

bool RyArithmeticEvalIntegerIsLessThanOrEqualToInteger(int32_t left, int32_t right, bool &r_output)
{
    r_output = left <= right;
    return true;
}

bool RyArithmeticEvalEqualToInteger(int32_t left, int32_t right, bool &r_output)
{
    r_output = left == right;
    return true;
}

bool RyArithmeticEvalNotEqualToInteger(int32_t left, int32_t right, bool &r_output)
{
    r_output = left != right;
    return true;
}
