/*
 * Checks the gradient shader's fixed-point arithmetic against values worked by hand, and the
 * pixels of a filled context against the same shader called directly. A Gradient describes one
 * paint; Shader turns it into a ramp, then a paint, then a RyGGradientShading, from which Row and
 * At read pixels. Positions along a gradient are integers with 65535 at the end of the ramp, and
 * pixels are sampled at their centres. Divisions and shifts mostly truncate, so the expected
 * values depend on the exact order of the integer steps and not just on the colours.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/gradient_shader_internal.h"
#include "graphics/tests/test_support.h"

namespace
{

// Stops are ARGB words. These have full alpha, so premultiplying leaves them unchanged and a
// shaded pixel can be compared with the stop itself.
const uint32_t kBlack = 0xFF000000, kBlue = 0xFF0000FF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00;

// The defaults make a horizontal ramp from black to blue over 100 pixels, on which the blue byte
// of a pixel is the blend weight t itself: t = 128 reads as 0xFF000080.
// DiamondPixelsThroughAContext initialises this struct by position, so the order of the fields
// matters.
struct Gradient
{
    RyGGradientFunction kind = kRyGGradientFunctionLinear;
    std::vector<float> offsets{0, 1};
    std::vector<uint32_t> colours{kBlack, kBlue};
    bool mirror = false;
    bool wrap = false;
    uint32_t repeats = 1;
    RyGAffineTransform transform = RyGAffineTransformMakeScale(100, 100);
    RyGImageFilter filter = kRyGImageFilterNone;
};

// Shades row y from x 0 for count pixels under an identity device transform.
class Shader
{
  public:
    // The ramp and the paint are both released before the first call of Row, so the shading has to
    // stay usable without the caller's references to them.
    explicit Shader(const Gradient &g, RyGAffineTransform device = RyGAffineTransformMakeIdentity())
    {
        RyGGradientRampRef ramp;
        // EXPECT is used because gtest's ASSERT macros return from the enclosing function and
        // cannot be used in a constructor. A failed creation is therefore reported, but the set-up
        // carries on.
        EXPECT_TRUE(RyGGradientRampCreate(g.offsets.data(), g.colours.data(),
                                          uint32_t(g.offsets.size()), ramp));
        RyGPaintRef paint;
        EXPECT_TRUE(RyGGeneralizedGradientPaintCreate(g.kind, ramp, g.mirror, g.wrap, g.repeats,
                                                      g.transform, g.filter, paint));
        RyGGradientRampRelease(ramp);
        // The downcast holds because the paint was created just above as a generalized gradient
        // paint.
        RyGGradientShadingStart(*static_cast<RyGGeneralizedGradientPaint *>(paint), device,
                                m_shading);
        RyGPaintRelease(paint);
    }
    std::vector<uint32_t> Row(int32_t y, uint32_t count, int32_t x = 0)
    {
        // The fill value is none of the expected colours, so a pixel that the span leaves
        // unwritten shows up as a mismatch.
        std::vector<uint32_t> pixels(count, 0xDEADBEEF);
        RyGGradientShadeSpan(m_shading, x, y, count, pixels.data());
        return pixels;
    }
    // Shades a span of one pixel, so the position is worked out from x alone and not carried over
    // from a neighbour.
    uint32_t At(int32_t x, int32_t y) { return Row(y, 1, x)[0]; }
    RyGGradientShading m_shading;
};

TEST(GraphicsGradientShader, LinearStepsFromTheHalfPixel)
{
    Shader shader(Gradient{});
    // 65535 / 100 = 655.35 is cut to 655. Over the 100 pixels of the ramp the loss adds up to
    // about 35 units, well under the 257 that make one of the 255 colour steps.
    EXPECT_EQ(shader.m_shading.du_dx, 655);
    // Half a step, for the centre of pixel 0: 65535 × 0.5 / 100 = 327.67, cut to 327.
    EXPECT_EQ(shader.m_shading.u0, 327);
    // u = 327 + 50 × 655 = 33077; t = (33077 × 65280) >> 24 = 128.
    EXPECT_EQ(shader.At(50, 0), 0xFF000080u);
    EXPECT_EQ(shader.At(50, 7), 0xFF000080u) << "rows of a linear ramp are alike";
}

TEST(GraphicsGradientShader, LargeGradientsDoNotOverflowTheSetUp)
{
    // The area and the products are far beyond 32 bits; u0 = 65535 × 5·10^9 / 10^10.
    Gradient g;
    g.transform = {100000, 0, 0, 100000, -50000, 0};
    Shader shader(g);
    EXPECT_EQ(shader.m_shading.u0, 32767);
    // 65535 / 100000 is below one unit and truncates to 0, so u stays at u0 along a whole row.
    EXPECT_EQ(shader.m_shading.du_dx, 0);
}

TEST(GraphicsGradientShader, RampCases)
{
    struct Row
    {
        const char *name;
        Gradient gradient;
        int32_t x;
        uint32_t expected;
    };
    // Each row starts from a fresh default Gradient and changes its own copy, so no setting leaks
    // from one row into the next.
    auto with = [](auto change)
    {
        Gradient g;
        change(g);
        return g;
    };
    const Row rows[] = {
        {"singular transform paints position 0",
         with([](Gradient &g) { g.transform = {0, 0, 0, 100, 0, 0}; }), 70, kBlack},
        {"one stop", with([](Gradient &g) { g.offsets = {0.5f}, g.colours = {kRed}; }), 90, kRed},
        {"before a hard edge",
         with(
             [](Gradient &g) {
                 // The two stops at 0.5 leave no blend between red and green. Half way is about
                 // 32767, and x 49 gives u = 327 + 49 × 655 = 32422, just before it.
                 g.offsets = {0, 0.5f, 0.5f, 1}, g.colours = {kRed, kRed, kGreen, kGreen};
             }),
         49, kRed},
        {"after a hard edge",
         with(
             [](Gradient &g) {
                 // The neighbouring pixel is already past the edge: x 50 gives u = 327 + 50 × 655
                 // = 33077.
                 g.offsets = {0, 0.5f, 0.5f, 1}, g.colours = {kRed, kRed, kGreen, kGreen};
             }),
         50, kGreen},
        {"repeat 3 restarts after a third",
         // u = 22597; (3u) & 0xFFFF = 2255, t = 8
         with(
             [](Gradient &g) {
                 g.repeats = 3, g.colours = {kRed, kGreen};
             }),
         34, 0xFFF70800},
        {"repeat 3 holds the last colour beyond the end", with([](Gradient &g) { g.repeats = 3; }),
         120, kBlue},
        {"mirror, repeat 2: past the end is the first colour",
         with([](Gradient &g) { g.mirror = true, g.repeats = 2; }), 120, kBlack},
        {"mirror, repeat 3: past the end is the last colour",
         with([](Gradient &g) { g.mirror = true, g.repeats = 3; }), 120, kBlue},
        {"radial without wrap: last colour beyond radius 1",
         with(
             [](Gradient &g)
             {
                 // At x 101, u = 327 + 101 × 655 = 66482, which alone puts the radius beyond
                 // 65535. The green stop in the middle makes a wrong segment visible.
                 g.kind = kRyGGradientFunctionRadial, g.colours = {kRed, kGreen, kBlue},
                 g.offsets = {0, 0.5f, 1};
             }),
         101, kBlue},
        {"alpha 128 is premultiplied",
         with(
             [](Gradient &g) {
                 g.colours = {0x80FF0000, 0x80FF0000};
             }),
         10, 0x80800000},
        {"falling stops are held up",
         with(
             [](Gradient &g) {
                 // The third offset is below the second and is raised to it, so red and green meet
                 // in a hard edge at 52428. The blend weight is (56002 − 52428) × 255 / 13107 =
                 // 69, which leaves 255 − 69 = 186 = 0xBA of green and 0x45 of blue.
                 g.offsets = {0, 0.8f, 0.2f, 1}, g.colours = {kBlack, kRed, kGreen, kBlue};
             }),
         // offsets 0, 52428, 52428, 65535; u = 56002 gives t = 69 between green and blue
         85, 0xFF00BA45},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        Shader shader(row.gradient);
        EXPECT_EQ(shader.At(row.x, 0), row.expected);
    }
}

TEST(GraphicsGradientShader, PositionsByKind)
{
    struct Row
    {
        const char *name;
        RyGGradientFunction kind;
        // Both are in ramp units, where 65535 is one gradient length, and may be negative because
        // the centre of the gradient is at 0, 0.
        int32_t u, v;
        int32_t expected;
    };
    const Row rows[] = {
        {"conical starts on the u axis", kRyGGradientFunctionConical, 1000, 0, 0},
        // k = round(256 × π/2) = 402; (402 × 10433) >> 8
        {"conical turns towards v", kRyGGradientFunctionConical, 0, 65535, 16383},
        // k = round(256 × −π/2) + 1608 = 1206
        {"conical below the axis", kRyGGradientFunctionConical, 0, -65535, 49149},
        {"diamond", kRyGGradientFunctionDiamond, -300, 200, 300},
        // k = round(256 × π/4) − 1608 = −1407, (k × 10433) >> 8 = −57341;
        // (round(√(2 × 65535²)) + 57341) remainder 65535 = (92680 + 57341) − 2 × 65535
        {"spiral", kRyGGradientFunctionSpiral, 65535, 65535, 18951},
        // 30000 × 40000 / 65535 truncated
        {"xy", kRyGGradientFunctionXY, -30000, 40000, 18310},
        // round(√(30000 × 40000))
        {"sqrtxy", kRyGGradientFunctionSqrtXY, 30000, -40000, 34641},
        {"radial", kRyGGradientFunctionRadial, 3000, 4000, 5000},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Calls the position function directly, with no ramp or transform in between, so a failure
        // here is in the geometry of the kind and not in the colour lookup.
        EXPECT_EQ(RyGGradientPosition(row.kind, row.u, row.v, false), row.expected);
    }
    // √(2 × 2^62) is beyond 32 bits.
    EXPECT_EQ(RyGGradientPosition(kRyGGradientFunctionRadial, INT32_MIN, INT32_MIN, true),
              INT32_MAX);
}

TEST(GraphicsGradientShader, ASpanIsTheSameAsItsPixelsShadedOneByOne)
{
    // One gradient unit per pixel: u passes 2^32 near x = 65537, within the span.
    const RyGAffineTransform unit = {1, 0, 0, 1, 0, 0};
    struct Row
    {
        const char *name;
        RyGGradientFunction kind;
        bool mirror, wrap;
        std::vector<uint32_t> colours;
    };
    const Row rows[] = {
        {"linear, wrapped", kRyGGradientFunctionLinear, false, true, {kRed, kBlue}},
        {"linear, mirrored and wrapped", kRyGGradientFunctionLinear, true, true, {kRed, kBlue}},
        {"radial, wrapped", kRyGGradientFunctionRadial, false, true, {kRed, kBlue}},
        {"conical", kRyGGradientFunctionConical, false, false, {kRed, kBlue}},
        {"diamond, translucent", kRyGGradientFunctionDiamond, false, true, {0x40FF0000, kBlue}},
        {"spiral", kRyGGradientFunctionSpiral, false, false, {kRed, kBlue}},
        {"xy", kRyGGradientFunctionXY, false, true, {kRed, kBlue}},
        {"sqrtxy", kRyGGradientFunctionSqrtXY, false, true, {kRed, kBlue}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        Gradient g;
        g.kind = row.kind, g.mirror = row.mirror, g.wrap = row.wrap, g.colours = row.colours;
        g.transform = unit;
        Shader shader(g);
        // The span runs from x 65530 to 65545. Its eighth pixel, x 65537, is the first to pass
        // 2^32: 65537 × 65535 + 32767 = 4295000062. A position kept in 32 bits would jump there,
        // and the row y = 3 gives the two-dimensional kinds a v other than 0.
        const int32_t first = 65530, y = 3;
        const std::vector<uint32_t> span = shader.Row(y, 16, first);
        for (int32_t i = 0; i < 16; i++)
            EXPECT_EQ(span[size_t(i)], shader.At(first + i, y)) << i;
    }
}

TEST(GraphicsGradientShader, DiamondPixelsThroughAContext)
{
    RyGContextRef context;
    ASSERT_TRUE(RyGContextCreate(20, 20, true, context));
    const float offsets[2] = {0, 1};
    const uint32_t colours[2] = {kRed, kBlue};
    // The transform puts the centre of the diamond at (10, 10) with a reach of 10 pixels, so it
    // touches all four sides of the bitmap.
    RyGContextSetFillGradient(context, kRyGGradientFunctionDiamond, offsets, colours, 2, false,
                              false, 1, {10, 0, 0, 10, 10, 10}, kRyGImageFilterNone);
    RyGContextAddRectangle(context, {0, 0, 20, 20});
    RyGContextFill(context);
    ASSERT_TRUE(RyGContextIsValid(context));
    const auto *pixels = static_cast<const uint32_t *>(RyGContextGetPixels(context));
    // The corner samples u = v = −65535 + 3276; t = (62259 × 65280) >> 24 = 242.
    Shader shader(Gradient{kRyGGradientFunctionDiamond,
                           {0, 1},
                           {kRed, kBlue},
                           false,
                           false,
                           1,
                           {10, 0, 0, 10, 10, 10}});
    // Rows are 20 pixels long with no padding, so pixel (x, y) is at y × 20 + x.
    EXPECT_EQ(pixels[10 * 20 + 10], shader.At(10, 10));
    EXPECT_EQ(pixels[0], shader.At(0, 0));
    // With t = 242 the pixel keeps 255 − 242 = 13 = 0x0D of red and takes 0xF2 of blue. This pins
    // the value itself, which the comparison with Shader alone would not do.
    EXPECT_EQ(pixels[0], 0xFF0D00F2u);
    RyGContextRelease(context);
}

TEST(GraphicsGradientShader, ATranslucentRampIsBlendedThroughAContext)
{
    RyGContextRef context;
    ASSERT_TRUE(RyGContextCreate(8, 2, true, context));
    const float offsets[2] = {0, 1};
    const uint32_t colours[2] = {0x80FF0000, 0x80FF0000};
    RyGGradientRampRef ramp;
    ASSERT_TRUE(RyGGradientRampCreate(offsets, colours, 2, ramp));
    RyGPaintRef paint;
    ASSERT_TRUE(RyGGeneralizedGradientPaintCreate(kRyGGradientFunctionLinear, ramp, false, false, 1,
                                                  {8, 0, 0, 8, 0, 0}, kRyGImageFilterNone, paint));
    // The caller's references are dropped as soon as the next owner has been given the object: the
    // ramp after the paint is made, the paint after the context has it.
    RyGGradientRampRelease(ramp);
    RyGContextSetFillPaint(context, paint);
    RyGPaintRelease(paint);
    RyGContextAddRectangle(context, {0, 0, 8, 2});
    RyGContextFill(context);
    ASSERT_TRUE(RyGContextIsValid(context));
    const auto *pixels = static_cast<const uint32_t *>(RyGContextGetPixels(context));
    // Both stops are the same, so the 8 × 2 pixels must all equal 0x80800000: 255 × 128 / 255 =
    // 128 of red under alpha 128.
    EXPECT_EQ(std::vector<uint32_t>(pixels, pixels + 16), std::vector<uint32_t>(16, 0x80800000u))
        << "the alpha of the ramp survives into the bitmap";
    RyGContextRelease(context);
}

TEST(GraphicsGradientShader, SupersamplingIsTheMeanOfFourSamples)
{
    Gradient g;
    // From black to white the three colour channels are equal, so comparing the lowest byte is
    // enough.
    g.colours = {kBlack, 0xFFFFFFFF};
    g.transform = RyGAffineTransformMakeScale(4, 4);
    g.kind = kRyGGradientFunctionRadial;
    // Copied before the filter is set, so the reference shader takes one sample per pixel.
    Gradient plain = g;
    g.filter = kRyGImageFilterLow;
    Shader smooth(g);
    std::vector<uint32_t> row = smooth.Row(1, 3);
    // The four quarter positions of pixel (x, 1) are the half-size pixels (2x, 2), (2x + 1, 2),
    // (2x, 3) and (2x + 1, 3) of a plain shader at twice the resolution.
    Shader fine(plain, RyGAffineTransformMakeScale(2, 2));
    for (int x = 0; x < 3; x++)
    {
        SCOPED_TRACE(x);
        uint32_t sum = 0;
        for (int dy = 0; dy < 2; dy++)
            for (int dx = 0; dx < 2; dx++)
                sum += fine.At(2 * x + dx, 2 + dy) & 0xFF;
        // Both sides drop the fraction of the mean; rounding in the shader would differ from sum /
        // 4 by one whenever the remainder is 2 or 3.
        EXPECT_EQ(row[size_t(x)] & 0xFF, sum / 4);
    }
}

} // namespace

namespace
{

TEST(GraphicsGradientShaderRows, ALinearGradientAlongXIsShadedOnceForEveryRow)
{
    RyGContextRef context;
    ASSERT_TRUE(RyGContextCreate(30, 12, true, context));
    Gradient g;
    g.transform = {30, 0, 0, 30, 0, 0};
    RyGGradientRampRef ramp;
    ASSERT_TRUE(RyGGradientRampCreate(g.offsets.data(), g.colours.data(), 2, ramp));
    RyGPaintRef paint;
    ASSERT_TRUE(RyGGeneralizedGradientPaintCreate(kRyGGradientFunctionLinear, ramp, false, false, 1,
                                                  g.transform, kRyGImageFilterNone, paint));
    RyGGradientRampRelease(ramp);
    RyGContextSetFillPaint(context, paint);
    RyGPaintRelease(paint);
    // Moves the gradient to start at device x 3. The rectangle below begins at −3 to make up for
    // it, so that all 30 columns are filled.
    RyGContextTranslateCTM(context, 3, 0);
    RyGContextAddRectangle(context, {-3, 0, 30, 12});
    RyGContextFill(context);
    ASSERT_TRUE(RyGContextIsValid(context));
    // Repeats the context's translation as the device transform; without it the reference row
    // would be three pixels out of step.
    Shader shader(g, RyGAffineTransformMakeTranslation(3, 0));
    const std::vector<uint32_t> row = shader.Row(0, 30);
    const auto *pixels = static_cast<const uint32_t *>(RyGContextGetPixels(context));
    for (uint32_t y = 0; y < 12; y++)
        EXPECT_EQ(std::vector<uint32_t>(pixels + y * 30, pixels + y * 30 + 30), row) << y;
    // Guards the comparison above, which a bitmap of one flat colour could also pass.
    EXPECT_NE(row[0], row[29]);
    RyGContextRelease(context);
}

} // namespace
