/*
 * Runs format strings through the foundation's string formatter and compares the text with what is
 * expected. Most cases go through one variadic helper, which checks the success flag, checks that
 * an error is pending exactly when formatting failed, and then resets the error so that the next
 * case starts without one. The append test and the digit test call their functions directly.
 */
#include <cinttypes>
#include <string>
#include <vector>

#include "foundation/strings/format.h"
#include "foundation/values/error.h"
#include "foundation/values/number.h"
#include "test_support.h"

namespace
{

// The arguments travel as C varargs, so their types must match what the directives read; that is
// why the cases cast to int64_t, size_t and the like.
std::u16string Formatted(bool expect_success, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    RyOwned<RyString> string;
    bool formatted = RyStringFormatV(string.out(), format, arguments);
    va_end(arguments);
    EXPECT_EQ(formatted, expect_success) << format;
    // A failure leaves its error, a success none.
    EXPECT_EQ(RyErrorIsPending(), !formatted) << format;
    RyErrorReset();
    return formatted ? TextOf(string) : u"<failed>";
}

} // namespace

TEST(StringFormat, ValueDirectives)
{
    RyOwned<RyString> x = MakeNative("x");
    RyOwned<RyString> letters = MakeNative("abcdef");
    RyOwned<RyString> wide = MakeString(u"\u4E00\u4E01");
    RyOwned<RyNumber> half;
    ASSERT_TRUE(RyNumberCreateWithReal(2.5, half.out()));
    // Offset 1 and length 3, so "abcdef" gives "bcd"; read as start and end it would give "bc".
    RyRange middle = {1, 3};

    EXPECT_EQ(Formatted(true, "%d,%d,%d,%@", 3, 4, 5, x.get()), u"3,4,5,x");
    EXPECT_EQ(Formatted(true, "%@", nullptr), u"(null)");
    EXPECT_EQ(Formatted(true, "%@|%@", kRyTrue, half.get()), u"true|2.500000");
    EXPECT_EQ(Formatted(true, "%*@", &middle, letters.get()), u"bcd");
    EXPECT_EQ(Formatted(true, "%*@", static_cast<RyRange *>(nullptr), letters.get()), u"abcdef");
    EXPECT_EQ(Formatted(true, "[%@]", wide.get()), u"[\u4E00\u4E01]");
    // A width is accepted before `@` but pads nothing: "x" stays one unit long and "!" follows at
    // once.
    EXPECT_EQ(Formatted(true, "%-8.3@!", x.get()), u"x!");
    EXPECT_EQ(Formatted(true, "%@", x.get()), u"x");
    EXPECT_EQ(Formatted(true, ""), u"");
}

TEST(StringFormat, CLibraryDirectivesTakeArgumentsByType)
{
    EXPECT_EQ(Formatted(true, "100%%"), u"100%");
    EXPECT_EQ(Formatted(true, "%I64d", int64_t(-9000000000)), u"-9000000000");
    EXPECT_EQ(Formatted(true, "%Iu items", size_t(12)), u"12 items");
    EXPECT_EQ(Formatted(true, "%I32d", int32_t(-7)), u"-7");
    EXPECT_EQ(Formatted(true, "%lld/%llu", -1LL, 18446744073709551615ULL),
              u"-1/18446744073709551615");
    EXPECT_EQ(Formatted(true, "%hhd %hd %ld %zu", 65, 66, 67L, size_t(68)), u"65 66 67 68");
    EXPECT_EQ(Formatted(true, "%*d|%-*d|%.*f", 5, 42, 3, 7, 2, 3.14159), u"   42|7  |3.14");
    // 2.25 is exact in binary and lies halfway between 2.2 and 2.3; the tie goes to the even
    // digit.
    EXPECT_EQ(Formatted(true, "%5.1f %e %g", 2.25, 1000.0, 0.5), u"  2.2 1.000000e+03 0.5");
    EXPECT_EQ(Formatted(true, "%x %X %o %c", 255u, 255u, 8u, 'z'), u"ff FF 10 z");
    // The byte E9 alone is not valid UTF-8; `%s` reads it as the native character é.
    EXPECT_EQ(Formatted(true, "%s and %s", "native", "caf\xE9"), u"native and caf\u00E9");
    EXPECT_EQ(Formatted(true, "%Lf", 1.5L), u"1.500000");
    std::string long_text(300, 'y');
    EXPECT_EQ(Formatted(true, "%s", long_text.c_str()).size(), 300u);
}

TEST(StringFormat, MalformedDirectivesFail)
{
    // `%n` is a conversion C knows, yet it must fail here like the unknown `%q` and the directives
    // that end too early.
    for (const char *format : {"%q", "ab%", "%5", "%n", "%ll"})
        EXPECT_EQ(Formatted(false, format, 1), u"<failed>") << format;
}

// A directive the C library refuses to print, a wide character that no multibyte form holds,
// fails with an error like any other.
TEST(StringFormat, DirectivesTheCLibraryRefusesFail)
{
    EXPECT_EQ(Formatted(false, "%lc", 0xD800), u"<failed>");
}

TEST(StringFormat, AppendsToMutableStrings)
{
    RyOwned<RyString> string = MakeMutable(u"\u4E00:");
    ASSERT_TRUE(RyStringAppendFormat(string, "%d-%@", 9, kRyFalse));
    EXPECT_EQ(TextOf(string), u"\u4E00:9-false");
}

TEST(StringFormat, DecimalDigitsOfEveryWidth)
{
    // Each power of ten and its neighbours, and both sides of the 32-bit range, where the
    // digits change from 32-bit to 64-bit division.
    std::vector<uint64_t> magnitudes = {0, UINT32_MAX, uint64_t(UINT32_MAX) + 1, UINT64_MAX};
    // The bound keeps `power *= 10` from overflowing: the last round has 10^18, whose `power * 10
    // - 1` still fits in 64 bits.
    for (uint64_t power = 1; power <= UINT64_MAX / 10; power *= 10)
        for (uint64_t near : {power - 1, power, power + 1, power * 10 - 1})
            magnitudes.push_back(near);
    for (uint64_t magnitude : magnitudes)
    {
        // UINT64_MAX has 20 digits, so it fills the buffer exactly; no terminator is written, and
        // the length is `end - first`.
        char digits[20];
        char *end = digits + sizeof digits;
        const char *first = RyWriteDecimalDigitsBackwards(magnitude, end);
        EXPECT_EQ(std::string(first, size_t(end - first)), std::to_string(magnitude));
    }
}
