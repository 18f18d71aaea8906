/*
 * Pins down how script values turn into one another: text, names, numbers, booleans, rectangles,
 * points, colors, arrays and the elements of option arrays. Values travel in two forms, as typed
 * RyExecValue slots whose conversion reports failure through the context's status, and as value
 * references whose conversion returns false. Loops that check Succeeded() build a new context for
 * each row, so one row's failure cannot show in the next. A string can also remember the number it
 * was read as, so the order of conversions on one string matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "exec_test_support.h"
#include "foundation/collections/array.h"
#include "foundation/collections/proper_list.h"
#include "foundation/collections/set.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "script/enum_tables.h"
#include "script/number_text.h"

namespace
{

using ExecConversionsTest = ExecTest;

// Adds a reference for the slot, because callers pass a value whose TestString owner is gone at
// the end of their statement. Without the retain the slot would outlive its string.
RyExecValue Held(RyValueRef value)
{
    RyExecValue slot;
    RyExecValueSetWithValueRef(slot, RyValueRetain(value));
    return slot;
}

TEST_F(ExecConversionsTest, TextToIntegerTags)
{
    struct Row
    {
        const char *text;
        bool octals;
        bool converts;
        int32_t integer;
    };
    // Empty text counts as 0 while a word fails. "010" is 10 or, with the octal flag, 8. Fractions
    // round to the nearest with halves away from zero, so "-1.5" gives -2, and values out of range
    // stop at the nearest limit.
    const Row rows[] = {
        {"", false, true, 0},
        {"abc", false, false, 0},
        {"010", false, true, 10},
        {"010", true, true, 8},
        {"1.7", false, true, 2},
        {"-1.5", false, true, -2},
        {"1e20", false, true, INT32_MAX},
        {"-1e20", false, true, INT32_MIN},
    };
    for (const Row &row : rows)
    {
        RyExecContext context;
        context.SetFlag(kRyExecFlagConvertOctals, row.octals);
        RyExecValue from = Held(RyValueOf(TestString(row.text).get()));
        RyExecValue to = RyExecValueEmpty();
        context.ConvertExecValue(from.type, from, kRyExecValueTypeInt, to);
        EXPECT_EQ(context.Succeeded(), row.converts) << row.text;
        // The target slot is compared only after a success; nothing is promised about its content
        // after a failure.
        if (row.converts)
        {
            EXPECT_EQ(to.int_value, row.integer) << row.text;
        }
    }
}

// Texts, names and numbers read as whole numbers, signed and not, round alike: to the
// nearest, halves away from zero, saturating, and below zero to 0 when unsigned.
TEST_F(ExecConversionsTest, TextsNamesAndNumbersRoundIntoIntegers)
{
    struct Row
    {
        const char *text;
        bool converts;
        int32_t integer;
        uint32_t unsigned_integer;
    };
    // "0x10" is read as hexadecimal without any flag being set. Text must be a number as a whole:
    // "3a" fails instead of giving its leading 3.
    const Row rows[] = {
        {"3", true, 3, 3},
        {"2.5", true, 3, 3},
        {"-2.5", true, -3, 0},
        {"-7", true, -7, 0},
        {"1e3", true, 1000, 1000},
        {"0x10", true, 16, 16},
        {"1e20", true, INT32_MAX, UINT32_MAX},
        {"-1e20", true, INT32_MIN, 0},
        {"", true, 0, 0},
        {"abc", false, 0, 0},
        {"3a", false, 0, 0},
    };
    for (const Row &row : rows)
    {
        RyExecContext context;
        RyOwned<RyString> text = TestString(row.text);
        RyOwned<RyName> name;
        ASSERT_TRUE(RyNameCreate(text, name.out()));
        std::vector<RyValueRef> forms = {RyValueOf(text.get()), RyValueOf(name.get())};
        RyOwned<RyNumber> number;
        // Text that is not a number has no number form, so the failing rows run with the string
        // and the name only.
        if (row.converts)
        {
            ASSERT_TRUE(context.ConvertToNumber(RyValueOf(text.get()), number.out())) << row.text;
            forms.push_back(RyValueOf(number.get()));
        }
        for (RyValueRef form : forms)
        {
            int32_t integer = 0;
            uint32_t unsigned_integer = 0;
            EXPECT_EQ(context.ConvertToInteger(form, integer), row.converts) << row.text;
            EXPECT_EQ(context.ConvertToUnsignedInteger(form, unsigned_integer), row.converts)
                << row.text;
            // Clears any error left pending by a refused conversion, so that the next form starts
            // afresh.
            RyErrorReset();
            if (!row.converts) continue;
            EXPECT_EQ(integer, row.integer) << row.text;
            EXPECT_EQ(unsigned_integer, row.unsigned_integer) << row.text;
        }
    }
}

// Both contexts read the same string object, the octal one first. If its 8 were remembered on the
// string, the plain context would find it there and return 8 instead of 10. Only the plain reading
// may therefore be stored.
TEST_F(ExecConversionsTest, OctalReadingIsNotCached)
{
    RyOwned<RyString> text = TestString("010");
    RyExecContext octal;
    octal.SetFlag(kRyExecFlagConvertOctals, true);
    RyOwned<RyNumber> number;
    ASSERT_TRUE(octal.ConvertToNumber(RyValueOf(text.get()), number.out()));
    EXPECT_EQ(RyNumberFetchAsReal(number), 8);
    double cached;
    // False here means that the string holds no number yet; the same call succeeds once the plain
    // context has read the text.
    EXPECT_FALSE(RyStringGetNumericValue(text, cached));
    RyExecContext plain;
    ASSERT_TRUE(plain.ConvertToNumber(RyValueOf(text.get()), number.out()));
    EXPECT_EQ(RyNumberFetchAsReal(number), 10);
    ASSERT_TRUE(RyStringGetNumericValue(text, cached));
    EXPECT_EQ(cached, 10);
}

TEST_F(ExecConversionsTest, RoundedTagsLeaveTheStringsDoubleAlone)
{
    struct Row
    {
        const char *text;
        int32_t integer;
        uint32_t unsigned_integer;
        double real;
    };
    // The double is asked for last, on the string that has just been rounded twice. If rounding
    // stored its result, "1.7" would come back as 2, and "-1.5" as -2 or 0.
    const Row rows[] = {{"1.7", 2, 2, 1.7}, {"-1.5", -2, 0, -1.5}};
    for (const Row &row : rows)
    {
        RyOwned<RyString> text = TestString(row.text);
        RyExecContext context;
        RyExecValue to = RyExecValueEmpty();
        context.ConvertStringToNumberTag(text, kRyExecValueTypeInt, to);
        EXPECT_EQ(to.int_value, row.integer) << row.text;
        context.ConvertStringToNumberTag(text, kRyExecValueTypeUInt, to);
        EXPECT_EQ(to.uint_value, row.unsigned_integer) << row.text;
        context.ConvertStringToNumberTag(text, kRyExecValueTypeDouble, to);
        EXPECT_EQ(to.number, row.real) << row.text;
        EXPECT_TRUE(context.Succeeded());
    }
}

// In C++ casting a NaN or an out-of-range double to an integer type is undefined, so the limits
// have to be chosen by comparison before the cast. A NaN is on neither side of a limit and so has
// no nearest value, which is why it fails.
TEST_F(ExecConversionsTest, DoublesSaturateIntoIntegerTagsAndNaNFails)
{
    struct Row
    {
        const char *name;
        double real;
        RyExecValueType to;
        bool converts;
        uint32_t bits;
    };
    const Row rows[] = {
        {"huge to int", 1e300, kRyExecValueTypeInt, true, uint32_t(INT32_MAX)},
        {"tiny to int", -1e300, kRyExecValueTypeInt, true, uint32_t(INT32_MIN)},
        {"huge to unsigned", 1e300, kRyExecValueTypeUInt, true, UINT32_MAX},
        {"negative to unsigned", -3, kRyExecValueTypeUInt, true, 0},
        {"nan to int", NAN, kRyExecValueTypeInt, false, 0},
        {"nan to unsigned", NAN, kRyExecValueTypeUInt, false, 0},
    };
    for (const Row &row : rows)
    {
        RyExecContext context;
        RyExecValue from = RyExecValueEmpty();
        from.number = row.real;
        from.type = kRyExecValueTypeDouble;
        RyExecValue to = RyExecValueEmpty();
        context.ConvertExecValue(from.type, from, row.to, to);
        EXPECT_EQ(context.Succeeded(), row.converts) << row.name;
        if (row.converts)
        {
            // Signed results are read through uint_value as well, which relies on both members
            // sharing storage. The rows therefore give signed limits as their unsigned bit
            // patterns.
            EXPECT_EQ(to.uint_value, row.bits) << row.name;
        }
    }
}

TEST_F(ExecConversionsTest, FormatRealUnderTheNumberFormat)
{
    struct Row
    {
        double real;
        uint16_t width, trailing, forced;
        const char *text;
    };
    // The width counts the whole printed text before zeros are cut: 2.0 with six decimals is
    // "2.000000", already eight characters, so no zeros are put in front, and cutting leaves "2",
    // or "2.00" with two decimals forced. Without decimals the same width pads to "00000002".
    // There 2.5 goes to the even 2, unlike the conversions to integers, which give 3. Small
    // negatives that print as zero lose their sign.
    const Row rows[] = {
        {3.5, 8, 6, 0, "3.5"},
        {2.0, 8, 6, 0, "2"},
        {1.0 / 3, 8, 6, 0, "0.333333"},
        {1e-7, 8, 6, 0, "0"},
        {1e20, 8, 6, 0, "100000000000000000000"},
        {-0.0000001, 8, 6, 0, "0"},
        {-1e-16, 8, 6, 0, "0"},
        {2, 8, 6, 2, "2.00"},
        {2.5, 8, 0, 0, "00000002"},
        {INFINITY, 8, 6, 0, "inf"},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyString> text;
        ASSERT_TRUE(RyFormatReal(row.real, row.width, row.trailing, row.forced, text.out()));
        EXPECT_EQ(Utf8(text), row.text) << row.real;
        double cached;
        // The formatted string already carries a number, without having been read by a context
        // first. Only its presence is checked, not its value.
        ASSERT_TRUE(RyStringGetNumericValue(text, cached));
    }
}

TEST_F(ExecConversionsTest, WholeNumbersPrintAsTheCLibraryPrintsThem)
{
    // The whole-number path against printf's "%0*.*f", the fraction's zeros and point cut and a
    // zero's sign dropped, as the general path does.
    const double kValues[] = {0.0,
                              -0.0,
                              1,
                              9,
                              10,
                              99,
                              100,
                              101,
                              12345,
                              -7,
                              -100,
                              65536,
                              1e15,
                              -1e15,
                              4294967296.,
                              9007199254740991.,
                              -9007199254740991.};
    // Widths on both sides of the printed lengths, so that padding both happens and does not. For
    // 12345 at width 8, no decimals give "00012345", but two decimals give "12345.00", which fills
    // the width and is cut to "12345".
    const uint16_t kWidths[] = {0, 1, 3, 8, 19, 25};
    const uint16_t kTrailings[] = {0, 2, 6};
    for (double value : kValues)
        for (uint16_t width : kWidths)
            for (uint16_t trailing : kTrailings)
            {
                // The longest value, -9007199254740991 with six decimals, takes 24 characters and
                // the widest format 25, so 64 leaves room. A larger width or value in the lists
                // needs this checked again.
                char printed[64];
                int length =
                    snprintf(printed, sizeof printed, "%0*.*f", int(width), int(trailing), value);
                ASSERT_GT(length, 0);
                std::string expected(printed, size_t(length));
                // Dropping everything from the point on is right only because each value is whole
                // and its decimals are zeros. With no decimals printf writes no point, and erase
                // would throw on the failed search, hence the condition.
                if (trailing != 0) expected.erase(expected.find('.'));
                // A minus followed by nothing but zeros is a negative zero. At width 3 without
                // decimals, -0.0 prints as "-00" and becomes "00", one short of the width; "-07"
                // keeps its sign because of the 7.
                if (expected[0] == '-' && expected.find_first_not_of('0', 1) == std::string::npos)
                    expected.erase(0, 1);
                RyOwned<RyString> text;
                ASSERT_TRUE(RyFormatReal(value, width, trailing, 0, text.out()));
                EXPECT_EQ(Utf8(text), expected) << value << " " << width << " " << trailing;
            }
}

TEST_F(ExecConversionsTest, FormatRealSizesItsOutputForTheWidestFormat)
{
    RyOwned<RyString> text;
    // 65535 is the largest value each 16-bit setting can hold. The number itself takes 65538
    // characters, more than the width, so no padding is added and the text starts with its sign
    // and digits.
    ASSERT_TRUE(RyFormatReal(-1.25, 65535, 65535, 65535, text.out()));
    std::string printed = Utf8(text);
    // "-1." and every forced decimal.
    EXPECT_EQ(printed.size(), 3 + 65535u);
    EXPECT_EQ(printed.substr(0, 6), "-1.250");
    // Without decimals the width alone decides the length, so padding zeros fill the text up to
    // 65535 characters.
    ASSERT_TRUE(RyFormatReal(1.5, 65535, 0, 0, text.out()));
    EXPECT_EQ(Utf8(text).size(), 65535u);
}

TEST_F(ExecConversionsTest, OnlyTrueAndFalseAreBooleans)
{
    struct Row
    {
        RyValueRef value;
        bool converts;
        bool flag;
    };
    // The rows hold bare references, so the strings need owners that live until the loop is done.
    RyOwned<RyString> upper = TestString("TRUE"), lower = TestString("false"),
                      yes = TestString("yes"), one = TestString("1");
    // Letter case does not matter, but nothing except the two words and the boolean values counts:
    // "yes", "1", the empty text and the number 1 are refused rather than read as true or false.
    const Row rows[] = {
        {RyValueOf(upper.get()), true, true},
        {RyValueOf(lower.get()), true, false},
        {RyValueOf(yes.get()), false, false},
        {RyValueOf(one.get()), false, false},
        {RyValueOf(kRyEmptyString), false, false},
        {RyValueOf(kRyOne), false, false},
        {kRyTrue, true, true},
    };
    for (const Row &row : rows)
    {
        RyExecContext context;
        bool flag = false;
        EXPECT_EQ(context.ConvertToBool(row.value, flag), row.converts);
        if (row.converts)
        {
            EXPECT_EQ(flag, row.flag);
        }
    }
    RyExecContext context;
    RyOwned<RyNumber> number;
    // The refusal goes both ways: true does not become 1.
    EXPECT_FALSE(context.ConvertToNumber(kRyTrue, number.out()));
}

TEST_F(ExecConversionsTest, GeometryFromAndToText)
{
    RyExecContext context;
    RyRectangle rectangle;
    // The text gives left, top, right and bottom. Here right 5 lies before left 10 and bottom 5
    // above top 20, so the differences are negative; the corner stays where it is and each side
    // becomes 1.
    ASSERT_TRUE(context.ConvertToRectangle(RyValueOf(TestString("10,20,5,5").get()), rectangle));
    EXPECT_EQ(rectangle.x, 10);
    EXPECT_EQ(rectangle.y, 20);
    EXPECT_EQ(rectangle.width, 1);
    EXPECT_EQ(rectangle.height, 1);
    RyPoint point;
    // Blanks around each number are ignored, but there must be exactly two numbers, as the
    // refusals below show.
    EXPECT_TRUE(context.ConvertToPoint(RyValueOf(TestString(" 3 , -4 ").get()), point));
    EXPECT_EQ(point.x, 3);
    EXPECT_EQ(point.y, -4);
    EXPECT_FALSE(context.ConvertToPoint(RyValueOf(TestString("3,4,5").get()), point));
    EXPECT_FALSE(context.ConvertToPoint(RyValueOf(TestString("3").get()), point));

    RyExecValue color = RyExecValueEmpty();
    // Components have 16 bits in memory and 8 in text. Writing keeps the high byte: 32768 >> 8 is
    // 128.
    color.color = {65535, 32768, 0};
    color.type = kRyExecValueTypeColor;
    RyOwned<RyValue> text;
    context.ConvertExecValueToValue(color.type, color, text.out());
    EXPECT_EQ(Utf8(RyValueAs<RyString>(text.get())), "255,128,0");
    RyColor parsed;
    ASSERT_TRUE(context.ConvertToColor(text, parsed));
    // Only the high bytes can be compared after a round trip. The green 32768 is written as 128
    // and read back as 128 * 257 = 32896, so the low byte differs.
    EXPECT_EQ(parsed.red >> 8, 255);
    EXPECT_EQ(parsed.green >> 8, 128);
    ASSERT_TRUE(context.ConvertToColor(RyValueOf(TestString("#FF8000").get()), parsed));
    EXPECT_EQ(parsed.green >> 8, 128);
    // Components are not clamped: each is taken times 257 in 16 bits.
    ASSERT_TRUE(context.ConvertToColor(RyValueOf(TestString("256,0,0").get()), parsed));
    // 256 * 257 is 65792, which leaves 256 after the wrap at 65536, so a component just past 255
    // comes out nearly black instead of full.
    EXPECT_EQ(parsed.red, 256);
    ASSERT_TRUE(context.ConvertToColor(RyValueOf(TestString("navy").get()), parsed));
    EXPECT_EQ(parsed.blue, 128 * 257);
    EXPECT_FALSE(context.ConvertToColor(RyValueOf(TestString("1,2").get()), parsed));
}

// A coordinate past the 16-bit range stops at the range's end, never wrapping round to the
// other side.
TEST_F(ExecConversionsTest, RectanglesAndPointsPastSixteenBitsStopAtTheEnd)
{
    struct Row
    {
        const char *text;
        int16_t left, top, right, bottom;
    };
    // The parser returns the four sides as written, each limited by itself. The third row keeps
    // its right side 1 to the left of 32767; unlike ConvertToRectangle, nothing here enforces a
    // smallest size.
    const Row rows[] = {
        {"40000,0,50000,10", 32767, 0, 32767, 10},
        {"-40000,-32769,0,32768", -32768, -32768, 0, 32767},
        {"32767,-32768,1,2", 32767, -32768, 1, 2},
        {"0,0,100000,-100000", 0, 0, 32767, -32768},
    };
    for (const Row &row : rows)
    {
        int16_t sides[4] = {};
        ASSERT_TRUE(RyParseRectangle(TestString(row.text), sides)) << row.text;
        EXPECT_EQ(sides[0], row.left) << row.text;
        EXPECT_EQ(sides[1], row.top) << row.text;
        EXPECT_EQ(sides[2], row.right) << row.text;
        EXPECT_EQ(sides[3], row.bottom) << row.text;
    }
    int16_t x = 0, y = 0;
    ASSERT_TRUE(RyParsePoint(TestString("40000,-40000"), x, y));
    EXPECT_EQ(x, 32767);
    EXPECT_EQ(y, -32768);
    RyExecContext context;
    RyRectangle rectangle;
    // The sides are limited before they are subtracted: the right side 40000 becomes 32767, and
    // less the left side 0 this is the width.
    ASSERT_TRUE(context.ConvertToRectangle(RyValueOf(TestString("0,0,40000,10").get()), rectangle));
    EXPECT_EQ(rectangle.width, 32767);
}

TEST_F(ExecConversionsTest, ArraysFromOtherValues)
{
    RyExecContext context;
    RyOwned<RyArray> array;
    // The last argument makes the conversion strict. Without it a text that is no array becomes an
    // empty array; with it the text is refused, except for the empty text, which is taken as an
    // empty array either way.
    ASSERT_TRUE(context.ConvertToArray(RyValueOf(TestString("abc").get()), array.out(), false));
    EXPECT_TRUE(RyArrayIsEmpty(array));
    EXPECT_FALSE(context.ConvertToArray(RyValueOf(TestString("abc").get()), array.out(), true));
    ASSERT_TRUE(context.ConvertToArray(RyValueOf(kRyEmptyString), array.out(), true));
    // Being lenient covers text only so far: a set is refused even without the strict argument,
    // and so is the list below that holds a boolean.
    EXPECT_FALSE(context.ConvertToArray(RyValueOf(kRyEmptySet), array.out(), false));
    RyOwned<RyProperList> list;
    ASSERT_TRUE(RyProperListCreateMutable(list.out()));
    ASSERT_TRUE(RyProperListPushElementOntoBack(list, kRyTrue));
    EXPECT_FALSE(context.ConvertToArray(RyValueOf(list.get()), array.out(), false));
}

TEST_F(ExecConversionsTest, ForceToNumberOrArray)
{
    RyExecContext context;
    RyExecValue text = Held(RyValueOf(TestString(" 12 ").get()));
    // Converts inside the slot: the string is replaced by a double and the type changes with it.
    // Blanks around the number are ignored.
    ASSERT_TRUE(context.ForceToNumberOrArray(text));
    EXPECT_EQ(text.type, kRyExecValueTypeDouble);
    EXPECT_EQ(text.number, 12);
    // An empty slot counts as the number 0, just as empty text does.
    RyExecValue none = RyExecValueEmpty();
    ASSERT_TRUE(context.ForceToNumberOrArray(none));
    EXPECT_EQ(none.number, 0);
    RyExecValue word = Held(RyValueOf(TestString("x").get()));
    EXPECT_FALSE(context.ForceToNumberOrArray(word));
    // A refused value stays in its slot, so the reference taken by Held still has to be released
    // here.
    RyExecValueRelease(word);
    RyExecValue flag = RyExecValueEmpty();
    flag.flag = true;
    flag.type = kRyExecValueTypeBool;
    // A boolean slot is no more a number than kRyTrue is for ConvertToNumber.
    EXPECT_FALSE(context.ForceToNumberOrArray(flag));
}

} // namespace

namespace
{

TEST_F(ExecConversionsTest, OptionElements)
{
    RyExecContext context;
    RyOwned<RyArray> options;
    ASSERT_TRUE(RyArrayCreateMutable(options.out()));
    RyOwned<RyName> flag, count, missing;
    ASSERT_TRUE(RyNameCreateWithNativeChars("Flag", 4, flag.out()));
    ASSERT_TRUE(RyNameCreateWithNativeChars("count", 5, count.out()));
    ASSERT_TRUE(RyNameCreateWithNativeChars("missing", 7, missing.out()));
    ASSERT_TRUE(RyArrayStoreValue(options, false, flag, RyValueOf(TestString("true").get())));
    ASSERT_TRUE(RyArrayStoreValue(options, false, count, RyValueOf(TestString("2.6").get())));
    RyOwned<RyValue> boolean;
    ASSERT_TRUE(context.CopyElementAsBoolean(options, flag, false, boolean.out()));
    // Compares pointers, which works because the boolean handed out is the shared kRyTrue value
    // itself and not an equal copy.
    EXPECT_EQ(boolean.get(), kRyTrue);
    // The plain calls fail on a missing key. The optional ones succeed and hand out a default
    // instead: false here, the empty text further down.
    EXPECT_FALSE(context.CopyElementAsBoolean(options, missing, false, boolean.out()));
    ASSERT_TRUE(context.CopyOptionalElementAsBoolean(options, missing, false, boolean.out()));
    EXPECT_EQ(boolean.get(), kRyFalse);
    int32_t integer;
    // Elements go through the same rounding as other text, so "2.6" gives 3, while the word "true"
    // under the other key is no integer.
    ASSERT_TRUE(context.CopyElementAsInteger(options, count, false, integer));
    EXPECT_EQ(integer, 3);
    EXPECT_FALSE(context.CopyElementAsInteger(options, flag, false, integer));
    RyOwned<RyString> text;
    ASSERT_TRUE(context.CopyOptionalElementAsString(options, missing, false, text.out()));
    EXPECT_EQ(Utf8(text), "");
}

// Lines split at each line feed, empty ones kept; no text and a missing optional key give no
// lines.
TEST_F(ExecConversionsTest, OptionElementsAsLines)
{
    RyExecContext context;
    RyOwned<RyArray> options;
    ASSERT_TRUE(RyArrayCreateMutable(options.out()));
    struct Row
    {
        const char *name;
        const char *text;
        std::vector<std::string> lines;
    } rows[] = {
        {"one line", "a", {"a"}},
        {"an empty line between", "a\n\nb", {"a", "", "b"}},
        {"a last line feed", "a\n", {"a", ""}},
        {"no text", "", {}},
    };
    RyOwned<RyName> key;
    ASSERT_TRUE(RyNameCreateWithNativeChars("lines", 5, key.out()));
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Each row stores under the same key, so its text replaces the previous row's.
        ASSERT_TRUE(RyArrayStoreValue(options, false, key, RyValueOf(TestString(row.text).get())));
        RyOwned<RyArray> lines;
        ASSERT_TRUE(context.CopyElementAsLines(options, key, false, lines.out()));
        // Stops the test on a wrong count, so the loop below asks only for elements that exist.
        ASSERT_EQ(RyArrayGetCount(lines), row.lines.size());
        for (size_t i = 0; i < row.lines.size(); i++)
        {
            RyValueRef line;
            // The lines are keyed from 1 in the array, while the expected ones are counted from 0.
            ASSERT_TRUE(RyArrayFetchValueAtIndex(lines, int32_t(i + 1), line));
            RyOwned<RyString> text;
            ASSERT_TRUE(context.ConvertToString(line, text.out()));
            EXPECT_EQ(Utf8(text), row.lines[i]);
        }
    }
    RyOwned<RyName> missing;
    ASSERT_TRUE(RyNameCreateWithNativeChars("missing", 7, missing.out()));
    RyOwned<RyArray> lines;
    EXPECT_FALSE(context.CopyElementAsLines(options, missing, false, lines.out()));
    ASSERT_TRUE(context.CopyOptionalElementAsLines(options, missing, false, lines.out()));
    EXPECT_EQ(RyArrayGetCount(lines), 0u);
}

} // namespace
