// The utility library: the number syntax, formatting and pictures, the generator against the C
// library's drand48, 80-bit reals from AIFF files written by Python's aifc module,
// paths, range lists, URLs and shared libraries.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "objects/object/type_codes.h"
#include "objects/system/path_utilities.h"
#include "objects/utilities/c_string.h"
#include "objects/utilities/legacy_string.h"
#include "objects/utilities/numbers.h"
#include "objects/utilities/utilities.h"
#include "script/number_text.h"
#include "script/random_generator.h"
#include "testing/test_text.h"

namespace
{

// The length is passed explicitly and the bytes are declared to be UTF-8, so the accented and
// Greek names in the tests below decode as whole characters.
RyOwned<RyString> Str(const std::string &utf8)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithBytes(utf8.data(), uint32_t(utf8.size()), kRyStringEncodingUTF8,
                                        false, string.out()));
    return string;
}

// The round field chooses between the two parse methods, and octal asks for a second pass straight
// through the core. The value counts just when ok is true.
struct IntegerRow
{
    const char *text;
    bool round, octal, ok;
    int32_t value;
};

TEST(NumberSyntax, IntegerCore)
{
    // Decimal input stops at 2147483640, slightly below the largest int32_t, while eight hex
    // digits fill all 32 bits, so 0xFFFFFFFF becomes -1. Without rounding a fraction may hold
    // nothing but zeros: "1.00" passes and "1.05" fails. With rounding, halves move away from
    // zero, so -1.5 gives -2. A sign, a point or "0x" with no digit after it is no number, and
    // spaces around a number are skipped.
    const IntegerRow rows[] = {
        {"0x10", false, false, true, 16},
        {"010", false, false, true, 10},
        {"010", false, true, true, 8},
        {"0x", false, false, false, 0},
        {"2147483640", false, false, true, 2147483640},
        {"2147483641", false, false, false, 0},
        {"0xFFFFFFFF", false, false, true, -1},
        {"1.5", true, false, true, 2},
        {"-1.5", true, false, true, -2},
        {"1.4", true, false, true, 1},
        {"1.00", false, false, true, 1},
        {"1.50", false, false, false, 0},
        {"1.05", true, false, true, 1},
        {"1.05", false, false, false, 0},
        {".", true, false, false, 0},
        {"-.", true, false, false, 0},
        {".5", true, false, true, 1},
        {"  +7  ", false, false, true, 7},
        {"", false, false, false, 0},
        {"-", false, false, false, 0},
        {"12a", false, false, false, 0},
        {"1\xA0", false, false, false, 0},
    };
    for (const IntegerRow &row : rows)
    {
        RyLegacyString text;
        text.SetCString(row.text);
        int32_t value = 0;
        bool ok = row.round ? text.ParseRoundedInt32(value) : text.ParseInt32(value);
        // The two methods have no octal switch, so these rows call the core directly and overwrite
        // the first result. With the switch on, "010" is 1 * 8 + 0 = 8; without it the leading
        // zero means nothing and the result is 10.
        if (row.octal)
        {
            const char *cursor = text.chars;
            uint32_t length = text.length;
            value = RyParseIntegerChars(cursor, length, 0, ok, row.round, true);
            // The core moves the cursor and counts the length down, so a length of 0 means that
            // the whole text was used up.
            ok = ok && length == 0;
        }
        EXPECT_EQ(ok, row.ok) << row.text;
        if (row.ok)
        {
            EXPECT_EQ(value, row.value) << row.text;
        }
    }
}

// A string answers as its text read by the integer core does, letters first or not.
TEST(NumberSyntax, AStringIsAWholeNumberExactlyWhenItsTextIs)
{
    // The texts cover the ways a number can start: letter, tab, space, sign, point and hex prefix.
    // The expected answer comes from the legacy parse and not from a table, so the test holds the
    // two routes together without saying which texts are numbers.
    for (const char *text : {"other", "Other", "x1", "a12", "Z", "\tz", "0x1F", " 12 ", "+3", "-1",
                             ".0", "12a", "", "7"})
    {
        RyLegacyString legacy;
        legacy.SetCString(text);
        uint32_t expected = 0, value = 0;
        bool ok = legacy.ParseUInt32(expected);
        EXPECT_EQ(RyParseUInt32(Str(text), value), ok) << text;
        // After a refusal neither value is compared, so the two routes may leave different things
        // behind.
        if (ok)
        {
            EXPECT_EQ(value, expected) << text;
        }
    }
}

// The real parser takes 2147483641, which the integer core refuses, and also takes an exponent,
// but it rejects a decimal comma and anything left over after the number. The fractions used, such
// as 0.25 and 3.25, are exact in binary, so plain equality is enough.
TEST(NumberSyntax, RealsAndLeadingIntegers)
{
    double value;
    ASSERT_TRUE(RyParseRealString(Str("2147483641"), value, false));
    EXPECT_EQ(value, 2147483641.0);
    ASSERT_TRUE(RyParseRealString(Str(" 1.5e3 "), value, false));
    EXPECT_EQ(value, 1500.0);
    EXPECT_FALSE(RyParseRealString(Str("1,5"), value, false));
    EXPECT_FALSE(RyParseRealString(Str("12 abc"), value, false));
    EXPECT_FALSE(RyParseRealString(Str("0xg"), value, false));
    EXPECT_FALSE(RyParseRealString(Str("1+2"), value, false));
    int32_t integer;
    EXPECT_FALSE(RyParseInt32(Str("12 abc"), integer));
    // Where the strict parse refuses "12 abc", this one keeps the number in front and ignores the
    // rest.
    ASSERT_TRUE(RyParseLeadingInteger(Str("12 abc"), integer));
    EXPECT_EQ(integer, 12);
    ASSERT_TRUE(RyRealFromString(Str("0.25"), value));
    EXPECT_EQ(value, 0.25);
    EXPECT_FALSE(RyRealFromString(Str("0.25x"), value));
    bool flag;
    ASSERT_TRUE(RyParseBoolean(Str("TRUE"), flag));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(RyParseBoolean(Str("yes"), flag));
    // The length covers all six characters, "3.25,x". The parse stops at the given delimiter and
    // steps over it, leaving the cursor on "x", so a list can be read by repeated calls.
    const char *cursor = "3.25,x";
    uint32_t length = 6;
    bool ok;
    EXPECT_EQ(RyParseRealChars(cursor, length, ',', ok, false), 3.25);
    EXPECT_TRUE(ok);
    EXPECT_STREQ(cursor, "x");
}

// Coordinates are rounded, so 20.5 becomes 21, and the count of numbers must fit exactly: one or
// three numbers are no point, and three are no rectangle. The 32-bit form keeps 70000, where the
// 16-bit form stops at 32767.
TEST(NumberSyntax, PointsAndRectangles)
{
    int16_t x, y;
    ASSERT_TRUE(RyParsePoint16(Str("10, 20.5"), x, y));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 21);
    EXPECT_FALSE(RyParsePoint16(Str("10"), x, y));
    EXPECT_FALSE(RyParsePoint16(Str("1,2,3"), x, y));
    int32_t x32, y32;
    ASSERT_TRUE(RyParsePoint32(Str("70000,-70000"), x32, y32));
    EXPECT_EQ(x32, 70000);
    RyLegacyString text;
    text.SetCString("1,2,3,4");
    int16_t rectangle[4] = {9, 9, 9, 9};
    ASSERT_TRUE(text.ParseRectangle(rectangle));
    EXPECT_EQ(rectangle[3], 4);
    text.SetCString("1,2,3");
    // The array starts with 9s so that a refused text can be seen to leave the first coordinate as
    // it was.
    int16_t untouched[4] = {9, 9, 9, 9};
    EXPECT_FALSE(text.ParseRectangle(untouched));
    EXPECT_EQ(untouched[0], 9);
    // Past 16 bits a coordinate stops at the end of the range, never wrapping round.
    text.SetCString("40000,-40000,32767,-32768");
    ASSERT_TRUE(text.ParseRectangle(rectangle));
    EXPECT_EQ(rectangle[0], 32767);
    EXPECT_EQ(rectangle[1], -32768);
    EXPECT_EQ(rectangle[2], 32767);
    EXPECT_EQ(rectangle[3], -32768);
    text.SetCString("70000,-70000");
    ASSERT_TRUE(text.ParsePoint16(x, y));
    EXPECT_EQ(x, 32767);
    EXPECT_EQ(y, -32768);
}

// The parser allocates the array and the caller frees it, also after a false return, since the
// points are still delivered then. The pointer goes in unset the first time and already freed
// later, so the parser must overwrite it without reading it.
TEST(NumberSyntax, PointListSeparatesGroupsAtBlankLines)
{
    RyPoint *points;
    uint32_t count;
    ASSERT_TRUE(RyParsePointList(points, count, "1,2\n3,4\n"));
    EXPECT_EQ(count, 2u);
    free(points);
    // The four entries are (1,2), (3,4), the separator made by the blank line, and (5,6). The
    // count therefore includes separators and is not the number of points.
    EXPECT_FALSE(RyParsePointList(points, count, "1,2\n3,4\n\n5,6"));
    ASSERT_EQ(count, 4u);
    EXPECT_EQ(points[2].x, kRyPointSeparator);
    EXPECT_EQ(points[3].x, 5);
    EXPECT_EQ(points[3].y, 6);
    free(points);
    // A line that cannot be read as a point leaves a separator in its place, and the parse goes on
    // to 7,8. The last point is found through the count, so the test does not depend on how many
    // entries the bad line makes.
    EXPECT_FALSE(RyParsePointList(points, count, "1,x\n7,8"));
    ASSERT_GE(count, 2u);
    EXPECT_EQ(points[0].x, kRyPointSeparator);
    EXPECT_EQ(points[count - 1].y, 8);
    free(points);
}

// What the C library prints for the format, with the fraction's trailing zeros and a lone point
// cut and a negative zero shown as 0: the rule every whole number must follow too.
std::string PrintedWithTrailingZerosCut(double real, int width, int trailing)
{
    // The longest text the tests ask for is 1e300 with 20 decimals: 301 digits, a point and 20
    // zeros, 322 characters, which fits.
    char text[512];
    // The width pads with zeros and counts the decimals before they are cut. For example, 7 with
    // width 5 and one decimal prints as "007.0" and ends up as "007".
    snprintf(text, sizeof text, "%0*.*f", width, trailing, real);
    std::string printed = text;
    // Without a point the zeros belong to the whole number, and cutting them would turn 10 into 1.
    // With a point, the loop cannot run past it: "10.00" stops at "10." and then loses the point.
    if (printed.find('.') != std::string::npos)
    {
        while (printed.back() == '0')
            printed.pop_back();
        if (printed.back() == '.') printed.pop_back();
    }
    // Drops the sign when nothing but zeros follows it, so "-00" becomes "00" with its padding
    // kept, while "-305" keeps its sign.
    if (printed[0] == '-' && printed.find_first_not_of('0', 1) == std::string::npos)
        printed.erase(0, 1);
    return printed.empty() ? "0" : printed;
}

TEST(NumberFormatting, WholeNumbersPrintAsTheCLibraryPrintsThem)
{
    const double values[] = {0,
                             -0.0,
                             1,
                             -1,
                             7,
                             10,
                             -305,
                             1e15,
                             123456789,
                             9007199254740991.0,
                             -9007199254740991.0,
                             4294967296.0,
                             1e300};
    // All 13 values run with 6 widths and 4 decimal counts, 312 combinations in all. The values
    // include both zeros, 2^32, the largest odd whole number a double holds (2^53 - 1) and 1e300,
    // which fits no integer type.
    for (double value : values)
        for (int width : {0, 1, 5, 12, 30, 300})
            for (int trailing : {0, 1, 6, 20})
            {
                RyOwned<RyString> text;
                ASSERT_TRUE(
                    RyFormatReal(value, uint16_t(width), uint16_t(trailing), 0, text.out()));
                EXPECT_EQ(Utf8(text), PrintedWithTrailingZerosCut(value, width, trailing))
                    << value << " width " << width << " trailing " << trailing;
            }
}

TEST(NumberFormatting, RealsAndPictures)
{
    // The minimum keeps decimals that would otherwise be cut, so 2 with a minimum of 2 prints
    // "2.00". The value -1e-16 rounds to zero at six decimals and must not keep its minus sign.
    struct Row
    {
        double real;
        uint16_t width, precision, minimum;
        const char *text;
    } rows[] = {
        {-1e-16, 8, 6, 0, "0"}, {2.5, 8, 6, 0, "2.5"}, {2, 8, 6, 2, "2.00"}, {-0.0, 0, 2, 0, "0"}};
    for (const Row &row : rows)
    {
        RyOwned<RyString> text;
        ASSERT_TRUE(RyFormatReal(row.real, row.width, row.precision, row.minimum, text.out()));
        EXPECT_EQ(Utf8(text), row.text);
    }
    RyOwned<RyString> picture;
    // The arguments are the width, the most decimals and the forced decimals. Each forced decimal
    // is a 0 and each optional one a #, so 6, 4, 2 gives "0.00##", six characters long.
    ASSERT_TRUE(RyFormatNumberPicture(6, 4, 2, picture.out()));
    EXPECT_EQ(Utf8(picture), "0.00##");
    uint16_t width, forced, maximum;
    // The results come back as width, forced, maximum, with the last two the other way round from
    // the formatting call. All three are uint16_t, so the compiler would not notice them being
    // swapped.
    RyParseNumberPicture(picture, width, forced, maximum);
    EXPECT_EQ(width, 6);
    EXPECT_EQ(forced, 2);
    EXPECT_EQ(maximum, 4);
    ASSERT_TRUE(RyFormatNumberPicture(8, 6, 0, picture.out()));
    EXPECT_EQ(Utf8(picture), "0.######");
    RyOwned<RyString> color;
    // Each 16-bit component is shown by its high byte: 0xFFFF gives 255, 0x8000 gives 128 and
    // 0x00FF gives 0, not 1.
    ASSERT_TRUE(RyColorToString(RyColor{0xFFFF, 0x8000, 0x00FF}, color.out()));
    EXPECT_EQ(Utf8(color), "255,128,0");
}

// Both generators must be seeded from the same number and then drawn from in step, one draw each
// per turn, because a single extra draw on either side would shift the rest of the sequence.
TEST(RandomGenerator, MatchesDrand48BitForBit)
{
    for (uint32_t seed : {0u, 1u, 12345u, 0x89ABCDEFu, 0xFFFFFFFFu})
    {
        srand48(long(seed));
        // The seed is a global that takes effect at the reseed, which also returns its upper 16
        // bits. For 0x89ABCDEF that is 0x89AB.
        RyRandomSeed = seed;
        EXPECT_EQ(RyRandomReseed(), uint16_t(seed >> 16));
        for (int i = 0; i < 1000; i++)
        {
            double ours = RyRandomReal(), theirs = drand48();
            // The bytes are compared and not the values, so a difference in the last bit fails as
            // well. ASSERT stops at the first draw that differs, since those after it would differ
            // too.
            ASSERT_EQ(memcmp(&ours, &theirs, sizeof ours), 0) << "seed " << seed << " draw " << i;
        }
    }
    RyRandomSeed = 7;
    RyRandomReseed();
    uint32_t first = RyRandomInteger(1000);
    // The second reseed starts from the same 7, which was not assigned again, so the sequence
    // begins anew and gives the same first number.
    RyRandomReseed();
    EXPECT_EQ(RyRandomInteger(1000), first);
    RyUtilitiesInitialize();
    EXPECT_EQ(RyQuarterCircle[90][0], 32767);
    EXPECT_EQ(RyQuarterCircle[0][1], 0);
}

TEST(ScalarConversions, ExtendedRealsOfAiffFiles)
{
    for (int rate : {8000, 22050, 44100, 96000})
    {
        std::string path =
            std::string(RY_SOURCE_DIR "/objects/tests/data/rate-") + std::to_string(rate) + ".aiff";
        std::ifstream file(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // A file that could not be opened leaves the text empty, so the search fails and the
        // assertion below names the path before any bytes are copied.
        size_t comm = bytes.find("COMM");
        ASSERT_NE(comm, std::string::npos) << path;
        uint8_t extended[10];
        // The sample rate lies 16 bytes after the chunk's name begins: 4 for the name, 4 for the
        // size, 2 for channels, 4 for frames and 2 for the sample size. It fills the next 10 bytes
        // as a big-endian 80-bit real.
        memcpy(extended, bytes.data() + comm + 16, 10);
        EXPECT_EQ(RyExtendedToDouble(extended), double(rate));
    }
    // The first two bytes hold the sign and an exponent of all ones. The result is an infinity
    // with that sign, even though the mantissa bytes are not all zero.
    const uint8_t infinity[10] = {0xFF, 0xFF, 0x12, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(RyExtendedToDouble(infinity), -HUGE_VAL);
    const uint8_t negative_zero[10] = {0x80, 0};
    double zero = RyExtendedToDouble(negative_zero);
    EXPECT_EQ(zero, 0.0);
    // Negative zero equals 0.0, so the check above would pass for either sign. This one proves
    // that the sign was kept.
    EXPECT_TRUE(std::signbit(zero));
    // Wrapping counts from 1, so a multiple of the divisor gives the divisor and not 0: with 3 the
    // sizes run 1, 2, 3, and 5 becomes 2. The divisor's sign has no effect, while the number keeps
    // its own, so -4 gives -1.
    EXPECT_EQ(RyWrapNumber(5, 3), 2);
    EXPECT_EQ(RyWrapNumber(3, -3), 3);
    EXPECT_EQ(RyWrapNumber(-4, 3), -1);
    EXPECT_EQ(RyRealToColorComponent(1.0), 65535);
    EXPECT_EQ(RyColorComponentToReal(65535), 1.0);
}

TEST(Paths, NormalisingAndSplitting)
{
    // A dot item is resolved when a slash follows it, so "a/../" becomes empty while a closing
    // ".." or "." stays. A ".." removes an ordinary folder but not another "..", which is how
    // "../../a/../b" becomes "../../b". After a leading slash there is nothing to go up to, so
    // "/../a" is "/a". Double slashes merge except at the start, where they mark a server path.
    struct Row
    {
        const char *path, *normalised;
    } rows[] = {{"a/b/../c", "a/c"},
                {"../x", "../x"},
                {"a//b", "a/b"},
                {"//srv/x", "//srv/x"},
                {"/./a", "/a"},
                {"/../a", "/a"},
                {"a/..", "a/.."},
                {"a/b/.", "a/b/."},
                {"a/../", ""},
                {"x/./y/", "x/y/"},
                {"../../a/../b", "../../b"}};
    for (const Row &row : rows)
    {
        RyOwned<RyString> normalised;
        ASSERT_TRUE(RyNormalizePath(Str(row.path), normalised.out()));
        EXPECT_EQ(Utf8(normalised), row.normalised) << row.path;
    }
    // The folder loses its closing slash unless it is a root, as in "/" and "c:/". With roots set,
    // "//srv/share" counts as one root and has an empty leaf, and "c:x" splits after the colon
    // although it has no slash.
    struct Split
    {
        const char *path;
        bool roots;
        const char *folder, *leaf;
    } splits[] = {{"a/b/c", false, "a/b", "c"},
                  {"abc", false, "", "abc"},
                  {"/abc", false, "/", "abc"},
                  {"a//b", false, "a", "b"},
                  {"//srv/share", true, "//srv/share", ""},
                  {"//srv/share/x", true, "//srv/share", "x"},
                  {"c:/x", true, "c:/", "x"},
                  {"c:x", true, "c:", "x"},
                  {"c:/a//b", true, "c:/a", "b"}};
    for (const Split &row : splits)
    {
        RyOwned<RyString> folder, leaf;
        ASSERT_TRUE(RySplitPath(Str(row.path), &folder.out(), &leaf.out(), row.roots));
        EXPECT_EQ(Utf8(folder), row.folder) << row.path;
        EXPECT_EQ(Utf8(leaf), row.leaf) << row.path;
    }
    RyOwned<RyString> swapped;
    // The exchange goes both ways in one pass, so each kind of slash turns into the other and
    // neither is lost.
    ASSERT_TRUE(RySwapSlashes(Str("a/b\\c"), swapped.out()));
    EXPECT_EQ(Utf8(swapped), "a\\b/c");
}

// A name without a colon passes. With a colon, the name needs more than one letter, so "c:/x"
// stays a drive path, and something must follow the colon. A digit in front or a space is refused.
TEST(Urls, SchemeTest)
{
    for (const char *text : {"abc", "ab:cd", "http://x", "a+b.c-d:e"})
        EXPECT_TRUE(RyUrlIsScheme(Str(text))) << text;
    for (const char *text : {"c:/x", "ab:", "1abc", "", "a b"})
        EXPECT_FALSE(RyUrlIsScheme(Str(text))) << text;
}

// Ranges include both ends, stay sorted and join when they touch. Adding 13 to 14 extends 10 to 12
// into 10 to 14, so four additions leave three ranges.
TEST(RangeLists, MergeAdjacentAndOverlapping)
{
    // The list starts as null with a count of 0 and is allocated as it grows. Pointer and count
    // change together and must be passed as a pair, and the caller frees the array.
    RyRange32 *ranges = nullptr;
    uint32_t count = 0;
    ASSERT_TRUE(RyRangeListAdd(ranges, count, 10, 12));
    ASSERT_TRUE(RyRangeListAdd(ranges, count, 1, 2));
    ASSERT_TRUE(RyRangeListAdd(ranges, count, 20, 30));
    ASSERT_TRUE(RyRangeListAdd(ranges, count, 13, 14));
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(ranges[1].from, 10);
    EXPECT_EQ(ranges[1].to, 14);
    // This range touches 1 to 2 on the left, covers 10 to 14 and touches 20 to 30 on the right, so
    // all of them collapse into 1 to 30.
    ASSERT_TRUE(RyRangeListAdd(ranges, count, 3, 19));
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(ranges[0].from, 1);
    EXPECT_EQ(ranges[0].to, 30);
    EXPECT_TRUE(RyRangeListContains(ranges, count, 30));
    EXPECT_FALSE(RyRangeListContains(ranges, count, 31));
    free(ranges);
}

TEST(Buffers, OverflowingProductsFail)
{
    void *array = nullptr;
    // The product exceeds size_t. Passed on unchecked, it would wrap to a smaller size and the
    // allocation could succeed with too little room. The pointer must stay null, since the next
    // call uses it as an empty array.
    EXPECT_FALSE(RyReallocArray(array, 0, 0x80000000u, SIZE_MAX / 2));
    // Clears any error left by the refused call before the next allocation is tried.
    RyErrorReset();
    ASSERT_TRUE(RyReallocArray(array, 0, 4, sizeof(int)));
    free(array);
    uint8_t *bytes = nullptr;
    uint32_t size = 0;
    // The source is one character long, so the overflow has to be noticed before anything is read
    // from it. The buffer must stay empty, because the appends below start from it.
    EXPECT_EQ(RyByteBufferAppend(bytes, size, "x", SIZE_MAX / 2, 4), kRyIOStatusError);
    std::string expected;
    // The 20,000 bytes arrive in small pieces, so the buffer has to grow many times. Comparing the
    // whole text at the end shows that no move lost or doubled a piece.
    for (int i = 0; i < 2000; i++)
    {
        ASSERT_EQ(RyByteBufferAppend(bytes, size, "0123456789", 1, 10), kRyIOStatusNormal);
        expected += "0123456789";
    }
    EXPECT_EQ(std::string(reinterpret_cast<char *>(bytes), size), expected);
    free(bytes);
}

TEST(Libraries, LoadsSystemLibrariesAndTriesSo)
{
    // Library values belong to the system layer, which engine start-up brings up.
    ASSERT_TRUE(RySInitialize());
    RySLibraryRef zlib = RyLibraryLoad(Str("libz.so.1"));
    ASSERT_NE(zlib, nullptr);
    EXPECT_NE(RyLibraryLookupSymbolCString(zlib, "adler32"), nullptr);
    char *path = RyLibraryCopyPathCString(zlib);
    ASSERT_NE(path, nullptr);
    // The loader may report a longer file name with a version after it, so the path is searched
    // for the common part and not compared as a whole.
    EXPECT_NE(strstr(path, "libz.so"), nullptr);
    // The path is a copy that belongs to the caller and is freed separately from the library.
    RyCStringFree(path);
    RyLibraryUnload(zlib);
    // A name without a dot is tried with ".so".
    RySLibraryRef dotless = RyLibraryLoad(Str("libz"));
    EXPECT_NE(dotless, nullptr);
    RyLibraryUnload(dotless);
    // A library that cannot be found gives null and no pending error, so callers must test the
    // result and cannot rely on the error state.
    EXPECT_EQ(RyLibraryLoadCString("no-such-library-here"), nullptr);
    EXPECT_FALSE(RyErrorIsPending());
    RySFinalize();
}

// The forms a text can be held in: UTF-16 always, native chars where they can hold it.
std::vector<RyOwned<RyString>> HeldForms(const char *utf8)
{
    RyOwned<RyString> text = Str(utf8);
    std::vector<RyOwned<RyString>> forms;
    RyOwned<RyString> unicode;
    EXPECT_TRUE(RyStringUnicodeCopy(text, unicode.out()));
    // An empty text has no characters to tell the two forms apart, so its form is not checked. For
    // other texts the check guards the helper itself: if the copy came back native, the rows below
    // would test one form twice.
    if (*utf8 != '\0')
    {
        EXPECT_FALSE(RyStringIsNative(unicode));
    }
    forms.push_back(std::move(unicode));
    // A text with a character outside the native set yields one form, and the others yield two.
    if (RyStringCanBeNative(text))
    {
        RyOwned<RyString> native;
        EXPECT_TRUE(RyStringNativeCopy(text, native.out()));
        if (*utf8 != '\0')
        {
            EXPECT_TRUE(RyStringIsNative(native));
        }
        forms.push_back(std::move(native));
    }
    return forms;
}

// Each row answers alike however its two texts are held: native chars, as nearly every name
// is, or UTF-16, as a name with a char outside the native set must be.
TEST(Names, AnObjectNameMatchesAlikeHeldAsNativeCharsOrUtf16)
{
    // With a type word, the quotes are required and the word must be complete, though the space
    // before the quote may be missing. Text after the closing quote is ignored, and a quote inside
    // the object's own name does not end it, as `a"b` shows. Without a type word the whole text
    // must equal the name, so "other " fails. Type 42 does not require a word before the quote. An
    // empty text on either side matches nothing. Case is ignored for accented and Greek letters
    // too, but an accent still counts.
    const struct
    {
        const char *name;
        uint32_t type;
        const char *object;
        bool matches;
    } rows[] = {
        {"other", kRyTypeStack, "OTHER", true},
        {"stack \"Other\"", kRyTypeStack, "other", true},
        {"STACK \"other\"", kRyTypeStack, "oTHER", true},
        {"stack \"My Stack\"", kRyTypeStack, "my stack", true},
        {"stack \"other\" after", kRyTypeStack, "other", true},
        {"stack\"other\"", kRyTypeStack, "other", true},
        {"stac\"other\"", kRyTypeStack, "other", false},
        {"stack \"oth\"", kRyTypeStack, "other", false},
        {"stack \"others\"", kRyTypeStack, "other", false},
        {"stack \"other", kRyTypeStack, "other", false},
        {"stack other", kRyTypeStack, "other", false},
        {"other ", kRyTypeStack, "other", false},
        {"card \"other\"", kRyTypeStack, "other", false},
        {"\"other\"", kRyTypeStack, "other", false},
        {"\"other\"", 42, "other", true},
        {"stack \"\"", kRyTypeStack, "\"\"", false},
        {"stack \"a\"b\"", kRyTypeStack, "a\"b", true},
        {"stack \"Caf\u00e9\"", kRyTypeStack, "CAF\u00c9", true},
        {"Caf\u00e9", kRyTypeStack, "CAF\u00c9", true},
        {"stack \"caf\u00e9\"", kRyTypeStack, "cafe", false},
        {"\u03a9mega", kRyTypeStack, "\u03c9MEGA", true},
        {"stack \"\u03a9mega\"", kRyTypeStack, "\u03c9mega", true},
        {"stack \"\u03a9mega\"", kRyTypeStack, "omega", false},
        {"", kRyTypeStack, "other", false},
        {"other", kRyTypeStack, "", false},
    };
    // Each row runs for every pairing of the two texts' forms, at most four, and the message tells
    // which pairing failed.
    for (const auto &row : rows)
        for (const RyOwned<RyString> &name : HeldForms(row.name))
            for (const RyOwned<RyString> &object : HeldForms(row.object))
                EXPECT_EQ(RyMatchObjectName(name, row.type, object), row.matches)
                    << row.name << " / " << row.object << " (native: " << RyStringIsNative(name)
                    << ", " << RyStringIsNative(object) << ")";
}

TEST(Names, ObjectNamesAndTokens)
{
    EXPECT_TRUE(RyMatchObjectName(Str("OK"), kRyTypeButton, Str("ok")));
    EXPECT_TRUE(RyMatchObjectName(Str("button \"OK\""), kRyTypeButton, Str("ok")));
    // The short form "btn" is not accepted as the type word here; "button" is.
    EXPECT_TRUE(RyMatchObjectName(Str("btn \"OK\""), kRyTypeButton, Str("ok")) == false);
    // For type 42 the word before the quote is not checked, so any word will do.
    EXPECT_TRUE(RyMatchObjectName(Str("anything \"OK\""), 42, Str("OK")));
    EXPECT_FALSE(RyMatchObjectName(Str(""), kRyTypeButton, Str("ok")));
    EXPECT_TRUE(RyStringIsOneToken(Str("HOME")));
    EXPECT_FALSE(RyStringIsOneToken(Str("a b")));
    EXPECT_FALSE(RyStringIsOneToken(Str("")));
    // A writable array is used, and it has to stay in scope because the calls with null carry on
    // from where the last one stopped. Unlike strtok, two delimiters in a row give an empty token
    // between them, so ";;" yields "" before "c", and null comes after the last token.
    char text[] = "a,b;;c";
    EXPECT_STREQ(RyCStringTokenize(text, ",;"), "a");
    EXPECT_STREQ(RyCStringTokenize(nullptr, ",;"), "b");
    EXPECT_STREQ(RyCStringTokenize(nullptr, ",;"), "");
    EXPECT_STREQ(RyCStringTokenize(nullptr, ",;"), "c");
    EXPECT_EQ(RyCStringTokenize(nullptr, ",;"), nullptr);
    // The list starts as null and is replaced as it grows. The last argument says that the item is
    // the first, which leaves out the separator; otherwise an item is preceded by a comma and a
    // line by a newline.
    char *list = nullptr;
    ASSERT_TRUE(RyCStringAppendItem(list, "a", true));
    ASSERT_TRUE(RyCStringAppendItem(list, "b", false));
    ASSERT_TRUE(RyCStringAppendLine(list, "c", false));
    EXPECT_STREQ(list, "a,b\nc");
    RyCStringFree(list);
}

} // namespace
