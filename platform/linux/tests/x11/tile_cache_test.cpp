// An accelerated stack on the X server: the window shows the tile cache's composite, read back
// with XGetImage and compared pixel for pixel with the same frame composited into a memory
// surface, first whole and then after a control changes colour.
#include "graphics/region.h"
#include "platform/linux/tests/x11/x11_test_support.h"
#include "stack/window/memory_surface.h"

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

constexpr uint32_t kWidth = 320, kHeight = 200;

class X11TileCache : public X11Fixture
{
  protected:
    std::vector<ColoredControl *> controls;
    void SetUp() override
    {
        X11Fixture::SetUp();
        stack->SetCurrentCard(card);
        Add({0xE0E0, 0xE0E0, 0xE0E0}, {0, 0, kWidth, kHeight});
        // Overlapping controls that cross the 32-pixel tiles' edges.
        for (int i = 0; i < 12; i++)
            Add({uint16_t(i * 5000), uint16_t(65535 - i * 4000), uint16_t(20000 + i * 3000)},
                {int16_t(7 + (i % 6) * 49), int16_t(11 + (i / 6) * 83), 61, 75});
    }
    void TearDown() override
    {
        stack->SetCurrentCard(nullptr);
        X11Fixture::TearDown();
    }
    void Add(const RyColor &color, const RyRectangle &rect)
    {
        auto *control = new ColoredControl(color);
        control->SetId(stack->NextObjectId());
        control->SetRect(rect);
        card->AttachControl(control, nullptr);
        control->Open();
        controls.push_back(control);
    }
    // Lets the stack build its frame and the window paint it.
    void Update()
    {
        stack->ApplyUpdates();
        screen.Sync();
        XSync(client, False);
    }
    // The pixels of the window that differ from the cache composited into memory.
    uint32_t Differing(Window window, uint32_t &r_probe)
    {
        RyMemoryStackSurface memory;
        EXPECT_TRUE(memory.Create(kWidth, kHeight, true));
        RyGRegionRef all = nullptr;
        EXPECT_TRUE(RyGRegionCreate(all));
        EXPECT_TRUE(RyGRegionSetRect(all, {0, 0, int32_t(kWidth), int32_t(kHeight)}));
        EXPECT_TRUE(memory.Lock());
        stack->Render(memory, all);
        memory.Unlock();
        RyGRegionDestroy(all);
        XImage *image = XGetImage(client, window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
        EXPECT_NE(image, nullptr);
        if (image == nullptr) return kWidth * kHeight;
        uint32_t differing = 0;
        for (uint32_t y = 0; y < kHeight; y++)
            for (uint32_t x = 0; x < kWidth; x++)
                if ((uint32_t(XGetPixel(image, int(x), int(y))) & 0xFFFFFF) !=
                    (memory.GetPixel(x, y) & 0xFFFFFF))
                    differing++;
        r_probe = uint32_t(XGetPixel(image, 40, 50)) & 0xFFFFFF;
        XDestroyImage(image);
        return differing;
    }
};

TEST_F(X11TileCache, TheWindowShowsTheCacheCompositeBeforeAndAfterARecolor)
{
    Window window = OpenStack(kRyStackModeTopLevel, {60, 60, kWidth, kHeight});
    ASSERT_NE(window, 0u);
    XWindowAttributes attributes;
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            return XGetWindowAttributes(client, window, &attributes) != 0 &&
                   attributes.map_state == IsViewable;
        }));
    stack->SetTileCacheEnabled(true);
    ASSERT_TRUE(stack->HasTileCache());
    Update();
    uint32_t probe = 0;
    EXPECT_EQ(Differing(window, probe), 0u);
    // (40, 50) lies in the first control, drawn with colour 0 in green 65535 and blue 20000.
    EXPECT_EQ(probe, 0x00FF4Eu);

    controls[1]->Recolor({0xFFFF, 0, 0});
    Update();
    EXPECT_EQ(Differing(window, probe), 0u);
    EXPECT_EQ(probe, 0xFF0000u) << "the recoloured control reached the window";
}

} // namespace
