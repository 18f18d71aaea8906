/*
 * Calls the numeric functions of RyExecMath directly and compares what they write to their out
 * parameter with tables of expected values. Rows run in a context of their own, but errors go to
 * the shared RyExecErrors list, so loops that read the list clear it before each row. Failed calls
 * are recognised by the recorded error text and, for numbers, by a preset result that stays
 * unchanged. The random tests also depend on a seed that is not tied to one context, which makes
 * the order of seeding and drawing matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "exec/math/math.h"
#include "exec/tests/runtime_values.h"

namespace
{

class ExecMathFunctions : public ExecTest
{
};

TEST_F(ExecMathFunctions, Rounding)
{
    using Round = void (*)(RyExecContext &, double, double, double &);
    struct Row
    {
        const char *name;
        Round round;
        double x, precision, result;
    };
    // The two differ on ties. The first goes away from zero, so 2.5 gives 3 and -2.5 gives -3,
    // while the second goes to the even neighbour, so 1.5 and 2.5 both give 2.
    const Round half_away = RyExecMath::EvalRoundToPrecision;
    const Round half_even = RyExecMath::EvalStatRoundToPrecision;
    // Results are compared exactly, to the last bit. 2.4999999999999996 is the double just below
    // 2.5, which is what 25 divided by a scale slightly above ten yields.
    const Row rows[] = {
        {"round 2.5", half_away, 2.5, 0, 3},
        {"round -2.5", half_away, -2.5, 0, -3},
        {"statRound 0.5", half_even, 0.5, 0, 0},
        {"statRound 1.5", half_even, 1.5, 0, 2},
        {"statRound 2.5", half_even, 2.5, 0, 2},
        {"statRound -2.5", half_even, -2.5, 0, -2},
        {"statRound -3.5", half_even, -3.5, 0, -4},
        // The scale is one unit above ten, so 24.5 scaled lies just above the half.
        {"round 2.45 to 1", half_away, 2.45, 1, 2.4999999999999996},
        {"statRound 2.45 to 1", half_even, 2.45, 1, 2.4999999999999996},
        // Negative precisions divide by the exact power of ten.
        {"round 1250 to -2", half_away, 1250, -2, 1300},
        {"round -1250 to -2", half_away, -1250, -2, -1300},
        {"round 1249 to -2", half_away, 1249, -2, 1200},
        {"statRound 1250 to -2", half_even, 1250, -2, 1200},
        {"statRound 1350 to -2", half_even, 1350, -2, 1400},
    };
    for (const Row &row : rows)
    {
        RyExecContext context;
        double result = 42;
        row.round(context, row.x, row.precision, result);
        EXPECT_EQ(result, row.result) << row.name;
    }
    RyExecContext context;
    double result;
    RyExecMath::EvalRound(context, 2.5, result);
    EXPECT_EQ(result, 3);
    RyExecMath::EvalStatRound(context, -3.5, result);
    EXPECT_EQ(result, -4);
    // Truncation goes toward zero and floor toward minus infinity, so -3.7 gives -3 here and -4
    // below.
    RyExecMath::EvalTrunc(context, -3.7, result);
    EXPECT_EQ(result, -3);
    RyExecMath::EvalFloor(context, -3.7, result);
    EXPECT_EQ(result, -4);
    RyExecMath::EvalCeil(context, -3.2, result);
    EXPECT_EQ(result, -3);
    RyOwned<RyString> shown;
    // The last-bit difference seen in the 2.45 rows does not reach the user's text, because the
    // default number format shows this value as 2.5.
    ASSERT_TRUE(context.FormatReal(2.4999999999999996, shown.out()));
    EXPECT_EQ(Utf8(shown), "2.5");
}

TEST_F(ExecMathFunctions, GuardedFunctions)
{
    using One = void (*)(RyExecContext &, double, double &);
    using Two = void (*)(RyExecContext &, double, double, double &);
    // Exactly one of one and two is set in a row, and the loop picks by the null pointer. For a
    // one-argument function b is unused. An error of 0 means the call must succeed.
    struct Row
    {
        const char *name;
        One one;
        Two two;
        double a, b;
        uint16_t error;
        double result;
    };
    // A result that is no number, such as ln of -1, records 7, the overflow of exp 1000 records
    // 152, and a pole such as ln of 0 records 153. Ln1 of -1 is a pole too, since it takes the
    // logarithm of 1 + -1. At rate 0 the usual annuity formula would be zero over zero, so the
    // expected value is its limit, the 10 periods.
    const Row rows[] = {
        {"acos 2", RyExecMath::EvalAcos, nullptr, 2, 0, 7, 0},
        {"exp 1000", RyExecMath::EvalExp, nullptr, 1000, 0, 152, 0},
        {"ln 0", RyExecMath::EvalLn, nullptr, 0, 0, 153, 0},
        {"ln -1", RyExecMath::EvalLn, nullptr, -1, 0, 7, 0},
        {"ln1 -1", RyExecMath::EvalLn1, nullptr, -1, 0, 153, 0},
        {"log2 0", RyExecMath::EvalLog2, nullptr, 0, 0, 153, 0},
        {"log10 -1", RyExecMath::EvalLog10, nullptr, -1, 0, 7, 0},
        {"sqrt -4", RyExecMath::EvalSqrt, nullptr, -4, 0, 7, 0},
        {"sqrt of minus infinity is no number", RyExecMath::EvalSqrt, nullptr, -INFINITY, 0, 7, 0},
        {"sqrt of infinity passes", RyExecMath::EvalSqrt, nullptr, INFINITY, 0, 0, INFINITY},
        {"exp10 2", RyExecMath::EvalExp10, nullptr, 2, 0, 0, 100},
        {"exp2 10", RyExecMath::EvalExp2, nullptr, 10, 0, 0, 1024},
        {"log10 1000", RyExecMath::EvalLog10, nullptr, 1000, 0, 0, 3},
        {"atan2 takes the ordinate first", nullptr, RyExecMath::EvalAtan2, 1, 0, 0, M_PI / 2},
        {"annuity at rate 0", nullptr, RyExecMath::EvalAnnuity, 0, 10, 0, 10},
        {"annuity at rate -1", nullptr, RyExecMath::EvalAnnuity, -1, 5, 153, 0},
        {"compound", nullptr, RyExecMath::EvalCompound, 0.05, 2, 0, 1.1025},
        {"compound at rate -1", nullptr, RyExecMath::EvalCompound, -1, -2, 153, 0},
    };
    for (const Row &row : rows)
    {
        // Without this the text read below would still hold the errors of earlier rows.
        RyExecErrors->Clear();
        RyExecContext context;
        double result = 42;
        if (row.one != nullptr)
            row.one(context, row.a, result);
        else
            row.two(context, row.a, row.b, result);
        if (row.error != 0)
        {
            // The preset 42 must survive, which shows that a refused call does not write its out
            // parameter.
            EXPECT_EQ(result, 42) << row.name;
            EXPECT_EQ(ExecErrorText(), std::to_string(row.error) + ",0,0") << row.name;
            continue;
        }
        // Values are compared within four units in the last place, because a result such as 1.05
        // squared need not be the double nearest to 1.1025.
        EXPECT_TRUE(context.Succeeded()) << row.name;
        if (std::isnan(row.result))
            EXPECT_TRUE(std::isnan(result)) << row.name;
        else
            EXPECT_DOUBLE_EQ(result, row.result) << row.name;
    }
    RyExecContext context;
    double result = 0;
    // The double M_PI / 2 lies slightly below the true quarter turn, so the tangent is huge but
    // finite and positive, and the guard has to let it pass.
    RyExecMath::EvalTan(context, M_PI / 2, result);
    EXPECT_TRUE(context.Succeeded());
    EXPECT_GT(result, 1e15);
}

TEST_F(ExecMathFunctions, RandomRange)
{
    struct Row
    {
        const char *name;
        double limit;
        bool ok;
    };
    // The limit is rounded by floor(limit + 0.5) before it is judged: 0.4 becomes 0 and is
    // refused, while 0.5 becomes 1 and is accepted.
    const Row rows[] = {
        {"0.4 rounds to 0", 0.4, false}, {"1e300 is too large", 1e300, false}, {"NaN", NAN, false},
        {"0.5 rounds to 1", 0.5, true},  {"2^53", 9007199254740992.0, true},
    };
    for (const Row &row : rows)
    {
        RyExecErrors->Clear();
        RyExecContext context;
        // Zero lies outside the valid range, so a call that succeeds without writing a result
        // fails the lower bound below.
        double result = 0;
        RyExecMath::EvalRandom(context, row.limit, result);
        EXPECT_EQ(context.Succeeded(), row.ok) << row.name;
        EXPECT_EQ(ExecErrorText(), row.ok ? "" : "469,0,0") << row.name;
        if (row.ok)
        {
            // Both ends are included. For the limit 0.5 the two bounds are 1, so 1 is the single
            // possible draw.
            EXPECT_GE(result, 1) << row.name;
            EXPECT_LE(result, std::floor(row.limit + 0.5)) << row.name;
        }
    }
}

// The C library's srand48 and drand48 are the oracle of the sequence.
TEST_F(ExecMathFunctions, SeedReplaysTheSequence)
{
    const int32_t seeds[] = {0, 1, 12345, -7, INT32_MAX};
    for (int32_t seed : seeds)
    {
        RyExecContext context;
        RyExecMath::SetRandomSeed(context, seed);
        int32_t stored = 0;
        RyExecMath::GetRandomSeed(context, stored);
        EXPECT_EQ(stored, seed);
        // Both generators start from the same seed and then advance one draw per step, so an extra
        // or missing draw on either side would shift the rest of the sequence.
        srand48(seed);
        for (int i = 0; i < 100; i++)
        {
            double result = 0;
            RyExecMath::EvalRandom(context, 1000, result);
            // A draw u in [0, 1) becomes floor(u * 1000) + 1, which runs from 1 to 1000. The
            // assertion ends the test at the first mismatch, as later steps would add nothing.
            ASSERT_EQ(result, std::floor(drand48() * 1000) + 1) << seed << " step " << i;
        }
    }
    // A replaced seed is read back, while the sequence goes on.
    RyExecContext context;
    RyExecMath::SetRandomSeed(context, 99);
    srand48(99);
    // This must not restart the generator: the draw below is compared with the first one after
    // seed 99, not after seed 4.
    RyExecMath::ReplaceRandomSeed(4);
    int32_t stored = 0;
    RyExecMath::GetRandomSeed(context, stored);
    EXPECT_EQ(stored, 4);
    double result = 0;
    RyExecMath::EvalRandom(context, 1e9, result);
    EXPECT_EQ(result, std::floor(drand48() * 1e9) + 1);
}

// The expected texts are what Python's int(text, base) and format give.
TEST_F(ExecMathFunctions, BaseConvert)
{
    struct Row
    {
        const char16_t *value;
        int32_t from, to;
        const char *result;
        uint16_t error;
    };
    // 4294967295 is the largest magnitude accepted here, and hexadecimal 100000000 is one more, so
    // it fails with 42 just as a digit outside the base does. A bad source base gives 41 and a bad
    // target base 39.
    const Row rows[] = {
        {u"ff", 16, 10, "255", 0},    {u"-1010", 2, 16, "-A", 0},
        {u"+z", 36, 10, "35", 0},     {u"FFFFFFFF", 16, 10, "4294967295", 0},
        {u"0", 10, 2, "0", 0},        {u"4294967295", 10, 36, "1Z141Z3", 0},
        {u"12", 2, 10, nullptr, 42},  {u"100000000", 16, 10, nullptr, 42},
        {u"-", 10, 10, nullptr, 42},  {u"", 10, 10, nullptr, 42},
        {u"1 ", 10, 10, nullptr, 42}, {u"1", 1, 10, nullptr, 41},
        {u"1", 10, 37, nullptr, 39},
    };
    for (const Row &row : rows)
    {
        RyExecErrors->Clear();
        RyExecContext context;
        RyOwned<RyString> value = Text(row.value);
        RyStringRef result = nullptr;
        RyExecMath::EvalBaseConvert(context, value, row.from, row.to, result);
        // Takes over the returned reference, so it is released on both the failing and the
        // succeeding path, while result stays usable for the checks.
        RyOwned<RyString> owned(result);
        std::string name = Utf8(value);
        if (row.error != 0)
        {
            EXPECT_EQ(result, nullptr) << name;
            std::string expected = std::to_string(row.error) + ",0,0";
            // Only this error carries the offending text as a further field, so "12" in base 2
            // gives "42,0,0,12".
            if (row.error == 42) expected += "," + name;
            EXPECT_EQ(ExecErrorText(), expected) << name;
            continue;
        }
        ASSERT_NE(result, nullptr) << name;
        EXPECT_EQ(Utf8(result), row.result) << name;
    }
}

} // namespace
