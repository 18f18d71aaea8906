/*
 * Checks how images are made from rasters: conversion to premultiplied pixels, the three ways of
 * handing over a buffer (copied, borrowed or taken over), and the queries for pixels, size,
 * opacity and partial transparency. Each test builds a small raster whose expected bytes can be
 * worked out by hand, makes an image from it and releases the image at the end.
 */
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "graphics/image.h"

namespace
{

TEST(GraphicsImage, UnpremultipliedPixelsArePremultipliedWithRounding)
{
    uint32_t pixels[4] = {0x80FF0000, 0xFF00FF00, 0x00FFFFFF, 0x40808080};
    RyGRaster raster{kRyGRasterFormatUARGB, 2, 2, 8, pixels};
    RyGImageRef image;
    ASSERT_TRUE(RyGImageCreateWithRaster(raster, image));
    // Each channel becomes channel × alpha / 255, rounded: 255 × 128 / 255 = 128 = 0x80, and 128 ×
    // 64 / 255 = 32.1 gives 0x20. At alpha 0 the colour is lost altogether.
    const uint32_t expected[4] = {0x80800000, 0xFF00FF00, 0x00000000, 0x40202020};
    for (int i = 0; i < 4; i++)
    {
        uint32_t pixel;
        ASSERT_TRUE(RyGImageGetPixel(image, i % 2, i / 2, pixel));
        EXPECT_EQ(pixel, expected[i]) << i;
    }
    // The caller's buffer still holds its unpremultiplied value, so the conversion worked on a
    // copy.
    EXPECT_EQ(pixels[0], 0x80FF0000u);
    RyGImageRelease(image);
}

TEST(GraphicsImage, PartialTransparency)
{
    struct Case
    {
        RyGRasterFormat format;
        uint32_t second_pixel;
        bool partial;
    };
    const Case cases[] = {
        {kRyGRasterFormatARGB, 0x00000000, false},
        {kRyGRasterFormatARGB, 0xFE000000, true},
        {kRyGRasterFormatARGB, 0x01010101, true},
        // Opaque images are never partially transparent, whatever their alpha bytes hold.
        {kRyGRasterFormatXRGB, 0x7F000000, false},
    };
    for (const Case &c : cases)
    {
        // The first pixel is opaque, so the second decides. Alpha 0 does not count as partial; 1
        // and 254 are the two ends of the range that does.
        uint32_t pixels[2] = {0xFFFFFFFF, c.second_pixel};
        RyGRaster raster{c.format, 2, 1, 8, pixels};
        RyGImageRef image;
        ASSERT_TRUE(RyGImageCreateWithRaster(raster, image));
        EXPECT_EQ(RyGImageHasPartialTransparency(image), c.partial) << c.second_pixel;
        EXPECT_EQ(RyGImageIsOpaque(image), c.format == kRyGRasterFormatXRGB);
        RyGImageRelease(image);
    }
    EXPECT_FALSE(RyGImageHasPartialTransparency(nullptr));
}

TEST(GraphicsImage, PixelBoundsAndRasters)
{
    uint32_t pixels[6] = {1, 2, 3, 4, 5, 6};
    RyGRaster raster{kRyGRasterFormatARGB, 3, 2, 12, pixels};
    RyGImageRef image;
    // The image refers to the caller's array, as the pointer comparison below shows, so the array
    // has to outlive it.
    ASSERT_TRUE(RyGImageCreateWithRasterNoCopy(raster, image));
    uint32_t pixel;
    EXPECT_TRUE(RyGImageGetPixel(image, 2, 1, pixel));
    // Index 1 × 3 + 2 = 5 holds the value 6. The three failing reads that follow step just past
    // the right, bottom and left edges.
    EXPECT_EQ(pixel, 6u);
    EXPECT_FALSE(RyGImageGetPixel(image, 3, 0, pixel));
    EXPECT_FALSE(RyGImageGetPixel(image, 0, 2, pixel));
    EXPECT_FALSE(RyGImageGetPixel(image, -1, 0, pixel));
    RyGRaster out;
    ASSERT_TRUE(RyGImageGetRaster(image, out));
    EXPECT_EQ(out.format, kRyGRasterFormatARGB);
    EXPECT_EQ(out.pixels, pixels);
    EXPECT_EQ(RyGImageGetSize(image).width, 3);
    EXPECT_EQ(RyGImageRetain(nullptr), nullptr);
    RyGImageRelease(image);
    EXPECT_EQ(RyGImageGetSize(nullptr).width, 0);
}

TEST(GraphicsImage, AlphaOnlyImages)
{
    uint8_t alpha[6] = {0, 10, 20, 30, 40, 50};
    RyGRaster raster{kRyGRasterFormatA8, 3, 2, 3, alpha};
    RyGImageRef image;
    ASSERT_TRUE(RyGImageCreateWithRaster(raster, image));
    uint32_t pixel;
    ASSERT_TRUE(RyGImageGetPixel(image, 1, 1, pixel));
    // An A8 pixel comes back as the bare byte at index 1 × 3 + 1 = 4, not shifted into the alpha
    // bits of an ARGB word.
    EXPECT_EQ(pixel, 40u);
    EXPECT_TRUE(RyGImageHasPartialTransparency(image));
    RyGRaster out;
    ASSERT_TRUE(RyGImageGetRaster(image, out));
    EXPECT_EQ(out.format, kRyGRasterFormatA8);
    RyGImageRelease(image);
}

TEST(GraphicsImage, TakenOverPixelsAreFreedWithTheImage)
{
    // Allocated on the heap because the image becomes the owner; the test must not free it.
    auto *pixels = static_cast<uint32_t *>(std::malloc(16));
    for (int i = 0; i < 4; i++)
        pixels[i] = 0x80FF0000;
    RyGRaster raster{kRyGRasterFormatUARGB, 2, 2, 8, pixels};
    RyGImageRef image;
    ASSERT_TRUE(RyGImageCreateWithRasterAndRelease(raster, image));
    // Premultiplied in place; the leak checker sees that the buffer goes with the image.
    EXPECT_EQ(pixels[3], 0x80800000u);
    RyGImageRetain(image);
    // Two references exist here, from the creation and the retain, so the first release must leave
    // the image alive and the second ends it.
    RyGImageRelease(image);
    RyGImageRelease(image);
}

} // namespace
