// The numbers family through the VM: an assembled module calls the arithmetic, math, math
// foundation, bitwise and logic handlers the way compiled code does, with out values, in-out
// targets and answered results, and their errors reach the caller.
#include <cmath>
#include <cstring>
#include <utility>

#include "foundation/collections/proper_list.h"
#include "foundation/values/number.h"
#include "vm/tests/vm_test_support.h"

namespace
{

class LibraryNumbersTest : public ModuleTest
{
  protected:
    void SetUp() override { m_module = LoadUsable(FixtureText("library_numbers.vma")); }

    // The arguments are held by the caller's temporaries for the length of the call.
    bool Run(const char *handler, std::vector<RyValueRef> arguments, RyOwned<RyValue> &r_result)
    {
        return Call(m_module, handler, std::move(arguments), r_result);
    }

    RyScriptModuleRef m_module = nullptr;
};

// As the function returns a value, a failed creation can only be recorded with EXPECT, not stop
// the test. An empty vector is valid and feeds the empty-list case of "Minimum".
RyOwned<RyValue> List(std::vector<RyValueRef> elements)
{
    RyProperListRef list = nullptr;
    EXPECT_TRUE(RyProperListCreate(elements.data(), uint32_t(elements.size()), list));
    return RyOwned<RyValue>(RyValueOf(list));
}

// Serves the handlers that take two integers. In a row that sets `error`, the answer is written as
// 0 and is not compared.
struct Row
{
    const char *name;
    const char *handler;
    int32_t left, right;
    // The answer, or the message of the error raised when `error` is set.
    int32_t answer;
    const char *error;
};

// The limits come from 32-bit signed integers. INT_MIN over -1 would be 2147483648, one above the
// maximum, and raises an error, while INT_MIN mod -1 is simply 0. Shifting 1 left by 31 overflows
// for the same reason, yet -1 shifted by 31 is exactly INT32_MIN and fits. Zero can be shifted any
// distance shown here, and a right shift past the width keeps the sign, so -8 by 40 gives -1.
TEST_F(LibraryNumbersTest, IntegerOperatorsAnswerOrRaise)
{
    // Wrapping maps a positive number into 1 up to the divisor: 7 stays 7, and 8 becomes (8 - 1) %
    // 7 + 1 = 1. Negative numbers wrap by magnitude and keep their sign, so -4 wrap 3 is -((4 - 1)
    // % 3 + 1) = -1. Zero stays 0. Division and mod truncate toward zero, giving -7 over 2 = -3
    // and -7 mod 3 = -1.
    const Row rows[] = {
        {"7 wrap 7", "IntegerWrap", 7, 7, 7, nullptr},
        {"8 wrap 7", "IntegerWrap", 8, 7, 1, nullptr},
        {"0 wrap 7", "IntegerWrap", 0, 7, 0, nullptr},
        {"-1 wrap 3", "IntegerWrap", -1, 3, -1, nullptr},
        {"-4 wrap 3", "IntegerWrap", -4, 3, -1, nullptr},
        {"wrap by zero", "IntegerWrap", 5, 0, 0, "division by zero"},
        {"-7 mod 3", "IntegerMod", -7, 3, -1, nullptr},
        {"mod by zero", "IntegerMod", 5, 0, 0, "division by zero"},
        {"INT_MIN mod -1", "IntegerMod", INT32_MIN, -1, 0, nullptr},
        {"division truncates", "IntegerOver", -7, 2, -3, nullptr},
        {"division by zero", "IntegerOver", 5, 0, 0, "division by zero"},
        {"INT_MIN over -1", "IntegerOver", INT32_MIN, -1, 0, "integer overflow"},
        {"a statement twice", "AddTwice", 40, 1, 42, nullptr},
        {"a statement past the top", "AddTwice", INT32_MAX - 1, 1, 0, "integer overflow"},
        {"1 shifted left by 30", "Shifted", 1, 30, 1 << 30, nullptr},
        {"1 shifted left by 31", "Shifted", 1, 31, 0, "overflow in bitwise operation"},
        {"1 shifted left by 40", "Shifted", 1, 40, 0, "overflow in bitwise operation"},
        {"0 shifted left by 40", "Shifted", 0, 40, 0, nullptr},
        {"-1 shifted left by 31", "Shifted", -1, 31, INT32_MIN, nullptr},
        {"-8 shifted right by 1", "ShiftedRight", -8, 1, -4, nullptr},
        {"-8 shifted right by 40", "ShiftedRight", -8, 40, -1, nullptr},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyOwned<RyValue> result;
        bool ok = Run(row.handler, {Integer(row.left), Integer(row.right)}, result);
        if (row.error == nullptr)
        {
            // The streamed part is evaluated only when the assertion fails, so the error is taken
            // only if there is one to report.
            ASSERT_TRUE(ok) << TakeErrorMessage();
            EXPECT_EQ(IntegerOf(result), row.answer);
        }
        else
        {
            EXPECT_FALSE(ok);
            EXPECT_EQ(TakeErrorMessage(), row.error);
        }
    }
}

TEST_F(LibraryNumbersTest, MathHandlersAnswerRealsAndRaiseTheDomainError)
{
    RyOwned<RyValue> result;
    ASSERT_TRUE(Run("ThePi", {}, result));
    double pi = RealOf(result);
    uint64_t bits;
    // Copies the bytes so that the double can be compared bit for bit. The constant is the double
    // nearest to pi, and even its closest neighbour would fail.
    std::memcpy(&bits, &pi, sizeof bits);
    EXPECT_EQ(bits, 0x400921FB54442D18u);

    ASSERT_TRUE(Run("Root", {Real(-1)}, result)) << TakeErrorMessage();
    // NaN is unequal to itself, so an equality check could not pass here. The square root of -1
    // succeeds with NaN, whereas the logarithm of -1 below raises an error.
    EXPECT_TRUE(std::isnan(RealOf(result)));

    EXPECT_FALSE(Run("Logarithm", {Real(-1)}, result));
    CaughtError error = TakeError();
    EXPECT_EQ(error.type, "com.vantrel.math.DomainError");
    EXPECT_EQ(error.message, "mathematical function domain error");

    // Halves round away from zero. Adding 0.5 and taking the floor would give 0 for -0.5 and -2
    // for -2.5, so the negative rows tell the two methods apart.
    const std::pair<double, double> roundings[] = {{-0.5, -1}, {0.49999, 0}, {2.5, 3}, {-2.5, -3}};
    for (auto [x, rounded] : roundings)
    {
        ASSERT_TRUE(Run("Rounded", {Real(x)}, result)) << x;
        EXPECT_EQ(RealOf(result), rounded) << x;
    }
}

TEST_F(LibraryNumbersTest, ListsAndTextBecomeNumbersOrNothing)
{
    RyOwned<RyValue> result;
    ASSERT_TRUE(Run("Minimum", {List({Integer(3), Integer(1), Integer(1)})}, result));
    // The minimum comes back as a real even though the list holds integers.
    EXPECT_TRUE(RyNumberIsReal(RyValueAs<RyNumber>(result)));
    EXPECT_EQ(RealOf(result), 1);
    EXPECT_FALSE(Run("Minimum", {List({})}, result));
    EXPECT_EQ(TakeErrorMessage(), "list must be non-empty");
    EXPECT_FALSE(Run("Minimum", {List({Integer(1), String("2")})}, result));
    EXPECT_EQ(TakeErrorMessage(), "list must be numeric");

    ASSERT_TRUE(Run("ParsedNumber", {String("abc")}, result));
    // Text that is not a number answers null without raising an error. The list form does the same
    // for each element, keeping its place, but raises an error when an element is not a string at
    // all.
    EXPECT_EQ(result.get(), kRyNull);
    ASSERT_TRUE(Run("ParsedNumber", {String("2.5")}, result));
    EXPECT_EQ(RealOf(result), 2.5);
    EXPECT_FALSE(Run("ParsedList", {List({String("1"), Integer(2)})}, result));
    EXPECT_EQ(TakeErrorMessage(), "not a list of string");
    ASSERT_TRUE(Run("ParsedList", {List({String("1"), String("x")})}, result));
    RyProperListRef parsed = RyValueAs<RyProperList>(result);
    ASSERT_EQ(RyProperListGetLength(parsed), 2u);
    EXPECT_EQ(RealOf(RyProperListFetchElementAtIndex(parsed, 0)), 1);
    EXPECT_EQ(RyProperListFetchElementAtIndex(parsed, 1), kRyNull);

    // A real's text remembers the real, so parsing it again loses nothing to "%g".
    ASSERT_TRUE(Run("Formatted", {Real(0.1 + 0.2)}, result));
    EXPECT_EQ(StringOf(result), "0.3");
    RyOwned<RyValue> again;
    // The string from the previous call must be passed itself, since a new string with the text
    // "0.3" would parse to a different double. The separate `again` leaves `result` untouched
    // while it serves as the argument.
    ASSERT_TRUE(Run("ParsedNumber", {result.get()}, again));
    EXPECT_EQ(RealOf(again), 0.1 + 0.2);
    ASSERT_TRUE(Run("Formatted", {Integer(-12)}, result));
    EXPECT_EQ(StringOf(result), "-12");

    ASSERT_TRUE(Run("Square", {Integer(12)}, result));
    EXPECT_EQ(RealOf(result), 144);
    // Letter case does not matter for the words accepted, but "yes" is not one of them and answers
    // null.
    ASSERT_TRUE(Run("ParsedBool", {String("TRUE")}, result));
    EXPECT_EQ(result.get(), RyValueOf(kRyTrue));
    ASSERT_TRUE(Run("ParsedBool", {String("yes")}, result));
    EXPECT_EQ(result.get(), kRyNull);
}

TEST_F(LibraryNumbersTest, BaseConversionReadsAnyTextOrRefusesIt)
{
    // Digits are read in either case and the sign comes first. Hexadecimal 80000000 is 2147483648,
    // so it fits only when negative, as INT32_MIN. The positive form still fits 32 unsigned bits
    // and raises the plain overflow message, while 100000000 needs a 33rd bit and shares its
    // message with bad characters, empty text and a lone sign. Bases 1 and 33 lie just outside the
    // accepted range of 2 to 32.
    struct BaseRow
    {
        const char *text;
        int32_t base;
        int32_t answer;
        const char *error;
    } rows[] = {
        {"ff", 16, 255, nullptr},
        {"-FF", 16, -255, nullptr},
        {"-80000000", 16, INT32_MIN, nullptr},
        {"80000000", 16, 0, "integer overflow"},
        {"fg", 16, 0, "integer overflow, or invalid character in source"},
        {"100000000", 16, 0, "integer overflow, or invalid character in source"},
        {"", 10, 0, "integer overflow, or invalid character in source"},
        {"-", 10, 0, "integer overflow, or invalid character in source"},
        {"10", 33, 0, "source base must be between 2 and 32"},
        {"10", 1, 0, "source base must be between 2 and 32"},
    };
    for (const BaseRow &row : rows)
    {
        SCOPED_TRACE(row.text);
        RyOwned<RyValue> result;
        bool ok = Run("FromBaseOf", {String(row.text), Integer(row.base)}, result);
        if (row.error == nullptr)
        {
            ASSERT_TRUE(ok) << TakeErrorMessage();
            EXPECT_EQ(IntegerOf(result), row.answer);
        }
        else
        {
            EXPECT_FALSE(ok);
            EXPECT_EQ(TakeErrorMessage(), row.error);
        }
    }
}

} // namespace
