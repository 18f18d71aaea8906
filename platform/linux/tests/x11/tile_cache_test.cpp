// An accelerated stack on the X server: the window shows the tile cache's composite, read back
// with XGetImage and compared pixel for pixel with the same frame composited into a memory
// surface, first whole and then after a control changes colour; and with a scrolling group and
// a sprite, after the group scrolls and the sprite moves, each keeping the tiles it had.
#include "platform/linux/tests/x11/x11_test_support.h"
#include "stack/compositing/tile_cache.h"
#include "stack/group/group.h"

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
    // Compares the window with the memory composite, keeps both pictures as screenshots and
    // answers the window's pixel at (x, y).
    uint32_t ExpectShownAsComposited(Window window, const std::string &name, uint32_t x, uint32_t y)
    {
        std::vector<uint32_t> shown, drawn;
        EXPECT_TRUE(ReadBack(window, kWidth, kHeight, shown, drawn));
        if (shown.empty()) return 0;
        SaveScreenshot(name + "_window", kWidth, kHeight, shown);
        SaveScreenshot(name + "_memory", kWidth, kHeight, drawn);
        EXPECT_EQ(CountDiffering(shown, drawn), 0u);
        return shown[size_t(y) * kWidth + x];
    }
    RyTileCacheStatistics Statistics()
    {
        RyTileCacheStatistics statistics{};
        EXPECT_TRUE(stack->GetCompositorStatistics(statistics));
        return statistics;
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

// The start image of a visual effect on an accelerated stack is what its window shows: taken
// while a change waits to be shown, it already holds the change the window then composites.
TEST_F(X11TileCache, AnEffectSnapshotIsWhatTheAcceleratedWindowShows)
{
    Window window = OpenStack(kRyStackModeTopLevel, {60, 60, kWidth, kHeight});
    ASSERT_NE(window, 0u);
    XWindowAttributes attributes;
    ASSERT_TRUE(WaitUntilViewable(window, &attributes));
    stack->SetTileCacheEnabled(true);
    Update();
    controls[3]->Recolor({0, 0x8000, 0xFFFF});
    stack->SnapshotForEffect(card->GetRect());
    RyGImageRef image = stack->GetEffectImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(RyGImageGetWidth(image), int32_t(kWidth));
    ASSERT_EQ(RyGImageGetHeight(image), int32_t(kHeight));
    Update();
    std::vector<uint32_t> shown, drawn, snapshot;
    ASSERT_TRUE(ReadBack(window, kWidth, kHeight, shown, drawn));
    for (uint32_t y = 0; y < kHeight; y++)
        for (uint32_t x = 0; x < kWidth; x++)
        {
            uint32_t pixel = 0;
            ASSERT_TRUE(RyGImageGetPixel(image, int32_t(x), int32_t(y), pixel));
            snapshot.push_back(pixel & 0xFFFFFF);
        }
    SaveScreenshot("effect_snapshot_accelerated_window", kWidth, kHeight, shown);
    SaveScreenshot("effect_snapshot_accelerated_image", kWidth, kHeight, snapshot);
    EXPECT_EQ(CountDiffering(shown, snapshot), 0u);
    // (130, 30) lies in the recoloured control only.
    EXPECT_EQ(snapshot[size_t(30) * kWidth + 130], 0x0080FFu);
}

TEST_F(X11TileCache, TheWindowFollowsAScrolledGroupAndAMovedSprite)
{
    // A group that keeps its rectangle and scrolls children taller than it, and a sprite.
    auto *group = new RyGroup;
    group->SetId(stack->NextObjectId());
    card->AttachControl(group, nullptr);
    const struct
    {
        RyColor color;
        RyRectangle rect;
    } children[] = {{{0, 0, 0xFFFF}, {30, 30, 50, 120}},
                    {{0xFFFF, 0xFFFF, 0}, {70, 50, 80, 30}},
                    {{0xFFFF, 0, 0xFFFF}, {40, 110, 90, 50}}};
    for (const auto &child : children)
    {
        auto *control = new ColoredControl(child.color);
        control->SetId(stack->NextObjectId());
        control->SetRect(child.rect);
        group->AppendControl(control);
    }
    group->SetFlags(group->GetFlags() | kRyGroupFlagLockLocation);
    group->SetRect({20, 20, 140, 100});
    (void)group->ComputeRect(false);
    group->SetStoredLayerMode(kRyLayerModeScrolling);
    group->Open();
    ColoredControl *sprite = Add({0x2000, 0xA000, 0x4000}, {190, 40, 50, 60});
    sprite->SetStoredLayerMode(kRyLayerModeDynamic);

    Window window = OpenStack(kRyStackModeTopLevel, {60, 60, kWidth, kHeight});
    ASSERT_NE(window, 0u);
    XWindowAttributes attributes;
    ASSERT_TRUE(WaitUntilViewable(window, &attributes));
    stack->SetTileCacheEnabled(true);
    Update();
    ASSERT_EQ(group->GetEffectiveLayerMode(), kRyLayerModeScrolling);
    ASSERT_TRUE(sprite->IsLayerSprite());
    // (40, 90) lies in the group's first child; the third starts 20 pixels further down.
    EXPECT_EQ(ExpectShownAsComposited(window, "tile_cache_layers", 40, 90), 0x0000FFu);

    (void)group->SetVScroll(30);
    ASSERT_EQ(group->GetVScroll(), 30);
    Update();
    EXPECT_EQ(Statistics().rendered_scenery_tiles, 0u) << "the scroll moved the group's tiles";
    EXPECT_EQ(ExpectShownAsComposited(window, "tile_cache_group_scrolled", 40, 90), 0xFF00FFu)
        << "the third child scrolled up under (40, 90)";

    sprite->SetRectAndRedraw({230, 100, 50, 60}, false);
    Update();
    EXPECT_EQ(Statistics().rendered_sprite_tiles, 0u) << "the sprite kept its tiles";
    EXPECT_EQ(ExpectShownAsComposited(window, "tile_cache_sprite_moved", 250, 130), 0x20A040u)
        << "the sprite in its new place";
}

} // namespace
