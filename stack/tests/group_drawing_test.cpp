// The group on the screen: what it draws and in which order, and which points and rectangles
// hit it under the browse and the pointer tool.
#include <string>
#include <vector>

#include "group_test_support.h"
#include "logging_context.h"

namespace
{

class GroupDrawingTest : public GroupFixture
{
  protected:
    void TearDown() override
    {
        RyCurrentTool = kRyToolBrowse;
        GroupFixture::TearDown();
    }
    // A group at 10, 10, 100 × 80 holding one button at 20, 20, 30 × 20.
    RyGroup *GroupWithButton(TestControl *&r_button)
    {
        RyGroup *group = AddGroup();
        group->SetFlag(true, kRyGroupFlagLockLocation);
        group->SetRect({10, 10, 100, 80});
        r_button = AddChild(group, {20, 20, 30, 20});
        return group;
    }
};

TEST_F(GroupDrawingTest, BackgroundChildrenScrollbarsThenTheBorder)
{
    TestControl *button = nullptr;
    RyGroup *group = GroupWithButton(button);
    group->SetFlag(true, kRyObjectFlagOpaque | kRyObjectFlagShowBorder);
    group->SetFlag(false, kRyObjectFlagThreeD);
    group->SetOpacity(50);
    group->Open();
    LoggingContext border;
    group->DrawBorder(border, group->GetRect(), group->GetBorderWidth());
    ASSERT_FALSE(border.log.empty());

    LoggingContext context;
    group->Draw(context, {0, 0, 60, 60}, false, false);
    std::vector<std::string> expected = {
        "save", "opacity 127", "ink 3",
        // The background fills the whole group, whatever the dirty area.
        "fill 10,10,100,80",
        // The children inside the viewport (within the border) and the dirty area; each
        // starts afresh.
        "save", "clip 12,12,48,48", "save", "opacity 255", "ink 3", "clip 20,20,30,20",
        "fill 20,20,30,20", "restore", "restore",
        // The scrollbars (none shown) within the group.
        "save", "clip 10,10,50,50", "restore", "opacity 255", "ink 3"};
    expected.insert(expected.end(), border.log.begin(), border.log.end());
    expected.push_back("restore");
    EXPECT_EQ(context.log, expected);

    // Not opaque and without a border: the children alone; drawn isolated, nothing of its own.
    group->SetFlag(false, kRyObjectFlagOpaque | kRyObjectFlagShowBorder);
    LoggingContext plain;
    group->Draw(plain, {0, 0, 200, 200}, true, false);
    EXPECT_EQ(plain.log, (std::vector<std::string>{
                             "save", "clip 10,10,100,80", "save", "opacity 255", "ink 3",
                             "clip 20,20,30,20", "fill 20,20,30,20", "restore", "restore", "save",
                             "clip 10,10,100,80", "restore", "opacity 255", "ink 3"}));
    group->Close();
}

TEST_F(GroupDrawingTest, TheGroupIsHitThroughItsChildrenOrWhenOpaque)
{
    TestControl *button = nullptr;
    RyGroup *group = GroupWithButton(button);
    struct Row
    {
        const char *name;
        bool opaque;
        bool disabled;
        int16_t x, y;
        RyObject *hit;
    };
    const Row rows[] = {
        {"a child", false, false, 25, 25, button},
        {"the background", false, false, 80, 80, nullptr},
        {"the background of an opaque group", true, false, 80, 80, group},
        {"outside", true, false, 5, 5, nullptr},
        {"disabled under browse", true, true, 25, 25, nullptr},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        group->SetFlag(row.opaque, kRyObjectFlagOpaque);
        group->SetFlag(row.disabled, kRyObjectFlagDisabled);
        EXPECT_EQ(group->FindAtPoint(row.x, row.y), row.hit);
    }
    group->SetFlag(false, kRyObjectFlagDisabled);
    // Rectangles: only the children count, never the background.
    EXPECT_TRUE(group->Intersects({15, 15, 10, 10}));
    EXPECT_FALSE(group->Intersects({70, 60, 10, 10}));
    EXPECT_FALSE(group->Intersects({200, 200, 10, 10}));
}

TEST_F(GroupDrawingTest, AnEmptyGroupIsPickedUpOnlyWithTheEditingTools)
{
    RyGroup *group = AddGroup();
    group->SetFlag(true, kRyGroupFlagLockLocation);
    group->SetRect({10, 10, 100, 80});
    EXPECT_FALSE(group->Intersects({20, 20, 5, 5}));
    stack->OpenWindow(kRyStackModeEditable);
    RyCurrentTool = kRyToolPointer;
    EXPECT_TRUE(group->Intersects({20, 20, 5, 5}));
    EXPECT_FALSE(group->Intersects({200, 200, 5, 5}));
    stack->CloseWindow();
}

TEST_F(GroupDrawingTest, AShownScrollbarIsPartOfTheGroup)
{
    TestControl *button = nullptr;
    RyGroup *group = GroupWithButton(button);
    group->SetScrollbarShown(false, true);
    group->Open();
    // The vertical scrollbar runs down the right edge, away from the button.
    EXPECT_TRUE(group->Intersects({100, 40, 5, 5}));
    group->SetScrollbarShown(false, false);
    EXPECT_FALSE(group->Intersects({100, 40, 5, 5}));
    group->Close();
}

} // namespace
