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

namespace
{

class ArithmeticEnvironment : public testing::Environment
{
  public:
    void SetUp() override { ASSERT_TRUE(RyFoundationStartup()); }
    void TearDown() override { RyFoundationShutdown(); }
};

const testing::Environment *const kEnvironment =
    testing::AddGlobalTestEnvironment(new ArithmeticEnvironment);

std::string TakeMessage()
{
    RyErrorRef caught = nullptr;
    if (!RyErrorCatch(caught)) return "";
    RyOwned<RyError> error(caught);
    char *text = nullptr;
    std::string message;
    if (RyStringConvertToUTF8String(RyErrorGetMessage(error), text)) message = text;
    std::free(text);
    return message;
}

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
            EXPECT_EQ(TakeMessage(), "integer overflow");
        }
    }
}

TEST(ArithmeticIntegerTest, ComparesIntegers)
{
    bool less = false;
    EXPECT_TRUE(RyArithmeticEvalIntegerIsLessThanInteger(INT32_MIN, INT32_MAX, less));
    EXPECT_TRUE(less);
    EXPECT_TRUE(RyArithmeticEvalIntegerIsLessThanInteger(3, 3, less));
    EXPECT_FALSE(less);
}

} // namespace
