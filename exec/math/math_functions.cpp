// The single-number math functions: rounding, the transcendental functions under the
// one-operand guard, the financial functions, random numbers and base conversion.
#include <cmath>
#include <string>

#include "exec/math/math.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/owned.h"
#include "script/error_numbers.h"
#include "script/random_generator.h"

namespace
{

// One unit in the last place above ten: positive precisions scale by its powers.
const double kRoundingScale = 10.000000000000002;

// Scales x for rounding at the precision; Unscale takes the rounded value back.
struct Scaling
{
    // At least 1 for whole precisions, since the sign of the precision is held in divide:
    // precisions 2 and -2 both give about 100.
    double factor;
    bool divide;

    explicit Scaling(double precision)
    {
        // A negative precision divides by the exact power of ten: the constant's powers lie
        // just below 1/10^n there and would push 1250 to 12.4999... instead of 12.5.
        divide = precision < 0;
        // Precision 0 gives exactly 1, so plain rounding is not disturbed by the scaling constant.
        factor = divide ? std::pow(10.0, -precision) : std::pow(kRoundingScale, precision);
    }
    // Scale and Unscale must use the same factor and direction, so one Scaling serves a whole
    // rounding.
    double Scale(double x) const { return divide ? x / factor : x * factor; }
    double Unscale(double v) const { return divide ? v * factor : v / factor; }
};

double RoundHalfAway(double x, double precision)
{
    Scaling scaling(precision);
    double v = scaling.Scale(x);
    // Halves move away from zero: 2.5 gives floor(3.0) = 3 and -2.5 gives ceil(-3.0) = -3. The
    // raised scale matters for 1.005 at precision 2: times exactly 100 it would be
    // 100.49999999999999 and round to 100, while the slightly larger factor lifts it to at least
    // 100.5 and it rounds to 101.
    double r = v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5);
    return scaling.Unscale(r);
}

double RoundHalfEven(double x, double precision)
{
    Scaling scaling(precision);
    double v = scaling.Scale(x);
    double r;
    if (v < 0)
    {
        v -= 0.5;
        // Mirror of the positive branch: -2.5 becomes -3, whose remainder is -1, and steps back to
        // -2, while -3.5 becomes -4 and stays there.
        r = std::fmod(v, 2) == -1 ? v + 1 : std::ceil(v);
    }
    else
    {
        v += 0.5;
        // After adding one half, an exact odd whole number means a tie that would round to odd, so
        // it steps down to the even neighbour: 2.5 becomes 3 and gives 2. 3.5 becomes 4 and stays,
        // and 2.7 becomes 3.2, which is no tie, and floors to 3.
        r = std::fmod(v, 2) == 1 ? v - 1 : std::floor(v);
    }
    return scaling.Unscale(r);
}

// The one-operand guard; `pole` tells whether the argument sits where the function divides by
// zero, which the logarithms report as 153. An infinite argument may give an infinite result,
// but a result that is no number is an error whatever the argument.
bool Guard1(RyExecContext &context, double x, double y, bool pole, double &r_result)
{
    // The logarithm of infinity passes as infinite, exp(1000) is refused because its argument is
    // finite, and the sine of infinity is refused as NaN.
    if (std::isfinite(y) || (!std::isnan(y) && !std::isfinite(x)))
    {
        r_result = y;
        return true;
    }
    // The pole comes first: ln(0) is negative infinity and would otherwise be reported as an
    // infinite result. ln(-1) is NaN and is reported as not a number.
    context.Throw(pole            ? kRyExecErrorDivisionByZero
                  : std::isnan(y) ? kRyExecErrorNotANumber
                                  : kRyExecErrorInfinite);
    return false;
}

bool Guard2(RyExecContext &context, double a, double b, double y, bool pole, double &r_result)
{
    // One infinite operand of the two is enough to let an infinite result through.
    if (std::isfinite(y) || (!std::isnan(y) && (!std::isfinite(a) || !std::isfinite(b))))
    {
        r_result = y;
        return true;
    }
    context.Throw(pole            ? kRyExecErrorDivisionByZero
                  : std::isnan(y) ? kRyExecErrorNotANumber
                                  : kRyExecErrorInfinite);
    return false;
}

} // namespace

void RyExecMath::EvalAbs(RyExecContext &, double a, double &r)
{
    r = std::fabs(a);
}

void RyExecMath::EvalRound(RyExecContext &, double x, double &r)
{
    // Scales by exactly 1, so the halves seen are those of x itself.
    r = RoundHalfAway(x, 0);
}

void RyExecMath::EvalRoundToPrecision(RyExecContext &, double x, double precision, double &r)
{
    r = RoundHalfAway(x, precision);
}

void RyExecMath::EvalStatRound(RyExecContext &, double x, double &r)
{
    r = RoundHalfEven(x, 0);
}

void RyExecMath::EvalStatRoundToPrecision(RyExecContext &, double x, double precision, double &r)
{
    r = RoundHalfEven(x, precision);
}

void RyExecMath::EvalTrunc(RyExecContext &, double x, double &r)
{
    // Cuts toward zero: -2.7 gives -2, where EvalFloor gives -3.
    r = std::trunc(x);
}

void RyExecMath::EvalFloor(RyExecContext &, double x, double &r)
{
    r = std::floor(x);
}

void RyExecMath::EvalCeil(RyExecContext &, double x, double &r)
{
    r = std::ceil(x);
}

// The expression and the pole test are pasted in as text and read the parameter, so each use below
// must call its argument x.
#define RY_GUARDED_1(Name, expression, pole)                                                       \
    bool RyExecMath::Name(RyExecContext &c, double x, double &r)                                   \
    {                                                                                              \
        return Guard1(c, x, expression, pole, r);                                                  \
    }

// Only the logarithms have a pole. For Ln1 it lies at -1 and not 0, because log1p takes the
// logarithm of 1 + x. expm1 and log1p keep the digits that exp(x) - 1 and log(1 + x) would lose
// for an x near zero.
RY_GUARDED_1(Acos, std::acos(x), false)
RY_GUARDED_1(Asin, std::asin(x), false)
RY_GUARDED_1(Atan, std::atan(x), false)
RY_GUARDED_1(Cos, std::cos(x), false)
RY_GUARDED_1(Sin, std::sin(x), false)
RY_GUARDED_1(Tan, std::tan(x), false)
RY_GUARDED_1(Exp, std::exp(x), false)
RY_GUARDED_1(Exp1, std::expm1(x), false)
RY_GUARDED_1(Exp2, std::exp2(x), false)
RY_GUARDED_1(Sqrt, std::sqrt(x), false)
RY_GUARDED_1(Ln, std::log(x), x == 0)
RY_GUARDED_1(Ln1, std::log1p(x), x == -1)
RY_GUARDED_1(Log2, std::log2(x), x == 0)
RY_GUARDED_1(Log10, std::log10(x), x == 0)

#undef RY_GUARDED_1

bool RyExecMath::Atan2(RyExecContext &c, double y, double x, double &r)
{
    // The order is y, then x. Both being zero is no error, as atan2 gives a zero or plus or minus
    // pi there.
    return Guard2(c, y, x, std::atan2(y, x), false, r);
}

bool RyExecMath::Annuity(RyExecContext &c, double rate, double periods, double &r)
{
    // A zero rate would make the formula 0 / 0, so its limit, the number of periods, is used. Rate
    // 0.1 over 2 periods gives (1 - 1 / 1.21) / 0.1, about 1.7355.
    double value = rate == 0 ? periods : (1 - std::pow(1 + rate, -periods)) / rate;
    // At rate -1 the power has base 0, and positive periods make its exponent negative, which is
    // one over zero.
    return Guard2(c, rate, periods, value, rate == -1 && periods > 0, r);
}

bool RyExecMath::Compound(RyExecContext &c, double rate, double periods, double &r)
{
    // Rate 0.1 over 2 periods gives 1.21. At rate -1 the base is 0, so negative periods divide by
    // zero.
    return Guard2(c, rate, periods, std::pow(1 + rate, periods), rate == -1 && periods < 0, r);
}

// On failure r is left alone and the error stays in the context.
#define RY_EVAL_1(Name, Guarded)                                                                   \
    void RyExecMath::Name(RyExecContext &c, double x, double &r)                                   \
    {                                                                                              \
        double result;                                                                             \
        if (Guarded(c, x, result)) r = result;                                                     \
    }
#define RY_EVAL_2(Name, Guarded)                                                                   \
    void RyExecMath::Name(RyExecContext &c, double a, double b, double &r)                         \
    {                                                                                              \
        double result;                                                                             \
        if (Guarded(c, a, b, result)) r = result;                                                  \
    }

// The base-ten exponential is missing from this list because it goes through Raise, below.
RY_EVAL_1(EvalAcos, Acos)
RY_EVAL_1(EvalAsin, Asin)
RY_EVAL_1(EvalAtan, Atan)
RY_EVAL_1(EvalCos, Cos)
RY_EVAL_1(EvalSin, Sin)
RY_EVAL_1(EvalTan, Tan)
RY_EVAL_1(EvalExp, Exp)
RY_EVAL_1(EvalExp1, Exp1)
RY_EVAL_1(EvalExp2, Exp2)
RY_EVAL_1(EvalSqrt, Sqrt)
RY_EVAL_1(EvalLn, Ln)
RY_EVAL_1(EvalLn1, Ln1)
RY_EVAL_1(EvalLog2, Log2)
RY_EVAL_1(EvalLog10, Log10)
RY_EVAL_2(EvalAtan2, Atan2)
RY_EVAL_2(EvalAnnuity, Annuity)
RY_EVAL_2(EvalCompound, Compound)

#undef RY_EVAL_1
#undef RY_EVAL_2

void RyExecMath::EvalExp10(RyExecContext &c, double x, double &r)
{
    double result;
    // Uses the two-operand guard with base 10, so an exponent of 309 overflows and is reported as
    // infinite.
    if (Raise(c, 10, x, result)) r = result;
}

void RyExecMath::EvalRandom(RyExecContext &c, double limit, double &r)
{
    // Rounds halves up: 6.4 gives 6, 0.5 gives 1 and is accepted, and 0.4 gives 0 and is refused.
    double n = std::floor(limit + 0.5);
    // Also refuses NaN, which compares false both ways.
    if (!(n >= 1 && n <= 9007199254740992.0))
    {
        c.Throw(kRyExecErrorNumericArgument);
        return;
    }
    // With n 6, a fraction of 0 gives 1 and 0.99 gives floor(5.94) + 1 = 6. The result stays
    // within n as long as RyRandomReal stays below 1.
    r = std::floor(RyRandomReal() * n) + 1;
}

void RyExecMath::GetRandomSeed(RyExecContext &, int32_t &r)
{
    // The seed is held unsigned, so one set as -1 is stored as 4294967295 and comes back as -1.
    r = int32_t(RyRandomSeed);
}

void RyExecMath::SetRandomSeed(RyExecContext &, int32_t seed)
{
    // Stored before the reseed, which takes no argument and so depends on the seed already being
    // in place.
    RyRandomSeed = uint32_t(seed);
    RyRandomReseed();
}

void RyExecMath::ReplaceRandomSeed(int32_t seed)
{
    RyRandomSeed = uint32_t(seed);
}

namespace
{

// The value of a digit in any base up to 36, or 36 for a character that is no digit.
uint32_t DigitValue(char c)
{
    // Folding the case first makes f and F the same digit, 15.
    char upper = RyNativeCharUppercase(c);
    if (upper >= '0' && upper <= '9') return uint32_t(upper - '0');
    if (upper >= 'A' && upper <= 'Z') return uint32_t(upper - 'A' + 10);
    // 36 is not below any permitted base, so the caller's one comparison refuses both strangers
    // and digits too large for the base.
    return 36;
}

// False when the text is empty, is a lone sign, holds a character that is no digit of the
// base, or names a magnitude beyond 32 bits.
bool ParseInBase(const char *chars, uint32_t length, uint32_t base, bool &r_negative,
                 uint32_t &r_magnitude)
{
    uint32_t i = 0;
    bool negative = false;
    // The length is tested before the first character is read.
    if (length > 0 && (chars[0] == '-' || chars[0] == '+'))
    {
        negative = chars[0] == '-';
        i = 1;
    }
    // Catches both the empty text, where i and length are 0, and a lone sign, where both are 1.
    if (i == length) return false;
    uint64_t magnitude = 0;
    for (; i < length; i++)
    {
        uint32_t digit = DigitValue(chars[i]);
        if (digit >= base) return false;
        // Cannot overflow 64 bits: the magnitude was at most 32 bits wide after the previous
        // digit, and the base is at most 36. In base 16, FFFFFFFF passes and 100000000 is refused.
        magnitude = magnitude * base + digit;
        if (magnitude > UINT32_MAX) return false;
    }
    // The outputs are set only once the whole text has been accepted.
    r_negative = negative;
    r_magnitude = uint32_t(magnitude);
    return true;
}

} // namespace

void RyExecMath::EvalBaseConvert(RyExecContext &c, RyStringRef value, int32_t source_base,
                                 int32_t destination_base, RyStringRef &r)
{
    // Both bases are checked before they are cast to unsigned or used as divisors; when both are
    // bad, the source base is the one reported.
    if (source_base < 2 || source_base > 36)
    {
        c.Throw(kRyExecErrorBaseConvertSource);
        return;
    }
    if (destination_base < 2 || destination_base > 36)
    {
        c.Throw(kRyExecErrorBaseConvertDestination);
        return;
    }
    RyOwned<RyString> native;
    if (!RyStringNativeCopy(value, native.out()))
    {
        c.SetStatus(kRyExecStatusError);
        return;
    }
    uint32_t length;
    // The characters belong to the native copy, which must stay alive while they are parsed.
    const char *chars = RyStringGetNativeCharPtrAndLength(native, length);
    bool negative;
    uint32_t magnitude;
    if (!ParseInBase(chars, length, uint32_t(source_base), negative, magnitude))
    {
        c.Throw(kRyExecErrorBaseConvertValue, RyValueOf(value));
        return;
    }
    // The longest output is 32 binary digits and a sign, 33 characters. The buffer is filled from
    // its end, since the remainders come out lowest digit first.
    char digits[34];
    uint32_t at = sizeof digits;
    do
    {
        // The loop body runs before its test, so a magnitude of 0 still writes one digit. 255 in
        // base 16 leaves 15 twice and gives FF.
        uint32_t digit = magnitude % uint32_t(destination_base);
        digits[--at] = char(digit < 10 ? '0' + digit : 'A' + digit - 10);
        magnitude /= uint32_t(destination_base);
    } while (magnitude != 0);
    // The sign goes in last because the buffer grows toward the front. A leading plus is not kept.
    if (negative) digits[--at] = '-';
    // The text runs from at to the end of the buffer and is passed with its length, as there is no
    // terminator.
    if (!RyStringCreateWithNativeChars(digits + at, uint32_t(sizeof digits - at), r))
        c.SetStatus(kRyExecStatusError);
}
