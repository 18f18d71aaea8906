// The generalised gradient shader. The back end has none of these kinds, so the pixels the
// clip leaves are shaded into an image that the draw then uses as its source, one device pixel
// to one image pixel. Positions step across a row by whole-number additions in wrapping 32-bit
// arithmetic; the set-up products are taken in 64 bits so that large gradients do not overflow.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/values/memory.h"
#include "graphics/gradient_shader_internal.h"

namespace
{

int32_t Truncate(float value)
{
    if (!(value > -2147483648.0f)) return value != value ? 0 : INT32_MIN;
    if (value >= 2147483648.0f) return INT32_MAX;
    return static_cast<int32_t>(value);
}

int32_t Wrap(int64_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

int32_t Add(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t Multiply(int32_t a, int64_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Rounds half to even as std::nearbyint does in the default mode, without its library call:
// after adding 1.5 × 2^52 no fraction bits are left for any |value| below 2^51, which holds for
// every length and angle taken here.
int32_t Nearest(double value)
{
    constexpr double kShift = 6755399441055744.0;
    double r = (value + kShift) - kShift;
    if (r >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(r);
}

// 256 × the angle of (u, v) from the positive u axis, rounded.
int32_t Angle(int32_t u, int32_t v)
{
    return Nearest(256 * std::atan2(double(v), double(u)));
}

uint64_t SquaredLength(int32_t u, int32_t v)
{
    return uint64_t(int64_t{u} * u) + uint64_t(int64_t{v} * v);
}

// The raw position by the kind, chosen when compiling so that a row's loop has no switch.
template <RyGGradientFunction kKind> int32_t Position(int32_t u, int32_t v, bool wrap)
{
    if constexpr (kKind == kRyGGradientFunctionLinear) return u;
    if constexpr (kKind == kRyGGradientFunctionRadial)
    {
        uint64_t squared = SquaredLength(u, v);
        if (!wrap && squared > uint64_t{65535} * 65535) return 65536;
        return Nearest(std::sqrt(double(squared)));
    }
    if constexpr (kKind == kRyGGradientFunctionConical)
    {
        int32_t k = Angle(u, v);
        if (k < 0) k += 1608;
        return (k * 10433) >> 8;
    }
    if constexpr (kKind == kRyGGradientFunctionDiamond)
        return Wrap(std::max(std::llabs(u), std::llabs(v)));
    if constexpr (kKind == kRyGGradientFunctionSpiral)
    {
        int32_t k = Angle(u, v);
        int32_t turned = k < 1 ? k : k - 1608;
        int64_t p =
            int64_t{Nearest(std::sqrt(double(SquaredLength(u, v))))} - ((turned * 10433) >> 8);
        return static_cast<int32_t>(p % 65535);
    }
    if constexpr (kKind == kRyGGradientFunctionXY)
        return Wrap(int64_t(uint64_t(std::llabs(u)) * uint64_t(std::llabs(v)) / 65535));
    if constexpr (kKind == kRyGGradientFunctionSqrtXY)
        return Nearest(std::sqrt(double(std::llabs(u)) * double(std::llabs(v))));
    return 0;
}

int32_t Triangle(uint32_t x)
{
    return static_cast<int32_t>((x & 0x10000) != 0 ? 65535 - (x & 0xFFFF) : x & 0xFFFF);
}

inline int32_t Repeat(int32_t p, uint32_t repeats, bool mirror, bool wrap)
{
    const uint32_t scaled = static_cast<uint32_t>(p) * repeats;
    if (mirror && wrap) return Triangle(repeats > 1 ? scaled : static_cast<uint32_t>(p));
    if (mirror)
    {
        if (p > 65534) return repeats % 2 == 1 ? p : Wrap(-int64_t{p});
        if (repeats < 2 || p < 1) return p;
        return Triangle(scaled);
    }
    int32_t q = wrap ? (p & 0xFFFF) : p;
    if (repeats > 1 && q > 0 && q < 65535) return static_cast<int32_t>(scaled & 0xFFFF);
    return q;
}

bool BuildTable(const RyGGradientRamp &ramp, RyGGradientShading &r_shading)
{
    if (ramp.count == 0 || !RyMemoryNewArray(ramp.count, r_shading.table)) return false;
    r_shading.count = ramp.count;
    RyGGradientStop *table = r_shading.table;
    for (uint32_t i = 0; i < ramp.count; i++)
    {
        // Falling offsets would send the segment walk back and forth for ever: each offset is
        // held at least at the one before it.
        table[i].offset = Truncate(std::clamp(ramp.offsets[i], 0.0f, 1.0f) * 65535);
        if (i > 0) table[i].offset = std::max(table[i].offset, table[i - 1].offset);
        table[i].colour = ramp.colours[i];
    }
    for (uint32_t i = 0; i < ramp.count; i++)
    {
        uint32_t gap = i + 1 < ramp.count ? uint32_t(table[i + 1].offset - table[i].offset) : 0;
        table[i].reciprocal = gap == 0 ? 0xFF00 : 0xFF000000u / gap;
    }
    return true;
}

// The unpremultiplied colour of ramp position h.
inline uint32_t RampColour(RyGGradientShading &s, int32_t h)
{
    const RyGGradientStop *t = s.table;
    const uint32_t last = s.count - 1;
    if (h <= t[0].offset) return t[0].colour;
    if (h >= t[last].offset) return t[last].colour;
    uint32_t i = std::min(s.segment, last - 1);
    while (h < t[i].offset)
        i--;
    while (h > t[i + 1].offset)
        i++;
    s.segment = i;
    uint32_t f = ((uint32_t(h - t[i].offset) * t[i].reciprocal) >> 24) & 255;
    // Two channels at a time: no lane of a sum reaches 16 bits.
    const uint32_t c0 = t[i].colour, c1 = t[i + 1].colour;
    auto blend = [f](uint32_t a, uint32_t b)
    {
        uint32_t sum = b * f + a * (255 - f) + 0x00800080;
        return ((sum + ((sum >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    };
    return blend(c0 & 0x00FF00FF, c1 & 0x00FF00FF) |
           blend((c0 >> 8) & 0x00FF00FF, (c1 >> 8) & 0x00FF00FF) << 8;
}

uint32_t Premultiply(uint32_t colour)
{
    const uint32_t alpha = colour >> 24;
    uint32_t red_blue = (colour & 0x00FF00FF) * alpha + 0x00800080;
    red_blue = ((red_blue + ((red_blue >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    uint32_t green = ((colour >> 8) & 0xFF) * alpha + 128;
    green = ((green + (green >> 8)) >> 8) & 0xFF;
    return (colour & 0xFF000000) | red_blue | green << 8;
}

uint32_t Sample(RyGGradientShading &s, int32_t u, int32_t v)
{
    int32_t p = RyGGradientPosition(s.kind, u, v, s.wrap);
    return RampColour(s, Repeat(p, s.repeats, s.mirror, s.wrap));
}

// Whether every colour of the ramp is opaque: then so is every blend of them, and premultiplying
// leaves the words as they are.
bool IsOpaque(const RyGGradientShading &s)
{
    for (uint32_t i = 0; i < s.count; i++)
        if (s.table[i].colour >> 24 != 0xFF) return false;
    return true;
}

// One row of single samples; the positions step by whole additions in wrapping arithmetic,
// the same as multiplying out each pixel's offset from x = 0.
template <RyGGradientFunction kKind>
void ShadeRow(RyGGradientShading &s, int32_t u, int32_t v, bool opaque, uint32_t count,
              uint32_t *pixels)
{
    const uint32_t repeats = s.repeats;
    const bool mirror = s.mirror, wrap = s.wrap;
    for (uint32_t i = 0; i < count; i++)
    {
        const uint32_t colour =
            RampColour(s, Repeat(Position<kKind>(u, v, wrap), repeats, mirror, wrap));
        pixels[i] = opaque ? colour : Premultiply(colour);
        u = Add(u, s.du_dx);
        v = Add(v, s.dv_dx);
    }
}

// Four sub-samples per pixel, two rows of two, averaged per channel.
void ShadeSupersampled(RyGGradientShading &s, int32_t x, uint32_t count, uint32_t *pixels)
{
    const size_t width = size_t{count} * 2;
    if (width * 2 > s.capacity)
    {
        uint32_t *grown;
        if (width * 2 > UINT32_MAX || !RyMemoryNewArray(width * 2, grown)) return;
        RyMemoryDeleteArray(s.samples);
        s.samples = grown;
        s.capacity = static_cast<uint32_t>(width * 2);
    }
    const int32_t du = s.du_dx / 2, dv = s.dv_dx / 2;
    for (int row = 0; row < 2; row++)
    {
        const int32_t u0 = row == 0 ? s.u0 : Add(s.u0, s.du_dy / 2);
        const int32_t v0 = row == 0 ? s.v0 : Add(s.v0, s.dv_dy / 2);
        for (size_t j = 0; j < width; j++)
        {
            int64_t index = 2 * int64_t{x} + int64_t(j);
            s.samples[row * width + j] =
                Sample(s, Add(u0, Multiply(du, index)), Add(v0, Multiply(dv, index)));
        }
    }
    for (uint32_t i = 0; i < count; i++)
    {
        const uint32_t q[4] = {s.samples[2 * i], s.samples[2 * i + 1], s.samples[width + 2 * i],
                               s.samples[width + 2 * i + 1]};
        uint32_t colour = 0;
        for (int shift = 0; shift < 32; shift += 8)
        {
            uint32_t sum = 0;
            for (uint32_t c : q)
                sum += (c >> shift) & 0xFF;
            colour |= (sum / 4) << shift;
        }
        pixels[i] = Premultiply(colour);
    }
}

} // namespace

RyGGradientShading::~RyGGradientShading()
{
    RyMemoryDeleteArray(table);
    RyMemoryDeleteArray(samples);
}

int32_t RyGGradientPosition(RyGGradientFunction kind, int32_t u, int32_t v, bool wrap)
{
    switch (kind)
    {
    case kRyGGradientFunctionLinear:
        return Position<kRyGGradientFunctionLinear>(u, v, wrap);
    case kRyGGradientFunctionRadial:
        return Position<kRyGGradientFunctionRadial>(u, v, wrap);
    case kRyGGradientFunctionConical:
        return Position<kRyGGradientFunctionConical>(u, v, wrap);
    case kRyGGradientFunctionDiamond:
        return Position<kRyGGradientFunctionDiamond>(u, v, wrap);
    case kRyGGradientFunctionSpiral:
        return Position<kRyGGradientFunctionSpiral>(u, v, wrap);
    case kRyGGradientFunctionXY:
        return Position<kRyGGradientFunctionXY>(u, v, wrap);
    case kRyGGradientFunctionSqrtXY:
        return Position<kRyGGradientFunctionSqrtXY>(u, v, wrap);
    }
    return 0;
}

int32_t RyGGradientRepeat(int32_t p, uint32_t repeats, bool mirror, bool wrap)
{
    return Repeat(p, repeats, mirror, wrap);
}

void RyGGradientShadingStart(const RyGGeneralizedGradientPaint &paint, RyGAffineTransform device,
                             RyGGradientShading &r_shading)
{
    RyGAffineTransform m = RyGAffineTransformConcat(device, paint.transform);
    const int64_t a = Truncate(m.a), b = Truncate(m.b), c = Truncate(m.c), d = Truncate(m.d);
    const int64_t tx = Truncate(m.tx), ty = Truncate(m.ty);
    const int64_t det = a * d - b * c;
    RyGGradientShading &s = r_shading;
    if (det != 0)
    {
        s.du_dx = Wrap(65535 * d / det);
        s.du_dy = Wrap(-65535 * c / det);
        s.dv_dx = Wrap(-65535 * b / det);
        s.dv_dy = Wrap(65535 * a / det);
        // The products reach 2^63 for the largest components, beyond 64 bits once scaled.
        s.u0 = Wrap(static_cast<int64_t>(__int128{65535} * (c * ty - d * tx) / det));
        s.v0 = Wrap(static_cast<int64_t>(__int128{65535} * (b * tx - a * ty) / det));
    }
    s.supersample = paint.filter != kRyGImageFilterNone;
    const int shift = s.supersample ? 2 : 1;
    s.u0 = Add(s.u0, Wrap((int64_t{s.du_dx} + s.du_dy) >> shift));
    s.v0 = Add(s.v0, Wrap((int64_t{s.dv_dx} + s.dv_dy) >> shift));
    s.kind = paint.kind;
    s.repeats = paint.repeats;
    s.mirror = paint.mirror;
    s.wrap = paint.wrap;
    if (paint.kind < kRyGGradientFunctionLinear || paint.kind > kRyGGradientFunctionSqrtXY ||
        !BuildTable(*paint.ramp, s))
        s.count = 0;
}

void RyGGradientShadeSpan(RyGGradientShading &s, int32_t x, int32_t y, uint32_t count,
                          uint32_t *pixels)
{
    if (s.count == 0) return;
    s.u0 = Add(s.u0, Multiply(s.du_dy, int64_t{y} - s.row));
    s.v0 = Add(s.v0, Multiply(s.dv_dy, int64_t{y} - s.row));
    s.row = y;
    if (s.supersample)
    {
        std::memset(pixels, 0, size_t{count} * sizeof *pixels);
        ShadeSupersampled(s, x, count, pixels);
        return;
    }
    const int32_t u = Add(s.u0, Multiply(s.du_dx, x)), v = Add(s.v0, Multiply(s.dv_dx, x));
    const bool opaque = IsOpaque(s);
    switch (s.kind)
    {
    case kRyGGradientFunctionLinear:
        return ShadeRow<kRyGGradientFunctionLinear>(s, u, v, opaque, count, pixels);
    case kRyGGradientFunctionRadial:
        return ShadeRow<kRyGGradientFunctionRadial>(s, u, v, opaque, count, pixels);
    case kRyGGradientFunctionConical:
        return ShadeRow<kRyGGradientFunctionConical>(s, u, v, opaque, count, pixels);
    case kRyGGradientFunctionDiamond:
        return ShadeRow<kRyGGradientFunctionDiamond>(s, u, v, opaque, count, pixels);
    case kRyGGradientFunctionSpiral:
        return ShadeRow<kRyGGradientFunctionSpiral>(s, u, v, opaque, count, pixels);
    case kRyGGradientFunctionXY:
        return ShadeRow<kRyGGradientFunctionXY>(s, u, v, opaque, count, pixels);
    case kRyGGradientFunctionSqrtXY:
        return ShadeRow<kRyGGradientFunctionSqrtXY>(s, u, v, opaque, count, pixels);
    }
}

bool RyGGeneralizedGradientPaint::Apply(cairo_t *cr, RyGPaintSource &r_source)
{
    cairo_matrix_t device;
    cairo_get_matrix(cr, &device);
    RyGGradientShading shading;
    RyGGradientShadingStart(*this, RyGAffineTransformFromCairoMatrix(device), shading);
    RyGIntegerBounds clip = RyGCairoGetDeviceClipBounds(cr);
    int width = std::max(clip.right - clip.left, 1), height = std::max(clip.bottom - clip.top, 1);
    // A linear gradient that does not change down the device's columns is the same in every
    // row: one row is shaded and repeated.
    const bool one_row = kind == kRyGGradientFunctionLinear && shading.du_dy == 0;
    if (one_row) height = 1;
    // Opaque pixels in a format without alpha let the back end copy rather than blend them.
    const cairo_format_t format =
        shading.count > 0 && IsOpaque(shading) ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
    cairo_surface_t *surface = cairo_image_surface_create(format, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_surface_flush(surface);
    unsigned char *pixels = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; y++)
        RyGGradientShadeSpan(shading, clip.left, clip.top + y, static_cast<uint32_t>(width),
                             reinterpret_cast<uint32_t *>(pixels + ptrdiff_t{y} * stride));
    cairo_surface_mark_dirty(surface);
    cairo_pattern_t *pattern = cairo_pattern_create_for_surface(surface);
    cairo_surface_destroy(surface);
    cairo_matrix_t to_pixels;
    cairo_matrix_init_translate(&to_pixels, -clip.left, -clip.top);
    cairo_matrix_multiply(&to_pixels, &device, &to_pixels);
    cairo_pattern_set_matrix(pattern, &to_pixels);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    if (one_row) cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    r_source.shader = pattern;
    return cairo_pattern_status(pattern) == CAIRO_STATUS_SUCCESS;
}
