/*
 * Checks context layers, from the state a Begin and End pair leaves behind to the exact bytes of
 * effect masks. Begin may push a layer that later drawing goes into, and End composites it with
 * the opacity and effects in force at Begin; a Begin that makes no layer still needs its End. Some
 * tests read the context's layer and state fields directly to see where a layer lies and how large
 * it is, others read the resulting pixels. The mask tests call RyGEffectMaskCompose with flat
 * masks, so that each mode comes down to one line of integer arithmetic.
 */
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "graphics/layer_internal.h"
#include "graphics/tests/test_support.h"

namespace
{

using GraphicsLayer = ContextTest;

// Zeroing the whole struct switches every effect off and sets all sizes, offsets and colours to 0,
// so a test names only the fields it depends on.
RyGBitmapEffects NoEffects()
{
    RyGBitmapEffects effects;
    std::memset(&effects, 0, sizeof effects);
    return effects;
}

// Counts the layers above the bottom one, which is the one without a layer below it; 0 therefore
// means that drawing goes straight to the bitmap.
int32_t Depth(RyGContextRef context)
{
    int32_t depth = 0;
    for (RyGContextLayer *layer = context->layer; layer->below != nullptr; layer = layer->below)
        depth++;
    return depth;
}

TEST_F(GraphicsLayer, OpaqueSourceOverMakesNoLayerUnlessForced)
{
    RyGContextBegin(m_context, false);
    EXPECT_EQ(Depth(m_context), 0);
    // Forcing makes a layer even though opacity and blend mode do not call for one. The two Ends
    // below undo the two Begins in reverse order.
    RyGContextBegin(m_context, true);
    EXPECT_EQ(Depth(m_context), 1);
    RyGContextEnd(m_context);
    RyGContextEnd(m_context);
    EXPECT_EQ(Depth(m_context), 0);
    // Shows that the Begin without a layer was matched by its End too, and left no count behind.
    EXPECT_EQ(m_context->layer->nesting, 0);
    EXPECT_EQ(Alpha(5, 5), 0u);
    EXPECT_TRUE(RyGContextIsValid(m_context));
}

TEST_F(GraphicsLayer, OpacityTruncatesToTheLayerAlpha)
{
    struct Row
    {
        const char *name;
        float opacity;
        uint32_t alpha;
    };
    // The layer alpha is opacity × 255 cut to an integer: 0.999 × 255 = 254.7 gives 254 and 0.5 ×
    // 255 = 127.5 gives 127.
    const Row rows[] = {{"nearly one", 0.999f, 254}, {"half", 0.5f, 127}, {"none", 0, 0}};
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyGContextSave(m_context);
        RyGContextSetOpacity(m_context, row.opacity);
        RyGContextBegin(m_context, false);
        RyGContextSetFillRGBAColor(m_context, 0, 0, 1, 1);
        FillRect({0, 0, 10, 10});
        RyGContextEnd(m_context);
        RyGContextRestore(m_context);
        EXPECT_EQ(Alpha(5, 5), row.alpha);
        // Wipes what this row drew, since the bitmap is shared by all rows. Source-over has to be
        // set again afterwards, or the next row would clear instead of draw.
        RyGContextSetBlendMode(m_context, kRyGBlendModeClear);
        FillRect({0, 0, 40, 40});
        RyGContextSetBlendMode(m_context, kRyGBlendModeSourceOver);
    }
}

TEST_F(GraphicsLayer, DrawingInsideIsNotFadedTwiceAndStatesSavedInsideAreDropped)
{
    RyGContextSetOpacity(m_context, 0.5f);
    RyGContextSetFillRGBAColor(m_context, 1, 0, 0, 1);
    RyGContextBegin(m_context, false);
    // Inside the layer the opacity starts again at 1, because the 0.5 is applied once to the whole
    // layer when it ends.
    EXPECT_EQ(m_context->state->opacity, 1);
    RyGContextSave(m_context);
    RyGContextSetFillRGBAColor(m_context, 0, 1, 0, 1);
    RyGContextSave(m_context);
    // Two saved states are still open here. End discards them and returns to the state from before
    // Begin, with red as the fill and opacity 0.5.
    RyGContextEnd(m_context);
    EXPECT_EQ(m_context->state->opacity, 0.5f);
    EXPECT_FALSE(m_context->state->layer_base);
    FillRect({0, 0, 4, 4});
    // Opaque red shows two things: the green set inside the layer is gone, and opacity does not
    // fade a fill made outside a layer.
    EXPECT_EQ(Pixel(1, 1), (Argb{255, 255, 0, 0}));
}

TEST(GraphicsLayerPlacement, ASquareLandsWhereItWouldWithoutTheLayer)
{
    RyGContextRef context;
    ASSERT_TRUE(RyGContextCreate(200, 120, true, context));
    RyGContextClipToRect(context, {100, 50, 100, 70});
    RyGContextSetOpacity(context, 0.5f);
    RyGContextBegin(context, false);
    // The layer starts at the corner of the clip, so its own pixel (0, 0) is (100, 50) in the
    // bitmap. Drawing inside still uses context coordinates, and the origin is accounted for on
    // the way in and out.
    EXPECT_EQ(context->layer->origin_x, 100);
    EXPECT_EQ(context->layer->origin_y, 50);
    RyGContextTranslateCTM(context, 120, 60);
    RyGContextAddRectangle(context, {0, 0, 10, 10});
    RyGContextFill(context);
    RyGContextEnd(context);
    const auto *pixels = static_cast<const uint32_t *>(RyGContextGetPixels(context));
    // The square covers x 120 to 129 and y 60 to 69. Its first and last pixels are checked, then
    // the nearest diagonal neighbours outside, so a shift by one pixel in either direction fails.
    EXPECT_EQ(pixels[60 * 200 + 120] >> 24, 127u);
    EXPECT_EQ(pixels[69 * 200 + 129] >> 24, 127u);
    EXPECT_EQ(pixels[70 * 200 + 130] >> 24, 0u);
    EXPECT_EQ(pixels[59 * 200 + 119] >> 24, 0u);
    RyGContextRelease(context);
}

TEST_F(GraphicsLayer, EffectLayersCoverOnlyWhatCanReachTheClip)
{
    RyGContextClipToRect(m_context, {0, 0, 20, 20});
    RyGBitmapEffects glow = NoEffects();
    glow.has_outer_glow = true;
    glow.outer_glow_size = 10;
    glow.outer_glow_colour = 0xFF0000FF;

    // The glow reaches left to 35 − 10 = 25, still beyond the clip's edge at 20, so nothing could
    // show and no layer is made.
    RyGContextBeginWithEffects(m_context, {35, 0, 5, 5}, glow);
    EXPECT_EQ(Depth(m_context), 0) << "a shape beyond the glow's reach";
    RyGContextEnd(m_context);

    RyGContextBeginWithEffects(m_context, {10, 5, 30, 10}, glow);
    ASSERT_EQ(Depth(m_context), 1);
    cairo_surface_t *surface = cairo_get_target(m_context->layer->cr);
    EXPECT_EQ(m_context->layer->origin_x, 10);
    EXPECT_EQ(m_context->layer->origin_y, 5);
    // The clip grown by the glow spans −10 to 30; cut to the shape's 10 to 40, that leaves 10 to
    // 30.
    EXPECT_EQ(cairo_image_surface_get_width(surface), 20) << "clip plus the glow, within the shape";
    EXPECT_EQ(cairo_image_surface_get_height(surface), 10);
    RyGContextEnd(m_context);
    EXPECT_EQ(Depth(m_context), 0);
}

TEST_F(GraphicsLayer, MirroredEffectSizesStillGrowTheLayer)
{
    RyGContextClipToRect(m_context, {0, 0, 20, 40});
    // Together with the translation this maps user x to device 40 − x.
    RyGContextScaleCTM(m_context, -1, 1);
    RyGContextTranslateCTM(m_context, -40, 0);
    RyGBitmapEffects glow = NoEffects();
    glow.has_outer_glow = true;
    glow.outer_glow_size = 10;
    // The shape covers device x 10..40 after the mirror; the glow reaches back to 10 + 20.
    RyGContextBeginWithEffects(m_context, {0, 0, 30, 10}, glow);
    ASSERT_EQ(Depth(m_context), 1);
    // If the mirrored size counted as −10, the clip's edge at 20 would move to 10 instead of 30
    // and miss the shape altogether.
    EXPECT_EQ(cairo_image_surface_get_width(cairo_get_target(m_context->layer->cr)), 20);
    RyGContextEnd(m_context);
}

TEST_F(GraphicsLayer, OverlayScalesTheShapeByTheColourAlpha)
{
    struct Row
    {
        const char *name;
        uint32_t alpha;
        uint32_t expected;
    };
    const Row rows[] = {{"clear", 0, 0}, {"half", 128, 128}, {"opaque", 255, 255}};
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyGBitmapEffects overlay = NoEffects();
        overlay.has_overlay = true;
        // Leaves the opaque shape itself out of the result; otherwise the alpha would be 255 in
        // every row and hide the overlay's own.
        overlay.effect_only = true;
        overlay.overlay_colour = row.alpha << 24 | 0x0000FF;
        overlay.overlay_blend_mode = kRyGBlendModeSourceOver;
        RyGContextBeginWithEffects(m_context, {0, 0, 10, 10}, overlay);
        FillRect({0, 0, 10, 10});
        RyGContextEnd(m_context);
        EXPECT_EQ(Alpha(5, 5), row.expected);
        EXPECT_EQ(Alpha(15, 5), 0u);
        RyGContextSetBlendMode(m_context, kRyGBlendModeClear);
        FillRect({0, 0, 40, 40});
        RyGContextSetBlendMode(m_context, kRyGBlendModeSourceOver);
    }
}

TEST_F(GraphicsLayer, EffectOnlyDrawsTheShadowButNotTheShape)
{
    RyGBitmapEffects shadow = NoEffects();
    shadow.has_drop_shadow = true;
    shadow.drop_shadow_colour = 0xFF00FF00;
    shadow.drop_shadow_blend_mode = kRyGBlendModeSourceOver;
    shadow.drop_shadow_x_offset = 12;
    shadow.effect_only = true;
    RyGContextBeginWithEffects(m_context, {0, 0, 10, 10}, shadow);
    RyGContextSetFillRGBAColor(m_context, 1, 0, 0, 1);
    FillRect({0, 0, 10, 10});
    RyGContextEnd(m_context);
    EXPECT_EQ(Pixel(5, 5), (Argb{0, 0, 0, 0}));
    // The shadow covers x 12 to 21, so x 17 is the shape's x 5 moved by the offset of 12. The
    // offset exceeds the width of 10, which keeps shape and shadow apart.
    EXPECT_EQ(Pixel(17, 5), (Argb{255, 0, 255, 0}));
}

// A mask over bounds whose every byte is the same.
RyGMask FlatMask(RyGIntegerBounds b, uint8_t value)
{
    RyGMask mask{nullptr,
                 b.left,
                 b.top,
                 b.right,
                 b.bottom,
                 uint32_t(b.right - b.left),
                 kRyGMaskFormatAlpha8};
    size_t size = size_t(b.right - b.left) * size_t(b.bottom - b.top);
    // The extra byte keeps the request above zero for empty bounds, where malloc may return null.
    mask.pixels = static_cast<uint8_t *>(std::malloc(size + 1));
    std::memset(mask.pixels, value, size);
    return mask;
}

uint32_t ByteAt(const RyGMask &mask, int32_t x, int32_t y)
{
    // No byte can be 999, so this value tells a position outside the mask from a stored 0.
    if (x < mask.left || x >= mask.right || y < mask.top || y >= mask.bottom) return 999;
    return mask.pixels[size_t(y - mask.top) * mask.row_bytes + size_t(x - mask.left)];
}

TEST(GraphicsEffectMask, ModesAgainstValuesWorkedByHand)
{
    // Shape bytes m = 200 over x 0..4; blurred bytes b = 100 over x 2..6; colour alpha 127, so
    // k = 128. Overlap x 2..4.
    struct Row
    {
        const char *name;
        RyGEffectMode mode;
        RyGIntegerBounds bounds;
        // The result at x 3, where both masks have bytes, and at outside_x, where only one of them
        // does.
        uint32_t inside, outside;
        int32_t outside_x;
    };
    // The bounds follow the mode: shadow and knockout keep those of the blurred mask, inner those
    // of the shape, and the glow from the centre only their overlap, so x 5 lies outside it and
    // reads 999.
    const Row rows[] = {
        // (128 × 100) >> 8
        {"shadow", kRyGEffectModeShadow, {2, 0, 6, 1}, 50, 50, 5},
        // (128 × ((201 × 100) >> 8)) >> 8 = (128 × 78) >> 8; cut to the overlap
        {"glow from the centre", kRyGEffectModeCentreGlow, {2, 0, 4, 1}, 39, 999, 5},
        // inside (128 × ((156 × 200) >> 8)) >> 8 = (128 × 121) >> 8; outside (128 × 200) >> 8
        {"inner", kRyGEffectModeInner, {0, 0, 4, 1}, 60, 100, 1},
        // inside (128 × ((56 × 100) >> 8)) >> 8 = (128 × 21) >> 8; outside (128 × 100) >> 8
        {"knockout", kRyGEffectModeKnockout, {2, 0, 6, 1}, 10, 50, 5},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyGMask shape = FlatMask({0, 0, 4, 1}, 200);
        RyGMask blurred = FlatMask({2, 0, 6, 1}, 100);
        RyGMask result;
        ASSERT_TRUE(RyGEffectMaskCompose(shape, blurred, row.mode, 127, result));
        EXPECT_EQ(result.left, row.bounds.left);
        EXPECT_EQ(result.right, row.bounds.right);
        EXPECT_EQ(ByteAt(result, 3, 0), row.inside);
        EXPECT_EQ(ByteAt(result, row.outside_x, 0), row.outside);
        std::free(result.pixels);
        std::free(shape.pixels);
    }
}

TEST(GraphicsEffectMask, AKnockoutThatMissesTheShapeIsAPlainShadow)
{
    RyGMask shape = FlatMask({0, 0, 4, 1}, 255);
    // The masks share no column, so there is nothing to knock out. With colour alpha 255, k is 256
    // and full coverage stays whole: (256 × 255) >> 8 = 255.
    RyGMask blurred = FlatMask({10, 0, 14, 1}, 255);
    RyGMask result;
    ASSERT_TRUE(RyGEffectMaskCompose(shape, blurred, kRyGEffectModeKnockout, 255, result));
    EXPECT_EQ(ByteAt(result, 11, 0), 255u);
    std::free(result.pixels);
    std::free(shape.pixels);
}

} // namespace

namespace
{

TEST_F(GraphicsLayer, AnInnerShadowDarkensTheEdgeItIsCastFrom)
{
    RyGBitmapEffects shadow = NoEffects();
    shadow.has_inner_shadow = true;
    shadow.inner_shadow_colour = 0xFF000000;
    shadow.inner_shadow_blend_mode = kRyGBlendModeSourceOver;
    shadow.inner_shadow_x_offset = 4;
    RyGContextBeginWithEffects(m_context, {10, 10, 20, 20}, shadow);
    // A white shape makes the black shadow readable as colour, since both are opaque and alpha
    // alone could not tell them apart.
    RyGContextSetFillRGBAColor(m_context, 1, 1, 1, 1);
    FillRect({10, 10, 20, 20});
    RyGContextEnd(m_context);
    // Shifted right by 4, the shape leaves its first four columns to the shadow.
    EXPECT_EQ(Pixel(11, 20), (Argb{255, 0, 0, 0}));
    EXPECT_EQ(Pixel(20, 20), (Argb{255, 255, 255, 255}));
    EXPECT_EQ(Pixel(8, 20), (Argb{0, 0, 0, 0})) << "nothing outside the shape";
}

TEST_F(GraphicsLayer, EffectsAreFadedTogetherByTheLayerOpacity)
{
    RyGBitmapEffects overlay = NoEffects();
    overlay.has_overlay = true;
    overlay.overlay_colour = 0xFF00FF00;
    overlay.overlay_blend_mode = kRyGBlendModeSourceOver;
    // Set before Begin, because the layer takes its opacity from the state it starts in. Were
    // shape and overlay faded one by one, some red would remain under the half-transparent green.
    RyGContextSetOpacity(m_context, 0.5f);
    RyGContextBeginWithEffects(m_context, {0, 0, 10, 10}, overlay);
    RyGContextSetFillRGBAColor(m_context, 1, 0, 0, 1);
    FillRect({0, 0, 10, 10});
    RyGContextEnd(m_context);
    // The overlay covers the shape before the whole is faded: green at half, no red.
    EXPECT_EQ(Pixel(5, 5), (Argb{127, 0, 127, 0}));
}

} // namespace
