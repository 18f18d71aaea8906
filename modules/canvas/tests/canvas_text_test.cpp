// Fonts and text on a canvas: font styles, measuring, where aligned text lands, and that every
// font record made is let go.
#include "modules/canvas/canvas_draw.h"
#include "modules/canvas/canvas_font.h"
#include "modules/canvas/canvas_geometry.h"
#include "modules/canvas/tests/canvas_fake_font.h"
#include "modules/canvas/tests/canvas_test_support.h"

namespace
{

// Each call gives a canvas of its own, 200 by 100, on which no font has been set.
Value NewCanvas()
{
    Value canvas;
    EXPECT_TRUE(RyCanvasNewCanvasWithSize(Numbers({200, 100}), canvas.out()));
    return canvas;
}

TEST(CanvasFont, StylesAndSizes)
{
    // The font is held as a bare reference because the setters below replace it. An owner takes it
    // only after the last change.
    RyCustomValueRef font = nullptr;
    ASSERT_TRUE(RyCanvasFontMakeWithStyle(Text("Arial"), true, true, font));
    bool bold, italic;
    uint32_t size;
    ASSERT_TRUE(RyCanvasFontGetBold(font, bold) && RyCanvasFontGetItalic(font, italic) &&
                RyCanvasFontGetSize(font, size));
    EXPECT_TRUE(bold && italic);
    // No size was given, so this is the default.
    EXPECT_EQ(size, 12u);
    void *handle;
    ASSERT_TRUE(RyCanvasFontGetHandle(font, handle));
    // Bold and italic together give the record style 3.
    EXPECT_EQ(static_cast<FakeFontRecord *>(handle)->style, 3u);
    // Turning bold off must leave italic and the name as they were, which the getters check after
    // both changes.
    ASSERT_TRUE(RyCanvasFontSetBold(false, font));
    ASSERT_TRUE(RyCanvasFontSetSize(30, font));
    Value held(font);
    ASSERT_TRUE(RyCanvasFontGetBold(font, bold) && RyCanvasFontGetItalic(font, italic) &&
                RyCanvasFontGetSize(font, size));
    EXPECT_FALSE(bold);
    EXPECT_TRUE(italic);
    EXPECT_EQ(size, 30u);
    RyOwned<RyString> name;
    ASSERT_TRUE(RyCanvasFontGetName(font, name.out()));
    EXPECT_EQ(TextOf(name), "Arial");
}

TEST(CanvasFont, FontsAreEqualOnlyToThemselvesAndReleaseTheirRecords)
{
    // Records are counted from here and not from zero, as others may already be alive.
    int alive = g_fake_fonts_alive;
    {
        Value a, b;
        ASSERT_TRUE(RyCanvasFontMake(Text("Arial"), a.out()));
        ASSERT_TRUE(RyCanvasFontMake(Text("Arial"), b.out()));
        // Two fonts made with the same name stay separate values, each with its own record, hence
        // the count of two more.
        EXPECT_NE(a.get(), b.get());
        EXPECT_FALSE(RyValueIsEqualTo(RyValueOf(a.get()), RyValueOf(b.get())));
        EXPECT_EQ(g_fake_fonts_alive, alive + 2);
    }
    EXPECT_EQ(g_fake_fonts_alive, alive);
}

TEST(CanvasText, MeasuringGivesTheTypographicBox)
{
    Value canvas = NewCanvas(), box, image;
    // Five characters measure 50, so each is 10 wide. The box runs from the ascent, 8 above the
    // baseline at y 0, to the descent 2 below.
    ASSERT_TRUE(RyCanvasMeasureText(Text("abcde"), canvas, box.out()));
    EXPECT_EQ(Described(RyValueOf(box.get())), "<rectangle (0, -8) - (50, 2)>");
    ASSERT_TRUE(RyCanvasFontMeasureTextImageBoundsOnCanvas(Text("abc"), canvas, image.out()));
    // Three characters would fill 30 by 10, but the image box is 1 narrower at the left, right and
    // top.
    EXPECT_EQ(Described(RyValueOf(image.get())), "<rectangle (1, -7) - (29, 2)>");
    Value font;
    ASSERT_TRUE(RyCanvasGetFont(canvas, font.out()));
    RyOwned<RyString> name;
    ASSERT_TRUE(RyCanvasFontGetName(font, name.out()));
    EXPECT_EQ(TextOf(name), "Helvetica");
}

// Horizontal and vertical are -1, 0 or 1 for left, centre, right and top, middle, bottom; x and y
// are where the baseline starts.
struct AlignRow
{
    const char *name;
    int32_t horizontal, vertical;
    float x, y;
};

TEST(CanvasText, AlignedTextLandsWhereTheCodeSays)
{
    // Text 50 wide in a rectangle 101 × 40 at (10, 20); ascent 8, descent 2.
    const AlignRow rows[] = {
        {"left top", -1, -1, 10, 28},    {"centre top", 0, -1, 35, 28},
        {"right top", 1, -1, 61, 28},    {"left middle", -1, 0, 10, 43},
        {"centre bottom", 0, 1, 35, 58}, {"right bottom", 1, 1, 61, 58},
    };
    Value canvas = NewCanvas(), rect;
    ASSERT_TRUE(RyCanvasRectangleMakeWithLTRB(10, 20, 111, 60, rect.out()));
    for (const AlignRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        uint32_t code;
        ASSERT_TRUE(RyCanvasAlignmentEvaluate(row.horizontal, row.vertical, code));
        ASSERT_TRUE(RyCanvasFillTextAligned(Text("abcde"), code, rect, canvas));
        // Centred, x is 10 + (101 - 50) / 2 = 35.5, which lands on 35; at the right it is 111 - 50
        // = 61. The baseline is 20 + 8 = 28 at the top, 20 + 15 + 8 = 43 in the middle and 60 - 2
        // = 58 at the bottom.
        EXPECT_EQ(g_fake_font_drawn_at.x, row.x);
        EXPECT_EQ(g_fake_font_drawn_at.y, row.y);
    }
    // For codes 3 and 12 the call succeeds but draws nothing, so only the draw count can show it.
    int draws = g_fake_font_draws;
    ASSERT_TRUE(RyCanvasFillTextAligned(Text("abcde"), 3, rect, canvas));
    ASSERT_TRUE(RyCanvasFillTextAligned(Text("abcde"), 12, rect, canvas));
    EXPECT_EQ(g_fake_font_draws, draws);
}

TEST(CanvasText, WithoutAFontCacheTextFails)
{
    // The hooks are shared by the whole test program, so the fake ones must be put back at the end
    // or later tests would have no fonts.
    RyCanvasInstallFontHooks(RyCanvasFontHooks{});
    Value font;
    EXPECT_FALSE(RyCanvasFontMake(Text("Arial"), font.out()));
    EXPECT_EQ(TakeErrorMessage(), "no fonts");
    RyCanvasInstallFontHooks(FakeFontHooks());
}

} // namespace
