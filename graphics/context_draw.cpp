#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "graphics/context_internal.h"
#include "graphics/geometry_internal.h"
#include "graphics/image_internal.h"
#include "graphics/legacy_inks.h"
#include "graphics/mask.h"
#include "graphics/mask_colour.h"
#include "graphics/paint_internal.h"
#include "graphics/path_internal.h"
#include "graphics/rectangle_fill.h"

namespace
{

// Everything a fill, stroke or mask draw takes from the state and its paint.
struct DrawSource
{
    RyGPaintSource paint;
    // The colour's alpha byte, or 255 for a shader, times the opacity, truncated.
    uint8_t alpha = 255;
    bool stippled = false;
    cairo_operator_t op = CAIRO_OPERATOR_OVER;
    cairo_antialias_t antialias = CAIRO_ANTIALIAS_NONE;
};

// A draw under a legacy ink: from construction to destruction the draw goes into a group with
// source-over, which is then combined into the layer by the ink.
class LegacyInkDraw
{
  public:
    explicit LegacyInkDraw(RyGContextRef context)
        : m_context(context), m_mode(context->state->blend_mode)
    {
        m_active = RyGLegacyInkApplies(context->layer->cr, m_mode);
        if (!m_active) return;
        cairo_push_group(context->layer->cr);
        context->state->blend_mode = kRyGBlendModeSourceOver;
    }
    ~LegacyInkDraw()
    {
        if (!m_active) return;
        m_context->state->blend_mode = m_mode;
        RyGLegacyInkCompositeGroup(m_context->layer->cr, m_mode, 255);
        RyGContextForgetSent(m_context);
    }
    LegacyInkDraw(const LegacyInkDraw &) = delete;
    LegacyInkDraw &operator=(const LegacyInkDraw &) = delete;

  private:
    RyGContextRef m_context;
    RyGBlendMode m_mode;
    bool m_active;
};

cairo_antialias_t StateAntialias(RyGContextRef context)
{
    return context->state->antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE;
}

bool ApplyPaint(RyGContextRef context, float opacity, RyGPaintRef paint, RyGPaintStyle style,
                DrawSource &r_source)
{
    if (!paint->Apply(context->layer->cr, r_source.paint)) return false;
    r_source.stippled = style == kRyGPaintStyleStippled;
    float base = r_source.paint.shader != nullptr ? 255.0f : float(r_source.paint.colour >> 24);
    r_source.alpha = static_cast<uint8_t>(base * opacity);
    r_source.antialias = StateAntialias(context);
    r_source.op = RyGBlendModeToCairo(context->state->blend_mode);
    return true;
}

void SetSource(cairo_t *cr, RyGCairoSent &x_sent, const DrawSource &source)
{
    if (source.paint.shader != nullptr)
    {
        cairo_set_source(cr, source.paint.shader);
        RyGCairoForgetSource(x_sent);
        return;
    }
    RyGCairoSetSourceColour(cr, x_sent,
                            (source.paint.colour & 0xFFFFFFu) | uint32_t{source.alpha} << 24);
}

// The alpha still to apply when the source is set: a shader's, since a colour carries its own.
double ShaderAlpha(const DrawSource &source)
{
    return source.paint.shader != nullptr ? source.alpha / 255.0 : 1.0;
}

cairo_fill_rule_t FillRule(RyGContextRef context)
{
    return context->state->fill_rule != kRyGFillRuleNonZero ? CAIRO_FILL_RULE_EVEN_ODD
                                                            : CAIRO_FILL_RULE_WINDING;
}

// Whether no subpath of the path has two segments to join: each is a move and at most one
// line, never closed.
bool HasNoJoins(RyGPathRef path)
{
    uint32_t lines = 0;
    for (uint32_t i = 0; i < path->command_count; i++)
        if (path->commands[i] == kRyGPathCommandMoveTo)
            lines = 0;
        else if (path->commands[i] != kRyGPathCommandLineTo || ++lines > 1)
            return false;
    return true;
}

// Sets the dash pattern, or none; false when the pattern cannot be used.
bool ApplyDashes(cairo_t *cr, RyGCairoSent &x_sent, RyGDashesRef dashes)
{
    if (dashes != nullptr && dashes->count != 0)
    {
        x_sent.known &= static_cast<uint16_t>(~RyGCairoSent::kSolid);
        return RyGDashesApply(dashes, cr);
    }
    if ((x_sent.known & RyGCairoSent::kSolid) != 0) return true;
    x_sent.known |= RyGCairoSent::kSolid;
    return RyGDashesApply(dashes, cr);
}

// Whether the source sets every pixel it covers to its colour: opaque and drawn over or in
// place of what lies below, without a stipple.
bool IsOpaqueOver(const DrawSource &source)
{
    return source.paint.shader == nullptr && source.alpha == 255 && !source.stippled &&
           (source.op == CAIRO_OPERATOR_OVER || source.op == CAIRO_OPERATOR_SOURCE);
}

cairo_line_cap_t CapOfState(const RyGContextState &state)
{
    switch (state.cap_style)
    {
    case kRyGCapStyleRound:
        return CAIRO_LINE_CAP_ROUND;
    case kRyGCapStyleSquare:
        return CAIRO_LINE_CAP_SQUARE;
    default:
        return CAIRO_LINE_CAP_BUTT;
    }
}

void SetStrokeStyle(RyGContextRef context, cairo_t *cr, RyGCairoSent &x_sent, RyGPathRef path)
{
    const RyGContextState &state = *context->state;
    RyGCairoSetLineWidth(cr, x_sent, state.stroke_width > 0 ? state.stroke_width : 1);
    // A solid line without joins draws the same under any miter limit, and the back end
    // strokes straight lines its quick way only under one that keeps right-angled miters.
    // Dashes are left alone: the quick way cuts the tiniest of them differently.
    double limit = state.miter_limit >= 0 ? state.miter_limit : 4;
    bool solid = state.dashes == nullptr || state.dashes->count == 0;
    RyGCairoSetMiterLimit(cr, x_sent, limit < 10 && solid && HasNoJoins(path) ? 10 : limit);
    switch (state.join_style)
    {
    case kRyGJoinStyleBevel:
        RyGCairoSetLineJoin(cr, x_sent, CAIRO_LINE_JOIN_BEVEL);
        break;
    case kRyGJoinStyleRound:
        RyGCairoSetLineJoin(cr, x_sent, CAIRO_LINE_JOIN_ROUND);
        break;
    default:
        RyGCairoSetLineJoin(cr, x_sent, CAIRO_LINE_JOIN_MITER);
        break;
    }
    RyGCairoSetLineCap(cr, x_sent, CapOfState(state));
}

// A stroke without a positive width is a hairline: one device pixel wide whatever the
// transform. The pen is taken in the space current at stroke time, so it becomes the
// device's once the path has been emitted.
void StrokeInPenSpace(RyGContextRef context, cairo_t *cr)
{
    if (context->state->stroke_width > 0)
    {
        cairo_stroke(cr);
        return;
    }
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    // A translation leaves the pen as it is: under a plain offset, the common case on screen,
    // the pen is the device's already.
    if (saved.xx == 1 && saved.yy == 1 && saved.xy == 0 && saved.yx == 0)
    {
        cairo_stroke(cr);
        return;
    }
    cairo_identity_matrix(cr);
    cairo_stroke(cr);
    cairo_set_matrix(cr, &saved);
}

void StrokeExtentsInPenSpace(RyGContextRef context, cairo_t *cr, double &x1, double &y1, double &x2,
                             double &y2)
{
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    if (context->state->stroke_width <= 0) cairo_identity_matrix(cr);
    cairo_stroke_extents(cr, &x1, &y1, &x2, &y2);
    cairo_set_matrix(cr, &saved);
}

RyGIntegerBounds RoundOut(double left, double top, double right, double bottom)
{
    return RyGIntegerBounds{RyGSaturateToInt(std::floor(left)), RyGSaturateToInt(std::floor(top)),
                            RyGSaturateToInt(std::ceil(right)),
                            RyGSaturateToInt(std::ceil(bottom))};
}

RyGIntegerBounds DeviceBoundsOfRectangle(RyGRectangle rect, RyGAffineTransform total)
{
    RyGRectangle mapped = RyGRectangleApplyAffineTransform(rect, total);
    return RoundOut(mapped.x, mapped.y, mapped.x + mapped.width, mapped.y + mapped.height);
}

constexpr uint32_t kNoColour = 0;

bool StatusOk(cairo_t *cr)
{
    return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

// Draws through a coverage mask that keeps only one checkerboard colour of the covered
// pixels, the phase following the mask's own top-left corner. The mask covers the shape's
// device bounds, cut to the clip when clip_bounds is set. The coverage callback draws the
// shape's coverage on the mask's cairo context, whose transform is the drawing transform.
template <typename Coverage>
bool DrawStippled(RyGContextRef context, const DrawSource &source, RyGIntegerBounds bounds,
                  bool clip_bounds, Coverage coverage)
{
    cairo_t *cr = context->layer->cr;
    if (clip_bounds) bounds = RyGIntegerBoundsIntersection(bounds, RyGCairoGetDeviceClipBounds(cr));
    int64_t width = int64_t{bounds.right} - bounds.left;
    int64_t height = int64_t{bounds.bottom} - bounds.top;
    if (width <= 0 || height <= 0) return true;
    if (width > INT32_MAX || height > INT32_MAX) return false;
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(width),
                                                          static_cast<int>(height));
    cairo_t *mask_cr = cairo_create(surface);
    bool done = StatusOk(mask_cr);
    if (done)
    {
        cairo_translate(mask_cr, -bounds.left, -bounds.top);
        cairo_matrix_t matrix;
        cairo_get_matrix(cr, &matrix);
        cairo_transform(mask_cr, &matrix);
        cairo_set_antialias(mask_cr, source.antialias);
        coverage(mask_cr);
        cairo_surface_flush(surface);
        done = StatusOk(mask_cr);
    }
    RyGMask covered{}, stippled{};
    if (done)
    {
        covered.pixels = cairo_image_surface_get_data(surface);
        covered.left = bounds.left;
        covered.top = bounds.top;
        covered.right = bounds.right;
        covered.bottom = bounds.bottom;
        covered.row_bytes = static_cast<uint32_t>(cairo_image_surface_get_stride(surface));
        covered.format = kRyGMaskFormatAlpha8;
        done = RyGStippleFilterMask(covered, stippled);
    }
    if (done)
    {
        // A shader's alpha goes into the mask, a colour carries its own.
        uint8_t on = source.paint.shader != nullptr ? source.alpha : 255;
        for (int64_t y = 0; y < height; y++)
        {
            const uint8_t *from = stippled.pixels + y * width;
            uint8_t *to = covered.pixels + y * covered.row_bytes;
            for (int64_t x = 0; x < width; x++)
                to[x] = from[x] != 0 ? on : 0;
        }
        std::free(stippled.pixels);
        cairo_surface_mark_dirty(surface);
        SetSource(cr, context->layer->sent, source);
        RyGCairoSetOperator(cr, context->layer->sent, source.op);
        cairo_identity_matrix(cr);
        cairo_mask_surface(cr, surface, bounds.left, bounds.top);
        RyGContextSyncTransform(context);
        done = StatusOk(cr);
    }
    cairo_destroy(mask_cr);
    cairo_surface_destroy(surface);
    return done;
}

// A stipple of an opaque colour without smoothing, drawn over what lies below, is the colour on
// every other pixel the path covers: the path is filled at once through a two-pixel
// checkerboard in device space whose phase is that of the mask the general way would make.
// False, with nothing drawn, for any other stipple.
bool FillStippledDirectly(RyGContextRef context, const DrawSource &source, RyGIntegerBounds bounds,
                          RyGPathRef path)
{
    if (source.paint.shader != nullptr || source.alpha != 255 ||
        source.antialias != CAIRO_ANTIALIAS_NONE || source.op != CAIRO_OPERATOR_OVER)
        return false;
    cairo_t *cr = context->layer->cr;
    bounds = RyGIntegerBoundsIntersection(bounds, RyGCairoGetDeviceClipBounds(cr));
    if (int64_t{bounds.right} - bounds.left <= 0 || int64_t{bounds.bottom} - bounds.top <= 0)
        return true;
    cairo_surface_t *tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2);
    if (cairo_surface_status(tile) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(tile);
        return false;
    }
    // The mask's corner pixel is dropped, its neighbours kept: the colour opaque, premultiplied
    // is itself.
    cairo_surface_flush(tile);
    auto *texels = reinterpret_cast<uint8_t *>(cairo_image_surface_get_data(tile));
    int stride = cairo_image_surface_get_stride(tile);
    uint32_t colour = source.paint.colour | 0xFF000000u;
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 2; x++)
            std::memcpy(texels + y * stride + x * 4, (x + y) % 2 == 1 ? &colour : &kNoColour, 4);
    cairo_surface_mark_dirty(tile);
    cairo_pattern_t *checker = cairo_pattern_create_for_surface(tile);
    cairo_surface_destroy(tile);
    cairo_pattern_set_extend(checker, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(checker, CAIRO_FILTER_NEAREST);
    // The pattern's space is the device's moved to the mask's corner.
    cairo_matrix_t matrix, corner;
    cairo_get_matrix(cr, &matrix);
    cairo_matrix_init_translate(&corner, -double(bounds.left), -double(bounds.top));
    cairo_matrix_multiply(&matrix, &matrix, &corner);
    cairo_pattern_set_matrix(checker, &matrix);
    RyGCairoSent &sent = context->layer->sent;
    cairo_set_source(cr, checker);
    RyGCairoForgetSource(sent);
    cairo_pattern_destroy(checker);
    RyGCairoSetOperator(cr, sent, CAIRO_OPERATOR_OVER);
    RyGCairoSetAntialias(cr, sent, CAIRO_ANTIALIAS_NONE);
    RyGPathEmit(cr, path);
    RyGCairoSetFillRule(cr, sent, FillRule(context));
    cairo_fill(cr);
    return true;
}

// Fills the path now on cr with the source: a plain fill where the back end's result is the
// library's, otherwise a paint confined to the shape by a clip.
void FillCurrentPath(cairo_t *cr, RyGCairoSent &x_sent, const DrawSource &source)
{
    SetSource(cr, x_sent, source);
    RyGCairoSetOperator(cr, x_sent, source.op);
    RyGCairoSetAntialias(cr, x_sent, source.antialias);
    if (ShaderAlpha(source) == 1.0 && !RyGCairoOperatorIsUnbounded(source.op))
    {
        cairo_fill(cr);
        return;
    }
    cairo_save(cr);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, ShaderAlpha(source));
    cairo_restore(cr);
    RyGCairoForget(x_sent);
}

bool ApplyFillPaint(RyGContextRef context, DrawSource &r_source)
{
    const RyGContextState &state = *context->state;
    return ApplyPaint(context, state.fill_opacity, state.fill_paint, state.fill_paint_style,
                      r_source);
}

// Ensures a current path, as every path-building call on a context does first.
bool BeginPathStep(RyGContextRef context)
{
    if (!RyGContextIsValid(context)) return false;
    if (context->path == nullptr) context->valid = RyGContextNewPath(context);
    return context->valid;
}

void EndPathStep(RyGContextRef context)
{
    context->valid = RyGPathIsValid(context->path);
}

template <typename Draw> void UseCurrentPath(RyGContextRef context, Draw draw)
{
    if (!RyGContextIsValid(context) || context->path == nullptr) return;
    bool done = draw(context->path);
    if (done) RyGContextDropPath(context);
    context->valid = done;
}

struct ImageDraw
{
    cairo_surface_t *surface;
    int width;
    int height;
    bool alpha_only;
    cairo_filter_t filter;
    cairo_antialias_t antialias;
};

// Whether drawing source onto destination under the transform maps pixels one to one, so
// that no filtering is wanted.
bool IsPixelExact(RyGAffineTransform total, RyGRectangle source, RyGRectangle destination)
{
    RyGAffineTransform m =
        RyGAffineTransformConcat(total, RyGAffineTransformFromRectangles(source, destination));
    if (m.b != 0 || m.c != 0) return false;
    if (m.a == 1 && m.d == 1) return true;
    RyGRectangle mapped = RyGRectangleApplyAffineTransform(source, m);
    float left = std::floor(mapped.x + 0.5f), right = std::floor(mapped.x + mapped.width + 0.5f);
    float top = std::floor(mapped.y + 0.5f), bottom = std::floor(mapped.y + mapped.height + 0.5f);
    return right - left == source.width && bottom - top == source.height;
}

// The sampling of an image draw: unfiltered when pixels map one to one, otherwise by the
// filter (values beyond the known ones leave the draw unfiltered at the given antialiasing).
void ChooseSampling(RyGAffineTransform total, RyGRectangle source, RyGRectangle destination,
                    RyGImageFilter filter, ImageDraw &x_draw)
{
    if (IsPixelExact(total, source, destination)) filter = kRyGImageFilterNone;
    switch (filter)
    {
    case kRyGImageFilterNone:
    case kRyGImageFilterLow:
        x_draw.antialias = CAIRO_ANTIALIAS_NONE;
        x_draw.filter = RyGImageFilterToCairo(filter);
        break;
    case kRyGImageFilterMedium:
    case kRyGImageFilterHigh:
        x_draw.antialias = CAIRO_ANTIALIAS_DEFAULT;
        x_draw.filter = RyGImageFilterToCairo(filter);
        break;
    default:
        x_draw.filter = CAIRO_FILTER_NEAREST;
        break;
    }
}

// A pattern that samples only inside the source rectangle of the image, mapped onto the
// destination: the pixels around the rectangle never bleed in.
cairo_pattern_t *CreateStrictPattern(const ImageDraw &draw, RyGRectangle source,
                                     RyGRectangle destination)
{
    double left = std::max(0.0, std::floor(double(source.x)));
    double top = std::max(0.0, std::floor(double(source.y)));
    double right = std::min(double(draw.width), std::ceil(double(source.x) + source.width));
    double bottom = std::min(double(draw.height), std::ceil(double(source.y) + source.height));
    if (!(right > left && bottom > top)) return nullptr;
    // The whole image needs no part of itself to keep its neighbours out.
    bool whole = left == 0 && top == 0 && right == draw.width && bottom == draw.height;
    cairo_surface_t *part = whole ? cairo_surface_reference(draw.surface)
                                  : cairo_surface_create_for_rectangle(draw.surface, left, top,
                                                                       right - left, bottom - top);
    cairo_pattern_t *pattern = cairo_pattern_create_for_surface(part);
    cairo_surface_destroy(part);
    RyGAffineTransform to_source = RyGAffineTransformFromRectangles(destination, source);
    cairo_matrix_t matrix = RyGAffineTransformToCairoMatrix(to_source);
    matrix.x0 -= left;
    matrix.y0 -= top;
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, draw.filter);
    return pattern;
}

// Whether the source is whole pixels of the image that land, unscaled, on whole device pixels:
// its pattern then covers just the destination, and nothing outside needs clipping away.
bool IsWholePixelCopy(RyGAffineTransform total, const ImageDraw &draw, RyGRectangle source,
                      RyGRectangle destination)
{
    if (source.width != destination.width || source.height != destination.height) return false;
    RyGAffineTransform m =
        RyGAffineTransformConcat(total, RyGAffineTransformFromRectangles(source, destination));
    auto integral = [](float v) { return v == std::floor(v); };
    return m.a == 1 && m.d == 1 && m.b == 0 && m.c == 0 && integral(m.tx) && integral(m.ty) &&
           integral(source.x) && integral(source.y) && integral(source.width) &&
           integral(source.height) && source.x >= 0 && source.y >= 0 &&
           source.x + source.width <= draw.width && source.y + source.height <= draw.height;
}

// Draws one source rectangle of the image into one destination rectangle.
bool DrawPiece(RyGContextRef context, const ImageDraw &draw, DrawSource *mask_source,
               RyGRectangle source, RyGRectangle destination)
{
    if (source.width <= 0 || source.height <= 0 || destination.width == 0 ||
        destination.height == 0)
        return true;
    // An opaque colour through a mask laid one to one is written straight into the pixels.
    if (mask_source != nullptr && !mask_source->stippled && mask_source->paint.shader == nullptr &&
        mask_source->alpha == 255 && mask_source->op == CAIRO_OPERATOR_OVER &&
        IsWholePixelCopy(RyGContextGetTotalTransform(context), draw, source, destination) &&
        RyGMaskColourDirectly(context->layer->cr, draw.surface,
                              {int32_t(source.x), int32_t(source.y), int32_t(source.width),
                               int32_t(source.height), destination.x, destination.y},
                              mask_source->paint.colour))
        return true;
    cairo_pattern_t *pattern = CreateStrictPattern(draw, source, destination);
    if (pattern == nullptr) return true;
    cairo_t *cr = context->layer->cr;
    bool done = cairo_pattern_status(pattern) == CAIRO_STATUS_SUCCESS;
    auto outline = [&](cairo_t *target)
    {
        cairo_new_path(target);
        cairo_rectangle(target, destination.x, destination.y, destination.width,
                        destination.height);
    };
    if (done && mask_source == nullptr)
    {
        // A colour image with the state's opacity and blend mode.
        uint8_t alpha = static_cast<uint8_t>(context->state->opacity * 255);
        cairo_operator_t op = RyGBlendModeToCairo(context->state->blend_mode);
        RyGCairoSent &sent = context->layer->sent;
        outline(cr);
        cairo_set_source(cr, pattern);
        RyGCairoForgetSource(sent);
        RyGCairoSetOperator(cr, sent, op);
        RyGCairoSetAntialias(cr, sent, draw.antialias);
        if (alpha == 255 && !RyGCairoOperatorIsUnbounded(op))
            cairo_fill(cr);
        else
        {
            cairo_save(cr);
            cairo_clip(cr);
            cairo_paint_with_alpha(cr, alpha / 255.0);
            cairo_restore(cr);
            RyGCairoForget(sent);
        }
        done = StatusOk(cr);
    }
    else if (done && mask_source->stippled)
    {
        RyGIntegerBounds bounds =
            DeviceBoundsOfRectangle(destination, RyGContextGetTotalTransform(context));
        bool translate_only =
            IsPixelExact(RyGContextGetTotalTransform(context), source, destination) &&
            source.width == destination.width && source.height == destination.height;
        done = DrawStippled(context, *mask_source, bounds, !translate_only,
                            [&](cairo_t *mcr)
                            {
                                outline(mcr);
                                cairo_clip(mcr);
                                cairo_set_source(mcr, pattern);
                                cairo_paint(mcr);
                            });
    }
    else if (done && ShaderAlpha(*mask_source) == 1.0 &&
             !RyGCairoOperatorIsUnbounded(mask_source->op) &&
             IsWholePixelCopy(RyGContextGetTotalTransform(context), draw, source, destination))
    {
        // The mask is nothing beyond the destination, so it lays itself there unclipped.
        RyGCairoSent &sent = context->layer->sent;
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_NONE);
        RyGCairoSetOperator(cr, sent, mask_source->op);
        SetSource(cr, sent, *mask_source);
        cairo_mask(cr, pattern);
        done = StatusOk(cr);
    }
    else if (done)
    {
        // An alpha-only image is a mask painted with the fill paint.
        RyGCairoSent &sent = context->layer->sent;
        outline(cr);
        RyGCairoSetAntialias(cr, sent, draw.antialias);
        cairo_save(cr);
        cairo_clip(cr);
        cairo_set_operator(cr, mask_source->op);
        double alpha = ShaderAlpha(*mask_source);
        if (alpha != 1.0)
        {
            cairo_push_group(cr);
            SetSource(cr, sent, *mask_source);
            cairo_mask(cr, pattern);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, alpha);
        }
        else
        {
            SetSource(cr, sent, *mask_source);
            cairo_mask(cr, pattern);
        }
        cairo_restore(cr);
        RyGCairoForget(sent);
        done = StatusOk(cr);
    }
    cairo_pattern_destroy(pattern);
    return done;
}

// Corners keep their size and edges stretch in one direction; when the destination is
// smaller than the corners, they shrink in proportion.
void SliceAxis(float origin, float length, float first, float second, float total,
               float r_source[4], float r_destination[4])
{
    r_source[0] = 0;
    r_source[1] = first;
    r_source[2] = second;
    r_source[3] = total;
    float fixed = first + (total - second);
    r_destination[0] = origin;
    r_destination[3] = origin + length;
    if (length >= fixed)
    {
        r_destination[1] = origin + first;
        r_destination[2] = origin + length - (total - second);
    }
    else
    {
        float scale = length / fixed;
        r_destination[1] = r_destination[2] = origin + first * scale;
    }
}

// Draws a surface whole, by a source rectangle or nine-sliced by a centre rectangle.
bool DrawSurface(RyGContextRef context, cairo_surface_t *surface, const RyGRectangle *centre,
                 const RyGRectangle *source, RyGRectangle destination, RyGImageFilter filter)
{
    ImageDraw draw;
    draw.surface = surface;
    draw.width = cairo_image_surface_get_width(surface);
    draw.height = cairo_image_surface_get_height(surface);
    draw.alpha_only = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8;
    draw.antialias = CAIRO_ANTIALIAS_NONE;
    draw.filter = CAIRO_FILTER_NEAREST;

    LegacyInkDraw legacy(context);
    DrawSource mask_source;
    if (draw.alpha_only)
    {
        if (context->state->fill_paint == nullptr) return true;
        if (!RyGContextSyncTransform(context)) return true;
        if (!ApplyFillPaint(context, mask_source)) return false;
        draw.antialias = mask_source.antialias;
    }
    else if (!RyGContextSyncTransform(context))
        return true;

    RyGRectangle whole{0, 0, float(draw.width), float(draw.height)};
    RyGRectangle s = source != nullptr ? *source : whole;
    ChooseSampling(RyGContextGetTotalTransform(context), s, destination, filter, draw);
    DrawSource *masking = draw.alpha_only ? &mask_source : nullptr;

    if (centre != nullptr)
    {
        float left = std::ceil(centre->x), top = std::ceil(centre->y);
        float right = std::floor(centre->x + centre->width);
        float bottom = std::floor(centre->y + centre->height);
        bool usable = left < right && top < bottom && left >= 0 && top >= 0 &&
                      right <= draw.width && bottom <= draw.height;
        if (usable)
        {
            float sx[4], sy[4], dx[4], dy[4];
            SliceAxis(destination.x, destination.width, left, right, float(draw.width), sx, dx);
            SliceAxis(destination.y, destination.height, top, bottom, float(draw.height), sy, dy);
            for (int j = 0; j < 3; j++)
                for (int i = 0; i < 3; i++)
                    if (!DrawPiece(
                            context, draw, masking,
                            RyGRectangle{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]},
                            RyGRectangle{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]}))
                        return false;
            return true;
        }
    }
    return DrawPiece(context, draw, masking, s, destination);
}

template <typename Step> void PathStep(RyGContextRef context, Step step)
{
    if (!BeginPathStep(context)) return;
    step(context->path);
    EndPathStep(context);
}

} // namespace

bool RyGContextDrawWithFill(RyGContextRef context, void (*draw)(cairo_t *cr, void *data),
                            void *data)
{
    LegacyInkDraw legacy(context);
    DrawSource source;
    if (!ApplyFillPaint(context, source)) return false;
    cairo_t *cr = context->layer->cr;
    RyGCairoSent &sent = context->layer->sent;
    if (ShaderAlpha(source) == 1.0 && !RyGCairoOperatorIsUnbounded(source.op))
    {
        // Drawn in place: the draws set their font in full each time, and one that clips
        // saves and restores round its clip itself.
        RyGCairoSetOperator(cr, sent, source.op);
        SetSource(cr, sent, source);
        draw(cr, data);
        return StatusOk(cr);
    }
    // The restore below puts back what had been sent before the save.
    RyGCairoSent before = sent;
    cairo_save(cr);
    cairo_set_operator(cr, source.op);
    cairo_push_group(cr);
    SetSource(cr, sent, source);
    draw(cr, data);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, ShaderAlpha(source));
    cairo_restore(cr);
    sent = before;
    return StatusOk(cr);
}

void RyGContextBeginPath(RyGContextRef context)
{
    if (!RyGContextIsValid(context)) return;
    if (context->path != nullptr)
    {
        context->valid = false;
        return;
    }
    context->valid = RyGContextNewPath(context);
}

bool RyGContextCopyPath(RyGContextRef context, RyGPathRef &r_path)
{
    if (!RyGContextIsValid(context)) return false;
    context->valid = RyGPathCopy(context->path, r_path);
    return context->valid;
}

void RyGContextAddRectangle(RyGContextRef context, RyGRectangle rect)
{
    PathStep(context, [&](RyGPathRef path) { RyGPathAddRectangle(path, rect); });
}

void RyGContextAddRectangles(RyGContextRef context, const RyGRectangle *rects, uint32_t count)
{
    PathStep(context, [&](RyGPathRef path) { RyGPathAddRectangles(path, rects, count); });
}

void RyGContextAddRoundedRectangle(RyGContextRef context, RyGRectangle rect, RyGSize radii)
{
    PathStep(context, [&](RyGPathRef path) { RyGPathAddRoundedRectangle(path, rect, radii); });
}

void RyGContextAddEllipse(RyGContextRef context, RyGPoint centre, RyGSize radii, float rotation)
{
    PathStep(context, [&](RyGPathRef path) { RyGPathAddEllipse(path, centre, radii, rotation); });
}

void RyGContextAddArc(RyGContextRef context, RyGPoint centre, RyGSize radii, float rotation,
                      float start, float end)
{
    PathStep(context,
             [&](RyGPathRef path) { RyGPathAddArc(path, centre, radii, rotation, start, end); });
}

void RyGContextAddSector(RyGContextRef context, RyGPoint centre, RyGSize radii, float rotation,
                         float start, float end)
{
    PathStep(context,
             [&](RyGPathRef path) { RyGPathAddSector(path, centre, radii, rotation, start, end); });
}

void RyGContextAddSegment(RyGContextRef context, RyGPoint centre, RyGSize radii, float rotation,
                          float start, float end)
{
    PathStep(context, [&](RyGPathRef path)
             { RyGPathAddSegment(path, centre, radii, rotation, start, end); });
}

void RyGContextAddLine(RyGContextRef context, RyGPoint from, RyGPoint to)
{
    PathStep(context, [&](RyGPathRef path) { RyGPathAddLine(path, from, to); });
}

void RyGContextAddPolygon(RyGContextRef context, const RyGPoint *points, uint32_t count)
{
    PathStep(context, [&](RyGPathRef path) { RyGPathAddPolygon(path, points, count); });
}

void RyGContextAddPolyline(RyGContextRef context, const RyGPoint *points, uint32_t count)
{
    PathStep(context, [&](RyGPathRef path) { RyGPathAddPolyline(path, points, count); });
}

void RyGContextAddPoint(RyGContextRef context, RyGPoint point)
{
    PathStep(context,
             [&](RyGPathRef path) {
                 RyGPathAddRectangle(path, RyGRectangle{point.x, point.y, 0.25f, 0.25f});
             });
}

void RyGContextAddPath(RyGContextRef context, RyGPathRef other)
{
    PathStep(context, [&](RyGPathRef path) { RyGPathAddPath(path, other); });
}

void RyGContextMoveTo(RyGContextRef context, RyGPoint point)
{
    PathStep(context, [&](RyGPathRef path) { RyGPathMoveTo(path, point); });
}

void RyGContextLineTo(RyGContextRef context, RyGPoint point)
{
    PathStep(context, [&](RyGPathRef path) { RyGPathLineTo(path, point); });
}

void RyGContextQuadraticTo(RyGContextRef context, RyGPoint control, RyGPoint end)
{
    PathStep(context, [&](RyGPathRef path) { RyGPathQuadraticTo(path, control, end); });
}

void RyGContextCubicTo(RyGContextRef context, RyGPoint control1, RyGPoint control2, RyGPoint end)
{
    PathStep(context, [&](RyGPathRef path) { RyGPathCubicTo(path, control1, control2, end); });
}

void RyGContextCloseSubpath(RyGContextRef context)
{
    PathStep(context, [&](RyGPathRef path) { RyGPathCloseSubpath(path); });
}

void RyGContextArcTo(RyGContextRef context, RyGSize radii, float rotation, bool large_arc,
                     bool sweep, RyGPoint end)
{
    PathStep(context,
             [&](RyGPathRef path) { RyGPathArcTo(path, radii, rotation, large_arc, sweep, end); });
}

void RyGContextFill(RyGContextRef context)
{
    UseCurrentPath(context, [&](RyGPathRef path) { return RyGContextFillPath(context, path); });
}

void RyGContextStroke(RyGContextRef context)
{
    UseCurrentPath(context, [&](RyGPathRef path) { return RyGContextStrokePath(context, path); });
}

// Adding a whole path to an empty current path copies it point for point, so a path drawn
// alone is drawn as it is, sparing the copy.
template <typename Draw> void AddPathAndUse(RyGContextRef context, RyGPathRef path, Draw draw)
{
    bool alone = context->path == nullptr || RyGPathIsEmpty(context->path);
    if (!alone || !RyGPathIsValid(path))
    {
        RyGContextAddPath(context, path);
        UseCurrentPath(context, draw);
        return;
    }
    if (!RyGContextIsValid(context)) return;
    bool done = draw(path);
    if (done) RyGContextDropPath(context);
    context->valid = done;
}

void RyGContextAddPathAndFill(RyGContextRef context, RyGPathRef path)
{
    AddPathAndUse(context, path, [&](RyGPathRef p) { return RyGContextFillPath(context, p); });
}

void RyGContextAddPathAndStroke(RyGContextRef context, RyGPathRef path)
{
    AddPathAndUse(context, path, [&](RyGPathRef p) { return RyGContextStrokePath(context, p); });
}

void RyGContextFillAndStroke(RyGContextRef context)
{
    if (!RyGContextIsValid(context) || context->path == nullptr) return;
    bool done =
        RyGContextFillPath(context, context->path) && RyGContextStrokePath(context, context->path);
    RyGContextDropPath(context);
    context->valid = done;
}

void RyGContextClip(RyGContextRef context)
{
    if (!RyGContextIsValid(context) || context->path == nullptr) return;
    RyGContextPrepareClip(context);
    cairo_t *cr = context->layer->cr;
    if (RyGContextSyncTransform(context))
    {
        RyGPathEmit(cr, context->path);
        RyGCairoSetFillRule(cr, context->layer->sent, FillRule(context));
        RyGCairoSetAntialias(cr, context->layer->sent, StateAntialias(context));
        cairo_clip(cr);
    }
    else
        RyGContextClipToNothing(context);
    RyGContextDropPath(context);
}

bool RyGContextFillPath(RyGContextRef context, RyGPathRef path)
{
    if (path == nullptr) return false;
    if (context->state->fill_paint == nullptr || !RyGContextSyncTransform(context)) return true;
    LegacyInkDraw legacy(context);
    DrawSource source;
    if (!ApplyFillPaint(context, source)) return false;
    cairo_t *cr = context->layer->cr;
    if (source.stippled)
    {
        // The device bounds of the path's points, as the transformed outline holds them.
        RyGAffineTransform total = RyGContextGetTotalTransform(context);
        RyGIntegerBounds device{0, 0, 0, 0};
        for (uint32_t i = 0; i < path->point_count; i++)
        {
            RyGPoint p = RyGPointApplyAffineTransform(path->points[i], total);
            RyGIntegerBounds point = RoundOut(p.x, p.y, p.x, p.y);
            device = i == 0 ? point : RyGIntegerBoundsUnion(device, point);
        }
        cairo_fill_rule_t rule = FillRule(context);
        if (FillStippledDirectly(context, source, device, path)) return StatusOk(cr);
        return DrawStippled(context, source, device, true,
                            [&](cairo_t *mcr)
                            {
                                RyGPathEmit(mcr, path);
                                cairo_set_fill_rule(mcr, rule);
                                cairo_fill(mcr);
                            });
    }
    // An opaque colour drawn over what lies below sets the pixels it covers to itself.
    if (IsOpaqueOver(source) &&
        RyGFillRectanglesDirectly(cr, path, FillRule(context), source.paint.colour,
                                  source.antialias != CAIRO_ANTIALIAS_NONE,
                                  RyGContextKnownClip(context)))
        return true;
    RyGPathEmit(cr, path);
    RyGCairoSetFillRule(cr, context->layer->sent, FillRule(context));
    FillCurrentPath(cr, context->layer->sent, source);
    return StatusOk(cr);
}

bool RyGContextStrokePath(RyGContextRef context, RyGPathRef path)
{
    if (path == nullptr) return false;
    if (context->state->stroke_paint == nullptr || !RyGContextSyncTransform(context)) return true;
    LegacyInkDraw legacy(context);
    const RyGContextState &state = *context->state;
    DrawSource source;
    if (!ApplyPaint(context, state.stroke_opacity, state.stroke_paint, state.stroke_paint_style,
                    source))
        return false;
    cairo_t *cr = context->layer->cr;
    if (IsOpaqueOver(source) && (state.dashes == nullptr || state.dashes->count == 0) &&
        RyGStrokeLinesDirectly(cr, path, state.stroke_width > 0 ? state.stroke_width : 1,
                               CapOfState(state), source.paint.colour,
                               source.antialias != CAIRO_ANTIALIAS_NONE,
                               RyGContextKnownClip(context)))
        return true;
    RyGCairoSent &sent = context->layer->sent;
    if (!ApplyDashes(cr, sent, state.dashes)) return false;
    SetStrokeStyle(context, cr, sent, path);
    RyGPathEmit(cr, path);
    if (source.stippled)
    {
        double x1, y1, x2, y2;
        StrokeExtentsInPenSpace(context, cr, x1, y1, x2, y2);
        // A hairline's extents are already in device pixels.
        RyGIntegerBounds device = RoundOut(x1, y1, x2, y2);
        if (context->state->stroke_width > 0)
            device = DeviceBoundsOfRectangle(
                RyGRectangle{float(x1), float(y1), float(x2 - x1), float(y2 - y1)},
                RyGContextGetTotalTransform(context));
        return DrawStippled(context, source, device, true,
                            [&](cairo_t *mcr)
                            {
                                RyGCairoSent mask_sent{};
                                RyGDashesApply(state.dashes, mcr);
                                SetStrokeStyle(context, mcr, mask_sent, path);
                                RyGPathEmit(mcr, path);
                                StrokeInPenSpace(context, mcr);
                            });
    }
    SetSource(cr, sent, source);
    RyGCairoSetOperator(cr, sent, source.op);
    RyGCairoSetAntialias(cr, sent, source.antialias);
    double alpha = ShaderAlpha(source);
    if (alpha == 1.0)
        StrokeInPenSpace(context, cr);
    else
    {
        cairo_push_group(cr);
        RyGCairoSetOperator(cr, sent, CAIRO_OPERATOR_OVER);
        StrokeInPenSpace(context, cr);
        cairo_pop_group_to_source(cr);
        RyGCairoForget(sent);
        RyGCairoSetOperator(cr, sent, source.op);
        cairo_paint_with_alpha(cr, alpha);
    }
    return StatusOk(cr);
}

void RyGContextDrawPixels(RyGContextRef context, const RyGRaster &raster, RyGRectangle destination,
                          RyGImageFilter filter)
{
    if (!RyGContextIsValid(context)) return;
    cairo_surface_t *surface;
    if (!RyGRasterToSurface(raster, kRyGRasterModeInstall, surface))
    {
        context->valid = false;
        return;
    }
    context->valid = DrawSurface(context, surface, nullptr, nullptr, destination, filter);
    cairo_surface_destroy(surface);
}

void RyGContextDrawImage(RyGContextRef context, RyGImageRef image, RyGRectangle destination,
                         RyGImageFilter filter)
{
    if (RyGContextIsValid(context) && RyGImageIsValid(image))
        context->valid =
            DrawSurface(context, image->surface, nullptr, nullptr, destination, filter);
}

bool RyGContextDrawImageWithCenter(RyGContextRef context, RyGImageRef image, RyGRectangle centre,
                                   RyGRectangle destination, RyGImageFilter filter)
{
    if (RyGContextIsValid(context) && RyGImageIsValid(image))
        context->valid =
            DrawSurface(context, image->surface, &centre, nullptr, destination, filter);
    return RyGContextIsValid(context);
}

void RyGContextDrawRectOfImage(RyGContextRef context, RyGImageRef image, RyGRectangle source,
                               RyGRectangle destination, RyGImageFilter filter)
{
    if (RyGContextIsValid(context) && RyGImageIsValid(image))
        context->valid =
            DrawSurface(context, image->surface, nullptr, &source, destination, filter);
}

bool RyGContextCopyImage(RyGContextRef context, RyGImageRef &r_image)
{
    if (!RyGContextIsValid(context)) return false;
    cairo_surface_t *surface = cairo_get_target(context->layer->cr);
    cairo_surface_flush(surface);
    return RyGImageCreateWithSurface(surface, r_image);
}
