// The stack's rows of where it stands, and its own refinements of object rows: the id that only
// rises, its own recent cards, the document its window stands for, the window following the
// stack's visibility and blend level, and behaviours let go of when the stack is renamed.
#include <string>
#include <vector>

#include "script/behavior_table.h"
#include "script/property_ids.h"
#include "script/run_state.h"
#include "stack/core/engine_lists.h"
#include "stack/tests/display_screen.h"
#include "stack/tests/property_test_support.h"
#include "stack/window/redraw.h"

namespace
{

// The display screen, recording windows shown and hidden.
class ShowingScreen : public DisplayScreen
{
  public:
    std::vector<std::string> shown;
    void ShowWindow(const RyPlatformWindow &, uint32_t flag) override
    {
        shown.push_back("show " + std::to_string(flag));
    }
    void HideWindow(const RyPlatformWindow &) override { shown.push_back("hide"); }
};

class StackHistoryTest : public PropertyFixture
{
  protected:
    ShowingScreen screen;

    void SetUp() override
    {
        RyScreenContextSet(&screen);
        PropertyFixture::SetUp();
        RyLockScreenCount = 0;
        RyScreenDirty = false;
        RyEngineUpdateScreenHook = RyRedrawUpdateScreen;
        RyOpenStacks = new RyStackList(true);
        ASSERT_TRUE(RyOpenStacks->Add(stack));
    }
    void TearDown() override
    {
        stack->CloseWindow();
        delete RyOpenStacks;
        RyOpenStacks = nullptr;
        RyEngineUpdateScreenHook = nullptr;
        RyScreenDirty = false;
        PropertyFixture::TearDown();
        RyScreenContextSet(nullptr);
    }
};

TEST_F(StackHistoryTest, TheIdOnlyRises)
{
    uint32_t id = stack->GetId();
    MessageLog().clear();
    const struct
    {
        uint32_t value;
        bool taken;
        const char *errors;
        uint32_t reads;
    } rows[] = {
        {id, true, "", id},
        {id - 1, false, "557,0,0", id},
        {0, false, "557,0,0", id},
        {id + 4000, true, "", id + 4000},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(Write(*stack, kRyPropertyId, std::to_string(row.value).c_str()), row.taken);
        EXPECT_EQ(Errors(), row.errors);
        EXPECT_EQ(stack->GetId(), row.reads);
    }
    EXPECT_EQ(MessageLog(), (std::vector<std::string>{"root idChanged " + std::to_string(id) + " " +
                                                      std::to_string(id + 4000)}));
    EXPECT_EQ(stack->NextObjectId(), id + 4001) << "new objects take ids above it";
}

TEST_F(StackHistoryTest, TheRecentCardsAreThisStacksOwn)
{
    RyCardHistory history;
    RyCardHistory *saved = RyRecentCards;
    RyRecentCards = &history;
    card->SetName(MakeName("First"));
    RyStack other;
    other.SetOwner(&root);
    other.SetName(MakeName("Other"));
    auto *elsewhere = new RyCard;
    elsewhere->SetId(other.NextObjectId());
    other.AddCard(elsewhere);
    elsewhere->SetName(MakeName("Far"));
    ASSERT_TRUE(history.Add(card));
    ASSERT_TRUE(history.Add(elsewhere));
    EXPECT_EQ(Read(*stack, kRyPropertyRecentNames), "First");
    EXPECT_EQ(Read(other, kRyPropertyRecentNames), "Far");
    EXPECT_EQ(Read(*stack, kRyPropertyRecentCards).find("card id"), 0u);
    EXPECT_FALSE(Write(*stack, kRyPropertyRecentCards, "x"));
    RyRecentCards = saved;
}

// The test programs' system services resolve no path: a path that cannot be made whole is
// refused and the document stays as it was (the desktop's tests resolve real ones).
TEST_F(StackHistoryTest, ADocumentPathThatCannotBeResolvedIsRefused)
{
    EXPECT_EQ(Read(*stack, kRyPropertyDocumentFileName), "");
    EXPECT_FALSE(Write(*stack, kRyPropertyDocumentFileName, "notes/a.txt"));
    EXPECT_EQ(Errors(), "882,0,0");
    EXPECT_EQ(Read(*stack, kRyPropertyDocumentFileName), "");
    EXPECT_TRUE(Write(*stack, kRyPropertyDocumentFileName, ""));
}

TEST_F(StackHistoryTest, TheWindowFollowsTheStacksVisibilityAndBlendLevel)
{
    stack->OpenWindow(kRyStackModeTopLevel);
    RyEngineDoPendingActions(kRyPendingScreenUpdate);
    screen.shown.clear();
    screen.opacities.clear();
    EXPECT_TRUE(Write(*stack, kRyPropertyVisible, "false"));
    EXPECT_TRUE(Write(*stack, kRyPropertyVisible, "true"));
    EXPECT_EQ(screen.shown, (std::vector<std::string>{"hide", "show 0"}));
    EXPECT_TRUE(Write(*stack, kRyPropertyBlendLevel, "50"));
    RyEngineDoPendingActions(kRyPendingScreenUpdate);
    EXPECT_EQ(screen.opacities, std::vector<int>{127});
    // A closed stack has no window to show or hide.
    stack->CloseWindow();
    screen.shown.clear();
    EXPECT_TRUE(Write(*stack, kRyPropertyVisible, "false"));
    EXPECT_TRUE(screen.shown.empty());
}

TEST_F(StackHistoryTest, ARenamedStackLetsGoOfTheBehavioursFoundInIt)
{
    TestControl *user = Add();
    TestControl *behavior = Add();
    ASSERT_TRUE(user->SetBehaviorReference(behavior->GetId(), stack->GetName()));
    RyBehaviorRef *key = user->GetBehavior()->GetKey();
    key->Bind(behavior);
    ASSERT_TRUE(Write(*stack, kRyPropertyName, "home"));
    EXPECT_EQ(key->GetObject(), behavior) << "a change of case names the same stack";
    ASSERT_TRUE(Write(*stack, kRyPropertyName, "Library"));
    EXPECT_EQ(key->GetObject(), nullptr);
    EXPECT_FALSE(key->IsResolved());
    user->SetBehaviorObject(context, nullptr);
}

} // namespace
