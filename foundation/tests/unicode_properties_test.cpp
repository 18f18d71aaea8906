/*
 * Checks the property lookups by code point, the lookups over a run of UTF-16 units, and the
 * yes-or-no character tests. Each kind of answer, be it code point, number, flag or string, has
 * its own call and its own way of saying that there is none. The run call writes one element per
 * unit, not per code point, in the element type the caller names, and fails when a value does not
 * fit that type.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "foundation/text/unicode.h"

namespace
{

// A null answer becomes a visible marker, so null and text can be compared by content with one
// EXPECT_EQ and a null pointer never reaches the string constructor.
std::u16string Text(const char16_t *text)
{
    return text == nullptr ? u"(null)" : std::u16string(text);
}

TEST(UnicodeProperties, AnswerEachKindOfProperty)
{
    EXPECT_EQ(RyUnicodeGetCodepointProperty(0x41, 83), 0x61u);
    // All bits set lies far above 0x10FFFF, so this answer cannot be mistaken for a code point.
    EXPECT_EQ(RyUnicodeGetCodepointProperty(0x41, 87), 0xFFFFFFFFu);
    EXPECT_EQ(RyUnicodeGetCodepointProperty(0x28, 81), 0x29u);
    EXPECT_EQ(RyUnicodeGetCodepointProperty(0x1E9E, 82), 0xDFu);
    EXPECT_EQ(RyUnicodeGetCodepointProperty(0x1C4, 84), 0x1C5u);

    EXPECT_EQ(RyUnicodeGetFloatProperty(0xBD, 80), 0.5);
    // A letter has no numeric value and gets this fixed number, while asking for a property that
    // is not numeric gives NaN, which has to be tested with isnan because it equals nothing.
    EXPECT_EQ(RyUnicodeGetFloatProperty(0x41, 80), -123456789.0);
    EXPECT_TRUE(std::isnan(RyUnicodeGetFloatProperty(0x31, 79)));

    EXPECT_TRUE(RyUnicodeGetBinaryProperty(0x41, 0));
    EXPECT_FALSE(RyUnicodeGetBinaryProperty(0x41, 57));
    EXPECT_EQ(RyUnicodeGetIntegerProperty(0x5D0, 57), 1);
    // The answer is a mask with one bit per category, not the category's number.
    EXPECT_EQ(RyUnicodeGetIntegerProperty(0x41, 79), 1 << 1); // Lu
    EXPECT_EQ(RyUnicodeGetIntegerProperty(0x20, 31), 1);
    EXPECT_STREQ(RyUnicodeGetPropertyValueName(57, 13), "Arabic_Letter");
    EXPECT_EQ(RyUnicodeGetPropertyValueName(0, 1), nullptr);
}

TEST(UnicodeProperties, StringPropertiesShareOneBuffer)
{
    // The text can be longer than the one code point asked about: U+00DF gives two letters, and
    // U+0130 gives an i and a combining dot. Text copies each answer before the next row asks
    // again, so no row depends on an earlier pointer staying good.
    struct Row
    {
        uint32_t codepoint;
        uint32_t property;
        const char16_t *text;
    } rows[] = {
        {0xDF, 94, u"SS"},
        {0xDF, 88, u"ss"},
        {0x130, 90, u"i\u0307"},
        {0x41, 91, u"LATIN CAPITAL LETTER A"},
        {0x1F600, 91, u"GRINNING FACE"},
        {0x41, 92, nullptr},
        {0x41, 87, nullptr},
        {0x41, 89, nullptr},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Text(RyUnicodeGetStringProperty(row.codepoint, row.property)), Text(row.text))
            << std::hex << row.codepoint << " property " << std::dec << row.property;
}

TEST(UnicodeProperties, RunsGiveOneElementPerUnit)
{
    const char16_t text[] = u"A\xD83D\xDE00";
    // The fill value 99 would betray an element that the run left unwritten.
    uint8_t classes[3] = {99, 99, 99};
    ASSERT_TRUE(RyUnicodeGetProperties(text, 3, 57, kRyUnicodePropertyOutputUInt8, classes));
    EXPECT_EQ(classes[0], 0);
    EXPECT_EQ(classes[1], 10); // ON
    // The pair is one code point, U+1F600, and both of its units get that code point's class.
    EXPECT_EQ(classes[2], classes[1]);

    // Every string element of a run stays valid together.
    const char16_t letters[] = u"a\xDF\xD801\xDC00";
    const char16_t *upper[4] = {};
    ASSERT_TRUE(RyUnicodeGetProperties(letters, 4, 94, kRyUnicodePropertyOutputString, upper));
    EXPECT_EQ(Text(upper[0]), u"A");
    EXPECT_EQ(Text(upper[1]), u"SS");
    EXPECT_EQ(Text(upper[2]), u"\xD801\xDC00");
    // This compares the pointers, not the text: the second unit of a pair shares the string of the
    // first.
    EXPECT_EQ(upper[3], upper[2]);

    // A lone surrogate stands for itself; values that do not fit the element fail the run.
    const char16_t lone[] = u"\xDC00x";
    uint32_t mirrors[2];
    ASSERT_TRUE(RyUnicodeGetProperties(lone, 2, 81, kRyUnicodePropertyOutputCodepoint, mirrors));
    EXPECT_EQ(mirrors[0], 0xDC00u);
    const char16_t cjk[] = u"\u4E00";
    uint8_t block;
    uint16_t wide_block;
    EXPECT_TRUE(RyUnicodeGetProperties(cjk, 1, 58, kRyUnicodePropertyOutputUInt16, &wide_block));
    // The block's number is not fixed here. The 16-bit run reads it first, and that decides
    // whether the 8-bit run may succeed: 200 would fit, 300 would have to fail.
    EXPECT_EQ(RyUnicodeGetProperties(cjk, 1, 58, kRyUnicodePropertyOutputUInt8, &block),
              wide_block <= 0xFF);
    double values[1];
    const char16_t half[] = u"\u00BD";
    ASSERT_TRUE(RyUnicodeGetProperties(half, 1, 80, kRyUnicodePropertyOutputDouble, values));
    EXPECT_EQ(values[0], 0.5);
}

TEST(UnicodeProperties, FixedTests)
{
    // Most refused code points are near misses: U+1C4 is the capital form of the titlecase U+1C5,
    // U+200B is a space by name only, and a plain space prints but is not graphic.
    struct Row
    {
        bool (*test)(uint32_t);
        uint32_t yes;
        uint32_t no;
    } rows[] = {
        {RyUnicodeIsAlphabetic, 0x5D0, 0x31},
        {RyUnicodeIsLowercase, 0xDF, 0x41},
        {RyUnicodeIsUppercase, 0x391, 0x3B1},
        {RyUnicodeIsTitlecase, 0x1C5, 0x1C4},
        {RyUnicodeIsWhitespace, 0x3000, 0x200B},
        {RyUnicodeIsPunctuation, 0x2014, 0x2B},
        {RyUnicodeIsDigit, 0x663, 0xBD},
        {RyUnicodeIsHexDigit, 0x66, 0x67},
        {RyUnicodeIsAlphanumeric, 0x39, 0x5F},
        {RyUnicodeIsBlank, 0x9, 0xA},
        {RyUnicodeIsControl, 0x85, 0x200E},
        {RyUnicodeIsGraphic, 0x21, 0x20},
        {RyUnicodeIsPrinting, 0x20, 0x7F},
        {RyUnicodeIsIdentifierInitial, 0x41, 0x31},
        {RyUnicodeIsIdentifierContinue, 0x31, 0x2D},
    };
    for (const Row &row : rows)
    {
        EXPECT_TRUE(row.test(row.yes)) << std::hex << row.yes;
        EXPECT_FALSE(row.test(row.no)) << std::hex << row.no;
    }
}

TEST(UnicodeProperties, WhitespaceAgreesWithThePropertyInLatin1)
{
    // The range runs past the end of Latin-1 at 0xFF, so a disagreement just beyond that edge
    // would show too.
    for (uint32_t codepoint = 0; codepoint < 0x180; codepoint++)
        EXPECT_EQ(RyUnicodeIsWhitespace(codepoint),
                  RyUnicodeGetBinaryProperty(codepoint, kRyUnicodePropertyWhiteSpace))
            << std::hex << codepoint;
}

} // namespace
