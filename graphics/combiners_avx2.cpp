// The raster-operation inks eight pixels at a time, for processors with AVX2. The library is
// built for plain x86-64, so these rows carry their own target and are chosen at run time; the
// four-pixel SSE2 rows stay the default. The steps are those of one pixel at a time: the source
// colour is unpremultiplied, the ink's byte operation runs on every byte (the alpha bytes are
// replaced afterwards), and the result is laid over the destination by the source's alpha and
// mixed back by the opacity in 16-bit lanes, each division by 255 rounded as one pixel's is.
#include "graphics/combiners_internal.h"

#include <array>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>

#define RY_AVX2 __attribute__((target("avx2")))

namespace
{

template <RyRasterOperation kOperation>
RY_AVX2 inline __m256i Apply(__m256i x, [[maybe_unused]] __m256i y, [[maybe_unused]] __m256i blank)
{
    const __m256i ones = _mm256_set1_epi32(-1);
    if constexpr (kOperation == kRyRasterClear)
        return _mm256_setzero_si256();
    else if constexpr (kOperation == kRyRasterAnd)
        return _mm256_and_si256(x, y);
    else if constexpr (kOperation == kRyRasterAndReverse)
        return _mm256_andnot_si256(y, x);
    else if constexpr (kOperation == kRyRasterNotAnd)
        return _mm256_andnot_si256(x, y);
    else if constexpr (kOperation == kRyRasterNoop)
        return y;
    else if constexpr (kOperation == kRyRasterXor)
        return _mm256_xor_si256(x, y);
    else if constexpr (kOperation == kRyRasterOr)
        return _mm256_or_si256(x, y);
    else if constexpr (kOperation == kRyRasterNotOr)
        return _mm256_xor_si256(_mm256_or_si256(x, y), ones);
    else if constexpr (kOperation == kRyRasterNotXor)
        return _mm256_xor_si256(_mm256_xor_si256(x, y), ones);
    else if constexpr (kOperation == kRyRasterReverse)
        return _mm256_xor_si256(y, ones);
    else if constexpr (kOperation == kRyRasterOrReverse)
        return _mm256_or_si256(x, _mm256_xor_si256(y, ones));
    else if constexpr (kOperation == kRyRasterNotCopy)
        return _mm256_xor_si256(x, ones);
    else if constexpr (kOperation == kRyRasterNotSrcOr)
        return _mm256_or_si256(_mm256_xor_si256(x, ones), y);
    else if constexpr (kOperation == kRyRasterNotAndBoth)
        return _mm256_xor_si256(_mm256_and_si256(x, y), ones);
    else if constexpr (kOperation == kRyRasterSet)
        return ones;
    // Blend's average is made in the row, together with the opaque alpha byte.
    else if constexpr (kOperation == kRyRasterAddPin)
        return _mm256_adds_epu8(x, y);
    else if constexpr (kOperation == kRyRasterAddOver)
        return _mm256_add_epi8(x, y);
    else if constexpr (kOperation == kRyRasterSubPin)
        return _mm256_subs_epu8(x, y);
    // "transparent" leaves the destination where the unpremultiplied word is 0.
    else if constexpr (kOperation == kRyRasterTransparent)
        return _mm256_blendv_epi8(x, y, blank);
    else if constexpr (kOperation == kRyRasterAddMax)
        return _mm256_max_epu8(x, y);
    else if constexpr (kOperation == kRyRasterSubOver)
        return _mm256_sub_epi8(x, y);
    else
    {
        static_assert(kOperation == kRyRasterAdMin);
        return _mm256_min_epu8(x, y);
    }
}

// The constants of a row, made once before its loop.
struct Constants
{
    __m256i half, multiplier, full;
};

// (f * a + d * (255 - a)) / 255 rounded in each 16-bit lane: with t the sum plus 128 (at most
// 65,153), the one-pixel form (t + (t >> 8)) >> 8 equals t * 257 / 65536 rounded down.
RY_AVX2 inline __m256i Lay(__m256i f, __m256i d, __m256i a, const Constants &k)
{
    __m256i t =
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(f, a),
                                          _mm256_mullo_epi16(d, _mm256_sub_epi16(k.full, a))),
                         k.half);
    return _mm256_mulhi_epu16(t, k.multiplier);
}

// The integer quotient c * 255 / a from c times a reciprocal of a that is a little large:
// (255 + 1/1024) / a lifts exact quotients clear of the float error (below 3.1e-5) yet keeps
// every other one, which lies at least 1/a below the next integer, under it.
RY_AVX2 inline __m256i Straight(__m256i c, __m256 reciprocal)
{
    return _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(c), reciprocal));
}

// Byte shuffles within each pixel: its alpha byte into all four bytes, and its green or red byte
// alone into the low byte.
constexpr char kAlpha[] = {3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15};
constexpr char kGreen[] = {1, -1, -1, -1, 5, -1, -1, -1, 9, -1, -1, -1, 13, -1, -1, -1};
constexpr char kRed[] = {2, -1, -1, -1, 6, -1, -1, -1, 10, -1, -1, -1, 14, -1, -1, -1};

RY_AVX2 inline __m256i Shuffle(const char (&bytes)[16])
{
    __m128i half = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes));
    return _mm256_broadcastsi128_si256(half);
}

template <RyRasterOperation kOperation>
RY_AVX2 uint32_t Row(uint32_t *destination, const uint32_t *source, uint32_t width, uint32_t o)
{
    const Constants k{_mm256_set1_epi16(128), _mm256_set1_epi16(257), _mm256_set1_epi16(255)};
    const __m256i zero = _mm256_setzero_si256(), low = _mm256_set1_epi32(0xFF);
    const __m256i alpha = _mm256_set1_epi32(int32_t(0xFF000000)), one = _mm256_set1_epi32(1);
    const __m256i spread = Shuffle(kAlpha), green = Shuffle(kGreen), red = Shuffle(kRed);
    const __m256i opacity = _mm256_set1_epi16(int16_t(o)), odd = _mm256_set1_epi32(0x010101);
    const __m256 scale = _mm256_set1_ps(255.0f + 1.0f / 1024);
    uint32_t x = 0;
    for (; x + 8 <= width; x += 8)
    {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(source + x));
        if (_mm256_testz_si256(s, alpha)) continue;
        // A colour byte above its alpha: not premultiplied.
        __m256i sa_bytes = _mm256_shuffle_epi8(s, spread);
        __m256i excess = _mm256_subs_epu8(s, sa_bytes);
        if (!_mm256_testz_si256(excess, excess)) break;
        __m256i sa = _mm256_srli_epi32(s, 24);
        __m256 reciprocal = _mm256_div_ps(scale, _mm256_cvtepi32_ps(_mm256_max_epi32(sa, one)));
        __m256i colour = _mm256_or_si256(
            _mm256_or_si256(
                Straight(_mm256_and_si256(s, low), reciprocal),
                _mm256_slli_epi32(Straight(_mm256_shuffle_epi8(s, green), reciprocal), 8)),
            _mm256_slli_epi32(Straight(_mm256_shuffle_epi8(s, red), reciprocal), 16));
        __m256i blank = zero;
        if constexpr (kOperation == kRyRasterTransparent)
            blank =
                _mm256_andnot_si256(_mm256_cmpeq_epi32(sa, low), _mm256_cmpeq_epi32(colour, zero));
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(destination + x));
        __m256i f;
        // The average rounded down: the rounding-up one, made opaque, less the odd bit of the
        // colour bytes; the two halves run side by side, which keeps blend's chain short.
        if constexpr (kOperation == kRyRasterBlend)
            f = _mm256_sub_epi8(_mm256_or_si256(_mm256_avg_epu8(colour, d), alpha),
                                _mm256_and_si256(_mm256_xor_si256(colour, d), odd));
        else
            f = _mm256_or_si256(Apply<kOperation>(colour, d, blank), alpha);
        __m256i d_low = _mm256_unpacklo_epi8(d, zero), d_high = _mm256_unpackhi_epi8(d, zero);
        __m256i r_low =
            Lay(_mm256_unpacklo_epi8(f, zero), d_low, _mm256_unpacklo_epi8(sa_bytes, zero), k);
        __m256i r_high =
            Lay(_mm256_unpackhi_epi8(f, zero), d_high, _mm256_unpackhi_epi8(sa_bytes, zero), k);
        if (o != 255)
        {
            r_low = Lay(r_low, d_low, opacity, k);
            r_high = Lay(r_high, d_high, opacity, k);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(destination + x),
                            _mm256_packus_epi16(r_low, r_high));
    }
    return x;
}

typedef uint32_t (*RowFunction)(uint32_t *destination, const uint32_t *source, uint32_t width,
                                uint32_t o);

template <uint32_t... kOperations>
constexpr std::array<RowFunction, sizeof...(kOperations)>
Rows(std::integer_sequence<uint32_t, kOperations...>)
{
    return {Row<RyRasterOperation(kOperations)>...};
}

constexpr std::array<RowFunction, kRyRasterOperationCount> kRows =
    Rows(std::make_integer_sequence<uint32_t, kRyRasterOperationCount>());

} // namespace

bool RyCombinersHaveAvx2()
{
    static const bool has = []
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

uint32_t RyRasterRowAvx2(RyRasterOperation operation, uint32_t *destination, const uint32_t *source,
                         uint32_t width, uint32_t o)
{
    return kRows[operation](destination, source, width, o);
}
#else
bool RyCombinersHaveAvx2()
{
    return false;
}

uint32_t RyRasterRowAvx2(RyRasterOperation, uint32_t *, const uint32_t *, uint32_t, uint32_t)
{
    return 0;
}
#endif
