/*
 * Keeps a drawing context over Cairo: a stack of graphics states and a chain of layers, each layer
 * with its own cairo_t. Setters write into the top state, and transforms and clips are passed on
 * to the top layer's cairo_t. Saving pushes a copy of the state, but the matching cairo_save waits
 * until the first clip, so a save and restore without clipping costs Cairo nothing. A failed
 * allocation or an unbalanced restore clears the context's valid flag, after which the setters do
 * nothing. States, solid paints and one path are kept as spares for reuse, and the destructor
 * frees them last.
 */
#include <algorithm>
#include <cmath>

#include "foundation/values/memory.h"
#include "graphics/context_internal.h"
#include "graphics/image_internal.h"
#include "graphics/library_internal.h"
#include "graphics/paint_internal.h"
#include "graphics/path_internal.h"
#include "graphics/region_internal.h"

namespace
{

// Makes the bottom state of a new context. It starts with the default paint for fills, on which it
// takes its own reference, while no stroke paint is assigned here. The out parameter is written on
// success only.
bool CreateInitialState(RyGContextState *&r_state)
{
    RyGContextState *state;
    if (!RyMemoryNew(state)) return false;
    state->base_transform = RyGAffineTransformMakeIdentity();
    state->user_transform = RyGAffineTransformMakeIdentity();
    state->opacity = 1;
    state->blend_mode = kRyGBlendModeSourceOver;
    state->fill_paint = RyGPaintRetain(RyGGetDefaultPaint());
    state->fill_opacity = 1;
    state->stroke_opacity = 1;
    r_state = state;
    return true;
}

// Takes a state from the spare list, which is linked through previous, or allocates one when the
// list is empty. The assignment of the whole struct overwrites whatever a recycled state still
// held, so stale pointers in it do no harm.
bool CopyState(RyGContextRef context, const RyGContextState &state, RyGContextState *&r_copy)
{
    RyGContextState *copy = context->spare_states;
    if (copy != nullptr)
        context->spare_states = copy->previous;
    else if (!RyMemoryNew(copy))
        return false;
    *copy = state;
    // The copy starts with identity transforms; a caller that wants to keep the current mapping
    // sets base_transform itself, as RyGContextPushState does.
    copy->base_transform = RyGAffineTransformMakeIdentity();
    copy->user_transform = RyGAffineTransformMakeIdentity();
    // The assignment copied bare pointers, so the copy needs its own reference on each shared
    // object; ReleaseState gives these three back.
    RyGPaintRetain(copy->fill_paint);
    RyGPaintRetain(copy->stroke_paint);
    RyGDashesRetain(copy->dashes);
    // These fields belong to one level of the stack and are not inherited. The clip fields and a
    // waiting text clip are, because the copy starts under the same clip.
    copy->layer_base = false;
    copy->saved_layer = nullptr;
    copy->cairo_save_pending = false;
    copy->previous = nullptr;
    r_copy = copy;
    return true;
}

// Gives back the references but neither clears the pointers nor frees the state, so the state must
// afterwards be overwritten or deleted.
void ReleaseState(RyGContextState *state)
{
    RyGPaintRelease(state->fill_paint);
    RyGPaintRelease(state->stroke_paint);
    RyGDashesRelease(state->dashes);
}

} // namespace

// Pushes a copy whose base is the whole mapping so far and whose user transform is the identity,
// so the total does not change. After a translation by 10 and a push, setting a translation by 5
// gives 15 in all, and resetting returns to 10. On failure the stack stays as it was.
bool RyGContextPushState(RyGContextRef context)
{
    RyGContextState *copy;
    if (!CopyState(context, *context->state, copy)) return false;
    // Must be read before the copy becomes the current state, since the total is worked out from
    // context->state.
    copy->base_transform = RyGContextGetTotalTransform(context);
    copy->previous = context->state;
    context->state = copy;
    return true;
}

// Unlinks the top state and puts it on the spare list. It does not touch Cairo: undoing a
// cairo_save is left to RyGContextRestore. There must be a state to pop.
void RyGContextPopState(RyGContextRef context)
{
    RyGContextState *state = context->state;
    context->state = state->previous;
    // Solid paints that nobody else holds move to empty spare entries, where SetColor finds them.
    // With two entries empty and both paints qualifying, the fill takes the first and the stroke
    // the second. One paint used for both sides has at least two references and is not kept.
    for (RyGPaintRef *paint : {&state->fill_paint, &state->stroke_paint})
        for (RyGPaintRef &spare : context->spare_paints)
            if (spare == nullptr && *paint != nullptr && (*paint)->AsSolid() != nullptr &&
                (*paint)->GetReferences() == 1)
            {
                // The reference moves with the pointer. Clearing the state's pointer keeps
                // ReleaseState from dropping it and keeps the same paint out of a second entry.
                spare = *paint;
                *paint = nullptr;
            }
    ReleaseState(state);
    state->previous = context->spare_states;
    context->spare_states = state;
}

namespace
{

// Walks down to the bottom layer, whose target is the surface the context was made with. The
// context must have a layer. The surface is borrowed from its cairo_t, so callers must not destroy
// it.
cairo_surface_t *BaseSurface(RyGContextRef context)
{
    RyGContextLayer *layer = context->layer;
    while (layer->below != nullptr)
        layer = layer->below;
    return cairo_get_target(layer->cr);
}

// The fill and the stroke each keep a paint, an opacity and a paint style: one setter body
// per kind of property serves both, told which side's members to set.
struct PaintSide
{
    // Pointers to members: context->state->*side.paint picks the fill's or the stroke's field of
    // whichever state is on top.
    RyGPaintRef RyGContextState::*paint;
    float RyGContextState::*opacity;
    RyGPaintStyle RyGContextState::*style;
};

constexpr PaintSide kFill{&RyGContextState::fill_paint, &RyGContextState::fill_opacity,
                          &RyGContextState::fill_paint_style};
constexpr PaintSide kStroke{&RyGContextState::stroke_paint, &RyGContextState::stroke_opacity,
                            &RyGContextState::stroke_paint_style};

// Opacities are held within 0 to 1, so 1.5 is stored as 1 and -0.2 as 0.
void SetOpacity(RyGContextRef context, const PaintSide &side, float opacity)
{
    if (RyGContextIsValid(context)) context->state->*side.opacity = std::clamp(opacity, 0.0f, 1.0f);
}

void SetPaintStyle(RyGContextRef context, const PaintSide &side, RyGPaintStyle style)
{
    if (RyGContextIsValid(context)) context->state->*side.style = style;
}

// Shares the caller's paint by taking a reference of its own; null means that this side has no
// paint.
void SetPaint(RyGContextRef context, const PaintSide &side, RyGPaintRef paint)
{
    if (!RyGContextIsValid(context)) return;
    RyGPaintRef &slot = context->state->*side.paint;
    // Retained before the old one is released: when both are the same paint and the state holds
    // its last reference, the other order would destroy it before it is stored again.
    RyGPaintRetain(paint);
    RyGPaintRelease(slot);
    slot = paint;
}

// Installs the paint that make builds, or invalidates the context when it cannot be made.
template <typename Make> void SetMadePaint(RyGContextRef context, const PaintSide &side, Make make)
{
    // Checked first, so an invalid context never gets as far as building a paint.
    if (!RyGContextIsValid(context)) return;
    RyGPaintRef paint = nullptr;
    if (!make(paint))
    {
        // The old paint stays in its slot, so the state still holds a proper reference for the
        // later release.
        context->valid = false;
        return;
    }
    // The new paint arrives with a reference that passes straight to the slot, so it is not
    // retained again.
    RyGPaintRef &slot = context->state->*side.paint;
    RyGPaintRelease(slot);
    slot = paint;
}

// Tries the cheapest way first: recolour the state's own paint, then take a spare, then allocate.
// A paint that a saved state also holds must not be recoloured, or the colour would change there
// too; that is why the first way asks for an unshared one.
void SetColor(RyGContextRef context, const PaintSide &side, uint32_t colour)
{
    // A colour change per fill is common: the state's own solid paint takes the new colour
    // rather than a new paint being made for it.
    if (RyGContextIsValid(context) &&
        RyGPaintRecolourUnsharedPacked(context->state->*side.paint, colour))
        return;
    for (RyGPaintRef &spare : context->spare_paints)
        if (RyGContextIsValid(context) && spare != nullptr)
        {
            // Held by nothing but the context: it takes the colour as a new paint would.
            (void)RyGPaintRecolourUnsharedPacked(spare, colour);
            RyGPaintRef &slot = context->state->*side.paint;
            RyGPaintRelease(slot);
            slot = spare;
            // The spare's only reference now belongs to the slot. Were the entry left filled, the
            // state and the context would both release the same paint.
            spare = nullptr;
            return;
        }
    SetMadePaint(context, side,
                 [&](RyGPaintRef &r_paint)
                 { return RyGPaintCreateWithPackedColour(colour, r_paint); });
}

void SetPattern(RyGContextRef context, const PaintSide &side, RyGImageRef image,
                RyGAffineTransform transform, RyGImageFilter filter)
{
    SetMadePaint(context, side,
                 [&](RyGPaintRef &r_paint)
                 { return RyGPaintCreateWithPattern(image, transform, filter, r_paint); });
}

void SetGradient(RyGContextRef context, const PaintSide &side, RyGGradientFunction kind,
                 const float *offsets, const uint32_t *colours, uint32_t count, bool mirror,
                 bool wrap, uint32_t repeats, RyGAffineTransform transform, RyGImageFilter filter)
{
    SetMadePaint(context, side,
                 [&](RyGPaintRef &r_paint)
                 {
                     return RyGPaintCreateWithGradient(kind, offsets, colours, count, mirror, wrap,
                                                       repeats, transform, filter, r_paint);
                 });
}

// Replaces the dashes of a context the caller has already checked. No lengths with a phase other
// than 0 still makes an object, which keeps the phase: after phase 3 and then lengths {4, 2}, the
// second call finds the 3 and the pattern has both.
void SetDashes(RyGContextRef context, float phase, const float *lengths, uint32_t count)
{
    // A solid line from the start needs no pattern object: none draws the same, and the many
    // solid lines set before small fills and strokes then cost no allocation.
    RyGDashesRef dashes = nullptr;
    if (count == 0 && phase == 0)
    {
        RyGDashesRelease(context->state->dashes);
        context->state->dashes = nullptr;
        return;
    }
    if (!RyGDashesCreate(phase, lengths, count, dashes))
    {
        context->valid = false;
        return;
    }
    // The old dashes go only after the new ones are made, because lengths may point into the old
    // object, as it does when only the phase changes.
    RyGDashesRelease(context->state->dashes);
    context->state->dashes = dashes;
}

// Whether the transform moves by whole pixels and does nothing else.
bool IsWholeTranslation(RyGAffineTransform t)
{
    // The scale and skew parts must be exact: a move by (3, -2) passes, while one by 3.5, or any
    // scale other than 1, does not.
    return t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1 && std::floor(t.tx) == t.tx &&
           std::floor(t.ty) == t.ty;
}

// A waiting text clip is held in user coordinates, so it must be applied while the old transform
// is still in force; after the change the same numbers would mean another place.
void SetUserTransform(RyGContextRef context, RyGAffineTransform transform)
{
    RyGContextSettleTextClip(context);
    context->state->user_transform = transform;
    // The result can be ignored here: a transform without an inverse stays in the state, and the
    // clipping functions synchronise again and act on the failure themselves.
    RyGContextSyncTransform(context);
}

cairo_antialias_t Antialias(RyGContextRef context)
{
    return context->state->antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE;
}

// Whether the edge, in device space, lies on a pixel boundary that a 32-bit coordinate holds.
bool IsPixelEdge(double edge)
{
    // NaN fails the comparison with its own floor and an infinity fails the limit, so whatever
    // passes can be cast to int32_t.
    return std::floor(edge) == edge && std::fabs(edge) <= 4194304.0;
}

// Narrows the clip by a rectangle in user space and, where it can be proved, records the resulting
// clip as a box of whole pixels. Otherwise the clip is left marked as not known.
void ClipToUserRect(RyGContextRef context, RyGRectangle rect)
{
    // Read before RyGContextPrepareClip, which marks the clip as clipped and no longer a box.
    // After that call the earlier knowledge would be lost.
    const RyGIntegerBounds *known = RyGContextKnownClip(context);
    RyGIntegerBounds before = known != nullptr ? *known : RyGIntegerBounds{};
    RyGContextPrepareClip(context);
    if (!RyGContextSyncTransform(context))
    {
        // Without an inverse the user space collapses to a line or a point, so the rectangle
        // covers no area and everything is clipped away.
        RyGContextClipToNothing(context);
        return;
    }
    cairo_t *cr = context->layer->cr;
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    RyGCairoSetAntialias(cr, context->layer->sent, Antialias(context));
    RyGCairoSetFillRule(cr, context->layer->sent, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr);
    // A rectangle on whole pixels under a move by whole pixels clips to exactly its pixels.
    RyGAffineTransform total = RyGContextGetTotalTransform(context);
    // Worked out in double, so the sum is not rounded to float before the edge test. A rectangle
    // at (10, 20) of 30 by 40 moved by (5, 5) has edges 15, 25, 45 and 65.
    double x0 = double(rect.x) + total.tx, y0 = double(rect.y) + total.ty;
    double x1 = x0 + rect.width, y1 = y0 + rect.height;
    if (known == nullptr || !IsWholeTranslation(total) || !IsPixelEdge(x0) || !IsPixelEdge(y0) ||
        !IsPixelEdge(x1) || !IsPixelEdge(y1))
        return;
    RyGContextState &state = *context->state;
    state.clip_is_box = true;
    // A negative width or height swaps the edges, which min and max put back in order. The result
    // is cut by the earlier box: edges 15 to 45 within a clip of 0 to 40 leave 15 to 40.
    state.clip_box = RyGIntegerBoundsIntersection(
        before, {int32_t(std::min(x0, x1)), int32_t(std::min(y0, y1)), int32_t(std::max(x0, x1)),
                 int32_t(std::max(y0, y1))});
}

// Clips to the boxes of a region that is already in device pixels. An empty region adds no
// rectangles, and clipping to the empty path shuts out everything. The clip is not recorded as a
// box, even when the region has a single one.
void ClipToDevicePixels(RyGContextRef context, RyGRegionRef region)
{
    RyGContextPrepareClip(context);
    cairo_t *cr = context->layer->cr;
    // The boxes are device coordinates, so the matrix must not move them; RyGContextSyncTransform
    // puts the state's own back at the end.
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    int count;
    const pixman_box32_t *boxes = pixman_region32_rectangles(&region->region, &count);
    for (int i = 0; i < count; i++)
        cairo_rectangle(cr, boxes[i].x1, boxes[i].y1,
                        static_cast<double>(boxes[i].x2) - boxes[i].x1,
                        static_cast<double>(boxes[i].y2) - boxes[i].y1);
    // The edges lie on whole pixels, so there is no partial coverage to work out.
    RyGCairoSetAntialias(cr, context->layer->sent, CAIRO_ANTIALIAS_NONE);
    RyGCairoSetFillRule(cr, context->layer->sent, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr);
    RyGContextSyncTransform(context);
}

bool IsIdentity(RyGAffineTransform t)
{
    return t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1 && t.tx == 0 && t.ty == 0;
}

} // namespace

// Popping comes first because it fills the spare states and spare paints; freeing those earlier
// would leak what the pops add.
RyGContext::~RyGContext()
{
    while (state != nullptr)
        RyGContextPopState(this);
    while (layer != nullptr)
    {
        RyGContextLayer *below = layer->below;
        cairo_destroy(layer->cr);
        RyMemoryDelete(layer);
        layer = below;
    }
    for (RyGPaintRef spare : spare_paints)
        RyGPaintRelease(spare);
    RyGPathRelease(path);
    RyGPathRelease(spare_path);
    while (spare_states != nullptr)
    {
        RyGContextState *next = spare_states->previous;
        RyMemoryDelete(spare_states);
        spare_states = next;
    }
}

// Gives the context an empty path, the spare one if there is one. The current pointer is
// overwritten without a release, so an earlier path must have been given up through
// RyGContextDropPath.
bool RyGContextNewPath(RyGContextRef context)
{
    if (context->spare_path == nullptr) return RyGPathCreateMutable(context->path);
    context->path = context->spare_path;
    context->spare_path = nullptr;
    return true;
}

void RyGContextDropPath(RyGContextRef context)
{
    RyGPathRef path = context->path;
    context->path = nullptr;
    if (path == nullptr) return;
    // A path that someone else holds must not be emptied under them, and there is room for one
    // spare only; in both cases the context just gives up its reference.
    if (context->spare_path != nullptr || path->GetReferences() != 1)
    {
        RyGPathRelease(path);
        return;
    }
    RyGPathEmpty(path);
    context->spare_path = path;
}

RyGAffineTransform RyGContextGetTotalTransform(RyGContextRef context)
{
    return RyGAffineTransformConcat(context->state->base_transform, context->state->user_transform);
}

// Brings the top layer's matrix into line with the state. When the total has no inverse, as with a
// scale of 0, it answers false and Cairo keeps the matrix it had, so callers must not draw or clip
// as though the new one were set.
bool RyGContextSyncTransform(RyGContextRef context)
{
    cairo_matrix_t matrix = RyGAffineTransformToCairoMatrix(RyGContextGetTotalTransform(context));
    // Most draws come under the matrix the last one set; Cairo refuses a matrix that has no
    // inverse, so the one it holds already needs no second look.
    cairo_matrix_t current;
    cairo_get_matrix(context->layer->cr, &current);
    if (matrix.xx == current.xx && matrix.yx == current.yx && matrix.xy == current.xy &&
        matrix.yy == current.yy && matrix.x0 == current.x0 && matrix.y0 == current.y0)
        return true;
    // Inverted as a copy because cairo_matrix_invert works in place. The test comes before
    // cairo_set_matrix, since a matrix without an inverse would put the cairo_t into an error
    // state that it never leaves.
    cairo_matrix_t inverse = matrix;
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return false;
    cairo_set_matrix(context->layer->cr, &matrix);
    return true;
}

void RyGContextForgetSent(RyGContextRef context)
{
    RyGCairoForget(context->layer->sent);
}

// Clipping to an empty path leaves no pixel to draw on until the clip is restored or reset.
void RyGContextClipToNothing(RyGContextRef context)
{
    RyGContextPrepareClip(context);
    cairo_t *cr = context->layer->cr;
    cairo_new_path(cr);
    cairo_clip(cr);
}

// Builds a context that draws on the given surface. cairo_create takes its own reference, so the
// caller keeps its own and still has to drop it.
bool RyGContextCreateWithSurface(cairo_surface_t *surface, RyGContextRef &r_context)
{
    RyGContextRef context;
    if (!RyGObjectCreate(context)) return false;
    RyGContextLayer *layer = nullptr;
    if (!CreateInitialState(context->state) || !RyMemoryNew(layer))
    {
        context->Destroy();
        return false;
    }
    layer->cr = cairo_create(surface);
    // Attached only once it has a cairo_t, because the destructor calls cairo_destroy on each
    // layer's cr. It is attached before the status check, so that a failed cairo_t also belongs to
    // the context when that is destroyed.
    context->layer = layer;
    if (cairo_status(layer->cr) != CAIRO_STATUS_SUCCESS)
    {
        context->Destroy();
        return false;
    }
    r_context = context;
    return true;
}

bool RyGContextCreate(uint32_t width, uint32_t height, bool alpha, RyGContextRef &r_context)
{
    // Cairo takes the size as int; a larger value would turn negative in the cast.
    if (width > INT32_MAX || height > INT32_MAX) return false;
    cairo_surface_t *surface =
        cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
                                   static_cast<int>(width), static_cast<int>(height));
    bool made = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
                RyGContextCreateWithSurface(surface, r_context);
    // Dropped whether or not the context was made: on success the context's cairo_t holds the
    // surface, and on failure Cairo still hands out an error surface that may be destroyed.
    cairo_surface_destroy(surface);
    return made;
}

bool RyGContextCreateWithPixels(uint32_t width, uint32_t height, uint32_t stride, void *pixels,
                                bool alpha, RyGContextRef &r_context)
{
    RyGRaster raster{alpha ? kRyGRasterFormatARGB : kRyGRasterFormatXRGB, width, height, stride,
                     pixels};
    return RyGContextCreateWithRaster(raster, r_context);
}

bool RyGContextCreateWithRaster(const RyGRaster &raster, RyGContextRef &r_context)
{
    cairo_surface_t *surface;
    if (!RyGRasterToSurface(raster, kRyGRasterModeInstall, surface)) return false;
    bool made = RyGContextCreateWithSurface(surface, r_context);
    cairo_surface_destroy(surface);
    return made;
}

RyGContextRef RyGContextRetain(RyGContextRef context)
{
    return RyGObjectRetain(context);
}

void RyGContextRelease(RyGContextRef context)
{
    RyGObjectRelease(context);
}

bool RyGContextIsValid(RyGContextRef context)
{
    return context != nullptr && context->valid;
}

void *RyGContextGetPixels(RyGContextRef context)
{
    cairo_surface_t *surface = BaseSurface(context);
    // Cairo may still hold drawing back, so it is flushed before the memory is handed out. Drawing
    // on a layer above the base is not in these pixels.
    cairo_surface_flush(surface);
    return cairo_image_surface_get_data(surface);
}

void RyGContextFlush(RyGContextRef context)
{
    if (RyGContextIsValid(context)) cairo_surface_flush(BaseSurface(context));
}

uint32_t RyGContextGetWidth(RyGContextRef context)
{
    return static_cast<uint32_t>(cairo_image_surface_get_width(BaseSurface(context)));
}

uint32_t RyGContextGetHeight(RyGContextRef context)
{
    return static_cast<uint32_t>(cairo_image_surface_get_height(BaseSurface(context)));
}

// Asks about the top layer's surface, unlike the width and height, which come from the base.
bool RyGContextIsOpaque(RyGContextRef context)
{
    return cairo_image_surface_get_format(cairo_get_target(context->layer->cr)) ==
           CAIRO_FORMAT_RGB24;
}

RyGAffineTransform RyGContextGetDeviceTransform(RyGContextRef context)
{
    return RyGContextGetTotalTransform(context);
}

// Must run before any change to Cairo's clip. It makes the cairo_save that RyGContextSave put off,
// so that a restore can bring the outer clip back, and it marks the clip as not known. Calling it
// again within the same state makes no second save.
void RyGContextPrepareClip(RyGContextRef context)
{
    RyGContextState &state = *context->state;
    state.clipped = true;
    state.clip_is_box = false;
    if (!state.cairo_save_pending) return;
    state.cairo_save_pending = false;
    cairo_save(context->layer->cr);
    state.saved_layer = context->layer;
    // cairo_restore will also bring back the antialiasing and fill rule, so the record of what was
    // sent is kept as it stood at the save.
    state.saved_sent = context->layer->sent;
}

// Gives one of three answers: the widest bounds when nothing clips, the box when the clip is known
// to be one, or null when its shape is not known. Null therefore does not mean unclipped. The box
// lies in the current state, so the pointer must not be kept beyond it.
const RyGIntegerBounds *RyGContextKnownClip(RyGContextRef context)
{
    static constexpr RyGIntegerBounds kEverything = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    const RyGContextState &state = *context->state;
    if (!state.clipped) return &kEverything;
    return state.clip_is_box ? &state.clip_box : nullptr;
}

void RyGContextSave(RyGContextRef context)
{
    if (!RyGContextIsValid(context)) return;
    // When the push fails the context becomes invalid, so the matching restore does nothing rather
    // than pop an outer state.
    context->valid = RyGContextPushState(context);
    if (!context->valid) return;
    context->state->saved_layer = context->layer;
    context->state->cairo_save_pending = true;
}

void RyGContextRestore(RyGContextRef context)
{
    if (!RyGContextIsValid(context)) return;
    // The bottom state is never popped here; a restore without a save makes the context invalid
    // instead.
    if (context->state->previous == nullptr)
    {
        context->valid = false;
        return;
    }
    const RyGContextState &saved = *context->state;
    // Nothing of this state reached cairo that the state below did not have.
    if (saved.cairo_save_pending)
    {
        RyGContextPopState(context);
        return;
    }
    // Both values are copied out before the pop, which puts this state on the spare list for
    // reuse.
    bool same_layer = saved.saved_layer == context->layer;
    RyGCairoSent sent = saved.saved_sent;
    RyGContextPopState(context);
    cairo_restore(context->layer->cr);
    if (same_layer)
        context->layer->sent = sent;
    else
        RyGContextForgetSent(context);
}

void RyGContextSetFlatness(RyGContextRef context, float flatness)
{
    if (RyGContextIsValid(context)) context->state->flatness = flatness;
}

void RyGContextSetShouldAntialias(RyGContextRef context, bool antialias)
{
    if (RyGContextIsValid(context)) context->state->antialias = antialias;
}

bool RyGContextDrawsWholePixels(RyGContextRef context)
{
    if (!RyGContextIsValid(context) || context->state->antialias) return false;
    return IsWholeTranslation(RyGContextGetTotalTransform(context));
}

void RyGContextSetOpacity(RyGContextRef context, float opacity)
{
    if (RyGContextIsValid(context)) context->state->opacity = std::clamp(opacity, 0.0f, 1.0f);
}

void RyGContextSetBlendMode(RyGContextRef context, RyGBlendMode mode)
{
    if (RyGContextIsValid(context)) context->state->blend_mode = mode;
}

void RyGContextSetFillRule(RyGContextRef context, RyGFillRule rule)
{
    if (RyGContextIsValid(context)) context->state->fill_rule = rule;
}

void RyGContextSetFillOpacity(RyGContextRef context, float opacity)
{
    SetOpacity(context, kFill, opacity);
}

void RyGContextSetFillPaint(RyGContextRef context, RyGPaintRef paint)
{
    SetPaint(context, kFill, paint);
}

void RyGContextSetFillNone(RyGContextRef context)
{
    SetPaint(context, kFill, nullptr);
}

void RyGContextSetFillRGBAColor(RyGContextRef context, float red, float green, float blue,
                                float alpha)
{
    SetColor(context, kFill, RyGPaintPackColour(red, green, blue, alpha));
}

// Each side gets a paint of its own. A single shared one would have two references and could not
// be recoloured in place by the next colour change.
void RyGContextSetFillAndStrokeRGBAColor(RyGContextRef context, float red, float green, float blue,
                                         float alpha)
{
    uint32_t colour = RyGPaintPackColour(red, green, blue, alpha);
    SetColor(context, kFill, colour);
    SetColor(context, kStroke, colour);
}

void RyGContextSetFillPattern(RyGContextRef context, RyGImageRef image,
                              RyGAffineTransform transform, RyGImageFilter filter)
{
    SetPattern(context, kFill, image, transform, filter);
}

void RyGContextSetFillGradient(RyGContextRef context, RyGGradientFunction kind,
                               const float *offsets, const uint32_t *colours, uint32_t count,
                               bool mirror, bool wrap, uint32_t repeats,
                               RyGAffineTransform transform, RyGImageFilter filter)
{
    SetGradient(context, kFill, kind, offsets, colours, count, mirror, wrap, repeats, transform,
                filter);
}

void RyGContextSetFillPaintStyle(RyGContextRef context, RyGPaintStyle style)
{
    SetPaintStyle(context, kFill, style);
}

void RyGContextSetStrokeOpacity(RyGContextRef context, float opacity)
{
    SetOpacity(context, kStroke, opacity);
}

void RyGContextSetStrokePaint(RyGContextRef context, RyGPaintRef paint)
{
    SetPaint(context, kStroke, paint);
}

void RyGContextSetStrokeNone(RyGContextRef context)
{
    SetPaint(context, kStroke, nullptr);
}

void RyGContextSetStrokeRGBAColor(RyGContextRef context, float red, float green, float blue,
                                  float alpha)
{
    SetColor(context, kStroke, RyGPaintPackColour(red, green, blue, alpha));
}

void RyGContextSetStrokePattern(RyGContextRef context, RyGImageRef image,
                                RyGAffineTransform transform, RyGImageFilter filter)
{
    SetPattern(context, kStroke, image, transform, filter);
}

void RyGContextSetStrokeGradient(RyGContextRef context, RyGGradientFunction kind,
                                 const float *offsets, const uint32_t *colours, uint32_t count,
                                 bool mirror, bool wrap, uint32_t repeats,
                                 RyGAffineTransform transform, RyGImageFilter filter)
{
    SetGradient(context, kStroke, kind, offsets, colours, count, mirror, wrap, repeats, transform,
                filter);
}

void RyGContextSetStrokeWidth(RyGContextRef context, float width)
{
    if (RyGContextIsValid(context)) context->state->stroke_width = width;
}

void RyGContextSetStrokeMiterLimit(RyGContextRef context, float limit)
{
    if (RyGContextIsValid(context)) context->state->miter_limit = limit;
}

void RyGContextSetStrokeJoinStyle(RyGContextRef context, RyGJoinStyle style)
{
    if (RyGContextIsValid(context)) context->state->join_style = style;
}

void RyGContextSetStrokeCapStyle(RyGContextRef context, RyGCapStyle style)
{
    if (RyGContextIsValid(context)) context->state->cap_style = style;
}

void RyGContextSetStrokeDashes(RyGContextRef context, float phase, const float *lengths,
                               uint32_t count)
{
    if (RyGContextIsValid(context)) SetDashes(context, phase, lengths, count);
}

void RyGContextSetStrokeDashPhase(RyGContextRef context, float phase)
{
    if (!RyGContextIsValid(context)) return;
    RyGDashesRef old = context->state->dashes;
    // Without dashes this passes no lengths, so a phase of 0 leaves the line solid. The old
    // lengths are read while the old object is still held.
    SetDashes(context, phase, old != nullptr ? old->lengths : nullptr,
              old != nullptr ? old->count : 0);
}

void RyGContextSetStrokeDashLengths(RyGContextRef context, const float *lengths, uint32_t count)
{
    if (!RyGContextIsValid(context)) return;
    RyGDashesRef old = context->state->dashes;
    SetDashes(context, old != nullptr ? old->phase : 0, lengths, count);
}

void RyGContextSetStrokePaintStyle(RyGContextRef context, RyGPaintStyle style)
{
    SetPaintStyle(context, kStroke, style);
}

void RyGContextSetTransform(RyGContextRef context, RyGAffineTransform transform)
{
    if (RyGContextIsValid(context)) SetUserTransform(context, transform);
}

void RyGContextConcatCTM(RyGContextRef context, RyGAffineTransform transform)
{
    if (RyGContextIsValid(context))
        SetUserTransform(context,
                         RyGAffineTransformConcat(context->state->user_transform, transform));
}

void RyGContextRotateCTM(RyGContextRef context, float degrees)
{
    RyGContextConcatCTM(context, RyGAffineTransformMakeRotation(degrees));
}

void RyGContextTranslateCTM(RyGContextRef context, float dx, float dy)
{
    RyGContextConcatCTM(context, RyGAffineTransformMakeTranslation(dx, dy));
}

void RyGContextScaleCTM(RyGContextRef context, float sx, float sy)
{
    RyGContextConcatCTM(context, RyGAffineTransformMakeScale(sx, sy));
}

void RyGContextResetCTM(RyGContextRef context)
{
    if (RyGContextIsValid(context)) SetUserTransform(context, RyGAffineTransformMakeIdentity());
}

void RyGContextClipToRect(RyGContextRef context, RyGRectangle rect)
{
    if (RyGContextIsValid(context)) ClipToUserRect(context, rect);
}

// Under a move by whole pixels the rectangle is only noted in the state, and a second one is
// intersected with it. Cairo learns of it when RyGContextSettleTextClip runs, at the latest before
// the transform changes. Under any other transform it clips at once.
void RyGContextClipTextToRect(RyGContextRef context, RyGRectangle rect)
{
    if (!RyGContextIsValid(context)) return;
    if (!IsWholeTranslation(RyGContextGetTotalTransform(context)))
    {
        ClipToUserRect(context, rect);
        return;
    }
    RyGContextState &state = *context->state;
    state.text_clip = state.has_text_clip ? RyGRectangleIntersection(state.text_clip, rect) : rect;
    state.has_text_clip = true;
}

void RyGContextSettleTextClip(RyGContextRef context)
{
    RyGContextState &state = *context->state;
    if (!state.has_text_clip) return;
    // Cleared before clipping, so the rectangle is applied once only.
    state.has_text_clip = false;
    ClipToUserRect(context, state.text_clip);
}

// Replaces the clip instead of narrowing it, and drops a waiting text clip, which belonged to the
// old one.
void RyGContextSetClipToRect(RyGContextRef context, RyGRectangle rect)
{
    if (!RyGContextIsValid(context)) return;
    context->state->has_text_clip = false;
    // Must come before the reset: the put-off cairo_save has to catch the outer clip, or a restore
    // could not bring it back.
    RyGContextPrepareClip(context);
    cairo_reset_clip(context->layer->cr);
    // Nothing clips now, until the rectangle does.
    context->state->clipped = false;
    ClipToUserRect(context, rect);
}

void RyGContextClipToPath(RyGContextRef context, RyGPathRef path)
{
    if (!RyGContextIsValid(context) || !RyGPathIsValid(path)) return;
    // The matrix must be right before the path is emitted, because Cairo transforms points as they
    // are added.
    if (!RyGContextSyncTransform(context))
    {
        RyGContextClipToNothing(context);
        return;
    }
    RyGContextPrepareClip(context);
    cairo_t *cr = context->layer->cr;
    RyGPathEmit(cr, path);
    RyGCairoSetAntialias(cr, context->layer->sent, Antialias(context));
    RyGCairoSetFillRule(cr, context->layer->sent, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr);
}

void RyGContextClipToDeviceRegion(RyGContextRef context, RyGRegionRef region)
{
    if (RyGContextIsValid(context) && region != nullptr) ClipToDevicePixels(context, region);
}

void RyGContextSetClipToDeviceRegion(RyGContextRef context, RyGRegionRef region)
{
    if (!RyGContextIsValid(context) || region == nullptr) return;
    // Saves the outer clip before the reset; the second call, inside ClipToDevicePixels, finds
    // nothing left to save.
    RyGContextPrepareClip(context);
    cairo_reset_clip(context->layer->cr);
    ClipToDevicePixels(context, region);
}

void RyGContextClipToRegion(RyGContextRef context, RyGRegionRef region)
{
    if (!RyGContextIsValid(context) || region == nullptr) return;
    // The region is in user space. Under the identity it serves as it is; otherwise a transformed
    // copy is made, which belongs to this function and is destroyed after use.
    RyGAffineTransform total = RyGContextGetTotalTransform(context);
    if (IsIdentity(total))
    {
        ClipToDevicePixels(context, region);
        return;
    }
    RyGRegionRef device;
    if (!RyGRegionCopyWithTransform(region, total, device)) return;
    ClipToDevicePixels(context, device);
    RyGRegionDestroy(device);
}

// Takes Cairo's device clip back through the inverse of the total: at a scale of 2, device bounds
// of 100 by 50 give 50 by 25. A text clip still waiting is not counted, since Cairo has not been
// told of it.
RyGRectangle RyGContextGetClipBounds(RyGContextRef context)
{
    RyGAffineTransform total = RyGContextGetTotalTransform(context);
    if (total.a * total.d - total.b * total.c == 0) return RyGRectangle{0, 0, 0, 0};
    RyGAffineTransform inverse = RyGAffineTransformInvert(total);
    // A determinant that is tiny but not 0 passes the test above, yet its inverse can overflow; an
    // empty rectangle is answered rather than infinities or NaN.
    if (!std::isfinite(inverse.a) || !std::isfinite(inverse.b) || !std::isfinite(inverse.c) ||
        !std::isfinite(inverse.d) || !std::isfinite(inverse.tx) || !std::isfinite(inverse.ty))
        return RyGRectangle{0, 0, 0, 0};
    RyGIntegerRectangle device = RyGContextGetDeviceClipBounds(context);
    RyGRectangle rect{static_cast<float>(device.x), static_cast<float>(device.y),
                      static_cast<float>(device.width), static_cast<float>(device.height)};
    return RyGRectangleApplyAffineTransform(rect, inverse);
}

RyGIntegerRectangle RyGContextGetDeviceClipBounds(RyGContextRef context)
{
    // Turns edges into a position and a size: left 10 and right 40 give x 10 and width 30.
    RyGIntegerBounds bounds = RyGCairoGetDeviceClipBounds(context->layer->cr);
    return RyGIntegerRectangle{bounds.left, bounds.top, bounds.right - bounds.left,
                               bounds.bottom - bounds.top};
}
