// The message path end to end in script text: front scripts, the target, its owners, the
// statuses they combine to, and the conditions under which nothing is sent.
#include <gtest/gtest.h>

#include <vector>

#include "objects/engine/script_lists.h"
#include "objects/engine/state.h"
#include "objects/object/object.h"
#include "platform/interface/screen_context.h"
#include "script/behavior_table.h"
#include "script/handler_list.h"
#include "script/run_state.h"
#include "script/tests/exec_script_support.h"

namespace
{

// Sends messages to an object at the bottom of a chain of owners and checks which scripts ran, in
// what order, and which status came back. Scripts append letters to the global gLog, so its text
// records the path taken: "ft" means a front script, then the target. Front scripts, the message
// lock, the target, the default stack and the error lists are process-wide, so tests restore them
// or leave that to TearDown. Later tests in the class use the same chain for the abort key, for
// running text as the object, for error reports and for behaviours.
class MessagePathTest : public ScriptRunTest
{
  protected:
    RyObject root;
    RyObject front;
    RyObject grandparent;

    void SetUp() override
    {
        ScriptRunTest::SetUp();
        // object → owner → grandparent → root; the front script is the root's too.
        object.SetOwner(&owner);
        owner.SetOwner(&grandparent);
        grandparent.SetOwner(&root);
        front.SetOwner(&root);
    }
    void TearDown() override
    {
        // The list of front scripts is shared by the whole process and may still name the
        // fixture's own objects, so it is emptied before they are destroyed.
        RyScriptListsClear();
        RyLockMessages = false;
        ScriptRunTest::TearDown();
    }
    // Sets the text without compiling it; parsing waits until a message arrives. That is why a
    // broken script can be given this way, while Compile reports its errors at once.
    static void Give(RyObject &target, const char *script) { target.SetScript(TestString(script)); }
};

TEST_F(MessagePathTest, StatusesAlongTheOwners)
{
    struct Row
    {
        const char *name;
        const char *own;
        const char *owner_script;
        const char *grandparent_script;
        RyExecStatus status;
        const char *log;
    };
    // A single "pass" changes the result for the whole path: when the target and the owner both
    // pass and nobody takes the message, the status is kRyExecStatusPass, whereas without any
    // handler it is kRyExecStatusNotHandled.
    const Row rows[] = {
        {"handled by the target", "on m\nput \"t\" after gLog\nend m", "", "", kRyExecStatusNormal,
         "t"},
        {"passed to the owner", "on m\nput \"t\" after gLog\npass m\nend m",
         "on m\nput \"o\" after gLog\nend m", "", kRyExecStatusNormal, "to"},
        {"passed through everyone", "on m\npass m\nend m", "on m\npass m\nend m", "",
         kRyExecStatusPass, ""},
        {"nobody handles it", "", "", "", kRyExecStatusNotHandled, ""},
        {"skips an owner without a handler", "", "", "on m\nput \"g\" after gLog\nend m",
         kRyExecStatusNormal, "g"},
        {"a private handler is not on the path", "private on m\nput \"t\" after gLog\nend m", "",
         "", kRyExecStatusNotHandled, ""},
        {"an error ends the walk", "on m\nthrow \"x\"\nend m", "on m\nput \"o\" after gLog\nend m",
         "", kRyExecStatusError, ""},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(Compile((std::string("global gLog\n") + row.own).c_str()), "");
        // Owners are given a script in every row, if only the global line, so no handler from the
        // row before stays on the path.
        Give(owner, (std::string("global gLog\n") + row.owner_script).c_str());
        Give(grandparent, (std::string("global gLog\n") + row.grandparent_script).c_str());
        // Emptying the log takes a script in the object itself, which pushes out the row's own
        // script; hence the compile that follows.
        ASSERT_EQ(Compile("global gLog\non resetLog\nput \"\" into gLog\nend resetLog"), "");
        ASSERT_EQ(Send("resetLog"), kRyExecStatusNormal);
        ASSERT_EQ(Compile((std::string("global gLog\n") + row.own).c_str()), "");
        EXPECT_EQ(Send("m"), row.status);
        EXPECT_EQ(Global("gLog"), row.log);
        // The row that throws leaves its error in the list, and the next row must not start with
        // it.
        RyExecErrors->Clear();
    }
}

TEST_F(MessagePathTest, AnEmptiedScriptHandlesNothing)
{
    Give(object, "on m\nend m");
    ASSERT_EQ(Send("m"), kRyExecStatusNormal);
    // Handlers compiled from the former text must not answer once the text is empty, and a later
    // script has to be picked up again.
    Give(object, "");
    EXPECT_EQ(Send("m"), kRyExecStatusNotHandled);
    Give(object, "on m\nend m");
    EXPECT_EQ(Send("m"), kRyExecStatusNormal);
}

TEST_F(MessagePathTest, FrontScriptsComeFirst)
{
    ASSERT_EQ(Compile("global gLog\non m\nput \"t\" after gLog\nend m"), "");
    ASSERT_TRUE(RyScriptListInsert(kRyScriptListFront, &front));
    // The front script passes, so the target still gets the message and the log grows by both
    // letters. The log is not reset in this test, so each expected text contains the ones before
    // it.
    Give(front, "global gLog\non m\nput \"f\" after gLog\npass m\nend m");
    EXPECT_EQ(Send("m"), kRyExecStatusNormal);
    EXPECT_EQ(Global("gLog"), "ft");
    // One that handles the message hides it from the target.
    Give(front, "global gLog\non m\nput \"F\" after gLog\nend m");
    EXPECT_EQ(Send("m"), kRyExecStatusNormal);
    EXPECT_EQ(Global("gLog"), "ftF");
    // Flagged as removed, it is skipped at once and purged later.
    RyScriptListsFlagRemoved(&front);
    EXPECT_EQ(Send("m"), kRyExecStatusNormal);
    EXPECT_EQ(Global("gLog"), "ftFt");
    RyScriptListsPurge();
    EXPECT_EQ(RyScriptListCount(kRyScriptListFront), 0u);
}

// A handler a script calls again and again is the one its script holds at each call: a new
// script, a front script put in the way, another name in between and a handler added to
// the list all change what the next call finds.
TEST_F(MessagePathTest, ACallFindsTheHandlerAsTheScriptsAreNow)
{
    // The same call to f stands twice with g between them, so a handler remembered from the last
    // call is put to the test within one run as well as between runs.
    const char *caller = "global gLog\non m\nput f() & g() & f() after gLog\nend m\n";
    auto script = [caller](const char *functions) { return std::string(caller) + functions; };
    ASSERT_EQ(Compile(script("function f\nreturn 1\nend f\nfunction g\nreturn 2\nend g").c_str()),
              "");
    // The log is read first and the expected texts are built on it, so the test does not depend on
    // what the global held.
    std::string before = Global("gLog");
    EXPECT_EQ(Send("m"), kRyExecStatusNormal);
    EXPECT_EQ(Global("gLog"), before + "121");
    ASSERT_EQ(Compile(script("function f\nreturn 3\nend f\nfunction g\nreturn 4\nend g").c_str()),
              "");
    EXPECT_EQ(Send("m"), kRyExecStatusNormal);
    EXPECT_EQ(Global("gLog"), before + "121343");
    ASSERT_TRUE(RyScriptListInsert(kRyScriptListFront, &front));
    // The front script has f alone, so f gives 5 from there while g still gives 4 from the object:
    // "545".
    Give(front, "function f\nreturn 5\nend f");
    EXPECT_EQ(Send("m"), kRyExecStatusNormal);
    EXPECT_EQ(Global("gLog"), before + "121343545");
    RyScriptListsClear();
    // Without its function the call fails where the handler used to answer.
    ASSERT_EQ(Compile(script("function g\nreturn 6\nend g").c_str()), "");
    // With the front list empty and f gone from the object, the first call in the expression
    // already fails, so nothing is added to the log.
    EXPECT_EQ(Send("m"), kRyExecStatusError);
    EXPECT_EQ(Global("gLog"), before + "121343545");
    RyExecErrors->Clear();
    RyObjectHandlerList *list = object.GetHandlerList();
    RyObjectHandler *found = nullptr;
    RyOwned<RyName> g;
    ASSERT_TRUE(RyNameCreateWithNativeChars("G", 1, g.out()));
    ASSERT_EQ(list->FindHandler(kRyHandlerKindFunction, g, found), kRyExecStatusNormal);
    RyObjectHandler *g_handler = found;
    // Asking a second time for the same name must give the same handler, and asking for a command
    // of that name must not be answered with the function just found.
    EXPECT_EQ(list->FindHandler(kRyHandlerKindFunction, g, found), kRyExecStatusNormal);
    EXPECT_EQ(found, g_handler);
    // The list has its own answer for a miss, different from the kRyExecStatusNotHandled that a
    // whole path returns.
    EXPECT_EQ(list->FindHandler(kRyHandlerKindCommand, g, found), kRyExecStatusNotHandledAgain);
}

// A front script that notes the dynamic-path flag each time it is offered a message.
class FlagWatcher : public RyObject
{
  public:
    std::vector<bool> seen;
    // Takes the place of running a script: it notes the flag and passes, so the message goes on to
    // the target.
    RyExecStatus HandleMessage(RyHandlerKind, RyNameRef, RyParameter *, RyObject *) override
    {
        seen.push_back(RyDynamicPath);
        return kRyExecStatusPass;
    }
};

TEST_F(MessagePathTest, FrontScriptsRunWithTheDynamicPathFlag)
{
    ASSERT_EQ(Compile("on m\nend m"), "");
    FlagWatcher watcher;
    watcher.SetOwner(&root);
    ASSERT_TRUE(RyScriptListInsert(kRyScriptListFront, &watcher));
    {
        // The card lives in this block alone. When the block ends, the handle in RyDynamicCard no
        // longer leads to an object, which is the condition the third send needs.
        RyObject card;
        card.SetOwner(&root);
        RyObjectHandle::AssignFromObject(RyDynamicCard, &card);
        EXPECT_EQ(Send("m"), kRyExecStatusNormal);
        // The object has m as a command but not as a getProp handler, so the pass comes from the
        // watcher, which is offered this kind too.
        EXPECT_EQ(Send("m", {}, kRyHandlerKindGetProp), kRyExecStatusPass);
    }
    // The card has gone; a message sent while an outer path has the flag up starts with it
    // down and gives it back afterwards.
    RyDynamicPath = true;
    EXPECT_EQ(Send("m"), kRyExecStatusNormal);
    EXPECT_TRUE(RyDynamicPath);
    RyDynamicPath = false;
    RyObjectHandle::AssignFromObject(RyDynamicCard, nullptr);
    // The first two sends had a live card and saw the flag up. The third saw it down although it
    // was up outside, and the check above shows it was put back.
    EXPECT_EQ(watcher.seen, (std::vector<bool>{true, true, false}));
}

TEST_F(MessagePathTest, WhenNothingIsSent)
{
    ASSERT_EQ(Compile("global gLog\non m\nput \"t\" after gLog\nend m"), "");
    RyOwned<RyName> name;
    ASSERT_TRUE(RyNameCreateWithNativeChars("m", 1, name.out()));
    struct Row
    {
        const char *name;
        // The last two fields go straight into Message's last two arguments. Either of them lets a
        // message through to a disabled object.
        bool locked, disabled, no_messages, send, force;
        RyExecStatus status;
    };
    const Row rows[] = {
        {"messages locked", true, false, false, false, false, kRyExecStatusNotHandled},
        {"takes no messages", false, false, true, false, false, kRyExecStatusNotHandled},
        {"disabled", false, true, false, false, false, kRyExecStatusNotHandled},
        {"disabled, but sent", false, true, false, true, false, kRyExecStatusNormal},
        {"disabled, but forced", false, true, false, false, true, kRyExecStatusNormal},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyLockMessages = row.locked;
        // Lock, flags and state are written afresh in every row, so no condition carries over into
        // the next.
        object.SetFlags(row.disabled ? kRyObjectFlagsDefault | kRyObjectFlagDisabled
                                     : kRyObjectFlagsDefault);
        object.SetState(row.no_messages ? uint32_t(kRyObjectStateNoMessages) : 0u);
        EXPECT_EQ(object.Message(name, nullptr, true, row.send, row.force), row.status);
    }
    // Lifted before the orphan is tried, so that its missing owner is what stops the message.
    RyLockMessages = false;
    object.SetFlags(kRyObjectFlagsDefault);
    object.SetState(0);
    // Without a live owner nothing is sent either.
    {
        RyObject orphan;
        // It does have a handler for m, so the refusal can't come from an empty script.
        orphan.SetScript(TestString("on m\nend m"));
        EXPECT_EQ(orphan.Message(name, nullptr), kRyExecStatusNotHandled);
    }
}

TEST_F(MessagePathTest, ABrokenScriptReportsOnceToItsOwners)
{
    // The count starts empty, which adds up as 0, so one report leaves "1" and a second one would
    // leave "2".
    Give(owner, "global gParse, gCount\non scriptParsingError e\nput e into gParse\n"
                "put gCount + 1 into gCount\nend scriptParsingError");
    // The handler opens as m and closes as "other", so the script does not parse. This shows when
    // the message arrives, not when the text is set.
    object.SetScript(TestString("on m\nend other"));
    EXPECT_EQ(Send("m"), kRyExecStatusNotHandled);
    EXPECT_EQ(Global("gCount"), "1");
    EXPECT_NE(Global("gParse").find("\n1,0,0"), std::string::npos) << Global("gParse");
    // The errors have been handed to the owner's handler as its parameter and must not stay behind
    // in the shared list.
    EXPECT_TRUE(RyParseErrors->IsEmpty());
    // A second message does not try again.
    EXPECT_EQ(Send("m"), kRyExecStatusNotHandled);
    EXPECT_EQ(Global("gCount"), "1");
}

TEST_F(MessagePathTest, TheTargetAndDefaultStackAreRestored)
{
    ASSERT_EQ(Compile("on m\nend m"), "");
    // Any live object other than the target will do here; the point is that it is the default
    // stack again after the send.
    RyObjectHandle::AssignFromObject(RyDefaultStack, &front);
    EXPECT_EQ(Send("m"), kRyExecStatusNormal);
    EXPECT_EQ(RyObjectHandle::Get(RyDefaultStack), &front);
    uint32_t part = 1;
    // No message was under way before the send, so the target to go back to is none at all.
    EXPECT_EQ(RyTarget.Resolve(part), nullptr);
    // The handle is global, so it is emptied rather than left on a member of this fixture.
    RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
}

} // namespace

namespace
{

TEST_F(MessagePathTest, TheAbortKeyStopsTheNextMessage)
{
    ASSERT_EQ(Compile("global gLog\non m\nput \"t\" after gLog\nend m"), "");
    std::string before = Global("gLog");
    RyScreenContext::SetAbortKeyPressed();
    // The handler does not get to run: the status is an error and the log is unchanged. The object
    // that was sent the message is noted as the error object.
    EXPECT_EQ(Send("m"), kRyExecStatusError);
    EXPECT_EQ(Global("gLog"), before);
    EXPECT_EQ(RyObjectHandle::Get(RyErrorObject), &object);
    // The key press is used up by the message it stopped, so the same message now runs.
    EXPECT_EQ(Send("m"), kRyExecStatusNormal);
    EXPECT_EQ(Global("gLog"), before + "t");
}

TEST_F(MessagePathTest, RemovingReferencesCutsEveryTie)
{
    // Made with new because the test has to delete it itself, after looking at what
    // RemoveReferences did.
    RyObject *doomed = new RyObject;
    doomed->SetOwner(&owner);
    // A handle retained by the test outlives the object, so it can still be asked whether it is
    // valid. It is released at the very end.
    RyObjectHandle *held = RyObjectHandle::Retain(doomed->GetHandle());
    ASSERT_TRUE(RyScriptListInsert(kRyScriptListFront, doomed));
    RyOwned<RyName> name;
    ASSERT_TRUE(RyNameCreateWithNativeChars("idle", 4, name.out()));
    ASSERT_TRUE(RyScreenContextGet().PostMessageNow(held, name, nullptr));
    // Counted after the post, so the drop by one below is exactly the message waiting for this
    // object.
    uint32_t pending = RyScreenContextGet().PendingMessageCount();
    doomed->RemoveReferences();
    EXPECT_EQ(RyScreenContextGet().PendingMessageCount(), pending - 1);
    EXPECT_EQ(RyScriptListCount(kRyScriptListFront), 0u);
    // Checked while the object still exists: the handle is cut by RemoveReferences and not merely
    // by the destructor.
    EXPECT_FALSE(RyObjectHandle::IsValid(held));
    delete doomed;
    RyObjectHandle::Release(held);
}

} // namespace

namespace
{

TEST_F(MessagePathTest, ScriptTextRunsAsTheObject)
{
    ASSERT_EQ(Compile("on m\nend m"), "");
    struct Row
    {
        const char *name;
        const char *text;
        RyExecStatus status;
        const char *ran;
    };
    // The two failures differ in what they leave. Text that doesn't parse runs none of its lines,
    // so "no" is not stored; text that throws keeps what ran before, so "half" stays.
    const Row rows[] = {
        {"runs", "global gRan\nput \"yes\" into gRan", kRyExecStatusNormal, "yes"},
        {"does not parse", "global gRan\nput \"no\" into gRan\nend nothing", kRyExecStatusError,
         ""},
        {"fails", "global gRan\nput \"half\" into gRan\nthrow \"x\"", kRyExecStatusError, "half"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // The reset runs through the same call, so the object's compiled script stays as it is,
        // and a row that runs nothing shows an empty global instead of the last row's value.
        ASSERT_EQ(
            object.ExecuteScript(TestString("global gRan\nput \"\" into gRan"), nullptr, true),
            kRyExecStatusNormal);
        EXPECT_EQ(object.ExecuteScript(TestString(row.text), nullptr, true), row.status);
        EXPECT_EQ(Global("gRan"), row.ran);
        // Failing text, too, must leave both error lists empty and the dialogs unlocked; the
        // caller learns of the failure from the status alone.
        EXPECT_TRUE(RyParseErrors->IsEmpty());
        EXPECT_TRUE(RyExecErrors->IsEmpty()) << ExecErrorText();
        EXPECT_FALSE(RyLockErrorDialogs);
    }
}

TEST_F(MessagePathTest, ExpressionsEvaluateAsTheObject)
{
    ASSERT_EQ(Compile("on m\nend m"), "");
    struct Row
    {
        const char *name;
        const char *expression;
        const char *value;
        bool failed;
    };
    // An expression that doesn't parse still yields a value, namely the error text, so the status
    // of the context is what tells failure from success.
    const Row rows[] = {
        {"a sum", "1 + 2", "3", false},
        {"text", "\"ab\"", "ab", false},
        {"does not parse", "1 +", "Error parsing expression\n", true},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyExecContext context(&object);
        RyValueRef value = nullptr;
        object.EvaluateExpression(context, TestString(row.expression), value);
        ASSERT_NE(value, nullptr);
        RyOwned<RyString> text;
        // A second context does the conversion, so the first keeps the status of the evaluation
        // for the check below.
        RyExecContext converter(&object);
        ASSERT_TRUE(converter.ConvertToString(value, text.out()));
        // The value came back owned by the caller, and it is released once its text has been made.
        RyValueRelease(value);
        EXPECT_EQ(Utf8(text), row.value);
        EXPECT_EQ(context.GetStatus() == kRyExecStatusError, row.failed);
        EXPECT_TRUE(RyParseErrors->IsEmpty());
    }
}

} // namespace

namespace
{

TEST_F(MessagePathTest, AnUncaughtErrorIsReportedOnce)
{
    ASSERT_EQ(Compile("on m\nthrow \"bad\"\nend m"), "");
    RyOwned<RyName> name;
    ASSERT_TRUE(RyNameCreateWithNativeChars("m", 1, name.out()));
    RyScreenContext &screen = RyScreenContextGet();
    screen.ClearTimedMessages();

    // Sent by a script: the caller sees the errors.
    EXPECT_EQ(object.Message(name, nullptr, true, true), kRyExecStatusError);
    EXPECT_EQ(ExecErrorText(), "bad");
    EXPECT_EQ(screen.PendingMessageCount(), 0u);
    RyExecErrors->Clear();

    // An event: "errorDialog" waits for the next wait, with the errors' text.
    EXPECT_EQ(object.Message(name, nullptr), kRyExecStatusError);
    // Fatal, because the next statement takes the first element of the list.
    ASSERT_EQ(screen.PendingMessageCount(), 1u);
    // A reference into the pending list, so everything wanted from it is read before the list is
    // cleared.
    const RyTimedMessage &dialog = screen.GetTimedMessages()[0];
    EXPECT_EQ(RyObjectHandle::Get(dialog.target), &object);
    EXPECT_EQ(Utf8(RyNameGetString(dialog.message)), "errorDialog");
    // Queuing the dialog empties the error list and forgets the error object, so the same error
    // can't be reported twice.
    EXPECT_TRUE(RyExecErrors->IsEmpty());
    EXPECT_EQ(RyObjectHandle::Get(RyErrorObject), nullptr);
    screen.ClearTimedMessages();

    // Inside a try nothing is reported.
    RyTryDepth = 1;
    EXPECT_EQ(object.Message(name, nullptr), kRyExecStatusError);
    RyTryDepth = 0;
    EXPECT_EQ(screen.PendingMessageCount(), 0u);
    EXPECT_EQ(ExecErrorText(), "bad");
    RyExecErrors->Clear();

    // Without a user interface, one line on standard error.
    RyNoUI = true;
    RyOwned<RyName> go;
    ASSERT_TRUE(RyNameCreateWithNativeChars("Go", 2, go.out()));
    // The printed line names the object, so it needs a name by now.
    object.SetName(go);
    testing::internal::CaptureStderr();
    EXPECT_EQ(object.Message(name, nullptr), kRyExecStatusError);
    std::string printed = testing::internal::GetCapturedStderr();
    // Lowered before the checks, since the flag is global and the later code should run without
    // it.
    RyNoUI = false;
    // The text before the colon and the line number are left out of the comparison.
    EXPECT_NE(printed.find(": Script execution error at line "), std::string::npos) << printed;
    EXPECT_NE(printed.find(" in control \"Go\"\n"), std::string::npos) << printed;
    EXPECT_EQ(screen.PendingMessageCount(), 0u);
    RyExecErrors->Clear();
}

} // namespace

namespace
{

TEST_F(MessagePathTest, TheBehaviourChainAroundTheObject)
{
    RyObject behavior;
    behavior.SetOwner(&root);
    Give(behavior, "global gLog\n"
                   "before m\nput \"<\" after gLog\nend m\n"
                   "on m\nput \"b\" after gLog\nend m\n"
                   "after m\nput \">\" after gLog\nend m\n"
                   "on own\nput \"B\" after gLog\nend own\n"
                   "on failing\nnext repeat\nend failing");
    // The long name is set by hand because the error entry checked at the end quotes it.
    behavior.SetLongName(TestString("button \"behaviour\""));
    RyOwned<RyName> stack_name;
    ASSERT_TRUE(RyNameCreateWithNativeChars("Library", 7, stack_name.out()));
    ASSERT_TRUE(object.SetBehaviorReference(1002, stack_name));
    object.GetBehavior()->GetKey()->Bind(&behavior);
    struct Row
    {
        const char *name;
        const char *script;
        const char *message;
        RyExecStatus status;
        const char *log;
    };
    // In the first row the order is "before", the object, the behaviour's own handler once the
    // object passes, then "after": "<tb>". When the object doesn't pass, "b" drops out, but the
    // handlers around it still run: "<t>".
    const Row rows[] = {
        {"passed on to the behaviour", "on m\nput \"t\" after gLog\npass m\nend m", "m",
         kRyExecStatusNormal, "<tb>"},
        {"handled by the object", "on m\nput \"t\" after gLog\nend m", "m", kRyExecStatusNormal,
         "<t>"},
        {"only the behaviour has it", "", "own", kRyExecStatusNormal, "B"},
        {"a behaviour's failure", "", "failing", kRyExecStatusError, ""},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // The log is emptied through the object's script, which pushes out the row's own one; it
        // is compiled again just below. The behaviour stays bound throughout.
        ASSERT_EQ(Compile("global gLog\non resetLog\nput \"\" into gLog\nend resetLog"), "");
        ASSERT_EQ(Send("resetLog"), kRyExecStatusNormal);
        ASSERT_EQ(Compile((std::string("global gLog\n") + row.script).c_str()), "");
        EXPECT_EQ(Send(row.message), row.status);
        EXPECT_EQ(Global("gLog"), row.log);
    }
    // The loop does not clear the errors and the failing row comes last, so its entry is still
    // there. It carries the line in the behaviour's script: "next repeat" is the 15th, counted
    // from "global gLog".
    EXPECT_NE(ExecErrorText().find("353,15,1,button \"behaviour\""), std::string::npos)
        << ExecErrorText();
    RyExecErrors->Clear();
    // The behaviour is a local while the object lives in the fixture, so the tie is cut before the
    // local is destroyed.
    object.GetBehavior()->GetKey()->Bind(nullptr);

    // A destroyed behaviour object leaves the reference unresolved, never dangling.
    RyObject *passing = new RyObject;
    object.GetBehavior()->GetKey()->Bind(passing);
    // The object is marked as somebody's behaviour before it is deleted, and the key must answer
    // null afterwards instead of keeping the old pointer.
    passing->SetIsBehaviorTarget(true);
    delete passing;
    EXPECT_EQ(object.GetBehavior()->GetKey()->GetObject(), nullptr);
}

} // namespace
