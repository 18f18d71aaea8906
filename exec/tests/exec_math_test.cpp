/*
 * Checks the arithmetic of RyExecMath from single operators up to the text a script would see. The
 * scalar operators return a bool and write an out parameter, the array forms work on elements with
 * matching keys, and the formatting test feeds operator results through the context's number
 * format. Further tests cover the bit operators and the questions whether a value is a number or
 * an integer. There is no fixture here, so tests that read the shared RyExecErrors list clear it
 * themselves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "exec/math/math.h"
#include "exec/tests/runtime_values.h"
#include "foundation/values/owned.h"
#include "script/diagnostic_list.h"
#include "testing/test_text.h"

namespace
{

// The guard judges a result together with its operands. Infinity passes when an operand was
// already infinite, but finite operands that produce it are an error: 152 for overflow, 153 for a
// zero divisor or zero to a negative power. A result that is no number gives 7, except that zero
// over zero counts as a zero divisor and gives 153.
TEST(ExecMath, GuardRule)
{
    using Op = RyExecMath::Scalar;
    struct Row
    {
        const char *name;
        Op op;
        double a, b;
        uint16_t error;
        double result;
    };
    // Wrap maps onto 1 up to the size of the divisor and ignores the divisor's sign: 10 wrap 5 is
    // (9 mod 5) + 1 = 5, and 11 wrap -5 is (10 mod 5) + 1 = 1. A negative left side mirrors this,
    // so -6 wrap 5 is -((5 mod 5) + 1) = -1. Zero stays zero.
    const Row rows[] = {
        {"overflow", RyExecMath::Multiply, 1e308, 10, 152, 0},
        {"zero over zero", RyExecMath::Divide, 0, 0, 153, 0},
        {"one over zero", RyExecMath::Divide, 1, 0, 153, 0},
        {"negative zero divisor", RyExecMath::Divide, 1, -0.0, 153, 0},
        {"root of a negative", RyExecMath::Power, -8, 1.0 / 3, 7, 0},
        {"zero to a negative power", RyExecMath::Power, 0, -1, 153, 0},
        {"zero to zero", RyExecMath::Power, 0, 0, 0, 1},
        {"infinity passes", RyExecMath::Add, INFINITY, 1, 0, INFINITY},
        {"infinity times zero", RyExecMath::Multiply, INFINITY, 0, 7, 0},
        {"infinity less infinity", RyExecMath::Subtract, INFINITY, INFINITY, 7, 0},
        {"infinity over infinity", RyExecMath::Divide, -INFINITY, INFINITY, 7, 0},
        {"mod of infinity", RyExecMath::Mod, INFINITY, 3, 7, 0},
        {"a sum with no number", RyExecMath::Add, NAN, 1, 7, 0},
        {"infinity times two passes", RyExecMath::Multiply, -INFINITY, 2, 0, -INFINITY},
        {"one over infinity", RyExecMath::Divide, 1, INFINITY, 0, 0},
        {"div truncates", RyExecMath::Div, -7, 2, 0, -3},
        {"div by zero", RyExecMath::Div, 7, 0, 153, 0},
        {"mod of a fraction", RyExecMath::Mod, 5.5, 2, 0, 1.5},
        {"mod takes the sign of the left", RyExecMath::Mod, -7, 3, 0, -1},
        {"mod of a negative divisor", RyExecMath::Mod, 7, -3, 0, 1},
        {"zero wrap", RyExecMath::Wrap, 0, 5, 0, 0},
        {"wrap to the top", RyExecMath::Wrap, 10, 5, 0, 5},
        {"wrap by a negative", RyExecMath::Wrap, 11, -5, 0, 1},
        {"wrap of a negative", RyExecMath::Wrap, -6, 5, 0, -1},
        {"wrap by zero", RyExecMath::Wrap, 3, 0, 153, 0},
    };
    for (const Row &row : rows)
    {
        RyExecErrors->Clear();
        RyExecContext context;
        double result = 42;
        bool ok = row.op(context, row.a, row.b, result);
        EXPECT_EQ(ok, row.error == 0) << row.name;
        if (row.error == 0)
        {
            EXPECT_EQ(result, row.result) << row.name;
            continue;
        }
        // A refused operator returns false and leaves the preset 42 alone, so callers keep their
        // old value.
        EXPECT_EQ(result, 42) << row.name;
        RyOwned<RyString> text;
        ASSERT_TRUE(RyExecErrors->CopyText(text.out()));
        EXPECT_EQ(Utf8(text), std::to_string(row.error) + ",0,0") << row.name;
    }
    // The list outlives this test, so the last row's error would otherwise still be there for the
    // next one.
    RyExecErrors->Clear();
}

TEST(ExecMath, BitOperators)
{
    RyExecContext context;
    uint32_t result;
    // The operators work on 32 unsigned bits: the complement of 0 has every bit set, and 5 xor 3
    // is 101 xor 011 = 110, which is 6.
    RyExecMath::EvalBitNot(context, 0, result);
    EXPECT_EQ(result, 4294967295u);
    RyExecMath::EvalBitXor(context, 5, 3, result);
    EXPECT_EQ(result, 6u);
}

using ArrayForm = void (*)(RyExecContext &, RyArrayRef, RyArrayRef, RyArrayRef &);

TEST(ExecMath, ArrayFormsRecordTheirOwnCode)
{
    struct Row
    {
        const char *name;
        ArrayForm form;
        uint16_t code;
    };
    const Row rows[] = {
        {"add", RyExecMath::AddArrayToArray, 8},
        {"subtract", RyExecMath::SubtractArrayFromArray, 311},
        {"multiply", RyExecMath::MultiplyArrayByArray, 332},
        {"divide", RyExecMath::DivideArrayByArray, 374},
        {"div", RyExecMath::DivArrayByArray, 147},
        {"mod", RyExecMath::ModArrayByArray, 593},
        {"wrap", RyExecMath::WrapArrayByArray, 642},
    };
    // The left array holds only "a" and the right only "b", so the sides share no key. Every form
    // must refuse this pair with a null result, and the code recorded tells which operator it was.
    RyOwned<RyNumber> two = Integer(2);
    RyOwned<RyArray> left = ArrayOf({{"a", RyValueOf(two.get())}});
    RyOwned<RyArray> right = ArrayOf({{"b", RyValueOf(two.get())}});
    for (const Row &row : rows)
    {
        RyExecErrors->Clear();
        RyExecContext context;
        RyArrayRef result = nullptr;
        row.form(context, left, right, result);
        EXPECT_EQ(result, nullptr) << row.name;
        EXPECT_EQ(ExecErrorText(), std::to_string(row.code) + ",0,0") << row.name;
    }
    RyExecErrors->Clear();
}

TEST(ExecMath, ArrayForms)
{
    RyOwned<RyNumber> two = Integer(2), five = Integer(5);
    RyOwned<RyString> word = Text(u"word");
    RyOwned<RyArray> numbers = ArrayOf({{"a", RyValueOf(two.get())}, {"b", RyValueOf(five.get())}});
    RyOwned<RyArray> with_text = ArrayOf({{"a", RyValueOf(word.get())}});
    RyOwned<RyArray> only_b = ArrayOf({{"b", RyValueOf(two.get())}});
    RyExecContext context;

    RyOwned<RyArray> sum;
    // The number is added to each element, 2 to 3 and 5 to 6, in a new array. The subtraction
    // below still starts from 5 for "b", so the operand itself stays unchanged.
    RyExecMath::AddNumberToArray(context, numbers, 1, sum.out());
    EXPECT_EQ(ElementText(context, sum, "a"), "3");
    EXPECT_EQ(ElementText(context, sum, "b"), "6");

    // Keys only the left side holds keep their values as they are.
    RyOwned<RyArray> difference;
    RyExecMath::SubtractArrayFromArray(context, numbers, only_b, difference.out());
    EXPECT_EQ(ElementText(context, difference, "a"), "2");
    EXPECT_EQ(ElementText(context, difference, "b"), "3");

    RyOwned<RyArray> empty;
    // An empty left side gives an empty result; the keys of the right side are not taken over.
    RyExecMath::AddArrayToArray(context, kRyEmptyArray, numbers, empty.out());
    EXPECT_TRUE(RyArrayIsEmpty(empty));

    // Needed so that the empty error text expected at the end speaks for this one failure.
    RyExecErrors->Clear();
    RyArrayRef failed = nullptr;
    // An element that is no number puts the context into its error state without adding a line to
    // the error list. The steps of this test share one context, and this last one leaves it
    // failed.
    RyExecMath::AddNumberToArray(context, with_text, 1, failed);
    EXPECT_EQ(failed, nullptr);
    EXPECT_TRUE(context.HasError());
    EXPECT_EQ(ExecErrorText(), "");
}

TEST(ExecMath, NumberTests)
{
    RyOwned<RyString> two = Text(u"2.0"), half = Text(u"3.5"), empty = Text(u""), word = Text(u"x");
    RyOwned<RyNumber> huge = Real(1e300), nan = Real(NAN);
    RyOwned<RyArray> array = ArrayOf({{"a", RyValueOf(two.get())}});
    struct Row
    {
        const char *name;
        RyValueRef value;
        bool number, integer;
    };
    // Text counts by its converted value, so "2.0" is an integer. 1e300 has no fractional part and
    // is one too, although it fits no integer type. NaN is of the number type but not an integer,
    // and an array is no number even when its element is.
    const Row rows[] = {
        {"text 2.0", RyValueOf(two.get()), true, true},
        {"text 3.5", RyValueOf(half.get()), true, false},
        {"empty text", RyValueOf(empty.get()), false, false},
        {"a word", RyValueOf(word.get()), false, false},
        {"1e300", RyValueOf(huge.get()), true, true},
        {"NaN", RyValueOf(nan.get()), true, false},
        {"an array", RyValueOf(array.get()), false, false},
    };
    for (const Row &row : rows)
    {
        RyExecContext context;
        bool number, not_number, integer, not_integer;
        // The negated questions are separate entry points, so they are checked as exact opposites
        // instead of being derived from the positive ones.
        RyExecMath::EvalIsANumber(context, row.value, number);
        RyExecMath::EvalIsNotANumber(context, row.value, not_number);
        RyExecMath::EvalIsAnInteger(context, row.value, integer);
        RyExecMath::EvalIsNotAnInteger(context, row.value, not_integer);
        EXPECT_EQ(number, row.number) << row.name;
        EXPECT_EQ(not_number, !row.number) << row.name;
        EXPECT_EQ(integer, row.integer) << row.name;
        EXPECT_EQ(not_integer, !row.integer) << row.name;
    }
}

// The fixed-point text with the zeros after the forced digits taken off, and no sign on zero.
std::string Trimmed(std::string text, uint16_t forced)
{
    size_t point = text.find('.');
    if (point != std::string::npos)
    {
        // The length that must survive: the integer part, the point and the forced digits. For
        // "02.500" with one forced digit it is 2 + 1 + 1 = 4, which leaves "02.5".
        size_t keep = point + 1 + forced;
        while (text.size() > keep && text.back() == '0')
            text.pop_back();
        // With no forced digits a whole number loses all its decimals and would end in a bare
        // point.
        if (text.back() == '.') text.pop_back();
    }
    // A tiny negative prints as "-0.000000" and is "-0" by now. The search finds nothing but sign,
    // zeros and point, so the sign goes.
    if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') text.erase(0, 1);
    return text;
}

// The text of results against the C library's fixed-point form before trailing zeros go.
TEST(ExecMath, ResultsAsText)
{
    struct Row
    {
        const char *name;
        RyExecMath::Scalar op;
        double a, b;
        // Width is the least total length, padded with zeros, trailing the number of decimals
        // rounded to, and forced the number of decimals kept even when they are zero.
        uint16_t width, trailing, forced;
        const char *text;
    };
    // Padding is applied before zeros are dropped: 2.5 with width 6 and three places is first
    // "02.500" and then "02.5", so the leading zero stays.
    const Row rows[] = {
        {"a third", RyExecMath::Divide, 1, 3, 8, 6, 0, "0.333333"},
        {"two thirds", RyExecMath::Divide, 2, 3, 8, 6, 0, "0.666667"},
        {"ten quarters", RyExecMath::Divide, 10, 4, 8, 6, 0, "2.5"},
        {"a large product", RyExecMath::Multiply, 1e20, 10, 8, 6, 0, "1000000000000000000000"},
        {"a tiny negative", RyExecMath::Multiply, -1e-16, 1, 8, 6, 0, "0"},
        {"two places", RyExecMath::Divide, 1, 3, 4, 2, 2, "0.33"},
        {"two forced places", RyExecMath::Add, 1, 1, 4, 2, 2, "2.00"},
        {"a padded picture", RyExecMath::Divide, 3.14159, 1, 6, 3, 1, "03.142"},
        {"a padded half", RyExecMath::Divide, 2.5, 1, 6, 3, 1, "02.5"},
    };
    for (const Row &row : rows)
    {
        RyExecContext context;
        context.SetNumberFormat(row.width, row.trailing, row.forced);
        double result;
        ASSERT_TRUE(row.op(context, row.a, row.b, result)) << row.name;
        // The longest text here is 1e21 with six places, 22 digits, a point and 6 more, which fits
        // easily.
        char oracle[64];
        // The stars take the width and the precision from the arguments, so the oracle follows the
        // same row values as the context.
        snprintf(oracle, sizeof oracle, "%0*.*f", row.width, row.trailing, result);
        RyOwned<RyString> text;
        ASSERT_TRUE(context.FormatReal(result, text.out())) << row.name;
        // The runtime and the C library are each held against the literal, so a failure shows
        // whether the formatter or the row is off.
        EXPECT_EQ(Utf8(text), row.text) << row.name;
        EXPECT_EQ(Trimmed(oracle, row.forced), row.text) << row.name;
    }
}

} // namespace
