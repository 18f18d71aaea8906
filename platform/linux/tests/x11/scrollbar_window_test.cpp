// Scrollbars, scales and progress bars in a window on the X server, in each of the engine's own
// looks: the window read back with XGetImage equals the same card drawn into a memory surface.
#include "controls/scrollbar/scrollbar.h"
#include "platform/linux/tests/x11/x11_test_support.h"

namespace
{

constexpr uint32_t kWidth = 320, kHeight = 200;

class X11Scrollbars : public X11Fixture
{
  protected:
    void SetUp() override
    {
        X11Fixture::SetUp();
        stack->SetCurrentCard(card);
        const struct
        {
            uint32_t style;
            RyRectangle rect;
            double position, thumb;
        } bars[] = {
            {0, {10, 10, 200, 20}, 20000, 8192},  {0, {230, 10, 20, 180}, 50000, 30000},
            {0, {10, 40, 200, 20}, 0, 65535},     {1, {10, 70, 200, 24}, 30000, 8192},
            {1, {260, 10, 24, 180}, 60000, 8192}, {2, {10, 110, 200, 20}, 40000, 8192},
            {2, {290, 10, 20, 180}, 20000, 8192}, {2, {10, 140, 200, 6}, 65535, 8192},
        };
        for (const auto &row : bars)
        {
            auto *bar = new RyScrollbar;
            bar->SetId(stack->NextObjectId());
            bar->SetRect(row.rect);
            bar->SetStyle(row.style);
            bar->SetFlag(true, kRyObjectFlagOpaque);
            bar->SetThumbSize(row.thumb);
            bar->MoveThumb(row.position, "scrollbarDrag");
            card->AttachControl(bar, nullptr);
            bar->Open();
        }
    }
    void TearDown() override
    {
        stack->SetCurrentCard(nullptr);
        X11Fixture::TearDown();
    }
    // The pixels of the window that differ from the card drawn into memory, and how many of
    // the window's show the progress bars' highlight; the window is saved as a picture.
    uint32_t Differing(Window window, uint32_t look, uint32_t &r_highlight)
    {
        std::vector<uint32_t> shown, drawn;
        r_highlight = 0;
        EXPECT_TRUE(ReadBack(window, kWidth, kHeight, shown, drawn));
        if (shown.empty()) return kWidth * kHeight;
        SaveScreenshot("scrollbars_look_" + std::to_string(look), kWidth, kHeight, shown);
        for (uint32_t pixel : shown)
            if (pixel == 0x000080) r_highlight++;
        return CountDiffering(shown, drawn);
    }
};

TEST_F(X11Scrollbars, EachLookInTheWindowEqualsItsDrawingInMemory)
{
    Window window = OpenStack(kRyStackModeTopLevel, {60, 60, kWidth, kHeight});
    ASSERT_NE(window, 0u);
    XWindowAttributes attributes;
    ASSERT_TRUE(WaitUntilViewable(window, &attributes));
    for (uint32_t look :
         {kRyLookWindows95, kRyLookMotif, kRyLookMacintosh, kRyLookAppearanceManager})
    {
        RyLookAndFeel = look;
        RedrawWhole(kWidth, kHeight);
        uint32_t highlight = 0;
        EXPECT_EQ(Differing(window, look, highlight), 0u) << "look " << look;
        // The Macintosh emulation draws its own blues.
        if (look != kRyLookMacintosh)
        {
            EXPECT_GT(highlight, 100u) << "look " << look;
        }
    }
}

} // namespace
