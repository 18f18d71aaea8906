// The built-in scrollbars' share of the mouse: a pressed bar keeps every move until the release,
// a move over a bar counts under the browse tool, and the owner reads its scroll position back
// after each event a bar takes.
#include <string>
#include <vector>

#include "stack_test_support.h"

namespace
{

class ScrolledControl : public TestControl
{
  public:
    int reads = 0;
    void ReadScrollbars() override { reads++; }
};

class ControlScrollbarsTest : public StackFixture
{
  protected:
    ScrolledControl *owner = nullptr;
    TestControl horizontal;
    TestControl vertical;

    void SetUp() override
    {
        StackFixture::SetUp();
        owner = new ScrolledControl;
        owner->SetId(stack->NextObjectId());
        card->AttachControl(owner, nullptr);
        owner->SetRect({10, 10, 100, 100});
        horizontal.SetRect({10, 94, 84, 16});
        vertical.SetRect({94, 10, 16, 84});
        MessageLog().clear();
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> log = MessageLog();
        MessageLog().clear();
        return log;
    }
};

using Log = std::vector<std::string>;

TEST_F(ControlScrollbarsTest, APressedBarKeepsTheMouseUntilTheRelease)
{
    ASSERT_TRUE(owner->ScrollbarMouseMove(100, 50, &horizontal, &vertical));
    EXPECT_EQ(owner->GetLastMouseX(), 100);
    EXPECT_EQ(owner->reads, 0) << "a move over a bar scrolls nothing";
    ASSERT_TRUE(owner->ScrollbarMouseDown(1, &horizontal, &vertical));
    EXPECT_TRUE(owner->HasState(kRyControlStateVScrollbarMouse));
    EXPECT_FALSE(owner->HasState(kRyControlStateHScrollbarMouse));
    EXPECT_TRUE(vertical.HasState(kRyControlStatePressed));
    EXPECT_EQ(vertical.GetLastMouseY(), 50);
    EXPECT_EQ(owner->reads, 1);
    Take();
    // Far off the bar, the move still goes to it.
    EXPECT_TRUE(owner->ScrollbarMouseMove(300, 300, &horizontal, &vertical));
    EXPECT_EQ(vertical.GetLastMouseX(), 300);
    EXPECT_EQ(owner->reads, 2);
    EXPECT_EQ(Take(), (Log{"mouseMove 300 300"})) << "the owner tells its script";
    EXPECT_TRUE(owner->ScrollbarMouseUp(1, &horizontal, &vertical));
    EXPECT_FALSE(owner->HasState(kRyControlStateVScrollbarMouse));
    EXPECT_FALSE(vertical.HasState(kRyControlStatePressed));
    EXPECT_EQ(owner->reads, 3);
    EXPECT_FALSE(owner->ScrollbarMouseUp(1, &horizontal, &vertical)) << "no bar has the mouse";
    EXPECT_FALSE(owner->ScrollbarMouseMove(300, 300, &horizontal, &vertical));
}

TEST_F(ControlScrollbarsTest, APressOrDoubleClickOffTheBarsIsNotTheirs)
{
    ASSERT_FALSE(owner->ScrollbarMouseMove(50, 50, &horizontal, &vertical));
    owner->MouseMove(50, 50);
    EXPECT_FALSE(owner->ScrollbarMouseDown(1, &horizontal, &vertical));
    EXPECT_FALSE(owner->ScrollbarDoubleDown(1, &horizontal, &vertical));
    EXPECT_EQ(owner->reads, 0);
    // A double click on the horizontal bar goes to it, down and up.
    ASSERT_TRUE(owner->ScrollbarMouseMove(20, 100, &horizontal, &vertical));
    EXPECT_TRUE(owner->ScrollbarDoubleDown(1, &horizontal, &vertical));
    EXPECT_TRUE(owner->HasState(kRyControlStateHScrollbarMouse));
    EXPECT_TRUE(owner->ScrollbarDoubleUp(1, &horizontal, &vertical));
    EXPECT_FALSE(owner->HasState(kRyControlStateHScrollbarMouse));
    EXPECT_EQ(owner->reads, 2);
}

TEST_F(ControlScrollbarsTest, AMoveOverABarCountsOnlyUnderTheBrowseTool)
{
    // Under the pointer tool only in an editable window.
    stack->OpenWindow(kRyStackModeEditable);
    owner->ChangeState(true, kRyControlStateSelected);
    EXPECT_FALSE(owner->ScrollbarMouseMove(100, 50, &horizontal, &vertical)) << "selected";
    owner->ChangeState(false, kRyControlStateSelected);
    RyCurrentTool = kRyToolPointer;
    EXPECT_FALSE(owner->ScrollbarMouseMove(100, 50, &horizontal, &vertical));
    // Both bars are told the mouse left them.
    EXPECT_EQ(horizontal.GetLastMouseX(), 9);
    EXPECT_EQ(vertical.GetLastMouseY(), 9);
    RyCurrentTool = kRyToolBrowse;
    EXPECT_EQ(Take(), Log{});
    stack->CloseWindow();
}

} // namespace
