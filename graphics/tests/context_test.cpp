/*
 * Checks a 2D drawing context from two sides: the fields of its internal state after a call, and
 * the pixels that a later fill leaves behind. Fixture tests share m_context, paint through
 * FillRect and read back with Pixel, so a clip, paint or transform is judged by where colour
 * lands. Settings sit on a stack that a save pushes and a restore pops, and many tests depend on
 * the exact pairing of the two. The raster tests at the end make their own contexts and compare
 * raw 32-bit pixel words instead.
 */
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "graphics/context_internal.h"
#include "graphics/paint_internal.h"
#include "graphics/region.h"
#include "graphics/tests/test_support.h"

namespace
{

using GraphicsContext = ContextTest;

// The components run alpha, red, green, blue, as kRed and kBlue below show.
const Argb kTransparent{0, 0, 0, 0};
const Argb kBlack{255, 0, 0, 0};
const Argb kRed{255, 255, 0, 0};
const Argb kBlue{255, 0, 0, 255};

TEST_F(GraphicsContext, NewContextDefaults)
{
    EXPECT_TRUE(RyGContextIsValid(m_context));
    EXPECT_FALSE(RyGContextIsOpaque(m_context));
    EXPECT_EQ(Pixel(0, 0), kTransparent);
    const RyGContextState &state = *m_context->state;
    ASSERT_NE(state.fill_paint, nullptr);
    // Solid colours are packed with alpha in the top byte, then red, green and blue, so this is
    // opaque black.
    EXPECT_EQ(static_cast<RyGSolidPaint *>(state.fill_paint)->colour, 0xFF000000u);
    EXPECT_EQ(state.stroke_paint, nullptr);
    EXPECT_EQ(state.opacity, 1);
    EXPECT_EQ(state.blend_mode, kRyGBlendModeSourceOver);
    EXPECT_FALSE(state.antialias);
    EXPECT_EQ(state.stroke_width, 0);
    EXPECT_EQ(state.miter_limit, 0);
    // The default fill draws opaque black.
    FillRect({0, 0, 2, 2});
    EXPECT_EQ(Pixel(1, 1), kBlack);
}

TEST_F(GraphicsContext, RestoreBringsBackEverySetting)
{
    // The fill and the transform leave their defaults before the save, so a restore that merely
    // reset everything to defaults would fail.
    RyGContextSetFillRGBAColor(m_context, 1, 0, 0, 1);
    RyGContextTranslateCTM(m_context, 5, 0);
    // A copy, not a reference, so the later setters can't change it. Its paint and dash members
    // are pointers and are compared by address below.
    const RyGContextState before = *m_context->state;
    RyGContextSave(m_context);

    struct Setter
    {
        const char *name;
        void (*change)(RyGContextRef);
    };
    // Each entry is a lambda without captures, which converts to the plain function pointer in
    // Setter. The values differ from those in force at the save, so a setting that isn't restored
    // shows up.
    const Setter setters[] = {
        {"fill", [](RyGContextRef c) { RyGContextSetFillRGBAColor(c, 0, 0, 1, 1); }},
        {"fill none", [](RyGContextRef c) { RyGContextSetFillNone(c); }},
        {"stroke", [](RyGContextRef c) { RyGContextSetStrokeRGBAColor(c, 0, 1, 0, 1); }},
        {"opacity", [](RyGContextRef c) { RyGContextSetOpacity(c, 0.5f); }},
        {"blend", [](RyGContextRef c) { RyGContextSetBlendMode(c, kRyGBlendModeMultiply); }},
        {"antialias", [](RyGContextRef c) { RyGContextSetShouldAntialias(c, true); }},
        {"flatness", [](RyGContextRef c) { RyGContextSetFlatness(c, 2); }},
        {"fill opacity", [](RyGContextRef c) { RyGContextSetFillOpacity(c, 0.25f); }},
        {"fill rule", [](RyGContextRef c) { RyGContextSetFillRule(c, kRyGFillRuleEvenOdd); }},
        {"fill style",
         [](RyGContextRef c) { RyGContextSetFillPaintStyle(c, kRyGPaintStyleStippled); }},
        {"stroke opacity", [](RyGContextRef c) { RyGContextSetStrokeOpacity(c, 0.25f); }},
        {"stroke width", [](RyGContextRef c) { RyGContextSetStrokeWidth(c, 3); }},
        {"miter", [](RyGContextRef c) { RyGContextSetStrokeMiterLimit(c, 7); }},
        {"join", [](RyGContextRef c) { RyGContextSetStrokeJoinStyle(c, kRyGJoinStyleRound); }},
        {"cap", [](RyGContextRef c) { RyGContextSetStrokeCapStyle(c, kRyGCapStyleSquare); }},
        {"dashes",
         [](RyGContextRef c)
         {
             // Static storage keeps the array alive after the lambda returns.
             static const float dashes[2] = {3, 1};
             RyGContextSetStrokeDashes(c, 1, dashes, 2);
         }},
        {"dash phase", [](RyGContextRef c) { RyGContextSetStrokeDashPhase(c, 2); }},
        {"stroke style",
         [](RyGContextRef c) { RyGContextSetStrokePaintStyle(c, kRyGPaintStyleStippled); }},
        {"transform", [](RyGContextRef c) { RyGContextScaleCTM(c, 3, 3); }},
    };
    for (const Setter &s : setters)
        s.change(m_context);
    // An invalid context ignores later calls, so a setter that broke it has to be caught here,
    // before the restore is judged.
    ASSERT_TRUE(RyGContextIsValid(m_context));
    RyGContextRestore(m_context);
    ASSERT_TRUE(RyGContextIsValid(m_context));

    // The state is looked up again through the context, since the restore may have made another
    // state object current.
    const RyGContextState &after = *m_context->state;
    EXPECT_EQ(after.fill_paint, before.fill_paint);
    EXPECT_EQ(after.stroke_paint, before.stroke_paint);
    EXPECT_EQ(after.opacity, before.opacity);
    EXPECT_EQ(after.blend_mode, before.blend_mode);
    EXPECT_EQ(after.antialias, before.antialias);
    EXPECT_EQ(after.flatness, before.flatness);
    EXPECT_EQ(after.fill_opacity, before.fill_opacity);
    EXPECT_EQ(after.fill_rule, before.fill_rule);
    EXPECT_EQ(after.fill_paint_style, before.fill_paint_style);
    EXPECT_EQ(after.stroke_opacity, before.stroke_opacity);
    EXPECT_EQ(after.stroke_width, before.stroke_width);
    EXPECT_EQ(after.miter_limit, before.miter_limit);
    EXPECT_EQ(after.join_style, before.join_style);
    EXPECT_EQ(after.cap_style, before.cap_style);
    EXPECT_EQ(after.dashes, before.dashes);
    EXPECT_EQ(after.stroke_paint_style, before.stroke_paint_style);
    EXPECT_EQ(RyGContextGetDeviceTransform(m_context).tx, 5);
    // A scale left over from the last setter would give 3 here. The translation of 5 was made
    // before the save and so must survive.
    EXPECT_EQ(RyGContextGetDeviceTransform(m_context).a, 1);
    // Drawing uses the restored fill and transform.
    FillRect({0, 0, 2, 2});
    // The two-pixel square at 0 is moved by 5 and covers columns 5 and 6, which leaves column 0
    // untouched.
    EXPECT_EQ(Pixel(5, 0), kRed);
    EXPECT_EQ(Pixel(0, 0), kTransparent);
}

// A save folds the transform so far into a base and starts a fresh user transform on top of it.
// The device transform combines both, so it still scales by 2 while the user part is back to 1.
TEST_F(GraphicsContext, SaveRestartsTheUserTransformButKeepsTheDeviceTransform)
{
    RyGContextScaleCTM(m_context, 2, 2);
    RyGContextSave(m_context);
    RyGAffineTransform user = m_context->state->user_transform;
    EXPECT_EQ(user.a, 1);
    EXPECT_EQ(RyGContextGetDeviceTransform(m_context).a, 2);
    // Resetting the user transform goes back to the transform of the save, not to identity.
    RyGContextTranslateCTM(m_context, 10, 0);
    RyGContextResetCTM(m_context);
    // With the saved scale of 2, the unit square covers device pixels 0 and 1 on each axis. A
    // reset to identity would leave (1, 1) unpainted, and a translation that survived would move
    // the square to x = 20.
    FillRect({0, 0, 1, 1});
    EXPECT_EQ(Pixel(1, 1), kBlack);
    EXPECT_EQ(Pixel(2, 2), kTransparent);
    RyGContextRestore(m_context);
}

TEST_F(GraphicsContext, RestoreAlsoRestoresTheClip)
{
    RyGContextSave(m_context);
    RyGContextClipToRect(m_context, {0, 0, 5, 5});
    RyGContextRestore(m_context);
    FillRect({0, 0, 10, 10});
    // Pixel (8, 8) lies outside the 5 by 5 clip, so it is painted only if the restore removed that
    // clip.
    EXPECT_EQ(Pixel(8, 8), kBlack);
}

// Saves that come before a clip in turn: each clip goes with the restore of the save just
// before it, and the saves around it that clipped nothing take nothing away.
TEST_F(GraphicsContext, EachClipGoesWithTheRestoreOfItsOwnSave)
{
    // Four saves are opened in all. The first is followed by the 6 by 6 clip, the second by none,
    // the third by the 3 by 3 clip and the fourth by none.
    RyGContextSave(m_context);
    RyGContextClipToRect(m_context, {0, 0, 6, 6});
    RyGContextSave(m_context);
    RyGContextSave(m_context);
    RyGContextClipToRect(m_context, {0, 0, 3, 3});
    RyGContextSave(m_context);
    // Closes the fourth save, which had no clip of its own, so the 3 by 3 clip must still hold for
    // the next fill.
    RyGContextRestore(m_context);
    FillRect({0, 0, 10, 10});
    EXPECT_EQ(Pixel(2, 2), kBlack);
    EXPECT_EQ(Pixel(4, 4), kTransparent) << "the inner clip outlives a save that clipped nothing";
    // Closes the third save and with it the 3 by 3 clip. Pixel (4, 4) becomes paintable, while (8,
    // 8) is still outside the 6 by 6 clip.
    RyGContextRestore(m_context);
    // A new colour tells the pixels of this fill from the black ones of the fill before.
    RyGContextSetFillRGBAColor(m_context, 1, 0, 0, 1);
    FillRect({0, 0, 10, 10});
    EXPECT_EQ(Pixel(4, 4), kRed) << "the inner clip goes with its restore";
    EXPECT_EQ(Pixel(8, 8), kTransparent) << "the outer clip stays";
    // Closes the second save, which takes no clip away; the next restore closes the first and
    // lifts the 6 by 6 clip.
    RyGContextRestore(m_context);
    RyGContextRestore(m_context);
    RyGContextSetFillRGBAColor(m_context, 0, 0, 1, 1);
    FillRect({0, 0, 10, 10});
    EXPECT_EQ(Pixel(8, 8), kBlue);
    EXPECT_TRUE(RyGContextIsValid(m_context));
}

// Round after round of colours set under nested saves: each restore gives back the colours of
// the level below, whichever paints the levels above last held.
TEST_F(GraphicsContext, ColoursSetUnderSavesComeBackRoundAfterRound)
{
    for (int round = 0; round < 3; round++)
    {
        // Each round paints its own column, at x = 0, 4 and 8, so pixels from an earlier round
        // can't hide a wrong colour.
        const float x = float(round * 4);
        RyGContextSave(m_context);
        RyGContextSetFillAndStrokeRGBAColor(m_context, 1, 0, 0, 1);
        RyGContextSave(m_context);
        RyGContextSetFillRGBAColor(m_context, 0, 0, 1, 1);
        FillRect({x, 0, 1, 1});
        RyGContextRestore(m_context);
        // Row 1 is painted one level down, where the fill is red again, and row 2 after both
        // restores, where it is the default black.
        FillRect({x, 1, 1, 1});
        RyGContextRestore(m_context);
        FillRect({x, 2, 1, 1});
        EXPECT_EQ(Pixel(int(x), 0), kBlue);
        EXPECT_EQ(Pixel(int(x), 1), kRed);
        EXPECT_EQ(Pixel(int(x), 2), kBlack);
    }
}

TEST_F(GraphicsContext, MisuseInvalidatesForGood)
{
    // A restore without a matching save is the misuse that invalidates the context. The calls
    // after it must then leave no trace: no path, no pushed state and no painted pixel.
    RyGContextRestore(m_context);
    ASSERT_FALSE(RyGContextIsValid(m_context));
    RyGContextSetFillRGBAColor(m_context, 1, 0, 0, 1);
    RyGContextSave(m_context);
    FillRect({0, 0, 10, 10});
    RyGContextBeginPath(m_context);
    EXPECT_EQ(m_context->path, nullptr);
    EXPECT_EQ(Pixel(1, 1), kTransparent);
    EXPECT_EQ(m_context->state->previous, nullptr);
    EXPECT_FALSE(RyGContextIsValid(m_context));
    // Getters still answer.
    EXPECT_EQ(RyGContextGetWidth(m_context), kSize);

    // A paint handed to an invalid context is not retained.
    RyGPaintRef paint;
    // Creation hands the caller one reference. A count still at 1 after the call below shows that
    // the context took none, so the single release at the end balances it.
    ASSERT_TRUE(RyGPaintCreateWithSolidColor(0, 1, 0, 1, paint));
    RyGContextSetFillPaint(m_context, paint);
    EXPECT_EQ(paint->GetReferences(), 1u);
    RyGPaintRelease(paint);
}

// Setting a colour may overwrite a paint in place only when nobody else holds it. Here the test,
// the fill and the stroke all hold the same paint, so the setter has to give each side a new one.
TEST_F(GraphicsContext, OneColourForFillAndStrokeLeavesASharedPaintAlone)
{
    auto colour = [](RyGPaintRef paint) { return static_cast<RyGSolidPaint *>(paint)->colour; };
    RyGPaintRef shared;
    ASSERT_TRUE(RyGPaintCreateWithSolidColor(0, 1, 0, 1, shared));
    RyGContextSetFillPaint(m_context, shared);
    RyGContextSetStrokePaint(m_context, shared);
    RyGContextSetFillAndStrokeRGBAColor(m_context, 1, 0.5f, 0, 1);
    // A reference, so the checks after the second colour call read the current values.
    const RyGContextState &state = *m_context->state;
    EXPECT_EQ(colour(shared), 0xFF00FF00u);
    EXPECT_NE(state.fill_paint, shared);
    EXPECT_NE(state.stroke_paint, state.fill_paint);
    // A component of 0.5 becomes 0x7F: 0.5 * 255 is 127.5 and the fraction is dropped.
    EXPECT_EQ(colour(state.fill_paint), 0xFFFF7F00u);
    EXPECT_EQ(colour(state.stroke_paint), 0xFFFF7F00u);
    // Once each side holds a paint of its own, the next colour goes into it.
    RyGPaintRef fill = state.fill_paint;
    RyGContextSetFillAndStrokeRGBAColor(m_context, 0, 0, 1, 0.5f);
    EXPECT_EQ(state.fill_paint, fill);
    // The colour is stored unpremultiplied: alpha is 0x7F, yet blue stays at 0xFF.
    EXPECT_EQ(colour(state.fill_paint), 0x7F0000FFu);
    EXPECT_EQ(colour(state.stroke_paint), 0x7F0000FFu);
    // Only the test's own reference is left, so the context gave up both of its references when it
    // replaced the paints.
    EXPECT_EQ(shared->GetReferences(), 1u);
    RyGPaintRelease(shared);
}

TEST_F(GraphicsContext, OpacitiesAreClamped)
{
    struct Case
    {
        float given, stored;
    };
    // One value above the range, one below and one inside it. 0.25 is exact in binary, so plain
    // equality works.
    for (const Case &c : {Case{1.5f, 1}, Case{-2, 0}, Case{0.25f, 0.25f}})
    {
        RyGContextSetOpacity(m_context, c.given);
        RyGContextSetFillOpacity(m_context, c.given);
        RyGContextSetStrokeOpacity(m_context, c.given);
        EXPECT_EQ(m_context->state->opacity, c.stored);
        EXPECT_EQ(m_context->state->fill_opacity, c.stored);
        EXPECT_EQ(m_context->state->stroke_opacity, c.stored);
    }
}

TEST_F(GraphicsContext, DashSettersKeepTheOtherHalf)
{
    const float lengths[3] = {1, 2, 3};
    // Setting a phase before any lengths creates a dash object with a count of 0, which keeps the
    // phase until the lengths arrive.
    RyGContextSetStrokeDashPhase(m_context, 4);
    ASSERT_NE(m_context->state->dashes, nullptr);
    EXPECT_EQ(m_context->state->dashes->count, 0u);
    RyGContextSetStrokeDashLengths(m_context, lengths, 3);
    EXPECT_EQ(m_context->state->dashes->phase, 4);
    EXPECT_EQ(m_context->state->dashes->lengths[2], 3);
    RyGContextSetStrokeDashPhase(m_context, 1);
    EXPECT_EQ(m_context->state->dashes->count, 3u);
    EXPECT_EQ(m_context->state->dashes->phase, 1);
}

// A fill of the whole surface after clips that a fill of whole-pixel rectangles keeps to on its
// own, and after those it must ask cairo about: it sets exactly the pixels the clips leave.
TEST_F(GraphicsContext, WholePixelFillsKeepToEveryClip)
{
    struct Case
    {
        // Shown through SCOPED_TRACE, so a failure names its case.
        const char *name;
        void (*clip)(RyGContextRef);
        // The pixels left, left top right bottom.
        RyGIntegerBounds left;
    };
    const Case cases[] = {
        {"a moved rectangle",
         [](RyGContextRef c)
         {
             // The translation moves the rectangle to x = 3 + 2 = 5 and y = 4 + 1 = 5; with 10 by
             // 5 pixels it ends at 15 and 10.
             RyGContextTranslateCTM(c, 3, 4);
             RyGContextClipToRect(c, {2, 1, 10, 5});
         },
         {5, 5, 15, 10}},
        {"two rectangles meet",
         [](RyGContextRef c)
         {
             // The first clip spans 2 to 22 and the moved second one 10 to 30, so they share 10 to
             // 22 on both axes.
             RyGContextClipToRect(c, {2, 2, 20, 20});
             RyGContextTranslateCTM(c, 10, 10);
             RyGContextClipToRect(c, {0, 0, 20, 20});
         },
         {10, 10, 22, 22}},
        {"a rectangle drawn backwards",
         [](RyGContextRef c) {
             // Negative sizes extend left and up from the corner: x runs from 12 - 6 = 6 to 12,
             // and y from 9 - 4 = 5 to 9.
             RyGContextClipToRect(c, {12, 9, -6, -4});
         },
         {6, 5, 12, 9}},
        {"a rectangle replaces another",
         [](RyGContextRef c)
         {
             RyGContextClipToRect(c, {0, 0, 4, 4});
             RyGContextSetClipToRect(c, {20, 20, 6, 3});
         },
         {20, 20, 26, 23}},
        {"apart rectangles leave nothing",
         [](RyGContextRef c)
         {
             RyGContextClipToRect(c, {0, 0, 4, 4});
             RyGContextClipToRect(c, {10, 10, 4, 4});
         },
         {0, 0, 0, 0}},
        {"a half-pixel rectangle, then a whole one",
         [](RyGContextRef c)
         {
             // The right edge falls at 12.5, in the middle of a pixel, but the second clip ends at
             // 8, so no partly covered pixel remains.
             RyGContextClipToRect(c, {2, 2, 10.5f, 10});
             RyGContextClipToRect(c, {0, 0, 8, 8});
         },
         {2, 2, 8, 8}},
        {"a region, then a rectangle",
         [](RyGContextRef c)
         {
             RyGRegionRef region = nullptr;
             ASSERT_TRUE(RyGRegionCreate(region) && RyGRegionSetRect(region, {4, 4, 10, 10}));
             RyGContextClipToDeviceRegion(c, region);
             // The region is destroyed before anything is filled, so the clip has to work without
             // it.
             RyGRegionDestroy(region);
             RyGContextClipToRect(c, {0, 0, 8, 30});
         },
         {4, 4, 8, 14}},
        {"a rectangle past the surface",
         [](RyGContextRef c)
         {
             // The rectangle spans x from -10 to 190 and y from 30 to 130; the surface edges cut
             // it to 0 to 40 and 30 to 40.
             RyGContextTranslateCTM(c, -100, 30);
             RyGContextClipToRect(c, {90, 0, 200, 100});
         },
         {0, 30, 40, 40}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every case gets a new context with an untouched surface, stored back in m_context.
        RyGContextRelease(m_context);
        ASSERT_TRUE(RyGContextCreate(kSize, kSize, true, m_context));
        // Must come before the clip, so that the restore below can remove it along with the
        // transform of the case.
        RyGContextSave(m_context);
        c.clip(m_context);
        // Drops the translation some cases make, so the fill covers the whole surface; the clip
        // stays where it was set.
        RyGContextResetCTM(m_context);
        FillRect({-5, -5, kSize + 10, kSize + 10});
        RyGContextRestore(m_context);
        // Mismatches are counted and checked once, which gives one failure for a case instead of
        // one for each wrong pixel.
        int wrong = 0;
        for (uint32_t y = 0; y < kSize; y++)
            for (uint32_t x = 0; x < kSize; x++)
            {
                auto px = int32_t(x), py = int32_t(y);
                // The bounds are half open, so {0, 0, 0, 0} contains no pixel at all.
                bool inside = px >= c.left.left && px < c.left.right && py >= c.left.top &&
                              py < c.left.bottom;
                wrong += Pixel(x, y) != (inside ? kBlack : kTransparent);
            }
        EXPECT_EQ(wrong, 0);
        // The clip went with the restore.
        FillRect({0, 0, kSize, kSize});
        EXPECT_EQ(Pixel(0, 0), kBlack);
        EXPECT_EQ(Pixel(kSize - 1, kSize - 1), kBlack);
    }
}

// Clips are given in user units and kept in device space. At scale 2 the rectangle from 1 to 4
// becomes 2 to 8, and reading it back in user space divides by 2 again.
TEST_F(GraphicsContext, ClipsInUserAndDeviceSpace)
{
    RyGContextScaleCTM(m_context, 2, 2);
    RyGContextClipToRect(m_context, {1, 1, 3, 3});
    RyGIntegerRectangle device = RyGContextGetDeviceClipBounds(m_context);
    EXPECT_EQ(device.x, 2);
    EXPECT_EQ(device.width, 6);
    RyGRectangle user = RyGContextGetClipBounds(m_context);
    EXPECT_EQ(user.x, 1);
    EXPECT_EQ(user.width, 3);
    // Replacing the clip forgets the old one.
    RyGContextSetClipToRect(m_context, {10, 10, 5, 5});
    EXPECT_EQ(RyGContextGetDeviceClipBounds(m_context).x, 20);
    FillRect({0, 0, 20, 20});
    EXPECT_EQ(Pixel(3, 3), kTransparent);
    EXPECT_EQ(Pixel(21, 21), kBlack);
    EXPECT_EQ(Pixel(30, 30), kTransparent);
}

TEST_F(GraphicsContext, ClipBoundsOfAScaledContext)
{
    RyGContextRef context;
    ASSERT_TRUE(RyGContextCreate(100, 100, true, context));
    RyGContextScaleCTM(context, 2, 2);
    RyGRectangle bounds = RyGContextGetClipBounds(context);
    EXPECT_EQ(bounds.x, 0);
    EXPECT_EQ(bounds.width, 50);
    EXPECT_EQ(bounds.height, 50);
    // A zero x scale makes the transform singular, so no inverse exists to bring the device bounds
    // back to user space; the bounds come back with no width.
    RyGContextScaleCTM(context, 0, 1);
    bounds = RyGContextGetClipBounds(context);
    EXPECT_EQ(bounds.width, 0);
    // Nothing can be drawn through a singular transform, and the context stays usable.
    RyGContextAddRectangle(context, {0, 0, 10, 10});
    RyGContextFill(context);
    EXPECT_TRUE(RyGContextIsValid(context));
    RyGContextRelease(context);
}

TEST_F(GraphicsContext, RegionClipsFollowTheTransform)
{
    RyGRegionRef region;
    ASSERT_TRUE(RyGRegionCreate(region));
    EXPECT_TRUE(RyGRegionSetRect(region, {2, 2, 4, 4}));
    struct Case
    {
        float scale;
        uint32_t inside, outside;
    };
    // The region covers 2 to 6. At scale 1, pixel 5 is inside and 7 outside; at scale 2 it grows
    // to 4 to 12, so 11 is inside and 13 outside.
    for (const Case &c : {Case{1, 5, 7}, Case{2, 11, 13}})
    {
        SCOPED_TRACE(c.scale);
        RyGContextSave(m_context);
        RyGContextScaleCTM(m_context, c.scale, c.scale);
        RyGContextClipToRegion(m_context, region);
        // Undoes the scale after clipping, so the fill is in device pixels again while the clip
        // keeps its scaled size.
        RyGContextScaleCTM(m_context, 1 / c.scale, 1 / c.scale);
        FillRect({0, 0, 40, 40});
        RyGContextRestore(m_context);
        EXPECT_EQ(Pixel(c.inside, c.inside), kBlack);
        EXPECT_EQ(Pixel(c.outside, c.outside), kTransparent);
        EXPECT_EQ(Pixel(1, 1), kTransparent);
        // Wipes the pixels but not the state. Otherwise the black that scale 2 leaves at (7, 7)
        // would fail the device region check below.
        std::memset(RyGContextGetPixels(m_context), 0, kSize * kSize * 4);
    }
    // A device region ignores the transform; an empty one clips everything.
    RyGContextSave(m_context);
    RyGContextScaleCTM(m_context, 2, 2);
    RyGContextClipToDeviceRegion(m_context, region);
    FillRect({0, 0, 40, 40});
    RyGContextRestore(m_context);
    EXPECT_EQ(Pixel(5, 5), kBlack);
    // Had the region followed the scale of 2, it would reach to 12 and this pixel would be black.
    EXPECT_EQ(Pixel(7, 7), kTransparent);
    EXPECT_TRUE(RyGRegionSetEmpty(region));
    RyGContextSetClipToDeviceRegion(m_context, region);
    FillRect({0, 0, 40, 40});
    EXPECT_EQ(Pixel(20, 20), kTransparent);
    RyGRegionDestroy(region);
}

TEST_F(GraphicsContext, ClipToPathAndToTheCurrentPath)
{
    PathHolder triangle;
    const RyGPoint points[3] = {{0, 0}, {20, 0}, {0, 20}};
    RyGPathAddPolygon(triangle, points, 3);
    RyGContextSave(m_context);
    RyGContextClipToPath(m_context, triangle);
    FillRect({0, 0, 40, 40});
    RyGContextRestore(m_context);
    EXPECT_EQ(Pixel(2, 2), kBlack);
    // Inside the triangle x + y stays below 20. This pixel is within its bounding box but beyond
    // the slanted side, so clipping to the box alone would fail.
    EXPECT_EQ(Pixel(15, 15), kTransparent);

    // Clipping without a current path does nothing.
    RyGContextClip(m_context);
    EXPECT_TRUE(RyGContextIsValid(m_context));
    RyGContextSetFillRGBAColor(m_context, 0, 0, 1, 1);
    RyGContextAddRectangle(m_context, {30, 30, 5, 5});
    RyGContextClip(m_context);
    // Clipping uses up the current path, so the next shape starts afresh.
    EXPECT_EQ(m_context->path, nullptr);
    FillRect({0, 0, 40, 40});
    EXPECT_EQ(Pixel(31, 31), kBlue);
    // Still black from the first fill: the blue one was confined to the square from 30 to 35.
    EXPECT_EQ(Pixel(2, 2), kBlack);
}

TEST(GraphicsContextRaster, UnpremultipliedRasterIsCopiedAndPremultiplied)
{
    uint32_t pixels[4] = {0x80FF0000, 0x80FF0000, 0x80FF0000, 0x80FF0000};
    RyGRaster raster{kRyGRasterFormatUARGB, 2, 2, 8, pixels};
    RyGContextRef context;
    ASSERT_TRUE(RyGContextCreateWithRaster(raster, context));
    // Red is scaled by alpha: 255 * 128 / 255 = 128, or 0x80. The source word keeps its 0xFF red,
    // which shows that the context works on a copy.
    EXPECT_EQ(static_cast<uint32_t *>(RyGContextGetPixels(context))[0], 0x80800000u);
    EXPECT_EQ(pixels[0], 0x80FF0000u);
    RyGContextRelease(context);
}

TEST(GraphicsContextRaster, WideStrideDrawsIntoTheRightRows)
{
    // Rows are 8 pixels apart but only 3 wide, so each one ends in 5 pixels of padding that must
    // stay zero.
    const uint32_t width = 3, height = 4, stride_pixels = 8;
    uint32_t pixels[stride_pixels * height] = {};
    RyGContextRef context;
    ASSERT_TRUE(
        RyGContextCreateWithPixels(width, height, stride_pixels * 4, pixels, true, context));
    RyGContextAddRectangle(context, {1, 2, 1, 1});
    RyGContextFill(context);
    // The array belongs to the caller, so it can still be read after the context is gone.
    RyGContextRelease(context);
    // Pixel (1, 2) is word 2 * 8 + 1 = 17. Stepping by the width instead of the stride would hit
    // word 2 * 3 + 1 = 7.
    for (uint32_t i = 0; i < stride_pixels * height; i++)
        EXPECT_EQ(pixels[i], i == 2 * stride_pixels + 1 ? 0xFF000000u : 0u) << i;
}

TEST(GraphicsContextRaster, OpaqueContext)
{
    RyGContextRef context;
    // Passing false asks for a surface without alpha, which is what makes the context opaque.
    ASSERT_TRUE(RyGContextCreate(4, 4, false, context));
    EXPECT_TRUE(RyGContextIsOpaque(context));
    RyGContextSetFillRGBAColor(context, 1, 0, 0, 1);
    RyGContextAddRectangle(context, {0, 0, 4, 4});
    RyGContextFill(context);
    // The mask drops the top byte, so only red, green and blue are compared.
    EXPECT_EQ(static_cast<uint32_t *>(RyGContextGetPixels(context))[5] & 0xFFFFFF, 0xFF0000u);
    RyGContextRelease(context);
}

} // namespace
