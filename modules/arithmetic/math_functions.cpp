// The math module's functions. A domain error is a NaN made from operands that are no NaN: a
// NaN going in is the caller's own and passes through quietly, as IEEE arithmetic lets it.
#include <cmath>

#include "foundation/collections/proper_list.h"
#include "foundation/strings/strings.h"
#include "foundation/system/system.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "modules/arithmetic/math.h"

namespace
{

// Holds the module's own reference to the error type: null until the initialiser succeeds, and
// null again after the finaliser. Domain throws with it, so the checked functions must run between
// those two calls.
RyTypeInfoRef s_domain_error = nullptr;

// Returns true when the result may stand and false with the error pending. Log of -1 is a NaN made
// from -1, so it throws. Log of a NaN passes, and log of 0 passes too, being minus infinity and no
// NaN. The default for right is for functions of one operand: 0 is no NaN, so only left decides.
bool Domain(double result, double left, double right = 0)
{
    if (std::isnan(result) && !std::isnan(left) && !std::isnan(right))
        return RyErrorCreateAndThrow(s_domain_error, nullptr);
    return true;
}

double Real(RyNumberRef number)
{
    return RyNumberFetchAsReal(number);
}

// The real variants store the result even when it is a domain error.
bool Checked(double result, double left, double right, double &r_output)
{
    // Stored before the check, so a caller that gets false still finds the NaN in its output.
    r_output = result;
    return Domain(result, left, right);
}

// Unlike Checked, this tests the domain first: on a domain error no number is created and r_output
// is left as it was.
bool CheckedNumber(double result, double left, double right, RyNumberRef &r_output)
{
    return Domain(result, left, right) && RyNumberCreateWithReal(result, r_output);
}

// Serves both list functions, with smallest choosing the direction. For 3, 1, 2 and the smallest,
// best goes 3, then 1, and stays 1 because 2 is not below it. Strict comparisons are what let the
// earlier of two equal elements stand.
bool Extreme(RyProperListRef list, bool smallest, RyNumberRef &r_output)
{
    uint32_t length = RyProperListGetLength(list);
    if (length == 0) return RyErrorThrowGeneric(RySTR("list must be non-empty"));
    double best = 0;
    for (uint32_t i = 0; i < length; i++)
    {
        RyValueRef element = RyProperListFetchElementAtIndex(list, i);
        // The type must be tested before the cast to a number. An element of another kind fails
        // the call wherever it stands in the list, and r_output is written only after the loop, so
        // it stays untouched.
        if (RyValueGetTypeCode(element) != kRyValueTypeCodeNumber)
            return RyErrorThrowGeneric(RySTR("list must be numeric"));
        double value = Real(RyValueAs<RyNumber>(element));
        // The first element always replaces the starting 0; otherwise the smallest of 3 and 5
        // would come out as 0.
        if (i == 0 || (smallest ? value < best : value > best)) best = value;
    }
    return RyNumberCreateWithReal(best, r_output);
}

} // namespace

bool RyMathModuleInitialize(void)
{
    RyOwned<RyName> name, domain;
    // Each step runs only if the one before it succeeded. The two names are held just for this
    // call, while the finished type goes into s_domain_error and lives until the finaliser.
    return RyNameCreate(RySTR("com.vantrel.math.DomainError"), name.out()) &&
           RyNameCreate(RySTR("math"), domain.out()) &&
           RyNamedErrorTypeInfoCreate(name, domain, RySTR("mathematical function domain error"),
                                      s_domain_error);
}

void RyMathModuleFinalize(void)
{
    RyValueRelease(s_domain_error);
    // Cleared so that the accessor answers null afterwards instead of a type that has been let go.
    s_domain_error = nullptr;
}

RyTypeInfoRef RyMathDomainErrorTypeInfo(void)
{
    // No reference is added for the caller: the module keeps ownership, and a caller that wants
    // the type beyond the finaliser must retain it.
    return s_domain_error;
}

// Defines the real and the number form of a function that can leave its domain. The literal 0
// stands in for the right operand that Domain also looks at.
#define RY_MATH_CHECKED_UNARY(F, function)                                                         \
    bool RyMathEval##F##Real(double operand, double &r_output)                                     \
    {                                                                                              \
        return Checked(function(operand), operand, 0, r_output);                                   \
    }                                                                                              \
    bool RyMathEval##F##Number(RyNumberRef operand, RyNumberRef &r_output)                         \
    {                                                                                              \
        return CheckedNumber(function(Real(operand)), Real(operand), 0, r_output);                 \
    }
RY_MATH_CHECKED_UNARY(Base10Log, std::log10)
RY_MATH_CHECKED_UNARY(NaturalLog, std::log)
RY_MATH_CHECKED_UNARY(Asin, std::asin)
RY_MATH_CHECKED_UNARY(Acos, std::acos)
#undef RY_MATH_CHECKED_UNARY

#define RY_MATH_QUIET_UNARY(F, function)                                                           \
    bool RyMathEval##F##Real(double operand, double &r_output)                                     \
    {                                                                                              \
        r_output = function(operand);                                                              \
        return true;                                                                               \
    }                                                                                              \
    bool RyMathEval##F##Number(RyNumberRef operand, RyNumberRef &r_output)                         \
    {                                                                                              \
        return RyNumberCreateWithReal(function(Real(operand)), r_output);                          \
    }
RY_MATH_QUIET_UNARY(Exp, std::exp)
RY_MATH_QUIET_UNARY(Sin, std::sin)
RY_MATH_QUIET_UNARY(Cos, std::cos)
RY_MATH_QUIET_UNARY(Tan, std::tan)
RY_MATH_QUIET_UNARY(Atan, std::atan)
RY_MATH_QUIET_UNARY(Sqrt, std::sqrt)
#undef RY_MATH_QUIET_UNARY

bool RyMathEvalRealToPowerOfReal(double left, double right, double &r_output)
{
    // A negative base with a fractional exponent, such as -8 to the power 1/3, gives a NaN and so
    // a domain error; 0 to the power -1 gives infinity and passes.
    return Checked(std::pow(left, right), left, right, r_output);
}

bool RyMathEvalNumberToPowerOfNumber(RyNumberRef left, RyNumberRef right, RyNumberRef &r_output)
{
    return CheckedNumber(std::pow(Real(left), Real(right)), Real(left), Real(right), r_output);
}

bool RyMathEvalAtan2Real(double left, double right, double &r_output)
{
    // The left operand is the y coordinate and the right one x, so 1 and 0 give half of pi.
    // Swapping them changes the angle.
    r_output = std::atan2(left, right);
    return true;
}

bool RyMathEvalAtan2Number(RyNumberRef left, RyNumberRef right, RyNumberRef &r_output)
{
    return RyNumberCreateWithReal(std::atan2(Real(left), Real(right)), r_output);
}

bool RyMathEvalAbsInteger(int32_t operand, int32_t &r_output)
{
    // Tested first because negating INT32_MIN overflows a signed integer, which is undefined in
    // C++: the range reaches one further down than up.
    if (operand == INT32_MIN) return RyErrorThrowGeneric(RySTR("integer overflow"));
    r_output = operand < 0 ? -operand : operand;
    return true;
}

bool RyMathEvalAbsReal(double operand, double &r_output)
{
    r_output = std::fabs(operand);
    return true;
}

// An integer number stays an integer; the magnitude of INT_MIN becomes a real.
bool RyMathEvalAbsNumber(RyNumberRef operand, RyNumberRef &r_output)
{
    if (RyNumberIsInteger(operand))
    {
        int32_t value = RyNumberFetchAsInteger(operand);
        // Negating in unsigned arithmetic is defined for each value: -5 gives 5, and INT32_MIN
        // gives 2147483648, which an int32_t could not hold.
        uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
        return RyNumberCreateWithUnsignedInteger(magnitude, r_output);
    }
    return RyNumberCreateWithReal(std::fabs(Real(operand)), r_output);
}

bool RyMathEvalTruncInteger(int32_t operand, int32_t &r_output)
{
    r_output = operand;
    return true;
}

bool RyMathEvalTruncReal(double operand, double &r_output)
{
    // Cuts toward zero, so 2.7 gives 2 and -2.7 gives -2, where a floor would give -3.
    r_output = std::trunc(operand);
    return true;
}

bool RyMathEvalTruncNumber(RyNumberRef operand, RyNumberRef &r_output)
{
    if (RyNumberIsInteger(operand))
    {
        // An integer has nothing to cut off, so the same number is handed back. The added
        // reference means the caller owns the result here just as it owns a newly created one.
        r_output = RyValueRetain(operand);
        return true;
    }
    return RyNumberCreateWithReal(std::trunc(Real(operand)), r_output);
}

bool RyMathEvalMinInteger(int32_t left, int32_t right, int32_t &r_output)
{
    r_output = left < right ? left : right;
    return true;
}

bool RyMathEvalMaxInteger(int32_t left, int32_t right, int32_t &r_output)
{
    r_output = left > right ? left : right;
    return true;
}

bool RyMathEvalMinReal(double left, double right, double &r_output)
{
    // A comparison with a NaN is false, so the right operand is the answer whenever either one is
    // a NaN: NaN and 1 give 1, but 1 and NaN give NaN. The other forms over two reals or numbers
    // choose the same way.
    r_output = left < right ? left : right;
    return true;
}

bool RyMathEvalMaxReal(double left, double right, double &r_output)
{
    r_output = left > right ? left : right;
    return true;
}

bool RyMathEvalMinNumber(RyNumberRef left, RyNumberRef right, RyNumberRef &r_output)
{
    // Both operands are read as reals and a new real number is made, so the integers 2 and 5 give
    // the real 2, not the integer operand itself.
    return RyNumberCreateWithReal(Real(left) < Real(right) ? Real(left) : Real(right), r_output);
}

bool RyMathEvalMaxNumber(RyNumberRef left, RyNumberRef right, RyNumberRef &r_output)
{
    return RyNumberCreateWithReal(Real(left) > Real(right) ? Real(left) : Real(right), r_output);
}

bool RyMathEvalMinList(RyProperListRef list, RyNumberRef &r_output)
{
    return Extreme(list, true, r_output);
}

bool RyMathEvalMaxList(RyProperListRef list, RyNumberRef &r_output)
{
    return Extreme(list, false, r_output);
}

// The system layer answers a NaN, with its error pending, when it has no random data.
bool RyMathEvalRandomReal(double &r_output)
{
    double value = RySRandomReal();
    // The error is already pending here, so the function only reports failure and leaves r_output
    // alone.
    if (std::isnan(value)) return false;
    r_output = value;
    return true;
}
