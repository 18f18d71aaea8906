/*
 * Draws small shapes, strokes, gradients, patterns and images into off-screen contexts and reads
 * single pixels back, so that a change in how drawing state becomes ink shows up as a wrong byte.
 * Expected colours are premultiplied, and coordinates are often chosen to put a pixel centre
 * plainly inside or outside a shape. The simpler tests share the fixture's context, setting state,
 * building a path, then filling or stroking, which uses the path up. Later ones draw the same
 * picture by two routes into separate contexts and compare whole buffers, mostly with a further
 * check that the picture is not blank.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/context_internal.h"
#include "graphics/image.h"
#include "graphics/tests/test_support.h"

namespace
{

using GraphicsContextDraw = ContextTest;

// Components run alpha, red, green, blue and are premultiplied, so a half-opaque red reads {127,
// 127, 0, 0} and not {127, 255, 0, 0}.
const Argb kTransparent{0, 0, 0, 0};
const Argb kRed{255, 255, 0, 0};
const Argb kGreen{255, 0, 255, 0};
const Argb kBlue{255, 0, 0, 255};

// An image of premultiplied pixels produced by a function of the position.
template <typename Pixel> RyGImageRef MakeImage(uint32_t width, uint32_t height, Pixel pixel)
{
    // The vector dies when the function returns while callers go on drawing the image, so these
    // tests rely on image creation taking what it needs from the raster at once.
    std::vector<uint32_t> pixels(width * height);
    for (uint32_t y = 0; y < height; y++)
        for (uint32_t x = 0; x < width; x++)
            pixels[y * width + x] = pixel(x, y);
    // The fourth field is the length of a row in bytes: four bytes a pixel and no padding.
    RyGRaster raster{kRyGRasterFormatARGB, width, height, width * 4, pixels.data()};
    RyGImageRef image = nullptr;
    // An ASSERT would not compile in a function that returns a value, so a failure is recorded and
    // the caller still gets whatever the reference holds. On success the caller releases the
    // image.
    EXPECT_TRUE(RyGImageCreateWithRaster(raster, image));
    return image;
}

// Two opacities are kept apart here: the fill's own multiplies the paint's alpha, while the
// state's has no effect on a path fill. The state's does apply to images, as
// ImageOpacityAndTranslation shows.
TEST_F(GraphicsContextDraw, FillOpacityScalesThePaintButStateOpacityDoesNot)
{
    RyGContextSetFillRGBAColor(m_context, 1, 0, 0, 1);
    RyGContextSetFillOpacity(m_context, 0.5f);
    FillRect({0, 0, 4, 4});
    EXPECT_EQ(Pixel(1, 1), (Argb{127, 127, 0, 0}));

    // The fill opacity goes back to 1 first, so that a change in the second square could come from
    // the state's opacity alone. The square lies at x = 10, clear of the first one.
    RyGContextSetFillOpacity(m_context, 1);
    RyGContextSetOpacity(m_context, 0.5f);
    FillRect({10, 0, 4, 4});
    EXPECT_EQ(Pixel(11, 1), kRed);
}

TEST_F(GraphicsContextDraw, StrokeOpacityScalesAShaderToo)
{
    // Both stops are the same opaque green, so the ramp is flat and the halved result can only
    // come from the stroke opacity. A plain colour would not show whether a shader is scaled as
    // well.
    const float offsets[2] = {0, 1};
    const uint32_t colours[2] = {0xFF00FF00, 0xFF00FF00};
    RyGContextSetStrokeGradient(m_context, kRyGGradientFunctionLinear, offsets, colours, 2, false,
                                false, 1, RyGAffineTransformMakeScale(40, 1), kRyGImageFilterNone);
    RyGContextSetStrokeOpacity(m_context, 0.5f);
    RyGContextSetStrokeWidth(m_context, 2);
    RyGContextAddLine(m_context, {0, 10}, {40, 10});
    RyGContextStroke(m_context);
    EXPECT_TRUE(RyGContextIsValid(m_context));
    // A width of 2 about y = 10 covers rows 9 and 10, so row 10 carries ink and row 12 must stay
    // clear.
    EXPECT_EQ(Pixel(20, 10), (Argb{127, 0, 127, 0}));
    EXPECT_EQ(Pixel(20, 12), kTransparent);
}

// A missing paint is no error: the fill leaves the context valid and still uses up the path, so
// the next shape does not inherit the rectangle.
TEST_F(GraphicsContextDraw, FillWithoutPaintDrawsNothingAndDropsThePath)
{
    RyGContextSetFillNone(m_context);
    FillRect({0, 0, 10, 10});
    EXPECT_TRUE(RyGContextIsValid(m_context));
    EXPECT_EQ(m_context->path, nullptr);
    EXPECT_EQ(Pixel(5, 5), kTransparent);
}

TEST_F(GraphicsContextDraw, CurrentPathRules)
{
    // A line without a current path starts one at the origin.
    RyGContextLineTo(m_context, {10, 0});
    RyGPathRef copy = nullptr;
    ASSERT_TRUE(RyGContextCopyPath(m_context, copy));
    std::vector<RecordedCommand> commands = RecordPath(copy);
    ASSERT_GE(commands.size(), 1u);
    // Only the first command is looked at. Its x of 0 shows that the path opens with a point the
    // caller never gave, ahead of the line to x = 10.
    EXPECT_EQ(commands[0].points[0].x, 0);
    RyGPathRelease(copy);

    // Beginning a path while one exists is misuse.
    RyGContextBeginPath(m_context);
    EXPECT_FALSE(RyGContextIsValid(m_context));
}

// A context keeps the path of its last fill for the next one: what the next path draws must
// not depend on what the last one held.
TEST_F(GraphicsContextDraw, APathAfterAFillStartsEmptyWhateverTheLastOneHeld)
{
    RyGContextSetStrokeRGBAColor(m_context, 0, 0, 0, 1);
    RyGContextSetStrokeWidth(m_context, 2);
    for (bool begun : {false, true})
    {
        SCOPED_TRACE(begun ? "begun" : "implicit");
        // The pixels are wiped between the rounds, otherwise ink from the first would satisfy the
        // checks of the second.
        std::memset(RyGContextGetPixels(m_context), 0, kSize * kSize * 4);
        // With no fill paint the fill below uses up its path without leaving a mark, so whatever
        // is inked afterwards comes from the stroke.
        RyGContextSetFillNone(m_context);
        // Closed subpaths, then an open one whose move a line would continue from.
        RyGContextAddRectangle(m_context, {20, 20, 5, 5});
        RyGContextAddLine(m_context, {30, 30}, {35, 35});
        RyGContextFill(m_context);
        if (begun) RyGContextBeginPath(m_context);
        // The first line starts at the origin, as on a path of its own, and the second
        // follows it.
        RyGContextLineTo(m_context, {0, 10});
        RyGContextLineTo(m_context, {10, 10});
        RyGContextStroke(m_context);
        ASSERT_TRUE(RyGContextIsValid(m_context));
        // The first line runs down x = 0 from the origin and, 2 wide, covers column 0; the second
        // runs along y = 10 and covers rows 9 and 10. Had the old open subpath been continued, the
        // first line would have started at (35, 35) and missed (0, 5).
        EXPECT_EQ(Alpha(0, 5), 255u);
        EXPECT_EQ(Alpha(5, 10), 255u);
        // This pixel lies on the old diagonal from (30, 30) to (35, 35), which the stroke would
        // ink if that line were still in the path.
        EXPECT_EQ(Alpha(32, 32), 0u);
        EXPECT_EQ(Alpha(22, 22), 0u);
    }
}

// A colour set changes the paint of the current state alone: a saved state, the default every
// context starts with and a paint another context holds keep theirs.
TEST_F(GraphicsContextDraw, AColourSetLeavesSavedStatesAndOtherContextsTheirColours)
{
    // Red belongs to the state that is saved next. Blue and then green are set on top of it, so
    // the second change falls on a paint already altered since the save, and the restore must
    // still bring red back.
    RyGContextSetFillRGBAColor(m_context, 1, 0, 0, 1);
    RyGContextSave(m_context);
    RyGContextSetFillRGBAColor(m_context, 0, 0, 1, 1);
    FillRect({0, 0, 5, 5});
    RyGContextSetFillRGBAColor(m_context, 0, 1, 0, 1);
    FillRect({5, 0, 5, 5});
    RyGContextRestore(m_context);
    FillRect({10, 0, 5, 5});
    EXPECT_EQ(Pixel(2, 2), kBlue);
    EXPECT_EQ(Pixel(7, 2), kGreen);
    EXPECT_EQ(Pixel(12, 2), kRed);
    // The colour set again after a save, then another: the saved state keeps its own.
    RyGContextSave(m_context);
    // Setting the very colour the saved state holds is the delicate case: the green that follows
    // must not reach the saved red through a paint the two states share.
    RyGContextSetFillRGBAColor(m_context, 1, 0, 0, 1);
    FillRect({15, 0, 5, 5});
    RyGContextSetFillRGBAColor(m_context, 0, 1, 0, 1);
    FillRect({20, 0, 5, 5});
    RyGContextRestore(m_context);
    FillRect({25, 0, 5, 5});
    EXPECT_EQ(Pixel(17, 2), kRed);
    EXPECT_EQ(Pixel(22, 2), kGreen);
    EXPECT_EQ(Pixel(27, 2), kRed);

    // A context that never had a colour set must still fill with the default opaque black after
    // all the changes above. Index 5 is pixel (1, 1) of its four-pixel rows.
    RyGContextRef other = nullptr;
    ASSERT_TRUE(RyGContextCreate(4, 4, true, other));
    RyGContextAddRectangle(other, {0, 0, 4, 4});
    RyGContextFill(other);
    EXPECT_EQ(static_cast<uint32_t *>(RyGContextGetPixels(other))[5], 0xFF000000u);
    RyGContextRelease(other);
}

// Asking for a copy when there is no path counts as misuse: the call returns false and the context
// is invalid from then on.
TEST_F(GraphicsContextDraw, CopyingWithoutACurrentPathInvalidates)
{
    RyGPathRef copy = nullptr;
    EXPECT_FALSE(RyGContextCopyPath(m_context, copy));
    EXPECT_FALSE(RyGContextIsValid(m_context));
}

TEST_F(GraphicsContextDraw, PointsAndEvenOddFills)
{
    RyGContextAddPoint(m_context, {3, 3});
    RyGContextFill(m_context);
    EXPECT_EQ(Alpha(3, 3), 0u) << "a quarter-pixel square misses the pixel centre";

    RyGContextSetFillRule(m_context, kRyGFillRuleEvenOdd);
    // Both rectangles gather in one path. The point (10, 10) is inside both, an even count, and
    // stays empty; (2, 2) is inside the outer one alone and is filled.
    RyGContextAddRectangle(m_context, {0, 0, 20, 20});
    RyGContextAddRectangle(m_context, {5, 5, 10, 10});
    RyGContextFill(m_context);
    EXPECT_EQ(Alpha(2, 2), 255u);
    EXPECT_EQ(Alpha(10, 10), 0u);
}

// Blue at half opacity is premultiplied to alpha 127 and blue 127. Source-over keeps 255 - 127 =
// 128 of the red below it; both plus modes add, so alpha stops at 255 and red stays 255. Copy is
// expected to blend just as source-over does, and so is a mode number outside the enumeration.
TEST_F(GraphicsContextDraw, BlendModesOfTheLibrary)
{
    struct Case
    {
        RyGBlendMode mode;
        Argb expected;
    };
    // Half-transparent blue drawn over opaque red.
    const Case cases[] = {
        {kRyGBlendModeCopy, {255, 128, 0, 127}},
        {kRyGBlendModeSourceOver, {255, 128, 0, 127}},
        {kRyGBlendModePlusDarker, {255, 255, 0, 127}},
        {kRyGBlendModePlusLighter, {255, 255, 0, 127}},
        {kRyGBlendModeClear, {0, 0, 0, 0}},
        {static_cast<RyGBlendMode>(99), {255, 128, 0, 127}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.mode);
        std::memset(RyGContextGetPixels(m_context), 0, kSize * kSize * 4);
        // The mode of the previous case is still set at this point, so source-over has to come
        // back before the red base is laid; under clear, for one, there would be no base at all.
        RyGContextSetBlendMode(m_context, kRyGBlendModeSourceOver);
        RyGContextSetFillRGBAColor(m_context, 1, 0, 0, 1);
        FillRect({0, 0, 10, 10});
        RyGContextSetBlendMode(m_context, c.mode);
        RyGContextSetFillRGBAColor(m_context, 0, 0, 1, 0.5f);
        FillRect({0, 0, 5, 5});
        EXPECT_EQ(Pixel(2, 2), c.expected);
        // This pixel is in the base but outside the small square, so it shows that the mode acts
        // within the shape drawn and nowhere else.
        EXPECT_EQ(Pixel(7, 7), kRed);
    }
}

// Cairo's own IN operator is unbounded and would clear what lies outside the shape. The context
// must confine it, so the red beyond the small square survives, while inside the opaque
// destination lets the blue through whole.
TEST_F(GraphicsContextDraw, SourceInLeavesPixelsOutsideTheShape)
{
    RyGContextSetFillRGBAColor(m_context, 1, 0, 0, 1);
    FillRect({0, 0, 20, 20});
    RyGContextSetBlendMode(m_context, kRyGBlendModeSourceIn);
    RyGContextSetFillRGBAColor(m_context, 0, 0, 1, 1);
    FillRect({0, 0, 5, 5});
    EXPECT_EQ(Pixel(2, 2), kBlue);
    EXPECT_EQ(Pixel(10, 10), kRed);
}

TEST_F(GraphicsContextDraw, DashedStrokes)
{
    const float single[1] = {5};
    RyGContextSetStrokeRGBAColor(m_context, 0, 0, 0, 1);
    RyGContextSetStrokeWidth(m_context, 2);
    RyGContextSetStrokeDashes(m_context, 0, single, 1);
    RyGContextAddLine(m_context, {0, 10}, {40, 10});
    RyGContextStroke(m_context);
    ASSERT_TRUE(RyGContextIsValid(m_context));
    // An odd pattern repeats: five on, five off.
    for (uint32_t x = 0; x < 40; x++)
        EXPECT_EQ(Alpha(x, 10), (x / 5) % 2 == 0 ? 255u : 0u) << x;

    // A phase counts into the pattern, a negative one back from its end.
    struct Case
    {
        // The pattern's period is 10, five on and five off. With phase 2, column 1 falls at 3.5
        // (on) and column 4 at 6.5 (off). Phase -2 starts at 8, so column 1 falls at 9.5 (off) and
        // column 3 at 11.5, which is 1.5 of the next period (on). Phase 12 equals phase 2.
        float phase;
        uint32_t on, off;
    };
    for (const Case &c : {Case{2, 1, 4}, Case{-2, 3, 1}, Case{12, 1, 4}})
    {
        SCOPED_TRACE(c.phase);
        std::memset(RyGContextGetPixels(m_context), 0, kSize * kSize * 4);
        // Only the phase changes; the dash lengths set before the loop remain in force.
        RyGContextSetStrokeDashPhase(m_context, c.phase);
        RyGContextAddLine(m_context, {0, 10}, {40, 10});
        RyGContextStroke(m_context);
        EXPECT_EQ(Alpha(c.on, 10), 255u);
        EXPECT_EQ(Alpha(c.off, 10), 0u);
    }
}

// Lengths that are all zero would never advance along the line. Cairo treats such a pattern as an
// error, and the context must end up invalid rather than draw a solid line.
TEST_F(GraphicsContextDraw, ZeroDashesFailTheStroke)
{
    const float zeros[2] = {0, 0};
    RyGContextSetStrokeRGBAColor(m_context, 0, 0, 0, 1);
    RyGContextSetStrokeDashes(m_context, 0, zeros, 2);
    RyGContextAddLine(m_context, {0, 10}, {40, 10});
    RyGContextStroke(m_context);
    EXPECT_FALSE(RyGContextIsValid(m_context));
}

TEST_F(GraphicsContextDraw, HairlineStrokeIsOneDevicePixel)
{
    RyGContextSetStrokeRGBAColor(m_context, 0, 0, 0, 1);
    RyGContextScaleCTM(m_context, 4, 4);
    // Scaled by 4, y = 2.625 lands on 10.5, the centre of row 10, and the line spans all 40
    // columns. A width that followed the scale, such as one user unit, would cover four rows where
    // column 20 is counted.
    RyGContextAddLine(m_context, {0, 2.625f}, {10, 2.625f});
    RyGContextStroke(m_context);
    uint32_t rows = 0;
    for (uint32_t y = 0; y < kSize; y++)
        rows += Alpha(20, y) != 0;
    EXPECT_EQ(rows, 1u);
}

// The repeat count divides the gradient's length: with 2, each copy takes 10 of the 20 pixels.
// Mirroring turns the second copy round, and wrapping carries the pattern on past pixel 20, where
// otherwise the end colour goes on. So column 30 is blue in the plain case but red when two copies
// are mirrored.
TEST_F(GraphicsContextDraw, GradientRampsRepeatAndMirror)
{
    const float offsets[2] = {0, 1};
    const uint32_t colours[2] = {0xFFFF0000, 0xFF0000FF};
    struct Case
    {
        const char *name;
        bool mirror, wrap;
        uint32_t repeats;
        // Device columns that must be mostly red and mostly blue; the gradient is 20 pixels
        // long and the fill 40.
        std::vector<uint32_t> red, blue;
    };
    const Case cases[] = {
        {"plain", false, false, 1, {1}, {18, 30}},
        {"repeat count 0 behaves as 1", false, false, 0, {1}, {18, 30}},
        {"mirror reverses every second copy", true, false, 2, {1, 18, 30}, {9, 10}},
        {"wrap repeats the copies", false, true, 2, {1, 10, 21, 31}, {9, 18, 29}},
        {"mirror and wrap", true, true, 2, {1, 18, 21, 38}, {9, 10, 29, 30}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        // The ramp is defined from 0 to 1 along x, and the scale stretches it to 20 device pixels.
        RyGContextSetFillGradient(m_context, kRyGGradientFunctionLinear, offsets, colours, 2,
                                  c.mirror, c.wrap, c.repeats, RyGAffineTransformMakeScale(20, 1),
                                  kRyGImageFilterNone);
        FillRect({0, 0, 40, 2});
        ASSERT_TRUE(RyGContextIsValid(m_context));
        // The limit of 200 leaves room for columns a little way into a copy: in a copy 10 pixels
        // long, the centre of column 1 is 0.15 along, which still leaves red at about 217.
        for (uint32_t x : c.red)
            EXPECT_GT(Pixel(x, 0).r, 200u) << x;
        for (uint32_t x : c.blue)
            EXPECT_GT(Pixel(x, 0).b, 200u) << x;
    }
}

TEST_F(GraphicsContextDraw, SweepGradientTurnsClockwiseFromTheXAxis)
{
    const float offsets[3] = {0, 0.5f, 1};
    const uint32_t colours[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    // The translation puts the centre at (20, 20). Pixel centres are half a pixel off the axis, so
    // row 20 lies just below it and row 19 just above; with y growing downwards, a clockwise turn
    // begins in the first and ends in the second.
    RyGContextSetFillGradient(m_context, kRyGGradientFunctionConical, offsets, colours, 3, false,
                              false, 1, RyGAffineTransformMakeTranslation(20, 20),
                              kRyGImageFilterNone);
    FillRect({0, 0, 40, 40});
    ASSERT_TRUE(RyGContextIsValid(m_context));
    // Just below the +x axis the turn has barely started; on the -x axis it is half-way.
    Argb start = Pixel(39, 20), half = Pixel(0, 20), late = Pixel(39, 19);
    EXPECT_GT(start.r, 240u);
    EXPECT_GT(half.g, 240u);
    EXPECT_GT(late.b, 240u);
}

// A kind below the enumeration's range gives no paint at all. The fill then behaves as one set to
// none: nothing is drawn and the context stays valid.
TEST_F(GraphicsContextDraw, NegativeGradientKindLeavesTheFillEmpty)
{
    const float offsets[2] = {0, 1};
    const uint32_t colours[2] = {0xFFFF0000, 0xFF0000FF};
    RyGContextSetFillGradient(m_context, static_cast<RyGGradientFunction>(-1), offsets, colours, 2,
                              false, false, 1, RyGAffineTransformMakeIdentity(),
                              kRyGImageFilterNone);
    EXPECT_EQ(m_context->state->fill_paint, nullptr);
    FillRect({0, 0, 10, 10});
    EXPECT_TRUE(RyGContextIsValid(m_context));
    EXPECT_EQ(Pixel(5, 5), kTransparent);
}

TEST_F(GraphicsContextDraw, PatternFillRepeatsTheImage)
{
    RyGImageRef tile = MakeImage(
        2, 2, [](uint32_t x, uint32_t y) { return (x + y) % 2 == 0 ? 0xFFFF0000u : 0xFF0000FFu; });
    RyGContextSetFillPattern(m_context, tile, RyGAffineTransformMakeTranslation(1, 0),
                             kRyGImageFilterNone);
    // The tile is released before the fill, so the context must hold on to whatever it needs of it
    // by itself.
    RyGImageRelease(tile);
    FillRect({0, 0, 10, 10});
    // The pattern is moved right by 1, so device column 0 samples tile column -1, which wraps to 1
    // and is blue in row 0. Likewise (8, 3) samples column 7 and row 3, which wrap to (1, 1), a
    // red one.
    EXPECT_EQ(Pixel(0, 0), kBlue);
    EXPECT_EQ(Pixel(1, 0), kRed);
    EXPECT_EQ(Pixel(8, 3), kRed);
    EXPECT_EQ(Pixel(7, 3), kBlue);
}

TEST_F(GraphicsContextDraw, ImageOpacityAndTranslation)
{
    RyGImageRef image = MakeImage(10, 10, [](uint32_t, uint32_t) { return 0xFFFF0000u; });
    // Images take the state's opacity, the one that path fills ignore: opaque red comes out at
    // alpha 127.
    RyGContextSetOpacity(m_context, 0.5f);
    RyGContextDrawImage(m_context, image, {0, 0, 10, 10}, kRyGImageFilterHigh);
    EXPECT_EQ(Pixel(5, 5), (Argb{127, 127, 0, 0}));
    RyGImageRelease(image);
}

TEST_F(GraphicsContextDraw, OneToOneDrawsAreUnfilteredWhateverTheFilter)
{
    RyGImageRef image = MakeImage(
        10, 10, [](uint32_t x, uint32_t) { return x % 2 == 0 ? 0xFFFF0000u : 0xFF0000FFu; });
    // A quarter-pixel shift keeps the scale at 1 but moves the columns off the device grid. The
    // centre of device column 5 falls at 0.25 in the image, inside column 0, so unfiltered
    // sampling gives pure colours where the high filter would mix neighbours.
    RyGContextTranslateCTM(m_context, 5.25f, 5);
    RyGContextDrawImage(m_context, image, {0, 0, 10, 10}, kRyGImageFilterHigh);
    for (uint32_t x = 5; x < 15; x++)
        EXPECT_EQ(Pixel(x, 8), (x - 5) % 2 == 0 ? kRed : kBlue) << x;

    // Scaled up with the medium filter the columns blend.
    RyGContextResetCTM(m_context);
    RyGContextDrawImage(m_context, image, {0, 20, 20, 20}, kRyGImageFilterMedium);
    // At twice the size, the centre of device column 2 falls at 1.25 in the image, between the
    // centres of red column 0 (0.5) and blue column 1 (1.5), so both colours must be present.
    Argb between = Pixel(2, 30);
    EXPECT_GT(between.r, 0u);
    EXPECT_GT(between.b, 0u);
    // Unfiltered, every image pixel becomes a 2 × 2 block.
    RyGContextDrawImage(m_context, image, {20, 20, 20, 20}, kRyGImageFilterNone);
    // Device columns 22 and 23 both fall in image column 1, which is blue, and 24 is the first of
    // column 2.
    EXPECT_EQ(Pixel(22, 30), kBlue);
    EXPECT_EQ(Pixel(23, 30), kBlue);
    EXPECT_EQ(Pixel(24, 30), kRed);
    RyGImageRelease(image);
}

TEST_F(GraphicsContextDraw, SourceRectanglesAreSampledStrictly)
{
    // A green square framed in red: drawing only the green part scaled up with a filter
    // must not pull red in at the edges.
    RyGImageRef image =
        MakeImage(6, 6,
                  [](uint32_t x, uint32_t y)
                  { return x == 0 || y == 0 || x == 5 || y == 5 ? 0xFFFF0000u : 0xFF00FF00u; });
    // The scale is 10, so the first device pixel samples the image at 1.05. An ordinary linear
    // filter would mix in the red column centred at 0.5 with a weight of 0.45; sampling must
    // instead stop at the source rectangle's edge.
    RyGContextDrawRectOfImage(m_context, image, {1, 1, 4, 4}, {0, 0, 40, 40}, kRyGImageFilterLow);
    // The ends and the middle of the top row and of the right column are checked, since the frame
    // could bleed in only near an edge.
    for (uint32_t i : {0u, 1u, 20u, 38u, 39u})
    {
        EXPECT_EQ(Pixel(i, 0), kGreen) << i;
        EXPECT_EQ(Pixel(39, i), kGreen) << i;
    }
    RyGImageRelease(image);
}

TEST_F(GraphicsContextDraw, NineSliceKeepsTheCorners)
{
    // The target keeps the image's height and triples its width, so rows map one to one and the
    // stretching is across alone: the 10 middle columns become 70 while both sides keep their 10.
    RyGContextRef wide;
    ASSERT_TRUE(RyGContextCreate(90, 30, true, wide));
    // A 30 × 30 image with a 10-pixel frame: each corner holds a one-pixel dot at its inner
    // corner, so scaling a corner would move or grow the dot.
    RyGImageRef image = MakeImage(30, 30,
                                  [](uint32_t x, uint32_t y)
                                  {
                                      bool edge_x = x < 10 || x >= 20, edge_y = y < 10 || y >= 20;
                                      // The dots sit at columns and rows 9 and 20, the corner
                                      // pixels nearest to the centre slice, where a boundary wrong
                                      // by one pixel would show first.
                                      if ((x == 9 || x == 20) && (y == 9 || y == 20))
                                          return 0xFF0000FFu;
                                      return edge_x && edge_y ? 0xFFFF0000u : 0xFF00FF00u;
                                  });
    ASSERT_TRUE(RyGContextDrawImageWithCenter(wide, image, {10, 10, 10, 10}, {0, 0, 90, 30},
                                              kRyGImageFilterNone));
    const auto *pixels = static_cast<const uint32_t *>(RyGContextGetPixels(wide));
    // The pixels are read through the pointer at the time of the call, so the same helper also
    // serves after the second drawing.
    auto at = [&](uint32_t x, uint32_t y) { return Unpack(pixels[y * 90 + x]); };
    EXPECT_EQ(at(9, 9), kBlue);
    EXPECT_EQ(at(8, 9), kRed);
    EXPECT_EQ(at(10, 9), kGreen);
    // The right-hand slice starts at 90 - 10 = 80, which is image column 20 and so the dot; column
    // 79 still belongs to the stretched middle.
    EXPECT_EQ(at(80, 9), kBlue);
    EXPECT_EQ(at(81, 9), kRed);
    EXPECT_EQ(at(79, 9), kGreen);
    EXPECT_EQ(at(80, 20), kBlue);
    EXPECT_EQ(at(45, 15), kGreen);
    // An empty centre draws the whole image scaled.
    std::memset(RyGContextGetPixels(wide), 0, 90 * 30 * 4);
    ASSERT_TRUE(RyGContextDrawImageWithCenter(wide, image, {10, 10, 0, 10}, {0, 0, 90, 30},
                                              kRyGImageFilterNone));
    // Scaled by 3 across, image column 9 covers device columns 27 to 29, with column 8 ending at
    // 26 and column 10 starting at 30.
    EXPECT_EQ(at(27, 9), kBlue);
    EXPECT_EQ(at(26, 9), kRed);
    EXPECT_EQ(at(30, 9), kGreen);
    RyGImageRelease(image);
    RyGContextRelease(wide);
}

TEST_F(GraphicsContextDraw, PartialTransparencyIsComposited)
{
    RyGContextSetFillRGBAColor(m_context, 0, 0, 1, 1);
    FillRect({0, 0, 10, 10});
    RyGImageRef image =
        MakeImage(10, 10, [](uint32_t x, uint32_t) { return x < 5 ? 0x80800000u : 0u; });
    RyGContextDrawImage(m_context, image, {0, 0, 10, 10}, kRyGImageFilterNone);
    EXPECT_EQ(Pixel(2, 2), (Argb{255, 128, 0, 127}));
    EXPECT_EQ(Pixel(7, 2), kBlue);
    RyGImageRelease(image);
}

TEST_F(GraphicsContextDraw, AlphaMasksArePaintedWithTheFill)
{
    uint8_t alpha[16] = {};
    // In rows of four, indices 5 and 6 are (1, 1) and (2, 1), and index 9 is (1, 2). Drawn at (10,
    // 10) they land on (11, 11), (12, 11) and (11, 12).
    alpha[5] = 255;
    alpha[6] = 255;
    alpha[9] = 128;
    RyGRaster raster{kRyGRasterFormatA8, 4, 4, 4, alpha};
    RyGContextSetFillRGBAColor(m_context, 1, 0, 0, 1);
    RyGContextDrawPixels(m_context, raster, {10, 10, 4, 4}, kRyGImageFilterNone);
    EXPECT_EQ(Pixel(11, 11), kRed);
    EXPECT_EQ(Pixel(12, 11), kRed);
    // Without stippling the coverage scales the paint: 128 of 255 gives red at alpha 128.
    EXPECT_EQ(Pixel(11, 12), (Argb{128, 128, 0, 0}));
    EXPECT_EQ(Pixel(10, 10), kTransparent);

    // Stippled, the mask keeps only the pixels whose row and column sum is odd, counted from
    // the mask's corner.
    std::memset(RyGContextGetPixels(m_context), 0, kSize * kSize * 4);
    RyGContextSetFillPaintStyle(m_context, kRyGPaintStyleStippled);
    RyGContextDrawPixels(m_context, raster, {10, 10, 4, 4}, kRyGImageFilterNone);
    EXPECT_EQ(Pixel(11, 11), kTransparent);
    EXPECT_EQ(Pixel(12, 11), kRed);
    // The mask's coverage here is only 128, yet the stipple lays the full colour: a kept pixel is
    // painted whole, not in proportion.
    EXPECT_EQ(Pixel(11, 12), kRed);
}

TEST_F(GraphicsContextDraw, StipplePhaseFollowsEachShape)
{
    RyGContextSetFillPaintStyle(m_context, kRyGPaintStyleStippled);
    FillRect({0, 0, 4, 4});
    // The second square starts at an odd column on purpose. A pattern counted from the context's
    // origin would come out inverted here, while one counted from the shape's corner repeats the
    // first square.
    FillRect({11, 0, 4, 4});
    for (uint32_t x = 0; x < 4; x++)
        for (uint32_t y = 0; y < 4; y++)
        {
            uint32_t on = (x + y) % 2 == 1 ? 255 : 0;
            EXPECT_EQ(Alpha(x, y), on);
            EXPECT_EQ(Alpha(11 + x, y), on);
        }
}

// An opaque stipple drawn over what lies below takes a shorter way than the mask the other
// blend modes go through; on an opaque background source-atop draws what source-over does, so
// the two ways must leave the same pixels.
struct StippleCase
{
    // Also the suffix of the test's name, so it must be unique and hold only letters and digits.
    // The transform is applied before the clip and the polygon, which makes both of them
    // user-space shapes.
    const char *name;
    RyGAffineTransform transform;
    RyGRectangle clip;
    std::vector<RyGPoint> polygon;
};

class StippleShortWay : public testing::TestWithParam<StippleCase>
{
};

TEST_P(StippleShortWay, LeavesThePixelsOfTheMask)
{
    const StippleCase &c = GetParam();
    constexpr uint32_t kSide = 40;
    std::vector<uint32_t> pixels[2];
    for (RyGBlendMode mode : {kRyGBlendModeSourceAtop, kRyGBlendModeSourceOver})
    {
        RyGContextRef g = nullptr;
        ASSERT_TRUE(RyGContextCreate(kSide, kSide, true, g));
        // The white base is laid before the transform and the clip, so it covers the whole
        // context. It has to be opaque: source-atop keeps the destination's alpha, and the two
        // modes agree only where that alpha is full.
        RyGContextSetFillRGBAColor(g, 1, 1, 1, 1);
        RyGContextAddRectangle(g, {0, 0, kSide, kSide});
        RyGContextFill(g);
        RyGContextConcatCTM(g, c.transform);
        RyGContextClipToRect(g, c.clip);
        RyGContextSetBlendMode(g, mode);
        RyGContextSetFillRGBAColor(g, 0.2f, 0.4f, 0.6f, 1);
        RyGContextSetFillPaintStyle(g, kRyGPaintStyleStippled);
        RyGContextAddPolygon(g, c.polygon.data(), uint32_t(c.polygon.size()));
        RyGContextFill(g);
        ASSERT_TRUE(RyGContextIsValid(g));
        const auto *p = static_cast<const uint32_t *>(RyGContextGetPixels(g));
        // The comparison serves as the index: the source-atop picture goes to 0 and the
        // source-over one to 1. It is copied out before the context is released.
        pixels[mode == kRyGBlendModeSourceOver].assign(p, p + kSide * kSide);
        RyGContextRelease(g);
    }
    EXPECT_EQ(pixels[0], pixels[1]);
    // Two blank or two solid pictures would also be equal, so both the ink and the gaps must
    // occur. The ink is the fill colour in bytes: 0.2, 0.4 and 0.6 of 255 are 0x33, 0x66 and 0x99.
    EXPECT_NE(std::count(pixels[1].begin(), pixels[1].end(), 0xFF336699u), 0);
    EXPECT_NE(std::count(pixels[1].begin(), pixels[1].end(), 0xFFFFFFFFu), 0);
}

const RyGAffineTransform kIdentity = {1, 0, 0, 1, 0, 0};
const std::vector<RyGPoint> kSquare = {{3, 5}, {13, 5}, {13, 12}, {3, 12}};

// The cases vary what the phase could hang on. The first corner's coordinates add up to an even
// number (3 + 5), OddCorner's to an odd one (4 + 3), and the move by (1, 2) turns the even corner
// odd. The triangle adds slanted edges at fractional positions, where coverage rather than a
// rectangle decides which pixels count.
INSTANTIATE_TEST_SUITE_P(
    Cases, StippleShortWay,
    testing::Values(
        StippleCase{"Rectangle", kIdentity, {0, 0, 40, 40}, kSquare},
        StippleCase{"OddCorner", kIdentity, {0, 0, 40, 40}, {{4, 3}, {19, 3}, {19, 20}, {4, 20}}},
        StippleCase{"Moved", {1, 0, 0, 1, 1, 2}, {0, 0, 40, 40}, kSquare},
        StippleCase{"Scaled", {2, 0, 0, 2, 1, 0}, {0, 0, 40, 40}, kSquare},
        StippleCase{
            "ClipMovesThePhase", kIdentity, {6, 7, 11, 9}, {{0, 0}, {30, 0}, {30, 30}, {0, 30}}},
        StippleCase{
            "Triangle", kIdentity, {0, 0, 40, 40}, {{2.3f, 30}, {20.6f, 1.2f}, {37, 33.5f}}}),
    [](const testing::TestParamInfo<StippleCase> &info) { return info.param.name; });

// A single straight segment is stroked under a miter limit of the back end's choosing, since
// it has no join the limit could change; cut in two collinear halves under a limit of zero it
// takes the general way, and must cover the same pixels.
struct LineCase
{
    // The name becomes the test's suffix. A width of 0 asks for a hairline.
    const char *name;
    RyGPoint from, to;
    float width;
    RyGCapStyle cap;
};

class StraightLineStroke : public testing::TestWithParam<LineCase>
{
};

TEST_P(StraightLineStroke, CoversThePixelsOfTheGeneralWay)
{
    const LineCase &c = GetParam();
    constexpr uint32_t kSide = 40;
    std::vector<uint32_t> pixels[2];
    for (bool halves : {false, true})
    {
        RyGContextRef g = nullptr;
        ASSERT_TRUE(RyGContextCreate(kSide, kSide, true, g));
        RyGContextSetStrokeRGBAColor(g, 0, 0, 1, 1);
        RyGContextSetStrokeWidth(g, c.width);
        RyGContextSetStrokeCapStyle(g, c.cap);
        RyGContextSetStrokeJoinStyle(g, kRyGJoinStyleMiter);
        RyGContextSetStrokeMiterLimit(g, 0);
        // For the end points used below the midpoint is exact in floating point, as (2.5, 2.5) to
        // (30.5, 20.5) gives (16.5, 11.5). The halves therefore stay collinear, and cutting the
        // line does not bend it.
        RyGPoint middle = {(c.from.x + c.to.x) / 2, (c.from.y + c.to.y) / 2};
        RyGContextMoveTo(g, c.from);
        if (halves) RyGContextLineTo(g, middle);
        RyGContextLineTo(g, c.to);
        RyGContextStroke(g);
        ASSERT_TRUE(RyGContextIsValid(g));
        const auto *p = static_cast<const uint32_t *>(RyGContextGetPixels(g));
        // Index 0 holds the single segment and index 1 the line cut in two.
        pixels[halves].assign(p, p + kSide * kSide);
        RyGContextRelease(g);
    }
    EXPECT_EQ(pixels[0], pixels[1]);
    // Equality alone would also pass if neither way drew anything, so some fully blue pixel is
    // required.
    EXPECT_NE(std::count(pixels[0].begin(), pixels[0].end(), 0xFF0000FFu), 0);
}

// Most of the thin lines run through pixel centres, where coverage is plain. OnPixelEdges runs
// along the boundary between two rows instead, where the two ways must settle on the same one, and
// the square caps check that the ends reach equally far.
INSTANTIATE_TEST_SUITE_P(
    Cases, StraightLineStroke,
    testing::Values(LineCase{"HairlineAcross", {2.5f, 10.5f}, {30.5f, 10.5f}, 0, kRyGCapStyleButt},
                    LineCase{"HairlineDown", {7.5f, 3.5f}, {7.5f, 31.5f}, 0, kRyGCapStyleButt},
                    LineCase{"HairlineBackwards", {30.5f, 4.5f}, {2.5f, 4.5f}, 0, kRyGCapStyleButt},
                    LineCase{"OnPixelEdges", {2, 20}, {30, 20}, 1, kRyGCapStyleButt},
                    LineCase{"WideSquareCaps", {5.5f, 12.5f}, {5.5f, 28.5f}, 3, kRyGCapStyleSquare},
                    LineCase{"EvenWidth", {3, 6}, {33, 6}, 2, kRyGCapStyleButt},
                    LineCase{"Slanted", {2.5f, 2.5f}, {30.5f, 20.5f}, 1, kRyGCapStyleButt}),
    [](const testing::TestParamInfo<LineCase> &info) { return info.param.name; });

TEST_F(GraphicsContextDraw, StippledStrokesStartTheirPhaseAtTheStrokesCorner)
{
    RyGContextSetStrokeRGBAColor(m_context, 0, 0, 0, 1);
    RyGContextSetStrokeWidth(m_context, 2);
    RyGContextSetStrokePaintStyle(m_context, kRyGPaintStyleStippled);
    RyGContextAddLine(m_context, {0, 10}, {40, 10});
    RyGContextStroke(m_context);
    ASSERT_TRUE(RyGContextIsValid(m_context));
    // The stroke covers rows 9 and 10; its mask starts at (0, 9).
    for (uint32_t x = 0; x < 6; x++)
    {
        // At the mask's first row the column alone decides, so odd columns are on; one row down
        // the parity flips. Counted from the context's origin, row 9 would come out the other way
        // round.
        EXPECT_EQ(Alpha(x, 9), x % 2 == 1 ? 255u : 0u) << x;
        EXPECT_EQ(Alpha(x, 10), x % 2 == 0 ? 255u : 0u) << x;
    }
}

TEST_F(GraphicsContextDraw, InvalidContextDrawsNothing)
{
    RyGImageRef image = MakeImage(4, 4, [](uint32_t, uint32_t) { return 0xFFFF0000u; });
    // A restore without a matching save is misuse, which makes it a simple way to invalidate the
    // context. Nothing drawn afterwards may reach the pixels, and no later call may make the
    // context valid again.
    RyGContextRestore(m_context);
    ASSERT_FALSE(RyGContextIsValid(m_context));
    RyGContextDrawImage(m_context, image, {0, 0, 4, 4}, kRyGImageFilterNone);
    EXPECT_FALSE(RyGContextDrawImageWithCenter(m_context, image, {1, 1, 2, 2}, {0, 0, 4, 4},
                                               kRyGImageFilterNone));
    EXPECT_EQ(Pixel(1, 1), kTransparent);
    EXPECT_FALSE(RyGContextIsValid(m_context));
    RyGImageRelease(image);
}

TEST_F(GraphicsContextDraw, CopiedImageFollowsTheContext)
{
    RyGImageRef copy = nullptr;
    ASSERT_TRUE(RyGContextCopyImage(m_context, copy));
    // The fill comes after the copy was taken, and the copy must still show its opaque black: the
    // image reflects the context's pixels as they are when it is read, not as they were when it
    // was made.
    FillRect({0, 0, 2, 2});
    uint32_t pixel = 0;
    ASSERT_TRUE(RyGImageGetPixel(copy, 1, 1, pixel));
    EXPECT_EQ(pixel, 0xFF000000u);
    RyGImageRelease(copy);
}

// Two 40 × 40 contexts set up alike for drawing one path two ways: the same paints, stroke
// width and antialiasing, and, when begun, the same ellipse already in their current path.
bool MakeTwinContexts(RyGContextRef (&r_contexts)[2], bool begun)
{
    for (RyGContextRef &context : r_contexts)
    {
        // On success the caller owns both contexts and must release them.
        if (!RyGContextCreate(40, 40, true, context)) return false;
        RyGContextSetShouldAntialias(context, true);
        // The fill is translucent, so an area painted twice would differ from one painted once,
        // and a path drawn in separate passes would not go unnoticed.
        RyGContextSetFillRGBAColor(context, 0.2f, 0.4f, 0.9f, 0.7f);
        RyGContextSetStrokeRGBAColor(context, 0.9f, 0.1f, 0.3f, 1);
        RyGContextSetStrokeWidth(context, 1.5f);
        // The ellipse is left undrawn in the current path, so the shape under test has something
        // to join.
        if (begun) RyGContextAddEllipse(context, {7.5f, 25.25f}, {6, 4.5f}, 0);
    }
    return true;
}

} // namespace

// Adding a path and drawing at once draws what adding it and then drawing the current path
// does, whether the path is drawn alone or joins a path already begun, and leaves no path.
TEST(GraphicsContextAddPathAndDraw, DrawsAsAddingThenDrawing)
{
    struct Case
    {
        const char *name;
        bool stroke;
        bool begun;
    };
    const Case cases[] = {
        {"fill alone", false, false},
        {"fill joining", false, true},
        {"stroke alone", true, false},
        {"stroke joining", true, true},
    };
    // One path serves all the cases, so drawing it must leave it unchanged. It has a slanted
    // closed triangle and a rectangle at fractional positions, which gives the antialiasing
    // partial coverage to get right.
    PathHolder path;
    RyGPathMoveTo(path, {3.3f, 2.7f});
    RyGPathLineTo(path, {30.6f, 8.2f});
    RyGPathLineTo(path, {12.1f, 33.9f});
    RyGPathCloseSubpath(path);
    RyGPathAddRectangle(path, {20.5f, 20.25f, 9.5f, 7.75f});
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        RyGContextRef contexts[2] = {nullptr, nullptr};
        ASSERT_TRUE(MakeTwinContexts(contexts, c.begun));
        // The first context takes the two steps, adding and then drawing; the second takes the
        // single call. The later checks treat them alike.
        RyGContextAddPath(contexts[0], path);
        if (c.stroke)
        {
            RyGContextStroke(contexts[0]);
            RyGContextAddPathAndStroke(contexts[1], path);
        }
        else
        {
            RyGContextFill(contexts[0]);
            RyGContextAddPathAndFill(contexts[1], path);
        }
        for (RyGContextRef context : contexts)
        {
            EXPECT_TRUE(RyGContextIsValid(context));
            EXPECT_EQ(context->path, nullptr);
        }
        EXPECT_EQ(0, std::memcmp(RyGContextGetPixels(contexts[0]), RyGContextGetPixels(contexts[1]),
                                 size_t(40) * 40 * 4));
        const auto *pixels = static_cast<const uint32_t *>(RyGContextGetPixels(contexts[1]));
        // At least one of the 1600 pixels must have changed, otherwise two contexts that drew
        // nothing would pass as equal.
        EXPECT_NE(std::count(pixels, pixels + 40 * 40, 0u), 40 * 40);
        for (RyGContextRef context : contexts)
            RyGContextRelease(context);
    }
}

// A rectangle's outline held in place is the path adding the rectangle makes: equal, hashed
// alike, immutable, and drawn pixel for pixel alike, filled or stroked, alone or joining a path
// begun on the context, at whole, fractional and turned-round edges.
TEST(GraphicsRectanglePath, IsAndDrawsAsThePathAddingTheRectangleMakes)
{
    // The sizes include negative ones, which run back from the corner: 30.5 - 22.75 ends at 7.75.
    // There are also a negative zero, a sliver narrower than a pixel, a width of 0 that encloses
    // no area but still has an outline to stroke, a rectangle partly off the context and one far
    // outside it.
    const RyGRectangle rects[] = {
        {4, 5, 20, 10},          {3.3f, 2.7f, 27.1f, 15.35f}, {30.5f, 30.25f, -22.75f, -9.5f},
        {-0.0f, 0, 40, 40},      {10.01f, 10, 0.49f, 18},     {12, 8, 0, 14},
        {-6.5f, 18, 20.25f, 30}, {1e6f, 1e6f, 2, 2},
    };
    for (const RyGRectangle &rect : rects)
    {
        SCOPED_TRACE(testing::Message()
                     << rect.x << " " << rect.y << " " << rect.width << " " << rect.height);
        PathHolder made;
        RyGPathAddRectangle(made, rect);
        RyGRectanglePath outline(rect);
        EXPECT_TRUE(RyGPathIsEqual(outline.Get(), made));
        // Equal paths have to hash alike, or a lookup keyed by path would miss an outline equal to
        // the one stored.
        EXPECT_EQ(RyGPathHash(outline.Get()), RyGPathHash(made));
        EXPECT_FALSE(RyGPathIsMutable(outline.Get()));
        RyGPathRef copy = nullptr;
        ASSERT_TRUE(RyGPathMutableCopy(outline.Get(), copy));
        EXPECT_TRUE(RyGPathIsEqual(copy, made));
        RyGPathRelease(copy);
        for (bool stroke : {false, true})
            for (bool begun : {false, true})
            {
                // Each combination gets fresh contexts, so ink from one cannot hide a difference
                // in the next.
                RyGContextRef contexts[2] = {nullptr, nullptr};
                ASSERT_TRUE(MakeTwinContexts(contexts, begun));
                RyGPathRef drawn[2] = {made, outline.Get()};
                for (int i = 0; i < 2; i++)
                    if (stroke)
                        RyGContextAddPathAndStroke(contexts[i], drawn[i]);
                    else
                        RyGContextAddPathAndFill(contexts[i], drawn[i]);
                // There is no check for blank pictures here, because some rectangles rightly leave
                // none: the far one drawn alone, for instance, touches no pixel.
                EXPECT_EQ(0, std::memcmp(RyGContextGetPixels(contexts[0]),
                                         RyGContextGetPixels(contexts[1]), size_t(40) * 40 * 4))
                    << (stroke ? "stroked" : "filled") << (begun ? ", joining" : ", alone");
                for (RyGContextRef context : contexts)
                    RyGContextRelease(context);
            }
    }
}

// Building on or transforming an outline held in place, whose room is exactly the outline's,
// writes nothing into it: it keeps its points (a build also leaves it invalid).
TEST(GraphicsRectanglePath, RefusesToBeBuiltOn)
{
    using Change = void (*)(RyGPathRef);
    const Change changes[] = {
        [](RyGPathRef path)
        {
            // A build reports its refusal through the path's validity, while the transform further
            // down reports it through its result.
            RyGPathLineTo(path, {9, 9});
            EXPECT_FALSE(RyGPathIsValid(path));
        },
        [](RyGPathRef path)
        {
            RyGPathAddRectangle(path, {5, 5, 1, 1});
            EXPECT_FALSE(RyGPathIsValid(path));
        },
        [](RyGPathRef path)
        {
            // The outline is both source and target here, so a build that went ahead would be
            // reading the very points it was adding to.
            RyGPathAddPath(path, path);
            EXPECT_FALSE(RyGPathIsValid(path));
        },
        [](RyGPathRef path) {
            EXPECT_FALSE(RyGPathTransform(path, {2, 0, 0, 2, 0, 0}));
        },
    };
    for (Change change : changes)
    {
        // Each change gets an outline of its own, since a refused build leaves its path invalid.
        RyGRectanglePath outline({1, 2, 3, 4});
        change(outline.Get());
        RyGPoint last{};
        ASSERT_TRUE(RyGPathGetLastPoint(outline.Get(), last));
        // The last point of the outline is the corner at (x, y + height), here (1, 2 + 4). A line
        // let through would have left (9, 9), the added rectangle (5, 6) and the scaling (2, 12).
        EXPECT_EQ(last.x, 1);
        EXPECT_EQ(last.y, 6);
    }
}
