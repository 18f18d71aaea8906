// Rounding of the math foundation module. Rounding to nearest takes halves away from zero, the
// way people round by hand, rather than to even as the C library's default mode does.
#include "modules/arithmetic/mathfoundation.h"
#include "modules/arithmetic/arithmetic_internal.h"

namespace
{

double Nearest(double x)
{
    return x >= 0 ? std::floor(x + 0.5) : std::ceil(x - 0.5);
}

} // namespace

bool RyMathFoundationExecRoundRealToNearest(double &x_target)
{
    x_target = Nearest(x_target);
    return true;
}

bool RyMathFoundationExecRoundNumberToNearest(RyNumberRef &x_target)
{
    return RyArithmeticStoreReal(Nearest(RyNumberFetchAsReal(x_target)), x_target);
}

bool RyMathFoundationEvalRoundedRealToNearest(double operand, double &r_output)
{
    r_output = Nearest(operand);
    return true;
}

bool RyMathFoundationEvalRoundedNumberToNearest(RyNumberRef operand, RyNumberRef &r_output)
{
    return RyNumberCreateWithReal(Nearest(RyNumberFetchAsReal(operand)), r_output);
}

bool RyMathFoundationEvalFloorReal(double operand, double &r_output)
{
    r_output = std::floor(operand);
    return true;
}

bool RyMathFoundationEvalFloorNumber(RyNumberRef operand, RyNumberRef &r_output)
{
    return RyNumberCreateWithReal(std::floor(RyNumberFetchAsReal(operand)), r_output);
}

bool RyMathFoundationEvalCeilingReal(double operand, double &r_output)
{
    r_output = std::ceil(operand);
    return true;
}

bool RyMathFoundationEvalCeilingNumber(RyNumberRef operand, RyNumberRef &r_output)
{
    return RyNumberCreateWithReal(std::ceil(RyNumberFetchAsReal(operand)), r_output);
}

bool RyMathFoundationEvalPi(double &r_output)
{
    r_output = 3.141592653589793;
    return true;
}
