// The bitmap effects of an effect layer. Every effect works on the layer's alpha as a one-byte
// mask in device pixels: blurred and shifted, combined with the shape's own mask by the
// effect's mode, scaled by the colour's alpha and drawn in the opaque colour. An effect whose
// buffers cannot be made is skipped; the others and the layer itself are still drawn.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "graphics/geometry_internal.h"
#include "graphics/layer_internal.h"

namespace
{

// The factor k is an alpha plus one, from 1 to 256, so full alpha keeps the value: 255 * 256 >> 8
// is 255. Alpha 128 turns 255 into 255 * 129 >> 8 = 128.
uint8_t Scale(uint32_t k, uint32_t value)
{
    return static_cast<uint8_t>((k * value) >> 8);
}

size_t MaskSize(const RyGMask &mask)
{
    return size_t(mask.row_bytes) * size_t(int64_t{mask.bottom} - mask.top);
}

// The byte of the mask at a device pixel inside it.
uint8_t At(const RyGMask &mask, int32_t x, int32_t y)
{
    // Nothing is checked here: callers loop within the mask or test with Inside first, as an
    // outside position would index beyond the buffer.
    return mask
        .pixels[size_t(int64_t{y} - mask.top) * mask.row_bytes + size_t(int64_t{x} - mask.left)];
}

bool Inside(const RyGIntegerBounds &b, int32_t x, int32_t y)
{
    return x >= b.left && x < b.right && y >= b.top && y < b.bottom;
}

// The rows are packed, with row_bytes equal to the width. The pixels are left unset for the caller
// to write, and to release with std::free.
bool AllocateMask(RyGIntegerBounds bounds, RyGMask &r_mask)
{
    int64_t width = int64_t{bounds.right} - bounds.left;
    int64_t height = int64_t{bounds.bottom} - bounds.top;
    if (width < 0 || height < 0 || width > INT32_MAX) return false;
    r_mask = RyGMask{nullptr,
                     bounds.left,
                     bounds.top,
                     bounds.right,
                     bounds.bottom,
                     static_cast<uint32_t>(width),
                     kRyGMaskFormatAlpha8};
    // The extra byte keeps an empty mask apart from a failure, since malloc(0) may return null.
    r_mask.pixels = static_cast<uint8_t *>(std::malloc(size_t(width) * size_t(height) + 1));
    return r_mask.pixels != nullptr;
}

// Draws an alpha mask at its own device bounds in an opaque colour.
void DrawMask(cairo_t *cr, const RyGMask &mask, uint32_t colour, int32_t blend)
{
    int width = mask.right - mask.left, height = mask.bottom - mask.top;
    if (width <= 0 || height <= 0) return;
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(surface);
        return;
    }
    cairo_surface_flush(surface);
    uint8_t *data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    // cairo may pad the rows of an A8 surface, so they are copied one by one: a mask 5 wide has
    // rows of 5 bytes here and 8 there.
    for (int y = 0; y < height; y++)
        std::memcpy(data + size_t(y) * stride, mask.pixels + size_t(y) * mask.row_bytes,
                    size_t(width));
    cairo_surface_mark_dirty(surface);
    cairo_save(cr);
    // The mask's edges are device pixels already; the context's transform would move and scale
    // them a second time.
    cairo_identity_matrix(cr);
    cairo_set_source_rgb(cr, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                         (colour & 0xFF) / 255.0);
    cairo_operator_t op = RyGBlendModeToCairo(static_cast<RyGBlendMode>(blend));
    cairo_set_operator(cr, op);
    // An unbounded operator also changes the destination where the mask is empty, out to the clip,
    // so the clip is narrowed to the mask's rectangle until cairo_restore.
    if (RyGCairoOperatorIsUnbounded(op))
    {
        cairo_rectangle(cr, mask.left, mask.top, width, height);
        cairo_clip(cr);
    }
    cairo_mask_surface(cr, surface, mask.left, mask.top);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
}

struct Effect
{
    uint32_t colour;
    int32_t blend;
    float size;
    float spread;
    float dx, dy;
    RyGEffectMode mode;
};

// The shape is only read, so one mask serves several effects in turn. The blurred pixels pass to
// RyGEffectMaskCompose, which disposes of them whether it succeeds or not; only the result is
// freed here.
void ApplyEffect(RyGContextRef context, const RyGMask &shape, const Effect &effect)
{
    RyGAffineTransform total = RyGContextGetTotalTransform(context);
    RyGSize size = RyGSizeApplyAffineTransform({effect.size, effect.size}, total);
    RyGSize offset = RyGSizeApplyAffineTransform({effect.dx, effect.dy}, total);
    RyGMask blurred;
    // A mirroring transform makes a size negative, but a blur needs an extent: size 5 under a
    // scale of -2 becomes -10 and blurs by 10. Offsets keep their sign.
    if (!RyGMaskBlur(shape, std::fabs(size.width), std::fabs(size.height), effect.spread, blurred))
        return;
    int32_t dx = RyGSaturateToInt(std::trunc(offset.width));
    int32_t dy = RyGSaturateToInt(std::trunc(offset.height));
    // Only the edges move, not the pixels. A huge offset pins the edges at the integer limit,
    // which can narrow the bounds but not widen them, so row_bytes still covers a row.
    blurred.left = RyGSaturatingAdd(blurred.left, dx);
    blurred.right = RyGSaturatingAdd(blurred.right, dx);
    blurred.top = RyGSaturatingAdd(blurred.top, dy);
    blurred.bottom = RyGSaturatingAdd(blurred.bottom, dy);
    RyGMask result;
    if (!RyGEffectMaskCompose(shape, blurred, effect.mode, uint8_t(effect.colour >> 24), result))
        return;
    DrawMask(context->layer->cr, result, effect.colour, effect.blend);
    std::free(result.pixels);
}

// The layer's alpha as a mask at the layer's place in the layer below.
bool LayerMask(RyGContextLayer *layer, RyGMask &r_mask)
{
    cairo_surface_t *surface = cairo_get_target(layer->cr);
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    if (!AllocateMask({layer->origin_x, layer->origin_y, RyGSaturatingAdd(layer->origin_x, width),
                       RyGSaturatingAdd(layer->origin_y, height)},
                      r_mask))
        return false;
    const uint8_t *data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; y++)
    {
        const auto *row = reinterpret_cast<const uint32_t *>(data + size_t(y) * stride);
        uint8_t *out = r_mask.pixels + size_t(y) * r_mask.row_bytes;
        for (int x = 0; x < width; x++)
            out[x] = static_cast<uint8_t>(row[x] >> 24);
    }
    return true;
}

} // namespace

// Takes over the blurred pixels: they become the result or are freed, and x_blurred.pixels is null
// afterwards in both cases. r_result is set only on success.
bool RyGEffectMaskCompose(const RyGMask &shape, RyGMask &x_blurred, RyGEffectMode mode,
                          uint8_t alpha, RyGMask &r_result)
{
    const uint32_t k = uint32_t{alpha} + 1;
    const RyGIntegerBounds m{shape.left, shape.top, shape.right, shape.bottom};
    const RyGIntegerBounds b{x_blurred.left, x_blurred.top, x_blurred.right, x_blurred.bottom};
    const RyGIntegerBounds overlap = RyGIntegerBoundsIntersection(m, b);
    const bool overlaps = overlap.left < overlap.right && overlap.top < overlap.bottom;
    if (mode == kRyGEffectModeKnockout && !overlaps) mode = kRyGEffectModeShadow;

    RyGMask &in = x_blurred;
    if (mode == kRyGEffectModeShadow || mode == kRyGEffectModeKnockout)
    {
        for (int32_t y = in.top; y < in.bottom; y++)
            for (int32_t x = in.left; x < in.right; x++)
            {
                uint8_t &p = in.pixels[size_t(int64_t{y} - in.top) * in.row_bytes +
                                       size_t(int64_t{x} - in.left)];
                // The shape's alpha weakens the shadow under it. An opaque pixel leaves 1 * p >> 8
                // = 0 and a clear one leaves p; shape 128 over shadow 200 gives 128 * 200 >> 8 =
                // 100.
                if (mode == kRyGEffectModeKnockout && Inside(overlap, x, y))
                    p = Scale(k, ((256 - uint32_t{At(shape, x, y)}) * p) >> 8);
                else
                    p = Scale(k, p);
            }
        r_result = in;
        in.pixels = nullptr;
        return true;
    }

    RyGMask out;
    // A centre glow is the product of both masks and vanishes outside their overlap. An inner
    // effect covers the whole shape, because pixels the blurred mask does not reach get it in
    // full. An empty target is no failure; DrawMask then draws nothing.
    const RyGIntegerBounds target =
        mode == kRyGEffectModeCentreGlow ? (overlaps ? overlap : RyGIntegerBounds{0, 0, 0, 0}) : m;
    bool made = AllocateMask(target, out);
    if (made)
        for (int32_t y = out.top; y < out.bottom; y++)
            for (int32_t x = out.left; x < out.right; x++)
            {
                uint8_t &p = out.pixels[size_t(int64_t{y} - out.top) * out.row_bytes +
                                        size_t(int64_t{x} - out.left)];
                uint32_t s = At(shape, x, y);
                // A centre glow grows with the blurred value: s = 127 and a blurred 200 give 128 *
                // 200 >> 8 = 100. The inner case reverses it, so a blurred 255 leaves 0 and a
                // blurred 0 leaves s, which is also what a pixel outside the overlap gets.
                if (mode == kRyGEffectModeCentreGlow)
                    p = Scale(k, ((s + 1) * At(in, x, y)) >> 8);
                else if (Inside(overlap, x, y))
                    p = Scale(k, ((256 - uint32_t{At(in, x, y)}) * s) >> 8);
                else
                    p = Scale(k, s);
            }
    std::free(in.pixels);
    in.pixels = nullptr;
    if (made) r_result = out;
    return made;
}

// context->layer must already be the layer below, as it is the one drawn into. The order of the
// steps is the stacking order: drop shadow and outer glow lie under the content, inner effects and
// overlay over it.
void RyGContextCompositeEffects(RyGContextRef context, RyGContextLayer *layer)
{
    const RyGBitmapEffects &e = layer->effects;
    cairo_t *cr = context->layer->cr;
    RyGMask shape;
    bool have_mask = LayerMask(layer, shape);
    if (have_mask && e.has_drop_shadow)
        ApplyEffect(context, shape,
                    {e.drop_shadow_colour, e.drop_shadow_blend_mode, e.drop_shadow_size,
                     e.drop_shadow_spread, e.drop_shadow_x_offset, e.drop_shadow_y_offset,
                     e.drop_shadow_knockout ? kRyGEffectModeKnockout : kRyGEffectModeShadow});
    if (have_mask && e.has_outer_glow)
        ApplyEffect(context, shape,
                    {e.outer_glow_colour, e.outer_glow_blend_mode, e.outer_glow_size,
                     e.outer_glow_spread, 0, 0, kRyGEffectModeShadow});
    if (!e.effect_only)
    {
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, cairo_get_target(layer->cr), layer->origin_x, layer->origin_y);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    if (!have_mask) return;
    if (e.has_inner_shadow)
        ApplyEffect(context, shape,
                    {e.inner_shadow_colour, e.inner_shadow_blend_mode, e.inner_shadow_size,
                     e.inner_shadow_spread, e.inner_shadow_x_offset, e.inner_shadow_y_offset,
                     kRyGEffectModeInner});
    if (e.has_inner_glow)
        ApplyEffect(context, shape,
                    {e.inner_glow_colour, e.inner_glow_blend_mode, e.inner_glow_size,
                     e.inner_glow_spread, 0, 0,
                     e.inner_glow_from_edges ? kRyGEffectModeInner : kRyGEffectModeCentreGlow});
    if (e.has_overlay)
    {
        // The shape's mask is scaled in place from here on, so the overlay has to be its last
        // user. The flat loop works because the rows have no padding.
        const uint32_t k = (e.overlay_colour >> 24) + 1;
        for (size_t i = 0; i < MaskSize(shape); i++)
            shape.pixels[i] = Scale(k, shape.pixels[i]);
        DrawMask(cr, shape, e.overlay_colour, e.overlay_blend_mode);
    }
    std::free(shape.pixels);
}
