// The shorter forms of sending and what a compiled script tells about itself: the script
// flags, conditional messages, whether an object handles a message, the handled notices, and
// the error a failing handler adds.
#include <gtest/gtest.h>

#include <string>

#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/state.h"
#include "objects/object/object.h"
#include "platform/interface/screen_context.h"
#include "script/behavior_table.h"
#include "script/tests/exec_script_support.h"

namespace
{

// Runs small scripts on the base fixture's object and reads what they did from the script global
// gLog, from returned statuses and from the screen context's list of pending messages. A test
// compiles a script into the object, sends it a message in one of several forms, then compares the
// log. Notices, the error lock, the target and the pending messages are process-wide state, so
// tests put back what they change and TearDown clears the rest. ResetLog replaces the object's
// script and therefore has to come before the test's own Compile.
class MessageFormsTest : public ScriptRunTest
{
  protected:
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
    }
    void TearDown() override
    {
        // An assertion can leave a test while notices are still on, so the flag is lowered here as
        // well. Pending messages are dropped while the predefined names they may carry still
        // exist.
        RyMessageHandledNotices = false;
        RyScreenContextGet().ClearTimedMessages();
        RyExecErrors->Clear();
        RyParseErrors->Clear();
        RyPredefinedNamesFinalize();
        ScriptRunTest::TearDown();
    }
    // Globals outlive the script that set them, so the log is emptied by a script of its own. A
    // failed ASSERT in here ends this helper but not the test that called it.
    void ResetLog()
    {
        ASSERT_EQ(Compile("global gLog\non resetLog\nput \"\" into gLog\nend resetLog"), "");
        ASSERT_EQ(Send("resetLog"), kRyExecStatusNormal);
    }
    static RyOwned<RyName> Name(const char *text)
    {
        RyOwned<RyName> name;
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(RyNameCreateWithNativeChars(text, uint32_t(strlen(text)), name.out()));
        return name;
    }
};

TEST_F(MessageFormsTest, ScriptFlagsSayWhichMessagesTheScriptTakes)
{
    struct Row
    {
        const char *label;
        const char *script;
        uint8_t flags;
    };
    // The flags are compared whole, so a row also fails on a bit too many; the two rows with 0
    // prove that a private handler and a function set nothing.
    const Row rows[] = {
        {"idle", "on idle\nend idle", kRyScriptFlagIdle},
        {"a before handler counts", "before openControl\nend openControl",
         kRyScriptFlagOpenControl},
        {"an after handler counts", "after closeControl\nend closeControl",
         kRyScriptFlagCloseControl},
        {"several", "on mouseWithin\nend mouseWithin\non mouseStillDown\nend mouseStillDown",
         kRyScriptFlagMouseWithin | kRyScriptFlagMouseStillDown},
        {"private handlers do not", "private on resizeControl\nend resizeControl", 0},
        {"functions do not", "function preOpenControl\nend preOpenControl", 0},
        {"names compare caselessly", "on PREOPENCONTROL\nend preopencontrol",
         kRyScriptFlagPreOpenControl},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.label);
        ASSERT_EQ(Compile(row.script), "");
        EXPECT_EQ(object.GetScriptFlags(), row.flags);
    }
    // A "put" without anything to put does not parse. The flags then hold the failure mark alone,
    // and the bit that the last row's preOpenControl handler set is gone.
    object.SetScript(TestString("on idle\nput\nend idle"));
    EXPECT_FALSE(object.ParseScript());
    EXPECT_EQ(object.GetScriptFlags(), kRyScriptFlagParseFailed);
}

TEST_F(MessageFormsTest, AnOpenObjectThatIdlesGetsAnIdleMessage)
{
    RyScreenContext &screen = RyScreenContextGet();
    screen.ClearTimedMessages();
    ASSERT_EQ(Compile("on idle\nend idle"), "");
    EXPECT_EQ(screen.PendingMessageCount(), 0u); // not open
    // Taken before the object opens, so it is a lower bound for the moment the message was
    // scheduled, and the fire time must lie at least 0.2 seconds after it.
    const double opened = RyScreenGetCurrentTime();
    (void)object.Open();
    ASSERT_TRUE(object.ParseScript(false, true));
    ASSERT_TRUE(object.ParseScript(false, true));
    // A new compile replaces the pending one.
    ASSERT_EQ(screen.PendingMessageCount(), 1u);
    EXPECT_EQ(RyObjectHandle::Get(screen.GetTimedMessages()[0].target), &object);
    EXPECT_GE(screen.GetTimedMessages()[0].fire_time, opened + 0.2);
    EXPECT_EQ(screen.GetTimedMessages()[0].message, kRyIdleName);
    // The new script has no idle handler, so parsing it also has to withdraw the message already
    // waiting.
    object.SetScript(TestString("on other\nend other"));
    ASSERT_TRUE(object.ParseScript());
    EXPECT_EQ(screen.PendingMessageCount(), 0u);
    (void)object.Close();
}

TEST_F(MessageFormsTest, AConditionalMessageGoesOnlyWhereItIsHandled)
{
    RyObject behavior;
    behavior.SetOwner(&owner);
    behavior.SetScript(TestString("global gLog\non idle\nput \"b\" after gLog\nend idle"));
    RyOwned<RyName> stack_name = Name("Library");
    struct Row
    {
        const char *label;
        const char *script;
        bool with_behavior;
        const char *log;
    };
    // The row with the behaviour stays last: nothing in the loop takes the reference off again, so
    // a row after it would still reach the behaviour's handler.
    const Row rows[] = {
        {"the object's own handler", "global gLog\non idle\nput \"o\" after gLog\nend idle", false,
         "o"},
        {"nobody has it", "on other\nend other", false, ""},
        {"the behaviour has it", "on other\nend other", true, "b"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.label);
        ResetLog();
        if (row.with_behavior)
        {
            ASSERT_TRUE(object.SetBehaviorReference(1002, stack_name));
            // The key is bound by hand to the local object, so no stack called Library has to be
            // found.
            object.GetBehavior()->GetKey()->Bind(&behavior);
        }
        ASSERT_EQ(Compile(row.script), "");
        // The status is normal in all rows, even where nobody has the handler, so only the log
        // tells whether something ran.
        EXPECT_EQ(object.ConditionalMessage(kRyScriptFlagIdle, kRyIdleName), kRyExecStatusNormal);
        EXPECT_EQ(Global("gLog"), row.log);
        // A handler in the behaviour counts for HandlesMessage but not for HasOwnHandler: with the
        // log "b" the first is true and the second false.
        EXPECT_EQ(object.HandlesMessage(kRyIdleName), *row.log != '\0');
        EXPECT_EQ(object.HasOwnHandler(kRyIdleName), row.log == std::string("o"));
    }
    // The behaviour is a local of this test while the object belongs to the fixture and lives
    // longer, so the tie is cut before the local goes.
    object.GetBehavior()->GetKey()->Bind(nullptr);
}

TEST_F(MessageFormsTest, TheValueAndIntegerForms)
{
    // The handler empties the log itself and writes its four parameters between colons. Parameters
    // a form doesn't fill read as empty, which is why one integer gives "7:::" and two values give
    // "x:y::".
    ASSERT_EQ(Compile("global gLog\non m a, b, c, d\nput \"\" into gLog\nput a after gLog\n"
                      "put \":\" after gLog\nput b after gLog\nput \":\" after gLog\n"
                      "put c after gLog\nput \":\" after gLog\nput d after gLog\nend m"),
              "");
    RyOwned<RyName> m = Name("m");
    EXPECT_EQ(object.MessageWithFourIntegers(m, 1, -2, 3, 40), kRyExecStatusNormal);
    EXPECT_EQ(Global("gLog"), "1:-2:3:40");
    EXPECT_EQ(object.MessageWithInteger(m, 7), kRyExecStatusNormal);
    EXPECT_EQ(Global("gLog"), "7:::");
    // The temporary strings live until the end of the whole expression, so they outlast the call
    // that uses them.
    EXPECT_EQ(object.MessageWithTwoValues(m, RyValueOf(TestString("x").get()),
                                          RyValueOf(TestString("y").get())),
              kRyExecStatusNormal);
    EXPECT_EQ(Global("gLog"), "x:y::");
}

TEST_F(MessageFormsTest, NoticesAnnounceEachHandlerRun)
{
    ResetLog();
    // The notice handler writes kind, slash, name and comma. The expected "message/m,m" therefore
    // also fixes the order: the notice for m runs before the body of m adds its own letter.
    ASSERT_EQ(Compile("global gLog\non m\nput \"m\" after gLog\nreturn \"kept\"\nend m\n"
                      "on messageHandled pKind, pName\nput pKind after gLog\nput \"/\" after gLog\n"
                      "put pName after gLog\nput \",\" after gLog\nend messageHandled"),
              "");
    RyMessageHandledNotices = true;
    EXPECT_EQ(Send("m"), kRyExecStatusNormal);
    // Sending with notices on must leave the flag as it was.
    EXPECT_TRUE(RyMessageHandledNotices);
    RyMessageHandledNotices = false;
    // The notice's own handler is not announced again.
    EXPECT_EQ(Global("gLog"), "message/m,m");
}

TEST_F(MessageFormsTest, TheEndOfThePathTellsTheTargetNothingTookItsMessage)
{
    ResetLog();
    ASSERT_EQ(Compile("global gLog\non messageNotHandled pKind, pName\nput pKind after gLog\n"
                      "put \"/\" after gLog\nput pName after gLog\nend messageNotHandled"),
              "");
    RyDispatch root;
    RyObjectPartHandle saved = RyTarget;
    // The notice goes to the current target, so the object is put in that role by hand; the root
    // is called directly here and no message has set a target. The former one is put back below.
    RyTarget = RyObjectPartHandle(&object, 0);
    RyOwned<RyName> nothing = Name("nothing");
    // Without notices asked for, the root only answers.
    EXPECT_EQ(root.HandleMessage(kRyHandlerKindCommand, nothing, nullptr, nullptr),
              kRyExecStatusNotHandled);
    EXPECT_EQ(Global("gLog"), "");
    // The answer is the same with and without notices; the difference lies in the log, which gains
    // "message/nothing".
    RyMessageHandledNotices = true;
    EXPECT_EQ(root.HandleMessage(kRyHandlerKindCommand, nothing, nullptr, nullptr),
              kRyExecStatusNotHandled);
    RyMessageHandledNotices = false;
    RyTarget = saved;
    EXPECT_EQ(Global("gLog"), "message/nothing");
}

TEST_F(MessageFormsTest, AHandlerWithAHintNumberReportsIt)
{
    ASSERT_EQ(Compile("on m\nnext repeat\nend m"), "");
    RyOwned<RyName> m = Name("m");
    RyObjectHandler *handler = object.FindHandler(kRyHandlerKindCommand, m);
    ASSERT_NE(handler, nullptr);
    // The number is set on the compiled handler, so it has to follow Compile; another compile
    // would build new handlers without it.
    handler->SetHintNumber(77);
    // A "next repeat" outside a loop parses but fails when it runs, which makes it a handy way to
    // get a failing handler.
    EXPECT_EQ(Send("m"), kRyExecStatusError);
    std::string errors = ExecErrorText();
    EXPECT_NE(errors.find("728,"), std::string::npos) << errors;
    EXPECT_NE(errors.find(",77"), std::string::npos) << errors;
    // The entry starting with 728 carries the hint number, and an entry starting with 353 must not
    // appear beside it.
    EXPECT_EQ(errors.find("353,"), std::string::npos) << errors;
}

TEST_F(MessageFormsTest, UnderTheErrorLockAnErrorIsNotReported)
{
    ASSERT_EQ(Compile("on m\nnext repeat\nend m"), "");
    RyOwned<RyName> m = Name("m");
    RyScreenContext &screen = RyScreenContextGet();
    screen.ClearTimedMessages();
    // The lock is a count, so it is raised and lowered by one rather than set. Both sends return
    // an error; what the lock changes is whether a message is left pending.
    RyErrorLock++;
    EXPECT_EQ(object.Message(m, nullptr), kRyExecStatusError);
    RyErrorLock--;
    EXPECT_EQ(screen.PendingMessageCount(), 0u);
    EXPECT_EQ(object.Message(m, nullptr), kRyExecStatusError);
    EXPECT_EQ(screen.PendingMessageCount(), 1u);
}

TEST_F(MessageFormsTest, ARenamingIsAnnounced)
{
    ResetLog();
    ASSERT_EQ(Compile("global gLog\non nameChanged pOld, pNew\nput pOld after gLog\n"
                      "put \">\" after gLog\nput pNew after gLog\nput \";\" after gLog\n"
                      "end nameChanged"),
              "");
    RyExecContext context(&object);
    // Three calls give two announcements: from no name to "First" logs ">First;", the same name
    // again logs nothing, and a change of case alone logs "First>FIRST;".
    object.SetNameProperty(context, TestString("First"));
    object.SetNameProperty(context, TestString("First"));
    object.SetNameProperty(context, TestString("FIRST"));
    EXPECT_EQ(Global("gLog"), ">First;First>FIRST;");
}

TEST_F(MessageFormsTest, EveryMessageStartsWithoutATraceLine)
{
    ASSERT_EQ(Compile("on m\nend m"), "");
    // A stale line from some earlier run; the message has to clear it, even though the handler is
    // empty.
    RyDebugCurrentTraceLine = 12;
    EXPECT_EQ(Send("m"), kRyExecStatusNormal);
    EXPECT_EQ(RyDebugCurrentTraceLine, kRyDebugNoTraceLine);
}

} // namespace
