/*
 * Checks how paints, gradient ramps and dash lists are built from plain numbers, and how blend
 * modes map onto Cairo operators. Colours are packed as 32-bit values with alpha in the top byte,
 * then red, green and blue. The gradient tests look behind the paint reference with dynamic_cast,
 * to see which class was chosen and how the ramp was expanded. These objects are reference
 * counted: creation gives one reference, and a test releases as many as it holds.
 */
#include <gtest/gtest.h>

#include "graphics/paint_internal.h"

namespace
{

const float kOffsets[2] = {0, 1};
// Opaque red and opaque blue, two colours that cannot be confused when a copy of the ramp is
// reversed.
const uint32_t kA = 0xFFFF0000, kB = 0xFF0000FF;
const uint32_t kColours[2] = {kA, kB};

TEST(GraphicsPaint, SolidColourComponentsAreClampedAndTruncated)
{
    RyGPaintRef paint;
    ASSERT_TRUE(RyGPaintCreateWithSolidColor(1.2f, 0.5f, -1, 1, paint));
    // 1.2 is clamped to 1 and -1 to 0. The green 0.5 * 255 = 127.5 is cut to 127, or 0x7F;
    // rounding would give 0x80.
    EXPECT_EQ(static_cast<RyGSolidPaint *>(paint)->colour, 0xFFFF7F00u);
    EXPECT_EQ(RyGPaintRetain(paint), paint);
    EXPECT_EQ(paint->GetReferences(), 2u);
    // Two releases match the creation and the retain above; a third would be one too many.
    RyGPaintRelease(paint);
    RyGPaintRelease(paint);
    EXPECT_EQ(RyGPaintRetain(nullptr), nullptr);
}

TEST(GraphicsPaint, RepeatedRampsAreExpanded)
{
    struct Case
    {
        const char *name;
        RyGGradientFunction kind;
        bool mirror, wrap;
        uint32_t repeats;
        std::vector<float> offsets;
        std::vector<uint32_t> colours;
        RyGGradientTileMode tile;
    };
    // For a linear gradient that mirrors and wraps, one forward and one reversed copy are enough,
    // since the repeat tile mode supplies the rest. The conical one has all three copies written
    // out, each squeezed into a third of the range, with the middle one reversed. Where copies
    // meet, the offset appears twice, so both end stops are kept. Without wrapping the tile mode
    // is clamp, and a repeat count of 0 acts as 1.
    const Case cases[] = {
        {"one forward and one reversed copy",
         kRyGGradientFunctionLinear,
         true,
         true,
         3,
         {0, 0.5f, 0.5f, 1},
         {kA, kB, kB, kA},
         kRyGGradientTileModeRepeat},
        {"a sweep holds every copy",
         kRyGGradientFunctionConical,
         true,
         true,
         3,
         {0, 1 / 3.0f, 1 / 3.0f, 2 / 3.0f, 2 / 3.0f, 1},
         {kA, kB, kB, kA, kA, kB},
         kRyGGradientTileModeRepeat},
        {"mirror alone",
         kRyGGradientFunctionRadial,
         true,
         false,
         2,
         {0, 0.5f, 0.5f, 1},
         {kA, kB, kB, kA},
         kRyGGradientTileModeClamp},
        {"repeat count 0 is one copy",
         kRyGGradientFunctionLinear,
         false,
         false,
         0,
         {0, 1},
         {kA, kB},
         kRyGGradientTileModeClamp},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        RyGPaintRef paint = nullptr;
        ASSERT_TRUE(RyGPaintCreateWithGradient(c.kind, kOffsets, kColours, 2, c.mirror, c.wrap,
                                               c.repeats, RyGAffineTransformMakeIdentity(),
                                               kRyGImageFilterNone, paint));
        auto *gradient = dynamic_cast<RyGGradientPaint *>(paint);
        // A failed cast gives null, so this has to stop the test before the paint is read.
        ASSERT_NE(gradient, nullptr);
        EXPECT_EQ(gradient->tile, c.tile);
        const RyGGradientRamp &ramp = *gradient->ramp;
        // The loop below indexes the expected lists by the ramp's own count, so a mismatch must
        // end the test here.
        ASSERT_EQ(ramp.count, c.offsets.size());
        for (uint32_t i = 0; i < ramp.count; i++)
        {
            EXPECT_FLOAT_EQ(ramp.offsets[i], c.offsets[i]) << i;
            EXPECT_EQ(ramp.colours[i], c.colours[i]) << i;
        }
        RyGPaintRelease(paint);
    }
}

TEST(GraphicsPaint, GradientKindsAndLengths)
{
    RyGPaintRef paint;
    ASSERT_TRUE(RyGPaintCreateWithGradient(kRyGGradientFunctionLinear, kOffsets, kColours, 2, true,
                                           true, 3, RyGAffineTransformMakeIdentity(),
                                           kRyGImageFilterNone, paint));
    auto *linear = dynamic_cast<RyGLinearGradientPaint *>(paint);
    ASSERT_NE(linear, nullptr);
    // The ramp holds two of the three copies, so the gradient line stops at 2/3; the repeat mode
    // then fits the third copy into the remaining part up to 1.
    EXPECT_FLOAT_EQ(linear->end.x, 2 / 3.0f);
    RyGPaintRelease(paint);

    // A filter, or a kind beyond the three simple ones, takes the generalised gradient.
    for (auto [kind, filter] : {std::pair{kRyGGradientFunctionLinear, kRyGImageFilterLow},
                                std::pair{kRyGGradientFunctionDiamond, kRyGImageFilterNone}})
    {
        ASSERT_TRUE(RyGPaintCreateWithGradient(kind, kOffsets, kColours, 2, false, false, 4,
                                               RyGAffineTransformMakeIdentity(), filter, paint));
        auto *general = dynamic_cast<RyGGeneralizedGradientPaint *>(paint);
        ASSERT_NE(general, nullptr);
        // The generalised gradient keeps the repeat count and the original two stops instead of
        // expanding them into the ramp.
        EXPECT_EQ(general->repeats, 4u);
        EXPECT_EQ(general->ramp->count, 2u);
        RyGPaintRelease(paint);
    }
}

TEST(GraphicsPaint, BlendModesMapOntoTheBackEnd)
{
    // Copy becomes OVER rather than Cairo's source operator, and both plus modes share ADD. The
    // raw values 28 and -1 fall back to OVER.
    EXPECT_EQ(RyGBlendModeToCairo(kRyGBlendModeCopy), CAIRO_OPERATOR_OVER);
    EXPECT_EQ(RyGBlendModeToCairo(kRyGBlendModePlusDarker), CAIRO_OPERATOR_ADD);
    EXPECT_EQ(RyGBlendModeToCairo(kRyGBlendModePlusLighter), CAIRO_OPERATOR_ADD);
    EXPECT_EQ(RyGBlendModeToCairo(kRyGBlendModeLuminosity), CAIRO_OPERATOR_HSL_LUMINOSITY);
    EXPECT_EQ(RyGBlendModeToCairo(static_cast<RyGBlendMode>(28)), CAIRO_OPERATOR_OVER);
    EXPECT_EQ(RyGBlendModeToCairo(static_cast<RyGBlendMode>(-1)), CAIRO_OPERATOR_OVER);
}

TEST(GraphicsPaint, RampsFromComponents)
{
    // Four floats per stop, red first and alpha last, while the packed colour has alpha on top.
    // The second stop's alpha 0.25 * 255 = 63.75 is cut to 0x3F and its green 0.5 to 0x7F, giving
    // 0x3F007FFF.
    const float components[8] = {1, 0, 0, 1, 0, 0.5f, 1, 0.25f};
    RyGGradientRampRef ramp;
    ASSERT_TRUE(RyGGradientRampCreateWithComponents(kOffsets, components, 2, ramp));
    EXPECT_EQ(ramp->colours[0], 0xFFFF0000u);
    EXPECT_EQ(ramp->colours[1], 0x3F007FFFu);
    RyGGradientRampRelease(ramp);
}

TEST(GraphicsPaint, DashesKeepACopyOfTheirLengths)
{
    float lengths[2] = {3, 4};
    RyGDashesRef dashes;
    ASSERT_TRUE(RyGDashesCreate(1, lengths, 2, dashes));
    // Changing the caller's array after creation must not reach the dashes, so the first length
    // below is still 3.
    lengths[0] = 9;
    EXPECT_EQ(dashes->lengths[0], 3);
    EXPECT_EQ(RyGDashesRetain(dashes), dashes);
    RyGDashesRelease(dashes);
    RyGDashesRelease(dashes);
}

} // namespace
