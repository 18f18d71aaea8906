// The commands that change the message path, run in the scripts of real stacks under the
// dispatch root: back and front scripts joined with "insert script" and left with "remove",
// library stacks started and stopped, and "log" calling its message.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "exec/security/secure_mode.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/script_lists.h"
#include "objects/engine/startup.h"
#include "platform/interface/wait_state.h"
#include "script/run_state.h"
#include "script/tests/command_run_support.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"
#include "stack/window/engine_view.h"

namespace
{

class MessagePathCommandsTest : public CommandRunTest
{
  protected:
    void SetUp() override
    {
        CommandRunTest::SetUp();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyDispatcher = new RyDispatch;
    }
    void TearDown() override
    {
        RyScriptListsClear();
        RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
        delete RyDispatcher;
        RyPredefinedNamesFinalize();
        CommandRunTest::TearDown();
    }

    // A main stack from the text of a script-only stack file.
    static RyStack *AddStack(const std::string &text)
    {
        RyStack *stack = RyDispatcher->CreateScriptOnlyStack(text.data(), uint32_t(text.size()),
                                                             kRyStringEncodingUTF8);
        EXPECT_NE(stack, nullptr) << text;
        if (stack != nullptr) RyDispatcher->AppendStack(stack);
        return stack;
    }

    // Sends the message to the stack as the send command does; the first execution error's
    // code, "" when there is none.
    static std::string SendTo(RyObject *object, const char *message)
    {
        RyExecErrors->Clear();
        RyOwned<RyName> name;
        EXPECT_TRUE(RyNameCreateWithNativeChars(message, uint32_t(strlen(message)), name.out()));
        (void)object->Message(name, nullptr, true, true);
        return FirstExecError();
    }
};

// The application's stack calls a function that only the utilities stack has: it is found once
// the utilities' script joins the back scripts, from any handler, and lost again when it leaves.
TEST_F(MessagePathCommandsTest, BackScriptsAnswerEveryHandler)
{
    RyStack *application = AddStack("script \"Application\"\n"
                                    "global gOut\n"
                                    "on test\nput helperTwice(21) into gOut\nend test\n"
                                    "on inner\nput helperTwice(4) after gOut\nend inner\n"
                                    "on outer\ninner\nend outer\n");
    RyStack *utilities = AddStack("script \"Utilities\"\n"
                                  "function helperTwice pN\nreturn pN * 2\nend helperTwice\n"
                                  "on join\ninsert the script of me into back\nend join\n"
                                  "on leave\nremove the script of me from back\nend leave\n");
    ASSERT_NE(application, nullptr);
    ASSERT_NE(utilities, nullptr);
    // Not on the application's path yet: the call is not handled (219).
    EXPECT_EQ(SendTo(application, "test"), "219");
    EXPECT_EQ(SendTo(utilities, "join"), "");
    EXPECT_EQ(SendTo(application, "test"), "");
    EXPECT_EQ(Global("gOut"), "42");
    // From a handler called by another handler as well.
    EXPECT_EQ(SendTo(application, "outer"), "");
    EXPECT_EQ(Global("gOut"), "428");
    EXPECT_EQ(RyScriptListCount(kRyScriptListBack), 1u);
    EXPECT_EQ(SendTo(utilities, "leave"), "");
    EXPECT_EQ(SendTo(application, "test"), "219");
}

// A handler reached in a back script by a call still sees the object the message came to as
// the target, as does every handler it calls in turn.
TEST_F(MessagePathCommandsTest, ABackScriptHandlerKeepsTheCallersTarget)
{
    RyStack *application = AddStack("script \"Application\"\n"
                                    "global gOut\n"
                                    "on test\nput whoIsTarget() into gOut\nend test\n");
    RyStack *utilities = AddStack("script \"Utilities\"\n"
                                  "function whoIsTarget\nreturn targetAgain()\nend whoIsTarget\n"
                                  "function targetAgain\nreturn the target\nend targetAgain\n"
                                  "on join\ninsert the script of me into back\nend join\n");
    ASSERT_NE(application, nullptr);
    ASSERT_NE(utilities, nullptr);
    EXPECT_EQ(SendTo(utilities, "join"), "");
    EXPECT_EQ(SendTo(application, "test"), "");
    EXPECT_EQ(Global("gOut"), "stack \"Application\"");
}

// The newest inserted script is asked first; inserting an object again keeps one entry of it,
// at the head; "the frontScripts" lists the live entries by long id.
TEST_F(MessagePathCommandsTest, FrontScriptsOrderAndLists)
{
    RyStack *first = AddStack("script \"First\"\nglobal gOut\n"
                              "on probe\nput \"first \" after gOut\npass probe\nend probe\n"
                              "on joinFirst\ninsert the script of me into front\n"
                              "end joinFirst\n");
    RyStack *second = AddStack("script \"Second\"\nglobal gOut\n"
                               "on probe\nput \"second \" after gOut\npass probe\nend probe\n"
                               "on joinSecond\ninsert script on me onto front\nend joinSecond\n"
                               "on leaveAll\nremove all scripts from front\nend leaveAll\n");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Each message its own name: a front script that handles a message hides it.
    EXPECT_EQ(SendTo(first, "joinFirst"), "");
    EXPECT_EQ(SendTo(second, "joinSecond"), "");
    EXPECT_EQ(SendTo(first, "joinFirst"), "");
    // First at the head again, then Second; then the stack's own handler.
    (void)Run("put empty into gOut");
    EXPECT_EQ(SendTo(second, "probe"), "");
    EXPECT_EQ(Global("gOut"), "first second second ");
    EXPECT_EQ(RyScriptListCount(kRyScriptListFront), 2u);
    EXPECT_EQ(Run("put the frontScripts into gOut"), "stack \"First\"\nstack \"Second\"");
    EXPECT_EQ(Run("put the backScripts into gOut"), "");
    EXPECT_EQ(SendTo(second, "leaveAll"), "");
    EXPECT_EQ(RyScriptListCount(kRyScriptListFront), 0u);
}

// A library stack is asked after the path; starting it sends "libraryStack", stopping it
// "releaseStack", and "the libraries" names the stacks in use.
TEST_F(MessagePathCommandsTest, LibraryStacks)
{
    RyStack *application = AddStack("script \"Application\"\nglobal gOut\n"
                                    "on test\nput libValue() into gOut\nend test\n"
                                    "on begin\nstart using \"Library\"\n"
                                    "put the libraries after gOut\nend begin\n"
                                    "on finish\nrelease using \"Library\"\nend finish\n"
                                    "on missing\nstart using \"Nowhere\"\nend missing\n");
    RyStack *library =
        AddStack("script \"Library\"\nglobal gOut\n"
                 "function libValue\nreturn \"from the library\"\nend libValue\n"
                 "on libraryStack\nput \"started/\" after gOut\nend libraryStack\n"
                 "on releaseStack\nput \"/released\" after gOut\nend releaseStack\n");
    ASSERT_NE(application, nullptr);
    ASSERT_NE(library, nullptr);
    (void)Run("put empty into gOut");
    EXPECT_EQ(SendTo(application, "begin"), "");
    EXPECT_EQ(Global("gOut"), "started/Library");
    EXPECT_EQ(SendTo(application, "test"), "");
    EXPECT_EQ(Global("gOut"), "from the library");
    EXPECT_EQ(SendTo(application, "finish"), "");
    EXPECT_EQ(Global("gOut"), "from the library/released");
    EXPECT_EQ(RyLibraryStacksCount(), 0u);
    EXPECT_EQ(SendTo(application, "test"), "219");
    EXPECT_EQ(SendTo(application, "missing"), "568");
}

// Starting a stack already in use moves it to the end of the list and tells it again; a stack
// whose script does not compile is not started.
TEST_F(MessagePathCommandsTest, StartingAStackInUseAgainMovesItLast)
{
    RyStack *application = AddStack("script \"Application\"\nglobal gOut\n"
                                    "on begin\nstart using \"LibA\"\nstart using \"LibB\"\n"
                                    "start using \"LibA\"\nput the libraries after gOut\n"
                                    "end begin\n"
                                    "on finish\nrelease using \"LibA\"\n"
                                    "release using \"LibB\"\nend finish\n"
                                    "on broken\nstart using \"Broken\"\nend broken\n");
    RyStack *first = AddStack("script \"LibA\"\nglobal gOut\n"
                              "on libraryStack\nput \"A/\" after gOut\nend libraryStack\n");
    RyStack *second = AddStack("script \"LibB\"\nglobal gOut\n"
                               "on libraryStack\nput \"B/\" after gOut\nend libraryStack\n");
    RyStack *broken = AddStack("script \"Broken\"\non libraryStack\nput\n");
    ASSERT_NE(application, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(broken, nullptr);
    (void)Run("put empty into gOut");
    EXPECT_EQ(SendTo(application, "begin"), "");
    // "the libraries" names the stack started last first.
    EXPECT_EQ(Global("gOut"), "A/B/A/LibA\nLibB");
    EXPECT_EQ(SendTo(application, "broken"), "845");
    EXPECT_EQ(SendTo(application, "finish"), "");
    EXPECT_EQ(RyLibraryStacksCount(), 0u);
}

// "edit" asks the current card for the script editor; "mark" and "unmark" change the cards of
// the default stack.
TEST_F(MessagePathCommandsTest, EditAndMarkCards)
{
    RyStack *stack = AddStack("script \"Cards\"\nglobal gOut\n"
                              "on editMe\nedit the script of me at 4\nend editMe\n"
                              "on editScript pId, pAt\nput pId & \"@\" & pAt into gOut\n"
                              "end editScript\n"
                              "on markAll\nmark all cards\nend markAll\n"
                              "on unmarkWhere\nunmark cards where 1 + 1 = 2\nend unmarkWhere\n");
    ASSERT_NE(stack, nullptr);
    // The stack owns its cards and deletes them with itself.
    stack->AddCard(new RyCard);
    EXPECT_EQ(SendTo(stack, "editMe"), "");
    EXPECT_EQ(Global("gOut"), "stack \"Cards\"@4");
    EXPECT_EQ(SendTo(stack, "markAll"), "");
    EXPECT_NE(stack->GetCards()->GetFlags() & kRyCardFlagMarked, 0u);
    EXPECT_EQ(SendTo(stack, "unmarkWhere"), "");
    EXPECT_EQ(stack->GetCards()->GetFlags() & kRyCardFlagMarked, 0u);
}

// A group enters and leaves background editing in its stack, unless the stack cannot be
// modified.
TEST_F(MessagePathCommandsTest, EditingAGroup)
{
    RyStack *stack = AddStack("script \"Backgrounds\"\n");
    ASSERT_NE(stack, nullptr);
    RyCard *card = new RyCard;
    card->SetId(stack->NextObjectId());
    stack->AddCard(card);
    RyGroup *group = new RyGroup;
    group->SetId(stack->NextObjectId());
    card->AttachControl(group, nullptr);
    group->SetScript(TestString("on beginEdit\nstart editing me\nend beginEdit\n"
                                "on endEdit\nstop editing me\nend endEdit\n"
                                "on leaveCard\nremove me from the owner of me\nend leaveCard\n"));
    EXPECT_EQ(SendTo(group, "beginEdit"), "");
    EXPECT_EQ(stack->GetEditingGroup(), group);
    EXPECT_EQ(SendTo(group, "endEdit"), "");
    EXPECT_EQ(stack->GetEditingGroup(), nullptr);
    stack->SetFlags(stack->GetFlags() | kRyStackFlagCantModify);
    EXPECT_EQ(SendTo(group, "beginEdit"), "569");
    EXPECT_EQ(stack->GetEditingGroup(), nullptr);
    // Taken off its card, the group stays in the stack as a shared background.
    EXPECT_EQ(card->FindControlByNumber(1, kRyTypeGroup, 0), group);
    EXPECT_EQ(SendTo(group, "leaveCard"), "");
    EXPECT_EQ(card->FindControlByNumber(1, kRyTypeGroup, 0), nullptr);
    EXPECT_TRUE(group->IsShared());
    EXPECT_EQ(stack->FindControlById(kRyTypeGroup, group->GetId(), false), group);
}

// Only a group can be edited as a background, and only a stack used as a library.
TEST_F(MessagePathCommandsTest, StartNeedsTheRightKindOfObject)
{
    RyStack *stack = AddStack("script \"Editor\"\n"
                              "on editMe\nstart editing me\nend editMe\n"
                              "on stopMe\nstop editing me\nend stopMe\n");
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(SendTo(stack, "editMe"), "570");
    EXPECT_EQ(SendTo(stack, "stopMe"), "576");
}

using MessagePathParseTest = CommandRunTest;

TEST_F(MessagePathParseTest, ParseErrors)
{
    const CommandRow rows[] = {
        {"insert without script", "insert the stack \"x\" into back", "201"},
        {"insert without of", "insert script me into back", "201"},
        {"insert without into", "insert the script of me back", "199"},
        {"insert without front or back", "insert the script of me into middle", "200"},
        {"remove without from", "remove the script of me front", "316"},
        {"remove without front or back", "remove all scripts from middle", "317"},
        {"start alone", "start", "390"},
        {"start with another word", "start singing", "389"},
        {"stop alone", "stop", "403"},
        {"stop with another word", "stop singing", "402"},
        {"stop using font without file", "stop using font", "388"},
        {"request appleevent alone", "request appleevent", "347"},
        {"request appleevent with another part", "request ae colour", "348"},
        {"request without a program", "request \"x\" from program", "346"},
    };
    for (const CommandRow &row : rows)
        EXPECT_TRUE(HasParseError(row.body, row.expected))
            << row.name << ": " << ParseErrorCodes(row.body);
}

TEST_F(MessagePathParseTest, FormsThatParse)
{
    const char *const bodies[] = {
        "remove all anything from back",
        "remove group 1 from from card 2",
        "remove script me from front",
        "stop drag me",
        "stop playing",
        "stop recording",
        "start using font file \"a.ttf\" globally",
        "library \"Library\"",
        "request \"x\" of application \"other\"",
        "request ae data with keyword \"----\"",
        "log 1, \"two\"",
    };
    for (const char *body : bodies)
        EXPECT_EQ(ParseErrorCodes(body), "") << body;
}

TEST_F(MessagePathParseTest, SessionsAndRequests)
{
    const CommandRow rows[] = {
        {"start session", "start session", "749"},
        {"stop session", "stop session", "749"},
        {"send with a seven-character event", "send \"x\" to program \"p\" with \"abcdefg\"",
         "529"},
    };
    for (const CommandRow &row : rows)
    {
        (void)Run(row.body);
        EXPECT_EQ(FirstExecError(), row.expected) << row.name << ": " << ExecErrorText();
    }
    RySecureModeMask = 1u << kRySecureModeProcess;
    (void)Run("send \"x\" to program \"p\" with \"abcdefgh\"");
    RySecureModeMask = 0;
    EXPECT_EQ(FirstExecError(), "681") << ExecErrorText();
    EXPECT_EQ(Run("request \"x\" from program \"other\"\nput the result into gOut"),
              "not supported");
    EXPECT_EQ(Run("request appleevent sender\nput the result into gOut"), "not supported");
}

// "send script" to another object runs the text as a handler of that object.
TEST_F(MessagePathParseTest, SendScriptToAnotherObject)
{
    EXPECT_EQ(Run("send script \"global gOut\" & return & \"put 9 into gOut\" to the owner of me"),
              "9");
    EXPECT_EQ(FirstExecError(), "") << ExecErrorText();
    (void)Run("send script \"put nosuch() into tX\" to the owner of me");
    EXPECT_NE(FirstExecError(), "");
}

// "log" calls the log message with its parameters, a handler's "for value" return landing in
// "it"; with the log message empty nothing is evaluated.
TEST_F(MessagePathParseTest, LogCallsTheLogMessage)
{
    const char *const handlers = "on log pA, pB\nput pA & pB after gOut\nend log\n"
                                 "on note pA\nput \"note:\" & pA after gOut\n"
                                 "return \"noted\" for value\nend note\n";
    EXPECT_EQ(Run("log 1, \"two\"", handlers), "1two");
    EXPECT_EQ(Run("set the logMessage to \"note\"\nlog 3\nput \"/\" & it after gOut", handlers),
              "note:3/noted");
    EXPECT_EQ(FirstExecError(), "") << ExecErrorText();
    EXPECT_EQ(
        Run("set the logMessage to empty\nlog nosuchFunction()\nput \"quiet\" into gOut", handlers),
        "quiet");
    EXPECT_EQ(FirstExecError(), "") << ExecErrorText();
    EXPECT_EQ(Run("put the logMessage into gOut"), "");
    (void)Run("set the logMessage to \"log\"");
}

// "messageMessages" turns the handled notices on and off from a script: the handlers run
// after it is set are announced to the target, with the handler's kind and name.
TEST_F(MessagePathCommandsTest, MessageMessagesAnnouncesHandlerRuns)
{
    const char *const handlers =
        "on probe\nend probe\n"
        "on messageHandled pKind, pName\n"
        "put pKind & \"/\" & pName & \",\" after gOut\nend messageHandled\n";
    EXPECT_EQ(Run("put the messageMessages into gOut", handlers), "false");
    EXPECT_EQ(Run("set the messageMessages to true\nput empty into gOut\nprobe\n"
                  "put the messageMessages after gOut\nset the messageMessages to false\nprobe",
                  handlers),
              "message/probe,true");
    EXPECT_EQ(FirstExecError(), "") << ExecErrorText();
    EXPECT_FALSE(RyMessageHandledNotices);
    // A notice's handler sees the switch on and can turn it off for good.
    EXPECT_EQ(Run("set the messageMessages to true\nprobe\nprobe",
                  "on probe\nend probe\non messageHandled\n"
                  "put the messageMessages & \",\" after gOut\n"
                  "set the messageMessages to false\nend messageHandled\n"),
              "true,");
    EXPECT_FALSE(RyMessageHandledNotices);
}

} // namespace

namespace
{

// "send" makes the target's stack the default stack and the target the target while its
// handler runs; "call" runs the handler with the caller's default stack and target.
TEST_F(MessagePathCommandsTest, SendChangesTheDefaultStackAndCallDoesNot)
{
    RyStack *first = AddStack("script \"First\"\nglobal gOut\n"
                              "on test\nsend \"probe\" to stack \"Second\"\n"
                              "call \"probe\" of stack \"Second\"\n"
                              "put \"|\" & the short name of this stack after gOut\nend test\n");
    RyStack *second = AddStack("script \"Second\"\nglobal gOut\n"
                               "on probe\nput the short name of this stack & \"/\" & "
                               "the short name of the target & \",\" after gOut\n"
                               "end probe\n");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    (void)Run("put empty into gOut");
    RyObjectHandle::AssignFromObject(RyDefaultStack, first);
    EXPECT_EQ(SendTo(first, "test"), "") << ExecErrorText();
    // The target follows a sent message, not a called one.
    EXPECT_EQ(Global("gOut"), "Second/Second,First/First,|First");
}

} // namespace

namespace
{

// "quit" asks the default stack's card first: a "shutDownRequest" handler that does not pass
// the message keeps the engine running; one that passes it lets "shutDown" follow.
TEST_F(MessagePathCommandsTest, AShutDownRequestHandlerThatDoesNotPassStopsQuit)
{
    RyObject *(*saved)() = RyEventQueueCurrentCardOfDefaultStack;
    RyEventQueueCurrentCardOfDefaultStack = []() -> RyObject *
    {
        // A stack that was never opened has no current card: the stack stands in for it.
        RyObject *stack = RyObjectHandle::Get(RyDefaultStack);
        RyObject *card =
            stack != nullptr ? static_cast<RyStack *>(stack)->GetCurrentCard() : nullptr;
        return card != nullptr ? card : stack;
    };
    RyStack *refusing = AddStack("script \"Refusing\"\nglobal gOut\n"
                                 "on test\nquit 3\nput \"still\" after gOut\nend test\n"
                                 "on shutDownRequest\nput \"asked/\" after gOut\n"
                                 "end shutDownRequest\n");
    RyStack *willing = AddStack("script \"Willing\"\nglobal gOut\n"
                                "on test\nquit 4\nput \"never\" after gOut\nend test\n"
                                "on shutDownRequest\npass shutDownRequest\nend shutDownRequest\n"
                                "on shutDown\nput \"down\" after gOut\nend shutDown\n");
    ASSERT_NE(refusing, nullptr);
    ASSERT_NE(willing, nullptr);
    int32_t code = RyExitCode;
    (void)Run("put empty into gOut");
    RyObjectHandle::AssignFromObject(RyDefaultStack, refusing);
    EXPECT_EQ(SendTo(refusing, "test"), "");
    EXPECT_EQ(Global("gOut"), "asked/still");
    EXPECT_FALSE(RyExitToTop);
    EXPECT_EQ(RyExitCode, code);

    (void)Run("put empty into gOut");
    RyObjectHandle::AssignFromObject(RyDefaultStack, willing);
    EXPECT_EQ(SendTo(willing, "test"), "") << ExecErrorText();
    EXPECT_EQ(Global("gOut"), "down");
    EXPECT_EQ(RyExitCode, 4);
    RyExitCode = code;
    RyExitToTop = false;
    RyQuitFlag = 0;
    RyQuitting = false;
    RyEventQueueCurrentCardOfDefaultStack = saved;
}

} // namespace

namespace
{

// A call that reached the calling object's own handler once goes straight to it the next
// times; whatever joins the path in between must still be heard, in its place.
struct RepeatedCallRow
{
    const char *name;
    // The calling stack's handlers (besides "test", which runs `body` with gOut emptied).
    const char *handlers;
    const char *body;
    // The script of the stack "Other".
    const char *other;
    const char *expected;
};

const RepeatedCallRow kRepeatedCallRows[] = {
    {"own handler each time", "on bump\nput \"own,\" after gOut\nend bump\n",
     "repeat 3\nbump\nend repeat", "", "own,own,own,"},
    {"front script inserted after the first call", "on bump\nput \"own,\" after gOut\nend bump\n",
     "repeat with i = 1 to 3\nbump\n"
     "if i = 1 then insert the script of stack \"Other\" into front\nend repeat",
     "on bump\nput \"front,\" after gOut\npass bump\nend bump\n", "own,front,own,front,own,"},
    {"front script that keeps the call", "on bump\nput \"own,\" after gOut\nend bump\n",
     "repeat with i = 1 to 3\nbump\n"
     "if i = 1 then insert the script of stack \"Other\" into front\nend repeat",
     "on bump\nput \"front,\" after gOut\nend bump\n", "own,front,front,"},
    {"front script removed again", "on bump\nput \"own,\" after gOut\nend bump\n",
     "repeat with i = 1 to 4\nbump\n"
     "if i = 1 then insert the script of stack \"Other\" into front\n"
     "if i = 2 then remove the script of stack \"Other\" from front\nend repeat",
     "on bump\nput \"front,\" after gOut\npass bump\nend bump\n", "own,front,own,own,own,"},
    {"pass reaches the back script each time",
     "on bump\nput \"own,\" after gOut\npass bump\nend bump\n",
     "insert the script of stack \"Other\" into back\nrepeat 3\nbump\nend repeat\n"
     "remove the script of stack \"Other\" from back",
     "on bump\nput \"back,\" after gOut\nend bump\n", "own,back,own,back,own,back,"},
    {"passed function answers from the back script",
     "function twice n\nput \"own,\" after gOut\npass twice\nend twice\n",
     "insert the script of stack \"Other\" into back\n"
     "repeat with i = 1 to 2\nput twice(i) & \",\" after gOut\nend repeat\n"
     "remove the script of stack \"Other\" from back",
     "function twice n\nreturn n * 2\nend twice\n", "own,2,own,4,"},
    {"behaviour set after the first call", "on bump\nput \"own,\" after gOut\nend bump\n",
     "repeat with i = 1 to 3\nbump\n"
     "if i = 1 then set the behavior of me to the long id of stack \"Other\"\nend repeat\n"
     "set the behavior of me to empty",
     "before bump\nput \"before,\" after gOut\nend bump\n"
     "on bump\nput \"behaviour,\" after gOut\nend bump\n",
     "own,before,own,before,own,"},
    {"behaviour set by the handler it then passes to",
     "global gCount\non bump\nadd 1 to gCount\nput \"own,\" after gOut\n"
     "if gCount = 2 then set the behavior of me to the long id of stack \"Other\"\n"
     "if gCount = 2 then pass bump\nend bump\n",
     "global gCount\nput 0 into gCount\nrepeat 2\nbump\nend repeat\n"
     "set the behavior of me to empty",
     "on bump\nput \"behaviour,\" after gOut\nend bump\n", "own,own,behaviour,"},
    {"recursive command",
     "on bump n\nput n & \",\" after gOut\nif n > 0 then bump n - 1\nend bump\n",
     "repeat 2\nbump 2\nend repeat", "", "2,1,0,2,1,0,"},
    {"recursive function",
     "function fib n\nif n < 2 then return n\n"
     "return fib(n - 1) + fib(n - 2)\nend fib\n",
     "repeat with i = 1 to 3\nput fib(i * 5) & \",\" after gOut\nend repeat", "", "5,55,610,"},
    {"recursion through a reference parameter",
     "on deepen @x, n\nif n > 0 then deepen x, n - 1\nadd 1 to x\nend deepen\n",
     "repeat 2\nput 0 into t\ndeepen t, 3\nput t & \",\" after gOut\nend repeat", "", "4,4,"},
};

void PrintTo(const RepeatedCallRow &row, std::ostream *out)
{
    *out << row.name;
}

class RepeatedCallTest : public MessagePathCommandsTest,
                         public testing::WithParamInterface<RepeatedCallRow>
{
};

TEST_P(RepeatedCallTest, EveryCallHearsThePathAsItStands)
{
    const RepeatedCallRow &row = GetParam();
    RyStack *caller = AddStack(std::string("script \"Caller\"\nglobal gOut\n") + row.handlers +
                               "on test\nput empty into gOut\n" + row.body + "\nend test\n");
    RyStack *other = AddStack(std::string("script \"Other\"\nglobal gOut\n") + row.other);
    ASSERT_NE(caller, nullptr);
    ASSERT_NE(other, nullptr);
    // Compiled before the calls start, so that joining the path is the only change.
    EXPECT_EQ(SendTo(other, "compile"), "");
    RyObjectHandle::AssignFromObject(RyDefaultStack, caller);
    EXPECT_EQ(SendTo(caller, "test"), "") << ExecErrorText();
    EXPECT_EQ(Global("gOut"), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, RepeatedCallTest, testing::ValuesIn(kRepeatedCallRows),
                         [](const testing::TestParamInfo<RepeatedCallRow> &info)
                         {
                             std::string name;
                             for (const char *c = info.param.name; *c != 0; c++)
                                 if (isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// The same call site after its handler was edited between two messages runs the new handler.
TEST_F(MessagePathCommandsTest, ARepeatedCallRunsTheEditedHandler)
{
    const std::string test = "on test\nrepeat 2\nbump\nend repeat\nend test\n";
    RyStack *caller = AddStack("script \"Caller\"\nglobal gOut\n" + test +
                               "on bump\nput \"old,\" after gOut\nend bump\n");
    ASSERT_NE(caller, nullptr);
    (void)Run("put empty into gOut");
    EXPECT_EQ(SendTo(caller, "test"), "") << ExecErrorText();
    caller->SetScript(TestString(
        ("global gOut\n" + test + "on bump\nput \"new,\" after gOut\nend bump\n").c_str()));
    EXPECT_EQ(SendTo(caller, "test"), "") << ExecErrorText();
    EXPECT_EQ(Global("gOut"), "old,old,new,new,");
}

} // namespace
