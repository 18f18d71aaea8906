// Off-screen drawings against windows on the private server, read back with XGetImage pixel for
// pixel: a card's snapshot equals what its window shows, a labelled 3-D group shows as drawn in
// memory, and a menu scrolled between its ends
// shows both bars over its items as it draws them in memory. Each is saved as PNG for a person
// to look at.
#include <vector>

#include "graphics/image.h"
#include "graphics/library.h"
#include "platform/interface/font_list.h"
#include "platform/linux/platform_fonts.h"
#include "platform/linux/tests/x11/x11_test_support.h"
#include "stack/group/group.h"

namespace
{

constexpr uint32_t kWidth = 300, kHeight = 200;

// A control that fills its rectangle in its own colour.
class Swatch final : public TestControl
{
  public:
    explicit Swatch(RyColor colour) : m_colour(colour) {}
    void Draw(RyContext &context, const RyRectangle &, bool, bool) override
    {
        context.SetForeground(m_colour);
        context.FillRect(GetRect(), false);
    }

  private:
    RyColor m_colour;
};

class X11CardSnapshot : public X11Fixture
{
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(RyGInitialize()); }
    static void TearDownTestSuite() { RyGFinalize(); }
};

TEST_F(X11CardSnapshot, ACardsSnapshotIsWhatItsWindowShows)
{
    const struct
    {
        RyRectangle rect;
        RyColor colour;
    } swatches[] = {
        {{10, 10, 120, 60}, {0xFFFF, 0, 0}},
        {{100, 50, 150, 90}, {0, 0x8080, 0xFFFF}},
        {{30, 140, 240, 40}, {0x2020, 0xA0A0, 0x2020}},
    };
    stack->SetCurrentCard(card);
    for (const auto &swatch : swatches)
    {
        auto *control = new Swatch(swatch.colour);
        control->SetId(stack->NextObjectId());
        control->SetRect(swatch.rect);
        card->AttachControl(control, nullptr);
    }
    Window window = OpenStack(kRyStackModeTopLevel, {100, 100, kWidth, kHeight});
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitUntilViewable(window));
    Settle();
    RedrawWhole(kWidth, kHeight);
    std::vector<uint32_t> shown, drawn;
    ASSERT_TRUE(ReadBack(window, kWidth, kHeight, shown, drawn));

    RyGImageRef snapshot = card->Snapshot(nullptr, nullptr, 1, false);
    ASSERT_NE(snapshot, nullptr);
    RyGRaster raster;
    ASSERT_TRUE(RyGImageGetRaster(snapshot, raster));
    ASSERT_EQ(raster.width, kWidth);
    ASSERT_EQ(raster.height, kHeight);
    std::vector<uint32_t> taken(size_t(kWidth) * kHeight);
    for (uint32_t y = 0; y < kHeight; y++)
        for (uint32_t x = 0; x < kWidth; x++)
            taken[size_t(y) * kWidth + x] =
                static_cast<const uint32_t *>(raster.pixels)[y * (raster.stride / 4) + x] &
                0xFFFFFF;
    RyGImageRelease(snapshot);
    SaveScreenshot("card-snapshot-window", kWidth, kHeight, shown);
    SaveScreenshot("card-snapshot-taken", kWidth, kHeight, taken);
    EXPECT_EQ(CountDiffering(shown, taken), 0u);
    // The swatches are there, not an empty card on both sides.
    EXPECT_EQ(taken[size_t(20) * kWidth + 20], 0xFF0000u);
    EXPECT_EQ(taken[size_t(100) * kWidth + 200], 0x0080FFu);
    stack->SetCurrentCard(nullptr);
}

// The name measures and draws in the desktop's fonts, which go back through the same layer
// when the fixture lets the stack go.
class X11LabelledGroup : public X11CardSnapshot
{
  protected:
    void SetUp() override
    {
        X11CardSnapshot::SetUp();
        RyPlatformFontLayer = kRyDesktopFontHooks;
    }
    void TearDown() override
    {
        stack->SetCurrentCard(nullptr);
        X11CardSnapshot::TearDown();
        RyPlatformFontLayer = {};
    }
};

TEST_F(X11LabelledGroup, ALabelledThreeDGroupShowsAsDrawnInMemory)
{
    stack->SetFontAttributes(kRyObjectFontName | kRyObjectFontSize, MakeName("DejaVu Sans"), 12, 0);
    stack->SetCurrentCard(card);
    auto *group = new RyGroup;
    group->SetId(stack->NextObjectId());
    group->SetName(MakeName("Options"));
    group->SetFlag(true, kRyGroupFlagLockLocation | kRyGroupFlagShowName | kRyObjectFlagShowBorder |
                             kRyObjectFlagThreeD);
    group->SetBorderWidth(2);
    group->SetRect({20, 20, 220, 140});
    card->AttachControl(group, nullptr);
    auto *inside = new Swatch({0xFFFF, 0, 0xFFFF});
    inside->SetId(stack->NextObjectId());
    inside->SetRect({40, 60, 100, 50});
    group->AppendControl(inside);
    Window window = OpenStack(kRyStackModeTopLevel, {100, 100, kWidth, kHeight});
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitUntilViewable(window));
    Settle();
    RedrawWhole(kWidth, kHeight);
    std::vector<uint32_t> shown, drawn;
    ASSERT_TRUE(ReadBack(window, kWidth, kHeight, shown, drawn));
    SaveScreenshot("group-labelled-3d-window", kWidth, kHeight, shown);
    EXPECT_EQ(CountDiffering(shown, drawn), 0u);
    EXPECT_EQ(shown[size_t(80) * kWidth + 80], 0xFF00FFu) << "the child inside";
}

TEST_F(X11CardSnapshot, AScrolledMenusWindowShowsBothBarsAsDrawnInMemory)
{
    constexpr uint16_t kItem = 20, kItems = 20, kMenuWidth = 120, kMenuHeight = 200;
    RyStack menu;
    menu.SetOwner(stack->GetOwner());
    std::vector<RyControl *> items;
    for (uint16_t i = 0; i < kItems; i++)
    {
        // Alternating colours, so that a wrong offset shows.
        auto *item = new Swatch(i % 2 == 0 ? RyColor{0xFFFF, 0xC0C0, 0} : RyColor{0, 0x6060, 0});
        item->SetRect({4, int16_t(i * kItem), kMenuWidth - 8, kItem});
        items.push_back(item);
    }
    ASSERT_TRUE(menu.BuildMenu(items.data(), kItems, kMenuWidth, kMenuHeight));
    menu.SetMenuHeight(kItem * kItems);
    menu.SetRect({200, 120, kMenuWidth, kMenuHeight});
    RyDispatcher->AppendInternalStack(&menu);
    menu.OpenWindow(kRyStackModeTopLevel);
    screen.Sync();
    const RyPlatformWindow *platform = menu.GetWindow();
    ASSERT_NE(platform, nullptr);
    Window window = Window(reinterpret_cast<uintptr_t>(platform->handle));
    ASSERT_TRUE(WaitUntilViewable(window));
    Settle();
    menu.ScrollMenu(-50, true);
    menu.ApplyUpdates();
    screen.Sync();
    XSync(client, False);
    std::vector<uint32_t> shown, drawn;
    ASSERT_TRUE(ReadBack(window, kMenuWidth, kMenuHeight, shown, drawn, &menu));
    SaveScreenshot("menu-scrolled-window", kMenuWidth, kMenuHeight, shown);
    SaveScreenshot("menu-scrolled-drawn", kMenuWidth, kMenuHeight, drawn);
    EXPECT_EQ(CountDiffering(shown, drawn), 0u);
    // The arrows of both bars are black; the items show between them.
    EXPECT_EQ(shown[size_t(7) * kMenuWidth + kMenuWidth / 2], 0u);
    EXPECT_EQ(shown[size_t(kMenuHeight - 7) * kMenuWidth + kMenuWidth / 2], 0u);
    EXPECT_NE(shown[size_t(100) * kMenuWidth + kMenuWidth / 2], shown[size_t(3) * kMenuWidth + 3]);
    menu.CloseWindow();
    RyDispatcher->RemoveInternalStack(&menu);
}

} // namespace
