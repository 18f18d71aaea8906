// The canvas's drawing half: handing flagged properties to the context, the transform, layers,
// the current path and clip, and filling and stroking. Clips, path building and transforms do
// not apply pending properties; a clip uses the antialias setting the context last received.
#include <algorithm>
#include <vector>

#include "foundation/collections/proper_list.h"
#include "foundation/values/number.h"
#include "graphics/layer.h"
#include "modules/canvas/canvas_draw.h"
#include "modules/canvas/canvas_draw_internal.h"
#include "modules/canvas/canvas_effect.h"
#include "modules/canvas/canvas_geometry.h"
#include "modules/canvas/canvas_image.h"
#include "modules/canvas/canvas_paint.h"
#include "modules/canvas/canvas_path.h"

namespace
{

// Divided by the ramp's stop count to cap the repeat. A ramp of 3 stops allows 4096 / 3 = 1365
// copies, so a repeat of 5000 becomes 1365 while a repeat of 10 is kept. A ramp of 5000 stops
// divides to 0, which is raised to 1 so that one copy remains. An empty ramp skips the division
// and keeps its repeat as it is.
constexpr uint32_t kRyCanvasGradientStopLimit = 4096;

// The graphics paint of a canvas paint for the canvas's context, or none. A pattern's frame
// follows the drawing scale and the canvas's image resize quality.
RyGPaintRef GraphicsPaint(RyCustomValueRef paint, const RyCanvasState &state,
                          const RyCanvasRecord &record)
{
    // The type picks one of three routes: pattern, solid, gradient. Any other type, like a paint
    // that could not be created, ends in null, which RyCanvasApplyProperties turns into no fill
    // and no stroke.
    RyTypeInfoRef type = RyValueGetTypeInfo(RyValueOf(paint));
    if (type == kRyCanvasPatternTypeInfo)
    {
        const RyCanvasPatternPayload &pattern =
            RyCanvasPayload<RyCanvasPatternPayload>(RyValueOf(paint));
        // Both the context's device transform and the resize quality are baked into the paint
        // here, so a later change to either shows only once the paint flag is set again and this
        // runs anew.
        return RyCanvasImagePatternPaint(pattern.image,
                                         RyCanvasTransformGetGTransform(pattern.transform),
                                         RyGContextGetDeviceTransform(state.context),
                                         RyGImageFilter(record.image_resize_quality));
    }
    RyGPaintRef made = nullptr;
    if (type == kRyCanvasSolidPaintTypeInfo)
    {
        RyCanvasSolidPaintPayload &solid =
            RyCanvasPayload<RyCanvasSolidPaintPayload>(RyValueOf(paint));
        const RyCanvasColorPayload &c =
            RyCanvasPayload<RyCanvasColorPayload>(RyValueOf(solid.color));
        // The graphics paint is made on first use and kept in the solid paint's own payload, so
        // later uses share it instead of creating another. It is built from the colour read at
        // that first use. When creation fails, the next use tries again.
        if (solid.graphics == nullptr &&
            !RyGPaintCreateWithSolidColor(c.red, c.green, c.blue, c.alpha, solid.graphics))
            return nullptr;
        // The payload keeps its own reference and the caller gets a second one, so the release in
        // RyCanvasApplyProperties does not take the cached paint away.
        return RyGPaintRetain(solid.graphics);
    }
    if (type != kRyCanvasGradientTypeInfo) return nullptr;
    const RyCanvasGradientPayload &g = RyCanvasPayload<RyCanvasGradientPayload>(RyValueOf(paint));
    uint32_t count = RyProperListGetLength(g.ramp);
    // Offsets and colours are parallel arrays: index i of both describes stop i of the ramp, in
    // ramp order.
    std::vector<float> offsets(count);
    std::vector<uint32_t> colours(count);
    for (uint32_t i = 0; i < count; i++)
    {
        // The cast and the payload reads below check nothing, so a ramp must hold gradient stops
        // and nothing else.
        auto *stop = reinterpret_cast<RyCustomValueRef>(RyProperListFetchElementAtIndex(g.ramp, i));
        offsets[i] = RyCanvasPayload<RyCanvasGradientStopPayload>(RyValueOf(stop)).offset;
        colours[i] = RyCanvasColorGetARGB(
            RyCanvasPayload<RyCanvasGradientStopPayload>(RyValueOf(stop)).color);
    }
    // The graphics library lays every copy of a repeated ramp out as stops, added one at a time
    // at a cost that grows with their number, so a repeat of any size is held to 4,096 stops'
    // worth: copies that narrow are under a pixel wide unless the gradient spans thousands.
    uint32_t repeat =
        count == 0 ? g.repeat
                   : std::min(g.repeat, std::max<uint32_t>(1, kRyCanvasGradientStopLimit / count));
    if (!RyGPaintCreateWithGradient(RyGGradientFunction(g.function), offsets.data(), colours.data(),
                                    count, (g.flags & kRyCanvasGradientFlagMirror) != 0,
                                    (g.flags & kRyCanvasGradientFlagWrap) != 0, repeat,
                                    RyCanvasTransformGetGTransform(g.transform),
                                    RyGImageFilter(g.filter), made))
        return nullptr;
    return made;
}

// Sends the dash lengths and the phase together, since one flag covers both and the context takes
// them in a single call.
void ApplyDashes(RyGContextRef context, const RyCanvasRecord &record)
{
    uint32_t count = RyProperListGetLength(record.dashes);
    std::vector<float> lengths;
    lengths.reserve(count);
    for (uint32_t i = 0; i < count; i++)
    {
        RyValueRef element = RyProperListFetchElementAtIndex(record.dashes, i);
        if (RyValueGetTypeCode(element) != kRyValueTypeCodeNumber)
        {
            // One element that is not a number drops the lengths gathered so far, so 4, 2, "x"
            // sends an empty pattern rather than 4, 2.
            lengths.clear();
            break;
        }
        lengths.push_back(float(RyNumberFetchAsReal(RyValueAs<RyNumber>(element))));
    }
    RyGContextSetStrokeDashes(context, record.dash_phase, lengths.data(), uint32_t(lengths.size()));
}

bool NotePatternChange(RyCustomValueRef canvas)
{
    // A pattern's paint follows the drawing scale, so a new transform rebuilds it.
    if (RyValueGetTypeInfo(RyValueOf(RyCanvasCurrentRecord(canvas).paint)) ==
        kRyCanvasPatternTypeInfo)
        RyCanvasOf(canvas).dirty |= kRyCanvasDirtyPaint;
    // The result is always true, which lets Concat return it directly as the success of the whole
    // operation.
    return true;
}

// All the transform entry points end here. As the new transform is applied inside the current one,
// a scale by 2 followed by a translation of 10 takes x = 1 to 11 and then to 22, not to 12. Only
// the flag is set for a pattern, so several transforms in a row cost one rebuild at the next
// drawing operation.
bool Concat(RyCustomValueRef canvas, RyGAffineTransform transform)
{
    RyGContextConcatCTM(RyCanvasOf(canvas).context, transform);
    return NotePatternChange(canvas);
}

bool BeginEffectLayer(RyCustomValueRef effect, RyCustomValueRef canvas, bool effect_only)
{
    // Pending properties go out before the push, so the context outside the layer already has them
    // when the layer opens and the copied record starts in step with it.
    RyCanvasApplyProperties(canvas);
    // A failed push returns before the context is touched. Each layer opened on the context thus
    // has a record to match, which RyCanvasEndLayer relies on.
    if (!RyCanvasPushRecord(canvas)) return false;
    RyGContextRef context = RyCanvasOf(canvas).context;
    // The layer is bounded by the clip in force at this moment, read before the layer begins.
    RyGContextBeginWithEffects(context, RyGContextGetClipBounds(context),
                               RyCanvasEffectGetGEffects(effect, effect_only));
    return true;
}

// Shared frame of the four fill and stroke operations. The begin and end pair is balanced within
// the call and pushes no record, so the canvas's stack stays as it was. The draw function runs
// once, before this returns, so it may capture the caller's locals by reference.
template <typename Draw> bool Paint(RyCustomValueRef canvas, Draw draw)
{
    RyCanvasApplyProperties(canvas);
    RyGContextRef context = RyCanvasOf(canvas).context;
    RyGContextBegin(context, false);
    draw(context);
    RyGContextEnd(context);
    return true;
}

} // namespace

void RyCanvasApplyProperties(RyCustomValueRef canvas)
{
    RyCanvasState &state = RyCanvasOf(canvas);
    const RyCanvasRecord &record = state.records[state.current];
    RyGContextRef context = state.context;
    uint16_t dirty = state.dirty;
    if (dirty == 0) return;
    if (dirty & kRyCanvasDirtyPaint)
    {
        // The canvas owns one reference to its current paint. It is given up here and the field is
        // overwritten at once, with null if no new paint comes, so the released pointer is never
        // used again.
        if (state.paint != nullptr) RyGPaintRelease(state.paint);
        state.paint = GraphicsPaint(record.paint, state, record);
        if (state.paint != nullptr)
        {
            // Fill and stroke share a single paint; the canvas has no separate stroke paint.
            RyGContextSetFillPaint(context, state.paint);
            RyGContextSetStrokePaint(context, state.paint);
        }
        else
        {
            RyGContextSetFillNone(context);
            RyGContextSetStrokeNone(context);
        }
        // Stippling has no flag of its own and travels with the paint, so changing it must set the
        // paint flag to reach the context.
        RyGPaintStyle style = record.stippled ? kRyGPaintStyleStippled : kRyGPaintStyleSolid;
        RyGContextSetFillPaintStyle(context, style);
        RyGContextSetStrokePaintStyle(context, style);
    }
    if (dirty & kRyCanvasDirtyFillRule)
        RyGContextSetFillRule(context, RyGFillRule(record.fill_rule));
    if (dirty & kRyCanvasDirtyAntialias) RyGContextSetShouldAntialias(context, record.antialias);
    if (dirty & kRyCanvasDirtyOpacity) RyGContextSetOpacity(context, record.opacity);
    if (dirty & kRyCanvasDirtyBlendMode)
        RyGContextSetBlendMode(context, RyGBlendMode(record.blend_mode));
    if (dirty & kRyCanvasDirtyStrokeWidth) RyGContextSetStrokeWidth(context, record.stroke_width);
    if (dirty & kRyCanvasDirtyJoinStyle)
        RyGContextSetStrokeJoinStyle(context, RyGJoinStyle(record.join_style));
    if (dirty & kRyCanvasDirtyCapStyle)
        RyGContextSetStrokeCapStyle(context, RyGCapStyle(record.cap_style));
    if (dirty & kRyCanvasDirtyMiterLimit)
        RyGContextSetStrokeMiterLimit(context, record.miter_limit);
    if (dirty & kRyCanvasDirtyDashes) ApplyDashes(context, record);
    // Cleared even when the paint could not be made: the context then stays without one until the
    // paint is flagged again.
    state.dirty = 0;
}

bool RyCanvasTransform(RyCustomValueRef canvas, RyCustomValueRef transform)
{
    return Concat(canvas, RyCanvasTransformGetGTransform(transform));
}

bool RyCanvasScale(RyCustomValueRef canvas, float x, float y)
{
    return Concat(canvas, RyGAffineTransformMakeScale(x, y));
}

bool RyCanvasScaleWithList(RyCustomValueRef canvas, RyProperListRef list)
{
    float x = 0, y = 0;
    // A list that cannot be read stops the chain, so the call fails with the transform unchanged.
    return RyCanvasReadScaleList(list, x, y) && RyCanvasScale(canvas, x, y);
}

bool RyCanvasRotate(RyCustomValueRef canvas, float rotation)
{
    return Concat(canvas, RyGAffineTransformMakeRotation(rotation));
}

bool RyCanvasTranslate(RyCustomValueRef canvas, float x, float y)
{
    return Concat(canvas, RyGAffineTransformMakeTranslation(x, y));
}

bool RyCanvasTranslateWithList(RyCustomValueRef canvas, RyProperListRef list)
{
    // The array's size must match the count of 2 passed to the reader.
    float v[2]{};
    return RyCanvasReadFloatList(list, 2, kRyCanvasErrorTranslationListFormat, v) &&
           RyCanvasTranslate(canvas, v[0], v[1]);
}

bool RyCanvasBeginLayer(RyCustomValueRef canvas)
{
    RyCanvasApplyProperties(canvas);
    if (!RyCanvasPushRecord(canvas)) return false;
    // Begun with true, unlike the bracket in Paint, and left open until RyCanvasEndLayer closes
    // it.
    RyGContextBegin(RyCanvasOf(canvas).context, true);
    return true;
}

bool RyCanvasBeginLayerWithEffect(RyCustomValueRef effect, RyCustomValueRef canvas)
{
    return BeginEffectLayer(effect, canvas, false);
}

bool RyCanvasBeginEffectOnlyLayerWithEffect(RyCustomValueRef effect, RyCustomValueRef canvas)
{
    return BeginEffectLayer(effect, canvas, true);
}

bool RyCanvasEndLayer(RyCustomValueRef canvas)
{
    // The context's layer is ended only if a record was popped. At the first record nothing
    // happens and the call still succeeds, so a surplus end cannot close something the canvas did
    // not open.
    if (RyCanvasPopRecord(canvas)) RyGContextEnd(RyCanvasOf(canvas).context);
    return true;
}

bool RyCanvasAddPath(RyCustomValueRef path, RyCustomValueRef canvas)
{
    // The temporary outline lives until the end of this statement, so the path it hands out stays
    // valid for the whole call.
    RyGContextAddPath(RyCanvasOf(canvas).context, RyCanvasPathOutline(path).Get());
    return true;
}

bool RyCanvasMoveTo(RyCustomValueRef point, RyCustomValueRef canvas)
{
    RyGContextMoveTo(RyCanvasOf(canvas).context, RyCanvasPointGetGPoint(point));
    return true;
}

bool RyCanvasLineTo(RyCustomValueRef point, RyCustomValueRef canvas)
{
    RyGContextLineTo(RyCanvasOf(canvas).context, RyCanvasPointGetGPoint(point));
    return true;
}

bool RyCanvasCurveThroughPoint(RyCustomValueRef through, RyCustomValueRef to,
                               RyCustomValueRef canvas)
{
    RyGContextQuadraticTo(RyCanvasOf(canvas).context, RyCanvasPointGetGPoint(through),
                          RyCanvasPointGetGPoint(to));
    return true;
}

bool RyCanvasCurveThroughPoints(RyCustomValueRef through_a, RyCustomValueRef through_b,
                                RyCustomValueRef to, RyCustomValueRef canvas)
{
    RyGContextCubicTo(RyCanvasOf(canvas).context, RyCanvasPointGetGPoint(through_a),
                      RyCanvasPointGetGPoint(through_b), RyCanvasPointGetGPoint(to));
    return true;
}

bool RyCanvasClosePath(RyCustomValueRef canvas)
{
    RyGContextCloseSubpath(RyCanvasOf(canvas).context);
    return true;
}

bool RyCanvasClipToRect(RyCustomValueRef rect, RyCustomValueRef canvas)
{
    RyGContextClipToRect(RyCanvasOf(canvas).context, RyCanvasRectangleGetGRectangle(rect));
    return true;
}

bool RyCanvasClipToPath(RyCustomValueRef path, RyCustomValueRef canvas)
{
    RyGContextClipToPath(RyCanvasOf(canvas).context, RyCanvasPathOutline(path).Get());
    return true;
}

bool RyCanvasFill(RyCustomValueRef canvas)
{
    // Draws the path gathered in the context by the path operations above, while RyCanvasFillPath
    // passes its path with the call.
    return Paint(canvas, [](RyGContextRef context) { RyGContextFill(context); });
}

bool RyCanvasStroke(RyCustomValueRef canvas)
{
    return Paint(canvas, [](RyGContextRef context) { RyGContextStroke(context); });
}

bool RyCanvasFillPath(RyCustomValueRef path, RyCustomValueRef canvas)
{
    // Held in a local because the lambda uses it inside Paint, after pending properties have been
    // applied; the outline must outlive that call.
    RyCanvasPathOutline added(path);
    return Paint(canvas,
                 [&](RyGContextRef context) { RyGContextAddPathAndFill(context, added.Get()); });
}

bool RyCanvasStrokePath(RyCustomValueRef path, RyCustomValueRef canvas)
{
    RyCanvasPathOutline added(path);
    return Paint(canvas,
                 [&](RyGContextRef context) { RyGContextAddPathAndStroke(context, added.Get()); });
}
