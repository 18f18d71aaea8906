// Comparison, logic and type tests. Equality walks arrays recursively and stops at the first
// difference; everything that is not a non-empty array is compared as a number when both sides
// are numbers, byte for byte when both are data, and as text otherwise.
#include "exec/math/logic.h"

#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/text/text_number.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "script/value_helpers.h"

namespace
{

// An empty array does not count, so CompareValues sends it down the path of the plain values. The
// type test comes first because the cast is valid only for an array.
bool IsNonEmptyArray(RyValueRef value)
{
    return RyValueGetTypeCode(value) == kRyValueTypeCodeArray &&
           !RyArrayIsEmpty(RyValueAs<RyArray>(value));
}

// Null counts as 0; any other empty value is no number.
bool CountsAsNumber(RyExecContext &context, RyValueRef value, double &r_number)
{
    // This is tested ahead of the empty check, which would otherwise decide for null too. So null
    // equals the number 0, while an empty string does not: it is no number, and CompareValues then
    // finds just one side empty.
    if (RyValueGetTypeCode(value) == kRyValueTypeCodeNull)
    {
        r_number = 0;
        return true;
    }
    if (RyValueIsEmpty(value)) return false;
    bool converted = false;
    context.TryToConvertToReal(value, converted, r_number);
    // The number may be read only when the answer is true; on the other paths it can be left
    // unset.
    return converted;
}

bool CompareArrays(RyExecContext &context, RyArrayRef left, RyArrayRef right, bool &r_equal)
{
    // Comparing the counts first spares the walk: arrays of 2 and 3 elements differ whatever they
    // hold.
    if (RyArrayGetCount(left) != RyArrayGetCount(right))
    {
        r_equal = false;
        return true;
    }
    // Keys are looked up under the context's case setting. Nested arrays go through the same
    // context and so follow the same rule.
    bool case_sensitive = context.IsCaseSensitive();
    uint64_t cursor = 0;
    RyNameRef key;
    RyValueRef element;
    while (RyArrayIterate(left, cursor, key, element))
    {
        RyValueRef other;
        bool equal = false;
        // A key missing on the right is an answer and not a failure: the method returns true with
        // r_equal false. A return of false is kept for a comparison that could not be made.
        if (!RyArrayFetchValue(right, case_sensitive, key, other))
        {
            r_equal = false;
            return true;
        }
        // Elements go back through the full comparison, so nested arrays recurse and "1" matches
        // "1.0" inside an array as it does outside. A failure at any depth is passed up at once,
        // with r_equal unwritten.
        if (!RyExecLogic::CompareValues(context, element, other, equal)) return false;
        if (!equal)
        {
            r_equal = false;
            return true;
        }
    }
    r_equal = true;
    return true;
}

// The status is set to error when a comparison cannot be made.
bool Failed(RyExecContext &context)
{
    // It returns false so that a caller can record the error and leave in a single expression, as
    // TextOf does.
    context.SetStatus(kRyExecStatusError);
    return false;
}

// The right side of the || runs only when the conversion failed, so the status is untouched on
// success. CompareValues and CompareForOrder convert directly instead, leaving it to their callers
// to set the status.
bool TextOf(RyExecContext &context, RyValueRef value, RyOwned<RyString> &r_text)
{
    return context.ConvertToString(value, r_text.out()) || Failed(context);
}

} // namespace

// The cases are tried in a fixed order: same object, arrays, numbers, one side empty, data, text.
// The first that applies decides, so moving one changes answers. The return value says whether an
// answer was found, and r_equal holds it only then.
bool RyExecLogic::CompareValues(RyExecContext &context, RyValueRef left, RyValueRef right,
                                bool &r_equal)
{
    // Identical references are equal without any conversion, which also spares walking an array
    // that is compared with itself.
    if (left == right)
    {
        r_equal = true;
        return true;
    }
    bool left_array = IsNonEmptyArray(left), right_array = IsNonEmptyArray(right);
    if (left_array || right_array)
    {
        // A non-empty array never equals a value of another kind or an empty array, and no text
        // form is made to find that out.
        if (!left_array || !right_array)
        {
            r_equal = false;
            return true;
        }
        return CompareArrays(context, RyValueAs<RyArray>(left), RyValueAs<RyArray>(right), r_equal);
    }
    double x, y;
    // Both sides must count as numbers: "1.0" and "1" are equal here though their texts differ,
    // while "1" and "1a" go on to the text comparison. If the left side is no number the right one
    // is not converted, and x and y are read only when both were set.
    if (CountsAsNumber(context, left, x) && CountsAsNumber(context, right, y))
    {
        r_equal = NumbersAreClose(x, y);
        return true;
    }
    bool left_empty = RyValueIsEmpty(left), right_empty = RyValueIsEmpty(right);
    // Exactly one empty side settles the matter without building texts; two empty sides go on.
    if (left_empty != right_empty)
    {
        r_equal = false;
        return true;
    }
    // This comes after the number test, so two data values that both read as numbers have already
    // been compared as numbers. Data against a value of another kind falls through to text.
    if (RyValueGetTypeCode(left) == kRyValueTypeCodeData &&
        RyValueGetTypeCode(right) == kRyValueTypeCodeData)
    {
        r_equal = RyDataIsEqualTo(RyValueAs<RyData>(left), RyValueAs<RyData>(right));
        return true;
    }
    // The owners release whatever text was made on every way out, including when the left
    // conversion works and the right one fails.
    RyOwned<RyString> left_text, right_text;
    if (!context.ConvertToString(left, left_text.out()) ||
        !context.ConvertToString(right, right_text.out()))
        return false;
    r_equal = RyStringIsEqualTo(left_text, right_text, context.GetCompareOptions());
    return true;
}

// Order has only two cases, numbers when both sides convert and text otherwise. "10" comes after
// "9" as a number, but "10a" against "9" is compared as text, where "1" sorts before "9". Unlike
// CompareValues, it gives null and empty values no treatment of their own before converting.
bool RyExecLogic::CompareForOrder(RyExecContext &context, RyValueRef left, RyValueRef right,
                                  int32_t &r_order)
{
    double x, y;
    bool left_number = false, right_number = false;
    context.TryToConvertToReal(left, left_number, x);
    // The right side is tried only when the left is a number, since one side that is none already
    // means a text comparison.
    if (left_number) context.TryToConvertToReal(right, right_number, y);
    if (left_number && right_number)
    {
        // Closeness is tested before the order, so that ordering agrees with equality. For 0.1 +
        // 0.2 against 0.3 the difference is about 5.6e-17, or 1.9e-16 relative to 0.3, which is
        // under the limit: the order is 0, "less than or equal" holds and "greater than" does not.
        r_order = NumbersAreClose(x, y) ? 0 : x < y ? -1 : 1;
        return true;
    }
    RyOwned<RyString> left_text, right_text;
    if (!context.ConvertToString(left, left_text.out()) ||
        !context.ConvertToString(right, right_text.out()))
        return false;
    int32_t order = RyStringCompareTo(left_text, right_text, context.GetCompareOptions());
    // The text comparison is reduced to its sign, so that both cases answer with -1, 0 or 1.
    r_order = order < 0 ? -1 : order > 0 ? 1 : 0;
    return true;
}

void RyExecLogic::EvalIsEqualTo(RyExecContext &context, RyValueRef left, RyValueRef right,
                                bool &r_result)
{
    // Left unset on purpose of the contract: it is read only after CompareValues returned true. On
    // a failure r_result keeps what the caller had in it, and the error status is the only sign.
    bool equal;
    if (!CompareValues(context, left, right, equal))
    {
        Failed(context);
        return;
    }
    r_result = equal;
}

void RyExecLogic::EvalIsNotEqualTo(RyExecContext &context, RyValueRef left, RyValueRef right,
                                   bool &r_result)
{
    bool equal;
    // The comparison is made here directly rather than by negating EvalIsEqualTo, whose result
    // would be unwritten after a failure.
    if (!CompareValues(context, left, right, equal))
    {
        Failed(context);
        return;
    }
    r_result = !equal;
}

// The operator is pasted between the order and 0, so each generated method is the same apart from
// that one sign. With left below right the order is -1, and "<=" asks whether -1 <= 0, which is
// true. A failed comparison sets the status and leaves r_result alone.
#define RY_ORDER_TEST(Name, test)                                                                  \
    void RyExecLogic::Name(RyExecContext &context, RyValueRef left, RyValueRef right,              \
                           bool &r_result)                                                         \
    {                                                                                              \
        int32_t order;                                                                             \
        if (!CompareForOrder(context, left, right, order))                                         \
        {                                                                                          \
            Failed(context);                                                                       \
            return;                                                                                \
        }                                                                                          \
        r_result = order test 0;                                                                   \
    }

RY_ORDER_TEST(EvalIsLessThan, <)
RY_ORDER_TEST(EvalIsLessThanOrEqualTo, <=)
RY_ORDER_TEST(EvalIsGreaterThan, >)
RY_ORDER_TEST(EvalIsGreaterThanOrEqualTo, >=)

#undef RY_ORDER_TEST

void RyExecLogic::EvalAnd(RyExecContext &, bool left, bool right, bool &r_result)
{
    // Both operands arrive as finished values, so the && here skips no evaluation on the script's
    // side; a caller wanting that has to arrange it before the call.
    r_result = left && right;
}

void RyExecLogic::EvalOr(RyExecContext &, bool left, bool right, bool &r_result)
{
    r_result = left || right;
}

void RyExecLogic::EvalNot(RyExecContext &, bool operand, bool &r_result)
{
    r_result = !operand;
}

namespace
{

// It picks the conversion that LooseTest tries, so one body serves all four pairs of tests.
enum class LooseKind
{
    kBoolean,
    kColor,
    kPoint,
    kRectangle,
};

// Answers false, with the status at error, when the text form cannot be made.
bool LooseTest(RyExecContext &context, RyValueRef value, LooseKind kind, bool &r_is)
{
    RyOwned<RyString> text;
    if (!TextOf(context, value, text)) return false;
    // This is only a view of the text owned above, valid while that owner lives, which covers the
    // whole switch.
    RyValueRef subject = RyValueOf(text.get());
    bool converted = false;
    switch (kind)
    {
    case LooseKind::kBoolean:
    {
        // The converted value is thrown away, here and in the other cases; what counts is whether
        // the conversion worked. The text "false" is therefore a boolean and answers true.
        bool flag;
        converted = RyTypeConvertStringToBool(text, flag);
        break;
    }
    case LooseKind::kColor:
    {
        RyColor color;
        context.TryToConvertToColor(subject, converted, color);
        break;
    }
    case LooseKind::kPoint:
    {
        RyPoint point;
        context.TryToConvertToPoint(subject, converted, point);
        break;
    }
    case LooseKind::kRectangle:
    {
        RyRectangle rectangle;
        context.TryToConvertToRectangle(subject, converted, rectangle);
        break;
    }
    }
    // Text that does not convert is a proper answer of no. It must stay apart from the return
    // value, which is false only when no text could be made.
    r_is = converted;
    return true;
}

} // namespace

// Both methods write r_result only when the test could be made. Negating without that check would
// turn a failure into a "yes" for the IsNot form.
#define RY_LOOSE_TESTS(Is, IsNot, kind)                                                            \
    void RyExecLogic::Is(RyExecContext &context, RyValueRef value, bool &r_result)                 \
    {                                                                                              \
        bool is;                                                                                   \
        if (LooseTest(context, value, kind, is)) r_result = is;                                    \
    }                                                                                              \
    void RyExecLogic::IsNot(RyExecContext &context, RyValueRef value, bool &r_result)              \
    {                                                                                              \
        bool is;                                                                                   \
        if (LooseTest(context, value, kind, is)) r_result = !is;                                   \
    }

RY_LOOSE_TESTS(EvalIsABoolean, EvalIsNotABoolean, LooseKind::kBoolean)
RY_LOOSE_TESTS(EvalIsAColor, EvalIsNotAColor, LooseKind::kColor)
RY_LOOSE_TESTS(EvalIsAPoint, EvalIsNotAPoint, LooseKind::kPoint)
RY_LOOSE_TESTS(EvalIsARectangle, EvalIsNotARectangle, LooseKind::kRectangle)

#undef RY_LOOSE_TESTS

void RyExecLogic::EvalIsWithin(RyExecContext &, RyPoint point, RyRectangle rectangle,
                               bool &r_result)
{
    // The sums are made in 32 bits: a left edge of 32000 with a width of 1000 ends at 33000, past
    // what 16 signed bits hold. With left 10 and width 5 the x values 10 to 14 are inside and 15
    // is not, and a rectangle of width or height 0 contains no point.
    int32_t x = point.x, y = point.y, left = rectangle.x, top = rectangle.y;
    r_result = left <= x && x < left + int32_t(rectangle.width) && top <= y &&
               y < top + int32_t(rectangle.height);
}

void RyExecLogic::EvalIsNotWithin(RyExecContext &context, RyPoint point, RyRectangle rectangle,
                                  bool &r_result)
{
    bool within;
    // EvalIsWithin writes its result on every path and cannot fail, so its answer can be negated
    // without a check.
    EvalIsWithin(context, point, rectangle, within);
    r_result = !within;
}

namespace
{

// The stored kind alone is compared and nothing is converted, so a string "12" is not strictly an
// integer.
bool IsOfKind(RyValueRef value, RyValueTypeCode kind)
{
    return RyValueGetTypeCode(value) == kind;
}

bool IsStrictlyInteger(RyValueRef value)
{
    // The kind is tested first because the cast to a number is valid only for a number value; &&
    // keeps the second test from running on anything else. IsStrictlyReal relies on the same
    // order.
    return IsOfKind(value, kRyValueTypeCodeNumber) && RyNumberIsInteger(RyValueAs<RyNumber>(value));
}

bool IsStrictlyReal(RyValueRef value)
{
    return IsOfKind(value, kRyValueTypeCodeNumber) && RyNumberIsReal(RyValueAs<RyNumber>(value));
}

// Names are a kind of their own but count as strings here, as a script value may be held in either
// form. Data does not count.
bool IsStrictlyString(RyValueRef value)
{
    return IsOfKind(value, kRyValueTypeCodeName) || IsOfKind(value, kRyValueTypeCodeString);
}

} // namespace

// The test is an expression pasted into both methods, and the parentheses after the ! make the
// negation cover all of it. No conversion takes place, so there is no failure to report and the
// context goes unnamed.
#define RY_STRICT_TESTS(Is, IsNot, test)                                                           \
    void RyExecLogic::Is(RyExecContext &, RyValueRef value, bool &r_result)                        \
    {                                                                                              \
        r_result = test;                                                                           \
    }                                                                                              \
    void RyExecLogic::IsNot(RyExecContext &, RyValueRef value, bool &r_result)                     \
    {                                                                                              \
        r_result = !(test);                                                                        \
    }

// The word "value" in these arguments is the parameter of the generated methods, so renaming it in
// the macro would break every line here.
RY_STRICT_TESTS(EvalIsStrictlyNothing, EvalIsNotStrictlyNothing,
                IsOfKind(value, kRyValueTypeCodeNull))
RY_STRICT_TESTS(EvalIsStrictlyABoolean, EvalIsNotStrictlyABoolean,
                IsOfKind(value, kRyValueTypeCodeBoolean))
RY_STRICT_TESTS(EvalIsStrictlyAnInteger, EvalIsNotStrictlyAnInteger, IsStrictlyInteger(value))
RY_STRICT_TESTS(EvalIsStrictlyAReal, EvalIsNotStrictlyAReal, IsStrictlyReal(value))
RY_STRICT_TESTS(EvalIsStrictlyAString, EvalIsNotStrictlyAString, IsStrictlyString(value))
RY_STRICT_TESTS(EvalIsStrictlyABinaryString, EvalIsNotStrictlyABinaryString,
                IsOfKind(value, kRyValueTypeCodeData))
RY_STRICT_TESTS(EvalIsStrictlyAnArray, EvalIsNotStrictlyAnArray,
                IsOfKind(value, kRyValueTypeCodeArray))

#undef RY_STRICT_TESTS

void RyExecLogic::EvalIsNumber(RyExecContext &, RyStringRef text, bool &r_result)
{
    // The number itself is discarded and only the success of the conversion is kept. The argument
    // is already text, so unlike the loose tests this one has no failing step and sets no status.
    double number;
    r_result = RyTypeConvertStringToReal(text, false, number);
}
