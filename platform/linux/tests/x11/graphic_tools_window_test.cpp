// The graphic and its edit tools as a user works them in a window on the X server: presses,
// moves and releases synthesised with XTest reach the graphic through the host layer's queue,
// the window procedure and the card. A gradient's handles are dragged (with Shift only the
// origin moves), "to" is turned, and new curves, lines and polygons are drawn with the graphic
// tool: a curve gains a point per move up to 3,500, a line with Shift keeps to 22.5-degree
// steps and a polygon ends on a double click without a doubled last point.
#include <cmath>
#include <numbers>

#include "controls/graphic/graphic.h"
#include "objects/appearance/geometry.h"
#include "platform/linux/tests/x11/x11_test_support.h"
#include "stack/core/templates.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{

// Where the window's top-left corner is on the screen: without a window manager the window
// lands where it is asked to be.
constexpr int kLeft = 60, kTop = 60;

class X11GraphicTools : public X11Fixture
{
  protected:
    Window window = 0;
    RyGraphic *graphic = nullptr;

    void SetUp() override
    {
        X11Fixture::SetUp();
        RyTemplatesCreate();
        m_grid = RyGrid;
        RyGrid = false;
        m_handle_size = RySelectionHandleSize;
        RySelectionHandleSize = 8;
        stack->SetCurrentCard(card);
        graphic = new RyGraphic;
        graphic->SetId(stack->NextObjectId());
        graphic->SetRect({10, 10, 100, 60});
        ASSERT_TRUE(graphic->SetFilled(true));
        card->AttachControl(graphic, nullptr);
        graphic->Open();
        // Tools other than browse are in effect only in an editable window.
        window = OpenStack(kRyStackModeEditable, {kLeft, kTop, 400, 300});
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(WaitUntilViewable(window));
        XSetInputFocus(client, window, RevertToParent, CurrentTime);
        MoveTo(300, 250);
        Settle();
        RyCurrentTool = kRyToolPointer;
    }
    void TearDown() override
    {
        RyCurrentTool = kRyToolBrowse;
        stack->SetCurrentCard(nullptr);
        RySelectionHandleSize = m_handle_size;
        RyGrid = m_grid;
        RyTemplatesFree();
        X11Fixture::TearDown();
    }
    // The pointer to a point of the window.
    void MoveTo(int x, int y)
    {
        XTestFakeMotionEvent(client, -1, kLeft + x, kTop + y, CurrentTime);
        XSync(client, False);
    }
    void Button(bool down)
    {
        XTestFakeButtonEvent(client, 1, down ? True : False, CurrentTime);
        XSync(client, False);
    }
    void Shift(bool down)
    {
        XTestFakeKeyEvent(client, XKeysymToKeycode(client, XK_Shift_L), down ? True : False,
                          CurrentTime);
        Settle();
    }
    // Pressed at one window point, moved to the other and released there; true once the engine
    // has taken the release.
    bool Drag(RyControl &target, int x0, int y0, int x1, int y1)
    {
        MoveTo(x0, y0);
        Settle();
        Button(true);
        if (!PumpUntil([&] { return target.HasState(kRyControlStatePressed); })) return false;
        MoveTo(x1, y1);
        Button(false);
        return PumpUntil([&] { return !target.HasState(kRyControlStatePressed); });
    }
    void EditGradient(RyPoint from, RyPoint to, RyPoint via)
    {
        RyGraphicGradient gradient = RyGraphicGradient::CreateDefault(graphic->GetRect());
        gradient.SetStops({{0, 0xFFFF0000u}, {65535, 0xFF0000FFu}});
        gradient.SetPoint(RyGraphicGradient::kFrom, from);
        gradient.SetPoint(RyGraphicGradient::kTo, to);
        gradient.SetPoint(RyGraphicGradient::kVia, via);
        graphic->SetGradient(false, gradient);
        graphic->SetEditMode(kRyGraphicEditFillGradient);
        ASSERT_EQ(graphic->GetEditMode(), kRyGraphicEditFillGradient);
    }
    std::string Handle(RyGraphicGradient::Handle which) const
    {
        RyPoint point = graphic->GetFillGradient()->GetPoint(which);
        return std::to_string(point.x) + "," + std::to_string(point.y);
    }
    // The control the graphic tool made last, on top of the card.
    RyGraphic *Made()
    {
        RyCardControlRef *controls = card->GetControls();
        RyControl *top = controls != nullptr ? controls->GetPrev()->GetControl() : nullptr;
        return top != graphic ? dynamic_cast<RyGraphic *>(top) : nullptr;
    }
    // The graphic tool set to draw graphics of the style.
    static void UseGraphicTool(uint32_t style)
    {
        static_cast<RyGraphic *>(RyTemplateGet(kRyTemplateGraphic))->SetStyle(style);
        RyCurrentTool = kRyToolGraphic;
    }

  private:
    bool m_grid = false;
    uint16_t m_handle_size = 0;
};

TEST_F(X11GraphicTools, DraggingTheOriginMovesTheGradientOrWithShiftTheOriginAlone)
{
    struct Row
    {
        bool shifted;
        const char *to, *via;
    };
    for (const Row &row : {Row{false, "80,50", "50,80"}, Row{true, "70,40", "40,70"}})
    {
        SCOPED_TRACE(row.shifted ? "with Shift" : "without Shift");
        EditGradient({40, 40}, {70, 40}, {40, 70});
        if (row.shifted) Shift(true);
        // Pressed 2 pixels off the handle's centre: the offset stays through the drag.
        ASSERT_TRUE(Drag(*graphic, 42, 41, 52, 51));
        if (row.shifted) Shift(false);
        EXPECT_EQ(Handle(RyGraphicGradient::kFrom), "50,50");
        EXPECT_EQ(Handle(RyGraphicGradient::kTo), row.to);
        EXPECT_EQ(Handle(RyGraphicGradient::kVia), row.via);
        // Far apart in time, so that no two presses make a double click.
        usleep(600000);
    }
}

TEST_F(X11GraphicTools, AQuarterTurnOfToTurnsAndScalesViaAndAPressAwayResizes)
{
    EditGradient({50, 50}, {60, 50}, {50, 60});
    ASSERT_TRUE(Drag(*graphic, 60, 50, 50, 70));
    EXPECT_EQ(Handle(RyGraphicGradient::kTo), "50,70");
    EXPECT_EQ(Handle(RyGraphicGradient::kVia), "30,50");
    usleep(600000);
    // The graphic's own bottom-right handle, away from the gradient's: the pointer tool takes
    // the press and resizes the graphic.
    ASSERT_TRUE(Drag(*graphic, 109, 69, 129, 79));
    EXPECT_EQ(graphic->GetRect().width, 120);
    EXPECT_EQ(graphic->GetRect().height, 70);
}

TEST_F(X11GraphicTools, ACurveGainsAPointPerMoveUpToThreeThousandFiveHundred)
{
    UseGraphicTool(kRyGraphicCurve);
    MoveTo(150, 100);
    Settle();
    Button(true);
    ASSERT_TRUE(PumpUntil([&] { return Made() != nullptr && Made()->IsAddingPoints(); }));
    RyGraphic *curve = Made();
    // Each move its own event, each at a new point.
    for (int i = 1; i <= 3600; i++)
    {
        XTestFakeMotionEvent(client, -1, kLeft + 150 + i % 200, kTop + 100 + i / 200, CurrentTime);
        if (i % 100 == 0) Settle();
    }
    Settle();
    EXPECT_EQ(curve->GetPoints().size(), 3500u);
    EXPECT_EQ(curve->GetPoints()[0].x, 150);
    EXPECT_EQ(curve->GetPoints()[0].y, 100);
    // The press's own point, then one per move in order.
    EXPECT_EQ(curve->GetPoints()[1].x, 151);
    EXPECT_EQ(curve->GetPoints()[3499].x, 150 + 3499 % 200);
    EXPECT_EQ(curve->GetPoints()[3499].y, 100 + 3499 / 200);
    Button(false);
    ASSERT_TRUE(PumpUntil([&] { return !curve->IsAddingPoints(); }));
}

TEST_F(X11GraphicTools, ALineDrawnWithShiftKeepsToSixteenthsOfATurn)
{
    UseGraphicTool(kRyGraphicLine);
    MoveTo(200, 150);
    Settle();
    Shift(true);
    Button(true);
    ASSERT_TRUE(PumpUntil([&] { return Made() != nullptr && Made()->IsAddingPoints(); }));
    RyGraphic *line = Made();
    const int targets[][2] = {{250, 163}, {203, 230}, {150, 145}, {220, 90}, {300, 250}};
    for (const auto &target : targets)
    {
        MoveTo(target[0], target[1]);
        Settle();
        ASSERT_EQ(line->GetPoints().size(), 2u);
        RyPoint start = line->GetPoints()[0], end = line->GetPoints()[1];
        EXPECT_EQ(start.x, 200);
        EXPECT_EQ(start.y, 150);
        double angle = std::atan2(end.y - 150.0, end.x - 200.0) * 8 / std::numbers::pi;
        EXPECT_NEAR(angle, std::round(angle), 0.05) << target[0] << "," << target[1];
        double asked = std::hypot(target[0] - 200.0, target[1] - 150.0);
        EXPECT_NEAR(std::hypot(end.x - 200.0, end.y - 150.0), asked, 1.5);
    }
    Button(false);
    ASSERT_TRUE(PumpUntil([&] { return !line->IsAddingPoints(); }));
    Shift(false);
}

TEST_F(X11GraphicTools, APolygonEndsOnADoubleClickWithoutADoubledLastPoint)
{
    UseGraphicTool(kRyGraphicPolygon);
    MoveTo(150, 100);
    Settle();
    Button(true);
    Button(false);
    ASSERT_TRUE(PumpUntil([&] { return Made() != nullptr && Made()->IsAddingPoints(); }));
    RyGraphic *polygon = Made();
    usleep(600000);
    MoveTo(250, 100);
    Button(true);
    Button(false);
    Settle();
    usleep(600000);
    // The second click of the double click ends the polygon.
    MoveTo(250, 180);
    for (int click = 0; click < 2; click++)
    {
        Button(true);
        Button(false);
    }
    ASSERT_TRUE(PumpUntil([&] { return !polygon->IsAddingPoints(); }));
    const std::vector<RyPoint> &points = polygon->GetPoints();
    ASSERT_EQ(points.size(), 3u);
    const int expected[][2] = {{150, 100}, {250, 100}, {250, 180}};
    for (size_t i = 0; i < 3; i++)
    {
        EXPECT_EQ(points[i].x, expected[i][0]) << i;
        EXPECT_EQ(points[i].y, expected[i][1]) << i;
    }
    usleep(600000);
    // A polygon that comes back to its first point ends there.
    MoveTo(20, 200);
    Button(true);
    Button(false);
    ASSERT_TRUE(PumpUntil([&] { return Made() != polygon && Made()->IsAddingPoints(); }));
    RyGraphic *closed = Made();
    for (const auto &corner : {std::pair{90, 200}, std::pair{60, 260}, std::pair{20, 200}})
    {
        usleep(600000);
        MoveTo(corner.first, corner.second);
        Button(true);
        Button(false);
        Settle();
    }
    ASSERT_TRUE(PumpUntil([&] { return !closed->IsAddingPoints(); }));
    EXPECT_EQ(closed->GetPoints().size(), 4u);
    EXPECT_EQ(closed->GetPoints().back().x, 20);
    EXPECT_EQ(closed->GetPoints().back().y, 200);
    // What was drawn by hand shows in the window as the card draws it into memory.
    RedrawWhole(400, 300);
    std::vector<uint32_t> shown, drawn;
    ASSERT_TRUE(ReadBack(window, 400, 300, shown, drawn));
    SaveScreenshot("graphic_tool_polygons", 400, 300, shown);
    EXPECT_EQ(CountDiffering(shown, drawn), 0u);
    uint32_t dark = 0;
    for (uint32_t pixel : shown)
        dark += pixel == 0 ? 1 : 0;
    EXPECT_GT(dark, 300u);
}

} // namespace
