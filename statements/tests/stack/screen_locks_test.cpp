// The lock routines and the visual-effect queue: nested screen locks and the unlock that plays
// the queue, what a queued effect keeps, the start image a lock for an effect takes, an unlock
// whose effect fails, the show-groups flag and showing runs of cards.
#include "exec/interface/interface.h"
#include "objects/engine/state.h"
#include "platform/interface/screen_context.h"
#include "script/syntax_node.h"
#include "statements/tests/stack/card_stack_fixture.h"

namespace
{

// An effect statement that queues a plain effect, or fails.
class FakeEffect final : public RyStatement
{
  public:
    explicit FakeEffect(bool fails) : m_fails(fails) {}
    // A failure is reported through the context's status alone, and nothing is queued. This lets
    // the tests tell an effect that failed from one that was queued and played.
    void Exec(RyExecContext &context) override
    {
        if (m_fails)
        {
            context.SetStatus(kRyExecStatusError);
            return;
        }
        RyExecVisualEffect record;
        record.name = kRyEmptyString;
        record.type = kRyEffectPlain;
        RyExecInterface::ExecVisualEffect(context, record);
    }

  private:
    bool m_fails;
};

// A screen whose abort key goes down after a number of asks.
class AbortingScreen final : public RyScreenContext
{
  public:
    int asks_left = -1;
    // A negative count never aborts. Starting from 1, the first ask answers false and leaves 0,
    // the second answers true and leaves -1, and later asks answer false again.
    bool CheckAbortKey() override { return asks_left >= 0 && asks_left-- == 0; }
};

class ScreenLocksTest : public CardStackTest
{
  protected:
    void SetUp() override
    {
        CardStackTest::SetUp();
        context.SetObject(&object);
        object.SetOwner(&owner);
    }
    // ShowingCards registers a screen that is local to its own body, so the global context is
    // cleared before the base teardown runs.
    void TearDown() override
    {
        RyScreenContextSet(nullptr);
        CardStackTest::TearDown();
    }
    // Queues an effect of the type with the parameters, each "name=value", an "id:" prefix
    // on the value giving it by id.
    void Queue(uint32_t type, std::initializer_list<std::pair<const char *, const char *>> given)
    {
        std::vector<RyExecVisualEffectParameter> parameters;
        for (const auto &[name, value] : given)
        {
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix test. For "id:1003" the parameter gets "1003" and the by-id flag.
            bool by_id = std::string(value).rfind("id:", 0) == 0;
            RyExecVisualEffectParameter parameter;
            // A failed assertion here returns from Queue only. The calling test goes on, without
            // the effect having been queued.
            ASSERT_TRUE(RyExecInterface::MakeVisualEffectParameter(
                context, TestString(name), TestString(by_id ? value + 3 : value), by_id,
                parameter));
            parameters.push_back(parameter);
        }
        RyExecVisualEffect record;
        RyExecInterface::InitVisualEffectRecord(record, TestString("dissolve"), nullptr,
                                                parameters.data(), uint32_t(parameters.size()),
                                                type, 0, kRyEffectSpeedNormal, 0);
        RyExecInterface::ExecVisualEffect(context, record);
        // The record and its parameters are released as soon as the effect is queued. Tests read
        // the name and options from the queue afterwards, so a queued effect must hold on to its
        // own values.
        RyExecInterface::FreeVisualEffectRecord(record);
        for (RyExecVisualEffectParameter &parameter : parameters)
            RyExecInterface::FreeVisualEffectParameter(parameter);
    }
    static uint32_t QueuedCount()
    {
        uint32_t count = 0;
        for (RyVisualEffect *effect = RyVisualEffectsFirst(); effect != nullptr;
             effect = effect->next)
            count++;
        return count;
    }

    RyExecContext context;
};

TEST_F(ScreenLocksTest, TheUnlockToZeroPlaysTheQueue)
{
    stack->OpenWindow(kRyStackModeTopLevel);
    RyExecInterface::ExecLockScreen(context);
    RyExecInterface::ExecLockScreen(context);
    Queue(kRyEffectDissolve, {});
    // The first unlock takes the count from 2 to 1, so the screen stays locked and the effect has
    // to wait. The second reaches 0 and plays it.
    RyExecInterface::ExecUnlockScreen(context);
    EXPECT_TRUE(RyRedrawIsScreenLocked());
    EXPECT_TRUE(RyVisualEffectsQueued());
    RyExecInterface::ExecUnlockScreen(context);
    EXPECT_FALSE(RyRedrawIsScreenLocked());
    EXPECT_FALSE(RyVisualEffectsQueued());
    // Never below 0.
    RyExecInterface::ExecUnlockScreen(context);
    EXPECT_EQ(RyLockScreenCount, 0u);
}

TEST_F(ScreenLocksTest, QueuedEffectsKeepTheirOrderAndParametersNewestFirst)
{
    // Two different kinds of order are checked: effects stay in the order they were queued, while
    // the options of one effect are listed with the last one given at the front.
    Queue(kRyEffectDissolve, {{"first", "1"}, {"picture", "id:1003"}});
    Queue(kRyEffectBarn, {});
    ASSERT_EQ(QueuedCount(), 2u);
    RyVisualEffect *first = RyVisualEffectsFirst();
    EXPECT_EQ(first->type, kRyEffectDissolve);
    EXPECT_EQ(first->next->type, kRyEffectBarn);
    EXPECT_EQ(Utf8(TextOf(first->name)), "dissolve");
    // An empty sound is none.
    EXPECT_EQ(first->sound, nullptr);
    ASSERT_NE(first->options, nullptr);
    EXPECT_EQ(Utf8(TextOf(first->options->name)), "picture");
    // A parameter given by id is stored as text with "id " in front of the number.
    EXPECT_EQ(Utf8(TextOf(first->options->value)), "id 1003");
    ASSERT_NE(first->options->next, nullptr);
    EXPECT_EQ(Utf8(TextOf(first->options->next->value)), "1");
    // The next card change plays both and empties the queue.
    stack->OpenWindow(kRyStackModeTopLevel);
    EXPECT_EQ(stack->SetCurrentCard(b, true, true), 1);
    EXPECT_EQ(QueuedCount(), 0u);
}

TEST_F(ScreenLocksTest, ALockForAnEffectTakesTheStartImageOfItsArea)
{
    // This size is what the second row expects, since without a given rectangle the image covers
    // the whole current card.
    stack->SetRect({0, 0, 320, 240});
    stack->OpenWindow(kRyStackModeTopLevel);
    const RyRectangle given = {10, 20, 30, 40};
    struct Row
    {
        const char *name;
        const RyRectangle *area;
        bool already_locked;
        bool taken;
        RyRectangle expected;
    };
    // The last row passes the same rectangle as the first but gets no image, so it is the earlier
    // lock that decides, not the area.
    const Row rows[] = {
        {"the rectangle given", &given, false, true, given},
        {"the current card", nullptr, false, true, {0, 0, 320, 240}},
        {"nothing while locked already", &given, true, false, {}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Drops the image of the previous row, which could otherwise be mistaken for one taken by
        // this row.
        stack->ReleaseEffectSnapshot();
        if (row.already_locked) RyExecInterface::ExecLockScreen(context);
        RyExecInterface::ExecLockScreenForEffect(context, row.area);
        RyRectangle area = {};
        ASSERT_EQ(stack->GetEffectSnapshot(area), row.taken);
        if (row.taken)
        {
            EXPECT_EQ(area.x, row.expected.x);
            EXPECT_EQ(area.y, row.expected.y);
            EXPECT_EQ(area.width, row.expected.width);
            EXPECT_EQ(area.height, row.expected.height);
        }
        // The rows leave different numbers of locks behind, so the count is cleared in one go
        // instead of being matched unlock by unlock.
        RyRedrawForceUnlockScreen();
    }
}

TEST_F(ScreenLocksTest, AnUnlockWhoseEffectFailsIs613AndStaysLocked)
{
    for (bool fails : {true, false})
    {
        SCOPED_TRACE(fails);
        // The failing pass comes first and leaves both an error and an error status behind. Both
        // must be cleared, or the second pass would start out as failed.
        RyExecErrors->Clear();
        context.SetStatus(kRyExecStatusNormal);
        RyExecInterface::ExecLockScreen(context);
        FakeEffect effect(fails);
        RyExecInterface::ExecUnlockScreenWithEffect(context, &effect);
        EXPECT_EQ(ExecErrorText().substr(0, 3), fails ? "613" : "");
        EXPECT_EQ(RyRedrawIsScreenLocked(), fails);
        // The queue is empty in both passes for different reasons: the failing effect never queued
        // anything, and the other one was played by the unlock.
        EXPECT_FALSE(RyVisualEffectsQueued());
        RyRedrawForceUnlockScreen();
    }
}

// Hiding comes first so that the test ends with the global flag set again.
TEST_F(ScreenLocksTest, ShowAndHideGroupsFlipTheFlag)
{
    RyExecInterface::ExecHideGroups(context);
    EXPECT_FALSE(RyShowGroups);
    RyExecInterface::ExecShowGroups(context);
    EXPECT_TRUE(RyShowGroups);
}

TEST_F(ScreenLocksTest, ShowingCards)
{
    AbortingScreen screen;
    RyScreenContextSet(&screen);
    stack->OpenWindow(kRyStackModeTopLevel);
    struct Row
    {
        const char *name;
        // 'a' all, 'm' marked, else the count.
        char form;
        uint32_t count;
        bool mark_c;
        int abort_after;
        char ends_on;
        const char *error;
        const char *log;
    };
    // Every row starts on card A of a stack whose cards are A, B and C, and showing begins with
    // the card after the current one. Five cards therefore run B, C, A, B, C. With an abort count
    // of 1 the first ask passes and the second stops the run, so B and C are shown and C stays
    // current with error 488.
    const Row rows[] = {
        {"all cards come round to the start", 'a', 0, false, -1, 'A', "",
         "openCard B;openCard C;openCard A;"},
        {"marked cards, none marked", 'm', 0, false, -1, 'A', "", ""},
        {"marked cards only", 'm', 0, true, -1, 'C', "", "openCard C;"},
        {"five cards wrap past the last", 'n', 5, false, -1, 'C', "",
         "openCard B;openCard C;openCard A;openCard B;openCard C;"},
        {"the abort key keeps what was shown", 'n', 5, false, 1, 'C', "488",
         "openCard B;openCard C;"},
        {"zero cards", 'n', 0, false, -1, 'A', "", ""},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Errors, the current card, the mark and the abort count are set anew for each row,
        // because the row before may have changed any of them.
        RyExecErrors->Clear();
        stack->SetCurrentCard(a, false, false);
        c->SetMarked(row.mark_c);
        screen.asks_left = row.abort_after;
        // Throws away the messages gathered so far, so that the log read after the run holds this
        // row's messages only.
        Log();
        if (row.form == 'a')
            RyExecInterface::ExecShowAllCards(context);
        else if (row.form == 'm')
            RyExecInterface::ExecShowMarkedCards(context);
        else
            RyExecInterface::ExecShowCards(context, row.count);
        EXPECT_EQ(stack->GetCurrentCard(), Card(row.ends_on));
        EXPECT_EQ(ExecErrorText().substr(0, 3), row.error);
        std::string log = Log();
        // Only the open messages tell which cards were shown.
        std::string shown;
        // A match counts only at the start of the log or right after a semicolon, which leaves out
        // longer message names that end in the same word. From "closeCard A;openCard B;" the piece
        // kept is "openCard B;".
        for (size_t at = log.find("openCard"); at != std::string::npos;
             at = log.find("openCard", at + 1))
            if (at == 0 || log[at - 1] == ';') shown += log.substr(at, log.find(';', at) - at + 1);
        EXPECT_EQ(shown, row.log);
    }
}

TEST_F(ScreenLocksTest, ShowAndHideThroughAnEffect)
{
    stack->OpenWindow(kRyStackModeTopLevel);
    TestControl *control = new TestControl;
    control->SetId(stack->NextObjectId());
    control->SetRect({10, 10, 20, 20});
    a->AttachControl(control, nullptr);
    struct Row
    {
        const char *name;
        bool show;
        bool locked;
        bool effect_fails;
        const char *error;
        bool visible_after;
        // The effects queued before were played.
        bool played;
    };
    // An effect that fails leaves the object as it was and the queue unplayed, with error 245 for
    // hiding and 543 for showing. Under a lock the object changes at once, but the queued effect
    // is kept.
    const Row rows[] = {
        {"hide through an effect", false, false, false, "", false, true},
        {"hide while locked just hides", false, true, false, "", false, false},
        {"hide whose effect fails", false, false, true, "245", true, false},
        {"show through an effect", true, false, false, "", true, true},
        {"show whose effect fails", true, false, true, "543", false, false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyExecErrors->Clear();
        context.SetStatus(kRyExecStatusNormal);
        // Puts the object in the state opposite to the one the row asks for, so that a change, or
        // the lack of one after a failure, can be seen.
        control->SetVisibleProperty(!row.show);
        // Rows that do not play their effects leave them queued, so the queue is emptied before
        // this row adds its own.
        RyVisualEffectsDiscard();
        Queue(kRyEffectDissolve, {});
        if (row.locked) RyExecInterface::ExecLockScreen(context);
        FakeEffect effect(row.effect_fails);
        if (row.show)
            RyExecInterface::ExecShowObjectWithEffect(context, control, nullptr, &effect);
        else
            RyExecInterface::ExecHideObjectWithEffect(context, control, &effect);
        EXPECT_EQ(ExecErrorText().substr(0, 3), row.error);
        EXPECT_EQ((control->GetFlags() & kRyObjectFlagVisible) != 0, row.visible_after);
        // The dissolve queued above was waiting before the call, so an empty queue means that it
        // was played. This is checked before the forced unlock, while the queue is still as the
        // call left it.
        EXPECT_EQ(RyVisualEffectsQueued(), !row.played);
        RyRedrawForceUnlockScreen();
    }
}

TEST_F(ScreenLocksTest, ShowMovesTheObjectBeforeShowingIt)
{
    TestControl *control = new TestControl;
    control->SetId(stack->NextObjectId());
    control->SetRect({0, 0, 20, 10});
    a->AttachControl(control, nullptr);
    control->SetVisibleProperty(false);
    const RyPoint location = {100, 50};
    RyExecInterface::ExecShowObject(context, control, &location);
    // The location given is where the object's centre goes, not its corner. For a 20 by 10 object
    // at 100,50 the corner is 100 - 10 = 90 across and 50 - 5 = 45 down.
    EXPECT_EQ(control->GetRect().x, 90);
    EXPECT_EQ(control->GetRect().y, 45);
    EXPECT_NE(control->GetFlags() & kRyObjectFlagVisible, 0u);
    RyExecInterface::ExecHideObject(context, control);
    EXPECT_EQ(control->GetFlags() & kRyObjectFlagVisible, 0u);
}

} // namespace
