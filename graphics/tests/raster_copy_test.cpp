// Pixels copied one to one between rasters: exactly the rectangle asked for lands at the point
// asked for, an opaque source made opaque in premultiplied pixels, and nothing at all moves when
// the rectangle leaves either raster or a raster is not of 32-bit pixels.
#include <vector>

#include <gtest/gtest.h>

#include "graphics/raster_copy.h"

namespace
{

struct Pixels
{
    RyGRasterFormat format;
    uint32_t width, height, stride;
    std::vector<uint32_t> data;
    // Rows wider than the pixels, so that a copy that used the width as the stride shows.
    Pixels(RyGRasterFormat f, uint32_t w, uint32_t h)
        : format(f), width(w), height(h), stride(w + 3), data(size_t{stride} * h)
    {
    }
    RyGRaster Raster() { return {format, width, height, stride * 4, data.data()}; }
    uint32_t &At(uint32_t x, uint32_t y) { return data[size_t{y} * stride + x]; }
};

// A source whose pixels name their place, in a top byte other than opaque.
Pixels Source(RyGRasterFormat format)
{
    Pixels p(format, 40, 30);
    for (uint32_t y = 0; y < p.height; y++)
        for (uint32_t x = 0; x < p.width; x++)
            p.At(x, y) = 0x40000000u | x << 8 | y;
    return p;
}

TEST(RasterCopyTest, TheRectangleLandsAtThePointAndNothingElseChanges)
{
    const struct
    {
        const char *name;
        RyGRasterFormat from, to;
        uint32_t top_byte;
    } rows[] = {
        {"opaque to opaque keeps the bits", kRyGRasterFormatXRGB, kRyGRasterFormatXRGB, 0x40},
        {"premultiplied to premultiplied", kRyGRasterFormatARGB, kRyGRasterFormatARGB, 0x40},
        {"premultiplied to opaque keeps the bits", kRyGRasterFormatARGB, kRyGRasterFormatXRGB,
         0x40},
        {"opaque to premultiplied becomes opaque", kRyGRasterFormatXRGB, kRyGRasterFormatARGB,
         0xFF},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        Pixels source = Source(row.from);
        Pixels target(row.to, 50, 20);
        std::fill(target.data.begin(), target.data.end(), 0x11111111u);
        RyGRaster to = target.Raster();
        ASSERT_TRUE(RyRasterCopyRect(to, 7, 3, source.Raster(), {5, 9, 30, 12}));
        for (uint32_t y = 0; y < target.height; y++)
            for (uint32_t x = 0; x < target.stride; x++)
            {
                bool inside = x < target.width && x >= 7 && x < 37 && y >= 3 && y < 15;
                uint32_t expected =
                    inside ? row.top_byte << 24 | (x - 7 + 5) << 8 | (y - 3 + 9) : 0x11111111u;
                ASSERT_EQ(target.At(x, y), expected) << x << ", " << y;
            }
    }
}

TEST(RasterCopyTest, ARectangleOutsideEitherRasterOrAnotherFormatCopiesNothing)
{
    const struct
    {
        const char *name;
        RyGRasterFormat to;
        int32_t x, y;
        RyGIntegerRectangle rect;
    } rows[] = {
        {"past the source's right edge", kRyGRasterFormatXRGB, 0, 0, {20, 0, 21, 5}},
        {"above the source", kRyGRasterFormatXRGB, 0, 0, {0, -1, 5, 5}},
        {"past the target's bottom", kRyGRasterFormatXRGB, 0, 16, {0, 0, 5, 5}},
        {"left of the target", kRyGRasterFormatXRGB, -2, 0, {0, 0, 5, 5}},
        {"a negative width", kRyGRasterFormatXRGB, 0, 0, {5, 5, -3, 2}},
        {"an unpremultiplied target", kRyGRasterFormatUARGB, 0, 0, {0, 0, 5, 5}},
        {"an alpha target", kRyGRasterFormatA8, 0, 0, {0, 0, 5, 5}},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        Pixels source = Source(kRyGRasterFormatXRGB);
        Pixels target(row.to, 50, 20);
        RyGRaster to = target.Raster();
        EXPECT_FALSE(RyRasterCopyRect(to, row.x, row.y, source.Raster(), row.rect));
        for (uint32_t pixel : target.data)
            ASSERT_EQ(pixel, 0u);
    }
}

} // namespace
