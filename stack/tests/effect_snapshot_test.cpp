// The start image of a visual effect: what the window shows of the area, in device pixels. A
// stack with a tile cache whose compositor takes snapshots has the cache picture its frame (the
// frame rendered first when a change waits to be shown); without a cache, with the software
// compositor (which takes none) or when the cache's snapshot fails, the stack is drawn, and
// every way gives the same pixels. Another stack can take the snapshot over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/library.h"
#include "graphics/region.h"
#include "platform/interface/screen_context.h"
#include "stack/compositing/software_compositor.h"
#include "stack/tests/stack_test_support.h"

namespace
{

class ColoredControl : public TestControl
{
  public:
    explicit ColoredControl(const RyColor &color) : m_color(color) {}
    void Draw(RyContext &context, const RyRectangle &, bool, bool) override
    {
        context.SetForeground(m_color);
        context.FillRect(GetRect(), false);
    }
    void Recolor(const RyColor &color)
    {
        m_color = color;
        RedrawAll();
    }

  private:
    RyColor m_color;
};

// Hands out one raster as the surface's pixels over a rectangle of the window.
class RasterSurface : public RyStackSurface
{
  public:
    RyGRaster raster = {};
    RyGIntegerRectangle rect = {0, 0, 0, 0};

    bool LockPixels(RyGIntegerRectangle area, RyStackSurfacePixels &r_pixels) override
    {
        RyGIntegerRectangle part = RyGIntegerRectangleIntersection(area, rect);
        if (part.width <= 0 || part.height <= 0) return false;
        auto *origin = static_cast<uint8_t *>(raster.pixels) +
                       size_t(part.y - rect.y) * raster.stride + size_t(part.x - rect.x) * 4;
        r_pixels = {
            {raster.format, uint32_t(part.width), uint32_t(part.height), raster.stride, origin},
            part};
        return true;
    }
    bool Lock() override { return true; }
    void Unlock() override {}
};

// The software compositor given snapshots: the frame played into the snapshot's raster as onto
// a window. It records each rectangle asked for and can be made to fail.
struct SnapshotCompositor
{
    static SnapshotCompositor *active;
    RasterSurface surface;
    std::vector<RyGIntegerRectangle> areas;
    bool fail = false;

    void Install(RyTileCache *cache)
    {
        active = this;
        RyTileCacheCompositor &table = RyTileCacheGetCompositor(cache);
        table.begin_snapshot = Begin;
        table.end_snapshot = End;
    }
    static bool Begin(void *state, RyGIntegerRectangle area, RyGRaster &raster)
    {
        active->areas.push_back(area);
        if (active->fail) return false;
        active->surface.raster = raster;
        active->surface.rect = area;
        RyGRegionRef region;
        if (!RyGRegionCreate(region)) return false;
        bool begun = RyGRegionSetRect(region, area) &&
                     RySoftwareCompositorBeginFrame(state, active->surface, region);
        RyGRegionDestroy(region);
        return begun;
    }
    static bool End(void *state, RyGIntegerRectangle, RyGRaster &)
    {
        return RySoftwareCompositorEndFrame(state, active->surface);
    }
};
SnapshotCompositor *SnapshotCompositor::active = nullptr;

class Screen : public RyScreenContext
{
};

std::vector<uint32_t> PixelsOf(RyGImageRef image)
{
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < RyGImageGetHeight(image); y++)
        for (int32_t x = 0; x < RyGImageGetWidth(image); x++)
        {
            uint32_t pixel = 0;
            EXPECT_TRUE(RyGImageGetPixel(image, x, y, pixel));
            pixels.push_back(pixel | 0xFF000000u);
        }
    return pixels;
}

constexpr RyColor kRed = {0xFFFF, 0, 0}, kBlue = {0, 0, 0xFFFF};

class EffectSnapshotTest : public StackFixture
{
  protected:
    Screen screen;
    std::vector<ColoredControl *> controls;
    SnapshotCompositor compositor;

    static void SetUpTestSuite() { ASSERT_TRUE(RyGInitialize()); }
    static void TearDownTestSuite() { RyGFinalize(); }
    void SetUp() override
    {
        StackFixture::SetUp();
        RyScreenContextSet(&screen);
        stack->SetCurrentCard(card);
        stack->SetRect({0, 0, 120, 90});
        stack->OpenWindow(kRyStackModeTopLevel);
        Add({0xE0E0, 0xE0E0, 0xE0E0}, {0, 0, 120, 90});
        // Controls across the 32-pixel tiles' edges.
        for (int i = 0; i < 6; i++)
            Add({uint16_t(i * 9000), uint16_t(60000 - i * 7000), uint16_t(12000 + i * 5000)},
                {int16_t(5 + i * 17), int16_t(7 + (i % 3) * 23), 29, 31});
    }
    void TearDown() override
    {
        stack->CloseWindow();
        stack->SetCurrentCard(nullptr);
        RyScreenContextSet(nullptr);
        StackFixture::TearDown();
    }
    ColoredControl *Add(const RyColor &color, const RyRectangle &rect)
    {
        auto *control = new ColoredControl(color);
        control->SetId(stack->NextObjectId());
        control->SetRect(rect);
        card->AttachControl(control, nullptr);
        control->Open();
        controls.push_back(control);
        return control;
    }
    // The snapshot of the area as the stack draws it, without a cache.
    std::vector<uint32_t> Drawn(const RyRectangle &area)
    {
        bool cached = stack->HasTileCache();
        stack->SetCompositorType(0);
        stack->SnapshotForEffect(area);
        std::vector<uint32_t> pixels = PixelsOf(stack->GetEffectImage());
        if (cached) stack->SetTileCacheEnabled(true);
        return pixels;
    }
    // A cache whose last frame was shown, nothing waiting.
    void Accelerate(bool snapshots)
    {
        stack->SetTileCacheEnabled(true);
        if (snapshots) compositor.Install(stack->GetTileCache());
        stack->ApplyUpdates();
        ASSERT_FALSE(stack->IsUpdatePending());
    }
};

TEST_F(EffectSnapshotTest, TheCachePicturesTheAreaWhenItsCompositorCanElseTheStackIsDrawn)
{
    const struct
    {
        const char *name;
        bool cache, snapshots, fail;
        float scale;
        // The device rectangle the cache was asked for; none when it was not asked.
        std::vector<RyGIntegerRectangle> asked;
    } rows[] = {
        {"no cache", false, false, false, 1, {}},
        {"the software compositor takes none", true, false, false, 1, {}},
        {"a compositor that takes snapshots", true, true, false, 1, {{10, 6, 70, 50}}},
        {"a failed snapshot", true, true, true, 1, {{10, 6, 70, 50}}},
        {"device pixels at scale 2", true, true, false, 2, {{20, 12, 140, 100}}},
    };
    const RyRectangle area = {10, 6, 70, 50};
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        stack->SetPixelScale(row.scale);
        std::vector<uint32_t> drawn = Drawn(area);
        ASSERT_EQ(drawn.size(), size_t(70 * 50) * size_t(row.scale * row.scale));
        compositor.areas.clear();
        compositor.fail = row.fail;
        if (row.cache) Accelerate(row.snapshots);
        stack->SnapshotForEffect(area);
        ASSERT_NE(stack->GetEffectImage(), nullptr);
        EXPECT_EQ(RyGImageGetWidth(stack->GetEffectImage()), int32_t(70 * row.scale));
        EXPECT_EQ(PixelsOf(stack->GetEffectImage()), drawn);
        ASSERT_EQ(compositor.areas.size(), row.asked.size());
        for (size_t i = 0; i < row.asked.size(); i++)
        {
            EXPECT_EQ(compositor.areas[i].x, row.asked[i].x);
            EXPECT_EQ(compositor.areas[i].y, row.asked[i].y);
            EXPECT_EQ(compositor.areas[i].width, row.asked[i].width);
            EXPECT_EQ(compositor.areas[i].height, row.asked[i].height);
        }
        stack->SetCompositorType(0);
    }
}

TEST_F(EffectSnapshotTest, AChangeWaitingToBeShownIsInTheCachesPicture)
{
    Accelerate(true);
    controls[1]->Recolor(kRed);
    ASSERT_TRUE(stack->IsUpdatePending());
    stack->SnapshotForEffect(card->GetRect());
    ASSERT_EQ(compositor.areas.size(), 1u);
    uint32_t pixel = 0;
    ASSERT_TRUE(RyGImageGetPixel(stack->GetEffectImage(), 8, 10, pixel));
    EXPECT_EQ(pixel | 0xFF000000u, 0xFFFF0000u);
    EXPECT_EQ(PixelsOf(stack->GetEffectImage()), Drawn(card->GetRect()));
}

TEST_F(EffectSnapshotTest, AnotherStackTakesTheSnapshotOverLeavingNone)
{
    RyStack other;
    stack->SnapshotForEffect({10, 6, 70, 50});
    RyGImageRef image = stack->GetEffectImage();
    ASSERT_NE(image, nullptr);
    other.TakeEffectSnapshot(*stack);
    EXPECT_EQ(other.GetEffectImage(), image);
    EXPECT_EQ(stack->GetEffectImage(), nullptr);
    RyRectangle area;
    EXPECT_FALSE(stack->GetEffectSnapshot(area));
    ASSERT_TRUE(other.GetEffectSnapshot(area));
    EXPECT_EQ(area.width, 70);
    // Taking its own keeps it.
    other.TakeEffectSnapshot(other);
    EXPECT_EQ(other.GetEffectImage(), image);
    // The later of two takes replaces the first.
    controls[0]->Recolor(kBlue);
    stack->SnapshotForEffect(card->GetRect());
    other.TakeEffectSnapshot(*stack);
    EXPECT_EQ(RyGImageGetWidth(other.GetEffectImage()), 120);
}

} // namespace
