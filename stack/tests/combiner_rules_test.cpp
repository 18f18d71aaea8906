// Every combiner against a rule table written here on its own: each ink's rule one pixel and one
// channel at a time in plain integer arithmetic, with no lanes or shared routines. Random
// premultiplied pairs and pixels of the boundary bytes are combined in rectangles whose rows
// leave gaps, at the opacities where rounding turns; the gaps must keep their words. Soft light,
// whose rounding is the combiner's own choice, may differ by one.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "graphics/combiners.h"

namespace
{

// Divides by 255 and rounds to the nearest integer without a division, for products of two bytes.
// For example 127 gives 0, 128 gives 1, and 128 * 255 gives back 128.
uint32_t Div255(uint32_t v)
{
    return (v + 128 + ((v + 128) >> 8)) >> 8;
}

// Channel 0 is the lowest byte, blue, and channel 3 is alpha. The shift binds tighter than the
// mask, so no further parentheses are needed.
uint32_t Byte(uint32_t pixel, int channel)
{
    return pixel >> (8 * channel) & 0xFF;
}

constexpr int kAlpha = 3;

// Turns a premultiplied byte back into a straight one, rounding down: 64 under alpha 128 gives
// 127. The alpha must not be 0; Blend returns before calling this with such a source.
uint32_t Unpremultiply(uint32_t c, uint32_t a)
{
    return a == 255 ? c : c * 255 / a;
}

// The raster operation of an ink on one byte of the straight source colour and the destination.
uint32_t RasterByte(uint32_t ink, uint32_t x, uint32_t y, bool straight_word_zero)
{
    // Here x is the straight source byte and y the destination byte. There is no case for ink 3,
    // because Combine handles it before Blend is reached, and a number without a rule fails the
    // test instead of passing silently.
    switch (ink)
    {
    case 0:
        return 0;
    case 1:
    case 17:
        return x & y;
    case 2:
    case 16:
        return x & (255 - y);
    case 4:
        return (255 - x) & y;
    case 5:
        return y;
    case 6:
        return x ^ y;
    case 7:
        return x | y;
    case 8:
        return 255 - (x | y);
    case 9:
        return 255 - (x ^ y);
    case 10:
        return 255 - y;
    case 11:
        return x | (255 - y);
    case 12:
        return 255 - x;
    case 13:
        return (255 - x) | y;
    case 14:
        return 255 - (x & y);
    case 15:
        return 255;
    case 18:
        return (x + y) >> 1;
    case 19:
        return std::min(255u, x + y);
    // Ink 19 stops at 255 while ink 20 wraps around: 200 + 100 gives 255 in the first and 44 in
    // the second. Inks 21 and 24 differ in the same way below 0, where 16 - 32 gives 0 or 240.
    case 20:
        return (x + y) & 0xFF;
    case 21:
        return x > y ? x - y : 0;
    // The flag describes the whole pixel, not this byte, so a single zero byte in a coloured pixel
    // still paints.
    case 22:
        return straight_word_zero ? y : x;
    case 23:
        return std::max(x, y);
    case 24:
        return (x - y) & 0xFF;
    case 25:
        return std::min(x, y);
    }
    ADD_FAILURE() << "no raster rule for ink " << ink;
    return 0;
}

// Both arguments run from 0 to 1, b for the destination and c for the straight source. The
// polynomial and the square root both give 0.5 at b = 0.25, so the curve has no step where they
// meet.
double SoftLight(double b, double c)
{
    if (c <= 0.5) return b - (1 - 2 * c) * b * (1 - b);
    double d = b <= 0.25 ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
    return b + (2 * c - 1) * (d - b);
}

// 255 times a separable ink's blended colour channel.
uint32_t Separable(uint32_t ink, uint32_t cs, uint32_t cd, uint32_t sa)
{
    // The share of the destination that the source doesn't cover. Results stay multiplied by 255
    // so that the caller rounds once: for ink 42 with cs 128, cd 64 and sa 255, the smaller
    // product is 64 * 255, which ends up as 64.
    uint32_t below = cd * (255 - sa);
    switch (ink)
    {
    case 41:
        return below + (cd < 128 ? 2 * cs * cd : 255 * sa - 2 * (sa - cs) * (255 - cd));
    case 42:
        return below + std::min(cd * sa, 255 * cs);
    case 43:
        return below + std::max(cd * sa, 255 * cs);
    // The condition also guards the division: it can hold only when cs is less than sa, so the
    // divisor is above 0.
    case 44:
        return below + (255 * cs + cd * sa < 255 * sa ? sa * sa * cd / (sa - cs) : 255 * sa);
    // The test on cs avoids dividing by 0, and the comparison keeps the unsigned subtraction from
    // wrapping below 0.
    case 45:
        return below + (cs > 0 && 255 * cs + cd * sa > 255 * sa
                            ? sa * (255 * cs + cd * sa - 255 * sa) / cs
                            : 0);
    case 46:
        return below + (2 * cs < sa ? 2 * cs * cd : 255 * sa - 2 * (sa - cs) * (255 - cd));
    case 47:
        return below +
               (sa == 0
                    ? 0
                    : uint32_t(std::lround(255.0 * sa * SoftLight(cd / 255.0, double(cs) / sa))));
    // The uncovered share isn't added here, because the term 255 * cd already brings in the whole
    // destination.
    case 49:
        return 255 * cs + 255 * cd - 2 * cs * cd;
    }
    ADD_FAILURE() << "no separable rule for ink " << ink;
    return 0;
}

// The pixel the ink makes of s over d before the opacity step.
uint32_t Blend(uint32_t ink, uint32_t s, uint32_t d)
{
    uint32_t sa = Byte(s, kAlpha), r = 0;
    // Runs a rule on all four channels and packs the results into a word. The bytes are joined
    // without a mask, so a rule must return at most 255 or it would spill into the next channel.
    auto each = [&](auto rule)
    {
        uint32_t word = 0;
        for (int c = 0; c < 4; c++)
            word |= rule(c, Byte(s, c), Byte(d, c)) << (8 * c);
        return word;
    };
    if (ink <= 25)
    {
        // A fully transparent source changes nothing, and returning here also keeps the divisions
        // by sa below away from 0.
        if (sa == 0) return d;
        // An opaque source never counts as zero, so with ink 22 opaque black paints black, while
        // translucent black keeps the destination.
        bool zero = sa != 255 && Unpremultiply(Byte(s, 0), sa) == 0 &&
                    Unpremultiply(Byte(s, 1), sa) == 0 && Unpremultiply(Byte(s, 2), sa) == 0;
        // The raster result is straight, so it is weighted by the source's alpha. With ink 15,
        // alpha 128 and a destination byte of 18, (128 * 255 + 18 * 127) / 255 rounds to 137.
        return each(
            [&](int c, uint32_t cs, uint32_t cd) -> uint32_t
            {
                if (c == kAlpha) return Div255(sa * 255 + cd * (255 - sa));
                uint32_t b = RasterByte(ink, Unpremultiply(cs, sa), cd, zero);
                return Div255(sa * b + cd * (255 - sa));
            });
    }
    switch (ink)
    {
    case 26:
    case 33:
        return 0;
    case 27:
    case 31:
        return s;
    case 28:
    case 30:
        return d;
    case 32:
    case 36:
        return each([&](int, uint32_t, uint32_t cd) { return Div255(cd * sa); });
    case 34:
    case 37:
        return each([&](int, uint32_t, uint32_t cd) { return Div255(cd * (255 - sa)); });
    case 35:
        // No limit is needed: cs is at most sa, and the second term is at most 255 - sa.
        return each([&](int, uint32_t cs, uint32_t cd) { return cs + Div255(cd * (255 - sa)); });
    case 38:
        return each([&](int, uint32_t cs, uint32_t cd) { return std::min(255u, cs + cd); });
    case 39:
        // The two products are rounded separately, as the rule demands. For alpha their fractions
        // add up to a whole, so one rounds up when the other rounds down and the destination's
        // alpha comes out unchanged.
        return each(
            [&](int c, uint32_t cs, uint32_t cd)
            {
                return c == kAlpha ? Div255(sa * cd) + Div255(cd * (255 - sa))
                                   : Div255(cs * cd) + Div255(cd * (255 - sa));
            });
    case 40:
        return each([&](int, uint32_t cs, uint32_t cd) { return cd + Div255(cs * (255 - cd)); });
    case 48:
        // The smaller product is rounded before it is doubled, so this ink can't go through
        // Separable, which rounds once at the end. With cs 128, cd 192 and sa 255 the result is
        // 320 - 2 * 128 = 64.
        r = each([&](int c, uint32_t cs, uint32_t cd)
                 { return c == kAlpha ? 0 : cs + cd - 2 * Div255(std::min(cd * sa, 255 * cs)); });
        return r;
    }
    // The remaining inks, 41 to 47 and 49, share this path. They leave alpha at 0 whatever the two
    // pixels hold.
    return each([&](int c, uint32_t cs, uint32_t cd)
                { return c == kAlpha ? 0 : Div255(Separable(ink, cs, cd, sa)); });
}

uint32_t Combine(uint32_t ink, uint32_t s, uint32_t d, uint32_t o)
{
    if (o == 0) return d;
    // These two inks apply the opacity to the source first and then put it over the destination.
    // The others mix the finished result with the destination, which rounds differently.
    if (ink == 3 || ink == 29)
    {
        if (s == 0) return d;
        uint32_t scaled = 0;
        for (int c = 0; c < 4; c++)
            scaled |= (o == 255 ? Byte(s, c) : Div255(Byte(s, c) * o)) << (8 * c);
        uint32_t word = 0;
        for (int c = 0; c < 4; c++)
            word |= (Byte(scaled, c) + Div255(Byte(d, c) * (255 - Byte(scaled, kAlpha))))
                    << (8 * c);
        return word;
    }
    uint32_t r = Blend(ink, s, d);
    if (o == 255) return r;
    uint32_t word = 0;
    // With ink 26 at opacity 128 the result is 0, so a destination byte of 255 keeps 255 * 127 /
    // 255 = 127.
    for (int c = 0; c < 4; c++)
        word |= Div255(Byte(r, c) * o + Byte(d, c) * (255 - o)) << (8 * c);
    return word;
}

// Each colour is limited to the alpha, so whatever the caller passes, the pixel is validly
// premultiplied.
uint32_t Premultiplied(uint32_t alpha, uint32_t r, uint32_t g, uint32_t b)
{
    return alpha << 24 | std::min(r, alpha) << 16 | std::min(g, alpha) << 8 | std::min(b, alpha);
}

// Random premultiplied pairs, every pair of pixels made of the boundary bytes, then every
// colour byte under every alpha (each quotient unpremultiplying can meet) over random pixels.
std::vector<std::pair<uint32_t, uint32_t>> Pairs()
{
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    // A fixed seed gives every ink the same pairs and makes a failure repeatable.
    std::mt19937 random(59);
    auto pixel = [&random]()
    {
        uint32_t a = random() & 0xFF;
        return Premultiplied(a, random() % (a + 1), random() % (a + 1), random() % (a + 1));
    };
    for (int i = 0; i < 4096; i++)
        pairs.push_back({pixel(), pixel()});
    // Six alphas, six colours and three other values make 108 pixels, hence 11664 pairs. With 4096
    // random pairs before them and 32896 combinations of alpha and colour after them, the list
    // holds 48656.
    const uint32_t edges[] = {0, 1, 127, 128, 254, 255};
    std::vector<uint32_t> boundary;
    for (uint32_t a : edges)
        for (uint32_t c : edges)
            for (uint32_t other : {0u, 1u, 255u})
                boundary.push_back(Premultiplied(a, c, other, c));
    for (uint32_t s : boundary)
        for (uint32_t d : boundary)
            pairs.push_back({s, d});
    for (uint32_t a = 0; a < 256; a++)
        for (uint32_t c = 0; c <= a; c++)
            pairs.push_back({Premultiplied(a, c, a - c, (c * 7) % (a + 1)), pixel()});
    return pairs;
}

class CombinerRuleTest : public testing::TestWithParam<uint32_t>
{
};

// Rows of 7 pixels, which the four-pixel lanes and the pixel rule share, and rows of 29, which
// the eight-pixel lanes reach too; the gaps between rows differ between the two rectangles.
struct RowShape
{
    // All three are counted in pixels; the test multiplies by 4 where the combiner wants bytes.
    uint32_t width, destination_gap, source_gap;
};

TEST_P(CombinerRuleTest, EveryPixelFollowsTheInksRule)
{
    const uint32_t ink = GetParam();
    const std::vector<std::pair<uint32_t, uint32_t>> pairs = Pairs();
    const int tolerance = ink == 47 ? 1 : 0;
    for (RowShape shape : {RowShape{7, 3, 1}, RowShape{29, 2, 3}})
        for (uint32_t opacity : {0u, 1u, 128u, 254u, 255u})
        {
            const uint32_t width = shape.width, destination_pitch = width + shape.destination_gap,
                           source_pitch = width + shape.source_gap;
            // Rounded up to whole rows. At width 7 that is 6951 rows with 48657 places, one more
            // than there are pairs, so the filling loop wraps to the start of the list.
            const uint32_t height = uint32_t(pairs.size() + width - 1) / width;
            // The gaps of source and destination hold different words, so a routine that runs past
            // a row's end leaves a trace in the destination.
            std::vector<uint32_t> source(size_t(source_pitch) * height, 0x5A5A5A5A);
            std::vector<uint32_t> destination(size_t(destination_pitch) * height, 0xA5A5A5A5);
            std::vector<uint32_t> expected = destination;
            for (size_t i = 0; i < size_t(width) * height; i++)
            {
                auto [s, d] = pairs[i % pairs.size()];
                size_t row = i / width, column = i % width;
                source[row * source_pitch + column] = s;
                destination[row * destination_pitch + column] = d;
                expected[row * destination_pitch + column] = Combine(ink, s, d, opacity);
            }
            const std::vector<uint32_t> before = destination;
            RyCombinerTable[ink](destination.data(), int32_t(destination_pitch * 4), source.data(),
                                 source_pitch * 4, width, height, opacity);
            // At most five mismatches are reported for each rectangle, so a broken ink doesn't
            // flood the output.
            int failures = 0;
            for (size_t i = 0; i < destination.size() && failures < 5; i++)
            {
                bool gap = i % destination_pitch >= width;
                uint32_t want = gap ? before[i] : expected[i];
                int worst = 0;
                for (int c = 0; c < 4; c++)
                    worst = std::max(worst,
                                     std::abs(int(Byte(destination[i], c)) - int(Byte(want, c))));
                // The tolerance applies to combined pixels alone; a gap word must match exactly.
                if (worst <= (gap ? 0 : tolerance)) continue;
                failures++;
                size_t row = i / destination_pitch, column = i % destination_pitch;
                // The column is limited to the row width in the source lookup, because the
                // destination's gap can be wider than the source's and the index could otherwise
                // leave the row.
                ADD_FAILURE() << "ink " << ink << " width " << width << " opacity " << opacity
                              << std::hex << " source "
                              << source[row * source_pitch + std::min<size_t>(column, width)]
                              << " destination " << before[i] << ": " << destination[i]
                              << ", the rule gives " << want << (gap ? " (a gap word)" : "");
            }
        }
}

// The range ends before kRyCombinerCount, so it follows the table as that grows. A new entry
// without a rule above then fails under its own name, such as ink50.
INSTANTIATE_TEST_SUITE_P(AllInks, CombinerRuleTest, testing::Range(0u, kRyCombinerCount),
                         [](const testing::TestParamInfo<uint32_t> &info)
                         { return "ink" + std::to_string(info.param); });

} // namespace
