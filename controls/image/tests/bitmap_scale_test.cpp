// Scaling and flipping: the kernels' arithmetic at the edges of their ranges, and that flat
// and linear content survives every kernel.
#include <random>

#include "controls/image/bitmap_scale.h"
#include "controls/image/tests/image_test_support.h"

namespace
{

// Checks scaling at each quality, and flipping in place, against pixel values worked out by hand
// or by a separate per-channel calculation. Tests build a small bitmap from a list of pixels,
// scale it through this helper, which also expects the call to succeed, and compare the whole
// result. The bitmap pointer owns the result, so tests free nothing themselves. A refused size is
// tested by calling the scaler directly, because the helper would report the refusal as a failure.
BitmapPtr Scale(const RyBitmap *source, uint32_t width, uint32_t height, uint8_t quality)
{
    RyBitmap *bitmap = nullptr;
    EXPECT_TRUE(RyBitmapScale(source, width, height, quality, bitmap));
    return BitmapPtr(bitmap);
}

// Opaque, with the level copied into three channels: 64 gives 0xFF404040. Levels above 255 would
// carry into the next channel.
uint32_t Grey(uint32_t level)
{
    return 0xFF000000 | level * 0x010101;
}

TEST(BitmapScale, SplineOfOneColumnRepeatsIt)
{
    // The alphas differ and the last pixel has colour under zero alpha, so the test also shows
    // that such colour is kept.
    BitmapPtr source = MakeBitmap(1, 3, {0xFF102030, 0x80405060, 0x00FFFFFF});
    BitmapPtr scaled = Scale(source.get(), 5, 3, kRyImageResizeQualityBest);
    for (uint32_t y = 0; y < 3; y++)
        for (uint32_t x = 0; x < 5; x++)
            EXPECT_EQ(RyBitmapGetPixel(scaled.get(), x, y), RyBitmapGetPixel(source.get(), 0, y));
}

TEST(BitmapScale, SplineToOneColumnIsThePlainMean)
{
    BitmapPtr source = MakeBitmap(4, 1, {Grey(0), Grey(0), Grey(0), Grey(255)});
    BitmapPtr scaled = Scale(source.get(), 1, 1, kRyImageResizeQualityBest);
    // 255 / 4 = 63.75, rounded.
    EXPECT_EQ(RyBitmapGetPixel(scaled.get(), 0, 0), Grey(64));
}

TEST(BitmapScale, SplineOfTwoSamplesIsLinear)
{
    BitmapPtr source = MakeBitmap(2, 1, {Grey(0), Grey(255)});
    BitmapPtr scaled = Scale(source.get(), 3, 1, kRyImageResizeQualityBest);
    // Both ends land on the source samples, and the middle, 127.5, rounds up to 128.
    EXPECT_EQ(PixelsOf(scaled.get()), (std::vector<uint32_t>{Grey(0), Grey(128), Grey(255)}));
}

TEST(BitmapScale, ConstantsStayConstantUnderEveryKernel)
{
    // Four different bytes, so a lost alpha or swapped channels would show as well as weights that
    // do not add up to one.
    const uint32_t colour = 0xC0336699;
    BitmapPtr source = MakeBitmap(7, 5, std::vector<uint32_t>(35, colour));
    // Against the 7 by 5 source these shrink both sides, enlarge both, change the height alone,
    // and reduce to a single pixel.
    const std::pair<uint32_t, uint32_t> sizes[] = {{3, 2}, {20, 11}, {7, 13}, {1, 1}};
    for (uint8_t quality : {0, 1, 2, 3})
        for (auto [width, height] : sizes)
        {
            BitmapPtr scaled = Scale(source.get(), width, height, quality);
            EXPECT_EQ(PixelsOf(scaled.get()), std::vector<uint32_t>(width * height, colour))
                << int(quality) << " " << width << "x" << height;
        }
}

TEST(BitmapScale, SplineReductionKeepsARampsSpanMeans)
{
    // Samples 0, 10, ..., 250 over 26 columns, reduced to 5: the spline of a ramp is the ramp,
    // so output k is the ramp's mean over [5k, 5k + 5] intervals.
    std::vector<uint32_t> pixels;
    // The 26 samples make 25 intervals, which divide evenly for both target widths, so the
    // expected levels are whole numbers.
    for (uint32_t i = 0; i < 26; i++)
        pixels.push_back(Grey(i * 10));
    BitmapPtr source = MakeBitmap(26, 1, pixels);
    BitmapPtr scaled = Scale(source.get(), 5, 1, kRyImageResizeQualityBest);
    // A ramp's mean is its value at the middle of the span, 5k + 2.5 intervals, at 10 levels each:
    // 50k + 25, or 225 for the last output.
    for (uint32_t k = 0; k < 5; k++)
        EXPECT_EQ(RyBitmapGetPixel(scaled.get(), k, 0), Grey(k * 50 + 25)) << k;
    // Enlarged to 125, output k samples the ramp at the start of its span, k / 5 intervals in.
    BitmapPtr enlarged = Scale(source.get(), 125, 1, kRyImageResizeQualityBest);
    // A fifth of an interval is 2 levels. The last output is 248, not 250, because it samples the
    // start of its span.
    for (uint32_t k = 0; k < 125; k++)
        EXPECT_EQ(RyBitmapGetPixel(enlarged.get(), k, 0), Grey(2 * k)) << k;
}

TEST(BitmapScale, BilinearUsesTheLastColumnAsItsOwnNeighbour)
{
    BitmapPtr source = MakeBitmap(2, 1, {Grey(0), Grey(200)});
    BitmapPtr scaled = Scale(source.get(), 4, 1, kRyImageResizeQualityGood);
    // Positions 0, 0.5, 1 and 1.5 source pixels: the last blends column 1 with itself.
    EXPECT_EQ(PixelsOf(scaled.get()),
              (std::vector<uint32_t>{Grey(0), Grey(100), Grey(200), Grey(200)}));
}

// The bilinear pixel at (i, j) worked out channel by channel from the positions and weights,
// without the shared multiplies or any precomputed column.
uint32_t BilinearAt(const RyBitmap *source, uint32_t dw, uint32_t dh, uint32_t i, uint32_t j)
{
    uint32_t sw = source->width, sh = source->height;
    // Positions carry 8 fractional bits, truncated, with the product taken in 64 bits. For i = 3
    // from width 3 to 7, 3 * 3 * 256 / 7 = 329, which is column 1 and fraction 73.
    uint32_t px = uint32_t(uint64_t{i} * sw * 256 / dw), py = uint32_t(uint64_t{j} * sh * 256 / dh);
    uint32_t x = px >> 8, y = py >> 8, ax = px & 0xFF, ay = py & 0xFF;
    // At the last column or row the pixel is its own neighbour, which keeps the reads inside the
    // source.
    uint32_t x1 = x + 1 < sw ? x + 1 : x, y1 = y + 1 < sh ? y + 1 : y;
    // Adding 128 and folding in the high byte divides by 255 with rounding, without a division.
    uint32_t t = ax * ay + 128;
    uint32_t w11 = (t + (t >> 8)) >> 8;
    // Deriving the others from w11 makes the four weights total exactly 255 despite its rounding.
    // With ax = ay = 128, w11, w10 and w01 are 64 and w00 is 63.
    uint32_t w10 = ax - w11, w01 = ay - w11, w00 = 255 - ax - ay + w11;
    uint32_t result = 0;
    for (uint32_t shift = 0; shift < 32; shift += 8)
    {
        auto at = [&](uint32_t cx, uint32_t cy)
        { return (RyBitmapGetPixel(source, cx, cy) >> shift) & 0xFF; };
        uint32_t sum = w00 * at(x, y) + w10 * at(x1, y) + w01 * at(x, y1) + w11 * at(x1, y1) + 128;
        result |= ((sum + (sum >> 8)) >> 8) << shift;
    }
    return result;
}

TEST(BitmapScale, BilinearMatchesItsPositionsAndWeightsAtOddSizes)
{
    struct Row
    {
        const char *name;
        uint32_t sw, sh, dw, dh;
    };
    // The single-row and single-column shapes exercise the neighbour fallback along a whole side.
    const Row rows[] = {
        {"enlarged", 3, 5, 7, 11},  {"reduced", 13, 9, 5, 4}, {"one row", 9, 1, 4, 1},
        {"one column", 1, 7, 1, 3}, {"mixed", 5, 17, 12, 6},  {"same size", 6, 3, 6, 3},
    };
    // A fixed seed gives the same pixels on each run, so a failure can be repeated.
    std::mt19937 random(115);
    for (const Row &row : rows)
    {
        std::vector<uint32_t> pixels(size_t{row.sw} * row.sh);
        for (uint32_t &pixel : pixels)
            pixel = random();
        BitmapPtr source = MakeBitmap(row.sw, row.sh, pixels);
        BitmapPtr scaled = Scale(source.get(), row.dw, row.dh, kRyImageResizeQualityGood);
        for (uint32_t j = 0; j < row.dh; j++)
            for (uint32_t i = 0; i < row.dw; i++)
                ASSERT_EQ(RyBitmapGetPixel(scaled.get(), i, j),
                          BilinearAt(source.get(), row.dw, row.dh, i, j))
                    << row.name << " at " << i << ", " << j;
    }
}

TEST(BitmapScale, NearestTruncatesFromTheTopLeft)
{
    BitmapPtr source = MakeBitmap(3, 1, {Grey(1), Grey(2), Grey(3)});
    BitmapPtr scaled = Scale(source.get(), 5, 1, kRyImageResizeQualityNormal);
    // Source positions are 0, 0.6, 1.2, 1.8 and 2.4; dropping the fractions picks columns 0, 0, 1,
    // 1 and 2.
    EXPECT_EQ(PixelsOf(scaled.get()),
              (std::vector<uint32_t>{Grey(1), Grey(1), Grey(2), Grey(2), Grey(3)}));
}

TEST(BitmapScale, EmptyAndUnknownQuality)
{
    BitmapPtr source = MakeBitmap(2, 2, std::vector<uint32_t>(4, Grey(9)));
    // A zero side is a success that still keeps the other side as requested.
    BitmapPtr empty = Scale(source.get(), 0, 10, kRyImageResizeQualityBest);
    EXPECT_EQ(empty->width, 0u);
    EXPECT_EQ(empty->height, 10u);
    // An unrecognised quality also succeeds, giving a bitmap of the requested size with all pixels
    // zero.
    BitmapPtr unknown = Scale(source.get(), 3, 3, 9);
    EXPECT_EQ(PixelsOf(unknown.get()), std::vector<uint32_t>(9, 0));
    RyBitmap *too_big = nullptr;
    EXPECT_FALSE(RyBitmapScale(source.get(), kRyImageMaxSide + 1, 1, 2, too_big));
}

TEST(BitmapScale, InterpolationMarksPartialAlpha)
{
    // One opaque and one fully clear pixel, so the source has no partial alpha. Bilinear scaling
    // blends the two, giving alpha 127 at the second output, and must set the flag; nearest copies
    // whole pixels and must not.
    BitmapPtr source = MakeBitmap(2, 1, {Grey(0), 0});
    EXPECT_FALSE(source->has_alpha);
    EXPECT_TRUE(Scale(source.get(), 4, 1, kRyImageResizeQualityGood)->has_alpha);
    EXPECT_FALSE(Scale(source.get(), 4, 1, kRyImageResizeQualityNormal)->has_alpha);
}

struct FlipRow
{
    const char *name;
    bool horizontally, vertically;
    // The expected result for a 3 by 2 bitmap holding 1 to 6, row by row.
    std::vector<uint32_t> pixels;
};

TEST(BitmapFlip, MirrorsSwapsAndTurns)
{
    const FlipRow rows[] = {
        {"neither", false, false, {1, 2, 3, 4, 5, 6}},
        {"mirror", true, false, {3, 2, 1, 6, 5, 4}},
        {"rows", false, true, {4, 5, 6, 1, 2, 3}},
        {"turn", true, true, {6, 5, 4, 3, 2, 1}},
    };
    for (const FlipRow &row : rows)
    {
        BitmapPtr bitmap = MakeBitmap(3, 2, {1, 2, 3, 4, 5, 6});
        RyBitmapFlip(bitmap.get(), row.horizontally, row.vertically);
        EXPECT_EQ(PixelsOf(bitmap.get()), row.pixels) << row.name;
    }
    // With an odd height the middle row has no partner to swap with, but must still be reversed
    // once: 4, 5, 6 becomes 6, 5, 4.
    BitmapPtr odd = MakeBitmap(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    RyBitmapFlip(odd.get(), true, true);
    EXPECT_EQ(PixelsOf(odd.get()), (std::vector<uint32_t>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
}

} // namespace
