// Going from card to card on an open stack: the close, pre-open and open messages in their
// order, backgrounds the two cards share left alone, handlers that go elsewhere, refuse or
// delete the card being gone to, the recent cards by window mode, and the visual effects the
// switch plays.
#include <functional>
#include <string>

#include "controls/button/button.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "script/tests/exec_script_support.h"
#include "stack/core/engine_lists.h"
#include "stack/core/visual_effects.h"
#include "stack/group/group.h"
#include "stack/tests/stack_test_support.h"
#include "stack/window/redraw.h"

namespace
{

// The root of the message path, which runs the test's action for "act".
class ActingDispatch final : public RyDispatch
{
  public:
    std::function<void()> action;
    RyExecStatus HandleMessage(RyHandlerKind kind, RyNameRef message, RyParameter *parameters,
                               RyObject *pass_from) override
    {
        if (Utf8(TextOf(RyNameGetString(message))) == "act")
        {
            // Once: the action may itself switch cards and come back through here.
            std::function<void()> run = std::move(action);
            action = nullptr;
            if (run) run();
            return kRyExecStatusNormal;
        }
        return RyDispatch::HandleMessage(kind, message, parameters, pass_from);
    }
};

// A script whose handlers add "message name[ parameter];" to gLog; `extra` runs after the line
// in the handler of the same name given with it.
std::string LoggingScript(const std::string &name, std::initializer_list<const char *> messages,
                          const std::string &extra_in = "", const std::string &extra = "")
{
    std::string script = "global gLog\n";
    for (const char *message : messages)
    {
        // The background messages carry the group's id.
        bool with_id = std::string(message).find("Background") != std::string::npos;
        script += std::string("on ") + message + " p\nput \"" + message + " " + name + "\"" +
                  (with_id ? " && p" : "") + " & \";\" after gLog\n";
        if (extra_in == message) script += extra + "\n";
        script += std::string("end ") + message + "\n";
    }
    return script;
}

class CardSwitchTest : public ScriptRunTest
{
  protected:
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        ASSERT_TRUE(RyDeletionPoolsInitialize());
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        ASSERT_TRUE(RyEngineListsCreate());
        RyStackGlobalsReset();
        dispatch = new ActingDispatch;
        RyDispatcher = dispatch;
        stack = new RyStack;
        stack->SetName(MakeName("Main"));
        RyDispatcher->AppendStack(stack);
        a = NewCard("A");
        b = NewCard("B");
        c = NewCard("C");
        stack->SetCurrentCard(a);
        RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    }
    void TearDown() override
    {
        RyVisualEffectsDiscard();
        RyRedrawForceUnlockScreen();
        RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
        delete RyDispatcher;
        RyDispatcher = nullptr;
        RyDeletionPoolDrainCurrent();
        RyDeletionPoolsFinalize();
        RyEngineListsFree();
        RyPredefinedNamesFinalize();
        RyStackGlobalsReset();
        ScriptRunTest::TearDown();
    }
    RyCard *NewCard(const char *name)
    {
        RyCard *added = new RyCard;
        added->SetId(stack->NextObjectId());
        added->SetName(MakeName(name));
        stack->AddCard(added);
        Script(added, LoggingScript(name, {"closeCard", "closeBackground", "preOpenBackground",
                                           "preOpenCard", "openBackground", "openCard"}));
        return added;
    }
    // A group on the card (or inside `parent`), logging its control messages when `logs`.
    RyGroup *Group(const char *name, RyCard *on, bool background, RyGroup *parent = nullptr,
                   bool logs = true)
    {
        RyGroup *group = new RyGroup;
        group->SetId(stack->NextObjectId());
        group->SetName(MakeName(name));
        group->SetFlag(!background, kRyGroupFlagNotBackground);
        if (parent != nullptr)
            parent->AppendControl(group);
        else
            on->AttachControl(group, nullptr);
        if (logs)
            Script(group, LoggingScript(name, {"closeControl", "preOpenControl", "openControl"}));
        return group;
    }
    static void Script(RyObject *object, const std::string &script)
    {
        object->SetScript(TestString(script.c_str()));
        EXPECT_TRUE(object->ParseScript()) << script;
    }
    static std::string Log()
    {
        std::string log = Global("gLog");
        RyVariable *variable = RyVariableFindGlobalWithCString("gLog");
        if (variable != nullptr) variable->Clear();
        return log;
    }
    RyCard *Card(char name) const { return name == 'A' ? a : name == 'B' ? b : c; }
    static std::string Id(RyObject *object) { return std::to_string(object->GetId()); }

    ActingDispatch *dispatch = nullptr;
    RyStack *stack = nullptr;
    RyCard *a = nullptr;
    RyCard *b = nullptr;
    RyCard *c = nullptr;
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
