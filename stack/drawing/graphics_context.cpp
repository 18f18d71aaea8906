// The drawing context's state: layers, clips, inks, colours, fills and line attributes. The
// values the engine reads back are kept here rather than asked of the library, so that what a
// caller set is what it gets, whatever the library made of it.
#include "stack/drawing/graphics_context.h"

#include <algorithm>
#include <cmath>

#include "graphics/layer.h"
#include "objects/appearance/patterns.h"
#include "platform/interface/native_theme.h"
#include "stack/drawing/bitmap_effects.h"
#include "stack/drawing/gradient_fill.h"

namespace
{

// Turns the engine's drawing state into calls on one library context, m_context, which the
// shape-drawing methods of the same class then use. Setters whose value can be read back store it
// in a member and hand the library a converted form; the getters answer from the members alone.
// Save and Restore reach only the library's state, so a getter still gives the last value set
// after a Restore. Initialize runs at the end of each constructor and settles whether SetQuality
// has any effect. Patterns and the context are counted references, given up in the destructor.
float Unit(uint16_t component)
{
    // Only the high byte counts: 0xFFFF gives 255 / 255 = 1, and 0x8000 gives 128 / 255, about
    // 0.502.
    return float(component >> 8) / 255.0f;
}

// The library modes of inks 0 to 49: Porter-Duff and separable inks reach their own modes, the
// raster-operation and arithmetic inks modes 29 to 53 that carry them through unchanged.
constexpr uint8_t kInkBlendModes[50] = {
    0, 29, 30, 2,  32, 33, 10, 35, 36, 37, 38, 39, 40, 41, 42, 43, 2,
    2, 44, 45, 46, 47, 48, 49, 50, 51, 0,  52, 53, 2,  6,  3,  7,  4,
    8, 5,  9,  10, 12, 13, 14, 15, 16, 17, 18, 19, 21, 20, 22, 23,
};

// The library modes of an effect's four-bit blend field.
constexpr RyGBlendMode kEffectBlendModes[16] = {
    kRyGBlendModeSourceOver, kRyGBlendModeMultiply,   kRyGBlendModeScreen,
    kRyGBlendModeOverlay,    kRyGBlendModeDarken,     kRyGBlendModeLighten,
    kRyGBlendModeColorDodge, kRyGBlendModeColorBurn,  kRyGBlendModeHardLight,
    kRyGBlendModeSoftLight,  kRyGBlendModeDifference, kRyGBlendModeExclusion,
    kRyGBlendModeHue,        kRyGBlendModeSaturation, kRyGBlendModeColor,
    kRyGBlendModeLuminosity,
};

// A NaN compares unequal to itself and so counts as not whole.
bool IsWhole(float value)
{
    return std::floor(value) == value;
}

// Maps all four corners and returns the upright box around them, since a turn or a mirror can make
// any corner the leftmost or topmost. A 10 by 20 rectangle at the origin under a quarter turn that
// sends (x, y) to (-y, x) becomes {-20, 0, 20, 10}.
RyGRectangle MapRect(const RyGRectangle &rect, const RyGAffineTransform &transform)
{
    RyGPoint corners[4] = {{rect.x, rect.y},
                           {rect.x + rect.width, rect.y},
                           {rect.x, rect.y + rect.height},
                           {rect.x + rect.width, rect.y + rect.height}};
    // Starting from the infinities lets the first corner replace all four bounds, with no special
    // case for it.
    float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (RyGPoint corner : corners)
    {
        RyGPoint p = RyGPointApplyAffineTransform(corner, transform);
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    return {left, top, right - left, bottom - top};
}

// The clamp comes before the cast because converting a float outside the range of int16_t is
// undefined.
int16_t Clamp16(float value)
{
    return int16_t(std::clamp(value, -32768.0f, 32767.0f));
}

// An effect's packed fields: size in bits 7-14, spread in 15-22, a shadow's angle in 23-31.
uint32_t EffectSize(uint32_t packed)
{
    // Eight bits, so a size runs from 0 to 255: a packed value of 0x280 shifts down to 5.
    return (packed >> 7) & 0xFF;
}

float EffectSpread(uint32_t packed)
{
    // The field is a fraction of 255, so 51 becomes 0.2 and 255 becomes 1.
    return float((packed >> 15) & 0xFF) / 255.0f;
}

// Turns an angle in degrees and a distance into whole-pixel offsets. Adding a half before the
// floor rounds to the nearest pixel: distance 10 at 45 degrees is 7.07 each way and gives (7, 7),
// while at 120 degrees x is -5 and y, 8.66, becomes 9. Only the low fifteen bits of the distance
// are used.
void ShadowOffset(const RyBitmapEffect &effect, float &r_x, float &r_y)
{
    double angle = double(effect.packed >> 23) * M_PI / 180.0;
    double distance = double(effect.distance & 0x7FFF);
    r_x = float(std::floor(std::cos(angle) * distance + 0.5));
    r_y = float(std::floor(std::sin(angle) * distance + 0.5));
}

// Masking to four bits keeps the index within the sixteen entries of the table.
RyGBlendMode EffectBlend(const RyBitmapEffect &effect)
{
    return kEffectBlendModes[effect.packed & 0x0F];
}

} // namespace

RyGBlendMode RyContextInkBlendMode(uint32_t ink)
{
    // The entries are single bytes, so sizeof is also their count; a wider element type would let
    // this test pass indices beyond the end. Inks from 50 up draw as plain source-over.
    if (ink >= sizeof kInkBlendModes) return kRyGBlendModeSourceOver;
    return RyGBlendMode(kInkBlendModes[ink]);
}

// The reference retained here is the one the destructor releases, so the caller still has to
// release its own.
RyGraphicsContext::RyGraphicsContext(RyGContextRef context, uint32_t depth)
    : m_context(RyGContextRetain(context)), m_depth(depth)
{
    Initialize();
}

RyGraphicsContext::RyGraphicsContext(uint32_t width, uint32_t height, bool alpha)
{
    // A constructor has no result to report failure with, so a failed creation shows only as a
    // null m_context.
    if (!RyGContextCreate(width, height, alpha, m_context)) m_context = nullptr;
    Initialize();
}

RyGraphicsContext::RyGraphicsContext(uint32_t width, uint32_t height, bool alpha, void *pixels,
                                     uint32_t stride)
{
    if (!RyGContextCreateWithPixels(width, height, stride, pixels, alpha, m_context))
        m_context = nullptr;
    Initialize();
}

RyGraphicsContext::~RyGraphicsContext()
{
    RyPatternRelease(m_pattern);
    RyGContextRelease(m_context);
}

// A device transform that is not whole-numbered puts edges between pixels whatever the
// quality, so such a context always smooths them.
void RyGraphicsContext::Initialize()
{
    RyGAffineTransform device = RyGContextGetDeviceTransform(m_context);
    // A device scale of 2 passes as whole; a scale of 1.5, or an offset of half a pixel, forces
    // smoothing for the life of the context.
    m_antialias_forced = !IsWhole(device.a) || !IsWhole(device.b) || !IsWhole(device.c) ||
                         !IsWhole(device.d) || !IsWhole(device.tx) || !IsWhole(device.ty);
    // Without the forcing, edges start unsmoothed until SetQuality asks for more.
    RyGContextSetShouldAntialias(m_context, m_antialias_forced);
    RyGContextSetFlatness(m_context, 0.0625f);
}

// Opens a library layer that End must close. The result is true whatever happens, and End serves
// the layers of BeginWithEffects as well.
bool RyGraphicsContext::Begin(bool force)
{
    RyGContextBegin(m_context, force);
    return true;
}

// Unpacks the engine's effect records into the library's single structure and opens a layer with
// them. The structure starts zeroed, so an effect missing from the mask keeps its has_ field false
// and its record is never read.
bool RyGraphicsContext::BeginWithEffects(const RyBitmapEffects &effects, const RyRectangle &shape)
{
    RyGBitmapEffects packed = {};
    // Bit n of the mask stands for the record at index n, so the same kind value serves for the
    // test and the lookup.
    auto present = [&effects](uint32_t kind) { return (effects.mask & (1u << kind)) != 0; };
    if (present(kRyEffectDropShadow))
    {
        const RyBitmapEffect &e = effects.effects[kRyEffectDropShadow];
        packed.has_drop_shadow = true;
        packed.drop_shadow_colour = e.color;
        packed.drop_shadow_blend_mode = EffectBlend(e);
        packed.drop_shadow_size = float(EffectSize(e.packed));
        packed.drop_shadow_spread = EffectSpread(e.packed);
        ShadowOffset(e, packed.drop_shadow_x_offset, packed.drop_shadow_y_offset);
        packed.drop_shadow_knockout = (e.flags & 1) != 0;
    }
    if (present(kRyEffectInnerShadow))
    {
        const RyBitmapEffect &e = effects.effects[kRyEffectInnerShadow];
        packed.has_inner_shadow = true;
        packed.inner_shadow_colour = e.color;
        packed.inner_shadow_blend_mode = EffectBlend(e);
        packed.inner_shadow_size = float(EffectSize(e.packed));
        packed.inner_shadow_spread = EffectSpread(e.packed);
        ShadowOffset(e, packed.inner_shadow_x_offset, packed.inner_shadow_y_offset);
    }
    if (present(kRyEffectOuterGlow))
    {
        const RyBitmapEffect &e = effects.effects[kRyEffectOuterGlow];
        packed.has_outer_glow = true;
        packed.outer_glow_colour = e.color;
        packed.outer_glow_blend_mode = EffectBlend(e);
        packed.outer_glow_size = float(EffectSize(e.packed));
        packed.outer_glow_spread = EffectSpread(e.packed);
    }
    if (present(kRyEffectInnerGlow))
    {
        const RyBitmapEffect &e = effects.effects[kRyEffectInnerGlow];
        packed.has_inner_glow = true;
        packed.inner_glow_colour = e.color;
        packed.inner_glow_blend_mode = EffectBlend(e);
        packed.inner_glow_size = float(EffectSize(e.packed));
        packed.inner_glow_spread = EffectSpread(e.packed);
        // The top bit belongs to a shadow's angle field; a glow has no angle, and here the bit
        // chooses the side the glow starts from. Clear means from the edges.
        packed.inner_glow_from_edges = (e.packed & 0x80000000u) == 0;
    }
    if (present(kRyEffectColorOverlay))
    {
        const RyBitmapEffect &e = effects.effects[kRyEffectColorOverlay];
        packed.has_overlay = true;
        packed.overlay_colour = e.color;
        packed.overlay_blend_mode = EffectBlend(e);
    }
    RyGContextBeginWithEffects(
        m_context, {float(shape.x), float(shape.y), float(shape.width), float(shape.height)},
        packed);
    return true;
}

void RyGraphicsContext::End()
{
    RyGContextEnd(m_context);
}

// Saves the library's state only: ink, opacity, fill style and line attributes held in members are
// not put back by Restore.
void RyGraphicsContext::Save()
{
    RyGContextSave(m_context);
}

void RyGraphicsContext::Restore()
{
    RyGContextRestore(m_context);
}

void RyGraphicsContext::ClipToRect(const RyRectangle &rect)
{
    RyGContextClipToRect(m_context,
                         {float(rect.x), float(rect.y), float(rect.width), float(rect.height)});
}

void RyGraphicsContext::ClipTextToRect(const RyRectangle &rect)
{
    RyGContextClipTextToRect(m_context,
                             {float(rect.x), float(rect.y), float(rect.width), float(rect.height)});
}

// Grows the rectangle outward to whole device pixels, then maps it back to user space for the
// library. With a device scale of 1.5, a span from 1 to 4 maps to 1.5 to 6, widens to 1 to 6, and
// returns as about 0.67 to 4. Rounding in user space instead would leave edges in the middle of
// device pixels.
void RyGraphicsContext::SetClipToDeviceRect(const RyRectangle &rect)
{
    RyGAffineTransform device = RyGContextGetDeviceTransform(m_context);
    RyGRectangle mapped =
        MapRect({float(rect.x), float(rect.y), float(rect.width), float(rect.height)}, device);
    float left = std::floor(mapped.x), top = std::floor(mapped.y);
    float right = std::ceil(mapped.x + mapped.width), bottom = std::ceil(mapped.y + mapped.height);
    RyGContextSetClipToRect(m_context, MapRect({left, top, right - left, bottom - top},
                                               RyGAffineTransformInvert(device)));
}

RyRectangle RyGraphicsContext::GetClipBounds() const
{
    RyGRectangle bounds = RyGContextGetClipBounds(m_context);
    float left = std::ceil(bounds.x), top = std::ceil(bounds.y);
    float right = std::floor(bounds.x + bounds.width);
    float bottom = std::floor(bounds.y + bounds.height);
    // A clip too thin to hold a whole unit rounds to equal or crossed edges, and a negative width
    // would not survive the unsigned cast below. Such a clip reports zero size at its rounded
    // corner.
    if (!(right > left) || !(bottom > top)) return {Clamp16(left), Clamp16(top), 0, 0};
    // Sizes are capped at what sixteen bits hold before the cast.
    return {Clamp16(left), Clamp16(top), uint16_t(std::min(right - left, 65535.0f)),
            uint16_t(std::min(bottom - top, 65535.0f))};
}

// Moves the current transform rather than replacing it, so successive origins add up: (10, 0) and
// then (5, 0) leaves drawing shifted by 15.
void RyGraphicsContext::SetOrigin(int16_t x, int16_t y)
{
    RyGContextTranslateCTM(m_context, float(x), float(y));
}

// Resets the whole current transform, not just the shifts made by SetOrigin.
void RyGraphicsContext::ClearOrigin()
{
    RyGContextResetCTM(m_context);
}

// Quality 1 alone smooths edges; any other value turns smoothing off. Where Initialize forced
// smoothing the call does nothing.
void RyGraphicsContext::SetQuality(uint32_t quality)
{
    if (!m_antialias_forced) RyGContextSetShouldAntialias(m_context, quality == 1);
}

// The member keeps the raw ink, even one beyond the table that the library receives as
// source-over.
void RyGraphicsContext::SetInk(uint8_t ink)
{
    m_ink = ink;
    RyGContextSetBlendMode(m_context, RyContextInkBlendMode(ink));
}

void RyGraphicsContext::SetOpacity(uint8_t opacity)
{
    m_opacity = opacity;
    RyGContextSetOpacity(m_context, float(opacity) / 255.0f);
}

// Sets the fill and stroke colours together and opaque; transparency comes through SetOpacity.
void RyGraphicsContext::SetForeground(const RyColor &color)
{
    RyGContextSetFillAndStrokeRGBAColor(m_context, Unit(color.red), Unit(color.green),
                                        Unit(color.blue), 1);
}

// The lengths are kept even while the line style is solid, so that SetLineAttributes can apply
// them when a dashed style comes later. The two calls may therefore come in either order.
void RyGraphicsContext::SetDashes(uint16_t offset, const uint8_t *lengths, uint16_t count)
{
    m_dashes.clear();
    m_dash_offset = float(offset);
    for (uint16_t i = 0; i < count; i++)
        // A zero length would stop the pattern; a dot that short shows the same gap.
        m_dashes.push_back(lengths[i] == 0 ? 0.01f : float(lengths[i]));
    if (m_line_style != kRyLineSolid)
        RyGContextSetStrokeDashes(m_context, m_dash_offset, m_dashes.data(),
                                  uint32_t(m_dashes.size()));
}

void RyGraphicsContext::SetFillStyle(uint16_t style, RyPattern *pattern, int16_t origin_x,
                                     int16_t origin_y)
{
    RyPatternRelease(m_pattern);
    m_pattern = nullptr;
    m_fill_style = style;
    // A tiled style without a pattern falls through to the paint styles below and draws solid.
    if (style == kRyFillTiled && pattern != nullptr)
    {
        RyGImageRef image;
        RyGAffineTransform transform;
        if (RyPatternLockForContextTransform(pattern, RyGContextGetDeviceTransform(m_context),
                                             image, transform))
        {
            // The tile's own transform is shifted by the origin, so an origin of (5, 3) moves the
            // whole tiling by that much.
            transform = RyGAffineTransformConcat(
                transform, RyGAffineTransformMakeTranslation(float(origin_x), float(origin_y)));
            // Zero is the filter passed on if the pattern writes none.
            uint32_t filter = 0;
            (void)RyPatternGetFilter(pattern, filter);
            RyGContextSetFillPattern(m_context, image, transform, RyGImageFilter(filter));
            RyGContextSetStrokePattern(m_context, image, transform, RyGImageFilter(filter));
            RyPatternUnlockImage(pattern, image);
        }
        // The pattern is kept even when its image could not be locked, so GetFillStyle still
        // reports what the caller set. This reference lasts until the next SetFillStyle or the
        // destructor.
        m_pattern = RyPatternRetain(pattern);
        m_pattern_origin_x = origin_x;
        m_pattern_origin_y = origin_y;
        return;
    }
    RyGPaintStyle paint = style == kRyFillStippled || style == kRyFillOpaqueStippled
                              ? kRyGPaintStyleStippled
                              : kRyGPaintStyleSolid;
    RyGContextSetFillPaintStyle(m_context, paint);
    RyGContextSetStrokePaintStyle(m_context, paint);
}

// The pattern is returned without a reference for the caller. The origin is that of the last tiled
// fill, since other styles leave it alone.
void RyGraphicsContext::GetFillStyle(uint16_t &r_style, RyPattern *&r_pattern, int16_t &r_origin_x,
                                     int16_t &r_origin_y) const
{
    r_style = m_fill_style;
    r_pattern = m_pattern;
    r_origin_x = m_pattern_origin_x;
    r_origin_y = m_pattern_origin_y;
}

// Stores all four attributes and then translates each. A cap or join that matches no case leaves
// the library's previous setting in place, although the getter reports the new value.
void RyGraphicsContext::SetLineAttributes(uint16_t width, uint16_t style, uint16_t cap,
                                          uint16_t join)
{
    m_line_width = width;
    m_line_style = style;
    m_join_style = join;
    // Bits 2 and 3 of the cap carry nothing a stroke uses.
    m_cap_style = cap & ~0x0Cu;
    RyGContextSetStrokeWidth(m_context, float(width));
    if (m_cap_style == kRyCapButt)
        RyGContextSetStrokeCapStyle(m_context, kRyGCapStyleButt);
    else if (m_cap_style == kRyCapRound)
        RyGContextSetStrokeCapStyle(m_context, kRyGCapStyleRound);
    else if (m_cap_style == kRyCapProjecting)
        RyGContextSetStrokeCapStyle(m_context, kRyGCapStyleSquare);
    // A solid line clears the library's dashes but not m_dashes, so returning to the on-off style
    // brings the same pattern back.
    if (style == kRyLineSolid)
        RyGContextSetStrokeDashes(m_context, 0, nullptr, 0);
    else if (style == kRyLineOnOffDash)
        RyGContextSetStrokeDashes(m_context, m_dash_offset, m_dashes.data(),
                                  uint32_t(m_dashes.size()));
    if (join == kRyJoinMiter)
        RyGContextSetStrokeJoinStyle(m_context, kRyGJoinStyleMiter);
    else if (join == kRyJoinRound)
        RyGContextSetStrokeJoinStyle(m_context, kRyGJoinStyleRound);
    else if (join == kRyJoinBevel)
        RyGContextSetStrokeJoinStyle(m_context, kRyGJoinStyleBevel);
}

void RyGraphicsContext::GetLineAttributes(uint16_t &r_width, uint16_t &r_style, uint16_t &r_cap,
                                          uint16_t &r_join) const
{
    r_width = m_line_width;
    r_style = m_line_style;
    r_cap = m_cap_style;
    r_join = m_join_style;
}

void RyGraphicsContext::SetMiterLimit(double limit)
{
    m_miter_limit = limit;
    RyGContextSetStrokeMiterLimit(m_context, float(limit));
}

// Replaces the fill and stroke paint with a gradient. A missing gradient, kind 0 or an empty ramp
// leaves the current paint as it is. The fill style members are not touched, so GetFillStyle goes
// on reporting the last SetFillStyle.
void RyGraphicsContext::SetGradientFill(const RyGradientFill *gradient)
{
    if (gradient == nullptr || (gradient->flags & RyGradientFill::kKindMask) == 0 ||
        gradient->ramp_length == 0 || gradient->ramp == nullptr)
        return;
    std::vector<float> offsets(gradient->ramp_length);
    std::vector<uint32_t> colors(gradient->ramp_length);
    for (uint32_t i = 0; i < gradient->ramp_length; i++)
    {
        // Brings the offsets to the range 0 to 1, 65535 being the end of the ramp.
        offsets[i] = float(gradient->ramp[i].offset) / 65535.0f;
        colors[i] = gradient->ramp[i].color;
    }
    // The kinds without a case of their own, 1, 2 and 10 to 15 as well as linear itself, keep this
    // value.
    RyGGradientFunction kind = kRyGGradientFunctionLinear;
    switch (gradient->flags & RyGradientFill::kKindMask)
    {
    case kRyGradientRadial:
        kind = kRyGGradientFunctionRadial;
        break;
    case kRyGradientConical:
        kind = kRyGGradientFunctionConical;
        break;
    case kRyGradientDiamond:
        kind = kRyGGradientFunctionDiamond;
        break;
    case kRyGradientSpiral:
        kind = kRyGGradientFunctionSpiral;
        break;
    case kRyGradientXY:
        kind = kRyGGradientFunctionXY;
        break;
    case kRyGradientSqrtXY:
        kind = kRyGGradientFunctionSqrtXY;
        break;
    default:
        break;
    }
    // The transform takes the unit gradient square onto the three points.
    const RyPoint &o = gradient->origin, &p = gradient->primary, &s = gradient->secondary;
    // The secondary and primary points are taken relative to the origin. Origin (10, 10), primary
    // (110, 10) and secondary (10, 60) give {100, 0, 0, 50, 10, 10}, which sends (1, 0) to (110,
    // 10) and (0, 1) to (10, 60).
    RyGAffineTransform transform = {float(p.x - o.x), float(p.y - o.y), float(s.x - o.x),
                                    float(s.y - o.y), float(o.x),       float(o.y)};
    uint32_t quality =
        (gradient->flags & RyGradientFill::kQualityMask) >> RyGradientFill::kQualityShift;
    RyGImageFilter filter = quality == 1 ? kRyGImageFilterMedium : kRyGImageFilterNone;
    bool mirror = (gradient->flags & RyGradientFill::kMirror) != 0;
    bool wrap = (gradient->flags & RyGradientFill::kWrap) != 0;
    RyGContextSetFillGradient(m_context, kind, offsets.data(), colors.data(), gradient->ramp_length,
                              mirror, wrap, gradient->repeat, transform, filter);
    RyGContextSetStrokeGradient(m_context, kind, offsets.data(), colors.data(),
                                gradient->ramp_length, mirror, wrap, gradient->repeat, transform,
                                filter);
}

bool RyGraphicsContext::DrawTheme(uint32_t type, const RyThemeDrawInfo &info)
{
    return RyNativeThemeGet().DrawWidget(m_context, type, info);
}

// Lends out the library context without a reference of its own. The Save here is undone by
// UnlockGraphicsContext, so each lock needs its unlock, and state the borrower changes in between
// does not leak into later drawing.
bool RyGraphicsContext::LockGraphicsContext(RyGContext *&r_context)
{
    RyGContextSave(m_context);
    r_context = m_context;
    return true;
}

void RyGraphicsContext::UnlockGraphicsContext(RyGContext *)
{
    RyGContextRestore(m_context);
}

RyGAffineTransform RyGraphicsContext::GetDeviceTransform() const
{
    return RyGContextGetDeviceTransform(m_context);
}
