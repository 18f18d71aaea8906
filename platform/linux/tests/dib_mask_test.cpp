// A bitmap split into a colour bitmap and a 1-bit mask: the mask's bit order and row length, the
// colours kept for hard edges and flattened over white for soft ones.
#include <vector>

#include <gtest/gtest.h>

#include "platform/linux/dib_mask.h"

namespace
{

// Builds small pixel arrays, converts each into a colour bitmap and a mask, and compares single
// pixels and mask bytes with values worked out by hand. View wraps an array as the input bitmap,
// Split receives the two results, and Colour reads one pixel back. Split's pointers start null, so
// its destructor never sees an indeterminate value when an ASSERT leaves a test early.
struct Split
{
    RyDIB *colour = nullptr;
    RyDIB *mask = nullptr;
    ~Split()
    {
        RyDIBDestroy(colour);
        RyDIBDestroy(mask);
    }
};

// The bitmap points into the vector without copying, so the vector must outlive it and not be
// resized meanwhile. The height is the pixel count divided by width, so the count should be a
// multiple of a non-zero width.
RyBitmap View(std::vector<uint32_t> &pixels, uint32_t width, bool transparency, bool partial)
{
    return {width,        uint32_t(pixels.size() / width),
            width * 4,    reinterpret_cast<uint8_t *>(pixels.data()),
            transparency, partial,
            false};
}

// The stride counts bytes, so the row offset is added before the cast to 32-bit pixels. Nothing
// checks x or y.
uint32_t Colour(const RyDIB &dib, uint32_t x, uint32_t y)
{
    return reinterpret_cast<const uint32_t *>(dib.bits + size_t{y} * dib.stride)[x];
}

TEST(DIBAndMaskTest, TheMaskHasABitForEveryPixelThatShowsMostSignificantFirst)
{
    // Ten pixels wide: two mask bytes of pixels, padded to a row of four.
    std::vector<uint32_t> pixels(10 * 2, 0);
    for (uint32_t x : {0u, 2u, 9u})
        pixels[x] = 0xFF112233;
    pixels[10 + 7] = 0xFF445566;
    RyBitmap bitmap = View(pixels, 10, true, false);
    Split split;
    ASSERT_TRUE(RyBitmapToDIBAndMask(&bitmap, split.colour, split.mask));
    ASSERT_NE(split.mask, nullptr);
    EXPECT_EQ(split.mask->bits_per_pixel, 1);
    EXPECT_EQ(split.mask->stride, 4u);
    // Pixels 0 and 2 give 0x80 + 0x20; pixel 9 is the second bit of the next byte, 0x40.
    EXPECT_EQ(split.mask->bits[0], 0xA0);
    EXPECT_EQ(split.mask->bits[1], 0x40);
    // The second row starts at byte 4, the mask's stride, and its pixel 7 is the lowest bit.
    EXPECT_EQ(split.mask->bits[4], 0x01);
    EXPECT_EQ(split.mask->bits[5], 0x00);
    // Hard edges keep every colour pixel as it was.
    EXPECT_EQ(Colour(*split.colour, 0, 0), 0xFF112233u);
    EXPECT_EQ(Colour(*split.colour, 1, 0), 0u);
    EXPECT_EQ(split.colour->stride, 40u);
}

TEST(DIBAndMaskTest, RowsOfTheMaskRoundUpToFourBytes)
{
    // 33 pixels need 5 bytes, which round up to 8; 32 fill 4 exactly.
    for (auto [width, stride] :
         std::vector<std::pair<uint32_t, uint32_t>>{{1, 4}, {8, 4}, {32, 4}, {33, 8}, {65, 12}})
    {
        std::vector<uint32_t> pixels(width, 0);
        RyBitmap bitmap = View(pixels, width, true, false);
        Split split;
        ASSERT_TRUE(RyBitmapToDIBAndMask(&bitmap, split.colour, split.mask));
        EXPECT_EQ(split.mask->stride, stride) << width;
    }
}

TEST(DIBAndMaskTest, SoftPixelsAreFlattenedOverWhiteAndOpaqueBitmapsGetNoMask)
{
    std::vector<uint32_t> pixels = {0xFF102030, 0x80400000, 0x00000000, 0x01000000};
    RyBitmap bitmap = View(pixels, 4, true, true);
    Split split;
    ASSERT_TRUE(RyBitmapToDIBAndMask(&bitmap, split.colour, split.mask));
    EXPECT_EQ(Colour(*split.colour, 0, 0), 0xFF102030u) << "opaque stays";
    // Alpha 0x80 leaves 255 - 128 = 127 of white, so red becomes 0x40 + 0x7F = 0xBF.
    EXPECT_EQ(Colour(*split.colour, 1, 0), 0xFFBF7F7Fu) << "each channel raised by 127";
    EXPECT_EQ(Colour(*split.colour, 2, 0), 0xFFFFFFFFu) << "transparent becomes white";
    EXPECT_EQ(Colour(*split.colour, 3, 0), 0xFFFEFEFEu);
    // Pixels 0, 1 and 3 show, giving the bits 1101 and then padding.
    EXPECT_EQ(split.mask->bits[0], 0xD0) << "alpha above 0 shows";

    std::vector<uint32_t> opaque = {0xFF000000, 0xFFFFFFFF};
    RyBitmap solid = View(opaque, 2, false, false);
    Split whole;
    ASSERT_TRUE(RyBitmapToDIBAndMask(&solid, whole.colour, whole.mask));
    EXPECT_EQ(whole.mask, nullptr);
    EXPECT_EQ(Colour(*whole.colour, 1, 0), 0xFFFFFFFFu);
}

TEST(DIBAndMaskTest, AnImageHasItsTransparencyWorkedOutFirst)
{
    uint32_t pixels[2] = {0xFF0000FF, 0x80000080};
    RyGImageRef image;
    ASSERT_TRUE(RyGImageCreateWithRaster({kRyGRasterFormatARGB, 2, 1, 8, pixels}, image));
    Split split;
    ASSERT_TRUE(RyImageToDIBAndMask(image, split.colour, split.mask));
    ASSERT_NE(split.mask, nullptr);
    EXPECT_EQ(split.mask->bits[0], 0xC0);
    // Blue is 0x80 + 0x7F = 0xFF; the raster was passed without any flag saying it has soft
    // pixels.
    EXPECT_EQ(Colour(*split.colour, 1, 0), 0xFF7F7FFFu);
    RyGImageRelease(image);
}

} // namespace
