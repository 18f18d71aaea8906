// Borders, shadows and outlines drawn with an object's colours, read back pixel by pixel from a
// graphics-library context; and how drawing numbers resolve through owners and defaults.
#include <vector>

#include "stack/drawing/graphics_context.h"
#include "stack/tests/property_test_support.h"

namespace
{

// Draws with a button's colours into a small pixel buffer and checks single pixels on either side
// of each edge. Canvas ties the buffer to a drawing context, and each case takes a new one so that
// earlier drawing cannot show through. The last test draws nothing: it asks the button directly
// which colour or pattern a drawing number stands for, while properties are set step by step on
// the button and its card.
constexpr uint32_t kWhitePixel = 0xFFFFFFFF;
constexpr uint32_t kBlackPixel = 0xFF000000;
constexpr uint32_t kRedPixel = 0xFFFF0000;

// A 20 by 20 canvas whose pixels stay 0 until drawn.
class Canvas
{
  public:
    // The depth is only what the drawing context is told; the buffer has 32 bits a pixel whatever
    // is passed.
    explicit Canvas(uint32_t depth = 32) : m_pixels(kSize * kSize, 0)
    {
        RyGContextRef context = nullptr;
        EXPECT_TRUE(
            RyGContextCreateWithPixels(kSize, kSize, kSize * 4, m_pixels.data(), false, context));
        m_context = new RyGraphicsContext(context, depth);
        // The local reference is given up here, so the drawing context has to hold one of its own.
        RyGContextRelease(context);
    }
    // The context goes first, while the pixel buffer it draws into still exists, since members are
    // destroyed after this body.
    ~Canvas() { delete m_context; }
    RyContext &Context() { return *m_context; }
    // The alpha is forced to opaque, so an untouched pixel reads as black here; Drawn is the one
    // that tells untouched from black.
    uint32_t At(int x, int y) const { return m_pixels[size_t(y) * kSize + size_t(x)] | 0xFF000000; }
    bool Drawn(int x, int y) const { return m_pixels[size_t(y) * kSize + size_t(x)] != 0; }

    static constexpr uint32_t kSize = 20;

  private:
    std::vector<uint32_t> m_pixels;
    RyGraphicsContext *m_context = nullptr;
};

using BorderDrawingTest = PropertyFixture;

TEST_F(BorderDrawingTest, AThreeDBorderIsAsWideAsHalfTheHeightAllows)
{
    TestControl *button = Add();
    // The look is a global, so it is fixed here rather than left to whatever ran before.
    RyLookAndFeel = kRyLookMotif;
    Canvas canvas;
    // Width 5 on a rectangle 6 pixels high: bands 3 pixels wide.
    static_cast<RyObject *>(button)->Draw3DBorder(canvas.Context(), {2, 2, 12, 6}, 1, 5);
    EXPECT_EQ(canvas.At(3, 3), kWhitePixel) << "top band in the top colour";
    EXPECT_EQ(canvas.At(4, 4), kWhitePixel);
    // The rectangle covers rows 2 to 7. Half of height 6 caps the width of 5 at 3, so rows 2 to 4
    // are top band and 5 to 7 bottom band.
    EXPECT_EQ(canvas.At(8, 4), kWhitePixel) << "three rows of top band";
    EXPECT_EQ(canvas.At(8, 5), kBlackPixel) << "then the bottom band";
    EXPECT_EQ(canvas.At(12, 7), kBlackPixel);
    Canvas sunken;
    static_cast<RyObject *>(button)->Draw3DBorder(sunken.Context(), {2, 2, 12, 6}, 2, 5);
    EXPECT_EQ(sunken.At(3, 3), kBlackPixel) << "sunken exchanges the colours";
    EXPECT_EQ(sunken.At(12, 7), kWhitePixel);
    Canvas none;
    // Width 0 must leave the canvas untouched.
    static_cast<RyObject *>(button)->Draw3DBorder(none.Context(), {2, 2, 12, 6}, 1, 0);
    EXPECT_FALSE(none.Drawn(3, 3));
}

TEST_F(BorderDrawingTest, DropShadowsOnBothSides)
{
    TestControl *button = Add();
    Canvas canvas;
    button->DrawDropShadow(canvas.Context(), {2, 2, 10, 10}, 3);
    // The shadow falls inside the given rectangle, whose last row and column are 2 + 10 - 1 = 11.
    // With offset 3 the strips begin at 2 + 3 = 5, so column 4 stays empty.
    EXPECT_EQ(canvas.At(5, 11), kBlackPixel) << "bottom strip";
    EXPECT_EQ(canvas.At(11, 5), kBlackPixel) << "right strip";
    EXPECT_FALSE(canvas.Drawn(4, 11)) << "the bottom strip starts d pixels in";
    EXPECT_FALSE(canvas.Drawn(5, 5));
    Canvas up;
    ASSERT_TRUE(Write(*button, kRyPropertyShadowColor, "red"));
    button->DrawDropShadow(up.Context(), {2, 2, 10, 10}, -2);
    EXPECT_EQ(up.At(2, 2), kRedPixel) << "a negative offset shades the top and left";
    EXPECT_EQ(up.At(2, 5), kRedPixel);
    EXPECT_FALSE(up.Drawn(5, 5));
}

TEST_F(BorderDrawingTest, TheMarqueeAlternatesFourOnFour)
{
    TestControl *button = Add();
    Canvas canvas;
    button->DrawDashedRect(canvas.Context(), {0, 0, 19, 19});
    // Pixels 0 to 3 are black, 4 to 7 white, and 8 starts black again; the samples lie inside
    // those runs.
    EXPECT_EQ(canvas.At(1, 0), kBlackPixel);
    EXPECT_EQ(canvas.At(3, 0), kBlackPixel);
    EXPECT_EQ(canvas.At(5, 0), kWhitePixel);
    EXPECT_EQ(canvas.At(7, 0), kWhitePixel);
    EXPECT_EQ(canvas.At(9, 0), kBlackPixel);
}

TEST_F(BorderDrawingTest, OnOneBitAForegroundLikeTheBackgroundIsInverted)
{
    TestControl *button = Add();
    ASSERT_TRUE(Write(*button, kRyPropertyForeColor, "white"));
    ASSERT_TRUE(Write(*button, kRyPropertyBackColor, "white"));
    // Both canvases get the same calls and the same white on white; only the depth of 1 makes the
    // foreground turn black to stay visible.
    Canvas mono(1);
    button->SetDrawingColor(mono.Context(), 0, false, false, false);
    mono.Context().FillRect({0, 0, 4, 4}, false);
    EXPECT_EQ(mono.At(1, 1), kBlackPixel);
    Canvas full;
    button->SetDrawingColor(full.Context(), 0, false, false, false);
    full.Context().FillRect({0, 0, 4, 4}, false);
    EXPECT_EQ(full.At(1, 1), kWhitePixel);
}

TEST_F(BorderDrawingTest, DrawingNumbersResolve)
{
    TestControl *button = Add();
    RyColor color;
    uint32_t pattern = 0;
    int16_t ox = 0, oy = 0;
    struct Row
    {
        const char *label;
        uint32_t n;
        bool reversed;
        uint16_t red, blue;
    };
    // Nothing is set on the button yet, so these are the defaults. Reversing number 0 turns black
    // into white.
    const Row rows[] = {
        {"foreground", 0, false, 0, 0},
        {"reversed foreground", 0, true, 0xFFFF, 0xFFFF},
        {"background", 1, false, 0xC0C0, 0xC0C0},
        {"hilite", 2, false, 0, 0x8080},
        {"a variant reads its stored colour", 9, false, 0xC0C0, 0xC0C0},
    };
    for (const Row &row : rows)
    {
        // True means that a colour was found; a pattern gives false and fills pattern and its
        // origin instead, as the end of this test shows.
        EXPECT_TRUE(button->GetInheritedColorOrPattern(row.n, row.reversed, false, color, pattern,
                                                       ox, oy, button, false))
            << row.label;
        EXPECT_EQ(color.red, row.red) << row.label;
        EXPECT_EQ(color.blue, row.blue) << row.label;
    }
    ASSERT_TRUE(Write(*button, kRyPropertyDisabled, "true"));
    ASSERT_TRUE(
        button->GetInheritedColorOrPattern(0, false, false, color, pattern, ox, oy, button, false));
    EXPECT_EQ(color.red, 0x8080) << "a disabled object's text is gray";
    // The button has no background of its own, so number 1 now resolves to the card's red instead
    // of the default C0C0.
    ASSERT_TRUE(Write(*card, kRyPropertyBackColor, "red"));
    ASSERT_TRUE(
        button->GetInheritedColorOrPattern(1, false, false, color, pattern, ox, oy, button, false));
    EXPECT_EQ(color.red, 0xFFFF) << "the owner's colour";
    button->SetRect({5, 6, 10, 10});
    ASSERT_TRUE(Write(*button, kRyPropertyBackPattern, "3"));
    EXPECT_FALSE(
        button->GetInheritedColorOrPattern(1, false, false, color, pattern, ox, oy, button, false));
    // The stored 3 comes back as 139, which is 136 higher, and the origin is the button's top left
    // corner, 5 and 6.
    EXPECT_EQ(pattern, 139u);
    EXPECT_EQ(ox, 5);
    EXPECT_EQ(oy, 6);
    // The colour value passes over the button's pattern and still gives the inherited red.
    EXPECT_EQ(button->GetColorValue(1), 0u + 0xFFFF0000u) << "the card's red as a value";
}

} // namespace
