// The mouse through nested groups: each group keeps the child under the mouse, which hears its
// enter and leave as the mouse crosses from one child to another at any depth; a press and its
// release reach that child, with the radio behaviour applied around the release; a child that
// its own handler deletes ends the walk; the pointer tool picks up the group as one control.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "group_test_support.h"
#include "objects/engine/predefined_names.h"
#include "platform/interface/screen_context.h"
#include "stack/control/button_control.h"
#include "stack/core/engine_lists.h"

namespace
{

using Lines = std::vector<std::string>;

// A radio-style (or other) button that logs its messages under its name, keeps a hilite per
// card and may act on a message.
class NamedButton : public RyButtonControl
{
  public:
    std::string name;
    std::map<uint32_t, bool> hilites;
    std::function<void(const std::string &)> on_message;
    RyExecStatus answer = kRyExecStatusNormal;

    NamedButton(const char *button_name, uint32_t style) : name(button_name)
    {
        SetFlags((GetFlags() & ~kRyButtonStyleMask) | style);
    }
    RyStringRef GetText() const override { return kRyEmptyString; }
    void SetText(RyStringRef) override {}
    bool GetHiliteForCard(uint32_t part) const override
    {
        auto found = hilites.find(part);
        return found != hilites.end() && found->second;
    }
    bool SetHiliteForCard(uint32_t part, bool hilite) override
    {
        hilites[part] = hilite;
        return true;
    }
    void Draw(RyContext &, const RyRectangle &, bool, bool) override {}
    RyExecStatus HandleMessage(RyHandlerKind, RyNameRef message, RyParameter *parameters,
                               RyObject *) override
    {
        std::string line = LogLine(message, parameters);
        if (line.rfind("mouseMove", 0) != 0) MessageLog().push_back(name + " " + line);
        if (on_message) on_message(line);
        return answer;
    }
};

class GroupInputTest : public GroupFixture
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        GroupFixture::SetUp();
        ASSERT_TRUE(RyEngineListsCreate());
    }
    void TearDown() override
    {
        stack->CloseWindow();
        RyEngineListsFree();
        RyScreenContextGet().ClearTimedMessages();
        GroupFixture::TearDown();
        RyDeletionPoolDrainCurrent();
        RyPredefinedNamesFinalize();
    }
    NamedButton *Button(RyGroup *group, const char *name, RyRectangle rect,
                        uint32_t style = kRyButtonStyleRadio)
    {
        auto *button = new NamedButton(name, style);
        button->SetId(stack->NextObjectId());
        button->SetRect(rect);
        group->AppendControl(button);
        return button;
    }
    void Open()
    {
        stack->OpenWindow(kRyStackModeTopLevel);
        MessageLog().clear();
    }
    void Click(int16_t x, int16_t y)
    {
        (void)card->MouseMove(x, y);
        (void)card->MouseDown(1);
        (void)card->MouseUp(1, false);
    }
};

TEST_F(GroupInputTest, AMoveAcrossNestedGroupsEntersAndLeavesEachChild)
{
    RyGroup *outer = AddGroup();
    NamedButton *p = Button(outer, "P", {10, 10, 20, 20});
    RyGroup *inner = AddNestedGroup(outer);
    (void)Button(inner, "Q", {50, 10, 20, 20});
    (void)Button(inner, "R", {80, 10, 20, 20});
    Open();
    struct Step
    {
        int16_t x, y;
        Lines heard;
    };
    // The engine has one mouse control: the child entered at any depth makes the one before
    // hear its leave first.
    const Step steps[] = {
        {15, 15, {"P mouseEnter"}},
        {55, 15, {"P mouseLeave", "Q mouseEnter"}},
        {85, 15, {"Q mouseLeave", "R mouseEnter"}},
        {15, 15, {"R mouseLeave", "P mouseEnter"}},
        {300, 300, {"P mouseLeave", "root mouseMove 300 300"}},
    };
    for (const Step &step : steps)
    {
        MessageLog().clear();
        (void)card->MouseMove(step.x, step.y);
        EXPECT_EQ(MessageLog(), step.heard) << step.x;
    }
    EXPECT_EQ(card->GetMouseControl(), nullptr);
    EXPECT_EQ(outer->GetMouseControl(), nullptr);
    (void)p;
}

TEST_F(GroupInputTest, RadioBehaviourHoldsBeforeAndAfterTheChildsMouseUp)
{
    RyGroup *group = AddGroup();
    group->SetFlag(true, kRyGroupFlagRadioBehavior);
    NamedButton *first = Button(group, "first", {10, 10, 20, 20});
    NamedButton *second = Button(group, "second", {40, 10, 20, 20});
    NamedButton *check = Button(group, "check", {70, 10, 20, 20}, kRyButtonStyleCheckbox);
    first->hilites[0] = true;
    check->hilites[0] = true;
    bool first_at_mouse_up = true;
    second->on_message = [&](const std::string &line)
    {
        if (line != "mouseUp 1") return;
        // Seen by the handler: the others are off already. The handler turns the first on.
        first_at_mouse_up = first->hilites[0];
        first->hilites[0] = true;
        second->hilites[0] = true;
    };
    Open();
    Click(45, 15);
    EXPECT_EQ(MessageLog(), (Lines{"second mouseEnter", "second mouseDown 1", "second mouseUp 1"}));
    EXPECT_FALSE(first_at_mouse_up);
    EXPECT_FALSE(first->hilites[0]) << "turned off again after the handler";
    EXPECT_TRUE(second->hilites[0]);
    EXPECT_TRUE(check->hilites[0]) << "other styles are left alone";

    // Without radio behaviour nothing changes.
    group->SetFlag(false, kRyGroupFlagRadioBehavior);
    second->on_message = nullptr;
    first->hilites[0] = true;
    Click(45, 15);
    EXPECT_TRUE(first->hilites[0]);
}

TEST_F(GroupInputTest, AChildDeletedByItsOwnHandlerEndsTheWalk)
{
    const char *messages[] = {"mouseEnter", "mouseDown 1", "mouseUp 1", "mouseLeave"};
    for (const char *doomed_on : messages)
    {
        SCOPED_TRACE(doomed_on);
        RyGroup *group = AddGroup();
        NamedButton *doomed = Button(group, "doomed", {10, 10, 20, 20});
        NamedButton *sibling = Button(group, "sibling", {10, 40, 20, 20});
        std::string trigger = doomed_on;
        bool deleted = false;
        doomed->on_message = [doomed, trigger, &deleted](const std::string &line)
        {
            if (deleted || line != trigger) return;
            deleted = true;
            ASSERT_TRUE(doomed->Delete(false));
            doomed->ScheduleDeletion(false);
        };
        if (stack->GetWindowOpenings() == 0) Open();
        Click(15, 15);
        (void)card->MouseMove(15, 45);
        (void)card->MouseMove(300, 300);
        RyDeletionPoolDrainCurrent();
        EXPECT_TRUE(deleted);
        EXPECT_TRUE(card->CheckInvariants());
        EXPECT_NE(group->GetMouseControl(), static_cast<RyControl *>(sibling));
        // The next row starts on an empty card.
        ASSERT_TRUE(group->Delete(false));
        group->ScheduleDeletion(false);
        RyDeletionPoolDrainCurrent();
    }
}

TEST_F(GroupInputTest, ThePointerToolPicksUpTheGroupUnlessItsChildrenAreSelectable)
{
    RyGroup *group = AddGroup();
    NamedButton *child = Button(group, "child", {10, 10, 20, 20});
    // Passed, so that the pointer acts on the press.
    child->answer = kRyExecStatusNotHandled;
    // Tools other than browse are in effect only in an editable window.
    stack->OpenWindow(kRyStackModeEditable);
    RyCurrentTool = kRyToolPointer;
    struct Row
    {
        bool engine_selects_grouped;
        bool group_selects_grouped;
        RyControl *selected;
    };
    const Row rows[] = {
        {false, true, group},
        {true, false, group},
        {true, true, child},
    };
    for (const Row &row : rows)
    {
        RySelectGroupedControls = row.engine_selects_grouped;
        group->SetFlag(!row.group_selects_grouped, kRyGroupFlagNotSelectGrouped);
        RySelection->Clear(false);
        Click(15, 15);
        EXPECT_EQ(RySelection->Count(), 1u);
        EXPECT_TRUE(row.selected->HasState(kRyControlStateSelected))
            << row.engine_selects_grouped << row.group_selects_grouped;
        (void)card->MouseMove(300, 300);
    }
    RySelectGroupedControls = false;
    RyCurrentTool = kRyToolBrowse;
}

} // namespace
