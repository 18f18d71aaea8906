// The keyboard focus walk of an open card: Tab goes up (or down) from the focused control and
// wraps, a group passes the walk into its children, a tab group is one stop whose arrows cycle
// among its children, the focus claimed for a nested control reaches it through its groups, and
// a card that regains the focus gives it back to the control that had it.
#include <functional>
#include <string>
#include <vector>

#include "group_test_support.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/predefined_names.h"
#include "stack/core/object_messages.h"

namespace
{

using Lines = std::vector<std::string>;

// A control that logs its messages under its name and may act on one.
class NamedControl : public TestControl
{
  public:
    std::string name;
    std::function<void(const std::string &)> on_message;

    RyExecStatus HandleMessage(RyHandlerKind, RyNameRef message, RyParameter *parameters,
                               RyObject *) override
    {
        std::string line = LogLine(message, parameters);
        MessageLog().push_back(name + " " + line);
        if (on_message) on_message(line);
        return kRyExecStatusNormal;
    }
};

class FocusWalkTest : public GroupFixture
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        GroupFixture::SetUp();
    }
    void TearDown() override
    {
        stack->CloseWindow();
        GroupFixture::TearDown();
        RyPredefinedNamesFinalize();
    }
    NamedControl *Make(const char *name, bool traversal = true)
    {
        auto *control = new NamedControl;
        control->name = name;
        control->SetId(stack->NextObjectId());
        control->SetRect({0, 0, 10, 10});
        control->SetFlag(traversal, kRyObjectFlagTraversalOn);
        return control;
    }
    NamedControl *OnCard(const char *name, bool traversal = true)
    {
        NamedControl *control = Make(name, traversal);
        card->AttachControl(control, nullptr);
        return control;
    }
    NamedControl *InGroup(RyGroup *group, const char *name)
    {
        NamedControl *control = Make(name);
        group->AppendControl(control);
        return control;
    }
    RyGroup *Group(bool tab_group)
    {
        RyGroup *group = AddGroup();
        group->SetFlag(true, kRyObjectFlagTraversalOn);
        group->SetFlag(tab_group, kRyGroupFlagTabGroupBehavior);
        return group;
    }
    void Open()
    {
        stack->OpenWindow(kRyStackModeTopLevel);
        MessageLog().clear();
    }
    std::string Focused()
    {
        auto *control = dynamic_cast<NamedControl *>(card->GetFocusedControl());
        return control != nullptr ? control->name : "none";
    }
    // The controls that hold the focus bit, by name.
    static Lines Holding(std::initializer_list<NamedControl *> controls)
    {
        Lines lines;
        for (NamedControl *control : controls)
            if (control->HasState(kRyControlStateFocused)) lines.push_back(control->name);
        return lines;
    }
};

// A Tab whose "tabKey" nobody takes moves the focus, backwards with Shift, wrapping.
TEST_F(FocusWalkTest, AnUntakenTabKeyMovesTheFocus)
{
    (void)OnCard("A");
    (void)OnCard("B");
    (void)OnCard("C");
    Open();
    card->KeyFocusOut();
    Lines seen;
    for (uint16_t modifiers : {0, 0, 0, 0, 1, 1})
    {
        RyInputState.modifiers = modifiers;
        EXPECT_TRUE(RyObjectSendKeyDown(*card, "", 0xFF09));
        seen.push_back(Focused());
    }
    RyInputState.modifiers = 0;
    EXPECT_EQ(seen, (Lines{"A", "B", "C", "A", "C", "B"}));
}

// The stack's own walk moves nothing in a closed stack, one that cannot be modified or under a
// tool other than browse; otherwise it is the card's, either way.
TEST_F(FocusWalkTest, TheStacksWalkNeedsAnOpenModifiableStackUnderBrowse)
{
    (void)OnCard("A");
    (void)OnCard("B");
    struct Row
    {
        const char *name;
        bool open, cant_modify;
        uint32_t tool;
        bool forward;
        const char *focused;
    } rows[] = {
        {"closed", false, false, kRyToolBrowse, true, "none"},
        {"cannot be modified", true, true, kRyToolBrowse, true, "none"},
        {"the pointer tool", true, false, kRyToolPointer, true, "none"},
        {"forwards", true, false, kRyToolBrowse, true, "A"},
        {"backwards", true, false, kRyToolBrowse, false, "B"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Tools other than browse act only in an editable window.
        if (row.open) stack->OpenWindow(kRyStackModeEditable);
        card->KeyFocusOut();
        card->SetFocusedControl(nullptr);
        stack->SetFlag(row.cant_modify, kRyStackFlagCantModify);
        RyCurrentTool = row.tool;
        bool taken = row.forward ? stack->CanFocusForward(true) : stack->CanFocusBackward(true);
        EXPECT_EQ(taken, std::string(row.focused) != "none");
        EXPECT_EQ(Focused(), row.focused);
        stack->SetFlag(false, kRyStackFlagCantModify);
        RyCurrentTool = kRyToolBrowse;
        stack->CloseWindow();
    }
}

TEST_F(FocusWalkTest, TabWrapsAtBothEndsAndPassesThroughAGroup)
{
    NamedControl *a = OnCard("A");
    RyGroup *group = Group(false);
    NamedControl *x = InGroup(group, "X");
    NamedControl *y = InGroup(group, "Y");
    (void)OnCard("off", false);
    NamedControl *b = OnCard("B");
    Open();
    struct Row
    {
        bool forward;
        Lines order;
    };
    const Row rows[] = {
        {true, {"A", "X", "Y", "B", "A", "X"}},
        {false, {"B", "Y", "X", "A", "B", "Y"}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.forward ? "forward" : "backward");
        // Each direction starts from nothing focused.
        card->KeyFocusOut();
        Lines seen;
        for (size_t i = 0; i < row.order.size(); i++)
        {
            EXPECT_TRUE(row.forward ? card->FocusNext(i == 0) : card->FocusPrevious(i == 0));
            seen.push_back(Focused());
            EXPECT_EQ(Holding({a, x, y, b}), Lines{Focused()}) << "one control holds the focus";
        }
        EXPECT_EQ(seen, row.order);
    }
}

TEST_F(FocusWalkTest, WhenNothingTakesTheFocusOnlyForwardTellsTheCard)
{
    (void)OnCard("off", false);
    Open();
    EXPECT_TRUE(card->FocusPrevious(false));
    EXPECT_EQ(MessageLog(), Lines{});
    EXPECT_TRUE(card->FocusNext(false));
    EXPECT_EQ(MessageLog(), Lines{"root focusIn"});
    // The card that took the focus itself hears it go, once.
    card->KeyFocusOut();
    card->KeyFocusOut();
    EXPECT_EQ(MessageLog(), (Lines{"root focusIn", "root focusOut"}));
}

TEST_F(FocusWalkTest, AClosedOrEmptyCardTakesNoWalk)
{
    EXPECT_FALSE(card->FocusNext(false)) << "closed";
    Open();
    EXPECT_FALSE(card->FocusNext(false)) << "no controls";
    EXPECT_FALSE(card->FocusPrevious(true));
}

TEST_F(FocusWalkTest, AFocusOutHandlerThatDeletesItsControlEndsTheWalk)
{
    NamedControl *a = OnCard("A");
    (void)OnCard("B");
    Open();
    card->FocusControl(a);
    ASSERT_EQ(Focused(), "A");
    a->on_message = [a](const std::string &line)
    {
        if (line != "focusOut") return;
        ASSERT_TRUE(a->Delete(false));
        a->ScheduleDeletion(false);
    };
    EXPECT_FALSE(card->FocusNext(false));
    EXPECT_EQ(Focused(), "none");
    EXPECT_TRUE(card->CheckInvariants());
    RyDeletionPoolDrainCurrent();
}

TEST_F(FocusWalkTest, ATabGroupIsOneStopWhoseArrowsCycle)
{
    (void)OnCard("A");
    RyGroup *group = Group(true);
    NamedControl *x = InGroup(group, "X");
    (void)InGroup(group, "Y");
    (void)InGroup(group, "Z");
    (void)OnCard("B");
    Open();
    card->FocusControl(x);
    ASSERT_EQ(Focused(), "X");
    struct Row
    {
        uint32_t key;
        uint16_t modifiers;
        const char *focused;
    };
    const Row rows[] = {
        {0xFF53, 0, "Y"}, {0xFF54, 0, "Z"}, {0xFF53, 0, "X"}, // right, down, wrap to the first
        {0xFF51, 0, "Z"}, {0xFF52, 0, "Y"},                   // left wraps to the last, up
        {0xFF09, 0, "B"},                                     // Tab leaves the group
    };
    for (const Row &row : rows)
    {
        RyInputState.modifiers = row.modifiers;
        EXPECT_TRUE(card->KeyDown("", row.key));
        EXPECT_EQ(Focused(), row.focused) << std::hex << row.key;
    }
    // Coming back backward the group gives the focus to its last child; Shift-Tab there
    // leaves it backward.
    EXPECT_TRUE(card->FocusPrevious(false));
    EXPECT_EQ(Focused(), "Z");
    RyInputState.modifiers = 1;
    EXPECT_TRUE(card->KeyDown("", 0xFF09));
    EXPECT_EQ(Focused(), "A");
    RyInputState.modifiers = 0;
}

TEST_F(FocusWalkTest, TheFocusComesBackToTheRememberedChild)
{
    (void)OnCard("A");
    RyGroup *outer = Group(false);
    RyGroup *inner = AddNestedGroup(outer);
    inner->SetFlag(true, kRyObjectFlagTraversalOn);
    (void)InGroup(inner, "P");
    NamedControl *q = InGroup(inner, "Q");
    Open();
    // The focus claimed for a control two groups down reaches it, each group on the way
    // holding it.
    card->FocusControl(q);
    EXPECT_EQ(Focused(), "Q");
    EXPECT_TRUE(outer->HasState(kRyControlStateFocused));
    EXPECT_TRUE(inner->HasState(kRyControlStateFocused));
    card->KeyFocusOut();
    EXPECT_EQ(Focused(), "none");
    EXPECT_FALSE(q->HasState(kRyControlStateFocused));
    EXPECT_FALSE(outer->HasState(kRyControlStateFocused));
    MessageLog().clear();
    card->KeyFocusIn();
    EXPECT_EQ(Focused(), "Q");
    EXPECT_EQ(MessageLog(), Lines{"Q focusIn"});
}

TEST_F(FocusWalkTest, KeysReachTheFocusedChildThroughItsGroup)
{
    RyGroup *group = Group(false);
    NamedControl *x = InGroup(group, "X");
    Open();
    card->FocusControl(x);
    MessageLog().clear();
    EXPECT_TRUE(card->KeyDown("q", 'q'));
    EXPECT_TRUE(card->KeyUp("q", 'q'));
    EXPECT_EQ(MessageLog(), (Lines{"X rawKeyDown 113", "X rawKeyUp 113"}));
}

} // namespace
