// An accelerated stack on the X server: the window shows the tile cache's composite, read back
// with XGetImage and compared pixel for pixel with the same frame composited into a memory
// surface, first whole and then after a control changes colour.
#include "platform/linux/tests/x11/x11_test_support.h"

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
        std::vector<uint32_t> shown, drawn;
        EXPECT_TRUE(ReadBack(window, kWidth, kHeight, shown, drawn));
        if (shown.empty()) return kWidth * kHeight;
        r_probe = shown[size_t(50) * kWidth + 40];
        return CountDiffering(shown, drawn);
    }
};

TEST_F(X11TileCache, TheWindowShowsTheCacheCompositeBeforeAndAfterARecolor)
{
    Window window = OpenStack(kRyStackModeTopLevel, {60, 60, kWidth, kHeight});
    ASSERT_NE(window, 0u);
    XWindowAttributes attributes;
    ASSERT_TRUE(WaitUntilViewable(window, &attributes));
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
