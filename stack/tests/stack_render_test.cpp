// Drawing a stack window into a surface: the memory surface's pixel locks, and the renderer's one
// context over the region's bounds, mapped through the pixel scale, with the card drawn by the
// installed card drawer.
#include <string>
#include <vector>

#include "graphics/region.h"
#include "stack/tests/stack_test_support.h"
#include "stack/window/memory_surface.h"
#include "stack/window/window_surface.h"

namespace
{

// Colours are 32-bit words with alpha in the top byte, the form GetPixel is compared in. Black
// doubles as an alpha mask where window pixels are compared below.
constexpr uint32_t kOpaqueBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

// Gives "x,y,width,height", so a row can state its expected rectangle as plain text and a failure
// prints both sides readably.
std::string Show(RyGIntegerRectangle rect)
{
    return std::to_string(rect.x) + "," + std::to_string(rect.y) + "," +
           std::to_string(rect.width) + "," + std::to_string(rect.height);
}

// Every rectangle of the region, in order.
std::string Rectangles(RyGRegionRef region)
{
    std::string text;
    // The lambda captures nothing; the string it appends to arrives through the context pointer.
    auto add = [](void *context, const RyGIntegerRectangle &rect)
    {
        std::string &out = *static_cast<std::string *>(context);
        // The space goes before every rectangle but the first, so an empty region gives an empty
        // string.
        out += (out.empty() ? "" : " ") + Show(rect);
        return true;
    };
    EXPECT_TRUE(RyGRegionIterate(region, add, &text));
    return text;
}

TEST(MemoryStackSurfaceTest, PixelLocksAreCutToTheBufferAndCollected)
{
    RyMemoryStackSurface surface;
    ASSERT_TRUE(surface.Create(100, 50, true));
    RyStackSurfacePixels pixels;
    EXPECT_FALSE(surface.LockPixels({0, 0, 10, 10}, pixels)) << "before the update starts";
    ASSERT_TRUE(surface.Lock());
    EXPECT_FALSE(surface.Lock()) << "an update already running";

    // The buffer is 100 by 50, so {90,40,30,30} keeps 100-90 by 50-40, which is 10 by 10, and
    // {-5,-5,10,10} keeps the 5 by 5 pixels from the origin.
    const struct
    {
        const char *name;
        RyGIntegerRectangle area;
        bool locked;
        const char *rect;
    } rows[] = {
        {"inside", {10, 20, 30, 5}, true, "10,20,30,5"},
        {"over the right and bottom edges", {90, 40, 30, 30}, true, "90,40,10,10"},
        {"over the top left corner", {-5, -5, 10, 10}, true, "0,0,5,5"},
        {"wholly outside", {100, 0, 10, 10}, false, ""},
        {"empty", {10, 10, 0, 10}, false, ""},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(surface.LockPixels(row.area, pixels), row.locked);
        // A refused lock has no raster to look at and nothing to unlock, so the row's rectangle
        // text is not read.
        if (!row.locked) continue;
        EXPECT_EQ(Show(pixels.rect), row.rect);
        EXPECT_EQ(pixels.raster.format, kRyGRasterFormatXRGB);
        EXPECT_EQ(pixels.raster.width, uint32_t(pixels.rect.width));
        EXPECT_EQ(pixels.raster.height, uint32_t(pixels.rect.height));
        // The stride is that of the whole buffer, 100 pixels of 4 bytes, even when the locked
        // rectangle is 5 pixels wide. Code stepping down rows must use it and not the raster's
        // width.
        EXPECT_EQ(pixels.raster.stride, 400u);
        // The raster starts at the rectangle's top-left pixel of the buffer.
        static_cast<uint32_t *>(pixels.raster.pixels)[0] = kBlue;
        EXPECT_EQ(surface.GetPixel(pixels.rect.x, pixels.rect.y), kBlue);
        surface.UnlockPixels(pixels);
    }
    surface.Unlock();
    // The collected region outlives Unlock and is reset by the next Lock. It lists the rectangles
    // from top to bottom, not in the order they were locked, and the refused rows add nothing.
    EXPECT_EQ(Rectangles(surface.GetLockedRegion()), "0,0,5,5 10,20,30,5 90,40,10,10");
    EXPECT_FALSE(surface.LockPixels({0, 0, 10, 10}, pixels)) << "after the update ended";

    ASSERT_TRUE(surface.Lock());
    EXPECT_TRUE(RyGRegionIsEmpty(surface.GetLockedRegion())) << "a new update starts afresh";
    surface.Unlock();
}

TEST(MemoryStackSurfaceTest, AGraphicsLockDrawsInWindowPixelsAndOnlyInsideItsRectangle)
{
    RyMemoryStackSurface surface;
    // Created with false, the surface leaves untouched pixels at 0; the tests that pass true
    // expect opaque black there.
    ASSERT_TRUE(surface.Create(40, 40, false));
    ASSERT_TRUE(surface.Lock());
    RyGContextRef context;
    RyStackSurfacePixels pixels;
    ASSERT_TRUE(surface.LockGraphics({10, 10, 10, 10}, context, pixels));
    // A fill of the whole window lands only on the locked rectangle, in place.
    RyGContextSetFillRGBAColor(context, 1, 0, 0, 1);
    RyGContextAddRectangle(context, {0, 0, 40, 40});
    RyGContextFill(context);
    surface.UnlockGraphics(context, pixels);
    surface.Unlock();
    // The locked rectangle covers pixels 10 to 19 both ways, so each pair of checks sits on either
    // side of an edge: 19 is painted and 20 is not.
    for (auto [x, y, expected] : std::vector<std::tuple<uint32_t, uint32_t, uint32_t>>{
             {10, 10, kRed}, {19, 19, kRed}, {9, 10, 0}, {20, 19, 0}, {15, 9, 0}, {15, 20, 0}})
        EXPECT_EQ(surface.GetPixel(x, y), expected) << x << "," << y;
}

TEST(MemoryStackSurfaceTest, ACompositeDrawsTheImageScaledIntoItsDestination)
{
    uint32_t source[4] = {kBlue, kBlue, kBlue, kBlue};
    RyGImageRef image;
    // The stride of 8 is two pixels of 4 bytes.
    ASSERT_TRUE(RyGImageCreateWithRaster({kRyGRasterFormatARGB, 2, 2, 8, source}, image));
    RyMemoryStackSurface surface;
    ASSERT_TRUE(surface.Create(20, 20, true));
    ASSERT_TRUE(surface.Lock());
    // Two source pixels stretch over eight, covering 4 to 11 both ways; 3 and 12 are therefore the
    // nearest pixels that must stay black.
    EXPECT_TRUE(surface.Composite({4, 4, 8, 8}, image, {0, 0, 2, 2}, 1, kRyGBlendModeSourceOver));
    surface.Unlock();
    RyGImageRelease(image);
    EXPECT_EQ(surface.GetPixel(4, 4), kBlue);
    EXPECT_EQ(surface.GetPixel(11, 11), kBlue);
    EXPECT_EQ(surface.GetPixel(12, 12), kOpaqueBlack);
    EXPECT_EQ(surface.GetPixel(3, 3), kOpaqueBlack);
    // A composite takes no explicit pixel lock here, yet its destination is collected as if it
    // had.
    EXPECT_EQ(Rectangles(surface.GetLockedRegion()), "4,4,8,8");
}

// The rectangles the card's controls were drawn in.
std::vector<std::string> &DrawnDirty()
{
    // The list is static and outlives a test, so it has to be cleared before each drawing whose
    // entries are checked.
    static std::vector<std::string> dirty;
    return dirty;
}

// A control filling its rectangle in one colour; the one that keeps the dirty rectangles it is
// handed covers the whole card, so they are the card's.
class PaintedControl : public TestControl
{
  public:
    PaintedControl(const RyColor &color, bool records) : m_color(color), m_records(records) {}
    // Fills the control's full rectangle and ignores the dirty one, so a pixel left black outside
    // the bounds shows that the rendering clipped it, not the control.
    void Draw(RyContext &context, const RyRectangle &dirty, bool, bool) override
    {
        // With a single recording control on the card, the number of entries equals the number of
        // times the card was drawn.
        if (m_records)
            DrawnDirty().push_back(std::to_string(dirty.x) + "," + std::to_string(dirty.y) + "," +
                                   std::to_string(dirty.width) + "," +
                                   std::to_string(dirty.height));
        context.SetForeground(m_color);
        context.FillRect(GetRect(), false);
    }

  private:
    RyColor m_color;
    bool m_records;
};

class StackRenderTest : public StackFixture
{
  protected:
    RyMemoryStackSurface surface;
    RyGRegionRef region = nullptr;

    void SetUp() override
    {
        StackFixture::SetUp();
        stack->SetCurrentCard(card);
        // Red over the card and a 10 × 10 blue square at (10, 10).
        Paint(new PaintedControl({0xFFFF, 0, 0}, true), {0, 0, 200, 200});
        // Attached after the red control and expected to show over it.
        Paint(new PaintedControl({0, 0, 0xFFFF}, false), {10, 10, 10, 10});
        DrawnDirty().clear();
        ASSERT_TRUE(surface.Create(60, 60, true));
        ASSERT_TRUE(RyGRegionCreate(region));
    }
    void TearDown() override
    {
        RyGRegionDestroy(region);
        // The stack lets go of the card before the base fixture takes its objects apart.
        stack->SetCurrentCard(nullptr);
        StackFixture::TearDown();
    }
    // The id and rectangle are set before the control joins the card, and it is opened last, once
    // it has its place there.
    void Paint(PaintedControl *control, const RyRectangle &rect)
    {
        control->SetId(stack->NextObjectId());
        control->SetRect(rect);
        card->AttachControl(control, nullptr);
        control->Open();
    }
    // Wraps the drawing in the update that a pixel lock requires. The locked region can still be
    // read afterwards, until the next Lock.
    void Render()
    {
        ASSERT_TRUE(surface.Lock());
        stack->Render(surface, region);
        surface.Unlock();
    }
};

TEST_F(StackRenderTest, TheCardIsDrawnThroughThePixelScaleOverTheRegionsBounds)
{
    const struct
    {
        const char *name;
        float scale;
        std::vector<RyGIntegerRectangle> rects;
        // Region rectangles are in window pixels, but the dirty rectangle is in card units,
        // rounded outwards: 40 pixels at scale 1.5 are 26.67 units, so 27.
        const char *dirty;
        // A pixel outside the square, inside it, and outside the bounds.
        uint32_t square_from, square_to;
    } rows[] = {
        {"at scale 1", 1, {{5, 5, 20, 20}}, "5,5,20,20", 10, 20},
        {"at scale 1.5", 1.5f, {{0, 0, 40, 40}}, "0,0,27,27", 15, 30},
        {"two rectangles", 1, {{5, 5, 5, 5}, {20, 20, 5, 5}}, "5,5,20,20", 10, 20},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        // A fresh buffer for each row, or pixels painted by the row before could satisfy or spoil
        // the checks.
        ASSERT_TRUE(surface.Create(60, 60, true));
        ASSERT_TRUE(RyGRegionSetEmpty(region));
        for (auto rect : row.rects)
            ASSERT_TRUE(RyGRegionAddRect(region, rect));
        stack->SetPixelScale(row.scale);
        DrawnDirty().clear();
        Render();
        // Exactly one entry is expected even for two rectangles, since the card is drawn once over
        // their joint bounds.
        EXPECT_EQ(DrawnDirty(), std::vector<std::string>{row.dirty});
        RyGIntegerRectangle bounds = RyGRegionGetBounds(region);
        EXPECT_EQ(Rectangles(surface.GetLockedRegion()), Show(bounds)) << "one lock";
        uint32_t from = row.square_from, to = row.square_to;
        // In the row with two rectangles this pixel, (10,10), lies in neither of them. It is blue
        // because the gap between them is drawn too.
        EXPECT_EQ(surface.GetPixel(from, from), kBlue);
        EXPECT_EQ(surface.GetPixel(to - 1, to - 1), kBlue);
        EXPECT_EQ(surface.GetPixel(from - 1, from), kRed);
        EXPECT_EQ(surface.GetPixel(to, to - 1), kRed);
        // The first pixel to the right of the bounds, (25,5) in the first row.
        EXPECT_EQ(surface.GetPixel(bounds.x + bounds.width, bounds.y), kOpaqueBlack)
            << "nothing outside the bounds";
    }
}

TEST_F(StackRenderTest, NothingIsDrawnForAnEmptyRegionOrWithoutACard)
{
    // SetUp creates the region and adds nothing to it, so this first drawing has no area.
    Render();
    EXPECT_TRUE(DrawnDirty().empty()) << "empty region";
    EXPECT_TRUE(RyGRegionIsEmpty(surface.GetLockedRegion()));

    ASSERT_TRUE(RyGRegionAddRect(region, {0, 0, 10, 10}));
    stack->SetCurrentCard(nullptr);
    Render();
    EXPECT_TRUE(DrawnDirty().empty()) << "no card";
    EXPECT_EQ(surface.GetPixel(0, 0), kOpaqueBlack);
}

TEST_F(StackRenderTest, ASurfaceThatRefusesTheLockGetsNothingDrawn)
{
    // The surface is 60 by 60, so a rectangle starting at 70 has no pixel in common with it.
    ASSERT_TRUE(RyGRegionAddRect(region, {70, 70, 10, 10}));
    Render();
    EXPECT_TRUE(DrawnDirty().empty()) << "the region lies outside the surface";
}

TEST_F(StackRenderTest, AWindowUpdateShowsWhatTheOffScreenDrawingHolds)
{
    for (float scale : {1.0f, 1.5f})
    {
        SCOPED_TRACE(scale);
        stack->SetPixelScale(scale);
        ASSERT_TRUE(RyGRegionSetEmpty(region));
        // The two rectangles leave a gap inside their joint bounds. Pixel (5,15) is there: the
        // memory surface holds red for it, while the window must stay untouched.
        ASSERT_TRUE(RyGRegionAddRect(region, {3, 3, 20, 9}));
        ASSERT_TRUE(RyGRegionAddRect(region, {12, 25, 30, 20}));
        ASSERT_TRUE(surface.Create(60, 60, true));
        Render();
        RyGContextRef window;
        ASSERT_TRUE(RyGContextCreate(60, 60, false, window));
        RyWindowStackSurface update(region, window);
        ASSERT_TRUE(update.Lock());
        stack->Render(update, region);
        update.Unlock();
        const auto *shown = static_cast<const uint32_t *>(RyGContextGetPixels(window));
        uint32_t differences = 0, inside = 0;
        for (uint32_t y = 0; y < 60; y++)
            for (uint32_t x = 0; x < 60; x++)
            {
                // Setting the alpha bits leaves only the colour to compare, and lets an untouched
                // pixel of 0 count as black.
                uint32_t pixel = shown[y * 60 + x] | kOpaqueBlack;
                // The region is written out by hand with exclusive ends, 3+20=23 and 3+9=12, so
                // the check does not lean on the region code. It must change together with the
                // rectangles added above.
                bool in_region = (x >= 3 && x < 23 && y >= 3 && y < 12) ||
                                 (x >= 12 && x < 42 && y >= 25 && y < 45);
                inside += in_region;
                // Differences are counted, so a bad drawing gives one failure instead of up to
                // 3600.
                differences += pixel != (in_region ? surface.GetPixel(x, y) : kOpaqueBlack);
            }
        // 180 and 600 pixels, 780 together, confirm that the handwritten test matches the
        // rectangles and that they do not overlap.
        EXPECT_EQ(inside, 20u * 9 + 30 * 20);
        EXPECT_EQ(differences, 0u);
        RyGContextRelease(window);
    }
}

} // namespace
