/*
 * Turns colours, images and gradient stops into reference-counted paints that can each set up a
 * source for Cairo. Creation copies or retains what it is given, so callers go on to release their
 * own references; Apply then fills an RyGPaintSource with either a packed colour or a newly built
 * pattern. Linear, radial and two-point gradients share Finish, while the sweep computes an image
 * of its own. RyGPaintCreateWithGradient reduces repeats and mirroring to a list of stops and a
 * tile mode before it picks a paint. Packed colours are unpremultiplied, with alpha in the top
 * byte.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/image_internal.h"
#include "graphics/paint_internal.h"

namespace
{

// Builds a paint and hands it out as a paint reference.
template <typename T, typename... Args> bool CreatePaint(RyGPaintRef &r_paint, Args &&...args)
{
    // r_paint is written only on success, and the one reference the new paint starts with becomes
    // the caller's.
    T *paint;
    if (!RyGObjectCreate(paint, std::forward<Args>(args)...)) return false;
    r_paint = paint;
    return true;
}

cairo_extend_t ExtendFromTileMode(RyGGradientTileMode tile)
{
    switch (tile)
    {
    case kRyGGradientTileModeMirror:
        return CAIRO_EXTEND_REFLECT;
    case kRyGGradientTileModeRepeat:
        return CAIRO_EXTEND_REPEAT;
    default:
        return CAIRO_EXTEND_PAD;
    }
}

double ByteToUnit(uint32_t colour, int shift)
{
    return ((colour >> shift) & 0xFF) / 255.0;
}

// The ramp's colour at t, interpolated between unpremultiplied stops and then premultiplied.
uint32_t RampColourAt(const RyGGradientRamp &ramp, float t)
{
    // The ramp must have at least one stop, or n - 1 wraps; the sweep's Apply turns empty ramps
    // away before it gets here. The answer is still unpremultiplied, and the caller passes it
    // through Premultiply.
    const uint32_t n = ramp.count;
    if (t <= ramp.offsets[0]) return ramp.colours[0];
    if (t >= ramp.offsets[n - 1]) return ramp.colours[n - 1];
    uint32_t i = 0;
    // Stops at the last interval at the latest. Equal offsets make a hard edge that belongs to the
    // later stop: with 0, 0.5, 0.5, 1 and t = 0.5 the search ends at i = 2, where f is 0 and the
    // third colour comes out.
    while (i + 2 < n && t >= ramp.offsets[i + 1])
        i++;
    float span = ramp.offsets[i + 1] - ramp.offsets[i];
    // An interval without length takes its second stop instead of dividing by zero.
    float f = span > 0 ? (t - ramp.offsets[i]) / span : 1.0f;
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        float from = (ramp.colours[i] >> shift) & 0xFF;
        float to = (ramp.colours[i + 1] >> shift) & 0xFF;
        result |= static_cast<uint32_t>(from + (to - from) * f + 0.5f) << shift;
    }
    return result;
}

uint32_t Premultiply(uint32_t colour)
{
    uint32_t a = colour >> 24;
    auto channel = [a](uint32_t c)
    {
        // Divides by 255 with rounding but without a division: c = 200 and a = 128 give t = 25728,
        // then (25728 + 100) >> 8 = 100.
        uint32_t t = c * a + 128;
        return (t + (t >> 8)) >> 8;
    };
    return (a << 24) | (channel((colour >> 16) & 0xFF) << 16) |
           (channel((colour >> 8) & 0xFF) << 8) | channel(colour & 0xFF);
}

bool CopyArray(const void *source, size_t size, void *&r_copy)
{
    return RyMemoryAllocateCopy(source, size, r_copy);
}

} // namespace

RyGGradientRamp::~RyGGradientRamp()
{
    RyMemoryDeallocate(offsets);
    RyMemoryDeallocate(colours);
}

bool RyGSolidPaint::Apply(cairo_t *, RyGPaintSource &r_source)
{
    r_source.colour = colour;
    return true;
}

RyGPatternPaint::RyGPatternPaint(RyGImageRef p_image, RyGAffineTransform p_transform,
                                 RyGImageFilter p_filter)
    : image(RyGImageRetain(p_image)), transform(p_transform), filter(p_filter)
{
}

RyGPatternPaint::~RyGPatternPaint()
{
    RyGImageRelease(image);
}

bool RyGPatternPaint::Apply(cairo_t *, RyGPaintSource &r_source)
{
    // The paint keeps a reference to its image from constructor to destructor, but the image can
    // still be unusable, and then there is no source.
    if (!RyGImageIsValid(image)) return false;
    cairo_pattern_t *pattern = cairo_pattern_create_for_surface(image->surface);
    cairo_matrix_t matrix = RyGAffineTransformToCairoMatrix(transform);
    // Cairo's pattern matrix leads from user space to the pattern, the opposite way to the paint's
    // transform, hence the inversion: an image drawn at scale 2 needs a matrix of scale 0.5, so
    // user x = 10 samples image x = 5. A transform that cannot be inverted fails, and the pattern
    // is freed here because r_source does not have it yet.
    if (cairo_matrix_invert(&matrix) != CAIRO_STATUS_SUCCESS)
    {
        cairo_pattern_destroy(pattern);
        return false;
    }
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, RyGImageFilterToCairo(filter));
    // Handed over before the status is read, so the shader is set even when the answer is false.
    r_source.shader = pattern;
    return cairo_pattern_status(pattern) == CAIRO_STATUS_SUCCESS;
}

RyGGradientPaint::RyGGradientPaint(RyGGradientRampRef p_ramp, RyGGradientTileMode p_tile,
                                   RyGAffineTransform p_transform)
    : ramp(RyGGradientRampRetain(p_ramp)), tile(p_tile), transform(p_transform)
{
}

RyGGradientPaint::~RyGGradientPaint()
{
    RyGGradientRampRelease(ramp);
}

bool RyGGradientPaint::Finish(cairo_pattern_t *pattern, RyGPaintSource &r_source) const
{
    // Stored before anything can fail, so every early return leaves the pattern in r_source
    // instead of freeing it here. Cairo's constructors report failure through the pattern's
    // status, not a null pointer, which is why the status is what gets tested.
    r_source.shader = pattern;
    if (cairo_pattern_status(pattern) != CAIRO_STATUS_SUCCESS || ramp->count == 0) return false;
    for (uint32_t i = 0; i < ramp->count; i++)
    {
        uint32_t colour = ramp->colours[i];
        // Cairo takes stop colours unpremultiplied, so the bytes are only scaled to 0..1.
        cairo_pattern_add_color_stop_rgba(pattern, ramp->offsets[i], ByteToUnit(colour, 16),
                                          ByteToUnit(colour, 8), ByteToUnit(colour, 0),
                                          ByteToUnit(colour, 24));
    }
    cairo_pattern_set_extend(pattern, ExtendFromTileMode(tile));
    cairo_matrix_t matrix = RyGAffineTransformToCairoMatrix(transform);
    if (cairo_matrix_invert(&matrix) != CAIRO_STATUS_SUCCESS) return false;
    cairo_pattern_set_matrix(pattern, &matrix);
    return cairo_pattern_status(pattern) == CAIRO_STATUS_SUCCESS;
}

bool RyGLinearGradientPaint::Apply(cairo_t *, RyGPaintSource &r_source)
{
    return Finish(cairo_pattern_create_linear(start.x, start.y, end.x, end.y), r_source);
}

bool RyGRadialGradientPaint::Apply(cairo_t *, RyGPaintSource &r_source)
{
    // The inner circle has radius 0, which puts offset 0 at the centre and offset 1 on the circle
    // of the given radius.
    return Finish(cairo_pattern_create_radial(centre.x, centre.y, 0, centre.x, centre.y, radius),
                  r_source);
}

bool RyGTwoPointGradientPaint::Apply(cairo_t *, RyGPaintSource &r_source)
{
    return Finish(
        cairo_pattern_create_radial(start.x, start.y, start_radius, end.x, end.y, end_radius),
        r_source);
}

// The back end has no angular gradient, so the sweep is computed for the device pixels that
// the clip leaves and drawn from that image; positive angles turn from the x axis towards the
// y axis, and the angle never tiles.
bool RyGSweepGradientPaint::Apply(cairo_t *cr, RyGPaintSource &r_source)
{
    if (ramp->count == 0) return false;
    cairo_matrix_t device;
    cairo_get_matrix(cr, &device);
    cairo_matrix_t to_gradient = RyGAffineTransformToCairoMatrix(transform);
    // Cairo applies the first operand first: gradient to user space, then user space to device.
    // The inverse takes a device pixel straight back to gradient space.
    cairo_matrix_multiply(&to_gradient, &to_gradient, &device);
    if (cairo_matrix_invert(&to_gradient) != CAIRO_STATUS_SUCCESS) return false;
    // Only this box is computed, so the pattern suits the clip and transform of the moment, and
    // the cost of each Apply grows with the clip's area.
    RyGIntegerBounds clip = RyGCairoGetDeviceClipBounds(cr);
    // An empty clip still gets a surface of one pixel, which keeps the later steps valid.
    int width = std::max(clip.right - clip.left, 1), height = std::max(clip.bottom - clip.top, 1);
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_surface_flush(surface);
    unsigned char *pixels = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; y++)
    {
        auto *row = reinterpret_cast<uint32_t *>(pixels + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; x++)
        {
            // Sampled at the pixel's centre.
            double gx = clip.left + x + 0.5, gy = clip.top + y + 0.5;
            cairo_matrix_transform_point(&to_gradient, &gx, &gy);
            double angle = std::atan2(gy - centre.y, gx - centre.x);
            // atan2 answers from -π to π; moving the negative half up makes one turn run from 0 to
            // 1. An angle of -π/2 becomes 3π/2 and reads the ramp at 0.75.
            if (angle < 0) angle += 2 * M_PI;
            // An ARGB32 surface holds premultiplied pixels. Premultiplying after the interpolation
            // keeps the blend between stops in unpremultiplied colour, as the stops are stored.
            row[x] = Premultiply(RampColourAt(*ramp, static_cast<float>(angle / (2 * M_PI))));
        }
    }
    // Cairo must be told that the pixels were written behind its back.
    cairo_surface_mark_dirty(surface);
    cairo_pattern_t *pattern = cairo_pattern_create_for_surface(surface);
    // The pattern holds its own reference to the surface, so this drops only the local one.
    cairo_surface_destroy(surface);
    cairo_matrix_t to_pixels;
    cairo_matrix_init_translate(&to_pixels, -clip.left, -clip.top);
    // User space goes through the device matrix and then loses the clip's origin: with clip.left =
    // 100, device column 100 reads image column 0. Image and device pixels match one to one, so
    // the nearest filter returns the computed colours unblended.
    cairo_matrix_multiply(&to_pixels, &device, &to_pixels);
    cairo_pattern_set_matrix(pattern, &to_pixels);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    r_source.shader = pattern;
    return cairo_pattern_status(pattern) == CAIRO_STATUS_SUCCESS;
}

uint32_t RyGPaintPackColour(float red, float green, float blue, float alpha)
{
    // The same layout that Finish takes apart with shifts of 24, 16, 8 and 0.
    return static_cast<uint32_t>(RyGColorComponentToByte(alpha)) << 24 |
           static_cast<uint32_t>(RyGColorComponentToByte(red)) << 16 |
           static_cast<uint32_t>(RyGColorComponentToByte(green)) << 8 |
           RyGColorComponentToByte(blue);
}

bool RyGPaintCreateWithPackedColour(uint32_t colour, RyGPaintRef &r_paint)
{
    return CreatePaint<RyGSolidPaint>(r_paint, colour);
}

bool RyGPaintCreateWithSolidColor(float red, float green, float blue, float alpha,
                                  RyGPaintRef &r_paint)
{
    return RyGPaintCreateWithPackedColour(RyGPaintPackColour(red, green, blue, alpha), r_paint);
}

bool RyGPaintRecolourUnsharedPacked(RyGPaintRef paint, uint32_t colour)
{
    // No paint, or a paint that is not a solid colour, is declined, and the caller has to create a
    // new one.
    RyGSolidPaint *solid = paint != nullptr ? paint->AsSolid() : nullptr;
    if (solid == nullptr) return false;
    // A shared paint of that colour already is one: a saved state that holds it sees no change.
    if (solid->colour == colour) return true;
    // With a second holder, a change in place would alter that holder's colour too.
    if (solid->GetReferences() != 1) return false;
    solid->colour = colour;
    return true;
}

bool RyGPaintRecolourUnshared(RyGPaintRef paint, float red, float green, float blue, float alpha)
{
    return RyGPaintRecolourUnsharedPacked(paint, RyGPaintPackColour(red, green, blue, alpha));
}

bool RyGPaintCreateWithPattern(RyGImageRef image, RyGAffineTransform transform,
                               RyGImageFilter filter, RyGPaintRef &r_paint)
{
    return CreatePaint<RyGPatternPaint>(r_paint, image, transform, filter);
}

bool RyGPaintCreateWithGradient(RyGGradientFunction kind, const float *offsets,
                                const uint32_t *colours, uint32_t count, bool mirror, bool wrap,
                                uint32_t repeats, RyGAffineTransform transform,
                                RyGImageFilter filter, RyGPaintRef &r_paint)
{
    RyGGradientRampRef ramp;
    // These cases take the stops as given; mirror, wrap and repeats go to the paint itself instead
    // of being worked into the ramp.
    if (kind >= kRyGGradientFunctionDiamond || filter != kRyGImageFilterNone)
    {
        if (!RyGGradientRampCreate(offsets, colours, count, ramp)) return false;
        bool made = RyGGeneralizedGradientPaintCreate(kind, ramp, mirror, wrap, repeats, transform,
                                                      filter, r_paint);
        RyGGradientRampRelease(ramp);
        return made;
    }
    // A negative kind succeeds with no paint, so callers must expect null along with true. Retain
    // and release both accept it.
    if (kind < 0)
    {
        r_paint = nullptr;
        return true;
    }

    RyGGradientTileMode tile = wrap ? kRyGGradientTileModeRepeat : kRyGGradientTileModeClamp;
    uint32_t n = repeats == 0 ? 1 : repeats;
    float length = 1;
    if (n == 1 && !mirror)
    {
        if (!RyGGradientRampCreate(offsets, colours, count, ramp)) return false;
    }
    else
    {
        // One forward and one reversed copy that the repeat tiling repeats, except for the
        // sweep, which cannot tile and so holds every copy in its one turn.
        if (wrap && mirror && kind != kRyGGradientFunctionConical)
        {
            // The geometry shrinks to one forward and one reversed copy, and tiling supplies the
            // rest: 4 repeats give a length of 0.5 with two copies of 0.25 each. Writing out 3
            // copies and tiling those would put two forward copies side by side at every seam.
            length = 2.0f / n;
            n = 2;
        }
        float *stop_offsets;
        uint32_t *stop_colours;
        size_t total = static_cast<size_t>(count) * n;
        if (!RyMemoryNewArray(total, stop_offsets)) return false;
        if (!RyMemoryNewArray(total, stop_colours))
        {
            RyMemoryDeleteArray(stop_offsets);
            return false;
        }
        for (uint32_t i = 0; i < n; i++)
            for (uint32_t k = 0; k < count; k++)
            {
                size_t index = static_cast<size_t>(i) * count + k;
                // Odd copies are walked from the last stop to the first, which keeps the offsets
                // ascending. Stops A at 0 and B at 1 with n = 2 become A 0, B 0.5, B 0.5, A 1;
                // without mirroring they become A 0, B 0.5, A 0.5, B 1, a hard edge in the middle.
                if (mirror && i % 2 == 1)
                {
                    stop_colours[index] = colours[count - 1 - k];
                    stop_offsets[index] =
                        (1 - offsets[count - 1 - k]) / n + static_cast<float>(i) / n;
                }
                else
                {
                    stop_colours[index] = colours[k];
                    stop_offsets[index] = offsets[k] / n + static_cast<float>(i) / n;
                }
            }
        bool made =
            RyGGradientRampCreate(stop_offsets, stop_colours, static_cast<uint32_t>(total), ramp);
        // The ramp has copied both arrays, so they go whether or not it was made.
        RyMemoryDeleteArray(stop_offsets);
        RyMemoryDeleteArray(stop_colours);
        if (!made) return false;
    }

    bool made;
    switch (kind)
    {
    case kRyGGradientFunctionLinear:
        made = RyGLinearGradientPaintCreate(RyGPoint{0, 0}, RyGPoint{length, 0}, ramp, tile,
                                            transform, r_paint);
        break;
    case kRyGGradientFunctionRadial:
        made = RyGRadialGradientPaintCreate(RyGPoint{0, 0}, length, ramp, tile, transform, r_paint);
        break;
    // The conical kind has no case of its own and lands here. The length plays no part, since the
    // ramp spans one full turn.
    default:
        made = RyGSweepGradientPaintCreate(RyGPoint{0, 0}, ramp, tile, transform, r_paint);
        break;
    }
    // The paint retained the ramp in its constructor, so this drops only the local reference; if
    // no paint was made, it frees the ramp.
    RyGGradientRampRelease(ramp);
    return made;
}

RyGPaintRef RyGPaintRetain(RyGPaintRef paint)
{
    return RyGObjectRetain(paint);
}

void RyGPaintRelease(RyGPaintRef paint)
{
    // The last release runs the paint's own destructor, which in turn releases the image or ramp
    // it holds.
    RyGObjectRelease(paint);
}

bool RyGLinearGradientPaintCreate(RyGPoint start, RyGPoint end, RyGGradientRampRef ramp,
                                  RyGGradientTileMode tile, RyGAffineTransform transform,
                                  RyGPaintRef &r_paint)
{
    // The caller keeps its own reference to the ramp, and several paints may share one.
    return CreatePaint<RyGLinearGradientPaint>(r_paint, start, end, ramp, tile, transform);
}

bool RyGRadialGradientPaintCreate(RyGPoint centre, float radius, RyGGradientRampRef ramp,
                                  RyGGradientTileMode tile, RyGAffineTransform transform,
                                  RyGPaintRef &r_paint)
{
    return CreatePaint<RyGRadialGradientPaint>(r_paint, centre, radius, ramp, tile, transform);
}

bool RyGTwoPointGradientPaintCreate(RyGPoint start, float start_radius, RyGPoint end,
                                    float end_radius, RyGGradientRampRef ramp,
                                    RyGGradientTileMode tile, RyGAffineTransform transform,
                                    RyGPaintRef &r_paint)
{
    return CreatePaint<RyGTwoPointGradientPaint>(r_paint, start, start_radius, end, end_radius,
                                                 ramp, tile, transform);
}

bool RyGSweepGradientPaintCreate(RyGPoint centre, RyGGradientRampRef ramp, RyGGradientTileMode tile,
                                 RyGAffineTransform transform, RyGPaintRef &r_paint)
{
    return CreatePaint<RyGSweepGradientPaint>(r_paint, centre, ramp, tile, transform);
}

bool RyGGeneralizedGradientPaintCreate(RyGGradientFunction kind, RyGGradientRampRef ramp,
                                       bool mirror, bool wrap, uint32_t repeats,
                                       RyGAffineTransform transform, RyGImageFilter filter,
                                       RyGPaintRef &r_paint)
{
    return CreatePaint<RyGGeneralizedGradientPaint>(r_paint, kind, ramp, mirror, wrap, repeats,
                                                    transform, filter);
}

bool RyGGradientRampCreate(const float *offsets, const uint32_t *colours, uint32_t count,
                           RyGGradientRampRef &r_ramp)
{
    void *offset_copy, *colour_copy;
    // Both copies are made before the ramp exists, so no half-filled ramp ever reaches its
    // destructor, and each failure frees just what was copied so far. Offsets are taken as they
    // come; RampColourAt relies on them ascending.
    if (!CopyArray(offsets, sizeof(float) * count, offset_copy)) return false;
    if (!CopyArray(colours, sizeof(uint32_t) * count, colour_copy))
    {
        RyMemoryDeallocate(offset_copy);
        return false;
    }
    RyGGradientRampRef ramp;
    if (!RyGObjectCreate(ramp))
    {
        RyMemoryDeallocate(offset_copy);
        RyMemoryDeallocate(colour_copy);
        return false;
    }
    ramp->offsets = static_cast<float *>(offset_copy);
    ramp->colours = static_cast<uint32_t *>(colour_copy);
    ramp->count = count;
    r_ramp = ramp;
    return true;
}

bool RyGGradientRampCreateWithComponents(const float *offsets, const float *components,
                                         uint32_t count, RyGGradientRampRef &r_ramp)
{
    uint32_t *colours;
    if (!RyMemoryNewArray(count, colours)) return false;
    for (uint32_t i = 0; i < count; i++)
    {
        // Four floats per stop in the order red, green, blue, alpha, while the packed form wants
        // alpha on top, hence c[3] first. The index is widened before the multiplication so that
        // it does not wrap at 32 bits.
        const float *c = components + 4 * static_cast<size_t>(i);
        colours[i] = static_cast<uint32_t>(RyGColorComponentToByte(c[3])) << 24 |
                     static_cast<uint32_t>(RyGColorComponentToByte(c[0])) << 16 |
                     static_cast<uint32_t>(RyGColorComponentToByte(c[1])) << 8 |
                     RyGColorComponentToByte(c[2]);
    }
    bool made = RyGGradientRampCreate(offsets, colours, count, r_ramp);
    RyMemoryDeleteArray(colours);
    return made;
}

RyGGradientRampRef RyGGradientRampRetain(RyGGradientRampRef ramp)
{
    return RyGObjectRetain(ramp);
}

void RyGGradientRampRelease(RyGGradientRampRef ramp)
{
    // The paints that use the ramp hold references too, so its arrays are freed only when the last
    // of them lets go.
    RyGObjectRelease(ramp);
}
