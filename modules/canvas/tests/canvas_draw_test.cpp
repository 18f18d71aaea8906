// The canvas: its defaults, the property stack, names it ignores, the size rules of an
// off-screen canvas, the current canvas, properties reaching the context once, and a scene drawn
// through the canvas that equals, byte for byte, the same scene drawn straight on a context.
#include "modules/canvas/canvas_draw.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "foundation/collections/data.h"
#include "modules/canvas/canvas_effect.h"
#include "modules/canvas/canvas_geometry.h"
#include "modules/canvas/canvas_paint.h"
#include "modules/canvas/canvas_path.h"
#include "modules/canvas/tests/canvas_test_support.h"

namespace
{

// Takes one or two numbers. The check is an EXPECT because ASSERT returns without a value and so
// cannot stand in a function that returns one.
Value NewCanvas(std::initializer_list<double> size)
{
    Value canvas;
    EXPECT_TRUE(RyCanvasNewCanvasWithSize(Numbers(size), canvas.out())) << TakeErrorMessage();
    return canvas;
}

// Reads any of the canvas's name properties through its getter, so a test can compare the name as
// plain text.
std::string Named(bool (*get)(RyCustomValueRef, RyStringRef &), RyCustomValueRef canvas)
{
    RyOwned<RyString> name;
    EXPECT_TRUE(get(canvas, name.out()));
    return TextOf(name);
}

TEST(Canvas, ANewCanvasHasTheDefaults)
{
    Value canvas = NewCanvas({4, 4});
    EXPECT_EQ(Named(RyCanvasGetFillRuleAsString, canvas), "non zero");
    EXPECT_EQ(Named(RyCanvasGetBlendModeAsString, canvas), "source over");
    EXPECT_EQ(Named(RyCanvasGetJoinStyleAsString, canvas), "bevel");
    EXPECT_EQ(Named(RyCanvasGetCapStyleAsString, canvas), "butt");
    EXPECT_EQ(Named(RyCanvasGetImageResizeQualityAsString, canvas), "medium");
    bool antialias;
    float width, limit;
    RyOwned<RyProperList> dashes;
    // The variables above have no initial values, so a getter that fails must end the test before
    // they are read.
    ASSERT_TRUE(RyCanvasGetAntialias(canvas, antialias) && RyCanvasGetStrokeWidth(canvas, width) &&
                RyCanvasGetMiterLimit(canvas, limit) && RyCanvasGetDashes(canvas, dashes.out()));
    EXPECT_TRUE(antialias);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(limit, 0);
    EXPECT_EQ(RyProperListGetLength(dashes), 0u);
    Value paint, color;
    ASSERT_TRUE(RyCanvasGetPaint(canvas, paint.out()));
    ASSERT_TRUE(RyCanvasSolidPaintGetColor(paint, color.out()));
    // The pointers are compared, not the colours: a new canvas has to paint with the shared
    // default colour itself.
    EXPECT_EQ(color.get(), RyCanvasDefaultColor());
}

// Walks the property stack: 3 is set and sent, saved, changed to 7 and restored to 3. The restores
// without a matching save, one at the start and one at the end, must succeed and change nothing.
TEST(Canvas, SaveChangeRestoreAndARestoreWithoutSave)
{
    Value canvas = NewCanvas({4, 4});
    ASSERT_TRUE(RyCanvasRestoreState(canvas));
    ASSERT_TRUE(RyCanvasSetStrokeWidth(3, canvas));
    // The stroke has no path to draw. It is here to send the pending properties to the context,
    // which clears the dirty flags and makes the later reading meaningful.
    ASSERT_TRUE(RyCanvasStroke(canvas));
    EXPECT_EQ(RyCanvasGetDirtyFlags(canvas), 0);
    ASSERT_TRUE(RyCanvasSaveState(canvas));
    ASSERT_TRUE(RyCanvasSetStrokeWidth(7, canvas));
    ASSERT_TRUE(RyCanvasRestoreState(canvas));
    float width;
    ASSERT_TRUE(RyCanvasGetStrokeWidth(canvas, width));
    EXPECT_EQ(width, 3);
    // The context's restore may have changed anything: every group goes again.
    EXPECT_EQ(RyCanvasGetDirtyFlags(canvas), 0x3FF);
    ASSERT_TRUE(RyCanvasRestoreState(canvas));
    ASSERT_TRUE(RyCanvasGetStrokeWidth(canvas, width));
    EXPECT_EQ(width, 3);
}

TEST(Canvas, ARunOfChangesReachesTheContextOnce)
{
    Value canvas = NewCanvas({4, 4});
    // Sends what a new canvas has pending, so that the flags read below come from the loop alone.
    ASSERT_TRUE(RyCanvasStroke(canvas));
    EXPECT_EQ(RyCanvasGetDirtyFlags(canvas), 0);
    for (int i = 0; i < 1000; i++)
        ASSERT_TRUE(RyCanvasSetStrokeWidth(float(i), canvas));
    // Only the stroke width is pending, once, however often it was set.
    EXPECT_EQ(RyCanvasGetDirtyFlags(canvas), 1 << 5);
    ASSERT_TRUE(RyCanvasStroke(canvas));
    EXPECT_EQ(RyCanvasGetDirtyFlags(canvas), 0);
}

// Dashes and gradients as extension code may hand them over: a million dash lengths, lengths
// that cannot make a pattern, and gradients of every type repeated 2^32 − 1 times, mirrored or
// wrapped. Each draws (or strokes plainly) without failing, on the canvas it was given.
TEST(Canvas, OutlandishDashesAndRepeatsStillDraw)
{
    std::vector<RyOwned<RyValue>> held;
    std::vector<RyValueRef> lengths;
    // The lengths run 0.5, 1.5, 2.5 and start again. `held` owns the numbers while `lengths` only
    // borrows them for the making of the list.
    for (int i = 0; i < 1000000; i++)
    {
        held.push_back(Number(0.5 + i % 3));
        lengths.push_back(held.back());
    }
    RyOwned<RyProperList> million;
    ASSERT_TRUE(RyProperListCreate(lengths.data(), uint32_t(lengths.size()), million.out()));
    // From here the list alone has to keep its numbers alive, as it must when a script hands one
    // over.
    held.clear();
    // Beside the long list stand one whose lengths add up to nothing, one with a negative length,
    // and one whose dashes are far longer than the 18 unit sides of the rectangle stroked.
    RyOwned<RyProperList> lists[] = {std::move(million), Numbers({0, 0}), Numbers({-1, 4}),
                                     Numbers({1e30, 1e30})};
    Value rect, line;
    ASSERT_TRUE(RyCanvasRectangleMakeWithLTRB(1, 1, 19, 19, rect.out()));
    ASSERT_TRUE(RyCanvasPathMakeWithRectangle(rect, line.out()));
    for (const RyOwned<RyProperList> &dashes : lists)
    {
        Value canvas = NewCanvas({20, 20});
        ASSERT_TRUE(RyCanvasSetDashes(dashes, canvas));
        ASSERT_TRUE(RyCanvasSetStrokeWidth(2, canvas));
        EXPECT_TRUE(RyCanvasStrokePath(line, canvas)) << TakeErrorMessage();
        RyOwned<RyProperList> kept;
        ASSERT_TRUE(RyCanvasGetDashes(canvas, kept.out()));
        // The canvas must report the list it was given, even where the lengths cannot make a
        // pattern.
        EXPECT_EQ(RyProperListGetLength(kept), RyProperListGetLength(dashes));
    }
    Value red, blue, first, second;
    ASSERT_TRUE(RyCanvasColorMakeRGBA(1, 0, 0, 1, red.out()) &&
                RyCanvasColorMakeRGBA(0, 0, 1, 1, blue.out()) &&
                RyCanvasGradientStopMake(0, red, first.out()) &&
                RyCanvasGradientStopMake(1, blue, second.out()));
    RyOwned<RyProperList> ramp = ListOf({RyValueOf(first.get()), RyValueOf(second.get())});
    // Seven types by four settings make 28 gradients, each on a canvas of its own. Bit 0 of
    // `flags` is mirror and bit 1 is wrap, so 2 wraps without mirroring.
    for (uint32_t type = 0; type < 7; type++)
        for (int flags = 0; flags < 4; flags++)
        {
            RyCustomValueRef gradient = nullptr;
            ASSERT_TRUE(RyCanvasGradientMakeWithRamp(type, ramp, gradient));
            // The setters may hand back a new value in place of the one they were given.
            bool set = RyCanvasGradientScale(gradient, 20, 20) &&
                       RyCanvasGradientSetRepeat(UINT32_MAX, gradient) &&
                       RyCanvasGradientSetMirror((flags & 1) != 0, gradient) &&
                       RyCanvasGradientSetWrap((flags & 2) != 0, gradient);
            // Ownership is taken only after the last setter, since each may replace the reference,
            // and before the check, so that a failure there still releases the gradient.
            // `gradient` stays usable as a borrowed reference.
            Value held_gradient(gradient);
            ASSERT_TRUE(set);
            Value canvas = NewCanvas({20, 20});
            ASSERT_TRUE(RyCanvasSetPaint(gradient, canvas));
            EXPECT_TRUE(RyCanvasFillPath(line, canvas)) << type << " " << flags;
            RyOwned<RyData> pixels;
            ASSERT_TRUE(RyCanvasGetPixelDataOfCanvas(canvas, pixels.out()));
            // The rectangle is painted: its middle pixel is opaque.
            EXPECT_EQ(RyDataGetBytePtr(pixels)[(10 * 20 + 10) * 4], 0xFF) << type << " " << flags;
        }
}

// A name to set and the fill rule that must be read back afterwards.
struct NameRow
{
    const char *name;
    const char *expected;
};

TEST(Canvas, UnknownNamesLeaveThePropertyAsItWas)
{
    // The rows share one canvas, so their order matters. "evenodd" lacks its space and leaves the
    // default, "Even Odd" matches whatever its case, and "zigzag" must leave what the row before
    // it set.
    const NameRow rows[] = {
        {"evenodd", "non zero"}, {"Even Odd", "even odd"}, {"zigzag", "even odd"}};
    Value canvas = NewCanvas({4, 4});
    for (const NameRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        // An unknown name is no error: the setter succeeds with nothing pending.
        ASSERT_TRUE(RyCanvasSetFillRuleAsString(Text(row.name), canvas));
        EXPECT_FALSE(RyErrorIsPending());
        EXPECT_EQ(Named(RyCanvasGetFillRuleAsString, canvas), row.expected);
    }
}

TEST(Canvas, AnOffScreenCanvasRoundsUpAndRefusesHugeSizes)
{
    Value canvas = NewCanvas({10.2, 3});
    uint32_t width, height;
    ASSERT_TRUE(RyCanvasGetPixelWidthOfCanvas(canvas, width) &&
                RyCanvasGetPixelHeightOfCanvas(canvas, height));
    // 10.2 goes up to 11, while the whole number 3 stays as it is.
    EXPECT_EQ(width, 11u);
    EXPECT_EQ(height, 3u);
    RyOwned<RyData> pixels;
    ASSERT_TRUE(RyCanvasGetPixelDataOfCanvas(canvas, pixels.out()));
    // 11 by 3 pixels of 4 bytes each make 132.
    EXPECT_EQ(RyDataGetLength(pixels), 132u);
    // A single number serves for both sides, so the height is 2 as well.
    Value square = NewCanvas({2});
    ASSERT_TRUE(RyCanvasGetPixelHeightOfCanvas(square, height));
    EXPECT_EQ(height, 2u);

    // The first is too long on one side though it has only 40000 pixels; the second has shorter
    // sides but 400 million pixels. An empty and a negative side are refused with the same
    // message.
    const std::vector<double> refused[] = {{40000, 1}, {20000, 20000}, {0, 5}, {-3, 2}};
    for (const std::vector<double> &size : refused)
    {
        Value none;
        EXPECT_FALSE(RyCanvasNewCanvasWithSize(Numbers({size[0], size[1]}), none.out()));
        EXPECT_EQ(TakeErrorMessage(), "could not create gcontext");
    }
    Value none;
    // Three numbers are a malformed list, not a bad size, so the list format error is raised
    // instead.
    EXPECT_FALSE(RyCanvasNewCanvasWithSize(Numbers({1, 2, 3}), none.out()));
    EXPECT_EQ(TakeErrorMessage(), "Scale parameter must be a list of 1 or 2 numbers.");
}

TEST(Canvas, TheCurrentCanvasLivesBetweenPushAndPop)
{
    Value none;
    EXPECT_FALSE(RyCanvasThisCanvas(none.out()));
    EXPECT_EQ(TakeErrorMessage(), "no current canvas");
    RyGContextRef context;
    ASSERT_TRUE(RyGContextCreate(4, 4, true, context));
    // Push hands back the canvas that was current before, here none, and Pop must be given it
    // again to put it back.
    RyCustomValueRef previous = nullptr;
    ASSERT_TRUE(RyCanvasPushThisCanvas(context, previous));
    EXPECT_EQ(previous, nullptr);
    Value current;
    ASSERT_TRUE(RyCanvasThisCanvas(current.out()));
    // The canvas draws on the very context that was pushed, not on a copy of it.
    EXPECT_EQ(RyCanvasGetGContext(current), context);
    RyCanvasPopThisCanvas(previous);
    // Popping ends the canvas's time as the current one, even though `current` still holds a
    // reference to it.
    EXPECT_FALSE(RyCanvasThisCanvas(none.out()));
    RyErrorReset();
    RyGContextRelease(context);
}

TEST(Canvas, AlignmentCodes)
{
    uint32_t code;
    ASSERT_TRUE(RyCanvasAlignmentEvaluate(0, 1, code));
    EXPECT_EQ(code, 9u);
    ASSERT_TRUE(RyCanvasAlignmentEvaluate(-1, -1, code));
    EXPECT_EQ(code, 0u);
}

// The scene: a gradient of each type, the blend modes over it, dashed strokes with each join and
// cap, an outer-shadow layer and an effect-only glow. Drawn once through the canvas and once
// straight on a context with the same calls the canvas should make.
constexpr uint32_t kWidth = 400, kHeight = 300;

// Saves A, R, G, B pixel bytes as a PNG file among the build's screenshots.
void SavePng(const std::vector<uint8_t> &argb, const char *name)
{
    // `argb` must hold kWidth by kHeight pixels. The directory may exist already; creating it
    // again does no harm.
    std::filesystem::create_directories(RY_CANVAS_SCREENSHOTS);
    std::vector<uint32_t> words(kWidth * kHeight);
    for (size_t i = 0; i < words.size(); i++)
        words[i] = uint32_t(argb[i * 4]) << 24 | uint32_t(argb[i * 4 + 1]) << 16 |
                   uint32_t(argb[i * 4 + 2]) << 8 | argb[i * 4 + 3];
    // The surface draws on the memory of `words` without copying it, so the vector must outlive
    // the surface.
    cairo_surface_t *surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char *>(words.data()), CAIRO_FORMAT_RGB24, int(kWidth),
        int(kHeight), int(kWidth * 4));
    std::string path = std::string(RY_CANVAS_SCREENSHOTS) + "/" + name + ".png";
    EXPECT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
}

Value Stop(float offset, float r, float g, float b, float a)
{
    Value color, stop;
    EXPECT_TRUE(RyCanvasColorMakeRGBA(r, g, b, a, color.out()));
    EXPECT_TRUE(RyCanvasGradientStopMake(offset, color, stop.out()));
    return stop;
}

// Each step here has its counterpart in DrawDirectly, in the same order. A change to a colour, a
// position or the order of steps must be made in both, or the comparison fails.
void DrawThroughCanvas(RyCustomValueRef canvas)
{
    Value grey, grey_paint, whole, whole_path;
    ASSERT_TRUE(RyCanvasColorMakeRGBA(0.5f, 0.5f, 0.5f, 1, grey.out()));
    ASSERT_TRUE(RyCanvasSolidPaintMakeWithColor(grey, grey_paint.out()));
    ASSERT_TRUE(RyCanvasSetPaint(grey_paint, canvas));
    ASSERT_TRUE(RyCanvasRectangleMakeWithLTRB(0, 0, kWidth, kHeight, whole.out()));
    ASSERT_TRUE(RyCanvasPathMakeWithRectangle(whole, whole_path.out()));
    ASSERT_TRUE(RyCanvasFillPath(whole_path, canvas));
    Value first = Stop(0, 1, 0, 0, 1), second = Stop(0.6f, 0, 0, 1, 0.8f);
    RyOwned<RyProperList> ramp = ListOf({RyValueOf(first.get()), RyValueOf(second.get())});
    for (uint32_t type = 0; type < 7; type++)
    {
        RyCustomValueRef gradient = nullptr;
        ASSERT_TRUE(RyCanvasGradientMakeWithRamp(type, ramp, gradient));
        // Scaling and translating do not commute, so these two must stay in the order in which the
        // direct scene concatenates them.
        ASSERT_TRUE(RyCanvasGradientScale(gradient, 50, 40));
        ASSERT_TRUE(RyCanvasGradientTranslate(gradient, 0.5f, 0.5f));
        ASSERT_TRUE(RyCanvasGradientSetRepeat(2, gradient));
        // As the calls above may replace the gradient, it is taken into ownership only when they
        // are done.
        Value held(gradient), rect;
        ASSERT_TRUE(RyCanvasSetPaint(gradient, canvas));
        ASSERT_TRUE(RyCanvasRectangleMakeWithLTRB(0, 0, 50, 40, rect.out()));
        Value path;
        ASSERT_TRUE(RyCanvasPathMakeWithRectangle(rect, path.out()));
        // Saving around the move keeps the offsets from adding up: type 2 is drawn at 110, not at
        // 0 + 55 + 110. The steps of 55 leave 5 units between rectangles 50 wide, and the last
        // ends at 380, inside the 400.
        ASSERT_TRUE(RyCanvasSaveState(canvas));
        ASSERT_TRUE(RyCanvasTranslate(canvas, float(type * 55), 0));
        ASSERT_TRUE(RyCanvasFillPath(path, canvas));
        ASSERT_TRUE(RyCanvasRestoreState(canvas));
    }
    for (uint32_t mode = 0; mode < 28; mode++)
    {
        Value color, paint, rect, path;
        ASSERT_TRUE(RyCanvasColorMakeRGBA(0.2f, 0.8f, 0.4f, 0.7f, color.out()));
        ASSERT_TRUE(RyCanvasSolidPaintMakeWithColor(color, paint.out()));
        ASSERT_TRUE(RyCanvasSetPaint(paint, canvas));
        // The mode is set by the name at its index, while the direct scene casts the index to the
        // enumeration. The scenes agree only while the table and the enumeration have the same
        // order.
        ASSERT_TRUE(RyCanvasSetBlendModeAsString(
            RyNameGetString(RyCanvasNameTableGetName(kRyCanvasNameTableBlendModes, mode)), canvas));
        // The squares stand in two rows of 14, each 12 wide with a gap of 2. Mode 15 has x = 14
        // and y = 14, so its square runs from 14, 19 to 26, 31.
        float x = float(mode % 14) * 14, y = float(mode / 14) * 14;
        ASSERT_TRUE(RyCanvasRectangleMakeWithLTRB(x, y + 5, x + 12, y + 17, rect.out()));
        ASSERT_TRUE(RyCanvasPathMakeWithRectangle(rect, path.out()));
        // Some modes reach past their shape; the clip keeps each to its square.
        ASSERT_TRUE(RyCanvasSaveState(canvas));
        ASSERT_TRUE(RyCanvasClipToRect(rect, canvas));
        ASSERT_TRUE(RyCanvasFillPath(path, canvas));
        ASSERT_TRUE(RyCanvasRestoreState(canvas));
    }
    // The blend modes were set outside the save and restore, so the last one is still in force and
    // would colour the strokes.
    ASSERT_TRUE(RyCanvasSetBlendModeAsString(Text("source over"), canvas));
    const char *joins[] = {"bevel", "round", "miter"}, *caps[] = {"butt", "round", "square"};
    // The pattern is 28 long: 10 on, 8 off, 2 on, 8 off. The phase of 2 starts it inside the first
    // dash, so 8 units are drawn before the first gap.
    ASSERT_TRUE(RyCanvasSetDashes(Numbers({10, 8, 2, 8}), canvas));
    ASSERT_TRUE(RyCanvasSetDashPhase(2, canvas));
    ASSERT_TRUE(RyCanvasSetStrokeWidth(4, canvas));
    ASSERT_TRUE(RyCanvasSetMiterLimit(8, canvas));
    for (int i = 0; i < 3; i++)
    {
        ASSERT_TRUE(RyCanvasSetJoinStyleAsString(Text(joins[i]), canvas));
        ASSERT_TRUE(RyCanvasSetCapStyleAsString(Text(caps[i]), canvas));
        // The path's steps are relative. With i = 1 it starts at 80, 100 and goes through 120, 110
        // and 90, 140 to 120, 160, the absolute points the direct scene uses.
        std::string data = "M" + std::to_string(20 + i * 60) + " 100 l40 10 l-30 30 l30 20";
        Value path;
        ASSERT_TRUE(RyCanvasPathMakeWithInstructionsAsString(Text(data.c_str()), path.out()));
        ASSERT_TRUE(RyCanvasStrokePath(path, canvas));
    }
    Value shadow, glow, circle, centre, white, white_paint;
    // Both effects keep the default properties of their types. DrawDirectly spells these out, so a
    // changed default shows up as a difference.
    ASSERT_TRUE(RyCanvasEffectMake(2, shadow.out()));
    ASSERT_TRUE(RyCanvasEffectMake(4, glow.out()));
    ASSERT_TRUE(RyCanvasColorMakeRGBA(1, 1, 1, 1, white.out()));
    ASSERT_TRUE(RyCanvasSolidPaintMakeWithColor(white, white_paint.out()));
    ASSERT_TRUE(RyCanvasSetPaint(white_paint, canvas));
    ASSERT_TRUE(RyCanvasPointMake(260, 200, centre.out()));
    ASSERT_TRUE(RyCanvasPathMakeWithCircle(centre, 30, circle.out()));
    ASSERT_TRUE(RyCanvasBeginLayerWithEffect(shadow, canvas));
    ASSERT_TRUE(RyCanvasFillPath(circle, canvas));
    ASSERT_TRUE(RyCanvasEndLayer(canvas));
    // The move is not saved, so it lasts to the end of the scene. The circle centred at 260 now
    // appears at 340, clear of the shadowed one.
    ASSERT_TRUE(RyCanvasTranslate(canvas, 80, 0));
    ASSERT_TRUE(RyCanvasBeginEffectOnlyLayerWithEffect(glow, canvas));
    ASSERT_TRUE(RyCanvasFillPath(circle, canvas));
    ASSERT_TRUE(RyCanvasEndLayer(canvas));
}

// States outright what a new canvas has as its defaults, so the direct scene does not lean on
// whatever a new context starts with.
void SetFullState(RyGContextRef context)
{
    RyGContextSetFillRule(context, kRyGFillRuleNonZero);
    RyGContextSetShouldAntialias(context, true);
    RyGContextSetOpacity(context, 1);
    RyGContextSetBlendMode(context, kRyGBlendModeSourceOver);
}

void DrawDirectly(RyGContextRef context)
{
    const float offsets[] = {0, 0.6f};
    // The colours are packed as alpha, red, green, blue. 0xCC is 204, the 0.8 alpha of the canvas
    // scene's second stop times 255.
    const uint32_t colours[] = {0xFFFF0000, 0xCC0000FF};
    SetFullState(context);
    RyGPaintRef grey;
    ASSERT_TRUE(RyGPaintCreateWithSolidColor(0.5f, 0.5f, 0.5f, 1, grey));
    // The canvas has one paint for both uses, so the direct scene sets fill and stroke together
    // throughout. Its own reference is released once both are set, and the context goes on drawing
    // with the paint.
    RyGContextSetFillPaint(context, grey);
    RyGContextSetStrokePaint(context, grey);
    RyGContextSetFillPaintStyle(context, kRyGPaintStyleSolid);
    RyGContextSetStrokePaintStyle(context, kRyGPaintStyleSolid);
    RyGPaintRelease(grey);
    // These are the values that a new canvas reports: no width, bevel joins, butt caps, no miter
    // limit and no dashes.
    RyGContextSetStrokeWidth(context, 0);
    RyGContextSetStrokeJoinStyle(context, kRyGJoinStyleBevel);
    RyGContextSetStrokeCapStyle(context, kRyGCapStyleButt);
    RyGContextSetStrokeMiterLimit(context, 0);
    RyGContextSetStrokeDashes(context, 0, nullptr, 0);
    RyGContextAddRectangle(context, {0, 0, float(kWidth), float(kHeight)});
    RyGContextBegin(context, false);
    RyGContextFill(context);
    RyGContextEnd(context);
    for (uint32_t type = 0; type < 7; type++)
    {
        RyGAffineTransform t = RyGAffineTransformConcat(
            RyGAffineTransformMakeScale(50, 40), RyGAffineTransformMakeTranslation(0.5f, 0.5f));
        RyGPaintRef paint;
        // The arguments after the stop count are no mirror, no wrap and a repeat of 2, as the
        // gradient in the canvas scene has them.
        ASSERT_TRUE(RyGPaintCreateWithGradient(RyGGradientFunction(type), offsets, colours, 2,
                                               false, false, 2, t, kRyGImageFilterNone, paint));
        RyGContextSetFillPaint(context, paint);
        RyGContextSetStrokePaint(context, paint);
        RyGContextSetFillPaintStyle(context, kRyGPaintStyleSolid);
        RyGContextSetStrokePaintStyle(context, kRyGPaintStyleSolid);
        RyGPaintRelease(paint);
        RyGContextSave(context);
        RyGContextConcatCTM(context, RyGAffineTransformMakeTranslation(float(type * 55), 0));
        RyGContextAddRectangle(context, {0, 0, 50, 40});
        RyGContextBegin(context, false);
        RyGContextFill(context);
        RyGContextEnd(context);
        RyGContextRestore(context);
    }
    for (uint32_t mode = 0; mode < 28; mode++)
    {
        RyGPaintRef paint;
        ASSERT_TRUE(RyGPaintCreateWithSolidColor(0.2f, 0.8f, 0.4f, 0.7f, paint));
        RyGContextSetFillPaint(context, paint);
        RyGContextSetStrokePaint(context, paint);
        RyGPaintRelease(paint);
        RyGContextSetBlendMode(context, RyGBlendMode(mode));
        float x = float(mode % 14) * 14, y = float(mode / 14) * 14;
        RyGContextSave(context);
        // A rectangle here is an origin and a size, where the canvas scene gives four edges: x to
        // x + 12 becomes a width of 12.
        RyGContextClipToRect(context, {x, y + 5, 12, 12});
        RyGContextAddRectangle(context, {x, y + 5, 12, 12});
        RyGContextBegin(context, false);
        RyGContextFill(context);
        RyGContextEnd(context);
        RyGContextRestore(context);
    }
    RyGContextSetBlendMode(context, kRyGBlendModeSourceOver);
    const float dashes[] = {10, 8, 2, 8};
    // The phase comes before the lengths and their count after them.
    RyGContextSetStrokeDashes(context, 2, dashes, 4);
    RyGContextSetStrokeWidth(context, 4);
    RyGContextSetStrokeMiterLimit(context, 8);
    for (int i = 0; i < 3; i++)
    {
        // The casts rely on the enumerations starting with bevel, round, miter and butt, round,
        // square, the order of the name arrays in the canvas scene.
        RyGContextSetStrokeJoinStyle(context, RyGJoinStyle(i));
        RyGContextSetStrokeCapStyle(context, RyGCapStyle(i));
        float x = float(20 + i * 60);
        RyGContextMoveTo(context, {x, 100});
        RyGContextLineTo(context, {x + 40, 110});
        RyGContextLineTo(context, {x + 10, 140});
        RyGContextLineTo(context, {x + 40, 160});
        RyGContextBegin(context, false);
        RyGContextStroke(context);
        RyGContextEnd(context);
    }
    RyGPaintRef white;
    ASSERT_TRUE(RyGPaintCreateWithSolidColor(1, 1, 1, 1, white));
    RyGContextSetFillPaint(context, white);
    RyGContextSetStrokePaint(context, white);
    RyGPaintRelease(white);
    // Empty braces clear every field, so only the effects switched on below are drawn.
    RyGBitmapEffects shadow{}, glow{};
    shadow.has_drop_shadow = true;
    shadow.drop_shadow_colour = 0xFF000000;
    shadow.drop_shadow_blend_mode = kRyGBlendModeSourceOver;
    shadow.drop_shadow_size = 5;
    // A distance of 5 at 60 degrees gives an offset of 2.5 across and about 4.33 down. Pi is
    // narrowed to float first to keep the arithmetic in single precision, as a different rounding
    // could alter pixels.
    shadow.drop_shadow_x_offset = 5 * std::cos(60 * float(M_PI) / 180);
    shadow.drop_shadow_y_offset = 5 * std::sin(60 * float(M_PI) / 180);
    shadow.drop_shadow_knockout = true;
    glow.has_outer_glow = true;
    glow.outer_glow_colour = 0xFF000000;
    glow.outer_glow_blend_mode = kRyGBlendModeSourceOver;
    glow.outer_glow_size = 5;
    glow.effect_only = true;
    // The bounds are asked for at each layer's start. The second call comes after the move by 80,
    // so the first result cannot be reused for it.
    RyGContextBeginWithEffects(context, RyGContextGetClipBounds(context), shadow);
    RyGContextAddEllipse(context, {260, 200}, {30, 30}, 0);
    RyGContextBegin(context, false);
    RyGContextFill(context);
    RyGContextEnd(context);
    // Two layers are open: the end above closes the plain one around the fill, and this one closes
    // the effect layer, which takes the filled circle as its content.
    RyGContextEnd(context);
    RyGContextConcatCTM(context, RyGAffineTransformMakeTranslation(80, 0));
    RyGContextBeginWithEffects(context, RyGContextGetClipBounds(context), glow);
    RyGContextAddEllipse(context, {260, 200}, {30, 30}, 0);
    RyGContextBegin(context, false);
    RyGContextFill(context);
    RyGContextEnd(context);
    RyGContextEnd(context);
}

TEST(CanvasDrawing, TheSceneEqualsDirectDrawingByteForByte)
{
    Value canvas = NewCanvas({kWidth, kHeight});
    DrawThroughCanvas(canvas);
    RyOwned<RyData> drawn;
    ASSERT_TRUE(RyCanvasGetPixelDataOfCanvas(canvas, drawn.out()));

    RyGContextRef context;
    ASSERT_TRUE(RyGContextCreate(kWidth, kHeight, false, context));
    DrawDirectly(context);
    // Drawing may still be pending, so the context is flushed before its pixels are read.
    RyGContextFlush(context);
    const uint32_t *pixels = static_cast<const uint32_t *>(RyGContextGetPixels(context));
    std::vector<uint8_t> expected;
    // Splits each word from the top byte down, so 0xCC0000FF gives CC, 00, 00, FF. This is the
    // byte order of the canvas's pixel data and does not depend on the machine's.
    for (uint32_t i = 0; i < kWidth * kHeight; i++)
        for (int shift : {24, 16, 8, 0})
            expected.push_back(uint8_t(pixels[i] >> shift));
    RyGContextRelease(context);
    // The lengths must agree before anything else, since the copying and the comparison below read
    // as many canvas bytes as `expected` has.
    ASSERT_EQ(RyDataGetLength(drawn), expected.size());
    const uint8_t *bytes = RyDataGetBytePtr(drawn);
    // Both pictures are written before the comparison, so they are there to look at when it fails.
    SavePng(std::vector<uint8_t>(bytes, bytes + expected.size()), "canvas_scene_through_canvas");
    SavePng(expected, "canvas_scene_direct");
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < expected.size(); i++)
        if (bytes[i] != expected[i] && differing++ == 0) first = i;
    EXPECT_EQ(differing, 0u) << "first at pixel " << first / 4 << " (" << (first / 4) % kWidth
                             << ", " << (first / 4) / kWidth << ")";
    // Not a plain canvas: each gradient left red or blue in the middle of its rectangle, and the
    // shadow darkened the grey below and right of the circle.
    for (uint32_t type = 0; type < 7; type++)
    {
        // Row 30, 25 units into the rectangle. The bytes compared are red and green, which are
        // equal in the grey background.
        size_t at = (30 * kWidth + type * 55 + 25) * 4;
        EXPECT_NE(expected[at + 1], expected[at + 2]) << "gradient " << type;
    }
    // Pixel 262, 233 lies 3 below the circle's lowest point at 230, where the shadow, moved down
    // by about 4.33, still reaches.
    size_t below = (233 * kWidth + 262) * 4;
    EXPECT_LT(expected[below + 1], 0x80);
}

} // namespace
