/*
 * Checks blurring, spreading, stippling and creation of 8-bit masks against byte values worked out
 * by hand. Most tests lay a mask over a local pixel vector, run one operation into a second mask,
 * then compare the grown bounds, the row stride and chosen pixels. A blur result that carries
 * pixels owns a block of its own, which the test hands to std::free once it has looked at it. Two
 * cases pass masks with null pixels, where the bounds alone are worked out.
 */
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/mask.h"

namespace
{

// A solid square of 255 with the given side, rows of exactly its width.
std::vector<uint8_t> Solid(uint32_t side)
{
    return std::vector<uint8_t>(side * side, 255);
}

// The mask borrows the vector's storage, so the vector must outlive it and must not be resized
// meanwhile. The height comes from the pixel count: 400 bytes at width 20 give 20 rows. The width
// must not be zero.
RyGMask MaskOver(std::vector<uint8_t> &pixels, int32_t left, int32_t top, uint32_t width)
{
    uint32_t height = static_cast<uint32_t>(pixels.size()) / width;
    return RyGMask{
        pixels.data(),       left, top, left + int32_t(width), top + int32_t(height), width,
        kRyGMaskFormatAlpha8};
}

TEST(GraphicsMaskBlur, BoxPassLosesOneLevelForKernelsThatDoNotDivide)
{
    struct Case
    {
        uint32_t radius;
        uint8_t interior;
    };
    // A radius of 0 copies the row unchanged, while the larger radii come out one level low even
    // inside a solid run.
    const Case cases[] = {{0, 255}, {1, 254}, {2, 254}, {3, 254}, {4, 254}, {5, 254}};
    for (const Case &c : cases)
    {
        // The output is longer than the input by the radius at both ends, so it needs 30 + 2 *
        // radius bytes; radius 5 needs 40.
        std::vector<uint8_t> row(30, 255), out(30 + 2 * c.radius);
        EXPECT_EQ(RyGBoxBlurPass(row.data(), 30, out.data(), c.radius, 30, 1, false),
                  30 + 2 * c.radius);
        // Output index 15 + radius lies over input pixel 15. At radius 5 the window covers inputs
        // 10 to 20, well inside the row, so the edges play no part in the value.
        EXPECT_EQ(out[15 + c.radius], c.interior) << c.radius;
    }
    // Transposed output stores columns as rows.
    const uint8_t two_rows[4] = {3, 6, 9, 12};
    uint8_t transposed[4];
    // With radius 0 the values pass through untouched and only the order changes: {3, 6, 9, 12}
    // becomes {3, 9, 6, 12}.
    RyGBoxBlurPass(two_rows, 2, transposed, 0, 2, 2, true);
    EXPECT_EQ(transposed[1], 9);
    EXPECT_EQ(transposed[2], 6);
}

TEST(GraphicsMaskBlur, SizeThreeTakesAnInteriorTo249)
{
    std::vector<uint8_t> pixels = Solid(20);
    RyGMask blurred;
    // The source covers 5 to 25 on both axes, and a size of 3 adds 3 on all sides, which gives 2
    // to 28 and a stride of 26.
    ASSERT_TRUE(RyGMaskBlur(MaskOver(pixels, 5, 5, 20), 3, 3, 0, blurred));
    EXPECT_EQ(blurred.left, 2);
    EXPECT_EQ(blurred.right, 28);
    EXPECT_EQ(blurred.row_bytes, 26u);
    // Output pixel (13, 13) is source pixel (10, 10), far from any edge. It ends six levels below
    // 255, where a single box pass loses one. The corner pixel fades to 0.
    EXPECT_EQ(blurred.pixels[13 * 26 + 13], 249);
    EXPECT_EQ(blurred.pixels[0], 0);
    std::free(blurred.pixels);
}

TEST(GraphicsMaskBlur, FractionalSizesRoundUp)
{
    std::vector<uint8_t> pixels = Solid(10);
    RyGMask a, b;
    // Both results are 10 + 2 * 3 = 16 pixels wide and high, hence the 256 bytes compared below.
    // Rounding 2.3 down would give a 14 by 14 mask instead.
    ASSERT_TRUE(RyGMaskBlur(MaskOver(pixels, 0, 0, 10), 2.3f, 2.3f, 0, a));
    ASSERT_TRUE(RyGMaskBlur(MaskOver(pixels, 0, 0, 10), 3, 3, 0, b));
    EXPECT_EQ(a.left, -3);
    EXPECT_EQ(a.bottom, 13);
    EXPECT_EQ(std::vector<uint8_t>(a.pixels, a.pixels + 256),
              std::vector<uint8_t>(b.pixels, b.pixels + 256));
    std::free(a.pixels);
    std::free(b.pixels);
}

TEST(GraphicsMaskBlur, FullSpreadDilatesWithoutSoftening)
{
    std::vector<uint8_t> pixels(5 * 5, 0);
    // Index 12 is pixel (2, 2), the centre of the 5 by 5 mask. The value 1 shows that a spread
    // asks whether a pixel is set, not how strongly.
    pixels[12] = 1;
    RyGMask spread;
    ASSERT_TRUE(RyGMaskBlur(MaskOver(pixels, 0, 0, 5), 4, 4, 1, spread));
    EXPECT_EQ(spread.left, -4);
    EXPECT_EQ(spread.row_bytes, 13u);
    // The one faint pixel (6, 6) becomes a disc of 255 strictly inside radius 4.
    for (int y = 0; y < 13; y++)
        for (int x = 0; x < 13; x++)
        {
            // The strict comparison leaves out the rim: (6, 3) has a squared distance of 9 and is
            // set, (6, 2) has 16 and stays 0.
            int d2 = (x - 6) * (x - 6) + (y - 6) * (y - 6);
            EXPECT_EQ(spread.pixels[y * 13 + x], d2 < 16 ? 255 : 0) << x << "," << y;
        }
    std::free(spread.pixels);
}

TEST(GraphicsMaskBlur, LargeSizesSplitIntoSpreadAndBlur)
{
    std::vector<uint8_t> pixels = Solid(2);
    RyGMask result;
    // The growth must stay 300 on both sides however the work is divided, so a 2-pixel mask
    // becomes 2 + 600 = 602 wide.
    ASSERT_TRUE(RyGMaskBlur(MaskOver(pixels, 0, 0, 2), 300, 300, 1, result));
    EXPECT_EQ(result.left, -300);
    EXPECT_EQ(result.row_bytes, 602u);
    std::free(result.pixels);
}

TEST(GraphicsMaskBlur, BoundsOnlyMask)
{
    // A source without pixels asks for the bounds alone. The two sizes act on their own axes: 2
    // moves left from 1 to -1 and right from 5 to 7, 1 moves top from 2 to 1. Nothing is
    // allocated, so nothing is freed.
    RyGMask source{nullptr, 1, 2, 5, 6, 4, kRyGMaskFormatAlpha8};
    RyGMask result;
    ASSERT_TRUE(RyGMaskBlur(source, 2, 1, 0, result));
    EXPECT_EQ(result.pixels, nullptr);
    EXPECT_EQ(result.left, -1);
    EXPECT_EQ(result.top, 1);
    EXPECT_EQ(result.right, 7);
}

TEST(GraphicsMaskSpread, OneAxisSpreadsDilateAlongThatAxis)
{
    const uint8_t source[9] = {0, 0, 0, 0, 9, 0, 0, 0, 0};
    struct Case
    {
        uint32_t a, b;
        uint32_t width, height;
        std::vector<uint8_t> expected;
    };
    // A radius of 2 on one axis adds 4 to that axis and nothing to the other. The set pixel moves
    // to index 3 along it, and its neighbours at 2 and 4 are set too; those at 1 and 5 lie exactly
    // 2 away and stay 0.
    const Case cases[] = {
        {2, 0, 7, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {0, 2, 3, 7, {0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case &c : cases)
    {
        // The fill of 7 is neither 0 nor 255, so a byte the spread failed to write would show up
        // in the comparison.
        std::vector<uint8_t> out(c.width * c.height, 7);
        uint32_t w, h;
        ASSERT_TRUE(RyGMaskSpread(source, 3, out.data(), c.a, c.b, 3, 3, w, h));
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        EXPECT_EQ(out, c.expected) << c.a << "," << c.b;
    }
}

TEST(GraphicsMaskSpread, ReadsRowsByTheirStride)
{
    // Two rows of three bytes in rows of four.
    const uint8_t source[8] = {0, 0, 0, 255, 255, 0, 0, 255};
    std::vector<uint8_t> out(5 * 4);
    uint32_t w, h;
    ASSERT_TRUE(RyGMaskSpread(source, 4, out.data(), 1, 1, 3, 2, w, h));
    // Only the source pixel (0, 1) is set: with radii 1 the ellipse holds just the pixel.
    for (uint32_t i = 0; i < out.size(); i++)
        EXPECT_EQ(out[i], i == 2 * 5 + 1 ? 255 : 0) << i;
}

TEST(GraphicsStipple, KeepsOneCheckerboardColourAtFullCoverage)
{
    // Rows of three bytes in a mask whose rows are padded to four.
    std::vector<uint8_t> padded = {1, 1, 1, 99, 0, 200, 0, 99};
    RyGMask source{padded.data(), 7, 3, 10, 5, 4, kRyGMaskFormatAlpha8};
    RyGMask result;
    // Any value above 0 becomes 255 on the kept squares, so the 1 at (1, 0) turns into 255. The
    // 200 at (1, 1) falls on a dropped square and becomes 0. The 99s are padding and must not
    // reach the output, whose rows are tight.
    ASSERT_TRUE(RyGStippleFilterMask(source, result));
    EXPECT_EQ(result.row_bytes, 3u);
    EXPECT_EQ(result.left, 7);
    EXPECT_EQ(std::vector<uint8_t>(result.pixels, result.pixels + 6),
              (std::vector<uint8_t>{0, 255, 0, 0, 0, 0}));
    std::free(result.pixels);

    source.format = kRyGMaskFormatOneBit;
    // A one-bit mask is refused, whereas an 8-bit mask without pixels succeeds below and gives a
    // result without pixels.
    EXPECT_FALSE(RyGStippleFilterMask(source, result));
    source.format = kRyGMaskFormatAlpha8;
    source.pixels = nullptr;
    ASSERT_TRUE(RyGStippleFilterMask(source, result));
    EXPECT_EQ(result.pixels, nullptr);
}

TEST(GraphicsMask, RecordsFromDescriptions)
{
    // 20 bytes hold the 4 by 5 pixels of the description below, whose rows are exactly as wide as
    // the mask.
    auto *pixels = static_cast<uint8_t *>(std::malloc(20));
    RyGMask *mask;
    ASSERT_TRUE(RyGMaskCreate(RyGMaskDescription{1, 2, 3, 4, 5, pixels}, mask));
    RyGRectangle bounds = RyGMaskGetBounds(mask);
    EXPECT_EQ(bounds.x, 2);
    EXPECT_EQ(bounds.y, 3);
    EXPECT_EQ(bounds.width, 4);
    EXPECT_EQ(bounds.height, 5);
    EXPECT_EQ(mask->row_bytes, 4u);
    RyGMaskDestroy(mask);
    // A null mask is allowed here and has an empty rectangle.
    EXPECT_EQ(RyGMaskGetBounds(nullptr).width, 0);
}

} // namespace
