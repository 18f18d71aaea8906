// The bitwise module. A left shift is done on the unsigned pattern, which C++ defines for every
// count below 32, and is refused when shifting back does not give the value again: a bit, or
// the sign, was lost.
#include "modules/arithmetic/bitwise.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"

namespace
{

uint32_t Clamped(uint32_t shift)
{
    return shift > 31 ? 31 : shift;
}

} // namespace

bool RyBitwiseEvalBitwiseAnd(int32_t left, int32_t right, int32_t &r_output)
{
    r_output = left & right;
    return true;
}

bool RyBitwiseEvalBitwiseOr(int32_t left, int32_t right, int32_t &r_output)
{
    r_output = left | right;
    return true;
}

bool RyBitwiseEvalBitwiseNot(int32_t operand, int32_t &r_output)
{
    r_output = ~operand;
    return true;
}

bool RyBitwiseEvalBitwiseXor(int32_t left, int32_t right, int32_t &r_output)
{
    r_output = left ^ right;
    return true;
}

bool RyBitwiseEvalBitwiseShiftLeft(int32_t value, uint32_t shift, int32_t &r_output)
{
    uint32_t count = Clamped(shift);
    int32_t shifted = int32_t(uint32_t(value) << count);
    if ((shifted >> count) != value)
        return RyErrorThrowGeneric(RySTR("overflow in bitwise operation"));
    r_output = shifted;
    return true;
}

bool RyBitwiseEvalBitwiseShiftRight(int32_t value, uint32_t shift, int32_t &r_output)
{
    r_output = value >> Clamped(shift);
    return true;
}
