// Integer arithmetic of the arithmetic module. The sum or difference is formed in 64 bits and
// refused when it leaves the 32-bit range, rather than answering one of the operands.
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "modules/arithmetic/arithmetic.h"

namespace
{

bool Deliver(int64_t result, int32_t &r_output)
{
    if (result < INT32_MIN || result > INT32_MAX)
        return RyErrorThrowGeneric(RySTR("integer overflow"));
    r_output = int32_t(result);
    return true;
}

} // namespace

bool RyArithmeticEvalIntegerPlusInteger(int32_t left, int32_t right, int32_t &r_output)
{
    return Deliver(int64_t(left) + right, r_output);
}

bool RyArithmeticEvalIntegerMinusInteger(int32_t left, int32_t right, int32_t &r_output)
{
    return Deliver(int64_t(left) - right, r_output);
}

bool RyArithmeticEvalIntegerIsLessThanInteger(int32_t left, int32_t right, bool &r_output)
{
    r_output = left < right;
    return true;
}
