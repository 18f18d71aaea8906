/*
 * Checks how text turns into integers, reals and booleans, and what is left over when a number
 * ends early. Tables of rows feed the converters, and the loops compare the success flag first and
 * the value just where success is expected. The real table sends its bytes through both a string
 * and a data value, and the UTF-16 table builds each string in two ways, so the outcome cannot
 * depend on the form of the input. Several output variables start from a value the row does not
 * expect, which exposes a converter that leaves them alone.
 */
#include <clocale>
#include <cmath>
#include <string>

#include "foundation/collections/data.h"
#include "foundation/text/text_number.h"
#include "foundation/values/error.h"
#include "test_support.h"

namespace
{

// The span borrows the bytes of the string, so the string must outlive it and must not be changed
// while the span is in use.
RyCharSpan SpanOf(const std::string &text)
{
    return {text.data(), text.size()};
}

// Goes straight to the Unicode constructor, to give a second form of string beside the one from
// MakeString. The check is an EXPECT because a fatal ASSERT cannot be used in a function that
// returns a value.
RyOwned<RyString> MakeUnicode(const std::u16string &text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateUnicodeWithChars(text.data(), uint32_t(text.size()), string.out()));
    return string;
}

} // namespace

TEST(TextToNumberInteger, ScansTheIntegerAndReportsTheRest)
{
    struct ScanCase
    {
        std::string text;
        // Ends the number when it is met, and is consumed with the white space on both sides: "12
        // ,  34" with ',' gives 12 and leaves "34". Zero means no such character, and then "12,34"
        // is no integer.
        char stop;
        // Accepts a fraction and rounds halves away from zero: 12.5 gives 13, -12.5 gives -13 and
        // 12.49 gives 12. Without it a fraction may hold nothing but zeros.
        bool rounding;
        // Reads a leading zero as base 8, so "010" is 8. A digit that is not octal turns the
        // number back to decimal: "09" is 9.
        bool octals;
        bool done;
        int32_t value;
        std::string rest;
    };
    // The limits are probed from both sides. Octal 17777777777 is 2147483647 and passes, while
    // 20000000000 is one more and fails. With rounding, 2147483646.5 rounds up to the largest
    // integer, but 2147483647.5 would round past it and fails. The stop character also wins over a
    // hexadecimal digit: "0x1a2" with stop 'a' gives 1 and leaves "2".
    const ScanCase cases[] = {
        {"  42  ", 0, false, false, true, 42, ""},
        {"4 2", 0, false, false, true, 4, "2"},
        {"-17", 0, false, false, true, -17, ""},
        {"+17", 0, false, false, true, 17, ""},
        {"12,34", ',', false, false, true, 12, "34"},
        {"12 ,  34", ',', false, false, true, 12, "34"},
        {"12,34", 0, false, false, false, 0, ""},
        {"010", 0, false, true, true, 8, ""},
        {"09", 0, false, true, true, 9, ""},
        {"0", 0, false, true, true, 0, ""},
        {"010", 0, false, false, true, 10, ""},
        {"0x1F", 0, false, false, true, 31, ""},
        {"-0X1f", 0, false, false, true, -31, ""},
        {"0x7FFFFFFF", 0, false, false, true, 2147483647, ""},
        {"-0x80000000", 0, false, false, true, INT32_MIN, ""},
        // Hexadecimal does not wrap: too large is no integer at all.
        {"0xFFFFFFFF", 0, false, false, false, 0, ""},
        {"0x", 0, false, false, false, 0, ""},
        {"0x ", 0, false, false, false, 0, ""},
        {"0x1a2", 'a', false, false, true, 1, "2"},
        // Every value that fits in 32 bits is an integer, up to the very top of the range.
        {"2147483640", 0, false, false, true, 2147483640, ""},
        {"2147483559", 0, false, false, true, 2147483559, ""},
        {"2147483639", 0, false, false, true, 2147483639, ""},
        {"2147483569", 0, false, false, true, 2147483569, ""},
        {"2147483647", 0, false, false, true, 2147483647, ""},
        {"-2147483648", 0, false, false, true, INT32_MIN, ""},
        {"2147483648", 0, false, false, false, 0, ""},
        {"-2147483649", 0, false, false, false, 0, ""},
        {"017777777777", 0, false, true, true, 2147483647, ""},
        {"020000000000", 0, false, true, false, 0, ""},
        {"12.000", 0, false, false, true, 12, ""},
        {"12.", 0, false, false, true, 12, ""},
        {"12.0,5", ',', false, false, true, 12, "5"},
        {"12.0 5", 0, false, false, true, 12, "5"},
        {"12.0x", 0, false, false, false, 0, ""},
        {"12.5", 0, false, false, false, 0, ""},
        {"12.5", 0, true, false, true, 13, ""},
        {"12.49", 0, true, false, true, 12, ""},
        {"-12.5", 0, true, false, true, -13, ""},
        {".5", 0, true, false, true, 1, ""},
        {"12.;", ';', true, false, true, 12, ""},
        {"2147483646.5", 0, true, false, true, 2147483647, ""},
        {"2147483647.5", 0, true, false, false, 0, ""},
        {"1e3", 0, false, false, false, 0, ""},
        // A number needs a digit.
        {".", 0, false, false, false, 0, ""},
        {"-.", 0, false, false, false, 0, ""},
        {". ", 0, false, false, false, 0, ""},
        {"- ", 0, false, false, false, 0, ""},
        {",", ',', false, false, false, 0, ""},
        {"-", 0, false, false, false, 0, ""},
        {"   ", 0, false, false, false, 0, ""},
        {"", 0, false, false, false, 0, ""},
    };
    for (const ScanCase &c : cases)
    {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" stop '" << c.stop << "' rounding "
                                        << c.rounding << " octals " << c.octals);
        RyCharSpan span = SpanOf(c.text);
        // Starts as the opposite of the expected answer, so a scan that never sets it fails the
        // row.
        bool done = !c.done;
        RyCharSpan rest{};
        int32_t value =
            RyTypeConvertStringSpanToInteger(span, c.stop, c.rounding, c.octals, done, rest);
        // A wrong flag ends the whole test here, because the value and the rest would mean nothing
        // after it.
        ASSERT_EQ(done, c.done);
        if (!done) continue;
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(std::string(rest.chars, rest.length), c.rest);
        // The rest must be a tail of the input itself and not a copy. Even when it is empty it has
        // to point at the end of the input, as it does for "  42  ".
        EXPECT_EQ(rest.chars + rest.length, span.chars + span.length);
    }
}

TEST(TextToNumberReal, ConvertsTextAndData)
{
    struct RealCase
    {
        std::string text;
        bool octals;
        bool success;
        double value;
    };
    // Unlike the integer scan, 0xFFFFFFFF is accepted here, and a number too large for a double
    // succeeds as infinity. A decimal point rules out octal, so "010.5" is 10.5 even with octals
    // on. The length given for "1.5\0" keeps the NUL in the text, which then makes it invalid. In
    // the last two rows "1.5" and 381 zeros make 384 characters, which pass, and one more zero
    // makes 385, which fail.
    const RealCase cases[] = {
        {" 42 ", false, true, 42},
        {"4 2", false, false, 0},
        {"1.5e3", false, true, 1500},
        {"1.5 ", false, true, 1.5},
        {"1.5 x", false, false, 0},
        {"-.5", false, true, -0.5},
        {"1+2", false, false, 0},
        {"+-2", false, false, 0},
        {"0x1F", false, true, 31},
        {"0xFFFFFFFF", false, true, 4294967295.0},
        {"0x", false, false, 0},
        {"0xg", false, false, 0},
        {"1x", false, false, 0},
        {"2147483639", false, true, 2147483639},
        {"2147483648", false, true, 2147483648.0},
        {"1e999", false, true, HUGE_VAL},
        {"010", true, true, 8},
        {"010", false, true, 10},
        {"010.5", true, true, 10.5},
        {".", false, false, 0},
        {"", false, false, 0},
        {"   ", false, false, 0},
        {std::string("1.5\0", 4), false, false, 0},
        // The limit counts what follows the leading white space.
        {"   1.5" + std::string(381, '0'), false, true, 1.5},
        {"   1.5" + std::string(382, '0'), false, false, 0},
    };
    for (const RealCase &c : cases)
    {
        // Cut to 20 characters because the last rows are several hundred long.
        SCOPED_TRACE(testing::Message() << '"' << c.text.substr(0, 20) << "\" octals " << c.octals);
        double value = -1;
        EXPECT_EQ(RyTypeConvertStringToReal(MakeNative(c.text), c.octals, value), c.success);
        if (c.success)
        {
            EXPECT_EQ(value, c.value);
        }

        RyOwned<RyData> data;
        ASSERT_TRUE(RyDataCreateWithBytes(c.text.data(), uint32_t(c.text.size()), data.out()));
        // Reset so that the result of the string conversion cannot pass for that of the data
        // conversion.
        value = -1;
        EXPECT_EQ(RyTypeConvertDataToReal(data, c.octals, value), c.success);
        if (c.success)
        {
            EXPECT_EQ(value, c.value);
        }
        // Text that is no number is an ordinary answer: the false return reports it and no error
        // may be left pending.
        EXPECT_FALSE(RyErrorIsPending());
    }
}

TEST(TextToNumberReal, TheSpanAdvancesPastTheNumber)
{
    std::string text = " 2.5  ";
    RyCharSpan span = SpanOf(text);
    bool success = false;
    // The span is taken by reference and moved forward. White space after the number is consumed
    // too, so nothing remains of " 2.5  ".
    EXPECT_EQ(RyTypeConvertStringSpanToReal(span, false, success), 2.5);
    EXPECT_TRUE(success);
    EXPECT_EQ(span.length, 0u);
    EXPECT_EQ(span.chars, text.data() + text.size());

    text = "7 8";
    // Assigning to the text may move or overwrite its bytes, so the span has to be taken again.
    span = SpanOf(text);
    RyTypeConvertStringSpanToReal(span, false, success);
    EXPECT_FALSE(success);
    // On failure the span stops at the first character that could not belong to the number, past
    // the "7" and the space.
    EXPECT_EQ(std::string(span.chars, span.length), "8");
}

TEST(TextToNumberReal, ThePointIsTheDecimalSeparatorInEveryLocale)
{
    // Passing null only asks for the current locale. The answer is copied because a later
    // setlocale call may overwrite the string it points to.
    std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    bool switched = false;
    // Locale names differ between systems, so the first one that can be set is used. A failed
    // attempt leaves the locale as it was.
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "fr_FR"})
        if ((switched = std::setlocale(LC_NUMERIC, name) != nullptr)) break;
    if (!switched) GTEST_SKIP() << "no locale with a comma decimal separator is installed";
    double value = 0;
    bool point = RyTypeConvertStringToReal(MakeNative("1.25"), false, value);
    double point_value = value;
    bool comma = RyTypeConvertStringToReal(MakeNative("1,25"), false, value);
    // The locale belongs to the whole process, so it is put back before the checks and for the
    // tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_TRUE(point);
    EXPECT_EQ(point_value, 1.25);
    EXPECT_FALSE(comma);
}

TEST(TextToNumberString, LongIntegerTakesOnlyWholeIntegers)
{
    struct IntegerCase
    {
        std::u16string text;
        bool success;
        int32_t value;
        // The text read as a real, NaN when it is not a number.
        double real;
    };
    // The two results may differ: "1e3" is no integer but is the real 1000, and 2147483648 is one
    // too large for the integer yet fine as a real. The last row has 302 characters, of which the
    // 300 leading spaces do not count against the length limit of the real conversion.
    const IntegerCase cases[] = {
        {u" 42 ", true, 42, 42},
        {u"4 2", false, 0, NAN},
        {u"12.0", true, 12, 12},
        {u"1e3", false, 0, 1000},
        {u"0x10", true, 16, 16},
        {u"010", true, 10, 10},
        {u"2147483647", true, 2147483647, 2147483647},
        {u"2147483648", false, 0, 2147483648.0},
        // A character with no native form, and one that has it but is no digit.
        {u"42\u0100", false, 0, NAN},
        {u"42\u20AC", false, 0, NAN},
        {u"", false, 0, NAN},
        // Longer than the conversion's buffer on the stack.
        {std::u16string(300, u' ') + u"-5", true, -5, -5},
    };
    for (const IntegerCase &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        for (int form = 0; form < 2; form++)
        {
            RyOwned<RyString> string = form == 0 ? MakeString(c.text) : MakeUnicode(c.text);
            int32_t value = -1;
            EXPECT_EQ(RyTypeConvertStringToLongInteger(string, value), c.success);
            if (c.success)
            {
                EXPECT_EQ(value, c.value);
            }
            double real = NAN;
            EXPECT_EQ(RyTypeConvertStringToReal(string, false, real), !std::isnan(c.real));
            // NaN is unequal to itself, so both sides turn it into 0 before they are compared.
            // After a failure the output may therefore still be NaN, or be 0.
            EXPECT_EQ(std::isnan(real) ? 0 : real, std::isnan(c.real) ? 0 : c.real);
            EXPECT_FALSE(RyErrorIsPending());
        }
    }
}

TEST(TextToNumberString, BooleansAreTrueOrFalseInAnyCase)
{
    struct BoolCase
    {
        std::string text;
        bool success;
        bool value;
    };
    // The whole text must be the word: " true" fails, although the number conversions skip leading
    // white space.
    const BoolCase cases[] = {
        {"true", true, true},  {"TRUE", true, true},    {"False", true, false},
        {"yes", false, false}, {" true", false, false}, {"", false, false},
    };
    for (const BoolCase &c : cases)
    {
        SCOPED_TRACE(c.text);
        bool value = !c.value;
        EXPECT_EQ(RyTypeConvertStringToBool(MakeNative(c.text), value), c.success);
        if (c.success)
        {
            EXPECT_EQ(value, c.value);
        }
    }
}
