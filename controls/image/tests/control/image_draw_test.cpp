// The image drawn off screen through the drawing context over memory, checked against the
// representation's own pixels: at its size, scaled, turned a quarter (about its centre, and
// into a locked rectangle), placed by the icon modes, a partial redraw, the missing-file
// stipple, at "best" from one resampled picture; and the "good" filter against Cairo painting the
// same pixels with the same matrix.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "controls/image/bitmap_scale.h"
#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "controls/image/image_rep_cache.h"
#include "graphics/tests/drawing_test_support.h"
#include "objects/appearance/geometry.h"
#include "objects/engine/predefined_names.h"
#include "stack/drawing/graphics_context.h"

namespace
{

// An opaque picture whose every pixel differs from its neighbours.
uint32_t PixelAt(uint32_t x, uint32_t y)
{
    return 0xFF000000 | (x * 7 % 256) << 16 | (y * 13 % 256) << 8 | ((x + 3 * y) * 5 % 256);
}

struct Surface
{
    uint32_t width, height;
    std::vector<uint32_t> pixels;
    RyGraphicsContext context;

    Surface(uint32_t w, uint32_t h)
        : width(w), height(h), pixels(size_t{w} * h, 0), context(w, h, true, pixels.data(), w * 4)
    {
    }
    uint32_t At(uint32_t x, uint32_t y) const { return pixels[size_t{y} * width + x]; }
    // The bounds of every pixel drawn, as x, y, width, height.
    RyRectangle Drawn() const
    {
        int32_t left = int32_t(width), top = int32_t(height), right = -1, bottom = -1;
        for (uint32_t y = 0; y < height; y++)
            for (uint32_t x = 0; x < width; x++)
                if (At(x, y) != 0)
                {
                    left = std::min(left, int32_t(x));
                    right = std::max(right, int32_t(x));
                    top = std::min(top, int32_t(y));
                    bottom = std::max(bottom, int32_t(y));
                }
        if (right < 0) return {0, 0, 0, 0};
        return {int16_t(left), int16_t(top), uint16_t(right - left + 1),
                uint16_t(bottom - top + 1)};
    }
};

std::string Box(const RyRectangle &rect)
{
    return std::to_string(rect.x) + "," + std::to_string(rect.y) + "," +
           std::to_string(rect.width) + "," + std::to_string(rect.height);
}

class ImageDrawTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        RyImageRepCacheInitialize();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
    }
    void TearDown() override { RyPredefinedNamesFinalize(); }

    // The image shows a w × h picture of PixelAt at its own size at the corner.
    static void ShowPicture(RyImage &image, uint32_t w, uint32_t h, int16_t x, int16_t y)
    {
        std::vector<uint32_t> words(size_t{w} * h);
        for (uint32_t row = 0; row < h; row++)
            for (uint32_t column = 0; column < w; column++)
                words[size_t{row} * w + column] = PixelAt(column, row);
        RyOwned<RyData> data;
        ASSERT_TRUE(RyDataCreateWithBytes(words.data(), uint32_t(words.size() * 4), data.out()));
        RyImageRep *rep = nullptr;
        ASSERT_TRUE(RyImageRepCreateWithPixels(data, w, h, 0, false, rep));
        image.SetRep(rep);
        rep->Release();
        image.SetRect({x, y, uint16_t(w), uint16_t(h)});
    }
    static void DrawAll(RyImage &image, Surface &surface)
    {
        image.Draw(surface.context, {0, 0, uint16_t(surface.width), uint16_t(surface.height)},
                   false, false);
    }
};

TEST_F(ImageDrawTest, AtItsOwnSizeTheRepresentationsPixelsAreDrawn)
{
    RyImage image;
    ShowPicture(image, 100, 50, 10, 5);
    Surface surface(130, 70);
    DrawAll(image, surface);
    EXPECT_EQ(Box(surface.Drawn()), "10,5,100,50");
    for (uint32_t y = 0; y < 50; y++)
        for (uint32_t x = 0; x < 100; x++)
            ASSERT_EQ(surface.At(x + 10, y + 5), PixelAt(x, y)) << x << "," << y;
}

TEST_F(ImageDrawTest, ARectangleTwiceTheSizeScalesEachPixelByTwo)
{
    RyImage image;
    ShowPicture(image, 100, 50, 0, 0);
    image.SetRect({0, 0, 200, 100});
    Surface surface(200, 100);
    DrawAll(image, surface);
    RyGAffineTransform t;
    ASSERT_TRUE(image.GetTransform(t));
    EXPECT_EQ(t.a, 2);
    EXPECT_EQ(t.d, 2);
    for (uint32_t y = 0; y < 100; y++)
        for (uint32_t x = 0; x < 200; x++)
            ASSERT_EQ(surface.At(x, y), PixelAt(x / 2, y / 2)) << x << "," << y;
}

TEST_F(ImageDrawTest, AtBestAScaledPictureIsDrawnFromOneResampledPictureOfTheRectanglesSize)
{
    RyImage image;
    ShowPicture(image, 100, 50, 0, 0);
    image.SetResizeQuality(kRyImageResizeQualityBest);
    image.SetRect({0, 0, 200, 100});
    // What the spline kernel makes of the picture at the rectangle's size.
    RyBitmap *picture = nullptr, *scaled = nullptr;
    ASSERT_TRUE(RyImageRepLockBitmapFrame(image.GetRep(), 0, 1, picture));
    ASSERT_TRUE(RyBitmapScale(picture, 200, 100, kRyImageResizeQualityBest, scaled));
    RyImageRepUnlockBitmapFrame(image.GetRep(), 0, picture);
    Surface surface(200, 100);
    DrawAll(image, surface);
    for (uint32_t y = 0; y < 100; y++)
        for (uint32_t x = 0; x < 200; x++)
            ASSERT_EQ(surface.At(x, y), RyBitmapGetPixel(scaled, x, y)) << x << "," << y;
    RyBitmapDestroy(scaled);
    RyImageRep *resampled = image.GetResampledRep();
    ASSERT_NE(resampled, nullptr);
    uint32_t w = 0, h = 0;
    EXPECT_TRUE(resampled->GetGeometry(w, h) && w == 200 && h == 100);
    // Kept while it fits, made again for another size, dropped when nothing scales.
    struct Row
    {
        RyRectangle rect;
        bool centre;
        bool same, none;
        uint32_t width;
    };
    const Row rows[] = {
        {{0, 0, 200, 100}, false, true, false, 200},
        {{5, 5, 200, 100}, false, true, false, 200},
        {{0, 0, 300, 100}, false, false, false, 300},
        // A centre rectangle draws the picture itself, leaving the resampled one as it was.
        {{0, 0, 300, 100}, true, true, false, 300},
        {{0, 0, 100, 50}, false, false, true, 0},
    };
    for (const Row &row : rows)
    {
        RyImageRep *before = image.GetResampledRep();
        image.SetRect(row.rect);
        RyRectangle centre = {10, 10, 20, 20};
        image.SetCenterRect(row.centre ? &centre : nullptr);
        Surface again(400, 200);
        DrawAll(image, again);
        RyImageRep *now = image.GetResampledRep();
        EXPECT_EQ(now == before, row.same) << Box(row.rect);
        EXPECT_EQ(now == nullptr, row.none) << Box(row.rect);
        if (now != nullptr)
        {
            EXPECT_TRUE(now->GetGeometry(w, h) && w == row.width);
        }
    }
}

// Drawing data of 40 × 20: a red rectangle over its left half's top, then, in the image's
// own foreground colour, a square at its bottom right.
std::vector<uint8_t> TwoShapes()
{
    DrawingBytes d;
    d.Op({2, 1}).Args({1, 0, 0, 1}).Op({5, 0});
    d.Op({13}).Args({0, 0, 20, 10});
    d.Op({2, 5}).Op({13}).Args({30, 10, 10, 10}).Op({0});
    return d.Bytes(40, 20);
}

TEST_F(ImageDrawTest, DrawingDataPlaysIntoTheRectangleAndAPartialRedrawOnlyIntoItsArea)
{
    const std::vector<uint8_t> bytes = TwoShapes();
    RyImage holder;
    RyImageRep *rep = nullptr;
    ASSERT_TRUE(RyImageRepCreateVector(bytes.data(), uint32_t(bytes.size()), rep));
    holder.SetRep(rep);
    rep->Release();
    struct Row
    {
        const char *name;
        RyRectangle rect, dirty;
        uint32_t scale;
    };
    const Row rows[] = {
        {"its own size", {5, 5, 40, 20}, {0, 0, 100, 60}, 1},
        {"twice its size", {5, 5, 80, 40}, {0, 0, 100, 60}, 2},
        {"the lower half redrawn", {5, 5, 40, 20}, {0, 15, 100, 45}, 1},
        {"the right part redrawn", {5, 5, 40, 20}, {30, 0, 70, 60}, 1},
    };
    for (const Row &row : rows)
    {
        RyImage image;
        image.SetRep(rep);
        image.SetRect(row.rect);
        Surface surface(100, 60);
        // Drawn isolated, as into a snapshot: no layer narrows the area to the context's clip,
        // so the image itself must keep inside the dirty rectangle.
        image.Draw(surface.context, row.dirty, true, false);
        for (uint32_t y = 0; y < 60; y++)
            for (uint32_t x = 0; x < 100; x++)
            {
                // Where the point falls in the drawing's own coordinates.
                int32_t dx = (int32_t(x) - 5) / int32_t(row.scale),
                        dy = (int32_t(y) - 5) / int32_t(row.scale);
                bool inside = int32_t(x) >= 5 && int32_t(y) >= 5 && dx < 40 && dy < 20;
                bool dirty = RyRectangleContainsPoint(row.dirty, int32_t(x), int32_t(y));
                uint32_t expected = 0;
                if (inside && dirty && dx < 20 && dy < 10)
                    expected = 0xFFFF0000;
                else if (inside && dirty && dx >= 30 && dy >= 10)
                    expected = 0xFF000000;
                ASSERT_EQ(surface.At(x, y), expected) << row.name << " " << x << "," << y;
            }
    }
}

TEST_F(ImageDrawTest, AQuarterTurnStandsThePictureOnItsSideAboutItsCentre)
{
    RyImage image;
    ShowPicture(image, 100, 50, 20, 40);
    image.SetAngle(90);
    // 100 × 50 about the centre (70, 65) is 50 × 100.
    EXPECT_EQ(Box(image.GetRect()), "45,15,50,100");
    Surface surface(140, 130);
    DrawAll(image, surface);
    EXPECT_EQ(Box(surface.Drawn()), "45,15,50,100");
    // Turned counter-clockwise: the top row becomes the left column, read upwards.
    for (uint32_t y = 0; y < 100; y++)
        for (uint32_t x = 0; x < 50; x++)
            ASSERT_EQ(surface.At(45 + x, 15 + y), PixelAt(99 - y, x)) << x << "," << y;
}

// The flip flags mirror the picture about its centre after any turn and before any scale, and
// a flag toggled twice leaves no transform at all.
TEST_F(ImageDrawTest, FlipFlagsMirrorThePictureAsItIsDrawn)
{
    struct Row
    {
        const char *name;
        bool horizontal, vertical;
        int32_t angle;
        uint16_t width, height;
        // The picture's pixel that the surface's (x, y) shows.
        uint32_t (*expected)(uint32_t x, uint32_t y);
    };
    const Row rows[] = {
        {"left to right", true, false, 0, 100, 50,
         [](uint32_t x, uint32_t y) { return PixelAt(99 - x, y); }},
        {"top to bottom", false, true, 0, 100, 50,
         [](uint32_t x, uint32_t y) { return PixelAt(x, 49 - y); }},
        {"both", true, true, 0, 100, 50,
         [](uint32_t x, uint32_t y) { return PixelAt(99 - x, 49 - y); }},
        {"scaled by two", true, false, 0, 200, 100,
         [](uint32_t x, uint32_t y) { return PixelAt(99 - x / 2, y / 2); }},
        // Turned a quarter (the top row becomes the left column), then mirrored across.
        {"turned", true, false, 90, 50, 100,
         [](uint32_t x, uint32_t y) { return PixelAt(99 - y, 49 - x); }},
    };
    for (const Row &row : rows)
    {
        RyImage image;
        ShowPicture(image, 100, 50, 0, 0);
        if (row.angle != 0)
            image.SetAngle(row.angle);
        else
            image.SetRect({0, 0, row.width, row.height});
        if (row.horizontal) image.Flip(true);
        if (row.vertical) image.Flip(false);
        EXPECT_EQ(image.GetFlipFlags(), (row.horizontal ? kRyImageFlipHorizontal : 0) |
                                            (row.vertical ? kRyImageFlipVertical : 0))
            << row.name;
        const RyRectangle rect = image.GetRect();
        ASSERT_EQ(rect.width, row.width) << row.name;
        Surface surface(rect.width, rect.height);
        image.SetRect({0, 0, rect.width, rect.height});
        DrawAll(image, surface);
        for (uint32_t y = 0; y < rect.height; y++)
            for (uint32_t x = 0; x < rect.width; x++)
                ASSERT_EQ(surface.At(x, y), row.expected(x, y)) << row.name << " " << x << "," << y;
    }
    RyImage image;
    ShowPicture(image, 100, 50, 0, 0);
    image.Flip(false);
    image.Flip(false);
    RyGAffineTransform t;
    EXPECT_EQ(image.GetFlipFlags(), 0);
    EXPECT_FALSE(image.GetTransform(t));
}

// At "best" a flipped picture is one resampled picture mirrored already, drawn unscaled.
TEST_F(ImageDrawTest, AtBestAFlippedScaledPictureIsResampledMirrored)
{
    RyImage image;
    ShowPicture(image, 100, 50, 0, 0);
    image.SetResizeQuality(kRyImageResizeQualityBest);
    image.SetRect({0, 0, 200, 100});
    RyBitmap *picture = nullptr, *scaled = nullptr;
    ASSERT_TRUE(RyImageRepLockBitmapFrame(image.GetRep(), 0, 1, picture));
    ASSERT_TRUE(RyBitmapScale(picture, 200, 100, kRyImageResizeQualityBest, scaled));
    RyImageRepUnlockBitmapFrame(image.GetRep(), 0, picture);
    image.Flip(true);
    Surface surface(200, 100);
    DrawAll(image, surface);
    for (uint32_t y = 0; y < 100; y++)
        for (uint32_t x = 0; x < 200; x++)
            ASSERT_EQ(surface.At(x, y), RyBitmapGetPixel(scaled, 199 - x, y)) << x << "," << y;
    RyBitmapDestroy(scaled);
}

TEST_F(ImageDrawTest, RotatedBoundsOfTheAngle)
{
    struct Row
    {
        uint32_t width, height;
        int32_t angle;
        bool lock;
        const char *rect;
    };
    const Row rows[] = {
        {100, 100, 45, false, "-21,-21,142,142"}, {100, 50, 90, false, "25,-25,50,100"},
        {100, 50, 180, false, "0,0,100,50"},      {100, 50, -90, false, "25,-25,50,100"},
        {100, 50, 90, true, "0,0,100,50"},        {101, 50, 90, false, "26,-26,50,101"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(std::to_string(row.angle) + (row.lock ? " locked" : ""));
        RyImage image;
        ShowPicture(image, row.width, row.height, 0, 0);
        image.SetFlag(row.lock, kRyObjectFlagLockLocation);
        image.SetAngle(row.angle);
        EXPECT_EQ(Box(image.GetRect()), row.rect);
        // Back at 0 the picture's own size returns about the same centre.
        image.SetAngle(0);
        EXPECT_EQ(image.GetRect().width, row.width);
    }
}

TEST_F(ImageDrawTest, WithLockLocTheTurnedPictureIsScaledIntoTheRectangle)
{
    RyImage image;
    ShowPicture(image, 100, 50, 0, 0);
    image.SetFlag(true, kRyObjectFlagLockLocation);
    image.SetAngle(90);
    Surface surface(100, 50);
    DrawAll(image, surface);
    EXPECT_EQ(Box(surface.Drawn()), "0,0,100,50");
    // The 50 × 100 turned picture stretched by 2 across and halved down: each row samples
    // on the edge between two source columns, and either may be taken.
    for (uint32_t y = 0; y < 50; y++)
        for (uint32_t x = 0; x < 100; x++)
        {
            uint32_t drawn = surface.At(x, y);
            ASSERT_TRUE(drawn == PixelAt(99 - 2 * y, x / 2) || drawn == PixelAt(98 - 2 * y, x / 2))
                << x << "," << y;
        }
}

TEST_F(ImageDrawTest, APartialRedrawDrawsOnlyItsArea)
{
    RyImage image;
    ShowPicture(image, 100, 50, 10, 10);
    Surface surface(120, 70);
    image.Draw(surface.context, {40, 20, 30, 15}, false, false);
    EXPECT_EQ(Box(surface.Drawn()), "40,20,30,15");
    for (uint32_t y = 20; y < 35; y++)
        for (uint32_t x = 40; x < 70; x++)
            ASSERT_EQ(surface.At(x, y), PixelAt(x - 10, y - 10)) << x << "," << y;
}

TEST_F(ImageDrawTest, IconModesPlaceThePictureInTheRectangle)
{
    struct Row
    {
        uint32_t mode;
        const char *drawn;
    };
    const Row rows[] = {{9, "34,4,32,32"},  {8, "68,8,32,32"},  {1, "0,4,32,32"},
                        {2, "34,0,32,32"},  {3, "68,4,32,32"},  {4, "34,8,32,32"},
                        {5, "0,0,32,32"},   {6, "68,0,32,32"},  {7, "0,8,32,32"},
                        {10, "0,0,100,40"}, {12, "0,0,100,40"}, {13, "0,0,0,0"}};
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.mode);
        RyImage image;
        ShowPicture(image, 32, 32, 200, 200);
        Surface surface(100, 40);
        surface.context.SetOpacity(7);
        surface.context.SetInk(20);
        image.DrawAligned(surface.context, {0, 0, 100, 40}, row.mode);
        // The context's ink and opacity are given back.
        EXPECT_EQ(surface.context.GetOpacity(), 7);
        EXPECT_EQ(surface.context.GetInk(), 20);
        surface.context.SetOpacity(255);
        surface.context.SetInk(kRyInkSrcCopy);
        std::fill(surface.pixels.begin(), surface.pixels.end(), 0);
        image.DrawAligned(surface.context, {0, 0, 100, 40}, row.mode);
        EXPECT_EQ(Box(surface.Drawn()), row.drawn);
    }
    RyImage image;
    ShowPicture(image, 32, 32, 0, 0);
    Surface surface(100, 100);
    image.DrawCentered(surface.context, 50, 50);
    EXPECT_EQ(Box(surface.Drawn()), "34,34,32,32");
    EXPECT_EQ(surface.At(34, 34), PixelAt(0, 0));
}

TEST_F(ImageDrawTest, AMissingFileDrawsAStippleAndNoNameNothing)
{
    RyImage missing;
    (void)missing.SetFileName(RySTR("/no/such/picture.png"));
    missing.SetRect({2, 2, 8, 8});
    Surface surface(12, 12);
    DrawAll(missing, surface);
    EXPECT_EQ(Box(surface.Drawn()), "2,2,8,8");
    // A stipple in the foreground colour, black: half the pixels, alternating; what lies
    // between is the context's background (left clear by a context that paints stipples
    // alone).
    int foreground = 0;
    for (uint32_t y = 2; y < 10; y++)
        for (uint32_t x = 2; x < 10; x++)
        {
            uint32_t pixel = surface.At(x, y);
            bool ink = pixel == 0xFF000000;
            foreground += ink;
            EXPECT_TRUE(ink || pixel == 0xFFFFFFFF || pixel == 0) << std::hex << pixel;
            if (x > 2)
            {
                EXPECT_NE(ink, surface.At(x - 1, y) == 0xFF000000) << x << "," << y;
            }
        }
    EXPECT_EQ(foreground, 32);

    RyImage empty;
    empty.SetRect({2, 2, 8, 8});
    Surface untouched(12, 12);
    DrawAll(empty, untouched);
    EXPECT_EQ(Box(untouched.Drawn()), "0,0,0,0");
}

TEST_F(ImageDrawTest, TheGoodFilterMatchesCairoPaintingTheSamePixels)
{
    RyImage image;
    ShowPicture(image, 100, 50, 0, 0);
    image.SetRect({0, 0, 200, 100});
    image.SetResizeQuality(1);
    Surface surface(200, 100);
    DrawAll(image, surface);

    std::vector<uint32_t> source(100 * 50), expected(200 * 100, 0);
    for (uint32_t y = 0; y < 50; y++)
        for (uint32_t x = 0; x < 100; x++)
            source[y * 100 + x] = PixelAt(x, y);
    cairo_surface_t *picture = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char *>(source.data()), CAIRO_FORMAT_ARGB32, 100, 50, 400);
    cairo_surface_t *target = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char *>(expected.data()), CAIRO_FORMAT_ARGB32, 200, 100, 800);
    cairo_t *cr = cairo_create(target);
    cairo_scale(cr, 2, 2);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, 100, 50);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    cairo_surface_destroy(picture);

    int worst = 0;
    for (size_t index = 0; index < expected.size(); index++)
        for (int shift : {0, 8, 16, 24})
            worst = std::max(worst, std::abs(int((surface.pixels[index] >> shift) & 0xFF) -
                                             int((expected[index] >> shift) & 0xFF)));
    EXPECT_LE(worst, 1);
    // The filter smooths: the scaled picture is not the nearest pixels'.
    EXPECT_NE(surface.At(101, 51), PixelAt(50, 25));
}

// The picture drawn as Cairo paints the same pixels with the filter and the matrix written out
// here: the picture's centre moved to the middle of the rectangle the image takes, turned
// counter-clockwise on the screen by the angle, then mirrored on the screen as flipped.
std::vector<uint32_t> CairoDrawing(uint32_t w, uint32_t h, const RyRectangle &rect, int angle,
                                   bool horizontal, bool vertical, cairo_filter_t filter,
                                   uint32_t width, uint32_t height)
{
    std::vector<uint32_t> source(size_t{w} * h), expected(size_t{width} * height, 0);
    for (uint32_t y = 0; y < h; y++)
        for (uint32_t x = 0; x < w; x++)
            source[size_t{y} * w + x] = PixelAt(x, y);
    cairo_surface_t *picture =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char *>(source.data()),
                                            CAIRO_FORMAT_ARGB32, int(w), int(h), int(w * 4));
    cairo_surface_t *target = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char *>(expected.data()), CAIRO_FORMAT_ARGB32, int(width),
        int(height), int(width * 4));
    cairo_t *cr = cairo_create(target);
    cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    cairo_clip(cr);
    cairo_translate(cr, rect.x + rect.width / 2.0, rect.y + rect.height / 2.0);
    cairo_scale(cr, horizontal ? -1 : 1, vertical ? -1 : 1);
    cairo_rotate(cr, -angle * M_PI / 180);
    cairo_translate(cr, -(w / 2.0), -(h / 2.0));
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), filter);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    // Without a filter the picture's edges are as hard as its pixels.
    if (filter == CAIRO_FILTER_NEAREST) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    cairo_surface_destroy(picture);
    return expected;
}

// The largest difference of any channel of any pixel.
int WorstChannel(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b)
{
    int worst = 0;
    for (size_t index = 0; index < a.size() && index < b.size(); index++)
        for (int shift : {0, 8, 16, 24})
            worst = std::max(
                worst, std::abs(int((a[index] >> shift) & 0xFF) - int((b[index] >> shift) & 0xFF)));
    return worst;
}

TEST_F(ImageDrawTest, TurnedAndFlippedPicturesMatchCairoPaintingTheSamePixels)
{
    struct Row
    {
        uint32_t w, h;
        int angle;
        bool horizontal, vertical;
        uint8_t quality;
        const char *rect;
    };
    const Row rows[] = {
        // 100 × 100 at 45° takes 142 × 142 about the same centre.
        {100, 100, 45, false, false, 0, "19,9,142,142"},
        {100, 100, 45, false, false, 1, "19,9,142,142"},
        {100, 50, 30, false, false, 1, "34,33,112,94"},
        // A flip is a scale of -1 about the centre, the rectangle kept.
        {100, 50, 0, true, false, 0, "40,55,100,50"},
        {100, 50, 0, false, true, 1, "40,55,100,50"},
        {100, 50, 90, true, false, 0, "65,30,50,100"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(std::to_string(row.angle) + (row.horizontal ? " across" : "") +
                     (row.vertical ? " down" : "") + " quality " + std::to_string(row.quality));
        RyImage image;
        // The picture's centre at (90, 80).
        ShowPicture(image, row.w, row.h, int16_t(90 - row.w / 2), int16_t(80 - row.h / 2));
        image.SetResizeQuality(row.quality);
        if (row.horizontal) image.Flip(true);
        if (row.vertical) image.Flip(false);
        image.SetAngle(row.angle);
        EXPECT_EQ(Box(image.GetRect()), row.rect);
        Surface surface(180, 160);
        DrawAll(image, surface);
        std::vector<uint32_t> expected =
            CairoDrawing(row.w, row.h, image.GetRect(), row.angle, row.horizontal, row.vertical,
                         row.quality == 0 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD, 180, 160);
        EXPECT_LE(WorstChannel(surface.pixels, expected), 1);
    }
}

TEST_F(ImageDrawTest, FlippingTwiceGivesThePictureBackAndBestDrawsAFlippedResampledCopy)
{
    RyImage image;
    ShowPicture(image, 100, 50, 0, 0);
    image.Flip(true);
    EXPECT_TRUE(image.IsFlipped(true));
    EXPECT_FALSE(image.IsFlipped(false));
    Surface flipped(100, 50);
    DrawAll(image, flipped);
    for (uint32_t y = 0; y < 50; y++)
        for (uint32_t x = 0; x < 100; x++)
            ASSERT_EQ(flipped.At(x, y), PixelAt(99 - x, y)) << x << "," << y;
    // A bitmap rendered for others is mirrored the same way.
    RyBitmap *lent = nullptr;
    ASSERT_TRUE(image.LockBitmap(lent));
    EXPECT_EQ(RyBitmapGetPixel(lent, 0, 0), PixelAt(99, 0));
    image.UnlockBitmap(lent);

    // At "best" and twice the size the resampled copy is the flipped spline scaling.
    image.SetResizeQuality(kRyImageResizeQualityBest);
    image.SetRect({0, 0, 200, 100});
    RyBitmap *picture = nullptr, *scaled = nullptr;
    ASSERT_TRUE(RyImageRepLockBitmapFrame(image.GetRep(), 0, 1, picture));
    ASSERT_TRUE(RyBitmapScale(picture, 200, 100, kRyImageResizeQualityBest, scaled));
    RyImageRepUnlockBitmapFrame(image.GetRep(), 0, picture);
    RyBitmapFlip(scaled, true, false);
    Surface best(200, 100);
    DrawAll(image, best);
    for (uint32_t y = 0; y < 100; y++)
        for (uint32_t x = 0; x < 200; x++)
            ASSERT_EQ(best.At(x, y), RyBitmapGetPixel(scaled, x, y)) << x << "," << y;
    RyBitmapDestroy(scaled);

    image.SetResizeQuality(0);
    image.SetRect({0, 0, 100, 50});
    image.Flip(true);
    EXPECT_FALSE(image.IsFlipped(true));
    Surface back(100, 50);
    DrawAll(image, back);
    for (uint32_t y = 0; y < 50; y++)
        for (uint32_t x = 0; x < 100; x++)
            ASSERT_EQ(back.At(x, y), PixelAt(x, y)) << x << "," << y;
}

} // namespace
