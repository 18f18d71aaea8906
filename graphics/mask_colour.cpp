#include "graphics/mask_colour.h"

#include <algorithm>
#include <cstring>

#include "graphics/pixel_target_internal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

// a × b / 255 rounded, as the compositor multiplies two bytes.
uint32_t Multiply(uint32_t a, uint32_t b)
{
    uint32_t t = a * b + 0x80;
    return ((t >> 8) + t) >> 8;
}

// The opaque source through coverage m over the pixel, byte by byte: the source times m plus
// the pixel times the rest, each rounded, the sum held at 255.
uint32_t Blend(uint32_t source, uint32_t pixel, uint32_t m)
{
    uint32_t result = 0;
    for (uint32_t shift = 0; shift < 32; shift += 8)
    {
        uint32_t sum =
            Multiply((source >> shift) & 0xFF, m) + Multiply((pixel >> shift) & 0xFF, 255 - m);
        result |= std::min(sum, 255u) << shift;
    }
    return result;
}

// One pixel: a full coverage byte is the colour, an empty one leaves the pixel.
inline void LayPixel(uint32_t &pixel, uint32_t m, uint32_t source)
{
    if (m == 255)
        pixel = source;
    else if (m != 0)
        pixel = Blend(source, pixel, m);
}

// One row, sixteen coverage bytes at a time: empty ones are passed over and full ones stored
// as they come, which is most of a brush stroke's box; only the bytes between blend.
[[gnu::noinline]] void LayRow(const uint8_t *mask, uint32_t *pixels, int64_t count, uint32_t source)
{
    int64_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi8(char(0xFF));
    const __m128i colour = _mm_set1_epi32(int32_t(source));
    for (; i + 16 <= count; i += 16)
    {
        __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i *>(mask + i));
        unsigned empty = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(m, zero)));
        if (empty == 0xFFFF) continue;
        unsigned whole = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(m, full)));
        if (whole == 0xFFFF)
        {
            for (int k = 0; k < 16; k += 4)
                _mm_storeu_si128(reinterpret_cast<__m128i *>(pixels + i + k), colour);
            continue;
        }
        for (unsigned bits = whole; bits != 0; bits &= bits - 1)
            pixels[i + __builtin_ctz(bits)] = source;
        for (unsigned bits = ~(empty | whole) & 0xFFFF; bits != 0; bits &= bits - 1)
        {
            int k = __builtin_ctz(bits);
            pixels[i + k] = Blend(source, pixels[i + k], mask[i + k]);
        }
    }
#endif
    for (; i < count; i++)
        LayPixel(pixels[i], mask[i], source);
}

} // namespace

bool RyGMaskColourDirectly(cairo_t *cr, cairo_surface_t *mask, const RyGMaskPlacement &part,
                           uint32_t colour)
{
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return false;
    if (cairo_surface_get_type(mask) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_format(mask) != CAIRO_FORMAT_A8)
        return false;
    int64_t mask_width = cairo_image_surface_get_width(mask);
    int64_t mask_height = cairo_image_surface_get_height(mask);
    if (part.x < 0 || part.y < 0 || part.width < 0 || part.height < 0 ||
        int64_t{part.x} + part.width > mask_width || int64_t{part.y} + part.height > mask_height)
        return false;
    RyGPixelTarget on;
    if (!RyGGetPixelTarget(cr, on) || !RyGIsWholePixel(part.to_x) || !RyGIsWholePixel(part.to_y))
        return false;
    cairo_surface_t *target = on.surface;
    const int64_t shift_x = on.shift_x, shift_y = on.shift_y;
    cairo_rectangle_list_t *clip = cairo_copy_clip_rectangle_list(cr);
    if (!RyGClipIsWholePixels(*clip))
    {
        cairo_rectangle_list_destroy(clip);
        return false;
    }
    cairo_surface_flush(mask);
    cairo_surface_flush(target);
    const auto *coverage = cairo_image_surface_get_data(mask);
    int64_t mask_stride = cairo_image_surface_get_stride(mask);
    auto *pixels = cairo_image_surface_get_data(target);
    int64_t stride = cairo_image_surface_get_stride(target);
    const int64_t width = on.width, height = on.height;
    // The part's pixels in user space, then each clip rectangle's share of them on the surface.
    auto left = int64_t(part.to_x), top = int64_t(part.to_y);
    int64_t right = left + part.width, bottom = top + part.height;
    uint32_t source = colour | 0xFF000000u;
    for (int i = 0; i < clip->num_rectangles; i++)
    {
        const cairo_rectangle_t &c = clip->rectangles[i];
        auto cx = int64_t(c.x), cy = int64_t(c.y);
        int64_t x0 = std::max(left, cx) + shift_x, y0 = std::max(top, cy) + shift_y;
        int64_t x1 = std::min(right, cx + int64_t(c.width)) + shift_x;
        int64_t y1 = std::min(bottom, cy + int64_t(c.height)) + shift_y;
        x0 = std::max<int64_t>(x0, 0), y0 = std::max<int64_t>(y0, 0);
        x1 = std::min(x1, width), y1 = std::min(y1, height);
        for (int64_t y = y0; y < y1 && x0 < x1; y++)
        {
            // The mask's pixel under (x0, y) of the surface.
            int64_t mx = part.x + (x0 - shift_x - left), my = part.y + (y - shift_y - top);
            LayRow(coverage + my * mask_stride + mx,
                   reinterpret_cast<uint32_t *>(pixels + y * stride) + x0, x1 - x0, source);
        }
    }
    cairo_rectangle_list_destroy(clip);
    cairo_surface_mark_dirty(target);
    return true;
}
