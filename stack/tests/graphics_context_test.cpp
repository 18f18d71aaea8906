// The drawing context over the graphics library: what it keeps for the engine to read back, the
// blend modes its inks reach, and the pixels its shapes, images and effects cover.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "graphics/combiners.h"
#include "graphics/image.h"
#include "platform/interface/native_theme.h"
#include "stack/control/control.h"
#include "stack/drawing/bitmap_effects.h"
#include "stack/drawing/graphics_context.h"
#include "stack/drawing/image_descriptor.h"

namespace
{

// Opaque red as alpha, red, green and blue from the top byte down. With full alpha the
// premultiplied and plain values are equal, so it serves both as image data and as an expected
// pixel.
constexpr uint32_t kRed = 0xFFFF0000;

// A canvas of premultiplied pixels, 0 until drawn, with the context drawing red.
class Canvas
{
  public:
    // Members are built in the order they are declared, so m_pixels must stay declared before
    // m_context, which is handed its data pointer here. The last argument is the row stride in
    // bytes, four for each pixel.
    Canvas(uint32_t width, uint32_t height)
        : m_width(width), m_pixels(size_t(width) * height, 0),
          m_context(width, height, true, m_pixels.data(), width * 4)
    {
        m_context.SetForeground({0xFFFF, 0, 0});
    }
    RyGraphicsContext &Context() { return m_context; }
    // No bounds check: x must stay below the width, or the read lands in the next row. The cast
    // widens the index before the multiplication.
    uint32_t At(uint32_t x, uint32_t y) const { return m_pixels[size_t(y) * m_width + x]; }
    // The drawn pixels of a row as a string of '#' and '.'.
    std::string Row(uint32_t y, uint32_t from, uint32_t to) const
    {
        // A pixel counts as drawn when it is not 0, whatever its colour, so these strings test
        // coverage only; colours are compared through At.
        std::string row;
        for (uint32_t x = from; x < to; x++)
            row += At(x, y) != 0 ? '#' : '.';
        return row;
    }
    std::string Column(uint32_t x, uint32_t from, uint32_t to) const
    {
        std::string column;
        for (uint32_t y = from; y < to; y++)
            column += At(x, y) != 0 ? '#' : '.';
        return column;
    }

  private:
    uint32_t m_width;
    std::vector<uint32_t> m_pixels;
    RyGraphicsContext m_context;
};

// The inks' library modes, written from the names of the inks: the Porter-Duff and separable
// inks take their modes, the others carry through as 29 and up in the order of their numbers.
struct InkRow
{
    uint32_t ink;
    // The number RyContextInkBlendMode must return. From 29 up the ink also has an entry in
    // RyCombinerTable, which is indexed by the ink and not by this mode.
    int32_t mode;
};
// Inks 1 to 15 that carry through sit at ink + 28, so ink 7 gives 35; inks 3 and 6 take modes 2
// and 10 instead, which leaves 31 and 34 out of the table. From 18 to 25 the distance is 26, so 18
// gives 44, and 27 and 28 give 52 and 53. Several inks share a mode: 3, 16, 17 and 29 all give 2.
const InkRow kInkRows[] = {
    {0, 0},   {1, 29},  {2, 30},  {3, 2},   {4, 32},  {5, 33},  {6, 10},  {7, 35},  {8, 36},
    {9, 37},  {10, 38}, {11, 39}, {12, 40}, {13, 41}, {14, 42}, {15, 43}, {16, 2},  {17, 2},
    {18, 44}, {19, 45}, {20, 46}, {21, 47}, {22, 48}, {23, 49}, {24, 50}, {25, 51}, {26, 0},
    {27, 52}, {28, 53}, {29, 2},  {30, 6},  {31, 3},  {32, 7},  {33, 4},  {34, 8},  {35, 5},
    {36, 9},  {37, 10}, {38, 12}, {39, 13}, {40, 14}, {41, 15}, {42, 16}, {43, 17}, {44, 18},
    {45, 19}, {46, 21}, {47, 20}, {48, 22}, {49, 23},
};

TEST(GraphicsContextTest, InksReachTheirBlendModesAndUnknownInksDrawOver)
{
    for (const InkRow &row : kInkRows)
        EXPECT_EQ(RyContextInkBlendMode(row.ink), row.mode) << "ink " << row.ink;
    // The table ends at ink 49, so every number from 50 to 255 has to fall back to source-over.
    for (uint32_t ink = 50; ink < 256; ink++)
        EXPECT_EQ(RyContextInkBlendMode(ink), kRyGBlendModeSourceOver) << "ink " << ink;
    Canvas canvas(4, 4);
    // 200 is one of the unknown inks: it draws as source-over, yet the number itself must be kept.
    canvas.Context().SetInk(200);
    EXPECT_EQ(canvas.Context().GetInk(), 200) << "the ink set is the ink read back";
}

// The raster-operation and arithmetic inks, filled opaque over random premultiplied pixels, are
// their combiners applied to the foreground and what was there.
TEST(GraphicsContextTest, LegacyInksFillAsTheirCombiners)
{
    constexpr uint32_t kSize = 8;
    const RyRectangle shape{1, 2, 5, 4};
    // Covers columns 1 to 5 and rows 2 to 5 of the 8 by 8 pixels, leaving a border on each side
    // where a stray write would show up.
    std::mt19937 random(59);
    // The fixed seed and the plain use of % give the same pixels on every run and platform; the
    // standard library's distributions may differ between implementations. One generator serves
    // the whole loop, so each ink meets different pixels.
    for (const InkRow &row : kInkRows)
    {
        // Modes below 29 are the Porter-Duff and separable ones, which are not compared with a
        // combiner here.
        if (row.mode < 29) continue;
        std::vector<uint32_t> pixels(kSize * kSize);
        for (uint32_t &p : pixels)
        {
            uint32_t a = random() & 0xFF;
            // A premultiplied channel may not exceed its alpha. Taking the remainder by a + 1
            // allows the value a itself and avoids dividing by zero: an alpha of 0 gives 0 for
            // every channel.
            auto channel = [&] { return uint32_t(random() % (a + 1)); };
            uint32_t r = channel(), g = channel(), b = channel();
            p = a << 24 | r << 16 | g << 8 | b;
        }
        // The context draws straight into pixels, so the values from before the fill are copied
        // for the combiner to start from.
        const std::vector<uint32_t> before = pixels;
        {
            RyGraphicsContext context(kSize, kSize, true, pixels.data(), kSize * 4);
            context.SetForeground({0x4000, 0xC0FF, 0x80FF});
            context.SetInk(uint8_t(row.ink));
            context.FillRect(shape, false);
        }
        // The foreground set above, cut to the high byte of each 16-bit component: 0x4000 gives
        // 0x40, 0xC0FF gives 0xC0 and 0x80FF gives 0x80. The low bytes of 0xFF must not round the
        // result up to 0xC1 or 0x81.
        const uint32_t source = 0xFF40C080;
        for (uint32_t y = 0; y < kSize; y++)
            for (uint32_t x = 0; x < kSize; x++)
            {
                uint32_t expected = before[y * kSize + x];
                // These bounds repeat the shape: 1 + 5 and 2 + 4 both end at 6. The combiner runs
                // on a single pixel, and outside the shape expected stays as it was, so the
                // comparison also proves that nothing else changed.
                if (x >= 1 && x < 6 && y >= 2 && y < 6)
                    RyCombinerTable[row.ink](&expected, 4, &source, 4, 1, 1, 255);
                ASSERT_EQ(pixels[y * kSize + x], expected)
                    << "ink " << row.ink << " at (" << x << ", " << y << ")";
            }
    }
}

TEST(GraphicsContextTest, StoredValuesOutliveRestore)
{
    Canvas canvas(4, 4);
    RyGraphicsContext &context = canvas.Context();
    uint16_t width, style, cap, join;
    context.GetLineAttributes(width, style, cap, join);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(cap, kRyCapButt);
    EXPECT_EQ(join, kRyJoinBevel);
    EXPECT_EQ(context.GetType(), kRyContextTypeScreen);
    EXPECT_TRUE(context.ChangeOpaque(false));
    EXPECT_TRUE(context.ChangeOpaque(true));

    // Everything set from here to Restore is expected to stay in force. Restore does not bring
    // back the earlier line attributes, miter limit, opacity or fill style, so a caller that wants
    // them back has to read them first and set them again.
    context.Save();
    // Bits 2 and 3 of the cap are not kept.
    context.SetLineAttributes(3, kRyLineOnOffDash, kRyCapRound | 0x0C, kRyJoinMiter);
    context.SetMiterLimit(2.5);
    context.SetOpacity(77);
    // The origin 4, 5 comes with a null pattern, so x must read back as 0 and not 4.
    context.SetFillStyle(kRyFillStippled, nullptr, 4, 5);
    context.Restore();

    context.GetLineAttributes(width, style, cap, join);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(style, kRyLineOnOffDash);
    EXPECT_EQ(cap, kRyCapRound);
    EXPECT_EQ(join, kRyJoinMiter);
    EXPECT_EQ(context.GetMiterLimit(), 2.5);
    EXPECT_EQ(context.GetOpacity(), 77);
    uint16_t fill;
    RyPattern *pattern;
    int16_t x, y;
    context.GetFillStyle(fill, pattern, x, y);
    EXPECT_EQ(fill, kRyFillStippled);
    EXPECT_EQ(pattern, nullptr);
    EXPECT_EQ(x, 0) << "only a pattern keeps its origin";
}

// Each row draws on a fresh 16 by 16 canvas and reads back one row or column of pixels.
struct ShapeRow
{
    const char *name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and build
    // their points and dashes themselves.
    void (*draw)(RyGraphicsContext &context);
    // Chooses the direction of the read: true takes at as an x and walks down, false takes at as a
    // y and walks across.
    bool column;
    // The range leaves out to, so drawn needs to - from characters: 3 to 8 is read as five pixels,
    // the middle one being 5.
    uint32_t at, from, to;
    const char *drawn;
};

const ShapeRow kShapeRows[] = {
    {"a hairline runs through pixel centres", [](RyGraphicsContext &c) { c.DrawLine(0, 0, 10, 0); },
     false, 0, 0, 12, "##########.."},
    {"a hairline rectangle insets by half a pixel even when not inside",
     [](RyGraphicsContext &c) {
         // The outline runs from 2.5 to 7.5 and is one pixel wide, so row 4 shows pixels 2 and 7.
         c.DrawRect({2, 2, 6, 6}, false);
     },
     false, 4, 0, 10, "..#....#.."},
    {"a 4-wide rectangle inside insets by 2",
     [](RyGraphicsContext &c)
     {
         // The rectangle spans 2 to 14; inset by half the line width it becomes 4 to 12, and 2
         // pixels to each side of that give 2 to 5 and 10 to 13.
         c.SetLineAttributes(4, kRyLineSolid, kRyCapButt, kRyJoinMiter);
         c.DrawRect({2, 2, 12, 12}, true);
     },
     false, 8, 0, 16, "..####....####.."},
    {"a 4-wide rectangle not inside straddles its edges",
     [](RyGraphicsContext &c)
     {
         // Here the path stays on the edges 4 and 12, so the stroke covers the same pixels as the
         // smaller inset path of the row above.
         c.SetLineAttributes(4, kRyLineSolid, kRyCapButt, kRyJoinMiter);
         c.DrawRect({4, 4, 8, 8}, false);
     },
     false, 8, 0, 16, "..####....####.."},
    {"an adjusted one-pixel fill with a hairline covers nothing",
     [](RyGraphicsContext &c) {
         // The last argument asks for the adjusted fill. At the default line width of 0 a 1 by 1
         // rectangle then leaves nothing, while the unadjusted fill in the next row keeps its full
         // size.
         c.FillRect({0, 0, 1, 1}, true);
     },
     false, 0, 0, 3, "..."},
    {"a plain fill covers its rectangle",
     [](RyGraphicsContext &c) {
         c.FillRect({1, 1, 3, 3}, false);
     },
     false, 2, 0, 6, ".###.."},
    {"one point paints a dot",
     [](RyGraphicsContext &c)
     {
         RyPoint point = {5, 5};
         c.DrawLines(&point, 1, false);
     },
     false, 5, 3, 8, "..#.."},
    {"two points paint a segment, its end pixel left",
     [](RyGraphicsContext &c)
     {
         RyPoint points[2] = {{2, 5}, {6, 5}};
         c.DrawLines(points, 2, false);
     },
     false, 5, 0, 9, "..####..."},
    {"a closed polyline returns to its start",
     [](RyGraphicsContext &c)
     {
         // At row 5 the right side gives pixel 8 and the closing diagonal from (8, 8) back to (2,
         // 2) gives pixel 5, which would be missing if the line were left open.
         RyPoint points[3] = {{2, 2}, {8, 2}, {8, 8}};
         c.DrawLines(points, 3, true);
     },
     false, 5, 0, 10, ".....#..#."},
    {"a polygon takes the pixels its integer corners name",
     [](RyGraphicsContext &c)
     {
         RyPoint points[4] = {{2, 2}, {6, 2}, {6, 6}, {2, 6}};
         c.FillPolygon(points, 4);
     },
     false, 4, 0, 8, "..####.."},
    {"several rectangles fill at once",
     [](RyGraphicsContext &c)
     {
         RyRectangle rects[2] = {{0, 0, 2, 16}, {5, 0, 2, 16}};
         c.FillRects(rects, 2);
     },
     false, 3, 0, 8, "##...##."},
    {"a full ellipse of 450 degrees closes",
     [](RyGraphicsContext &c) {
         // A sweep beyond 360 degrees must still draw the whole ellipse; row 8 crosses it at the
         // far left and far right.
         c.DrawArc({0, 0, 16, 16}, 0, 450, false);
     },
     false, 8, 0, 16, "#..............#"},
    {"a filled segment of a quarter covers the top right",
     [](RyGraphicsContext &c) {
         // Row 4 has its centre 3.5 above the middle of a circle of radius 8, which there reaches
         // x = 8 + sqrt(64 - 12.25), about 15.2. Pixel 15 has its centre at 15.5 and stays empty,
         // so the run is 8 to 14.
         c.FillSegment({0, 0, 16, 16}, 0, 90, false);
     },
     false, 4, 0, 16, "........#######."},
    {"a filled round rectangle cuts its corners",
     [](RyGraphicsContext &c) {
         // The 8 is the corner's full width, so the corners have a radius of 4. In row 0, 3.5
         // above the corner's centre, the curve starts at 4 - sqrt(16 - 12.25), about 2.06, so
         // pixel 2 is the first one drawn.
         c.FillRoundRect({0, 0, 16, 16}, 8, false);
     },
     false, 0, 0, 16, "..############.."},
    {"segments stroke at their integer coordinates",
     [](RyGraphicsContext &c)
     {
         // The points are taken in pairs and the count is of segments, so 2 uses all four. A
         // 2-wide line at x = 3 covers pixels 2 and 3, with no half-pixel shift.
         RyPoint points[4] = {{3, 0}, {3, 16}, {9, 0}, {9, 16}};
         c.SetLineAttributes(2, kRyLineSolid, kRyCapButt, kRyJoinMiter);
         c.DrawSegments(points, 2);
     },
     false, 6, 0, 12, "..##....##.."},
    {"dashes of length 0 leave gaps between tiny dashes",
     [](RyGraphicsContext &c)
     {
         static const uint8_t kDashes[2] = {3, 0};
         c.SetLineAttributes(0, kRyLineOnOffDash, kRyCapButt, kRyJoinMiter);
         c.SetDashes(0, kDashes, 2);
         c.DrawLine(0, 0, 12, 0);
     },
     false, 0, 0, 12, "############"},
    {"dashes with gaps",
     [](RyGraphicsContext &c)
     {
         static const uint8_t kDashes[2] = {2, 2};
         // The dashes are set while the line is still solid and must be kept until the next call
         // turns dashing on.
         c.SetDashes(0, kDashes, 2);
         c.SetLineAttributes(0, kRyLineOnOffDash, kRyCapButt, kRyJoinMiter);
         c.DrawLine(0, 0, 12, 0);
     },
     false, 0, 0, 12, "##..##..##.."},
    {"an origin moves what follows",
     [](RyGraphicsContext &c)
     {
         c.SetOrigin(4, 0);
         c.FillRect({0, 0, 2, 2}, false);
     },
     false, 0, 0, 8, "....##.."},
};

// Adds nothing of its own; TEST_P needs a fixture class that carries the parameter type.
class ShapeTest : public testing::TestWithParam<ShapeRow>
{
};

TEST_P(ShapeTest, CoversItsPixels)
{
    const ShapeRow &row = GetParam();
    Canvas canvas(16, 16);
    row.draw(canvas.Context());
    if (row.column)
        EXPECT_EQ(canvas.Column(row.at, row.from, row.to), row.drawn) << row.name;
    else
        EXPECT_EQ(canvas.Row(row.at, row.from, row.to), row.drawn) << row.name;
}

// No name generator is given, so the tests are told apart by index only; that is why each check
// prints the row's name.
INSTANTIATE_TEST_SUITE_P(GraphicsContextTest, ShapeTest, testing::ValuesIn(kShapeRows));

TEST(GraphicsContextTest, ANinePartImageKeepsItsCornersAndStretchesItsEdges)
{
    // A 30 by 30 image whose nine parts (split at 10 and 20) have nine colours.
    std::vector<uint32_t> pixels(30 * 30);
    // Numbers the parts 1 to 9 by rows in the lowest byte: x = 25, y = 14 gives 3 + 2 + 1 = 6, the
    // middle of the right side.
    auto part = [](uint32_t x, uint32_t y) { return 0xFF000000u | ((y / 10) * 3 + x / 10 + 1); };
    for (uint32_t y = 0; y < 30; y++)
        for (uint32_t x = 0; x < 30; x++)
            pixels[y * 30 + x] = part(x, y);
    RyGImageRef image;
    ASSERT_TRUE(
        RyGImageCreateWithRaster({kRyGRasterFormatARGB, 30, 30, 30 * 4, pixels.data()}, image));
    // Scaling by 3 and 2 turns 30 by 30 into 90 by 60. The centre starts at 10, 10 and is 10 by
    // 10, so the fixed borders take 20 each way and the centre stretches to 70 by 40. Without a
    // filter the colours do not mix at the seams, so exact values can be compared.
    RyImageDescriptor descriptor = {RyImageDescriptor::kHasTransform |
                                        RyImageDescriptor::kHasCentre,
                                    {3, 0, 0, 2, 0, 0},
                                    {10, 10, 10, 10},
                                    kRyGImageFilterNone,
                                    0,
                                    0,
                                    image};
    // Larger than the 90 by 60 result, so that drawing past its right or lower edge would be seen.
    Canvas canvas(100, 70);
    canvas.Context().DrawImage(descriptor, 0, 0, 30, 30, 0, 0);
    RyGImageRelease(image);
    struct Probe
    {
        uint32_t x, y, part;
    };
    // Destination 90 by 60: corners 10 by 10, the top and bottom edges 70 wide, the sides 40
    // high, the centre 70 by 40.
    const Probe kProbes[] = {
        {0, 0, 1},  {9, 9, 1},  {10, 0, 2},  {79, 9, 2},  {80, 0, 3},  {89, 9, 3},
        {0, 10, 4}, {9, 49, 4}, {10, 10, 5}, {79, 49, 5}, {80, 10, 6}, {89, 49, 6},
        {0, 50, 7}, {9, 59, 7}, {10, 50, 8}, {79, 59, 8}, {80, 50, 9}, {89, 59, 9},
    };
    for (const Probe &probe : kProbes)
        EXPECT_EQ(canvas.At(probe.x, probe.y), 0xFF000000u | probe.part)
            << probe.x << "," << probe.y;
    EXPECT_EQ(canvas.At(90, 30), 0u) << "nothing right of the destination";
    EXPECT_EQ(canvas.At(30, 60), 0u) << "nothing below it";
}

TEST(GraphicsContextTest, APlainImageAtSourceOriginDrawsWhole)
{
    std::vector<uint32_t> pixels(8 * 8, kRed);
    RyGImageRef image;
    ASSERT_TRUE(
        RyGImageCreateWithRaster({kRyGRasterFormatARGB, 8, 8, 8 * 4, pixels.data()}, image));
    RyImageDescriptor descriptor = {0, {1, 0, 0, 1, 0, 0}, {}, kRyGImageFilterNone, 0, 0, image};
    Canvas whole(16, 16);
    // With the source at 0, 0 the size of 2 by 2 is ignored and all 8 columns land on pixels 4 to
    // 11.
    whole.Context().DrawImage(descriptor, 0, 0, 2, 2, 4, 4);
    EXPECT_EQ(whole.Row(6, 0, 16), "....########....") << "the width asked for is no clip";
    Canvas clipped(16, 16);
    // From source 1, 1 the same size does limit the drawing, to pixels 4 and 5.
    clipped.Context().DrawImage(descriptor, 1, 1, 2, 2, 4, 4);
    EXPECT_EQ(clipped.Row(4, 0, 16), "....##..........") << "a source offset clips";
    // Released after both draws, as the descriptor uses this same handle for each of them.
    RyGImageRelease(image);
}

TEST(GraphicsContextTest, ADropShadowAtNinetyDegreesFallsStraightDown)
{
    RyBitmapEffects effects;
    // The mask has one bit for each effect, at the same index as the effect's entry below; the two
    // must agree.
    effects.mask = 1u << kRyEffectDropShadow;
    // Opaque black, normal blend, size 0, spread 0, angle 90, distance 5.
    effects.effects[kRyEffectDropShadow] = {0xFF000000, 90u << 23, 5, 0};
    Canvas canvas(30, 30);
    RyGraphicsContext &context = canvas.Context();
    // The effect belongs to what is drawn before End, so the pixels are read after it. The shape
    // covers rows 5 to 14 and its shadow rows 10 to 19; row 18 is therefore shadow alone, row 20
    // is empty, and column 17 lies right of both.
    ASSERT_TRUE(context.BeginWithEffects(effects, {5, 5, 10, 10}));
    context.FillRect({5, 5, 10, 10}, false);
    context.End();
    EXPECT_EQ(canvas.At(10, 10), kRed) << "the shape over its shadow";
    EXPECT_EQ(canvas.At(10, 18), 0xFF000000u) << "the shadow 5 below";
    EXPECT_EQ(canvas.At(10, 20), 0u) << "and no further";
    EXPECT_EQ(canvas.At(17, 10), 0u) << "nothing to the side";
}

// Draws nothing: it keeps the arguments of the latest call and reports success, which DrawTheme
// passes on.
class RecordingTheme : public RyNativeTheme
{
  public:
    bool DrawWidget(RyGContext *context, uint32_t type, const RyThemeDrawInfo &info) override
    {
        drawn_into = context;
        drawn_type = type;
        drawn_state = info.state;
        return true;
    }
    RyGContext *drawn_into = nullptr;
    uint32_t drawn_type = 0, drawn_state = 0;
};

TEST(GraphicsContextTest, ThemeElementsGoToTheNativeTheme)
{
    Canvas canvas(4, 4);
    EXPECT_FALSE(canvas.Context().DrawTheme(3, RyThemeDrawInfo{1, {}, nullptr, {}}))
        << "the engine's own theme draws nothing";
    RecordingTheme theme;
    RyNativeThemeSet(&theme);
    EXPECT_TRUE(canvas.Context().DrawTheme(7, RyThemeDrawInfo{2, {}, nullptr, {}}));
    // The installed theme is a local object, so it must be taken out before the test ends. This
    // comes ahead of the ASSERT below, which could leave the function early with the pointer still
    // set.
    RyNativeThemeSet(nullptr);
    RyGContext *locked;
    // Locking gives the library's own context, to compare with the one the theme was handed. Only
    // the pointer's value is used after the unlock.
    ASSERT_TRUE(canvas.Context().LockGraphicsContext(locked));
    canvas.Context().UnlockGraphicsContext(locked);
    EXPECT_EQ(theme.drawn_into, locked);
    EXPECT_EQ(theme.drawn_type, 7u);
    EXPECT_EQ(theme.drawn_state, 2u);
}

} // namespace
