// Graphics of each style, filled with each gradient kind or a colour, and an EPS object, in a
// window on the X server: the window read back with XGetImage equals the same card drawn into
// a memory surface.
#include "controls/eps/eps.h"
#include "controls/graphic/graphic.h"
#include "platform/linux/tests/x11/x11_test_support.h"

namespace
{

// Large enough for the rows laid out in SetUp: the gradient row ends at x 342 (10 + 6 * 48 + 44)
// and the EPS object at y 290 (230 + 60), so no cell is cut off.
constexpr uint32_t kWidth = 360, kHeight = 300;

// Puts the graphics and the EPS object on the card and opens them before a window exists; the test
// then opens the stack and compares what it shows.
class X11Graphics : public X11Fixture
{
  protected:
    void SetUp() override
    {
        X11Fixture::SetUp();
        stack->SetCurrentCard(card);
        // From each cell's top-left corner.
        const RyPoint polygon[] = {{10, 5}, {90, 20}, {40, 55}, {10, 5}};
        const RyPoint line[] = {{5, 5}, {95, 55}};
        const uint8_t kinds[] = {kRyGradientLinear,  kRyGradientRadial, kRyGradientConical,
                                 kRyGradientDiamond, kRyGradientSpiral, kRyGradientXY,
                                 kRyGradientSqrtXY};
        uint32_t styles[] = {kRyGraphicRectangle, kRyGraphicRoundRect, kRyGraphicOval,
                             kRyGraphicRegular,   kRyGraphicPolygon,   kRyGraphicLine};
        for (uint32_t i = 0; i < 6; i++)
        {
            auto *graphic = new RyGraphic;
            graphic->SetId(stack->NextObjectId());
            graphic->SetStyle(styles[i]);
            // Three columns and two rows: i = 4 is column 1, row 1, at {120, 160}.
            graphic->SetRect({int16_t(10 + (i % 3) * 110), int16_t(90 + (i / 3) * 70), 100, 60});
            if (styles[i] == kRyGraphicPolygon) (void)graphic->SetPoints(polygon, 4, true);
            if (styles[i] == kRyGraphicLine) (void)graphic->SetPoints(line, 2, true);
            (void)graphic->SetFilled(true);
            graphic->SetLineSize(uint16_t(1 + i % 3));
            // Colour parts are 16 bits wide, so this is an opaque orange: full red, half green, no
            // blue.
            graphic->SetColor(kRyColorBack, {0xFFFF, 0x8000, 0}, nullptr);
            card->AttachControl(graphic, nullptr);
            graphic->Open();
        }
        for (uint32_t k = 0; k < 7; k++)
        {
            auto *graphic = new RyGraphic;
            graphic->SetId(stack->NextObjectId());
            // 44 pixels wide at a pitch of 48, which leaves a gap of 4 between neighbours.
            graphic->SetRect({int16_t(10 + k * 48), 10, 44, 60});
            (void)graphic->SetFilled(true);
            RyGraphicGradient gradient = RyGraphicGradient::CreateDefault(graphic->GetRect());
            gradient.SetKind(kinds[k]);
            // The ends are pure red and pure blue because the test counts exactly those two
            // colours in the window.
            gradient.SetStops({{0, 0xFFFF0000u}, {32768, 0xFF00FF00u}, {65535, 0xFF0000FFu}});
            graphic->SetGradient(false, gradient);
            card->AttachControl(graphic, nullptr);
            graphic->Open();
        }
        auto *eps = new RyEPS;
        eps->SetId(stack->NextObjectId());
        eps->SetRect({10, 230, 100, 60});
        eps->SetFlag(true, kRyObjectFlagShowBorder);
        card->AttachControl(eps, nullptr);
        eps->Open();
    }
    void TearDown() override
    {
        // The card stops being the current one before the base fixture takes the stack apart.
        stack->SetCurrentCard(nullptr);
        X11Fixture::TearDown();
    }
};

TEST_F(X11Graphics, TheWindowEqualsTheDrawingInMemory)
{
    Window window = OpenStack(kRyStackModeTopLevel, {60, 60, kWidth, kHeight});
    ASSERT_NE(window, 0u);
    XWindowAttributes attributes;
    ASSERT_TRUE(WaitUntilViewable(window, &attributes));
    RedrawWhole(kWidth, kHeight);
    std::vector<uint32_t> shown, drawn;
    // One call fills both vectors, the window's pixels and the memory drawing's, so they show the
    // card in the same state.
    ASSERT_TRUE(ReadBack(window, kWidth, kHeight, shown, drawn));
    SaveScreenshot("graphics_and_eps_window", kWidth, kHeight, shown);
    SaveScreenshot("graphics_and_eps_memory", kWidth, kHeight, drawn);
    EXPECT_EQ(CountDiffering(shown, drawn), 0u);
    // The gradients are there at full strength: pure red and pure blue show, as a graphic of
    // full opacity draws opaquely.
    uint32_t reddish = 0, bluish = 0;
    for (uint32_t pixel : shown)
    {
        // The comparison takes in the whole 32-bit value, so it counts only pixels whose top byte
        // is zero and whose colour is exact; a slightly blended red is not counted.
        reddish += pixel == 0xFF0000 ? 1 : 0;
        bluish += pixel == 0x0000FF ? 1 : 0;
    }
    EXPECT_GT(reddish, 100u);
    EXPECT_GT(bluish, 100u);
}

} // namespace
