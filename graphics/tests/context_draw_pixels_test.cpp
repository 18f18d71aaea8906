// An alpha mask drawn from pixels, beside the same mask laid by plain Cairo: clipped to its
// destination, sampled with its edges padded, on the same picture under the same operator.
#include <cairo.h>

#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/context_internal.h"
#include "graphics/tests/test_support.h"

namespace
{

using GraphicsDrawPixels = ContextTest;

constexpr uint32_t kMaskWidth = 7, kMaskHeight = 5;

// The size of the fixture's context.
constexpr uint32_t kPicture = 40;

struct MaskCase
{
    const char *name;
    RyGBlendMode mode;
    cairo_operator_t op;
    float dx, dy;      // the context's translation
    RyGRectangle clip; // the state's clip; empty for none
    RyGRectangle destination;
};

// A picture that is neither empty nor opaque everywhere, so every operator shows.
std::vector<uint32_t> Background()
{
    std::vector<uint32_t> pixels(kPicture * kPicture);
    for (uint32_t y = 0; y < kPicture; y++)
        for (uint32_t x = 0; x < kPicture; x++)
            pixels[y * kPicture + x] = (x + y) % 3 == 0 ? 0u
                                       : (x % 2 == 0)   ? 0xFF2050A0u
                                                        : 0x80400010u;
    return pixels;
}

// Every edge row and column carries coverage, so a mask that reached past its box would show.
std::vector<uint8_t> Mask()
{
    std::vector<uint8_t> alpha(kMaskWidth * kMaskHeight);
    for (uint32_t i = 0; i < alpha.size(); i++)
        alpha[i] = uint8_t(40 + (i * 53) % 216);
    return alpha;
}

// A Cairo context on the target that draws as the context under test does: unsmoothed, moved
// by (dx, dy), clipped to the clip when it has a width and to the destination.
cairo_t *ClippedLikeTheContext(cairo_surface_t *target, double dx, double dy,
                               const RyGRectangle &clip, const RyGRectangle &destination)
{
    cairo_t *cr = cairo_create(target);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_translate(cr, dx, dy);
    if (clip.width > 0)
    {
        cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
        cairo_clip(cr);
    }
    cairo_rectangle(cr, destination.x, destination.y, destination.width, destination.height);
    cairo_clip(cr);
    return cr;
}

std::vector<uint32_t> LaidByCairo(const MaskCase &c, const std::vector<uint8_t> &alpha)
{
    std::vector<uint32_t> pixels = Background();
    int size = int(kPicture);

    cairo_surface_t *target =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char *>(pixels.data()),
                                            CAIRO_FORMAT_ARGB32, size, size, size * 4);
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, int(kMaskWidth));
    std::vector<uint8_t> rows(size_t(stride) * kMaskHeight);
    for (uint32_t y = 0; y < kMaskHeight; y++)
        std::memcpy(rows.data() + y * stride, alpha.data() + y * kMaskWidth, kMaskWidth);
    cairo_surface_t *mask = cairo_image_surface_create_for_data(
        rows.data(), CAIRO_FORMAT_A8, int(kMaskWidth), int(kMaskHeight), stride);
    const RyGRectangle &d = c.destination;
    cairo_t *cr = ClippedLikeTheContext(target, c.dx, c.dy, c.clip, d);
    cairo_set_operator(cr, c.op);
    cairo_set_source_rgba(cr, 0.8, 0.2, 0.4, 1);
    cairo_pattern_t *pattern = cairo_pattern_create_for_surface(mask);
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, kMaskWidth / d.width, kMaskHeight / d.height);
    cairo_matrix_translate(&matrix, -d.x, -d.y);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_mask(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_destroy(cr);
    cairo_surface_destroy(mask);
    cairo_surface_destroy(target);
    return pixels;
}

TEST_F(GraphicsDrawPixels, AMaskLaysTheSamePixelsAsCairoClippedToItsBox)
{
    const MaskCase cases[] = {
        {"over", kRyGBlendModeSourceOver, CAIRO_OPERATOR_OVER, 0, 0, {}, {10, 12, 7, 5}},
        {"clear", kRyGBlendModeClear, CAIRO_OPERATOR_CLEAR, 0, 0, {}, {3, 4, 7, 5}},
        {"xor, moved", kRyGBlendModeXor, CAIRO_OPERATOR_XOR, 5, -2, {}, {10, 12, 7, 5}},
        {"over, clipped across",
         kRyGBlendModeSourceOver,
         CAIRO_OPERATOR_OVER,
         0,
         0,
         {12, 13, 3, 10},
         {10, 12, 7, 5}},
        {"in, unbounded",
         kRyGBlendModeSourceIn,
         CAIRO_OPERATOR_IN,
         0,
         0,
         {8, 8, 20, 20},
         {10, 12, 7, 5}},
        {"over, half a pixel off",
         kRyGBlendModeSourceOver,
         CAIRO_OPERATOR_OVER,
         0.5f,
         0,
         {},
         {10, 12, 7, 5}},
        {"over, doubled", kRyGBlendModeSourceOver, CAIRO_OPERATOR_OVER, 0, 0, {}, {10, 12, 14, 10}},
        {"clear at the corner", kRyGBlendModeClear, CAIRO_OPERATOR_CLEAR, 0, 0, {}, {33, 35, 7, 5}},
    };
    std::vector<uint8_t> alpha = Mask();
    RyGRaster raster{kRyGRasterFormatA8, kMaskWidth, kMaskHeight, kMaskWidth, alpha.data()};
    for (const MaskCase &c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> start = Background();
        ASSERT_EQ(kSize, kPicture);
        std::memcpy(RyGContextGetPixels(m_context), start.data(), start.size() * 4);
        // Written behind Cairo's back: a surface it still thinks clear would take over as copy.
        cairo_surface_mark_dirty(cairo_get_target(m_context->layer->cr));
        RyGContextSave(m_context);
        RyGContextTranslateCTM(m_context, c.dx, c.dy);
        if (c.clip.width > 0) RyGContextClipToRect(m_context, c.clip);
        RyGContextSetBlendMode(m_context, c.mode);
        RyGContextSetFillRGBAColor(m_context, 0.8f, 0.2f, 0.4f, 1);
        RyGContextDrawPixels(m_context, raster, c.destination, kRyGImageFilterNone);
        RyGContextRestore(m_context);
        ASSERT_TRUE(RyGContextIsValid(m_context));
        std::vector<uint32_t> expected = LaidByCairo(c, alpha);
        for (uint32_t y = 0; y < kSize; y++)
            for (uint32_t x = 0; x < kSize; x++)
                ASSERT_EQ(Pixel(x, y), Unpack(expected[y * kSize + x])) << x << "," << y;
    }
}

// An opaque colour laid through part of a bigger mask (a raster whose rows are longer than
// the part), whole pixels to whole pixels, gives plain Cairo's pixels bit for bit over any
// picture: runs of empty and full coverage and every partial value, transparent, translucent
// and opaque pixels under it, several colours, moved, clipped on whole pixels and on half
// pixels (unsmoothed, as the context clips).
TEST_F(GraphicsDrawPixels, AnOpaqueColourThroughAMaskLaysCairosPixelsOverAnyPicture)
{
    constexpr int kWidth = 70, kHeight = 23, kStride = 72;
    std::mt19937 random(11);
    std::vector<uint8_t> alpha(size_t(kStride) * kHeight);
    for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++)
        {
            // Bands of nothing and of everything, and between them anything.
            int band = (x + 3 * y) % 50;
            alpha[size_t(y) * kStride + x] = band < 20   ? 0
                                             : band < 40 ? 255
                                                         : uint8_t(random() % 256);
        }
    std::vector<uint32_t> start(kPicture * kPicture);
    for (uint32_t &pixel : start)
    {
        uint32_t a = random() % 4 == 0 ? 0 : random() % 3 == 0 ? 255 : random() % 256;
        pixel =
            a << 24 | (random() % (a + 1)) << 16 | (random() % (a + 1)) << 8 | random() % (a + 1);
    }
    struct Case
    {
        const char *name;
        uint32_t colour;
        float dx, dy;
        RyGRectangle clip;
    };
    const Case cases[] = {
        {"plain", 0xFF8020u, 0, 0, {}},
        {"white, moved", 0xFFFFFFu, 3, -2, {}},
        {"black, clipped", 0x000000u, 0, 0, {6, 9, 11, 30}},
        {"clipped on half pixels", 0x123456u, 0, 0, {6.5f, 9, 11, 30}},
        {"moved and clipped", 0xA0B0C0u, -4, 5, {0, 0, 20, 20}},
    };
    // Columns 5 to 64 and rows 2 to 21 of the mask, drawn at (4, 7): past the picture.
    const int part_x = 5, part_y = 2, part_width = 60, part_height = 20;
    const RyGRectangle destination = {4, 7, float(part_width), float(part_height)};
    RyGRaster raster{kRyGRasterFormatA8, uint32_t(part_width), uint32_t(part_height),
                     uint32_t(kStride), alpha.data() + part_y * kStride + part_x};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        std::memcpy(RyGContextGetPixels(m_context), start.data(), start.size() * 4);
        cairo_surface_mark_dirty(cairo_get_target(m_context->layer->cr));
        RyGContextSave(m_context);
        RyGContextTranslateCTM(m_context, c.dx, c.dy);
        if (c.clip.width > 0) RyGContextClipToRect(m_context, c.clip);
        RyGContextSetFillRGBAColor(m_context, (c.colour >> 16) / 255.0f,
                                   ((c.colour >> 8) & 0xFF) / 255.0f, (c.colour & 0xFF) / 255.0f,
                                   1);
        RyGContextDrawPixels(m_context, raster, destination, kRyGImageFilterNone);
        RyGContextRestore(m_context);
        ASSERT_TRUE(RyGContextIsValid(m_context));

        std::vector<uint32_t> expected = start;
        cairo_surface_t *target = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char *>(expected.data()), CAIRO_FORMAT_ARGB32, int(kPicture),
            int(kPicture), int(kPicture) * 4);
        cairo_surface_t *mask = cairo_image_surface_create_for_data(alpha.data(), CAIRO_FORMAT_A8,
                                                                    kWidth, kHeight, kStride);
        cairo_t *cr = ClippedLikeTheContext(target, c.dx, c.dy, c.clip, destination);
        cairo_set_source_rgb(cr, (c.colour >> 16) / 255.0, ((c.colour >> 8) & 0xFF) / 255.0,
                             (c.colour & 0xFF) / 255.0);
        cairo_mask_surface(cr, mask, destination.x - part_x, destination.y - part_y);
        cairo_destroy(cr);
        cairo_surface_destroy(mask);
        cairo_surface_destroy(target);
        for (uint32_t y = 0; y < kSize; y++)
            for (uint32_t x = 0; x < kSize; x++)
                ASSERT_EQ(Pixel(x, y), Unpack(expected[y * kSize + x])) << x << "," << y;
    }
}

// A mask drawn in place leaves the context's operator and paint as a later fill expects.
TEST_F(GraphicsDrawPixels, AFillAfterAMaskUsesItsOwnPaintAndOperator)
{
    std::vector<uint8_t> alpha = Mask();
    RyGRaster raster{kRyGRasterFormatA8, kMaskWidth, kMaskHeight, kMaskWidth, alpha.data()};
    RyGContextSetFillRGBAColor(m_context, 0, 0, 1, 1);
    FillRect({0, 0, 20, 20});
    RyGContextSetBlendMode(m_context, kRyGBlendModeClear);
    RyGContextDrawPixels(m_context, raster, {2, 2, 7, 5}, kRyGImageFilterNone);
    RyGContextSetBlendMode(m_context, kRyGBlendModeSourceOver);
    RyGContextSetFillRGBAColor(m_context, 0, 1, 0, 1);
    FillRect({2, 2, 3, 3});
    EXPECT_EQ(Pixel(3, 3), (Argb{255, 0, 255, 0}));
    EXPECT_LT(Alpha(8, 6), 255u);
    EXPECT_EQ(Pixel(12, 12), (Argb{255, 0, 0, 255}));
}

} // namespace
