// A card's own "idle": while a button is held off every control the card hears
// "mouseStillDown", a card that handles "idle" hears it, and either queues the next after the
// idle rate; a closed card or another tool hears nothing, and other timed messages go along the
// message path.
#include <string>
#include <vector>

#include "objects/engine/predefined_names.h"
#include "platform/interface/input_state.h"
#include "platform/interface/screen_context.h"
#include "stack/tests/stack_test_support.h"
#include "stack/window/engine_view.h"

namespace
{

using Lines = std::vector<std::string>;

// Each test drives the card's timer by hand and checks two records: the messages that reached the
// root, and the idles left in the screen's queue. The pressed buttons, the current tool and that
// queue are globals, so TearDown puts them back for the next test.
class CardIdleTest : public StackFixture
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        StackFixture::SetUp();
        // Messages that opening the window logs or queues must not count, so both records are
        // emptied only after it.
        stack->OpenWindow(kRyStackModeTopLevel);
        RyScreenContextGet().ClearTimedMessages();
        MessageLog().clear();
    }
    void TearDown() override
    {
        RyMouseButtons = 0;
        RyCurrentTool = kRyToolBrowse;
        RyScreenContextGet().ClearTimedMessages();
        stack->CloseWindow();
        StackFixture::TearDown();
        RyPredefinedNamesFinalize();
    }
    // Matches on target and name together, so a pending message of another object, or another
    // message to this one, is not counted.
    uint32_t PendingIdles(RyObject *object) const
    {
        uint32_t count = 0;
        for (const RyPendingMessage &entry : RyScreenContextGet().GetTimedMessages())
            if (RyObjectHandle::Get(entry.target) == object &&
                RyNameIsEqualToCaseless(entry.message, kRyIdleName))
                count++;
        return count;
    }
};

TEST_F(CardIdleTest, IdleAndStillDownQueueTheNextIdle)
{
    const struct
    {
        const char *name;
        // Passing "idle" on is what lets the root log it; a handler that kept it would leave the
        // log empty.
        const char *script;
        uint16_t buttons;
        Lines heard;
        uint32_t pending;
    } rows[] = {
        {"an idle handler", "on idle\n  pass idle\nend idle", 0, {"root idle"}, 1},
        {"a held button", "on other\nend other", 1, {"root mouseStillDown"}, 1},
        {"both", "on idle\n  pass idle\nend idle", 1, {"root mouseStillDown", "root idle"}, 1},
        {"neither", "on other\nend other", 0, {}, 0},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        card->SetScript(MakeString(row.script));
        RyMouseButtons = row.buttons;
        // Without this, an idle queued by the row before would add to this row's count.
        RyScreenContextGet().ClearTimedMessages();
        MessageLog().clear();
        card->Timer(kRyIdleName, nullptr);
        EXPECT_EQ(MessageLog(), row.heard);
        EXPECT_EQ(PendingIdles(card), row.pending);
    }
}

TEST_F(CardIdleTest, AClosedCardOrAnotherToolHearsNothing)
{
    card->SetScript(MakeString("on idle\n  pass idle\nend idle"));
    // A held button and an idle handler would each give a message, so silence can only come from
    // the closed window or, below, the tool.
    RyMouseButtons = 1;
    stack->CloseWindow();
    // The close's own messages are not the idle's.
    MessageLog().clear();
    card->Timer(kRyIdleName, nullptr);
    EXPECT_EQ(MessageLog(), Lines{});
    // Open again, so that the tool alone is what keeps the card silent.
    stack->OpenWindow(kRyStackModeEditable);
    RyCurrentTool = kRyToolPointer;
    MessageLog().clear();
    card->Timer(kRyIdleName, nullptr);
    EXPECT_EQ(MessageLog(), Lines{});
    EXPECT_EQ(PendingIdles(card), 0u);
}

TEST_F(CardIdleTest, OtherTimedMessagesGoAlongTheMessagePath)
{
    RyOwned<RyName> hello = MakeName("hello");
    card->Timer(hello, nullptr);
    EXPECT_EQ(MessageLog(), Lines{"root hello"});
    EXPECT_EQ(PendingIdles(card), 0u);
}

TEST_F(CardIdleTest, APressOffEveryControlQueuesTheCardsIdleWhenItHandlesStillDown)
{
    card->SetScript(MakeString("on mouseStillDown\nend mouseStillDown"));
    EXPECT_TRUE(card->MouseDown(1));
    EXPECT_EQ(PendingIdles(card), 1u);
    (void)card->MouseUp(1, false);
    RyScreenContextGet().ClearTimedMessages();
    // The press is still answered with true, but without a "mouseStillDown" handler it queues
    // nothing.
    card->SetScript(MakeString("on other\nend other"));
    EXPECT_TRUE(card->MouseDown(1));
    EXPECT_EQ(PendingIdles(card), 0u);
}

} // namespace
