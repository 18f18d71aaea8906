// The screen base's colour operations: hexadecimal forms, colour names, numbers, palette
// indices and the screen palette.
#include <gtest/gtest.h>

#include "foundation/values/value.h"
#include "platform/interface/screen_context.h"

namespace
{

// The colour counts only where the row is expected to succeed. The last field says whether the
// parse should hand the text back as the colour's name.
struct ColorRow
{
    const char *name;
    const char *text;
    bool ok;
    RyColor color;
    bool named;
};

void Check(const ColorRow &row, bool by_lookup)
{
    RyStringRef text;
    ASSERT_TRUE(RyStringCreateWithCString(row.text, text));
    // No row expects this colour, so a call that reports success without writing its result is
    // noticed.
    RyColor color = {1, 2, 3};
    RyStringRef name = nullptr;
    bool ok = by_lookup ? RyScreenContextGet().LookupColor(text, color)
                        : RyScreenContextGet().ParseColorWithName(text, color, &name);
    EXPECT_EQ(ok, row.ok) << row.name;
    if (ok && row.ok)
    {
        EXPECT_EQ(color.red, row.color.red) << row.name;
        EXPECT_EQ(color.green, row.color.green) << row.name;
        EXPECT_EQ(color.blue, row.color.blue) << row.name;
    }
    if (!by_lookup)
    {
        // A name comes back only if the text was read as a name or a hexadecimal form. "Red" and
        // "#00ff00" give one; "255,0,128" and "1" give none.
        EXPECT_EQ(name != nullptr, row.ok && row.named) << row.name;
        EXPECT_TRUE(name == nullptr || name == text) << row.name;
    }
    // When the parse gives back the text itself as the name, that is a second reference to the
    // same string, released apart from the one made above.
    RyValueRelease(name);
    RyValueRelease(text);
}

TEST(ScreenColors, LookupReadsHexadecimalFormsAndNames)
{
    // Each component is widened to 16 bits by repeating its digits from the top: f becomes FFFF,
    // 12 becomes 1212 and abc becomes ABCA. For a value of 0 to 255, multiplying by 257 does the
    // same: 128 * 257 is 0x8080. The number of digits after the sign has to split evenly into
    // three.
    const ColorRow rows[] = {
        {"one digit each", "#f0A", true, {0xFFFF, 0, 0xAAAA}, false},
        {"two digits each", "#12ab00", true, {0x1212, 0xABAB, 0}, false},
        {"three digits repeat from the top", "#abc000fff", true, {0xABCA, 0, 0xFFFF}, false},
        {"four digits", "#1234abcd0000", true, {0x1234, 0xABCD, 0}, false},
        {"five digits", "#12345", false, {}, false},
        {"not hexadecimal", "#ggg", false, {}, false},
        {"name in any case", "NAVY", true, {0, 0, 128 * 257}, false},
        {"blanks removed", "navy blue", true, {0, 0, 128 * 257}, false},
        {"first of the table", "aliceblue", true, {239 * 257, 247 * 257, 255 * 257}, false},
        {"last of the table", "YellowGreen", true, {154 * 257, 205 * 257, 50 * 257}, false},
        {"unknown name", "notacolour", false, {}, false},
        {"prefix of a name", "navyb", false, {}, false},
        {"a Latin-1 letter", "nav\xc3\xbd", false, {}, false},
        {"a name among many blanks",
         "    y  e  l  l  o  w                                                      ",
         true,
         {0xFFFF, 0xFFFF, 0},
         false},
    };
    for (const ColorRow &row : rows)
        Check(row, true);
}

TEST(ScreenColors, ParseReadsNumbersIndicesAndNames)
{
    // Three numbers are components, each multiplied by 257 and kept in 16 bits. So 256 gives
    // 65792, which wraps round to 256. A single number is an index: -4 is raised to 1, which is
    // white, and 999 is brought down to the last one, which is black.
    const ColorRow rows[] = {
        {"three numbers", "255,0,128", true, {0xFFFF, 0, 128 * 257}, false},
        {"blanks and hexadecimal", " 0x10 , 2 ,3 ", true, {16 * 257, 2 * 257, 3 * 257}, false},
        {"not clamped", "256,0,0", true, {256, 0, 0}, false},
        {"index one is white", "1", true, {0xFFFF, 0xFFFF, 0xFFFF}, false},
        {"index clamped up", "-4", true, {0xFFFF, 0xFFFF, 0xFFFF}, false},
        {"last index is black", "999", true, {0, 0, 0}, false},
        {"first red level", "216", true, {0xEEEE, 0, 0}, false},
        {"two numbers", "1,2", false, {}, false},
        {"four numbers", "1,2,3,4", false, {}, false},
        {"trailing comma", "7,", false, {}, false},
        {"number then text", "12abc", false, {}, false},
        {"name", "Red", true, {0xFFFF, 0, 0}, true},
        {"hexadecimal", "#00ff00", true, {0, 0xFFFF, 0}, true},
        {"nothing", "", false, {}, false},
    };
    for (const ColorRow &row : rows)
        Check(row, false);
}

TEST(ScreenColors, PaletteHoldsSystemColoursCubeAndGreys)
{
    // The rows sit at the edges of each part: system colours at 0 to 9 and 246 to 255, the cube at
    // 10 to 225, which is 6 * 6 * 6 = 216 entries, and the greys between them. Index 256 is past
    // the end and answers black.
    const std::pair<uint32_t, uint32_t> rows[] = {
        {0, 0x000000},   {9, 0xA6CAF0},   {10, 0x000000},  {11, 0x000033},  {225, 0xFFFFFF},
        {226, 0x101010}, {245, 0xF4F4F4}, {246, 0xFFF6F0}, {255, 0xFFFFFF}, {256, 0x000000},
    };
    for (auto [index, rgb] : rows)
    {
        RyColor color = RyScreenContextGet().GetPaletteColor(index);
        // Takes one byte out of the packed colour and widens it, so A6 is compared as A6A6.
        EXPECT_EQ(color.red, ((rgb >> 16) & 0xFF) * 257) << index;
        EXPECT_EQ(color.green, ((rgb >> 8) & 0xFF) * 257) << index;
        EXPECT_EQ(color.blue, (rgb & 0xFF) * 257) << index;
    }
}

} // namespace
