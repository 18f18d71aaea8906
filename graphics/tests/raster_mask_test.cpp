// A raster under an outline's alpha mask: colours scaled by the mask and alpha taken from it,
// everything the mask does not cover cleared.
#include <vector>

#include <gtest/gtest.h>

#include "graphics/raster_mask.h"

namespace
{

// Tightly packed 32-bit pixels, every one starting as the same fill. Raster() points into data
// rather than copying it, so a Pixels must outlive the rasters it hands out.
struct Pixels
{
    uint32_t width, height;
    std::vector<uint32_t> data;
    Pixels(uint32_t w, uint32_t h, uint32_t fill) : width(w), height(h), data(size_t{w} * h, fill)
    {
    }
    // The stride is in bytes here, width * 4, while At counts in whole pixels.
    RyGRaster Raster() { return {kRyGRasterFormatXRGB, width, height, width * 4, data.data()}; }
    uint32_t At(uint32_t x, uint32_t y) const { return data[size_t{y} * width + x]; }
};

TEST(RasterMaskTest, EachChannelIsScaledByTheMaskByteWhichBecomesTheAlpha)
{
    // Each channel becomes channel * alpha / 255, rounded: 0xFF under 128 gives 0x80, and 0x01
    // under 128 is about 0.502, which must round up to 1 where truncation would give 0.
    const struct
    {
        const char *name;
        uint32_t pixel;
        uint8_t alpha;
        uint32_t expected;
    } rows[] = {
        {"alpha 128 over white", 0xFFFFFFFF, 128, 0x80808080},
        {"opaque keeps the colour", 0x00123456, 255, 0xFF123456},
        {"transparent clears", 0xFFFFFFFF, 0, 0x00000000},
        {"the pixel's own alpha is dropped", 0x00FF0000, 64, 0x40400000},
        {"rounding of a low channel", 0xFF010101, 128, 0x80010101},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        Pixels pixels(1, 1, row.pixel);
        // One mask pixel padded to the stride of 4 bytes; the other three are zero.
        uint8_t mask_byte[4] = {row.alpha};
        RyGRaster raster = pixels.Raster();
        RyRasterApplyMask(raster, {kRyGRasterFormatA8, 1, 1, 4, mask_byte}, 0, 0);
        EXPECT_EQ(pixels.At(0, 0), row.expected);
        EXPECT_EQ(raster.format, kRyGRasterFormatARGB);
    }
}

TEST(RasterMaskTest, WhatTheMaskDoesNotCoverIsCleared)
{
    // A 2 × 2 opaque mask at (1, 1) of a 4 × 4 raster: only that square stays.
    uint8_t mask[2 * 4] = {255, 255, 0, 0, 255, 255, 0, 0};
    // The offset places the mask's top left corner in the raster. At (-1, -1) only the mask's last
    // pixel lands, on (0, 0); at (3, 3) only its first; at x = 4 it starts just past the last
    // column.
    const struct
    {
        const char *name;
        int32_t ox, oy;
        std::vector<const char *> rows;
    } cases[] = {
        {"inside", 1, 1, {"....", ".##.", ".##.", "...."}},
        {"over the top left corner", -1, -1, {"#...", "....", "....", "...."}},
        {"over the bottom right corner", 3, 3, {"....", "....", "....", "...#"}},
        {"wholly outside", 4, 0, {"....", "....", "....", "...."}},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        Pixels pixels(4, 4, 0xFFFFFFFF);
        RyGRaster raster = pixels.Raster();
        RyRasterApplyMask(raster, {kRyGRasterFormatA8, 2, 2, 4, mask}, c.ox, c.oy);
        for (uint32_t y = 0; y < 4; y++)
            for (uint32_t x = 0; x < 4; x++)
                EXPECT_EQ(pixels.At(x, y), c.rows[y][x] == '#' ? 0xFFFFFFFF : 0u) << x << "," << y;
        // The format changes even when the mask misses the raster and every pixel is cleared.
        EXPECT_EQ(raster.format, kRyGRasterFormatARGB);
    }
}

TEST(RasterMaskTest, ClearingIsCutToTheRasterAndLeavesTheRestAlone)
{
    Pixels pixels(4, 2, 0xFFAABBCC);
    RyGRaster raster = pixels.Raster();
    // Columns 2 to 11 are cut to 2 and 3, and rows -5 to 0 to row 0 alone, so (2, 1) keeps its
    // colour.
    RyRasterClearRect(raster, {2, -5, 10, 6});
    EXPECT_EQ(pixels.At(1, 0), 0xFFAABBCC);
    EXPECT_EQ(pixels.At(2, 0), 0u);
    EXPECT_EQ(pixels.At(3, 0), 0u);
    EXPECT_EQ(pixels.At(2, 1), 0xFFAABBCC);
}

} // namespace
