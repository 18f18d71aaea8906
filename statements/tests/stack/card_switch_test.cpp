// Going from card to card on an open stack: the close, pre-open and open messages in their
// order, backgrounds the two cards share left alone, handlers that go elsewhere, refuse or
// delete the card being gone to, the recent cards by window mode, and the visual effects the
// switch plays.
#include "statements/tests/stack/card_stack_fixture.h"

namespace
{

class CardSwitchTest : public CardStackTest
{
};

TEST_F(CardSwitchTest, TheMessagesGoInOrderAndASharedBackgroundHearsNothing)
{
    RyGroup *b1 = Group("b1", a, true);
    Group("b1n", a, true, b1);
    RyGroup *g1 = Group("g1", a, false);
    Group("g1n", a, false, g1);
    RyGroup *shared = Group("s", a, true);
    ASSERT_NE(b->AddControlOnTop(shared), nullptr);
    RyGroup *b2 = Group("b2", b, true);
    Group("b2n", b, true, b2);
    RyGroup *g2 = Group("g2", b, false);
    Group("g2n", b, false, g2);
    // A group without the handlers hears none of them.
    Group("quiet", b, false, nullptr, false);
    stack->OpenWindow(kRyStackModeTopLevel);
    Log();

    EXPECT_EQ(stack->SetCurrentCard(b, true, true), 1);
    EXPECT_EQ(stack->GetCurrentCard(), b);
    EXPECT_EQ(Log(), "closeControl g1n;closeControl g1;closeCard A;"
                     "closeControl b1n;closeControl b1;closeBackground A " +
                         Id(b1) + ";preOpenBackground B " + Id(b2) +
                         ";preOpenControl b2;preOpenControl b2n;preOpenCard B;"
                         "preOpenControl g2;preOpenControl g2n;openBackground B " +
                         Id(b2) +
                         ";openControl b2;openControl b2n;openCard B;"
                         "openControl g2;openControl g2n;");
    EXPECT_TRUE(a->CheckInvariants());
    EXPECT_TRUE(b->CheckInvariants());

    // Going to the current card sends nothing.
    EXPECT_EQ(stack->SetCurrentCard(b, true, true), 1);
    EXPECT_EQ(Log(), "");
}

TEST_F(CardSwitchTest, AClosedStackOnlyChangesItsCard)
{
    EXPECT_EQ(stack->SetCurrentCard(b, true, true), 1);
    EXPECT_EQ(stack->GetCurrentCard(), b);
    EXPECT_EQ(Log(), "");
}

TEST_F(CardSwitchTest, HandlersThatGoElsewhereRefuseOrDeleteStopTheSwitch)
{
    struct Row
    {
        const char *name;
        char holder;
        const char *handler;
        // What "act" does: go to card C, or delete card B.
        bool deletes_b;
        // "throw" in place of "act".
        bool fails;
        uint16_t answer;
        char current;
        const char *log;
    };
    const Row rows[] = {
        {"closeCard goes to a third card", 'A', "closeCard", false, false, 1, 'C',
         "closeCard A;closeCard A;preOpenCard C;openCard C;"},
        {"closeCard fails", 'A', "closeCard", false, true, 0, 'A', "closeCard A;"},
        {"preOpenCard fails", 'B', "preOpenCard", false, true, 0, 'B',
         "closeCard A;preOpenCard B;"},
        // From the stack's script: a card does not go while its own handler runs.
        {"preOpenCard deletes the new card", 'S', "preOpenCard", true, false, 1, 'C',
         "closeCard A;preOpenCard S;closeCard B;preOpenCard C;openCard C;"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        RyObject *holder = row.holder == 'S' ? static_cast<RyObject *>(stack) : Card(row.holder);
        std::string name =
            row.holder == 'S' ? "S" : Utf8(TextOf(RyNameGetString(holder->GetName())));
        if (row.holder == 'S') Script(b, LoggingScript("B", {"closeCard", "openCard"}));
        Script(holder, LoggingScript(name, {"closeCard", "preOpenCard", "openCard"}, row.handler,
                                     row.fails ? "throw \"no\"" : "act"));
        if (row.deletes_b)
            dispatch->action = [this]
            {
                ASSERT_TRUE(b->Delete(false));
                b->ScheduleDeletion(false);
            };
        else
            dispatch->action = [this] { EXPECT_EQ(stack->SetCurrentCard(c, true, true), 1); };
        stack->OpenWindow(kRyStackModeTopLevel);
        Log();
        EXPECT_EQ(stack->SetCurrentCard(b, true, true), row.answer);
        EXPECT_EQ(stack->GetCurrentCard(), Card(row.current));
        EXPECT_EQ(Log(), row.log);
        EXPECT_EQ(RyLockScreenCount, 0u);
    }
}

TEST_F(CardSwitchTest, OnlyTopLevelWindowsRecordRecentCards)
{
    const struct
    {
        RyStackWindowMode mode;
        bool recorded;
    } rows[] = {
        {kRyStackModeTopLevel, true},
        {kRyStackModeEditable, true},
        {kRyStackModePalette, false},
        {kRyStackModeModeless, false},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.mode);
        stack->OpenWindow(row.mode);
        stack->SetCurrentCard(a, false, false);
        RyRecentCards->RemoveForStack(stack);
        EXPECT_EQ(stack->SetCurrentCard(b, true, false), 1);
        EXPECT_EQ(RyRecentCards->CardAt(0) == b, row.recorded);
        stack->CloseWindow();
    }
}

TEST_F(CardSwitchTest, TheSwitchPlaysTheQueuedEffectsOrDropsThemUnderAnOuterLock)
{
    stack->OpenWindow(kRyStackModeTopLevel);
    for (bool outer_lock : {false, true})
    {
        SCOPED_TRACE(outer_lock);
        RyCard *to = outer_lock ? a : b;
        stack->ReleaseEffectSnapshot();
        RyVisualEffectAppend(new RyVisualEffect);
        RyVisualEffectAppend(new RyVisualEffect);
        if (outer_lock) RyRedrawLockScreen();
        EXPECT_EQ(stack->SetCurrentCard(to, true, true), 1);
        EXPECT_FALSE(RyVisualEffectsQueued());
        // The start image is taken only when the switch can show the effects.
        RyRectangle area;
        EXPECT_FALSE(stack->GetEffectSnapshot(area));
        EXPECT_EQ(RyLockScreenCount, outer_lock ? 1u : 0u);
        if (outer_lock) RyRedrawUnlockScreen();
    }
}

} // namespace
