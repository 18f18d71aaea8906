// The two window surfaces without a window system: the update surface's buffer over the region's
// bounds and its copy through the locked rectangles into a window context (here one over memory),
// and the layered surface drawing into its bitmap in place and putting it under the shape's alpha.
#include <vector>

#include <gtest/gtest.h>

#include "stack/window/layered_surface.h"
#include "stack/window/window_surface.h"

namespace
{

// Paints through stack surfaces and then reads single pixels back from memory, to see which of
// them an update changed. Each test follows the same order: build a region or rectangle, make a
// surface over it, Lock, paint through LockGraphics, then Unlock to finish or Discard to drop the
// update. The surface over a window context keeps its drawing in a buffer until Unlock, while the
// bitmap and layered surfaces draw straight into the caller's pixels. With a mask, the finished
// pixels are also scaled by its alpha.
constexpr uint32_t kWhite = 0xFFFFFFFF;
// What SetUp's fill leaves in the window: blue at 0.5 is stored as 0x7F, and the Window helper
// supplies the full alpha.
constexpr uint32_t kBackground = 0xFF00007F;

// Fills the surface's rectangle through a graphics lock with an opaque colour.
bool Paint(RyStackSurface &surface, RyGIntegerRectangle rect, float r, float g, float b)
{
    RyGContextRef context;
    RyStackSurfacePixels pixels;
    // A refused lock leaves nothing to unlock, so the helper returns at once. On success the
    // context and pixels must go back through UnlockGraphics.
    if (!surface.LockGraphics(rect, context, pixels)) return false;
    RyGContextSetFillRGBAColor(context, r, g, b, 1);
    // The rectangle is given in window coordinates even when the surface's buffer starts
    // elsewhere.
    RyGContextAddRectangle(context,
                           {float(rect.x), float(rect.y), float(rect.width), float(rect.height)});
    RyGContextFill(context);
    surface.UnlockGraphics(context, pixels);
    return true;
}

class WindowSurfaceTest : public testing::Test
{
  protected:
    // The fixture owns both the region and the window context. The surfaces are local to the
    // tests, so they are gone before TearDown releases these two.
    RyGRegionRef update = nullptr;
    RyGContextRef window = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(RyGRegionCreate(update));
        ASSERT_TRUE(RyGContextCreate(50, 50, false, window));
        RyGContextSetFillRGBAColor(window, 0, 0, 0.5f, 1);
        RyGContextAddRectangle(window, {0, 0, 50, 50});
        RyGContextFill(window);
    }
    void TearDown() override
    {
        RyGContextRelease(window);
        RyGRegionDestroy(update);
    }
    uint32_t Window(int x, int y)
    {
        auto *row = static_cast<uint8_t *>(RyGContextGetPixels(window)) + size_t(y) * 50 * 4;
        // The alpha byte is forced to full, so the comparisons look at colour alone. A row is 50
        // pixels of 4 bytes.
        return reinterpret_cast<uint32_t *>(row)[x] | 0xFF000000;
    }
};

TEST_F(WindowSurfaceTest, OnlyTheRectanglesLockedReachTheWindow)
{
    ASSERT_TRUE(RyGRegionAddRect(update, {10, 10, 10, 10}));
    ASSERT_TRUE(RyGRegionAddRect(update, {30, 30, 10, 10}));
    RyWindowStackSurface surface(update, window);
    ASSERT_TRUE(surface.Lock());
    // Only one update can be open at a time; a second Lock is refused and leaves the first one in
    // force.
    EXPECT_FALSE(surface.Lock()) << "an update runs";
    RyGIntegerRectangle bounds = surface.GetBounds();
    // Squares of 10 at (10, 10) and (30, 30) reach from 10 to 40 both ways, hence 30 × 30.
    EXPECT_TRUE(bounds.x == 10 && bounds.y == 10 && bounds.width == 30 && bounds.height == 30);
    EXPECT_EQ(surface.GetRaster().width, 30u) << "a buffer of the bounds only";
    // A graphics lock over the whole window is clipped to the update region; only the first
    // rectangle is then locked again and painted green.
    ASSERT_TRUE(Paint(surface, {0, 0, 50, 50}, 1, 1, 1));
    // The green goes over white that is already in the buffer, so the first square ends up green
    // and the second stays white.
    ASSERT_TRUE(Paint(surface, {10, 10, 10, 10}, 0, 1, 0));
    surface.Unlock();
    EXPECT_EQ(Window(10, 10), 0xFF00FF00u);
    EXPECT_EQ(Window(19, 19), 0xFF00FF00u);
    EXPECT_EQ(Window(35, 35), kWhite) << "inside the region";
    // The point (25, 25) lies between the two squares. The buffer has room for it, but the copy
    // goes by rectangles and must leave the window's own pixel there.
    EXPECT_EQ(Window(25, 25), kBackground) << "inside the bounds, outside the region";
    EXPECT_EQ(Window(5, 5), kBackground) << "outside the bounds";
}

TEST_F(WindowSurfaceTest, NothingIsCopiedForAnEmptyRegionADiscardOrNoLock)
{
    RyWindowStackSurface empty(update, window);
    // An empty region has nothing to update, so Lock fails, and without an open update no pixels
    // can be locked either.
    EXPECT_FALSE(empty.Lock());
    RyStackSurfacePixels pixels;
    EXPECT_FALSE(empty.LockPixels({0, 0, 10, 10}, pixels));

    ASSERT_TRUE(RyGRegionAddRect(update, {0, 0, 10, 10}));
    RyWindowStackSurface discarded(update, window);
    ASSERT_TRUE(discarded.Lock());
    ASSERT_TRUE(Paint(discarded, {0, 0, 10, 10}, 1, 1, 1));
    // The rectangle lies inside the 50 × 50 window but misses the update's 10 × 10 area, so
    // nothing is left after clipping.
    EXPECT_FALSE(discarded.LockPixels({20, 20, 5, 5}, pixels)) << "outside the bounds";
    // Discard ends the update without copying, so the white never reaches the window and the
    // surface can be locked again.
    discarded.Discard();
    EXPECT_EQ(Window(5, 5), kBackground);
    EXPECT_TRUE(discarded.Lock()) << "a new update after the discard";
    discarded.Discard();
}

TEST_F(WindowSurfaceTest, ASoftShapedWindowGetsItsPixelsUnderTheMask)
{
    // The mask covers the window from (0, 0): alpha 128 at (10, 10), 0 elsewhere.
    std::vector<uint8_t> mask(52 * 50, 0);
    // Mask rows are 52 bytes long for 50 pixels, so reading them with the width as stride would
    // miss this byte at 10 × 52 + 10 = 530.
    mask[10 * 52 + 10] = 128;
    RyGRaster mask_raster = {kRyGRasterFormatA8, 50, 50, 52, mask.data()};
    ASSERT_TRUE(RyGRegionAddRect(update, {10, 10, 2, 1}));
    // The fixture's context is replaced by one made with the third argument true, because this
    // test compares the alpha byte too. TearDown releases whichever context the member holds.
    RyGContextRelease(window);
    ASSERT_TRUE(RyGContextCreate(50, 50, true, window));
    RyWindowStackSurface surface(update, window, &mask_raster);
    ASSERT_TRUE(surface.Lock());
    ASSERT_TRUE(Paint(surface, {10, 10, 2, 1}, 1, 1, 1));
    surface.Unlock();
    // Read directly and not through Window, which would overwrite the alpha under test.
    auto *row = static_cast<uint32_t *>(RyGContextGetPixels(window)) + 10 * 50;
    // White at alpha 128 is stored premultiplied, so all four bytes become 128, or 0x80.
    EXPECT_EQ(row[10], 0x80808080u) << "alpha 128 over white";
    EXPECT_EQ(row[11], 0u) << "outside the mask";
}

TEST(WindowBitmapSurfaceTest, DrawsInPlaceWithinTheBoundsAndUnderTheMask)
{
    std::vector<uint32_t> bitmap(16 * 8, 0xFF123456);
    RyGRaster raster = {kRyGRasterFormatXRGB, 16, 8, 64, bitmap.data()};
    RyGRegionRef update = nullptr;
    ASSERT_TRUE(RyGRegionCreate(update));
    // Reaching past the bitmap's right edge: cut to it.
    ASSERT_TRUE(RyGRegionAddRect(update, {2, 1, 3, 2}));
    // This rectangle would end at x 22 and is cut to the bitmap's 16. Together with the first, the
    // bounds run from 2 to 16 and from 1 to 6, which is 14 × 5.
    ASSERT_TRUE(RyGRegionAddRect(update, {12, 5, 10, 1}));
    {
        // The inner block ends this surface before another one is made over the same bitmap and
        // region.
        RyWindowStackSurface surface(update, raster);
        ASSERT_TRUE(surface.Lock());
        RyGIntegerRectangle bounds = surface.GetBounds();
        EXPECT_TRUE(bounds.x == 2 && bounds.y == 1 && bounds.width == 14 && bounds.height == 5);
        // The raster starts at the bitmap pixel under the bounds' top left corner, index 1 × 16 +
        // 2 = 18, so drawing needs no copy afterwards.
        EXPECT_EQ(surface.GetRaster().pixels, &bitmap[1 * 16 + 2]) << "the bitmap itself";
        ASSERT_TRUE(Paint(surface, {0, 0, 16, 8}, 1, 1, 1));
        surface.Unlock();
        EXPECT_TRUE(surface.Lock()) << "a new update after the last";
        surface.Discard();
    }
    // The bitmap's format carries no alpha, so its top byte is filled in before comparing.
    EXPECT_EQ(bitmap[1 * 16 + 2] | 0xFF000000, kWhite);
    EXPECT_EQ(bitmap[5 * 16 + 15] | 0xFF000000, kWhite);
    EXPECT_EQ(bitmap[3 * 16 + 8], 0xFF123456u) << "inside the bounds, outside the region";
    EXPECT_EQ(bitmap[0 * 16 + 2], 0xFF123456u) << "outside the bounds";
    // With a mask: alpha 128 at (2, 1), and the rest of the update clear.
    std::vector<uint8_t> mask(16 * 8, 0);
    // The update still holds both rectangles, but only (2, 1) has any alpha. Its neighbour at (3,
    // 1) was painted white and has to come out as 0.
    mask[1 * 16 + 2] = 128;
    RyGRaster mask_raster = {kRyGRasterFormatA8, 16, 8, 16, mask.data()};
    RyWindowStackSurface masked(update, raster, &mask_raster);
    ASSERT_TRUE(masked.Lock());
    ASSERT_TRUE(Paint(masked, {2, 1, 3, 2}, 1, 1, 1));
    masked.Unlock();
    // Here the whole word is compared, as putting the pixels under the mask sets the top byte as
    // well.
    EXPECT_EQ(bitmap[1 * 16 + 2], 0x80808080u);
    EXPECT_EQ(bitmap[1 * 16 + 3], 0u);
    RyGRegionDestroy(update);
}

TEST(LayeredSurfaceTest, DrawingLandsInTheBitmapUnderTheShapesAlpha)
{
    // A fill that neither the painting nor the mask can produce makes an untouched pixel easy to
    // tell from a cleared one.
    std::vector<uint32_t> bitmap(8 * 8, 0xDEADBEEF);
    RyGRaster raster = {kRyGRasterFormatARGB, 8, 8, 32, bitmap.data()};
    std::vector<uint8_t> mask(8 * 8, 255);
    // Row 2 holds the three cases side by side: full alpha at x 2, half at x 3 and none at x 4.
    mask[2 * 8 + 3] = 128;
    mask[2 * 8 + 4] = 0;
    RyGRaster mask_raster = {kRyGRasterFormatA8, 8, 8, 8, mask.data()};
    // An update larger than the bitmap is cut to it.
    RyLayeredStackSurface surface(raster, {2, 2, 20, 1}, &mask_raster);
    RyGIntegerRectangle rect = surface.GetRect();
    // The update asks for 20 pixels from x 2, of which the 8-pixel bitmap has 8 - 2 = 6.
    EXPECT_TRUE(rect.x == 2 && rect.y == 2 && rect.width == 6 && rect.height == 1);
    ASSERT_TRUE(surface.Lock());
    EXPECT_FALSE(surface.Lock());
    RyStackSurfacePixels pixels;
    // Rows 0 and 1 end just above the update in row 2, so the overlap is empty and the lock fails.
    EXPECT_FALSE(surface.LockPixels({0, 0, 8, 2}, pixels)) << "above the update";
    // The paint covers the whole bitmap, and clipping holds it to the one row being updated.
    ASSERT_TRUE(Paint(surface, {0, 0, 8, 8}, 1, 1, 1));
    surface.Unlock();
    EXPECT_EQ(bitmap[2 * 8 + 2], 0xFFFFFFFFu);
    EXPECT_EQ(bitmap[2 * 8 + 3], 0x80808080u);
    EXPECT_EQ(bitmap[2 * 8 + 4], 0u);
    EXPECT_EQ(bitmap[1 * 8 + 3], 0xDEADBEEFu) << "outside the update";
    // The rectangle itself is valid; the lock is refused because Unlock has ended the update.
    EXPECT_FALSE(surface.LockPixels({2, 2, 1, 1}, pixels)) << "after the update";
}

} // namespace
