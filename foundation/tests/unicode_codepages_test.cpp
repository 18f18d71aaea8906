/*
 * Checks the mappings between Unicode code points and the bytes of Windows-1252, Mac Roman and ISO
 * 8859-15, and the composing of a base letter and a mark straight to one byte. The first two pages
 * are walked byte by byte, to a code point and back, and single values then pin down both answers
 * and refusals. For two of the pages CountPairs also counts the accepted pairs over a grid, so a
 * missing or surplus entry shows even where no check names it.
 */
#include <gtest/gtest.h>

#include "foundation/text/unicode.h"

namespace
{

// Bases and marks enough to meet every precomposed letter of the three code pages.
const uint32_t kMarks[] = {0x300, 0x301, 0x302, 0x303, 0x308, 0x30A, 0x327, 0x30C};

// The bases run from 'A' to 'z' without a gap, so the six punctuation characters between the cases
// are tried too and would raise the total if one composed.
template <typename Compose> uint32_t CountPairs(Compose compose)
{
    uint32_t pairs = 0;
    for (uint32_t base = 0x41; base <= 0x7A; base++)
        for (uint32_t mark : kMarks)
        {
            uint8_t byte;
            if (compose(base, mark, byte)) pairs++;
        }
    return pairs;
}

TEST(UnicodeCodepages, Windows1252)
{
    uint32_t mapped = 0;
    for (uint32_t byte = 0x80; byte <= 0x9F; byte++)
    {
        uint32_t codepoint = RyUnicodeMapFromWindows1252(uint8_t(byte));
        uint8_t back = 0;
        if (codepoint == byte)
        {
            // A byte that maps to its own value is one the page leaves undefined, and the way back
            // must refuse it. Five of the 32 bytes do so, which leaves the 27 counted below.
            EXPECT_FALSE(RyUnicodeMapToWindows1252(codepoint, back)) << std::hex << byte;
            continue;
        }
        ASSERT_TRUE(RyUnicodeMapToWindows1252(codepoint, back)) << std::hex << byte;
        EXPECT_EQ(back, byte);
        mapped++;
    }
    EXPECT_EQ(mapped, 27u);
    EXPECT_EQ(RyUnicodeMapFromWindows1252(0x80), 0x20ACu);
    EXPECT_EQ(RyUnicodeMapFromWindows1252(0x81), 0x81u);
    uint8_t byte;
    // Byte 0xE9 is this very code point in the page, yet the answer is false: a caller has to deal
    // with code points equal to their byte itself.
    EXPECT_FALSE(RyUnicodeMapToWindows1252(0xE9, byte));
    // Cut to 16 bits this would be 0x2122, the trade mark sign, which the page has, so the lookup
    // must compare the whole code point.
    EXPECT_FALSE(RyUnicodeMapToWindows1252(0x12122, byte));

    EXPECT_EQ(CountPairs(RyUnicodeComposeToWindows1252), 58u);
    ASSERT_TRUE(RyUnicodeComposeToWindows1252('e', 0x301, byte));
    EXPECT_EQ(byte, 0xE9);
    ASSERT_TRUE(RyUnicodeComposeToWindows1252('S', 0x30C, byte));
    EXPECT_EQ(byte, 0x8A);
    ASSERT_TRUE(RyUnicodeComposeToWindows1252('Y', 0x308, byte));
    EXPECT_EQ(byte, 0x9F);
    EXPECT_FALSE(RyUnicodeComposeToWindows1252('e', 0x30C, byte));
    EXPECT_FALSE(RyUnicodeComposeToWindows1252('e', 'e', byte));
}

TEST(UnicodeCodepages, MacRomanAndISO885915)
{
    for (uint32_t byte = 0x80; byte <= 0xFF; byte++)
    {
        uint8_t back = 0;
        ASSERT_TRUE(RyUnicodeMapToMacRoman(RyUnicodeMapFromMacRoman(uint8_t(byte)), back))
            << std::hex << byte;
        EXPECT_EQ(back, byte);
    }
    EXPECT_EQ(RyUnicodeMapFromMacRoman(0x80), 0xC4u);
    EXPECT_EQ(RyUnicodeMapFromMacRoman(0x41), 0x41u);
    uint8_t byte;
    ASSERT_TRUE(RyUnicodeComposeToMacRoman('A', 0x308, byte));
    EXPECT_EQ(byte, 0x80);
    EXPECT_FALSE(RyUnicodeMapToMacRoman(0x120AC, byte));

    ASSERT_TRUE(RyUnicodeMapToISO885915(0x20AC, byte));
    EXPECT_EQ(byte, 0xA4);
    EXPECT_FALSE(RyUnicodeMapToISO885915(0xE9, byte));
    EXPECT_EQ(CountPairs(RyUnicodeComposeToISO885915), 5u);
    ASSERT_TRUE(RyUnicodeComposeToISO885915('z', 0x30C, byte));
    EXPECT_EQ(byte, 0xB8);
}

} // namespace
