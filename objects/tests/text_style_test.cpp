// The text style word in words: the style indices of the array form, the names of weights,
// widths and slants, and the text forms of the five font properties, with the execution error
// each bad text records.
#include <gtest/gtest.h>

#include <string>

#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"
#include "objects/appearance/font_cache.h"
#include "objects/appearance/text_style.h"
#include "script/diagnostic_list.h"
#include "script/exec_context.h"
#include "script/property_ids.h"
#include "testing/test_text.h"

namespace
{

// EXPECT_TRUE is used because ASSERT_TRUE returns from the function without a value and so
// compiles only in functions returning void. A failed creation is therefore reported and the test
// carries on with whatever the owner holds.
RyOwned<RyString> Text(const char *text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithCString(text, string.out()));
    return string;
}

// The execution errors recorded since the last call, as their text.
std::string TakeErrors()
{
    RyOwned<RyString> text;
    // When there is nothing to copy, the placeholder is returned. No expected error matches it, so
    // a refusal that records no error shows up as a mismatch.
    if (!RyExecErrors->CopyText(text.out())) return "(none)";
    // Emptying the list here keeps one row's error out of the text the next row reads.
    RyExecErrors->Clear();
    return Utf8(text.get());
}

// Index 1 replaces the weight digit, 2 and 3 replace the width digit, and 4 to 10 each switch one
// bit of the high byte. Clearing a weight or width puts back 5, the middle value that plain has in
// both digits, since plain is 0x55.
TEST(TextStyleIndex, SetsClearsAndTestsWhatEachIndexStandsFor)
{
    uint16_t style = kRyTextStylePlain;
    RyTextStyleSetStyleIndex(style, 1, true);
    EXPECT_EQ(RyTextStyleGetWeight(style), 7);
    EXPECT_TRUE(RyTextStyleTestStyleIndex(style, 1));
    RyTextStyleSetStyleIndex(style, 1, false);
    EXPECT_EQ(RyTextStyleGetWeight(style), 5);
    EXPECT_FALSE(RyTextStyleTestStyleIndex(style, 1));
    // Demibold reads as bold for the font, but is not the bold of the array form.
    EXPECT_FALSE(RyTextStyleTestStyleIndex(0x56, 1));

    // Both indices write the same four bits, 2 storing width 3 and 3 storing width 7. That is why
    // each row starts again from plain and why clearing is expected to give 5 and not 0.
    const struct
    {
        uint32_t index;
        uint16_t width;
    } widths[] = {{2, 3}, {3, 7}};
    for (const auto &row : widths)
    {
        style = kRyTextStylePlain;
        RyTextStyleSetStyleIndex(style, row.index, true);
        EXPECT_EQ(RyTextStyleGetWidth(style), row.width) << row.index;
        EXPECT_TRUE(RyTextStyleTestStyleIndex(style, row.index));
        RyTextStyleSetStyleIndex(style, row.index, false);
        EXPECT_EQ(RyTextStyleGetWidth(style), 5) << row.index;
    }

    for (uint32_t index = 4; index <= 10; index++)
    {
        // Index 4 gives 0x100, index 8 gives 0x1000 and index 10 gives 0x4000. The shift mirrors
        // the layout of the word, so a new style index between these would break the loop.
        uint16_t bit = uint16_t(0x100 << (index - 4));
        style = kRyTextStylePlain;
        RyTextStyleSetStyleIndex(style, index, true);
        EXPECT_EQ(style, kRyTextStylePlain | bit) << index;
        EXPECT_TRUE(RyTextStyleTestStyleIndex(style, index));
        RyTextStyleSetStyleIndex(style, index, false);
        EXPECT_EQ(style, kRyTextStylePlain) << index;
    }
    // Numbers outside 1 to 10 are ignored when set and read as false when tested. The test uses a
    // word with all bits set, so an index that wrongly reached any flag bit would answer true.
    for (uint32_t index : {0u, 11u, 1000u})
    {
        style = kRyTextStylePlain;
        RyTextStyleSetStyleIndex(style, index, true);
        EXPECT_EQ(style, kRyTextStylePlain);
        EXPECT_FALSE(RyTextStyleTestStyleIndex(0xFFFF, index));
    }
}

// Case makes no difference to the names, and "Group" and "link" share index 10. Turning the index
// back into a name therefore cannot tell which of the two was written.
TEST(TextStyleIndex, NamesParseCaselesslyAndAnUnknownOneIsError346)
{
    const struct
    {
        const char *name;
        uint32_t index;
    } names[] = {{"bold", 1},      {"Condensed", 2}, {"expanded", 3},  {"ITALIC", 4},
                 {"oblique", 5},   {"box", 6},       {"threedbox", 7}, {"underline", 8},
                 {"strikeout", 9}, {"Group", 10},    {"link", 10}};
    RyExecContext context;
    for (const auto &row : names)
    {
        uint32_t index = 0;
        EXPECT_TRUE(RyTextStyleParseStyleName(context, Text(row.name), index)) << row.name;
        EXPECT_EQ(index, row.index) << row.name;
    }
    // The list is emptied so that the text taken below can come from the "shadow" call alone.
    RyExecErrors->Clear();
    // 99 is no style index, so finding it unchanged proves that a refused name leaves the caller's
    // variable alone.
    uint32_t index = 99;
    EXPECT_FALSE(RyTextStyleParseStyleName(context, Text("shadow"), index));
    EXPECT_EQ(index, 99u);
    EXPECT_EQ(TakeErrors(), "346,0,0,shadow");
}

// The lowest hex digit is the weight and the next one the width, so 0x57 reads as weight 7 and
// 0x35 as width 3. Digits without a name, such as 10 in 0x5A and 15 in 0xF5, read as "undefined",
// while a missing slant reads as an empty name. With both slant bits set, as in 0x355, italic is
// the one named.
TEST(TextStyleNames, NamesOfEachPart)
{
    EXPECT_STREQ(RyTextStyleGetWeightName(0x57), "bold");
    EXPECT_STREQ(RyTextStyleGetWeightName(0x5A), "undefined");
    EXPECT_STREQ(RyTextStyleGetWidthName(0x35), "condensed");
    EXPECT_STREQ(RyTextStyleGetWidthName(0xF5), "undefined");
    EXPECT_STREQ(RyTextStyleGetSlantName(0x355), "italic");
    EXPECT_STREQ(RyTextStyleGetSlantName(0x255), "oblique");
    EXPECT_STREQ(RyTextStyleGetSlantName(0x55), "");

    // The word starts with underline (0x1000) and italic (0x100) set, so each step also shows that
    // the neighbouring bits survive. ExtraBold turns the last digit into 8, semiexpanded turns the
    // digit before it into 6, and oblique adds 0x200 to the 0x100 already there, giving 0x1368.
    uint16_t style = 0x1155;
    EXPECT_TRUE(RyTextStyleSetWeightByName(style, Text("ExtraBold")));
    EXPECT_EQ(style, 0x1158);
    EXPECT_TRUE(RyTextStyleSetWidthByName(style, Text("semiexpanded")));
    EXPECT_EQ(style, 0x1168);
    EXPECT_TRUE(RyTextStyleSetSlantByName(style, Text("oblique")));
    EXPECT_EQ(style, 0x1368);
    // The three setters share one signature, so one loop can call them through a pointer. "heavy"
    // names no weight, width or slant here, and a refused name must leave the whole word as it
    // was.
    for (auto setter :
         {RyTextStyleSetWeightByName, RyTextStyleSetWidthByName, RyTextStyleSetSlantByName})
    {
        EXPECT_FALSE(setter(style, Text("heavy")));
        EXPECT_EQ(style, 0x1368);
    }
}

// Font flags are coarser than the style word: weight 6 already counts as bold, width 4 as
// condensed and width 6 as expanded. The style index test is stricter, since index 1 is false for
// the same 0x56. Both slant bits pass through side by side, unlike in the slant's name.
TEST(TextStyleNames, FontFlagsReadDemiboldAsBoldAndSemicondensedAsCondensed)
{
    EXPECT_EQ(RyTextStyleToFontFlags(0x56), kRyFontFlagBold);
    EXPECT_EQ(RyTextStyleToFontFlags(0x45), kRyFontFlagCondensed);
    EXPECT_EQ(RyTextStyleToFontFlags(0x65), kRyFontFlagExpanded);
    EXPECT_EQ(RyTextStyleToFontFlags(0x355), kRyFontFlagItalic | kRyFontFlagOblique);
}

// The result is kept as text so that numbers, font names and refusals can share one column and be
// compared in one way.
struct ParseCase
{
    uint32_t property;
    const char *text;
    // What the values read afterwards: "error N" when the text is refused.
    const char *expected;
};

// Picks out the field that belongs to the property, so each row checks what its own property
// wrote. The style falls under the default branch.
std::string Read(uint32_t property, const RyFontPropertyValues &values)
{
    switch (property)
    {
    case kRyPropertyTextAlign:
        return std::to_string(values.align_flags);
    case kRyPropertyTextFont:
        return values.font_name != nullptr ? Utf8(values.font_name) : "(none)";
    case kRyPropertyTextHeight:
        return std::to_string(values.text_height);
    case kRyPropertyTextSize:
        return std::to_string(values.text_size);
    default:
        return std::to_string(values.style);
    }
}

TEST(FontProperty, ParsesEachPropertysText)
{
    // Alignment sits in bits 0x600 beside bit 0, so center reads 0x200 + 1 = 513 and justify 0x600
    // + 1 = 1537. Styles build on plain: "bold, italic" is 0x157 = 343, a later "plain" undoes
    // bold, and threedbox replaces box to give 0x855 = 2133. Empty style text gives 0 and not
    // plain's 85. A space is accepted after a comma but not before it, and the error then quotes
    // the whole text.
    const ParseCase cases[] = {
        {kRyPropertyTextAlign, "", "1"},
        {kRyPropertyTextAlign, "left", "1"},
        {kRyPropertyTextAlign, "Center", "513"},
        {kRyPropertyTextAlign, "right", "1025"},
        {kRyPropertyTextAlign, "justify", "1537"},
        {kRyPropertyTextAlign, "middle", "error 342,0,0,middle"},
        {kRyPropertyTextFont, "Name,unicode", "Name"},
        {kRyPropertyTextFont, "DejaVu Sans", "DejaVu Sans"},
        {kRyPropertyTextHeight, "12.6", "13"},
        {kRyPropertyTextHeight, "x", "error 362,0,0,x"},
        {kRyPropertyTextSize, "", "0"},
        {kRyPropertyTextSize, "18", "18"},
        {kRyPropertyTextSize, "x", "error 363,0,0,x"},
        {kRyPropertyTextStyle, "bold, italic", "343"},
        {kRyPropertyTextStyle, "bold,plain", "85"},
        {kRyPropertyTextStyle, "box,threedbox", "2133"},
        {kRyPropertyTextStyle, "bold ,italic", "error 346,0,0,bold ,italic"},
        {kRyPropertyTextStyle, "", "0"},
    };
    RyExecErrors->Clear();
    for (const ParseCase &row : cases)
    {
        // Each row gets its own context, because the check below compares the row's outcome with
        // the context's error state and an earlier refusal would spoil it.
        RyExecContext context;
        // Alignment bits start set, with bit 0 as a neighbour that must survive.
        RyFontPropertyValues values{0x601, nullptr, 7, 7, 0x1234};
        bool parsed = RyFontPropertyParse(context, row.property, Text(row.text), values);
        std::string seen = parsed ? Read(row.property, values) : "error " + TakeErrors();
        EXPECT_EQ(seen, row.expected) << row.property << " '" << row.text << "'";
        EXPECT_EQ(parsed, !context.HasError());
        // A parsed font name is left in the struct as a reference that the test must give back. In
        // the other rows the field is still null.
        RyValueRelease(values.font_name);
    }
    RyExecContext context;
    RyFontPropertyValues values{1, nullptr, 2, 3, 4};
    // A property that is not one of the five counts as success and changes nothing, even with text
    // that none of them could use. The fields 1, 2, 3 and 4 must still add up to 10.
    EXPECT_TRUE(RyFontPropertyParse(context, kRyPropertyTopColor, Text("junk"), values));
    EXPECT_EQ(values.align_flags + values.text_height + values.text_size + values.style, 10u);
}

TEST(FontProperty, FormatsEachPropertysValue)
{
    // The style lists its parts in a fixed order: weight, slant, the flag bits, then width. So
    // 0x1137 reads as bold, italic, underline and condensed. Plain is written just when nothing
    // else is set, both slant bits give italic alone, and bit 0x4000 is written as "link".
    // Alignment 0x400 reads as right without bit 0 being set.
    const struct
    {
        uint32_t property;
        RyFontPropertyValues values;
        const char *text;
    } cases[] = {
        {kRyPropertyTextAlign, {0x601, nullptr, 0, 0, 0}, "justify"},
        {kRyPropertyTextAlign, {0x1, nullptr, 0, 0, 0}, "left"},
        {kRyPropertyTextAlign, {0x400, nullptr, 0, 0, 0}, "right"},
        {kRyPropertyTextHeight, {0, nullptr, 0xFFFF, 0, 0}, "65535"},
        {kRyPropertyTextSize, {0, nullptr, 0, 12, 0}, "12"},
        {kRyPropertyTextStyle, {0, nullptr, 0, 0, 0x55}, "plain"},
        {kRyPropertyTextStyle, {0, nullptr, 0, 0, 0x1137}, "bold,italic,underline,condensed"},
        {kRyPropertyTextStyle, {0, nullptr, 0, 0, 0x357}, "bold,italic"},
        {kRyPropertyTextStyle,
         {0, nullptr, 0, 0, 0x7C55},
         "box,threedbox,underline,strikeout,link"},
    };
    for (const auto &row : cases)
    {
        RyOwned<RyString> text;
        ASSERT_TRUE(RyFontPropertyFormat(row.property, row.values, text.out()));
        EXPECT_EQ(Utf8(text.get()), row.text);
    }
    // The name stays in its own owner while the struct holds a plain pointer to it, so the owner
    // has to outlive the call.
    RyOwned<RyString> name = Text("Name");
    RyOwned<RyString> text;
    ASSERT_TRUE(RyFontPropertyFormat(kRyPropertyTextFont, {0, name.get(), 0, 0, 0}, text.out()));
    EXPECT_EQ(Utf8(text.get()), "Name");
    // For a property outside the five, formatting succeeds without writing the result. A caller
    // must therefore start with null and not take success to mean that there is a string.
    RyStringRef untouched = nullptr;
    EXPECT_TRUE(RyFontPropertyFormat(kRyPropertyTopColor, {}, untouched));
    EXPECT_EQ(untouched, nullptr);
}

} // namespace
