// Alpha recovered from drawing over black and over white: what was drawn opaque, what was left
// alone, and an antialiased edge in between.
#include <gtest/gtest.h>

#include "platform/linux/render_alpha.h"

namespace
{

// The colour components run from 0 to 1 and DrawShape always fills with alpha 1, so partial alpha
// in a result can come only from an antialiased edge.
struct Shape
{
    RyGRectangle rect;
    float red, green, blue;
};

// The drawing callback; data must point to a Shape. It changes nothing outside the context, so it
// draws the same each time, which comparing the result over black with that over white depends on.
void DrawShape(RyGContextRef context, void *data)
{
    const Shape &shape = *static_cast<const Shape *>(data);
    RyGContextSetShouldAntialias(context, true);
    RyGContextSetFillRGBAColor(context, shape.red, shape.green, shape.blue, 1);
    RyGContextAddRectangle(context, shape.rect);
    RyGContextFill(context);
}

// Destroys the bitmap when the scope ends, even when a failed ASSERT returns early.
struct BitmapHolder
{
    RyBitmap *bitmap = nullptr;
    ~BitmapHolder() { RyBitmapDestroy(bitmap); }
};

TEST(RenderWithAlphaTest, AnOpaqueRectangleIsOpaqueAndTheRestTransparent)
{
    const struct
    {
        const char *name;
        Shape shape;
        // The inside colour is ARGB: half grey is 0.5 × 255 = 127.5, expected as 0x7F.
        uint32_t inside, edge_alpha;
    } rows[] = {
        // The right edge at 14.5 covers half of column 14.
        {"red", {{4, 4, 10.5f, 8}, 1, 0, 0}, 0xFFFF0000, 128},
        {"50 % grey", {{4, 4, 10.5f, 8}, 0.5f, 0.5f, 0.5f}, 0xFF7F7F7F, 128},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        Shape shape = row.shape;
        BitmapHolder holder;
        ASSERT_TRUE(RyRenderWithAlpha(20, 16, DrawShape, &shape, holder.bitmap));
        RyBitmap *bitmap = holder.bitmap;
        EXPECT_EQ(RyBitmapGetPixel(bitmap, 8, 8), row.inside);
        EXPECT_EQ(RyBitmapGetPixel(bitmap, 1, 1), 0u) << "nothing drawn there";
        EXPECT_EQ(RyBitmapGetPixel(bitmap, 15, 8), 0u);
        uint32_t edge = RyBitmapGetPixel(bitmap, 14, 8) >> 24;
        EXPECT_NEAR(double(edge), double(row.edge_alpha), 2);
        EXPECT_TRUE(bitmap->has_transparency);
        EXPECT_TRUE(bitmap->has_alpha);
    }
}

TEST(RenderWithAlphaTest, TheFlagsTellWhetherAnythingShowsThrough)
{
    const struct
    {
        const char *name;
        Shape shape;
        // The first flag tells of any pixel that is not opaque, the second of alpha strictly
        // between none and full. A width of 4 gives only the first; 4.5 half covers column 4 and
        // gives both.
        bool transparency, partial;
    } rows[] = {
        {"covering everything", {{0, 0, 8, 8}, 0, 0, 1}, false, false},
        {"hard edges", {{0, 0, 4, 8}, 0, 0, 1}, true, false},
        {"a soft edge", {{0, 0, 4.5f, 8}, 0, 0, 1}, true, true},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        Shape shape = row.shape;
        BitmapHolder holder;
        ASSERT_TRUE(RyRenderWithAlpha(8, 8, DrawShape, &shape, holder.bitmap));
        EXPECT_EQ(holder.bitmap->has_transparency, row.transparency);
        EXPECT_EQ(holder.bitmap->has_alpha, row.partial);
    }
    BitmapHolder empty;
    // The refusal must come before any drawing, as DrawShape would dereference the null data.
    EXPECT_FALSE(RyRenderWithAlpha(0, 8, DrawShape, nullptr, empty.bitmap));
}

} // namespace
