// The combiners, one routine per ink. Each routine is the shared frame (rows by strides, an
// opacity of 0 touching nothing, the opacity step mixing the blended pixel back with the
// destination) around one pixel rule chosen at compile time, so the ink is picked once per call
// and never tested per pixel. The arithmetic is 8-bit integer throughout, every division by 255
// the rounding shift-and-add form; only unpremultiplying, dodge, burn and soft light divide.
#include "graphics/combiners.h"

#include "graphics/combiners_internal.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

constexpr uint32_t Byte(uint32_t pixel, uint32_t shift)
{
    return (pixel >> shift) & 0xFF;
}

constexpr uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

// Applies a rule to the four bytes, alpha taking the alpha bytes.
template <typename Rule> uint32_t PerByte(uint32_t s, uint32_t d, Rule rule)
{
    return Pack(rule(Byte(s, 24), Byte(d, 24)), rule(Byte(s, 16), Byte(d, 16)),
                rule(Byte(s, 8), Byte(d, 8)), rule(Byte(s, 0), Byte(d, 0)));
}

// The blended pixel r mixed back with the destination by the opacity.
uint32_t OpacityStep(uint32_t r, uint32_t d, uint32_t o)
{
    if (o == 255) return r;
    return PerByte(r, d,
                   [o](uint32_t rb, uint32_t db) { return RyDiv255(rb * o + db * (255 - o)); });
}

uint32_t Unpremultiply(uint32_t c, uint32_t a)
{
    return a == 255 ? c : c * 255 / a;
}

template <uint32_t (*Rule)(uint32_t s, uint32_t d)>
void Combine(uint32_t *destination, int32_t destination_stride, const uint32_t *source,
             uint32_t source_stride, uint32_t width, uint32_t height, uint32_t opacity)
{
    uint32_t o = opacity & 0xFF;
    if (o == 0) return;
    for (uint32_t y = 0; y < height; y++)
    {
        for (uint32_t x = 0; x < width; x++)
            destination[x] = OpacityStep(Rule(source[x], destination[x]), destination[x], o);
        destination = reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(destination) +
                                                   destination_stride);
        source = reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(source) +
                                                    source_stride);
    }
}

// Raster operations: the byte function of the unpremultiplied source colour x and the stored
// destination byte y, laid over the destination by the source's alpha. zero tells that the
// source's unpremultiplied word is 0, which only "transparent" asks.
template <uint32_t (*Function)(uint32_t x, uint32_t y, bool zero)>
uint32_t RasterOperation(uint32_t s, uint32_t d)
{
    uint32_t sa = Byte(s, 24), da = Byte(d, 24);
    if (sa == 0) return d;
    uint32_t xr = Unpremultiply(Byte(s, 16), sa), xg = Unpremultiply(Byte(s, 8), sa),
             xb = Unpremultiply(Byte(s, 0), sa);
    bool zero = sa != 255 && xr == 0 && xg == 0 && xb == 0;
    auto colour = [&](uint32_t x, uint32_t y)
    { return RyDiv255(sa * Function(x, y, zero) + y * (255 - sa)); };
    return Pack(RyDiv255(sa * 255 + da * (255 - sa)), colour(xr, Byte(d, 16)),
                colour(xg, Byte(d, 8)), colour(xb, Byte(d, 0)));
}

constexpr uint32_t Not(uint32_t v)
{
    return 255 - v;
}

uint32_t OpClear(uint32_t, uint32_t, bool)
{
    return 0;
}
uint32_t OpAnd(uint32_t x, uint32_t y, bool)
{
    return x & y;
}
uint32_t OpAndReverse(uint32_t x, uint32_t y, bool)
{
    return x & Not(y);
}
uint32_t OpNotAnd(uint32_t x, uint32_t y, bool)
{
    return Not(x) & y;
}
uint32_t OpNoop(uint32_t, uint32_t y, bool)
{
    return y;
}
uint32_t OpXor(uint32_t x, uint32_t y, bool)
{
    return x ^ y;
}
uint32_t OpOr(uint32_t x, uint32_t y, bool)
{
    return x | y;
}
uint32_t OpNotOr(uint32_t x, uint32_t y, bool)
{
    return Not(x | y);
}
uint32_t OpNotXor(uint32_t x, uint32_t y, bool)
{
    return Not(x ^ y);
}
uint32_t OpReverse(uint32_t, uint32_t y, bool)
{
    return Not(y);
}
uint32_t OpOrReverse(uint32_t x, uint32_t y, bool)
{
    return x | Not(y);
}
uint32_t OpNotCopy(uint32_t x, uint32_t, bool)
{
    return Not(x);
}
uint32_t OpNotSrcOr(uint32_t x, uint32_t y, bool)
{
    return Not(x) | y;
}
uint32_t OpNotAndBoth(uint32_t x, uint32_t y, bool)
{
    return Not(x & y);
}
uint32_t OpSet(uint32_t, uint32_t, bool)
{
    return 255;
}
uint32_t OpBlend(uint32_t x, uint32_t y, bool)
{
    return (x + y) >> 1;
}
uint32_t OpAddPin(uint32_t x, uint32_t y, bool)
{
    return std::min<uint32_t>(x + y, 255);
}
uint32_t OpAddOver(uint32_t x, uint32_t y, bool)
{
    return (x + y) & 0xFF;
}
uint32_t OpSubPin(uint32_t x, uint32_t y, bool)
{
    return x > y ? x - y : 0;
}
uint32_t OpTransparent(uint32_t x, uint32_t y, bool zero)
{
    return zero ? y : x;
}
uint32_t OpAddMax(uint32_t x, uint32_t y, bool)
{
    return std::max(x, y);
}
uint32_t OpSubOver(uint32_t x, uint32_t y, bool)
{
    return (x - y) & 0xFF;
}
uint32_t OpAdMin(uint32_t x, uint32_t y, bool)
{
    return std::min(x, y);
}

// Compositing inks.
uint32_t Clear(uint32_t, uint32_t)
{
    return 0;
}
uint32_t Source(uint32_t s, uint32_t)
{
    return s;
}
uint32_t DestinationIn(uint32_t s, uint32_t d)
{
    uint32_t sa = Byte(s, 24);
    return PerByte(d, d, [sa](uint32_t db, uint32_t) { return RyDiv255(db * sa); });
}
uint32_t DestinationOut(uint32_t s, uint32_t d)
{
    uint32_t sa = Byte(s, 24);
    return PerByte(d, d, [sa](uint32_t db, uint32_t) { return RyDiv255(db * (255 - sa)); });
}
uint32_t SourceAtop(uint32_t s, uint32_t d)
{
    uint32_t sa = Byte(s, 24);
    return PerByte(s, d, [sa](uint32_t sb, uint32_t db) { return sb + RyDiv255(db * (255 - sa)); });
}
uint32_t Plus(uint32_t s, uint32_t d)
{
    return PerByte(s, d, [](uint32_t sb, uint32_t db) { return std::min<uint32_t>(sb + db, 255); });
}

// Separable inks: X is 255 times the blended channel; the alpha byte of the result is 0.
template <uint32_t (*Channel)(uint32_t cs, uint32_t cd, uint32_t sa)>
uint32_t Separable(uint32_t s, uint32_t d)
{
    uint32_t sa = Byte(s, 24);
    return Pack(0, RyDiv255(Channel(Byte(s, 16), Byte(d, 16), sa)),
                RyDiv255(Channel(Byte(s, 8), Byte(d, 8), sa)),
                RyDiv255(Channel(Byte(s, 0), Byte(d, 0), sa)));
}

uint32_t Multiply(uint32_t s, uint32_t d)
{
    uint32_t sa = Byte(s, 24), da = Byte(d, 24);
    auto colour = [sa](uint32_t cs, uint32_t cd)
    { return RyDiv255(cs * cd) + RyDiv255(cd * (255 - sa)); };
    return Pack(RyDiv255(sa * da) + RyDiv255(da * (255 - sa)), colour(Byte(s, 16), Byte(d, 16)),
                colour(Byte(s, 8), Byte(d, 8)), colour(Byte(s, 0), Byte(d, 0)));
}

uint32_t Screen(uint32_t s, uint32_t d)
{
    return PerByte(s, d, [](uint32_t cs, uint32_t cd) { return cd + RyDiv255(cs * (255 - cd)); });
}

uint32_t Overlay(uint32_t cs, uint32_t cd, uint32_t sa)
{
    return cd * (255 - sa) + (cd < 128 ? 2 * cs * cd : 255 * sa - 2 * (sa - cs) * (255 - cd));
}
uint32_t Darken(uint32_t cs, uint32_t cd, uint32_t sa)
{
    return cd * (255 - sa) + std::min(cd * sa, 255 * cs);
}
uint32_t Lighten(uint32_t cs, uint32_t cd, uint32_t sa)
{
    return cd * (255 - sa) + std::max(cd * sa, 255 * cs);
}
uint32_t Dodge(uint32_t cs, uint32_t cd, uint32_t sa)
{
    uint32_t term = 255 * cs + cd * sa < 255 * sa ? sa * sa * cd / (sa - cs) : 255 * sa;
    return cd * (255 - sa) + term;
}
uint32_t Burn(uint32_t cs, uint32_t cd, uint32_t sa)
{
    uint32_t term =
        cs > 0 && 255 * cs + cd * sa > 255 * sa ? sa * (255 * cs + cd * sa - 255 * sa) / cs : 0;
    return cd * (255 - sa) + term;
}
uint32_t HardLight(uint32_t cs, uint32_t cd, uint32_t sa)
{
    return cd * (255 - sa) + (2 * cs < sa ? 2 * cs * cd : 255 * sa - 2 * (sa - cs) * (255 - cd));
}
uint32_t Exclusion(uint32_t cs, uint32_t cd, uint32_t)
{
    return 255 * cs + 255 * cd - 2 * cs * cd;
}

uint32_t Difference(uint32_t s, uint32_t d)
{
    uint32_t sa = Byte(s, 24);
    auto colour = [sa](uint32_t cs, uint32_t cd)
    { return cs + cd - 2 * RyDiv255(std::min(cd * sa, 255 * cs)); };
    return Pack(0, colour(Byte(s, 16), Byte(d, 16)), colour(Byte(s, 8), Byte(d, 8)),
                colour(Byte(s, 0), Byte(d, 0)));
}

// v / 255 rounded, for the two 16-bit lanes of v at once (red with blue, or alpha with green
// shifted down): each lane's product stays below 65536, so the lanes never spill.
constexpr uint32_t Div255Lanes(uint32_t v)
{
    v += 0x00800080;
    return ((v + ((v >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
}

// Every byte of the pixel times the factor, divided by 255.
constexpr uint32_t ScalePixel(uint32_t pixel, uint32_t factor)
{
    return Div255Lanes((pixel & 0x00FF00FF) * factor) |
           Div255Lanes(((pixel >> 8) & 0x00FF00FF) * factor) << 8;
}

// One pixel of source-over, the source already scaled by the opacity.
inline uint32_t OverPixel(uint32_t s, uint32_t d)
{
    uint32_t inverse = 255 - (s >> 24);
    return inverse == 0 ? s : s + ScalePixel(d, inverse);
}

#if defined(__SSE2__)
// Eight 16-bit lanes of v / 255 rounded, as div255 does for each, for v up to 65,407: with
// t = v + 128, (t + (t >> 8)) >> 8 equals t * 257 / 65536 rounded down.
inline __m128i Div255x8(__m128i v)
{
    return _mm_mulhi_epu16(_mm_add_epi16(v, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Each byte of two unpacked pixels times a 16-bit factor per lane, over 255.
inline __m128i Scale16(__m128i pixels, __m128i factors)
{
    return Div255x8(_mm_mullo_epi16(pixels, factors));
}

// The 255 - alpha of each of two unpacked pixels in all four of its lanes.
inline __m128i Inverse16(__m128i pixels)
{
    __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, 0xFF), 0xFF);
    return _mm_sub_epi16(_mm_set1_epi16(255), alpha);
}

// The raster operations four pixels at a time. The byte functions run on all sixteen bytes (the
// alpha bytes are replaced afterwards), unpremultiplying multiplies by a single-precision
// reciprocal of the alpha that is a little large, (255 + 1/1024) / a: that lifts exact quotients
// clear of the float error (below 3.1e-5) and keeps every other quotient, which lies at least
// 1/a below the next integer, under it, so truncating gives c * 255 / a exactly. Laying the result
// over the destination and the opacity step are 16-bit lanes with the rounding of one pixel at a
// time. Pixels whose colour bytes exceed their alpha are not premultiplied: the row is left to the
// pixel rule from there on.
typedef __m128i (*RasterLanes)(__m128i x, __m128i y, __m128i zero);

inline __m128i Ones()
{
    return _mm_set1_epi32(-1);
}
__m128i LanesClear(__m128i, __m128i, __m128i)
{
    return _mm_setzero_si128();
}
__m128i LanesAnd(__m128i x, __m128i y, __m128i)
{
    return _mm_and_si128(x, y);
}
__m128i LanesAndReverse(__m128i x, __m128i y, __m128i)
{
    return _mm_andnot_si128(y, x);
}
__m128i LanesNotAnd(__m128i x, __m128i y, __m128i)
{
    return _mm_andnot_si128(x, y);
}
__m128i LanesNoop(__m128i, __m128i y, __m128i)
{
    return y;
}
__m128i LanesXor(__m128i x, __m128i y, __m128i)
{
    return _mm_xor_si128(x, y);
}
__m128i LanesOr(__m128i x, __m128i y, __m128i)
{
    return _mm_or_si128(x, y);
}
__m128i LanesNotOr(__m128i x, __m128i y, __m128i)
{
    return _mm_xor_si128(_mm_or_si128(x, y), Ones());
}
__m128i LanesNotXor(__m128i x, __m128i y, __m128i)
{
    return _mm_xor_si128(_mm_xor_si128(x, y), Ones());
}
__m128i LanesReverse(__m128i, __m128i y, __m128i)
{
    return _mm_xor_si128(y, Ones());
}
__m128i LanesOrReverse(__m128i x, __m128i y, __m128i)
{
    return _mm_or_si128(x, _mm_xor_si128(y, Ones()));
}
__m128i LanesNotCopy(__m128i x, __m128i, __m128i)
{
    return _mm_xor_si128(x, Ones());
}
__m128i LanesNotSrcOr(__m128i x, __m128i y, __m128i)
{
    return _mm_or_si128(_mm_xor_si128(x, Ones()), y);
}
__m128i LanesNotAndBoth(__m128i x, __m128i y, __m128i)
{
    return _mm_xor_si128(_mm_and_si128(x, y), Ones());
}
__m128i LanesSet(__m128i, __m128i, __m128i)
{
    return Ones();
}
// The average rounded down: the rounding-up average less the odd bit.
__m128i LanesBlend(__m128i x, __m128i y, __m128i)
{
    return _mm_sub_epi8(_mm_avg_epu8(x, y), _mm_and_si128(_mm_xor_si128(x, y), _mm_set1_epi8(1)));
}
__m128i LanesAddPin(__m128i x, __m128i y, __m128i)
{
    return _mm_adds_epu8(x, y);
}
__m128i LanesAddOver(__m128i x, __m128i y, __m128i)
{
    return _mm_add_epi8(x, y);
}
__m128i LanesSubPin(__m128i x, __m128i y, __m128i)
{
    return _mm_subs_epu8(x, y);
}
__m128i LanesTransparent(__m128i x, __m128i y, __m128i zero)
{
    return _mm_or_si128(_mm_and_si128(zero, y), _mm_andnot_si128(zero, x));
}
__m128i LanesAddMax(__m128i x, __m128i y, __m128i)
{
    return _mm_max_epu8(x, y);
}
__m128i LanesSubOver(__m128i x, __m128i y, __m128i)
{
    return _mm_sub_epi8(x, y);
}
__m128i LanesAdMin(__m128i x, __m128i y, __m128i)
{
    return _mm_min_epu8(x, y);
}

// Eight 16-bit lanes of (f * a + d * (255 - a)) / 255.
inline __m128i Lay16(__m128i f, __m128i d, __m128i a)
{
    return Div255x8(_mm_add_epi16(_mm_mullo_epi16(f, a),
                                  _mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a))));
}

template <RasterLanes Lanes>
uint32_t RasterRow(uint32_t *destination, const uint32_t *source, uint32_t x, uint32_t width,
                   uint32_t o)
{
    const __m128i zero = _mm_setzero_si128(), bytes = _mm_set1_epi32(0xFF);
    const __m128i alpha = _mm_set1_epi32(int32_t(0xFF000000)), one = _mm_set1_epi32(1);
    const __m128i opacity = _mm_set1_epi16(int16_t(o));
    const __m128 scale = _mm_set1_ps(255.0f + 1.0f / 1024);
    for (; x + 4 <= width; x += 4)
    {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + x));
        __m128i sa = _mm_srli_epi32(s, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xFFFF) continue;
        __m128i sa_bytes =
            _mm_or_si128(_mm_or_si128(sa, _mm_slli_epi32(sa, 8)),
                         _mm_or_si128(_mm_slli_epi32(sa, 16), _mm_slli_epi32(sa, 24)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(s, sa_bytes), sa_bytes)) != 0xFFFF) break;
        __m128 reciprocal = _mm_div_ps(
            scale,
            _mm_cvtepi32_ps(_mm_or_si128(sa, _mm_and_si128(_mm_cmpeq_epi32(sa, zero), one))));
        auto unpremultiply = [&](int shift)
        {
            __m128 c = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(s, shift), bytes));
            return _mm_cvttps_epi32(_mm_mul_ps(c, reciprocal));
        };
        __m128i colour = _mm_or_si128(_mm_or_si128(_mm_slli_epi32(unpremultiply(16), 16),
                                                   _mm_slli_epi32(unpremultiply(8), 8)),
                                      unpremultiply(0));
        // "transparent" leaves the destination where the unpremultiplied word is 0.
        __m128i blank = _mm_andnot_si128(_mm_cmpeq_epi32(sa, bytes), _mm_cmpeq_epi32(colour, zero));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(destination + x));
        __m128i f = _mm_or_si128(Lanes(colour, d, blank), alpha);
        __m128i d_low = _mm_unpacklo_epi8(d, zero), d_high = _mm_unpackhi_epi8(d, zero);
        __m128i r_low = Lay16(_mm_unpacklo_epi8(f, zero), d_low, _mm_unpacklo_epi8(sa_bytes, zero));
        __m128i r_high =
            Lay16(_mm_unpackhi_epi8(f, zero), d_high, _mm_unpackhi_epi8(sa_bytes, zero));
        if (o != 255)
        {
            r_low = Lay16(r_low, d_low, opacity);
            r_high = Lay16(r_high, d_high, opacity);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(destination + x),
                         _mm_packus_epi16(r_low, r_high));
    }
    return x;
}

// Eight pixels at a time where the processor allows, then four, then one.
template <uint32_t (*Function)(uint32_t x, uint32_t y, bool zero), RasterLanes Lanes,
          RyRasterOperation kOperation>
void RasterCombiner(uint32_t *destination, int32_t destination_stride, const uint32_t *source,
                    uint32_t source_stride, uint32_t width, uint32_t height, uint32_t opacity)
{
    uint32_t o = opacity & 0xFF;
    if (o == 0) return;
    const bool wide = RyCombinersHaveAvx2();
    for (uint32_t y = 0; y < height; y++)
    {
        uint32_t start = wide ? RyRasterRowAvx2(kOperation, destination, source, width, o) : 0;
        for (uint32_t x = RasterRow<Lanes>(destination, source, start, width, o); x < width; x++)
            destination[x] = OpacityStep(RasterOperation<Function>(source[x], destination[x]),
                                         destination[x], o);
        destination = reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(destination) +
                                                   destination_stride);
        source = reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(source) +
                                                    source_stride);
    }
}
#define RY_RASTER_COMBINER(name) RasterCombiner<Op##name, Lanes##name, kRyRaster##name>

// Four pixels at a time: opaque runs are copied and clear ones skipped, the rest blended in
// 16-bit lanes with the same rounding as one pixel at a time.
uint32_t SourceOverRow(uint32_t *destination, const uint32_t *source, uint32_t width, uint32_t o)
{
    const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(int32_t(0xFF000000));
    const __m128i opacity = _mm_set1_epi16(int16_t(o));
    uint32_t x = 0;
    for (; x + 4 <= width; x += 4)
    {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) continue;
        __m128i s_low = _mm_unpacklo_epi8(s, zero), s_high = _mm_unpackhi_epi8(s, zero);
        if (o != 255)
        {
            s_low = Scale16(s_low, opacity);
            s_high = Scale16(s_high, opacity);
            s = _mm_packus_epi16(s_low, s_high);
        }
        else if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, opaque), opaque)) == 0xFFFF)
        {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(destination + x), s);
            continue;
        }
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(destination + x));
        __m128i d_low = Scale16(_mm_unpacklo_epi8(d, zero), Inverse16(s_low));
        __m128i d_high = Scale16(_mm_unpackhi_epi8(d, zero), Inverse16(s_high));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(destination + x),
                         _mm_add_epi8(s, _mm_packus_epi16(d_low, d_high)));
    }
    return x;
}
#else
uint32_t SourceOverRow(uint32_t *, const uint32_t *, uint32_t, uint32_t)
{
    return 0;
}
#define RY_RASTER_COMBINER(name) Combine<RasterOperation<Op##name>>
#endif

// Plus: a saturating byte add, four pixels at a time where the lanes allow, then the opacity
// step in 16-bit lanes.
#if defined(__SSE2__)
uint32_t PlusRow(uint32_t *destination, const uint32_t *source, uint32_t width, uint32_t o)
{
    const __m128i zero = _mm_setzero_si128(), opacity = _mm_set1_epi16(int16_t(o)),
                  rest = _mm_set1_epi16(int16_t(255 - o));
    uint32_t x = 0;
    for (; x + 4 <= width; x += 4)
    {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + x));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(destination + x));
        __m128i r = _mm_adds_epu8(s, d);
        if (o != 255)
        {
            auto mix = [&](__m128i r16, __m128i d16) {
                return Div255x8(
                    _mm_add_epi16(_mm_mullo_epi16(r16, opacity), _mm_mullo_epi16(d16, rest)));
            };
            r = _mm_packus_epi16(mix(_mm_unpacklo_epi8(r, zero), _mm_unpacklo_epi8(d, zero)),
                                 mix(_mm_unpackhi_epi8(r, zero), _mm_unpackhi_epi8(d, zero)));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(destination + x), r);
    }
    return x;
}
#else
uint32_t PlusRow(uint32_t *, const uint32_t *, uint32_t, uint32_t)
{
    return 0;
}
#endif

void PlusCombiner(uint32_t *destination, int32_t destination_stride, const uint32_t *source,
                  uint32_t source_stride, uint32_t width, uint32_t height, uint32_t opacity)
{
    uint32_t o = opacity & 0xFF;
    if (o == 0) return;
    for (uint32_t y = 0; y < height; y++)
    {
        for (uint32_t x = PlusRow(destination, source, width, o); x < width; x++)
            destination[x] = OpacityStep(Plus(source[x], destination[x]), destination[x], o);
        destination = reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(destination) +
                                                   destination_stride);
        source = reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(source) +
                                                    source_stride);
    }
}

// Source-over scales the source by the opacity itself, so it has no opacity step.
void SourceOver(uint32_t *destination, int32_t destination_stride, const uint32_t *source,
                uint32_t source_stride, uint32_t width, uint32_t height, uint32_t opacity)
{
    uint32_t o = opacity & 0xFF;
    if (o == 0) return;
    for (uint32_t y = 0; y < height; y++)
    {
        for (uint32_t x = SourceOverRow(destination, source, width, o); x < width; x++)
        {
            uint32_t s = source[x];
            if (s == 0) continue;
            if (o != 255) s = ScalePixel(s, o);
            destination[x] = OverPixel(s, destination[x]);
        }
        destination = reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(destination) +
                                                   destination_stride);
        source = reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(source) +
                                                    source_stride);
    }
}

// Soft light. With b = cd / 255 and c = cs / sa, 255 sa times the formula's blend regroups as
// sa cd + (2 cs - sa) g, where g is 255 b (1 - b) while 2 cs <= sa (c <= 1/2) and 255 (D(b) - b)
// above, D being the formula's cubic or root. g depends on the destination byte alone, so it is
// a table, in 16.16 fixed point: nothing per pixel divides or takes a root, and the fixed point
// moves the rounded result by at most one from the exact one (255 times g's error of 2^-17).
struct SoftLightTerms
{
    int32_t darken[256], lighten[256];

    SoftLightTerms()
    {
        for (uint32_t cd = 0; cd < 256; cd++)
        {
            double b = cd / 255.0, dark = b <= 0.25 ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
            darken[cd] = int32_t(std::lround(255.0 * b * (1 - b) * 65536));
            lighten[cd] = int32_t(std::lround(255.0 * (dark - b) * 65536));
        }
    }
};

void SoftLightCombiner(uint32_t *destination, int32_t destination_stride, const uint32_t *source,
                       uint32_t source_stride, uint32_t width, uint32_t height, uint32_t opacity)
{
    static const SoftLightTerms terms;
    uint32_t o = opacity & 0xFF;
    if (o == 0) return;
    for (uint32_t y = 0; y < height; y++)
    {
        for (uint32_t x = 0; x < width; x++)
        {
            uint32_t s = source[x], d = destination[x], sa = Byte(s, 24);
            auto channel = [&](uint32_t shift)
            {
                uint32_t cs = Byte(s, shift), cd = Byte(d, shift);
                int32_t weight = sa == 0 ? 0 : int32_t(2 * cs) - int32_t(sa);
                int32_t g = 2 * cs <= sa ? terms.darken[cd] : terms.lighten[cd];
                int32_t term = int32_t(sa * cd) + ((weight * g + 32768) >> 16);
                return RyDiv255(cd * (255 - sa) + uint32_t(term));
            };
            destination[x] = OpacityStep(Pack(0, channel(16), channel(8), channel(0)), d, o);
        }
        destination = reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(destination) +
                                                   destination_stride);
        source = reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(source) +
                                                    source_stride);
    }
}

void Unchanged(uint32_t *, int32_t, const uint32_t *, uint32_t, uint32_t, uint32_t, uint32_t) {}

} // namespace

const RyCombiner RyCombinerTable[kRyCombinerCount] = {
    RY_RASTER_COMBINER(Clear),
    RY_RASTER_COMBINER(And),
    RY_RASTER_COMBINER(AndReverse),
    SourceOver,
    RY_RASTER_COMBINER(NotAnd),
    RY_RASTER_COMBINER(Noop),
    RY_RASTER_COMBINER(Xor),
    RY_RASTER_COMBINER(Or),
    RY_RASTER_COMBINER(NotOr),
    RY_RASTER_COMBINER(NotXor),
    RY_RASTER_COMBINER(Reverse),
    RY_RASTER_COMBINER(OrReverse),
    RY_RASTER_COMBINER(NotCopy),
    RY_RASTER_COMBINER(NotSrcOr),
    RY_RASTER_COMBINER(NotAndBoth),
    RY_RASTER_COMBINER(Set),
    RY_RASTER_COMBINER(AndReverse),
    RY_RASTER_COMBINER(And),
    RY_RASTER_COMBINER(Blend),
    RY_RASTER_COMBINER(AddPin),
    RY_RASTER_COMBINER(AddOver),
    RY_RASTER_COMBINER(SubPin),
    RY_RASTER_COMBINER(Transparent),
    RY_RASTER_COMBINER(AddMax),
    RY_RASTER_COMBINER(SubOver),
    RY_RASTER_COMBINER(AdMin),
    Combine<Clear>,
    Combine<Source>,
    Unchanged,
    SourceOver,
    Unchanged,
    Combine<Source>,
    Combine<DestinationIn>,
    Combine<Clear>,
    Combine<DestinationOut>,
    Combine<SourceAtop>,
    Combine<DestinationIn>,
    Combine<DestinationOut>,
    PlusCombiner,
    Combine<Multiply>,
    Combine<Screen>,
    Combine<Separable<Overlay>>,
    Combine<Separable<Darken>>,
    Combine<Separable<Lighten>>,
    Combine<Separable<Dodge>>,
    Combine<Separable<Burn>>,
    Combine<Separable<HardLight>>,
    SoftLightCombiner,
    Combine<Difference>,
    Combine<Separable<Exclusion>>,
};

RyCombiner RyCombinerForInk(uint32_t ink)
{
    return ink < kRyCombinerCount ? RyCombinerTable[ink] : RyCombinerTable[3];
}

void RyCombineUnpremultipliedOver(uint32_t *destination, int32_t destination_stride,
                                  const uint32_t *source, uint32_t source_stride, uint32_t width,
                                  uint32_t height, uint32_t opacity)
{
    uint32_t o = opacity & 0xFF;
    if (o == 0) return;
    for (uint32_t y = 0; y < height; y++)
    {
        for (uint32_t x = 0; x < width; x++)
        {
            uint32_t s = source[x], d = destination[x];
            uint32_t sa = Byte(s, 24);
            if (sa == 0) continue;
            uint32_t a = o == 255 ? sa : RyDiv255(sa * o);
            auto colour = [a](uint32_t cs, uint32_t cd)
            { return RyDiv255(cd * (255 - a) + cs * a); };
            destination[x] =
                Pack(RyDiv255(Byte(d, 24) * (255 - a) + 255 * a), colour(Byte(s, 16), Byte(d, 16)),
                     colour(Byte(s, 8), Byte(d, 8)), colour(Byte(s, 0), Byte(d, 0)));
        }
        destination = reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(destination) +
                                                   destination_stride);
        source = reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(source) +
                                                    source_stride);
    }
}
