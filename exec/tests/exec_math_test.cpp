#include <gtest/gtest.h>

#include <cmath>

#include "exec/exec_math.h"
#include "foundation/values/owned.h"
#include "script/diagnostic_list.h"
#include "testing/test_text.h"

namespace
{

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
    const Row rows[] = {
        {"overflow", RyExecMath::Multiply, 1e308, 10, 152, 0},
        {"zero over zero", RyExecMath::Divide, 0, 0, 153, 0},
        {"one over zero", RyExecMath::Divide, 1, 0, 153, 0},
        {"negative zero divisor", RyExecMath::Divide, 1, -0.0, 153, 0},
        {"root of a negative", RyExecMath::Power, -8, 1.0 / 3, 7, 0},
        {"zero to a negative power", RyExecMath::Power, 0, -1, 153, 0},
        {"zero to zero", RyExecMath::Power, 0, 0, 0, 1},
        {"infinity passes", RyExecMath::Add, INFINITY, 1, 0, INFINITY},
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
        EXPECT_EQ(result, 42) << row.name;
        RyOwned<RyString> text;
        ASSERT_TRUE(RyExecErrors->CopyText(text.out()));
        EXPECT_EQ(Utf8(text), std::to_string(row.error) + ",0,0") << row.name;
    }
    RyExecErrors->Clear();
}

TEST(ExecMath, BitOperators)
{
    RyExecContext context;
    uint32_t result;
    RyExecMath::EvalBitNot(context, 0, result);
    EXPECT_EQ(result, 4294967295u);
    RyExecMath::EvalBitXor(context, 5, 3, result);
    EXPECT_EQ(result, 6u);
}

} // namespace
