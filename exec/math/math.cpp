// Arithmetic under the guard rule, and its element-by-element forms. Result arrays hold a new
// number under each key of the source; a key of the right array that the left one lacks, or
// an element that is no number, fails the operation.
#include "exec/math/math.h"

#include <cmath>

#include "foundation/collections/array.h"
#include "foundation/values/error.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "script/error_numbers.h"
#include "script/value_helpers.h"

namespace
{

// A finite result passes, and so does an infinite one that an infinite operand carries; a
// result that is no number is an error whatever the operands were, as infinity times zero is.
bool Guard(RyExecContext &context, double a, double b, double result, bool zero_divisor,
           double &r_result)
{
    // 1e308 times 10 overflows from two finite operands and is refused, infinity plus 1 passes,
    // and infinity minus infinity is refused because it is NaN. A NaN operand is refused too,
    // since the NaN carries into the result. r_result is written only on success.
    if (std::isfinite(result) || (!std::isnan(result) && (!std::isfinite(a) || !std::isfinite(b))))
    {
        r_result = result;
        return true;
    }
    // The divisor is asked about first because 1 / 0 is infinite and 0 / 0 is NaN, yet both must
    // be reported as a division by zero.
    context.Throw(zero_divisor         ? kRyExecErrorDivisionByZero
                  : std::isnan(result) ? kRyExecErrorNotANumber
                                       : kRyExecErrorInfinite);
    return false;
}

double FloatingMod(double a, double b)
{
    // The remainder takes the sign of a and ignores that of b: -7 by 3 gives -1, and 7 by -3 gives
    // 1.
    return std::fmod(a, b);
}

} // namespace

bool RyExecMath::Add(RyExecContext &context, double a, double b, double &r_result)
{
    return Guard(context, a, b, a + b, false, r_result);
}

bool RyExecMath::Subtract(RyExecContext &context, double a, double b, double &r_result)
{
    return Guard(context, a, b, a - b, false, r_result);
}

bool RyExecMath::Multiply(RyExecContext &context, double a, double b, double &r_result)
{
    return Guard(context, a, b, a * b, false, r_result);
}

bool RyExecMath::Divide(RyExecContext &context, double a, double b, double &r_result)
{
    // The quotient is computed even for a zero divisor; floating-point division then yields an
    // infinity or NaN, which the guard turns into the error. A negative zero also equals 0 here.
    return Guard(context, a, b, a / b, b == 0, r_result);
}

bool RyExecMath::Div(RyExecContext &context, double a, double b, double &r_result)
{
    // The quotient is cut toward zero, so -7 by 2 gives -3 where a floor would give -4. Truncating
    // leaves an infinity as it is, so the guard still sees an overflow.
    return Guard(context, a, b, std::trunc(a / b), b == 0, r_result);
}

bool RyExecMath::Mod(RyExecContext &context, double a, double b, double &r_result)
{
    // NAN stands in for the remainder by zero so that the guard fails even when a is infinite; an
    // infinite result would have passed there.
    return Guard(context, a, b, b == 0 ? NAN : FloatingMod(a, b), b == 0, r_result);
}

bool RyExecMath::Wrap(RyExecContext &context, double a, double b, double &r_result)
{
    // The sign of b plays no part: wrapping by -3 is the same as wrapping by 3.
    double m = std::fabs(b);
    // Shifting down by 1 before the remainder and up again after it makes whole numbers from 1 run
    // through 1 to m instead of 0 to m - 1: with m 3, 3 gives fmod(2, 3) + 1 = 3 and 4 gives
    // fmod(3, 3) + 1 = 1. Negative numbers mirror this, so -4 gives -1.
    double result = m == 0   ? NAN
                    : a >= 0 ? FloatingMod(a - 1, m) + 1
                             : -(FloatingMod(-a - 1, m) + 1);
    return Guard(context, a, b, result, m == 0, r_result);
}

bool RyExecMath::Power(RyExecContext &context, double a, double b, double &r_result)
{
    // Zero to a negative power is one over zero, so the infinity that std::pow returns is reported
    // as a division by zero. A negative base with a fractional exponent gives NaN and is reported
    // as not a number.
    return Guard(context, a, b, std::pow(a, b), a == 0 && b < 0, r_result);
}

bool RyExecMath::Raise(RyExecContext &context, double a, double b, double &r_result)
{
    // Differs from Power only in the error for zero to a negative power, which is reported here as
    // an infinite result.
    return Guard(context, a, b, std::pow(a, b), false, r_result);
}

namespace
{

// Stores under the key a walk handed out: a name, or an integer when the key is an index,
// which is stored as one so that no name is made for it.
bool StoreUnder(RyArrayRef array, bool case_sensitive, RyNameRef key, int32_t index,
                RyNumberRef number)
{
    return key != nullptr ? RyArrayStoreValue(array, case_sensitive, key, RyValueOf(number))
                          : RyArrayStoreValueAtIndex(array, index, RyValueOf(number));
}

} // namespace

namespace
{

// What MapByNumber needs for each element, handed through the array walk as an untyped pointer.
// The element is the left operand of op and b the right one, which matters for subtraction and
// division.
struct ByNumber
{
    RyExecContext &context;
    RyExecMath::Scalar op;
    double b;
    // The results are made together and mostly go together, as the new array does.
    RyNumberRun results;
};

// One element's result, or false with the context's status saying why.
bool MapByNumber(void *state, RyValueRef element, RyValueRef &r_result)
{
    auto &by = *static_cast<ByNumber *>(state);
    double number, value;
    // An element that does not convert sets the status alone, with no error number of its own,
    // unlike ArrayByArray, which throws its operator's code.
    if (!by.context.ConvertToReal(element, number))
    {
        by.context.SetStatus(kRyExecStatusError);
        return false;
    }
    // The operation has already recorded its error through the guard, so nothing is added here.
    if (!by.op(by.context, number, by.b, value)) return false;
    RyNumberRef result;
    if (!RyNumberRunCreateWithReal(by.results, value, result))
    {
        RyErrorReset();
        by.context.SetStatus(kRyExecStatusError);
        return false;
    }
    r_result = RyValueOf(result);
    return true;
}

} // namespace

void RyExecMath::ArrayByNumber(RyExecContext &c, Scalar op, RyArrayRef a, double b, RyArrayRef &r)
{
    // No element means no call of op, so dividing an empty array by zero succeeds. The shared
    // empty array is retained because r receives a reference of its own.
    if (RyArrayIsEmpty(a))
    {
        r = RyValueRetain(kRyEmptyArray);
        return;
    }
    // The result has the source's keys where they lie in its table, so none is looked up.
    ByNumber by{c, op, b, {}};
    RyArrayRef result;
    bool mapped = RyArrayCreateMapped(a, MapByNumber, &by, result);
    // The run is ended before the outcome is looked at, so that the failure path ends it as well.
    RyNumberRunEnd(by.results);
    if (mapped)
    {
        r = result;
        return;
    }
    // When MapByNumber failed, the context already holds the reason and must keep it. A context
    // that still succeeds means that making the array itself failed, and only then is the status
    // set here.
    if (c.Succeeded())
    {
        RyErrorReset();
        c.SetStatus(kRyExecStatusError);
    }
}

// Starts from a copy of a and overwrites the elements whose keys b holds: {x: 1, y: 2} plus {x:
// 10} gives {x: 11, y: 2}. An element that only a has keeps its copied value and is never
// converted to a number. The code argument is the operator's own error number.
void RyExecMath::ArrayByArray(RyExecContext &c, Scalar op, uint16_t code, RyArrayRef a,
                              RyArrayRef b, RyArrayRef &r)
{
    // An empty left array gives an empty result before b is walked.
    if (RyArrayIsEmpty(a))
    {
        r = RyValueRetain(kRyEmptyArray);
        return;
    }
    RyOwned<RyArray> result;
    if (!RyArrayMutableCopy(a, result.out()))
    {
        RyErrorReset();
        c.Throw(code);
        return;
    }
    bool case_sensitive = c.IsCaseSensitive();
    uint64_t cursor = 0;
    RyNameRef key;
    int32_t index;
    RyValueRef right;
    // Left operands are read from a, not from the copy being written, and a null key means that
    // the element goes by index.
    while (RyArrayIterateIndexes(b, cursor, key, index, right))
    {
        RyValueRef left;
        double x, y, value;
        bool found = key != nullptr ? RyArrayFetchValue(a, case_sensitive, key, left)
                                    : RyArrayFetchValueAtIndex(a, index, left);
        // The order matters: left is set only when the key was found. A missing key and a failed
        // conversion on either side all end in the same error.
        if (!found || !c.ConvertToReal(left, x) || !c.ConvertToReal(right, y))
        {
            RyErrorReset();
            c.Throw(code);
            return;
        }
        // The operation's own error stands, so a zero in the right array of a division is reported
        // as a division by zero and not under code.
        if (!op(c, x, y, value)) return;
        RyOwned<RyNumber> stored;
        if (!RyNumberCreateWithReal(value, stored.out()) ||
            !StoreUnder(result, case_sensitive, key, index, stored.get()))
        {
            RyErrorReset();
            c.Throw(code);
            return;
        }
    }
    // r is first touched here, after every element has succeeded; an earlier return drops the
    // partial result with its owner.
    if (!RyArrayCopy(result, r))
    {
        RyErrorReset();
        c.Throw(code);
    }
}

// The failure is already in the context, so the bool is not passed on, and r keeps its former
// value.
#define RY_NUMBER_FORM(Name, op)                                                                   \
    void RyExecMath::Name(RyExecContext &c, double a, double b, double &r)                         \
    {                                                                                              \
        double result;                                                                             \
        if (op(c, a, b, result)) r = result;                                                       \
    }
// Only the array-with-array form takes an error code; the number form reports through op or the
// status alone.
#define RY_ARRAY_FORMS(ByNumber, ByArray, op, code)                                                \
    void RyExecMath::ByNumber(RyExecContext &c, RyArrayRef a, double b, RyArrayRef &r)             \
    {                                                                                              \
        ArrayByNumber(c, op, a, b, r);                                                             \
    }                                                                                              \
    void RyExecMath::ByArray(RyExecContext &c, RyArrayRef a, RyArrayRef b, RyArrayRef &r)          \
    {                                                                                              \
        ArrayByArray(c, op, code, a, b, r);                                                        \
    }

// Power gets a number form only, so it has no line among the array forms below.
RY_NUMBER_FORM(AddNumberToNumber, Add)
RY_NUMBER_FORM(SubtractNumberFromNumber, Subtract)
RY_NUMBER_FORM(MultiplyNumberByNumber, Multiply)
RY_NUMBER_FORM(DivideNumberByNumber, Divide)
RY_NUMBER_FORM(DivNumberByNumber, Div)
RY_NUMBER_FORM(ModNumberByNumber, Mod)
RY_NUMBER_FORM(WrapNumberByNumber, Wrap)
RY_NUMBER_FORM(EvalPower, Power)
RY_ARRAY_FORMS(AddNumberToArray, AddArrayToArray, Add, kRyExecErrorAddArrays)
RY_ARRAY_FORMS(SubtractNumberFromArray, SubtractArrayFromArray, Subtract,
               kRyExecErrorSubtractArrays)
RY_ARRAY_FORMS(MultiplyArrayByNumber, MultiplyArrayByArray, Multiply, kRyExecErrorMultiplyArrays)
RY_ARRAY_FORMS(DivideArrayByNumber, DivideArrayByArray, Divide, kRyExecErrorDivideArrays)
RY_ARRAY_FORMS(DivArrayByNumber, DivArrayByArray, Div, kRyExecErrorDivArrays)
RY_ARRAY_FORMS(ModArrayByNumber, ModArrayByArray, Mod, kRyExecErrorModArrays)
RY_ARRAY_FORMS(WrapArrayByNumber, WrapArrayByArray, Wrap, kRyExecErrorWrapArrays)

#undef RY_NUMBER_FORM
#undef RY_ARRAY_FORMS

void RyExecMath::EvalBitAnd(RyExecContext &, uint32_t a, uint32_t b, uint32_t &r)
{
    r = a & b;
}

void RyExecMath::EvalBitOr(RyExecContext &, uint32_t a, uint32_t b, uint32_t &r)
{
    r = a | b;
}

void RyExecMath::EvalBitXor(RyExecContext &, uint32_t a, uint32_t b, uint32_t &r)
{
    r = a ^ b;
}

void RyExecMath::EvalBitNot(RyExecContext &, uint32_t a, uint32_t &r)
{
    // All 32 bits are flipped, so 0 becomes 4294967295.
    r = ~a;
}

namespace
{

bool IsNumber(RyExecContext &context, RyValueRef value, double &r_number)
{
    // Empty is ruled out before converting, so it is no number whatever the conversion would make
    // of it. r_number may be unset when this returns false.
    return !RyValueIsEmpty(value) && context.ConvertToReal(value, r_number);
}

} // namespace

void RyExecMath::EvalIsANumber(RyExecContext &c, RyValueRef value, bool &r)
{
    double number;
    r = IsNumber(c, value, number);
}

void RyExecMath::EvalIsNotANumber(RyExecContext &c, RyValueRef value, bool &r)
{
    bool is;
    EvalIsANumber(c, value, is);
    // The exact opposite of EvalIsANumber, so an empty value gives true.
    r = !is;
}

void RyExecMath::EvalIsAnInteger(RyExecContext &c, RyValueRef value, bool &r)
{
    double number;
    // The number is read only after a successful conversion. 3.0 passes and -2.5 fails, its floor
    // being -3; an infinity equals its floor and passes.
    r = IsNumber(c, value, number) && number == std::floor(number);
}

void RyExecMath::EvalIsNotAnInteger(RyExecContext &c, RyValueRef value, bool &r)
{
    bool is;
    EvalIsAnInteger(c, value, is);
    // True for whatever is no number at all, as well as for fractions.
    r = !is;
}
