// A group's built-in scrollbars in the mouse's path, driven through the card: a press on a
// shown bar goes to the bar, which keeps the mouse until the release while the group scrolls
// with it; a press elsewhere, or under the pointer tool, is the group's own.
#include <string>
#include <vector>

#include "group_test_support.h"
#include "objects/engine/predefined_names.h"
#include "platform/interface/screen_context.h"
#include "stack/core/engine_lists.h"

namespace
{

class GroupMouseTest : public GroupFixture
{
  protected:
    RyGroup *group = nullptr;
    TestControl *child = nullptr;
    TestScrollbar *bar = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        GroupFixture::SetUp();
        ASSERT_TRUE(RyEngineListsCreate());
        group = AddGroup();
        group->SetFlag(true, kRyGroupFlagLockLocation);
        group->SetRect({0, 0, 200, 150});
        child = AddChild(group, {0, 0, 400, 400});
        group->SetScrollbarShown(false, true);
        bar = static_cast<TestScrollbar *>(group->GetVScrollbar());
        stack->OpenWindow(kRyStackModeEditable);
        MessageLog().clear();
    }
    void TearDown() override
    {
        RyEngineListsFree();
        RyScreenContextGet().ClearTimedMessages();
        GroupFixture::TearDown();
        RyPredefinedNamesFinalize();
    }
};

TEST_F(GroupMouseTest, APressOnTheBarScrollsTheGroupUntilTheRelease)
{
    ASSERT_NE(bar, nullptr);
    int32_t scroll = group->GetVScroll();
    int16_t top = child->GetRect().y;
    EXPECT_TRUE(card->MouseMove(190, 40));
    EXPECT_TRUE(card->MouseDown(1));
    EXPECT_TRUE(bar->HasState(kRyControlStatePressed));
    EXPECT_TRUE(group->HasState(kRyControlStateVScrollbarMouse));
    EXPECT_FALSE(group->HasState(kRyControlStatePressed)) << "the press is the bar's";
    // The bar's thumb moves with the drag, off the bar as well; the group follows it.
    bar->thumb = scroll + 60;
    EXPECT_TRUE(card->MouseMove(320, 300));
    EXPECT_EQ(bar->GetLastMouseX(), 320);
    EXPECT_EQ(group->GetVScroll(), scroll + 60);
    EXPECT_EQ(child->GetRect().y, top - 60);
    EXPECT_TRUE(card->MouseUp(1, false));
    EXPECT_FALSE(bar->HasState(kRyControlStatePressed));
    EXPECT_FALSE(group->HasState(kRyControlStateVScrollbarMouse));
}

TEST_F(GroupMouseTest, APressTheBarsDoNotTakeIsTheGroups)
{
    struct Row
    {
        const char *name;
        uint32_t tool;
        int16_t x, y;
        bool selected;
    };
    const Row rows[] = {
        {"off the bar under browse", kRyToolBrowse, 50, 40, false},
        {"on the bar under the pointer tool", kRyToolPointer, 190, 40, true},
    };
    int32_t scroll = group->GetVScroll();
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyCurrentTool = row.tool;
        EXPECT_TRUE(card->MouseMove(row.x, row.y));
        EXPECT_TRUE(card->MouseDown(1));
        EXPECT_FALSE(bar->HasState(kRyControlStatePressed));
        EXPECT_FALSE(group->HasState(kRyControlStateVScrollbarMouse));
        EXPECT_EQ(group->HasState(kRyControlStateSelected), row.selected);
        EXPECT_TRUE(card->MouseUp(1, false));
        EXPECT_EQ(group->GetVScroll(), scroll);
    }
    RyCurrentTool = kRyToolBrowse;
}

} // namespace
