/*
 * Fixes the answers of the RyExecLogic operators for equality, ordering, containment in a
 * rectangle and the type tests. Table rows hold operands with their expected answer, and where an
 * operator has a negated partner the loops run both and demand opposite answers. Answers come back
 * through reference parameters; in the equality and type tables these start out wrong, so an
 * operator that writes nothing fails. Rows carry bare value references, so the objects they refer
 * to are owned by variables declared before the table.
 */
#include "exec/math/logic.h"

#include <limits>

#include "exec/tests/runtime_values.h"

namespace
{

class ExecLogic : public ExecTest
{
};

TEST_F(ExecLogic, Equality)
{
    RyOwned<RyNumber> one = Integer(1), hundred = Integer(100), zero = Integer(0);
    RyOwned<RyNumber> sum = Real(0.1 + 0.2), tenth3 = Real(0.3);
    RyOwned<RyNumber> tiny1 = Real(1e-20), tiny2 = Real(2e-20);
    RyOwned<RyNumber> big1 = Real(1e20), big2 = Real(1.0000000001e20);
    RyOwned<RyString> one_text = Text(u"1.0"), e2 = Text(u"1e2"), abc = Text(u"abc"),
                      upper = Text(u"ABC"), empty = Text(u"");
    RyOwned<RyData> bytes1 = Bytes("ab"), bytes2 = Bytes("ab"), bytes3 = Bytes("AB");
    // The first two arrays differ in order, in 1 against "1.0" and in "abc" against "ABC". They
    // are equal only if elements are looked up by key and compared by the same loose rules as
    // single values.
    RyOwned<RyArray> a = ArrayOf({{"x", RyValueOf(one.get())}, {"y", RyValueOf(abc.get())}});
    RyOwned<RyArray> b = ArrayOf({{"y", RyValueOf(upper.get())}, {"x", RyValueOf(one_text.get())}});
    RyOwned<RyArray> c = ArrayOf(
        {{"x", RyValueOf(one.get())}, {"y", RyValueOf(abc.get())}, {"z", RyValueOf(abc.get())}});
    struct Row
    {
        const char *name;
        RyValueRef left, right;
        bool equal;
    };
    // Text that reads as a number is compared as one, so "1e2" equals 100. Equality does not carry
    // over from one pair to the next: null equals both 0 and the empty text, yet the empty text
    // does not equal 0. The sum 0.1 + 0.2 differs from 0.3 in its last bits, which the tolerance
    // absorbs, while the two large numbers are a ten-billionth apart, far beyond it.
    const Row rows[] = {
        {"integer and text 1.0", RyValueOf(one.get()), RyValueOf(one_text.get()), true},
        {"exponent text", RyValueOf(e2.get()), RyValueOf(hundred.get()), true},
        {"caseless text", RyValueOf(abc.get()), RyValueOf(upper.get()), true},
        {"0.1 + 0.2 and 0.3", RyValueOf(sum.get()), RyValueOf(tenth3.get()), true},
        {"near zero is absolute", RyValueOf(tiny1.get()), RyValueOf(tiny2.get()), true},
        {"large numbers are relative", RyValueOf(big1.get()), RyValueOf(big2.get()), false},
        {"empty text and empty array", RyValueOf(empty.get()), RyValueOf(kRyEmptyArray), true},
        {"empty text and 0", RyValueOf(empty.get()), RyValueOf(zero.get()), false},
        {"null and 0", kRyNull, RyValueOf(zero.get()), true},
        {"null and empty text", kRyNull, RyValueOf(empty.get()), true},
        {"arrays in another order", RyValueOf(a.get()), RyValueOf(b.get()), true},
        {"one more element", RyValueOf(a.get()), RyValueOf(c.get()), false},
        {"array and text", RyValueOf(a.get()), RyValueOf(abc.get()), false},
        {"equal data", RyValueOf(bytes1.get()), RyValueOf(bytes2.get()), true},
        {"data compares bytes", RyValueOf(bytes1.get()), RyValueOf(bytes3.get()), false},
    };
    for (const Row &row : rows)
    {
        RyExecContext context;
        bool equal = !row.equal, differ = row.equal;
        RyExecLogic::EvalIsEqualTo(context, row.left, row.right, equal);
        RyExecLogic::EvalIsNotEqualTo(context, row.left, row.right, differ);
        EXPECT_EQ(equal, row.equal) << row.name;
        EXPECT_EQ(differ, !row.equal) << row.name;
        // Unlike types, such as an array and a text, give a plain answer and not an error.
        EXPECT_TRUE(context.Succeeded()) << row.name;
    }
}

// Closeness at its edges: a relative difference just inside and just outside ten epsilons, a
// difference equal to the lesser magnitude, absolute closeness near zero, and infinities and
// NaN, which are close only to an equal infinity.
TEST_F(ExecLogic, NumbersAreCloseAtTheEdges)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row
    {
        const char *name;
        double left, right;
        bool close;
    };
    // Ten epsilons come to about 2.2e-15. Near zero that is an absolute limit: 1e-20 is close to
    // 2e-15 but not to 3e-15. The pair 1e-14 and 2e-14 lies 1e-14 apart, which is over the limit
    // by either measure. The pair 1 and 2 differs by exactly the lesser magnitude, and
    // 1.9999999999999998 is the nearest double below 2, so the two rows stand on either side of
    // that edge.
    const Row rows[] = {
        {"equal", 3, 3, true},
        {"nine epsilons apart", 1, 1 + 9 * 2.220446049250313e-16, true},
        {"eleven epsilons apart", 1, 1 + 11 * 2.220446049250313e-16, false},
        {"large and relative", 1e300, 1e300 * (1 + 4e-16), true},
        {"apart by the lesser magnitude", 1, 2, false},
        {"apart by just under the lesser magnitude", 1, 1.9999999999999998, false},
        {"one side zero", 0, 1, false},
        {"opposite signs", -1, 1, false},
        {"near zero is absolute", 1e-20, 2e-15, true},
        {"near zero, too far", 1e-20, 3e-15, false},
        {"small, still relative", 1e-14, 2e-14, false},
        {"infinities", inf, inf, true},
        {"opposite infinities", inf, -inf, false},
        {"infinity and a number", inf, 1e308, false},
        {"NaN and itself", nan, nan, false},
        {"NaN and a number", nan, 1, false},
        {"a number and NaN", 0, nan, false},
    };
    for (const Row &row : rows)
    {
        EXPECT_EQ(RyExecLogic::NumbersAreClose(row.left, row.right), row.close) << row.name;
        // Running the pair the other way round shows that the answer does not depend on which side
        // is the lesser or which one is NaN.
        EXPECT_EQ(RyExecLogic::NumbersAreClose(row.right, row.left), row.close) << row.name;
    }
}

TEST_F(ExecLogic, CaseSensitivityFollowsTheContext)
{
    RyOwned<RyString> abc = Text(u"abc"), upper = Text(u"ABC");
    RyExecContext context;
    // These two texts are equal under a context's initial options, as the table above shows. Only
    // the exact option makes them differ.
    context.SetCompareOptions(kRyStringOptionExact);
    bool equal = true;
    RyExecLogic::EvalIsEqualTo(context, RyValueOf(abc.get()), RyValueOf(upper.get()), equal);
    EXPECT_FALSE(equal);
}

TEST_F(ExecLogic, Ordering)
{
    RyOwned<RyString> ten = Text(u"10"), nine = Text(u"9"), abc = Text(u"abc"), abd = Text(u"abd"),
                      empty = Text(u"");
    RyOwned<RyNumber> minus = Integer(-1);
    struct Row
    {
        const char *name;
        RyValueRef left, right;
        bool less, greater;
    };
    // As text, "10" would sort before "9"; as numbers, 9 is the lesser. The empty text counts as 0
    // when ordered and so lies above -1, although equality keeps the empty text and 0 apart.
    const Row rows[] = {
        {"numeric texts", RyValueOf(nine.get()), RyValueOf(ten.get()), true, false},
        {"plain texts", RyValueOf(abc.get()), RyValueOf(abd.get()), true, false},
        {"the same text", RyValueOf(abc.get()), RyValueOf(abc.get()), false, false},
        {"empty text is 0", RyValueOf(empty.get()), RyValueOf(minus.get()), false, true},
    };
    for (const Row &row : rows)
    {
        RyExecContext context;
        bool less, less_equal, greater, greater_equal;
        RyExecLogic::EvalIsLessThan(context, row.left, row.right, less);
        RyExecLogic::EvalIsLessThanOrEqualTo(context, row.left, row.right, less_equal);
        RyExecLogic::EvalIsGreaterThan(context, row.left, row.right, greater);
        RyExecLogic::EvalIsGreaterThanOrEqualTo(context, row.left, row.right, greater_equal);
        EXPECT_EQ(less, row.less) << row.name;
        EXPECT_EQ(greater, row.greater) << row.name;
        // Less or equal is the opposite of greater, and greater or equal the opposite of less, so
        // two expected answers settle all four operators. For the same text on both sides, less
        // and greater are false and the other two are true.
        EXPECT_EQ(less_equal, !row.greater) << row.name;
        EXPECT_EQ(greater_equal, !row.less) << row.name;
    }
}

TEST_F(ExecLogic, Within)
{
    struct Row
    {
        const char *name;
        RyPoint point;
        bool within;
    };
    // The rectangle starts at 10, 10 and is 10 wide and 10 high. It takes in coordinates from 10
    // up to but not including 20, so its top left corner is inside while its right and bottom
    // edges are outside.
    const RyRectangle rectangle{10, 10, 10, 10};
    const Row rows[] = {
        {"top left corner", {10, 10}, true},
        {"right edge", {20, 15}, false},
        {"bottom edge", {15, 20}, false},
        {"left of it", {9, 15}, false},
    };
    for (const Row &row : rows)
    {
        RyExecContext context;
        bool within, outside;
        RyExecLogic::EvalIsWithin(context, row.point, rectangle, within);
        RyExecLogic::EvalIsNotWithin(context, row.point, rectangle, outside);
        EXPECT_EQ(within, row.within) << row.name;
        EXPECT_EQ(outside, !row.within) << row.name;
    }
}

TEST_F(ExecLogic, TypeTests)
{
    RyOwned<RyString> red = Text(u"red"), hex = Text(u"#FF0000"), nonsense = Text(u"nonsense");
    RyOwned<RyString> one_text = Text(u"1"), yes = Text(u"TRUE"), point = Text(u"10,20"),
                      rect = Text(u"1,2,3,4"), three = Text(u"1,2,3");
    RyOwned<RyNumber> one = Integer(1), half = Real(1.5);
    RyExecContext context;
    using Test = void (*)(RyExecContext &, RyValueRef, bool &);
    struct Row
    {
        const char *name;
        // An operator and its negation share one signature, so a row can carry both as function
        // pointers and a single loop can serve every type.
        Test is, is_not;
        RyValueRef value;
        bool answer;
    };
    // The strict tests look at how a value is stored: the text "1" is a string and no integer. The
    // others ask whether the value can be read as the type, so the text "10,20" is a point and
    // "TRUE" is a boolean in spite of its capitals. The whole text has to fit: three numbers are
    // no point, and the number 1 is not taken as a boolean.
    const Row rows[] = {
        {"text 1 is a string", RyExecLogic::EvalIsStrictlyAString,
         RyExecLogic::EvalIsNotStrictlyAString, RyValueOf(one_text.get()), true},
        {"text 1 is no integer", RyExecLogic::EvalIsStrictlyAnInteger,
         RyExecLogic::EvalIsNotStrictlyAnInteger, RyValueOf(one_text.get()), false},
        {"number 1 is an integer", RyExecLogic::EvalIsStrictlyAnInteger,
         RyExecLogic::EvalIsNotStrictlyAnInteger, RyValueOf(one.get()), true},
        {"1.5 is a real", RyExecLogic::EvalIsStrictlyAReal, RyExecLogic::EvalIsNotStrictlyAReal,
         RyValueOf(half.get()), true},
        {"null is nothing", RyExecLogic::EvalIsStrictlyNothing,
         RyExecLogic::EvalIsNotStrictlyNothing, kRyNull, true},
        {"TRUE is a boolean", RyExecLogic::EvalIsABoolean, RyExecLogic::EvalIsNotABoolean,
         RyValueOf(yes.get()), true},
        {"1 is no boolean", RyExecLogic::EvalIsABoolean, RyExecLogic::EvalIsNotABoolean,
         RyValueOf(one.get()), false},
        {"two numbers are a point", RyExecLogic::EvalIsAPoint, RyExecLogic::EvalIsNotAPoint,
         RyValueOf(point.get()), true},
        {"three numbers are no point", RyExecLogic::EvalIsAPoint, RyExecLogic::EvalIsNotAPoint,
         RyValueOf(three.get()), false},
        {"a colour name", RyExecLogic::EvalIsAColor, RyExecLogic::EvalIsNotAColor,
         RyValueOf(red.get()), true},
        {"a hexadecimal colour", RyExecLogic::EvalIsAColor, RyExecLogic::EvalIsNotAColor,
         RyValueOf(hex.get()), true},
        {"no colour", RyExecLogic::EvalIsAColor, RyExecLogic::EvalIsNotAColor,
         RyValueOf(nonsense.get()), false},
        {"four numbers are a rect", RyExecLogic::EvalIsARectangle, RyExecLogic::EvalIsNotARectangle,
         RyValueOf(rect.get()), true},
    };
    for (const Row &row : rows)
    {
        bool is = !row.answer, is_not = row.answer;
        row.is(context, row.value, is);
        row.is_not(context, row.value, is_not);
        EXPECT_EQ(is, row.answer) << row.name;
        EXPECT_EQ(is_not, !row.answer) << row.name;
    }
    bool number = false;
    RyExecLogic::EvalIsNumber(context, Text(u"1e3"), number);
    EXPECT_TRUE(number);
    // The exponent has no digits. The whole text must form a number, so the leading 1 is not
    // enough.
    RyExecLogic::EvalIsNumber(context, Text(u"1e"), number);
    EXPECT_FALSE(number);
    // Octal forms are read as decimal whatever convertOctals says.
    context.SetFlag(kRyExecFlagConvertOctals, true);
    // 9 is not an octal digit, so a reading in octal would have to refuse this text. The answer
    // true therefore shows that it was read in decimal with the flag set.
    RyExecLogic::EvalIsNumber(context, Text(u"019"), number);
    EXPECT_TRUE(number);
}

} // namespace
