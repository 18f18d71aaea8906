// Window shapes from images: no shape for an opaque image, the region form's rectangles for a
// hard-edged one, the alpha bytes for a soft-edged one, and sizes held to the largest window.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/values/memory.h"
#include "stack/window/window_shape.h"

namespace
{

// A raster of premultiplied pixels from rows of characters: '.' transparent, '#' opaque,
// 'o' alpha 128.
struct Picture
{
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
    // The width comes from the first row, so all rows must have the same length. No rows at all
    // give a 0 × 0 picture.
    explicit Picture(const std::vector<std::string> &rows)
    {
        height = uint32_t(rows.size());
        width = height > 0 ? uint32_t(rows[0].size()) : 0;
        for (const std::string &row : rows)
            for (char c : row)
                pixels.push_back(c == '#' ? 0xFF204060 : c == 'o' ? 0x80102030 : 0);
        // One spare pixel keeps the vector from being empty, so data() points at real storage even
        // for a picture without pixels.
        pixels.push_back(0);
    }
    // The width is widened to size_t before it is multiplied, so the product is not cut to 32
    // bits. The extra element serves the same end as the spare pixel above.
    Picture(uint32_t w, uint32_t h, uint32_t fill)
        : width(w), height(h), pixels(size_t{w} * h + 1, fill)
    {
    }
    // The raster points into this picture's vector, so the picture must outlive it. Rows follow
    // each other without padding, which gives a stride of four bytes a pixel.
    RyGRaster Raster() { return {kRyGRasterFormatARGB, width, height, width * 4, pixels.data()}; }
};

// Writes each rectangle as x,y,width,height with a space between them, in the order in which the
// shape holds them. The tables therefore check order as well as content, and a shape without
// rectangles gives an empty text.
std::string Show(const RyWindowShape &shape)
{
    std::string text;
    for (uint32_t i = 0; i < shape.rectangle_count; i++)
    {
        const RyRectangle &r = shape.rectangles[i];
        text += (i > 0 ? " " : "") + std::to_string(r.x) + "," + std::to_string(r.y) + "," +
                std::to_string(r.width) + "," + std::to_string(r.height);
    }
    return text;
}

// Owns the shape that a create call stores through the reference. The destructor also runs when an
// ASSERT leaves the test early, and it passes on null when an image gave no shape.
struct ShapeHolder
{
    RyWindowShape *shape = nullptr;
    ~ShapeHolder() { RyWindowShapeDestroy(shape); }
};

TEST(WindowShapeTest, AHardEdgedImageGivesTheRectanglesOfItsOpaqueRuns)
{
    // Neighbouring rows with the same runs share rectangles. In "###.", "###.", "#.#." the first
    // two rows merge into 0,0,3,2, and the third, whose runs differ, starts a new band with
    // 0,2,1,1 and 2,2,1,1.
    const struct
    {
        const char *name;
        std::vector<std::string> rows;
        const char *rectangles;
    } rows[] = {
        {"one run a row", {"..##", ".##."}, "2,0,2,1 1,1,2,1"},
        {"equal rows make one band", {"#..#", "#..#", "#..#", "...."}, "0,0,1,3 3,0,1,3"},
        {"a transparent row adds nothing and ends the band", {"##", "..", "##"}, "0,0,2,1 0,2,2,1"},
        {"a band changes where the runs do", {"###.", "###.", "#.#."}, "0,0,3,2 0,2,1,1 2,2,1,1"},
        {"every pixel transparent", {"...", "..."}, ""},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        Picture picture(row.rows);
        ShapeHolder holder;
        ASSERT_TRUE(RyWindowShapeCreateFromRaster(picture.Raster(), holder.shape));
        // An image with every pixel transparent still yields a shape, one with no rectangles. Null
        // is kept for images that need no shape.
        ASSERT_NE(holder.shape, nullptr);
        EXPECT_EQ(holder.shape->flags, kRyWindowShapeFlagRegion);
        EXPECT_EQ(holder.shape->mask, nullptr);
        EXPECT_EQ(holder.shape->width, picture.width);
        EXPECT_EQ(Show(*holder.shape), row.rectangles);
    }
}

TEST(WindowShapeTest, ARowOfAlternatingPixelsGivesOneRectangleForEachOpaquePixel)
{
    // Opaque pixels at even positions never touch, so no two can merge: 5000 pixels give 2500
    // rectangles, the last at x 4998. This makes the list of rectangles grow far beyond the small
    // tables above.
    Picture picture(5000, 1, 0);
    for (uint32_t x = 0; x < 5000; x += 2)
        picture.pixels[x] = 0xFF000000;
    ShapeHolder holder;
    ASSERT_TRUE(RyWindowShapeCreateFromRaster(picture.Raster(), holder.shape));
    ASSERT_NE(holder.shape, nullptr);
    ASSERT_EQ(holder.shape->rectangle_count, 2500u);
    for (uint32_t i = 0; i < 2500; i++)
    {
        const RyRectangle &r = holder.shape->rectangles[i];
        ASSERT_TRUE(r.x == int16_t(2 * i) && r.y == 0 && r.width == 1 && r.height == 1) << i;
    }
}

TEST(WindowShapeTest, SoftEdgesGiveTheAlphaBytesInRowsOfAMultipleOfFour)
{
    // A single alpha between 0 and 255 is enough to turn the whole image into a mask instead of
    // rectangles.
    Picture picture({"#o.", "o#o"});
    ShapeHolder holder;
    ASSERT_TRUE(RyWindowShapeCreateFromRaster(picture.Raster(), holder.shape));
    ASSERT_NE(holder.shape, nullptr);
    EXPECT_EQ(holder.shape->flags, 0);
    EXPECT_EQ(holder.shape->rectangles, nullptr);
    EXPECT_EQ(holder.shape->stride, 4u);
    // Three pixels are padded to a stride of 4, so the last byte of each row is filler: 255, 128,
    // 0 and a 0, then 128, 255, 128 and a 0.
    const uint8_t expected[8] = {255, 128, 0, 0, 128, 255, 128, 0};
    EXPECT_EQ(std::vector<uint8_t>(holder.shape->mask, holder.shape->mask + 8),
              std::vector<uint8_t>(expected, expected + 8));
    RyGRaster mask = RyWindowShapeGetMask(*holder.shape);
    EXPECT_EQ(mask.format, kRyGRasterFormatA8);
    EXPECT_EQ(mask.width, 3u);
    EXPECT_EQ(mask.stride, 4u);
}

TEST(WindowShapeTest, NoShapeForAnOpaqueOrEmptyImageAndABoundedOneForAHugeOne)
{
    const struct
    {
        const char *name;
        uint32_t width, height, fill;
        RyGRasterFormat format;
        bool shaped;
        // Read only for rows that give a shape. A height of 65535 is cut to 32767, the largest
        // value a signed 16-bit number holds.
        uint32_t shape_height;
    } rows[] = {
        {"fully opaque", 8, 8, 0xFF112233, kRyGRasterFormatARGB, false, 0},
        {"opaque pixels", 8, 8, 0x00112233, kRyGRasterFormatXRGB, false, 0},
        {"0 × 0", 0, 0, 0, kRyGRasterFormatARGB, false, 0},
        {"1 × 65535 transparent", 1, 65535, 0, kRyGRasterFormatARGB, true, 32767},
        {"1 × 65535 soft", 1, 65535, 0x80000000, kRyGRasterFormatARGB, true, 32767},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        Picture picture(row.width, row.height, row.fill);
        RyGRaster raster = picture.Raster();
        // The same kind of pixels is read by format: in the XRGB row the top byte is 0 but is not
        // alpha, so the image counts as opaque and gets no shape.
        raster.format = row.format;
        ShapeHolder holder;
        ASSERT_TRUE(RyWindowShapeCreateFromRaster(raster, holder.shape));
        ASSERT_EQ(holder.shape != nullptr, row.shaped);
        if (holder.shape == nullptr) continue;
        EXPECT_EQ(holder.shape->height, row.shape_height);
        EXPECT_EQ(holder.shape->width, 1u);
    }
}

TEST(WindowShapeTest, AnImageIsShapedAtTheSizeAsked)
{
    // Two opaque pixels on the diagonal. At 4 × 4 each becomes a hard 2 × 2 block, so the result
    // still takes the rectangle form, with no soft alpha from the scaling.
    uint32_t pixels[4] = {0xFF000000, 0, 0, 0xFF000000};
    RyGImageRef image;
    ASSERT_TRUE(RyGImageCreateWithRaster({kRyGRasterFormatARGB, 2, 2, 8, pixels}, image));
    const struct
    {
        const char *name;
        uint32_t width, height;
        const char *rectangles;
    } rows[] = {
        {"its own size", 0, 0, "0,0,1,1 1,1,1,1"},
        {"twice its size", 4, 4, "0,0,2,2 2,2,2,2"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        ShapeHolder holder;
        ASSERT_TRUE(RyWindowShapeCreateFromImage(image, row.width, row.height, holder.shape));
        ASSERT_NE(holder.shape, nullptr);
        EXPECT_EQ(Show(*holder.shape), row.rectangles);
    }
    RyGImageRelease(image);
}

} // namespace
