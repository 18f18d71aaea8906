// The reals, numbers and bits of the numbers family, called directly: IEEE results with no
// error, the domain error beside a stored NaN, number kinds kept or turned real, and shifts.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/values/error.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "modules/arithmetic/arithmetic.h"
#include "modules/arithmetic/bitwise.h"
#include "modules/arithmetic/math.h"

namespace
{

// Makes a number of the wanted kind. With integer set, the value must be a whole number in the
// int32_t range; a double holds each of those exactly, INT32_MIN included. The returned owner,
// used as a temporary argument, lives until the call it is passed to has finished.
RyOwned<RyNumber> Number(double value, bool integer = false)
{
    RyNumberRef number = nullptr;
    EXPECT_TRUE(integer ? RyNumberCreateWithInteger(int32_t(value), number)
                        : RyNumberCreateWithReal(value, number));
    return RyOwned<RyNumber>(number);
}

// Sets the math module up afresh for each test, because the domain error type exists only between
// its initialiser and finaliser.
class NumbersTest : public testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(RyMathModuleInitialize()); }
    void TearDown() override
    {
        // Drops an error that a test left pending, as the power check does, before the module lets
        // go of the error type and before the next test starts.
        RyErrorReset();
        RyMathModuleFinalize();
    }
};

TEST_F(NumbersTest, RealsFollowIEEEAndRaiseNothing)
{
    double value = 0;
    EXPECT_TRUE(RyArithmeticEvalRealOverReal(1, 0, value));
    EXPECT_TRUE(std::isinf(value));
    EXPECT_TRUE(RyArithmeticEvalRealModReal(1, 0, value));
    EXPECT_TRUE(std::isnan(value));
    bool equal = true;
    // Equal starts out true so that the false expected for two NaNs must have been written by the
    // call.
    EXPECT_TRUE(RyArithmeticEvalEqualToReal(NAN, NAN, equal));
    EXPECT_FALSE(equal);
    EXPECT_TRUE(RyArithmeticEvalNotEqualToReal(NAN, NAN, equal));
    EXPECT_TRUE(equal);
    // The square root is one of the quiet functions: -1 gives a NaN, yet the call succeeds and
    // raises nothing.
    EXPECT_TRUE(RyMathEvalSqrtReal(-1, value));
    EXPECT_TRUE(std::isnan(value));
    EXPECT_FALSE(RyErrorIsPending());
}

TEST_F(NumbersTest, DomainErrorsStoreTheNaNInTheirRealForms)
{
    struct Row
    {
        const char *name;
        bool (*function)(double, double &);
        double operand;
        bool refused;
    };
    // The last two rows mark the edge of the rule: a NaN going in is passed on, and log of 0 is
    // minus infinity, so neither is refused.
    const Row rows[] = {
        {"log of -1", RyMathEvalNaturalLogReal, -1, true},
        {"log10 of -1", RyMathEvalBase10LogReal, -1, true},
        {"asin of 2", RyMathEvalAsinReal, 2, true},
        {"acos of -2", RyMathEvalAcosReal, -2, true},
        {"log of a NaN", RyMathEvalNaturalLogReal, NAN, false},
        {"log of 0", RyMathEvalNaturalLogReal, 0, false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        double value = 7;
        EXPECT_EQ(row.function(row.operand, value), !row.refused);
        // A NaN is unequal to everything, so this holds for a stored NaN as well as for minus
        // infinity, and fails only if the 7 was left in place.
        EXPECT_NE(value, 7);
        RyErrorRef error = nullptr;
        EXPECT_EQ(RyErrorCatch(error), row.refused);
        // Owns the caught error so that it is released at the end of each row; for rows that are
        // not refused it holds null.
        RyOwned<RyError> owned(error);
        if (row.refused)
        {
            EXPECT_EQ(RyValueGetTypeInfo(RyValueOf(error)), RyMathDomainErrorTypeInfo());
        }
    }
    double power = 0;
    // The cube root of -8 is -2, but 1.0 / 3 is only a fraction near a third, and pow gives a NaN
    // for a negative base with any fractional exponent.
    EXPECT_FALSE(RyMathEvalRealToPowerOfReal(-8, 1.0 / 3, power));
    EXPECT_TRUE(std::isnan(power));
}

TEST_F(NumbersTest, NumberFormsKeepIntegersOnlyWhereTheyShould)
{
    RyNumberRef result = nullptr;
    ASSERT_TRUE(RyArithmeticEvalMinusNumber(Number(5, true), result));
    RyOwned<RyNumber> negated(result);
    EXPECT_TRUE(RyNumberIsInteger(negated));
    EXPECT_EQ(RyNumberFetchAsInteger(negated), -5);

    // The negation, 2147483648, is one too large for an int32_t, so it is read back as a real.
    ASSERT_TRUE(RyArithmeticEvalMinusNumber(Number(INT32_MIN, true), result));
    RyOwned<RyNumber> wide(result);
    EXPECT_EQ(RyNumberFetchAsReal(wide), 2147483648.0);

    ASSERT_TRUE(RyMathEvalAbsNumber(Number(-3, true), result));
    RyOwned<RyNumber> magnitude(result);
    EXPECT_TRUE(RyNumberIsInteger(magnitude));

    ASSERT_TRUE(RyArithmeticEvalNumberPlusNumber(Number(1, true), Number(2, true), result));
    RyOwned<RyNumber> sum(result);
    EXPECT_TRUE(RyNumberIsReal(sum));
    EXPECT_EQ(RyNumberFetchAsReal(sum), 3);

    // A statement replaces its target with a new number and lets go of the old one.
    RyNumberRef target = Number(6, true).take();
    // The target is passed by reference and replaced: 6 over 4 leaves 1.5. It has to be a plain
    // reference taken from its owner, since an owner would later release the old number a second
    // time.
    ASSERT_TRUE(RyArithmeticExecDivideNumberByNumber(target, Number(4)));
    EXPECT_EQ(RyNumberFetchAsReal(target), 1.5);
    RyValueRelease(target);
}

TEST_F(NumbersTest, BitwiseOperations)
{
    int32_t value = 0;
    // In binary 12 is 1100 and 10 is 1010, so and gives 1000, or gives 1110 and exclusive or gives
    // 0110: 8, 14 and 6.
    EXPECT_TRUE(RyBitwiseEvalBitwiseAnd(12, 10, value));
    EXPECT_EQ(value, 8);
    EXPECT_TRUE(RyBitwiseEvalBitwiseOr(12, 10, value));
    EXPECT_EQ(value, 14);
    EXPECT_TRUE(RyBitwiseEvalBitwiseXor(12, 10, value));
    EXPECT_EQ(value, 6);
    EXPECT_TRUE(RyBitwiseEvalBitwiseNot(0, value));
    EXPECT_EQ(value, -1);
    // A shift of a negative number keeps its sign and acts as a multiplication: -3 times 4 is -12.
    EXPECT_TRUE(RyBitwiseEvalBitwiseShiftLeft(-3, 2, value));
    EXPECT_EQ(value, -12);
    value = 99;
    // 0x40000000 is 2 to the power 30; doubled, it is one past the largest int32_t, so the shift
    // is refused and the 99 stays.
    EXPECT_FALSE(RyBitwiseEvalBitwiseShiftLeft(0x40000000, 1, value));
    EXPECT_EQ(value, 99);
}

} // namespace
