// A group that shows its name: the frame hangs from the middle of the label's ascent and
// leaves a gap in its top edge for the text, drawn in the foreground colour. Read back pixel by
// pixel from a graphics-library context, in whatever face the font cache finds here; the
// text is only looked for, never compared glyph by glyph.
#include <cmath>
#include <vector>

#include "graphics/library.h"
#include "objects/appearance/font_cache.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "stack/drawing/graphics_context.h"
#include "stack/tests/group_test_support.h"

namespace
{

// Colours are compared as 0xAARRGGBB with full alpha, the form in which Canvas::At returns a
// pixel.
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kMagenta = 0xFFFF00FF;

// A canvas whose pixels stay 0 until drawn.
class Canvas
{
  public:
    // The bitmap context draws straight into m_pixels, with rows of 200 * 4 = 800 bytes, so the
    // vector must never be resized after this point. It is declared before m_context and is
    // therefore filled with zeros before the constructor body hands out its data pointer.
    Canvas() : m_pixels(size_t(kWidth) * kHeight, 0)
    {
        RyGContextRef context = nullptr;
        EXPECT_TRUE(RyGContextCreateWithPixels(kWidth, kHeight, kWidth * 4, m_pixels.data(), false,
                                               context));
        m_context = new RyGraphicsContext(context);
        // Gives up the reference from the creation call once the wrapper is built; from here on
        // drawing goes through m_context alone.
        RyGContextRelease(context);
    }
    // The context is deleted in the destructor's body, before the members go, so it never outlives
    // the pixels it draws into.
    ~Canvas() { delete m_context; }
    RyContext &Context() { return *m_context; }
    // Forces the alpha to 0xFF, so an untouched pixel reads as opaque black, 0xFF000000, and not
    // as 0. Use Drawn to tell the two apart.
    uint32_t At(int x, int y) const
    {
        return m_pixels[size_t(y) * kWidth + size_t(x)] | 0xFF000000;
    }
    // Looks at the raw value, alpha included, so a pixel painted opaque black still counts as
    // drawn.
    bool Drawn(int x, int y) const { return m_pixels[size_t(y) * kWidth + size_t(x)] != 0; }
    // Blue, or blue blended with what lies under it: the colour the text is drawn in.
    bool Ink(int x, int y) const
    {
        uint32_t pixel = At(x, y);
        int red = int(pixel >> 16 & 0xFF), green = int(pixel >> 8 & 0xFF), blue = int(pixel & 0xFF);
        // Blue must be at least 128 and lead both red and green by more than 32. Half blue over
        // white, (127, 127, 255), passes since 159 < 255; a faint (230, 230, 255) does not, nor
        // does magenta, whose red equals its blue.
        return Drawn(x, y) && blue >= 0x80 && red + 0x20 < blue && green + 0x20 < blue;
    }
    // The raw pixels without the forced alpha, so that two canvases compare equal only if they
    // also agree on what was left undrawn.
    const std::vector<uint32_t> &Pixels() const { return m_pixels; }

    static constexpr int kWidth = 200;
    static constexpr int kHeight = 120;

  private:
    std::vector<uint32_t> m_pixels;
    RyGraphicsContext *m_context = nullptr;
};

class GroupLabelTest : public FontFixture
{
  protected:
    // Gives each part of the drawing a colour of its own, so that a pixel tells which part painted
    // it: red for the flat border, green and magenta for the two sides of a 3-D one, white for the
    // background and blue for the text that Ink looks for.
    void SetUp() override
    {
        FontFixture::SetUp();
        RyLookAndFeel = kRyLookWindows95;
        // The size is set on the stack; the group gets no font setting of its own.
        stack->SetFontAttributes(kRyObjectFontSize, nullptr, 16, 0);
        group = AddGroup();
        group->SetFlag(true, kRyGroupFlagLockLocation);
        group->SetRect({kLeft, kTop, kWidth, kHeight});
        group->SetFlag(true, kRyGroupFlagShowName);
        group->SetFlag(true, kRyObjectFlagShowBorder);
        // One mask clears both flags, so a test starts from a flat, transparent group and turns on
        // what it needs.
        group->SetFlag(false, kRyObjectFlagThreeD | kRyObjectFlagOpaque);
        // Colour components have 16 bits, so 0xFFFF here is the 0xFF read back from a pixel.
        group->SetColor(kRyColorFore, {0, 0, 0xFFFF}, nullptr);
        group->SetColor(kRyColorBack, {0xFFFF, 0xFFFF, 0xFFFF}, nullptr);
        group->SetColor(kRyColorBorder, {0xFFFF, 0, 0}, nullptr);
        group->SetColor(kRyColorTop, {0, 0xFFFF, 0}, nullptr);
        group->SetColor(kRyColorBottom, {0xFFFF, 0, 0xFFFF}, nullptr);
        group->SetLabel(MakeString("Wg").get());
        OpenInOrder({group});
        RyFont *font = group->GetFont();
        ascent = int32_t(RyFontGetAscent(font));
        descent = int32_t(RyFontGetDescent(font));
        RyFontRelease(font);
        // An ascent of 0 is taken to mean that no usable face was found. Skipping in SetUp also
        // keeps the test body from running.
        if (ascent == 0) GTEST_SKIP() << "no face for text on this machine";
    }
    // The places of the frame: its top edge, its outer bottom and right edges, the gap.
    int32_t FrameTop() const { return kTop + ascent / 2; }
    // The bottom and right are exclusive, here 100 and 160, so the last pixels of the frame lie at
    // 99 and 159.
    int32_t FrameBottom() const { return kTop + kHeight; }
    int32_t FrameRight() const { return kLeft + kWidth; }
    // Follows the group's current border width, 17 for a width of 1 and 18 for 2, so ask for it
    // after SetBorderWidth.
    int32_t GapLeft() const { return kLeft + group->GetBorderWidth() + 6; }
    // Measures the label in the group's own font, so the gap fits whatever face was found. With a
    // border of 1 and a text 24 wide it ends at 17 + 24 + 4 = 45.
    int32_t GapRight() const { return GapLeft() + group->MeasureText(group->GetLabel()).width + 4; }

    static constexpr int16_t kLeft = 10;
    static constexpr int16_t kTop = 20;
    static constexpr uint16_t kWidth = 150;
    static constexpr uint16_t kHeight = 80;
    RyGroup *group = nullptr;
    int32_t ascent = 0;
    int32_t descent = 0;
};

// The group is made opaque so that the open part of the gap shows white and can be told from
// pixels nobody drew.
TEST_F(GroupLabelTest, TheFrameLeavesAGapForTheTextDrawnInTheForeground)
{
    group->SetBorderWidth(1);
    group->SetFlag(true, kRyObjectFlagOpaque);
    Canvas canvas;
    group->Draw(canvas.Context(), {0, 0, Canvas::kWidth, Canvas::kHeight}, false, false);
    int32_t top = FrameTop(), lx = GapLeft(), gx = GapRight();
    // A wide face could push the gap to the right edge and leave the second loop below with little
    // or nothing to check; stopping here reports that plainly.
    ASSERT_LT(gx, FrameRight() - 10) << "the label fits the group";
    // The top edge: border up to the gap and after it, nothing of the border inside it.
    for (int32_t x = kLeft + 1; x < lx; x++)
        EXPECT_EQ(canvas.At(x, top), kRed) << x;
    // The columns lx and gx themselves are left out of the loops, as are the corners, so the exact
    // pixel at which the border breaks off is not pinned down.
    for (int32_t x = gx + 1; x < FrameRight() - 1; x++)
        EXPECT_EQ(canvas.At(x, top), kRed) << x;
    // Text may cross the frame's line, so this rules out the border's red and does not ask for
    // white.
    for (int32_t x = lx + 1; x < gx; x++)
        EXPECT_NE(canvas.At(x, top), kRed) << x;
    // One pixel inside either end of the gap is still clear of the text, so here plain white can
    // be expected.
    EXPECT_EQ(canvas.At(lx + 1, top), kWhite) << "the background before the text";
    EXPECT_EQ(canvas.At(gx - 1, top), kWhite) << "and after it";
    // The other edges, and above the frame the group's background.
    EXPECT_EQ(canvas.At(kLeft, (top + FrameBottom()) / 2), kRed);
    EXPECT_EQ(canvas.At(FrameRight() - 1, (top + FrameBottom()) / 2), kRed);
    EXPECT_EQ(canvas.At(kLeft + kWidth / 2, FrameBottom() - 1), kRed);
    // With an ascent of 1 the frame would start at kTop itself and this corner would be border,
    // not background.
    if (top > kTop)
    {
        EXPECT_EQ(canvas.At(kLeft, kTop), kWhite);
    }

    // The text: inside the label's box, nowhere else.
    int32_t box_top = kTop + group->GetBorderWidth() / 2 - 2;
    // The label's box starts above the group: with a border of 1, box_top is 20 + 0 - 2 = 18. The
    // test on y allows one row more at the top and includes the end row, so with an ascent of 15
    // and a descent of 4 ink may lie in rows 17 to 37.
    uint32_t inside = 0, outside = 0;
    for (int y = 0; y < Canvas::kHeight; y++)
        for (int x = 0; x < Canvas::kWidth; x++)
        {
            if (!canvas.Ink(x, y)) continue;
            bool in_box = x >= lx && x <= gx && y >= box_top - 1 && y <= box_top + ascent + descent;
            (in_box ? inside : outside)++;
        }
    EXPECT_GT(inside, 10u);
    EXPECT_EQ(outside, 0u);
}

// The bottom colour, magenta, serves as the dark side and the top colour, green, as the light one.
// Each row lists single pixels across the frame's edges, counted inwards from its outer bounds.
TEST_F(GroupLabelTest, AThreeDFrameIsSunkenOrGroovedByItsWidth)
{
    group->SetFlag(true, kRyObjectFlagThreeD);
    struct Probe
    {
        int32_t x, y;
        uint32_t pixel;
    };
    struct Row
    {
        const char *name;
        uint8_t width;
        std::vector<Probe> probes;
    };
    // These do not depend on the border width and can be worked out once; the gap does, and is
    // asked for inside the loop after the width is set.
    int32_t top = FrameTop(), bottom = FrameBottom(), right = FrameRight();
    int32_t middle_y = (top + bottom) / 2, middle_x = kLeft + kWidth / 2;
    // Columns 13 and 155, chosen to lie on the top edge to either side of the gap.
    int32_t before_gap = kLeft + 3, after_gap = right - 5;
    const Row rows[] = {
        {"one pixel: dark top and left, light bottom and right",
         1,
         {{before_gap, top, kMagenta},
          {after_gap, top, kMagenta},
          {kLeft, middle_y, kMagenta},
          {middle_x, bottom - 1, kGreen},
          {right - 1, middle_y, kGreen}}},
        {"two pixels: a dark ring, light inside it at the top and left and outside it below",
         2,
         {{before_gap, top, kMagenta},
          {before_gap, top + 1, kGreen},
          {after_gap, top, kMagenta},
          {after_gap, top + 1, kGreen},
          {kLeft, middle_y, kMagenta},
          {kLeft + 1, middle_y, kGreen},
          {middle_x, bottom - 2, kMagenta},
          {middle_x, bottom - 1, kGreen},
          {right - 2, middle_y, kMagenta},
          {right - 1, middle_y, kGreen}}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        group->SetBorderWidth(row.width);
        // A new canvas for each width, since pixels left from the one before would satisfy or
        // spoil the probes.
        Canvas canvas;
        group->Draw(canvas.Context(), {0, 0, Canvas::kWidth, Canvas::kHeight}, false, false);
        for (const Probe &probe : row.probes)
            EXPECT_EQ(canvas.At(probe.x, probe.y), probe.pixel) << probe.x << "," << probe.y;
        // The gap stays open in both colours.
        for (int32_t x = GapLeft() + 1; x < GapRight(); x++)
            for (int32_t y = top; y < top + row.width; y++)
            {
                // Each line of the border's thickness is checked. Blue text may cross the gap, so
                // just the two border colours are ruled out.
                EXPECT_NE(canvas.At(x, y), kGreen) << x << "," << y;
                EXPECT_NE(canvas.At(x, y), kMagenta) << x << "," << y;
            }
    }
}

// Draws the group on one canvas and the bare border on another, then compares them whole. This
// works because SetUp left the group not opaque: a filled background would make the two differ.
TEST_F(GroupLabelTest, WithoutATextToShowTheBorderIsThePlainOne)
{
    struct Row
    {
        const char *name;
        bool show_name;
        const char *label;
        bool three_d;
    };
    const Row rows[] = {
        {"showName off", false, "Wg", false},
        {"an empty label and name", true, "", false},
        {"showName off, threeD", false, "Wg", true},
        {"an empty label and name, threeD", true, "", true},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        group->SetBorderWidth(2);
        group->SetFlag(row.show_name, kRyGroupFlagShowName);
        group->SetFlag(row.three_d, kRyObjectFlagThreeD);
        group->SetLabel(MakeString(row.label).get());
        Canvas drawn;
        group->Draw(drawn.Context(), {0, 0, Canvas::kWidth, Canvas::kHeight}, false, false);
        Canvas plain;
        if (row.three_d)
            static_cast<RyObject *>(group)->Draw3DBorder(plain.Context(), group->GetRect(), 2, 2);
        else
            group->DrawBorder(plain.Context(), group->GetRect(), 2);
        // The reference border uses the group's full rectangle, so a frame still lowered to make
        // room for a label would show up here.
        EXPECT_EQ(drawn.Pixels(), plain.Pixels());
        // Two blank canvases would also compare equal; this makes sure that a border was drawn at
        // all.
        EXPECT_TRUE(drawn.Drawn(kLeft, kTop)) << "the border starts at the group's top";
    }
}

// Here the group merely supplies the font; the text goes straight to the context. The y given is
// the baseline, so the box runs from baseline - ascent up to, but not including, baseline +
// descent: rows 25 to 43 for an ascent of 15 and a descent of 4.
TEST_F(GroupLabelTest, TheBoxOfATextIsFilledInTheBackground)
{
    RyOwned<RyString> text = MakeString("Hello");
    RyFont *font = group->GetFont();
    const RyRange range = {1, 3};
    int32_t width = RyFontMeasureTextSubstringRounded(font, text.get(), range,
                                                      RyGAffineTransformMakeIdentity());
    // Shows that the range is honoured, as a part of the text must measure less than the whole.
    EXPECT_LT(width, RyFontMeasureTextRounded(font, text.get(), RyGAffineTransformMakeIdentity()));
    ASSERT_GT(width, 4);
    const int16_t x = 10, baseline = 40;
    Canvas boxed;
    // On the green box plain background never counts as ink, because Ink wants blue to lead green.
    boxed.Context().SetBackground({0, 0xFFFF, 0});
    boxed.Context().SetForeground({0, 0, 0xFFFF});
    boxed.Context().DrawTextSubstring(x, baseline, text.get(), range, font, true, false, false,
                                      false);
    EXPECT_EQ(boxed.At(x, baseline - ascent), kGreen) << "top left";
    EXPECT_EQ(boxed.At(x + width - 1, baseline + descent - 1), kGreen) << "bottom right";
    EXPECT_FALSE(boxed.Drawn(x - 1, baseline)) << "nothing left of the box";
    // The checks to the right and below leave one pixel of slack for rounding.
    EXPECT_FALSE(boxed.Drawn(x + width + 1, baseline - ascent)) << "or right of it";
    EXPECT_FALSE(boxed.Drawn(x, baseline + descent + 1)) << "or below it";
    uint32_t ink = 0;
    for (int py = baseline - ascent; py < baseline + descent; py++)
        for (int px = x; px < x + width; px++)
            ink += boxed.Ink(px, py) ? 1 : 0;
    EXPECT_GT(ink, 5u) << "the text over the box";

    // Without the box only the text is drawn.
    Canvas bare;
    bare.Context().SetBackground({0, 0xFFFF, 0});
    bare.Context().SetForeground({0, 0, 0xFFFF});
    bare.Context().DrawTextSubstring(x, baseline, text.get(), range, font, false, false, false,
                                     false);
    // Counted over the whole canvas, so a box filled in the wrong place is found too. The count of
    // drawn pixels shows that the absence of green does not come from an empty canvas.
    uint32_t green = 0, drawn = 0;
    for (int py = 0; py < Canvas::kHeight; py++)
        for (int px = 0; px < Canvas::kWidth; px++)
        {
            green += bare.At(px, py) == kGreen ? 1 : 0;
            drawn += bare.Drawn(px, py) ? 1 : 0;
        }
    EXPECT_EQ(green, 0u);
    EXPECT_GT(drawn, 5u);
    // Both draws use this font, so it is released after the last of them.
    RyFontRelease(font);
}

} // namespace
