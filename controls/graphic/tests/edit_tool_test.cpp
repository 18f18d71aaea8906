// The edit tools driven by the mouse: dragging a gradient's origin moves it whole (with Shift
// alone), a quarter turn of "to" turns and scales "via" (with Shift "via" stays), overlapping
// handles pick "via", a closed polygon's shared point moves both its ends, a press away from
// the handles goes to the graphic, and a gradient tool ends with its gradient.
#include "controls/graphic/tests/graphic_test_support.h"
#include "platform/interface/screen_context.h"
#include "script/property_ids.h"
#include "stack/window/engine_view.h"

namespace
{

class ModifierScreen : public RyScreenContext
{
  public:
    uint16_t modifiers = 0;
    uint16_t GetModifierState() override { return modifiers; }
};

constexpr uint16_t kShift = 1;

class EditToolTest : public GraphicFixture
{
  protected:
    ModifierScreen screen;

    void SetUp() override
    {
        GraphicFixture::SetUp();
        RyScreenContextSet(&screen);
        // Tools other than browse are in effect only in an editable window.
        stack->OpenWindow(kRyStackModeEditable);
        RyCurrentTool = kRyToolPointer;
        RySelectionHandleSize = 8;
    }
    void TearDown() override
    {
        RyCurrentTool = kRyToolBrowse;
        RyScreenContextSet(nullptr);
        GraphicFixture::TearDown();
    }
    // A fill gradient with from, to and via where the test puts them, in its edit mode.
    void EditGradient(const char *from, const char *to, const char *via)
    {
        ASSERT_TRUE(Write(*graphic, kRyPropertyFillGradient, from, false, "from"));
        ASSERT_TRUE(Write(*graphic, kRyPropertyFillGradient, to, false, "to"));
        ASSERT_TRUE(Write(*graphic, kRyPropertyFillGradient, via, false, "via"));
        ASSERT_TRUE(Write(*graphic, kRyPropertyEditMode, "fillgradient"));
        ASSERT_EQ(Read(*graphic, kRyPropertyEditMode), "fillgradient");
    }
    std::string Point(const char *key)
    {
        return Read(*graphic, kRyPropertyFillGradient, false, key);
    }
    void Drag(int16_t x0, int16_t y0, int16_t x1, int16_t y1)
    {
        (void)graphic->MouseMove(x0, y0);
        ASSERT_TRUE(graphic->MouseDown(1));
        ASSERT_TRUE(graphic->MouseMove(x1, y1));
        ASSERT_TRUE(graphic->MouseUp(1, false));
    }
};

TEST_F(EditToolTest, DraggingTheOriginMovesTheGradientOrWithShiftTheOriginAlone)
{
    struct Row
    {
        uint32_t tool;
        uint16_t modifiers;
        const char *to;
        const char *via;
    };
    // Under the browse tool the press reaches the tool once no script has taken it.
    for (const Row &row :
         {Row{kRyToolPointer, 0, "80,50", "50,80"}, Row{kRyToolPointer, kShift, "70,40", "40,70"},
          Row{kRyToolBrowse, 0, "80,50", "50,80"}})
    {
        RyCurrentTool = row.tool;
        EditGradient("40,40", "70,40", "40,70");
        screen.modifiers = row.modifiers;
        // Pressed 2 pixels off the handle's centre: the offset stays through the drag.
        Drag(42, 41, 52, 51);
        EXPECT_EQ(Point("from"), "50,50") << row.modifiers;
        EXPECT_EQ(Point("to"), row.to) << row.modifiers;
        EXPECT_EQ(Point("via"), row.via) << row.modifiers;
        screen.modifiers = 0;
    }
}

TEST_F(EditToolTest, AQuarterTurnOfToTurnsAndScalesVia)
{
    struct Row
    {
        uint16_t modifiers;
        const char *via;
    };
    for (const Row &row : {Row{0, "30,50"}, Row{kShift, "50,60"}})
    {
        EditGradient("50,50", "60,50", "50,60");
        screen.modifiers = row.modifiers;
        // To goes from 10 right of from to 20 below it: via turns with it and doubles.
        Drag(60, 50, 50, 70);
        EXPECT_EQ(Point("to"), "50,70") << row.modifiers;
        EXPECT_EQ(Point("via"), row.via) << row.modifiers;
        screen.modifiers = 0;
    }
}

TEST(GradientTurnTest, HoldsForSpansWhoseProductsPassThirtyTwoBits)
{
    struct Row
    {
        RyPoint from, to, via, new_to, turned;
    };
    const Row rows[] = {
        // A quarter turn over 30,000 pixels: the products reach 2.7e13.
        {{0, 0}, {30000, 0}, {0, 30000}, {0, 30000}, {-30000, 0}},
        // Half the length the other way round: via comes half as far, mirrored.
        {{0, 0}, {30000, 0}, {0, 30000}, {-15000, 0}, {0, -15000}},
        // To on from: nothing to turn by, via stays.
        {{5, 5}, {5, 5}, {9, 9}, {20, 20}, {9, 9}},
    };
    for (const Row &row : rows)
    {
        RyPoint turned = RyGradientEditTool::TurnVia(row.from, row.to, row.via, row.new_to);
        EXPECT_EQ(turned.x, row.turned.x) << row.new_to.x << "," << row.new_to.y;
        EXPECT_EQ(turned.y, row.turned.y) << row.new_to.x << "," << row.new_to.y;
    }
}

TEST_F(EditToolTest, OverlappingHandlesPickVia)
{
    EditGradient("40,40", "80,40", "43,42");
    EXPECT_EQ(graphic->GetEditTool()->HitHandle(41, 41), 2);
    EXPECT_EQ(graphic->GetEditTool()->HitHandle(37, 37), 0);
    EXPECT_EQ(graphic->GetEditTool()->HitHandle(60, 60), -1);
    Drag(41, 41, 51, 51);
    EXPECT_EQ(Point("from"), "40,40");
    EXPECT_EQ(Point("via"), "53,52");
}

TEST_F(EditToolTest, AClosedPolygonsSharedPointMovesBothEnds)
{
    ASSERT_TRUE(Write(*graphic, kRyPropertyStyle, "polygon"));
    ASSERT_TRUE(Write(*graphic, kRyPropertyPoints, "20,20\n80,20\n50,70\n20,20"));
    ASSERT_TRUE(Write(*graphic, kRyPropertyEditMode, "polygon"));
    Drag(20, 20, 30, 25);
    EXPECT_EQ(Read(*graphic, kRyPropertyPoints), "30,25\n80,20\n50,70\n30,25");
    // An inner point moves alone, and the rectangle follows.
    Drag(80, 20, 90, 20);
    EXPECT_EQ(Read(*graphic, kRyPropertyPoints), "30,25\n90,20\n50,70\n30,25");
    EXPECT_EQ(Box(graphic->GetContentRect(graphic->GetRect())), Box({30, 20, 60, 50}));
}

TEST_F(EditToolTest, APressAwayFromTheHandlesGoesToTheGraphic)
{
    EditGradient("40,40", "70,40", "40,70");
    // On the graphic's own bottom right resize handle, away from the gradient's handles.
    (void)graphic->MouseMove(109, 69);
    graphic->SetLastMouse(109, 69);
    ASSERT_TRUE(graphic->MouseDown(1));
    // The pointer took the press and resizes the graphic; the tool has no drag.
    const uint32_t corner = kRyControlStateResizeRight | kRyControlStateResizeBottom;
    EXPECT_EQ(graphic->GetState() & kRyControlStateResizing, corner);
    EXPECT_FALSE(graphic->GetEditTool()->MouseUp(109, 69, 1));
    ASSERT_TRUE(graphic->MouseUp(1, false));
    EXPECT_EQ(Point("from"), "40,40");
}

TEST_F(EditToolTest, AGradientToolEndsWithItsGradient)
{
    struct Row
    {
        const char *name;
        uint32_t property;
        const char *value;
    };
    const Row rows[] = {{"a background colour", kRyPropertyBackColor, "red"},
                        {"a background pattern", kRyPropertyBackPattern, "4"},
                        {"an empty gradient", kRyPropertyFillGradient, ""}};
    for (const Row &row : rows)
    {
        EditGradient("40,40", "70,40", "40,70");
        ASSERT_TRUE(Write(*graphic, row.property, row.value)) << row.name;
        EXPECT_EQ(Read(*graphic, kRyPropertyEditMode), "none") << row.name;
        EXPECT_EQ(graphic->GetEditTool(), nullptr) << row.name;
    }
    // Without its gradient the mode does not start; the stroke's colour leaves the fill's.
    ASSERT_TRUE(Write(*graphic, kRyPropertyEditMode, "strokegradient"));
    EXPECT_EQ(Read(*graphic, kRyPropertyEditMode), "none");
    EditGradient("40,40", "70,40", "40,70");
    ASSERT_TRUE(Write(*graphic, kRyPropertyForeColor, "red"));
    EXPECT_EQ(Read(*graphic, kRyPropertyEditMode), "fillgradient");
}

} // namespace
