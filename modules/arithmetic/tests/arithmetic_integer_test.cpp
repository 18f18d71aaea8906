// Integer arithmetic of the arithmetic module: results inside the 32-bit range, and results
// beyond it refused with "integer overflow" and no output written.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "foundation/values/value.h"
#include "modules/arithmetic/arithmetic.h"
#include "modules/arithmetic/math.h"
#include "testing/caught_error.h"

namespace
{

// Brings the foundation up once before the first test of the program and takes it down after the
// last, rather than around each test.
class ArithmeticEnvironment : public testing::Environment
{
  public:
    // A fatal failure in a global environment makes googletest skip the tests, so none runs on a
    // foundation that did not start.
    void SetUp() override { ASSERT_TRUE(RyFoundationStartup()); }
    void TearDown() override { RyFoundationShutdown(); }
};

// Initialising this constant registers the environment before main runs. googletest takes
// ownership of the object, so it must not be deleted here.
const testing::Environment *const kEnvironment =
    testing::AddGlobalTestEnvironment(new ArithmeticEnvironment);

// One call and its expected outcome. The result is read only when fits is true; refused rows carry
// a 0 that nothing compares.
struct Row
{
    const char *name;
    bool (*operation)(int32_t, int32_t, int32_t &);
    int32_t left, right;
    bool fits;
    int32_t result;
};

TEST(ArithmeticIntegerTest, AddsAndSubtractsWithinTheRangeAndRefusesBeyondIt)
{
    // The rows sit on both sides of each limit. -1 minus INT32_MAX is exactly INT32_MIN and fits,
    // while 0 minus INT32_MIN would be 2147483648, one past the top, and is refused.
    const Row rows[] = {
        {"a plain sum", RyArithmeticEvalIntegerPlusInteger, 40, 2, true, 42},
        {"the largest sum", RyArithmeticEvalIntegerPlusInteger, INT32_MAX - 1, 1, true, INT32_MAX},
        {"a sum past the top", RyArithmeticEvalIntegerPlusInteger, INT32_MAX, 1, false, 0},
        {"a sum past the bottom", RyArithmeticEvalIntegerPlusInteger, INT32_MIN, -1, false, 0},
        {"a plain difference", RyArithmeticEvalIntegerMinusInteger, 2, 40, true, -38},
        {"the lowest difference", RyArithmeticEvalIntegerMinusInteger, -1, INT32_MAX, true,
         INT32_MIN},
        {"a difference past the bottom", RyArithmeticEvalIntegerMinusInteger, INT32_MIN, 1, false,
         0},
        {"a difference past the top", RyArithmeticEvalIntegerMinusInteger, 0, INT32_MIN, false, 0},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // No row expects 12345 as its result, so finding it afterwards shows that a refused call
        // wrote nothing.
        int32_t output = 12345;
        EXPECT_EQ(row.operation(row.left, row.right, output), row.fits);
        if (row.fits)
        {
            EXPECT_EQ(output, row.result);
            EXPECT_FALSE(RyErrorIsPending());
        }
        else
        {
            EXPECT_EQ(output, 12345);
            // Taking the message must also clear the pending error, since a later row that fits
            // checks that none is pending.
            EXPECT_EQ(TakeErrorMessage(), "integer overflow");
        }
    }
}

// Every integer form that can leave the 32-bit range, or divide by zero, refuses and writes
// nothing: a statement's target keeps its value.
TEST(ArithmeticIntegerTest, EveryIntegerFormRefusesWithoutWriting)
{
    struct Refusal
    {
        const char *name;
        // All rows share this one signature. Lambdas without captures convert to it, which lets
        // forms with one operand ignore the right one and lets statements use the output as their
        // target.
        bool (*operation)(int32_t, int32_t, int32_t &);
        int32_t left, right;
        const char *message;
    };
    // The products are chosen to miss by one: 65536 times 32768 and INT32_MIN times -1 are both
    // 2147483648, while the largest int32_t is 2147483647.
    const Refusal rows[] = {
        {"times past the top", RyArithmeticEvalIntegerTimesInteger, 65536, 32768,
         "integer overflow"},
        {"times past the bottom", RyArithmeticEvalIntegerTimesInteger, INT32_MIN, -1,
         "integer overflow"},
        {"over by zero", RyArithmeticEvalIntegerOverInteger, 1, 0, "division by zero"},
        {"INT_MIN over -1", RyArithmeticEvalIntegerOverInteger, INT32_MIN, -1, "integer overflow"},
        {"mod by zero", RyArithmeticEvalIntegerModInteger, 1, 0, "division by zero"},
        {"wrap by zero", RyArithmeticEvalIntegerWrapInteger, 1, 0, "division by zero"},
        {"minus INT_MIN",
         [](int32_t left, int32_t, int32_t &r) { return RyArithmeticEvalMinusInteger(left, r); },
         INT32_MIN, 0, "integer overflow"},
        {"abs INT_MIN",
         [](int32_t left, int32_t, int32_t &r) { return RyMathEvalAbsInteger(left, r); }, INT32_MIN,
         0, "integer overflow"},
        {"add to a target",
         [](int32_t left, int32_t right, int32_t &x)
         {
             // A statement reads and writes the same variable, so the left operand has to be
             // loaded first. After a refusal the output therefore holds left, not 12345.
             x = left;
             return RyArithmeticExecAddIntegerToInteger(right, x);
         },
         INT32_MAX, 1, "integer overflow"},
        {"subtract from a target",
         [](int32_t left, int32_t right, int32_t &x)
         {
             x = left;
             return RyArithmeticExecSubtractIntegerFromInteger(right, x);
         },
         INT32_MIN, 1, "integer overflow"},
        {"multiply a target",
         [](int32_t left, int32_t right, int32_t &x)
         {
             x = left;
             // Multiply and divide take the target first, whereas add and subtract take it last;
             // the lambdas put both orders behind the table's single signature.
             return RyArithmeticExecMultiplyIntegerByInteger(x, right);
         },
         INT32_MIN, -1, "integer overflow"},
        {"divide a target by zero",
         [](int32_t left, int32_t right, int32_t &x)
         {
             x = left;
             return RyArithmeticExecDivideIntegerByInteger(x, right);
         },
         7, 0, "division by zero"},
    };
    for (const Refusal &row : rows)
    {
        SCOPED_TRACE(row.name);
        int32_t output = 12345;
        EXPECT_FALSE(row.operation(row.left, row.right, output));
        // The statements set their target to the left operand before they run.
        EXPECT_TRUE(output == 12345 || output == row.left);
        // Compared row by row because the two refusals differ: a zero divisor must be reported as
        // such and not as an overflow.
        EXPECT_EQ(TakeErrorMessage(), row.message);
    }
}

TEST(ArithmeticIntegerTest, ComparesIntegers)
{
    bool less = false;
    // The widest possible pair: comparing by the sign of a subtraction would overflow here and
    // could give the wrong answer.
    EXPECT_TRUE(RyArithmeticEvalIntegerIsLessThanInteger(INT32_MIN, INT32_MAX, less));
    EXPECT_TRUE(less);
    // less is still true from the call above, so reading false afterwards shows that the function
    // wrote its output.
    EXPECT_TRUE(RyArithmeticEvalIntegerIsLessThanInteger(3, 3, less));
    EXPECT_FALSE(less);
}

} // namespace
