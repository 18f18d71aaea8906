// Resizing a control with the pointer: which handle a point hits and the grab offsets it
// records, each step of a drag with the grid, Shift, Alt and "centered", an edge dragged past
// the opposite one turning the control over, an owning group following, and the grab command's
// release.
#include <string>
#include <vector>

#include "group_test_support.h"
#include "objects/appearance/geometry.h"
#include "platform/interface/screen_context.h"

namespace
{

// A screen whose modifier keys the test sets.
class ModifierScreen : public RyScreenContext
{
  public:
    uint16_t modifiers = 0;
    uint16_t GetModifierState() override { return modifiers; }
};

class FlippingControl : public TestControl
{
  public:
    int horizontal = 0;
    int vertical = 0;
    void FlipHorizontally() override { horizontal++; }
    void FlipVertically() override { vertical++; }
};

class ControlResizeTest : public GroupFixture
{
  protected:
    FlippingControl *control = nullptr;
    ModifierScreen screen;
    bool grid = false;
    uint16_t grid_size = 0;

    void SetUp() override
    {
        GroupFixture::SetUp();
        grid = RyGrid;
        grid_size = RyGridSize;
        RyGrid = false;
        RyScreenContextSet(&screen);
        control = new FlippingControl;
        control->SetId(stack->NextObjectId());
        card->AttachControl(control, nullptr);
        control->SetRect({100, 100, 40, 20});
        MessageLog().clear();
    }
    void TearDown() override
    {
        RyScreenContextSet(nullptr);
        RyGrid = grid;
        RyGridSize = grid_size;
        GroupFixture::TearDown();
    }
};

TEST_F(ControlResizeTest, AHandleGivesItsEdgesAndTheGrabOffsets)
{
    struct Row
    {
        const char *name;
        RyRectangle rect;
        int16_t x, y;
        uint16_t edges;
        int16_t grab_x, grab_y;
    };
    // Handles of {100, 100, 40, 20} at columns 96, 116, 136 and rows 96, 106, 116, each 8
    // square and hit one pixel larger.
    const Row rows[] = {
        {"top-left", {100, 100, 40, 20}, 97, 97, 0x500, -3, -3},
        {"top-middle", {100, 100, 40, 20}, 117, 98, 0x400, 0, -2},
        {"middle-left, on the grown pixel", {100, 100, 40, 20}, 95, 108, 0x100, -5, 0},
        {"middle-right", {100, 100, 40, 20}, 143, 110, 0x200, -3, 0},
        {"bottom-middle", {100, 100, 40, 20}, 120, 124, 0x800, 0, -4},
        {"bottom-right", {100, 100, 40, 20}, 138, 118, 0xA00, 2, 2},
        {"the middle of the control", {100, 100, 40, 20}, 120, 110, 0, 0, 0},
        {"outside every handle", {100, 100, 40, 20}, 94, 94, 0, 0, 0},
        {"a small control: the bottom-right handle wins", {100, 100, 4, 4}, 102, 102, 0xA00, 2, 2},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        control->SetRect(row.rect);
        RyGrabOffsetX = RyGrabOffsetY = 0;
        EXPECT_EQ(control->HitSelectionHandle(row.x, row.y), row.edges);
        EXPECT_EQ(RyGrabOffsetX, row.grab_x);
        EXPECT_EQ(RyGrabOffsetY, row.grab_y);
    }
    control->SetRect({100, 100, 40, 20});
    control->SetFlags(control->GetFlags() | kRyObjectFlagLockLocation);
    EXPECT_EQ(control->HitSelectionHandle(97, 97), 0) << "a locked location has no handles";
}

TEST_F(ControlResizeTest, EachStepMovesTheDraggedEdges)
{
    struct Row
    {
        const char *name;
        uint32_t edges;
        int16_t x, y;
        uint16_t modifiers;
        bool centered;
        const char *rect;
    };
    const Row rows[] = {
        {"right", 0x200, 150, 0, 0, false, "100,100,50,20"},
        {"left", 0x100, 90, 0, 0, false, "90,100,50,20"},
        {"left up to the right edge only", 0x100, 140, 0, 0, false, "140,100,0,20"},
        {"bottom", 0x800, 0, 130, 0, false, "100,100,40,30"},
        {"top", 0x400, 0, 110, 0, false, "100,110,40,10"},
        {"bottom-right", 0xA00, 180, 160, 0, false, "100,100,80,60"},
        {"centered right: the left edge moves the other way", 0x200, 150, 0, 0, true,
         "90,100,60,20"},
        {"centered left: the right edge moves the other way", 0x100, 90, 0, 0, true,
         "90,100,60,20"},
        {"centered bottom", 0x800, 0, 125, 0, true, "100,95,40,30"},
        {"Shift keeps the proportions: the height gives", 0xA00, 180, 160, 1, false,
         "100,100,80,40"},
        {"Shift keeps the proportions: the width gives", 0xA00, 180, 120, 1, false,
         "100,100,40,20"},
        {"Shift from the top-left edges", 0x500, 20, 40, 1, false, "20,60,120,60"},
        {"Alt makes a square of the smaller side", 0xA00, 180, 130, 4, false, "100,100,30,30"},
        {"Alt from the left moves the left edge", 0x500, 20, 90, 4, false, "110,90,30,30"},
        {"Shift wins over Alt", 0xA00, 180, 160, 5, false, "100,100,80,40"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        control->SetRect({100, 100, 40, 20});
        control->ChangeState(false, kRyControlStateResizing);
        control->ChangeState(true, row.edges);
        RyGrabOffsetX = RyGrabOffsetY = 0;
        RyResizeRatio = 0.5;
        screen.modifiers = row.modifiers;
        RyCentered = row.centered;
        control->Resize(row.x, row.y);
        EXPECT_EQ(Show(control->GetRect()), row.rect);
        EXPECT_EQ(control->GetLastMouseX(), row.x);
        EXPECT_EQ(control->GetLastMouseY(), row.y);
        EXPECT_EQ(control->horizontal + control->vertical, 0);
    }
}

TEST_F(ControlResizeTest, TheGridAndTheGrabOffsetPlaceTheEdge)
{
    control->ChangeState(true, kRyControlStateResizeRight);
    RyGrabOffsetX = 3;
    control->Resize(147, 0);
    EXPECT_EQ(Show(control->GetRect()), "100,100,50,20") << "the edge keeps its distance";
    RyGrid = true;
    RyGridSize = 4;
    RyGrabOffsetX = 0;
    control->Resize(151, 0);
    EXPECT_EQ(Show(control->GetRect()), "100,100,52,20") << "151 snaps to 152";
}

TEST_F(ControlResizeTest, AnEdgeDraggedPastTheOtherTurnsTheControlOver)
{
    control->ChangeState(true, kRyControlStateResizeRight | kRyControlStateResizeBottom);
    control->Resize(80, 130);
    EXPECT_EQ(Show(control->GetRect()), "100,100,0,30");
    EXPECT_EQ(control->horizontal, 1);
    EXPECT_EQ(control->vertical, 0);
    EXPECT_TRUE(control->HasState(kRyControlStateResizeLeft));
    EXPECT_FALSE(control->HasState(kRyControlStateResizeRight));
    // The left edge now follows the mouse.
    control->Resize(70, 90);
    EXPECT_EQ(Show(control->GetRect()), "70,100,30,0");
    EXPECT_EQ(control->horizontal, 1);
    EXPECT_EQ(control->vertical, 1);
    EXPECT_TRUE(control->HasState(kRyControlStateResizeTop));
    // And back over the right edge, which it takes up again.
    control->Resize(120, 80);
    EXPECT_EQ(Show(control->GetRect()), "100,80,0,20");
    EXPECT_EQ(control->horizontal, 2);
    EXPECT_TRUE(control->HasState(kRyControlStateResizeRight));
}

TEST_F(ControlResizeTest, AResizingControlTakesTheMoveAndTellsItsScript)
{
    control->ChangeState(true, kRyControlStateResizeRight);
    RyCurrentTool = kRyToolPointer;
    EXPECT_TRUE(control->MouseMove(300, 5));
    EXPECT_EQ(Show(control->GetRect()), "100,100,200,20");
    EXPECT_EQ(MessageLog(), (std::vector<std::string>{"mouseMove 300 5"}));
    RyCurrentTool = kRyToolBrowse;
}

TEST_F(ControlResizeTest, AnOwningGroupFollowsTheResize)
{
    RyGroup *group = AddGroup();
    TestControl *child = AddChild(group, {10, 10, 20, 20});
    (void)group->ComputeRect(false);
    RyRectangle before = group->GetRect();
    child->ChangeState(true, kRyControlStateResizeRight);
    child->Resize(100, 0);
    EXPECT_EQ(child->GetRect().width, 90);
    EXPECT_GT(group->GetRect().x + group->GetRect().width, before.x + before.width);
    EXPECT_GE(group->GetRect().x + group->GetRect().width, 100);

    group->SetGroupFlag(true, kRyGroupLockUpdates);
    before = group->GetRect();
    child->Resize(200, 0);
    EXPECT_EQ(Show(group->GetRect()), Show(before)) << "lockUpdates keeps the group as it is";
}

TEST_F(ControlResizeTest, ReleasingAGrabbedControlEndsTheGrabWithMouseUp)
{
    for (uint32_t button : {1u, 3u})
    {
        SCOPED_TRACE(button);
        control->MouseEnter();
        EXPECT_TRUE(control->MouseMove(105, 105));
        control->ChangeState(true, kRyControlStatePressed);
        control->BeginGrab();
        ASSERT_TRUE(control->HasState(kRyControlStateGrabbed));
        EXPECT_TRUE(control->MouseMove(205, 155));
        MessageLog().clear();
        EXPECT_TRUE(control->MouseUp(button, false));
        EXPECT_FALSE(control->HasState(kRyControlStateGrabbed | kRyControlStatePressed));
        EXPECT_EQ(MessageLog(), (std::vector<std::string>{"mouseUp " + std::to_string(button)}));
        EXPECT_EQ(Show(control->GetRect()), "200,150,40,20");
        control->SetRect({100, 100, 40, 20});
        RyControl::ReleaseMouseControl();
    }
}

} // namespace
