// Helpers shared by the image tests: owning holders of bitmaps and the ImageMagick pictures
// written at build time as raw blue, green, red, alpha bytes.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/image/bitmap.h"

struct BitmapDeleter
{
    void operator()(RyBitmap *bitmap) const { RyBitmapDestroy(bitmap); }
};
using BitmapPtr = std::unique_ptr<RyBitmap, BitmapDeleter>;

inline BitmapPtr MakeBitmap(uint32_t width, uint32_t height, std::vector<uint32_t> pixels = {})
{
    RyBitmap *bitmap = nullptr;
    EXPECT_TRUE(RyBitmapCreateCleared(width, height, bitmap));
    for (size_t i = 0; i < pixels.size() && i < size_t{width} * height; i++)
        RyBitmapSetPixel(bitmap, uint32_t(i % width), uint32_t(i / width), pixels[i]);
    RyBitmapCheckTransparency(bitmap);
    return BitmapPtr(bitmap);
}

inline std::vector<uint32_t> PixelsOf(const RyBitmap *bitmap)
{
    std::vector<uint32_t> pixels;
    for (uint32_t y = 0; y < bitmap->height; y++)
        for (uint32_t x = 0; x < bitmap->width; x++)
            pixels.push_back(RyBitmapGetPixel(bitmap, x, y));
    return pixels;
}

// A picture written by ImageMagick: its raw bytes are the bitmap's memory layout.
inline BitmapPtr LoadPicture(const char *name, uint32_t width, uint32_t height)
{
    std::string path = std::string(RY_PICTURES_DIR) + "/" + name + ".bgra";
    std::FILE *file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr) << path;
    if (file == nullptr) return nullptr;
    RyBitmap *bitmap = nullptr;
    EXPECT_TRUE(RyBitmapCreate(width, height, bitmap));
    size_t read = std::fread(bitmap->pixels, 1, size_t{width} * height * 4, file);
    std::fclose(file);
    EXPECT_EQ(read, size_t{width} * height * 4) << path;
    RyBitmapCheckTransparency(bitmap);
    return BitmapPtr(bitmap);
}

inline size_t CountColors(const RyBitmap *bitmap)
{
    std::vector<uint32_t> pixels = PixelsOf(bitmap);
    std::sort(pixels.begin(), pixels.end());
    return size_t(std::unique(pixels.begin(), pixels.end()) - pixels.begin());
}
