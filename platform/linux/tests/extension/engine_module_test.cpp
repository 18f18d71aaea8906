// The engine module through an assembled library loaded with "load extension": script objects
// and their properties, owners and children; sends, posts and executed script; the log; the
// delimiters, modifier keys and paths; the script-access counter; and a wait ended from another
// thread. The scripts run in a plain object on the first card of a main stack, so the message
// path passes the card, the stack and the dispatch root before the library.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "foundation/collections/array.h"
#include "modules/engine/engine_module.h"
#include "modules/extension/extension_registry.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/script_lists.h"
#include "platform/interface/screen_context.h"
#include "script/tests/exec_script_support.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "testing/caught_error.h"
#include "testing/temporary_folder.h"
#include "vm/assembler/assembler.h"
#include "vm/engine_module_hooks.h"

namespace
{

// Thin wrappers that let a script reach the engine module's handlers with plain text. Most turn a
// reference into a script object with Resolve and pass it on. Register %9 takes the result of
// handlers whose answer arrives in an out parameter or that have none. In %8 goes the flag that
// tells a function call, true, from a message, false: the only difference between CallObject and
// SendToObject. A wrapper has to be in the export list to be callable from a script, and scripts
// may write its name in another case.
const char kLibrary[] = R"(module test.engine library
use __builtin__
use com.vantrel.foreign
use com.vantrel.engine
import string = __builtin__ type string
import list = __builtin__ type list
import bool = __builtin__ type bool
import any = __builtin__ type any
import undefined = __builtin__ type undefined
import UInt8 = com.vantrel.foreign type UInt8
import ScriptObject = com.vantrel.engine type ScriptObject
import Resolve = com.vantrel.engine handler ResolveScriptObject
import Exists = com.vantrel.engine handler ScriptObjectExists
import GetProp = com.vantrel.engine handler GetPropertyOfScriptObject
import SetProp = com.vantrel.engine handler SetPropertyOfScriptObject
import Owner = com.vantrel.engine handler OwnerOfScriptObject
import Children = com.vantrel.engine handler ChildrenOfScriptObject
import SendTo = com.vantrel.engine handler SendToScriptObjectWithArguments
import PostTo = com.vantrel.engine handler PostToScriptObjectWithArguments
import Send = com.vantrel.engine handler SendWithArguments
import Handled = com.vantrel.engine handler MessageWasHandled
import Execute = com.vantrel.engine handler ExecuteScriptWithArguments
import Log = com.vantrel.engine handler Log
import LogWith = com.vantrel.engine handler LogWithValues
import Caller = com.vantrel.engine handler Caller
import ItemDelimiter = com.vantrel.engine handler TheItemDelimiter
import LineDelimiter = com.vantrel.engine handler TheLineDelimiter
import KeyIsDown = com.vantrel.engine handler KeyIsDown
import ResolvePath = com.vantrel.engine handler ResolveFilePath
import ResolvePathTo = com.vantrel.engine handler ResolveFilePathRelativeToObject
import Wait = com.vantrel.engine handler RunloopWait

handler ObjectExists(in ref as string) returns bool
  local object as ScriptObject
  local flag as bool
  invoke Resolve, object, ref
  invoke Exists, %9, object, flag
  return flag
end handler
handler PropertyOf(in ref as string, in name as string) returns optional any
  local object as ScriptObject
  local value as optional any
  invoke Resolve, object, ref
  invoke GetProp, %9, name, object, value
  return value
end handler
handler SetPropertyOf(in ref as string, in name as string, in value as optional any) returns undefined
  local object as ScriptObject
  invoke Resolve, object, ref
  invoke SetProp, %9, value, name, object
  return
end handler
handler LogObject(in ref as string) returns undefined
  local object as ScriptObject
  invoke Resolve, object, ref
  invoke Log, %9, object
  return
end handler
handler LogOwner(in ref as string) returns undefined
  local object as ScriptObject
  local owner as ScriptObject
  invoke Resolve, object, ref
  invoke Owner, %9, object, owner
  invoke Log, %9, owner
  return
end handler
handler OwnerExists(in ref as string) returns bool
  local object as ScriptObject
  local owner as ScriptObject
  local flag as bool
  invoke Resolve, object, ref
  invoke Owner, %9, object, owner
  invoke Exists, %9, owner, flag
  return flag
end handler
handler LogChildren(in ref as string) returns undefined
  local object as ScriptObject
  local children as list
  invoke Resolve, object, ref
  invoke Children, %9, object, children
  invoke Log, %9, children
  return
end handler
handler SendToObject(in ref as string, in message as string, in arguments as list) returns optional any
  local object as ScriptObject
  local result as optional any
  invoke Resolve, object, ref
  assignconst %8, false
  invoke SendTo, result, %8, message, object, arguments
  return result
end handler
handler CallObject(in ref as string, in message as string, in arguments as list) returns optional any
  local object as ScriptObject
  local result as optional any
  invoke Resolve, object, ref
  assignconst %8, true
  invoke SendTo, result, %8, message, object, arguments
  return result
end handler
handler SendToDefault(in message as string, in arguments as list) returns optional any
  local result as optional any
  assignconst %8, false
  invoke Send, result, %8, message, arguments
  return result
end handler
handler WasHandled() returns bool
  local flag as bool
  invoke Handled, %9, flag
  return flag
end handler
handler PostToObject(in ref as string, in message as string, in arguments as list) returns undefined
  local object as ScriptObject
  invoke Resolve, object, ref
  invoke PostTo, %9, message, object, arguments
  return
end handler
handler ExecuteText(in text as string, in arguments as list) returns optional any
  local result as optional any
  invoke Execute, result, text, arguments
  return result
end handler
handler LogTwo(in first as optional any, in second as optional any) returns undefined
  invoke Log, %9, first
  invoke Log, %9, second
  return
end handler
handler LogFormat(in format as string, in values as list) returns undefined
  invoke LogWith, %9, format, values
  return
end handler
handler LogCaller() returns undefined
  local object as ScriptObject
  invoke Caller, %9, object
  invoke Log, %9, object
  return
end handler
handler Delimiters() returns list
  local item as string
  local line as string
  invoke ItemDelimiter, %9, item
  invoke LineDelimiter, %9, line
  list %5, item, line
  return %5
end handler
handler KeyDown(in key as UInt8, in event as bool) returns bool
  local flag as bool
  invoke KeyIsDown, %9, key, event, flag
  return flag
end handler
handler PathOf(in path as string) returns optional string
  local result as optional string
  invoke ResolvePath, result, path
  return result
end handler
handler PathBeside(in path as string, in ref as string) returns optional string
  local object as ScriptObject
  local result as optional string
  invoke Resolve, object, ref
  invoke ResolvePathTo, result, path, object
  return result
end handler
handler WaitOnce() returns bool
  local flag as bool
  invoke Wait, flag
  return flag
end handler
export ObjectExists
export PropertyOf
export SetPropertyOf
export LogObject
export LogOwner
export OwnerExists
export LogChildren
export SendToObject
export CallObject
export SendToDefault
export WasHandled
export PostToObject
export ExecuteText
export LogTwo
export LogFormat
export LogCaller
export Delimiters
export KeyDown
export PathOf
export PathBeside
export WaitOnce
)";

// The card's script: what the sends and the log reach.
const char kCardScript[] = "global gLog, gPing\n"
                           "on logChanged pText\n"
                           "  put pText & \"|\" after gLog\n"
                           "end logChanged\n"
                           "on ping a, b\n"
                           "  put a & \"+\" & b after gPing\n"
                           "  return \"pong\"\n"
                           "end ping\n"
                           "function twice x\n"
                           "  return x * 2\n"
                           "end twice\n"
                           "on broken\n"
                           "  get 1 + \"abc\"\n"
                           "end broken\n";

// The fixture builds the objects around the base class's plain object, called owner, and loads the
// library for every test anew. Tests hand script lines to Run, Out or Logged and read the answers
// from the globals gOut, gLog and gPing, which the card's script shares.
class EngineModuleTest : public ScriptRunTest
{
  protected:
    RyTemporaryFolder folder{"ry_engine_module"};
    // Plain pointers: the stack is handed to the dispatch root and the cards to the stack, and
    // TearDown deletes only the root.
    RyStack *stack = nullptr;
    RyCard *first = nullptr;
    RyCard *second = nullptr;
    // The event queue's hook as it was before the test, put back in TearDown.
    RyObject *(*saved_card)() = nullptr;

    // The objects are linked from the root downwards, and the library is loaded last because
    // loading already runs a script through the finished message path. If that check fails the
    // test's body is skipped, while TearDown still runs.
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        RyDispatcher = new RyDispatch;
        stack = new RyStack;
        RyOwned<RyName> name(RyNAME("Main"));
        stack->SetName(name);
        stack->SetId(1001);
        stack->SetOwner(RyDispatcher);
        RyDispatcher->AppendStack(stack);
        first = AddCard("first");
        second = AddCard("second");
        // With the first card current, "this card" and the default target of sends both mean the
        // card that carries the script below.
        stack->SetCurrentCard(first);
        first->SetScript(TestString(kCardScript));
        RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
        saved_card = RyEventQueueCurrentCardOfDefaultStack;
        // The hook is a plain function pointer, so the lambda cannot capture the fixture and finds
        // the stack through the global handle. Without a default stack it answers null, which the
        // test of dropped log lines makes use of.
        RyEventQueueCurrentCardOfDefaultStack = []() -> RyObject *
        {
            auto *stack = static_cast<RyStack *>(RyObjectHandle::Get(RyDefaultStack));
            return stack != nullptr ? stack->GetCurrentCard() : nullptr;
        };
        owner.SetOwner(first);
        // An empty result after "load extension" means that the library was loaded; otherwise the
        // text shows up in this comparison.
        ASSERT_EQ(Load(), "");
    }
    void TearDown() override
    {
        // Whatever a test queued goes before the objects it names.
        while (RyEventQueueDispatch())
            ;
        // Clears messages that were posted with a time and have not yet been delivered, so none is
        // left to name an object that is deleted below.
        RyScreenContextGet().ClearTimedMessages();
        // The plain object belongs to the base class and outlives the cards, so it is taken off
        // the first card before the root is deleted. The default stack's handle is cleared for the
        // same reason.
        owner.SetOwner(nullptr);
        RyEventQueueCurrentCardOfDefaultStack = saved_card;
        RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
        delete RyDispatcher;
        RyDispatcher = nullptr;
        // Closing and reopening the registry drops the library this test loaded, so the next SetUp
        // can load it again from its own folder.
        RyExtensionFinalize();
        ASSERT_TRUE(RyExtensionInitialize());
        RyScriptListsClear();
        ScriptRunTest::TearDown();
    }

    static std::string LongId(RyObject *object)
    {
        RyOwned<RyString> id;
        EXPECT_TRUE(object->FormatNameProperty(kRyPropertyLongId, 0, id.out()));
        return Utf8(id);
    }

    // The stack hands out the id, so it has to exist before the first call. The order of the calls
    // is the order of the cards: the tests reach the second one as "card 2".
    RyCard *AddCard(const char *name)
    {
        auto *card = new RyCard;
        card->SetId(stack->NextObjectId());
        RyOwned<RyName> card_name(RyNAME(name));
        card->SetName(card_name);
        stack->AddCard(card);
        return card;
    }

    // Assembles the library, writes it to the test's folder and loads it by script, as a user's
    // stack would. Returns the script's result, which is empty on success. Run and Global are
    // usable here only because SetUp has already placed the object that runs the lines.
    std::string Load()
    {
        std::vector<uint8_t> image;
        std::string error;
        EXPECT_TRUE(RyAssembleModule(kLibrary, "engine.vma", image, error)) << error;
        std::string path = folder.PathOf("engine.vmx");
        // The temporary stream closes the file at the end of this statement, before the script
        // below opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char *>(image.data()), std::streamsize(image.size()));
        EXPECT_EQ(Run("load extension from file \"" + path + "\"\nput the result into gOut"),
                  kRyExecStatusNormal);
        return Global("gOut");
    }

    // Runs the lines as the handler "run" of the object; the status of the send.
    RyExecStatus Run(const std::string &lines)
    {
        // The globals are declared outside the handler, so every test's lines can use them without
        // declaring them again.
        std::string script = "global gOut, gLog, gPing\non run\n" + lines + "\nend run";
        // Lines that do not compile give the same status as lines that fail while running. The
        // tests that expect an error tell the cases apart by looking for a phrase in the error
        // text.
        if (!Compile(script.c_str()).empty()) return kRyExecStatusError;
        return Send("run");
    }

    // The lines' gOut, after they ran without error.
    std::string Out(const std::string &lines)
    {
        // Errors of earlier runs are cleared so that the message below shows only this run's.
        // Emptying gOut in the script keeps an old value from passing as the answer; gPing is not
        // emptied, so tests that count on it do that themselves.
        RyExecErrors->Clear();
        EXPECT_EQ(Run("put empty into gOut\n" + lines), kRyExecStatusNormal) << lines << "\n"
                                                                             << ExecErrorText();
        return Global("gOut");
    }
    // The same for the log: what arrived once the event queue was served.
    std::string Logged(const std::string &lines)
    {
        // A log reaches the card only when the event queue is served, so the queue is run before
        // gLog is read. The card's logChanged adds "|" after each text it receives, and the number
        // of bars therefore tells how many messages arrived.
        Out("put empty into gLog\n" + lines);
        DispatchEvents();
        return Global("gLog");
    }

    // Delivers what the event queue holds: the log's flush among it.
    static void DispatchEvents()
    {
        // Runs until the queue reports nothing more, so an event queued by a handler during the
        // loop is delivered as well.
        while (RyEventQueueDispatch())
            ;
    }
};

TEST_F(EngineModuleTest, ScriptObjectsResolveAndTellWhetherTheyExist)
{
    // Each reference as a script expression; quote stands for the quotation mark.
    struct Row
    {
        // The expression is put into the script as it stands and evaluated there: "card" && quote
        // & "second" & quote gives the text card "second", as && joins with a space.
        const char *reference;
        const char *exists;
    } rows[] = {
        {"\"button 1\"", "false"},
        {"\"card\" && quote & \"second\" & quote", "true"},
        {"\"stack\" && quote & \"Main\" & quote", "true"},
        {"\"this card\"", "true"},
        {"\"card 1 of stack 1 with junk\"", "false"},
        {"\"no reference at all\"", "false"},
    };
    // References to a missing object, with words left over or that make no sense all resolve to an
    // object that does not exist. None raises an error, since Out also requires the run to end
    // normally.
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.reference);
        EXPECT_EQ(Out(std::string("put objectExists(") + row.reference + ") into gOut"),
                  row.exists);
    }
}

TEST_F(EngineModuleTest, PropertiesByKeywordAndAsCustomProperties)
{
    // The plain name carries the object's type and quotation marks, the short name is the bare
    // text.
    EXPECT_EQ(Out("put propertyOf(\"card 2\", \"name\") into gOut"), "card \"second\"");
    EXPECT_EQ(Out("put propertyOf(\"card 2\", \"short name\") into gOut"), "second");
    // Two answers in one text: the comparison of the ids gives "true", and the second card's long
    // id follows it directly.
    EXPECT_EQ(Out("put (propertyOf(\"this stack\", \"id\") = the id of this stack) & "
                  "propertyOf(\"card 2\", \"long id\") into gOut"),
              "true" + LongId(second));
    // Set through the module and read back by the script itself, so both must see the same
    // property.
    EXPECT_EQ(Out("setPropertyOf \"card 2\", \"name\", \"renamed\"\n"
                  "put the short name of card 2 into gOut"),
              "renamed");
    // The name uColour is no keyword of the engine, so the value lands in a custom property, which
    // the script and the module then both read: "teal,teal".
    EXPECT_EQ(Out("setPropertyOf \"card 2\", \"uColour\", \"teal\"\n"
                  "put the uColour of card 2 & \",\" & propertyOf(\"card 2\", \"uColour\") "
                  "into gOut"),
              "teal,teal");
    // A property the object refuses is a script error.
    EXPECT_EQ(Run("setPropertyOf \"card 2\", \"id\", \"abc\""), kRyExecStatusError);
    EXPECT_NE(ExecErrorText().find("script error"), std::string::npos) << ExecErrorText();
    // A property of nothing.
    EXPECT_EQ(Run("get propertyOf(\"button 1\", \"name\")"), kRyExecStatusError);
    EXPECT_NE(ExecErrorText().find("object does not exist"), std::string::npos) << ExecErrorText();
    // The errors were expected, so they are not left behind for what runs next.
    RyExecErrors->Clear();
}

TEST_F(EngineModuleTest, OwnersChildrenAndDescriptions)
{
    // SetUp gives the stack the dispatch root as its owner, yet to the module a stack has none:
    // the answer is a script object that does not exist, not an error.
    EXPECT_EQ(Out("put ownerExists(\"stack\" && quote & \"Main\" & quote) into gOut"), "false");
    EXPECT_EQ(Out("put ownerExists(\"card 1\") into gOut"), "true");
    EXPECT_EQ(Logged("logOwner \"card 2\""), "<script object stack \"Main\">|");
    // The whole list is one log entry, so it ends in a single bar, and the children stand in the
    // order of the cards.
    EXPECT_EQ(Logged("logChildren \"this stack\""),
              "[<script object card \"first\" of stack \"Main\">, <script object card "
              "\"second\" of stack \"Main\">]|");
    // A script object of nothing describes itself as deleted.
    EXPECT_EQ(Logged("logObject \"button 1\""), "<deleted script object>|");
}

TEST_F(EngineModuleTest, SendsReachHandlersAndAnswerTheirResults)
{
    // The array's elements 1 and 2 become the message's first and second parameter, so ping
    // appends "a+b" to gPing and returns "pong". The flag is asked for in the same handler and
    // concerns the send just made.
    EXPECT_EQ(Out("put empty into gPing\nput \"a\" into tArgs[1]\nput \"b\" into tArgs[2]\n"
                  "put sendToObject(\"card 1\", \"ping\", tArgs) into gOut\n"
                  "put \",\" & wasHandled() after gOut"),
              "pong,true");
    EXPECT_EQ(Global("gPing"), "a+b");
    // The function is found because callObject sends a function call; it doubles 21 to 42.
    EXPECT_EQ(Out("put 21 into tArgs[1]\nput callObject(\"card 1\", \"twice\", tArgs) into gOut"),
              "42");
    // No object is named, so the message goes to the current card of the default stack. The
    // missing second argument is simply empty and does not stop the handler.
    EXPECT_EQ(Out("put 1 into tArgs[1]\nput sendToDefault(\"ping\", tArgs) into gOut"), "pong");
    // Nobody handles it: the flag is false and the answer nothing.
    EXPECT_EQ(Out("put \"[\" & sendToObject(\"card 2\", \"nobody\", empty) & \"]\" into gOut\n"
                  "put wasHandled() after gOut"),
              "[]false");
    RyExecErrors->Clear();
    // The handler exists but fails on adding a word to a number. The failure passes through the
    // library and stops the calling script too, unlike a message that nobody handles.
    EXPECT_EQ(Run("get sendToObject(\"card 1\", \"broken\", empty)"), kRyExecStatusError);
    EXPECT_NE(ExecErrorText().find("script error"), std::string::npos) << ExecErrorText();
    RyExecErrors->Clear();
}

TEST_F(EngineModuleTest, PostsArriveLaterThroughTheWait)
{
    // gPing is read in the same handler that posts the message and is still empty, which shows
    // that the post does not run the handler at once.
    EXPECT_EQ(Out("put empty into gPing\nput \"x\" into tArgs[1]\nput \"y\" into tArgs[2]\n"
                  "postToObject \"card 1\", \"ping\", tArgs\nput gPing into gOut"),
              "");
    // Waiting for up to 0.2 seconds lets the posted message be delivered; gPing then holds both
    // arguments.
    RyScreenContextGet().Wait(0.2, true, true);
    EXPECT_EQ(Global("gPing"), "x+y");
}

// The text runs as if it stood in the first card's script: "me" is that card, and param(1) is the
// argument "on " with its trailing space, which together make "on first".
TEST_F(EngineModuleTest, ExecutedScriptRunsInTheDefaultTargetWithArguments)
{
    EXPECT_EQ(Out("put \"on \" into tArgs[1]\n"
                  "put executeText(\"return param(1) & the short name of me\", tArgs) into gOut"),
              "on first");
    RyExecErrors->Clear();
    // The incomplete command sits inside a string, so the calling script compiles and the error
    // arises only when the text is executed.
    EXPECT_EQ(Run("get executeText(\"put 1 into\", empty)"), kRyExecStatusError);
    EXPECT_NE(ExecErrorText().find("script error"), std::string::npos) << ExecErrorText();
    RyExecErrors->Clear();
}

// Two log calls in one handler give one message with a line break between the entries and so a
// single bar. The 2 is shown in quotation marks because it arrives from the script as text.
TEST_F(EngineModuleTest, LogsOfOneHandlerArriveAsOneChange)
{
    // Each log is the value's description: a string's is quoted.
    EXPECT_EQ(Logged("logTwo \"one\", 2"), "\"one\"\n\"2\"|");
    // The values as the script builds them; "%@" takes the next one's description, and the
    // whole text is logged as any string is.
    struct Row
    {
        const char *format;
        const char *values;
        const char *logged;
    } rows[] = {
        {"%@ and %@", "put \"x\" into tValues[1]", "\"\"x\" and <overflow>\"|"},
        {"100% %@!", "put 7 into tValues[1]\nput 8 into tValues[2]", "\"100% \"7\"!\"|"},
        {"%", "put empty into tValues", "\"%\"|"},
    };
    // In the first row "x" fills the first "%@" with its quotation marks, and the second, with no
    // value left, becomes <overflow>. In the second row the sign before the space stays as it is,
    // 7 is used and the surplus 8 is ignored. In the last a lone "%" at the end is kept.
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.format);
        EXPECT_EQ(Logged(std::string(row.values) + "\nlogFormat \"" + row.format + "\", tValues"),
                  row.logged);
    }
    // Without a default stack the lines are dropped.
    Out("put empty into gLog\nlogTwo \"lost\", \"too\"");
    // The lines are queued by now but not delivered. Logged would serve the queue at once, so the
    // steps are written out here, with the default stack taken away between the logging and the
    // delivery. It is put back before gLog is read.
    RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
    DispatchEvents();
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    EXPECT_EQ(Global("gLog"), "");
}

TEST_F(EngineModuleTest, TheCallerIsTheObjectWhoseScriptCalled)
{
    owner.SetName(RyOwned<RyName>(RyNAME("caller")));
    std::string log = Logged("logCaller");
    // Only the beginning is compared: rfind with position 0 tells whether the text starts with the
    // phrase. An object of nothing would start with "<deleted" and fail here.
    EXPECT_EQ(log.rfind("<script object", 0), 0u) << log;
}

// Compiled code called while no script runs (a timer of the extension's, say) has no caller:
// it gets a script object of nothing, which exists not and describes itself as deleted.
TEST_F(EngineModuleTest, TheCallerOutsideAnyScriptIsAScriptObjectOfNothing)
{
    // Called straight from C++ through the module's layer, since going through Run would make a
    // script the caller.
    RyCustomValueRef caller = nullptr;
    ASSERT_TRUE(RyEngineModuleLayer.caller(caller)) << TakeErrorMessage();
    // Takes over the reference handed out by the call, so it is released however the test ends.
    RyOwned<RyCustomValue> held(caller);
    // Starts out true, so the false expected below has to come from the call.
    bool exists = true;
    ASSERT_TRUE(RyEngineModuleLayer.script_object_exists(caller, exists));
    EXPECT_FALSE(exists);
    RyOwned<RyString> description;
    ASSERT_TRUE(RyValueCopyDescription(RyValueOf(caller), description.out()));
    EXPECT_EQ(Utf8(description), "<deleted script object>");
}

TEST_F(EngineModuleTest, DelimitersKeysAndPaths)
{
    // The library sees the delimiter of the script that calls it: the item delimiter is the colon
    // just set, and the line delimiter equals return, which adds "true".
    EXPECT_EQ(Out("set the itemDelimiter to \":\"\nput delimiters() into tList\n"
                  "put tList[1] & (tList[2] is return) into gOut"),
              ":true");
    // A new run starts with the comma again, so the colon set above lasted only for the handler
    // that set it.
    EXPECT_EQ(Out("put delimiters() into tList\nput tList[1] into gOut"), ",");
    // The input state is global, so its modifiers are kept and put back for whatever runs
    // afterwards.
    uint16_t saved = RyInputState.modifiers;
    // With this value key 3 counts as down and key 0 does not. A number that stands for no known
    // key, 9, answers false and raises no error.
    RyInputState.modifiers = 4;
    EXPECT_EQ(Out("put keyDown(3, true) & keyDown(0, true) & keyDown(9, true) into gOut"),
              "truefalsefalse");
    RyInputState.modifiers = saved;
    EXPECT_EQ(Out("put keyDown(0, false) into gOut"), "false");
    // An absolute path comes back unchanged, even before the stack has a file name.
    EXPECT_EQ(Out("put pathOf(\"/etc/hosts\") into gOut"), "/etc/hosts");
    std::string file = folder.PathOf("main.stack");
    RyOwned<RyString> file_name;
    ASSERT_TRUE(RyStringCreateWithCString(file.c_str(), file_name.out()));
    // From here on relative paths have a folder to start from. The first is resolved beside the
    // default stack's file, the second beside the file of the stack that holds card 2. Neither
    // image exists, so a path is resolved without looking for the file.
    stack->SetFileName(file_name);
    EXPECT_EQ(Out("put pathOf(\"art/a.png\") into gOut"), folder.PathOf("art/a.png"));
    EXPECT_EQ(Out("put pathBeside(\"b.png\", \"card 2\") into gOut"), folder.PathOf("b.png"));
}

// With the counter raised every operation that reaches scripts is refused, while a send to the
// default target goes through.
TEST_F(EngineModuleTest, ARaisedCounterRefusesScriptAccess)
{
    // The counter is shared by the whole process and must be lowered again. Between raising and
    // lowering it there are only EXPECT checks, which never leave the test early.
    RyEngineModule::BlockScriptAccess();
    const char *const refused[] = {
        "get objectExists(\"card 1\")",
        "get propertyOf(\"card 1\", \"name\")",
        "setPropertyOf \"card 1\", \"name\", \"x\"",
        "get sendToObject(\"card 1\", \"ping\", empty)",
        "postToObject \"card 1\", \"ping\", empty",
        "get executeText(\"return 1\", empty)",
        "get pathOf(\"a\")",
    };
    for (const char *lines : refused)
    {
        SCOPED_TRACE(lines);
        // Cleared for each row, so the phrase searched for below can only come from these lines
        // and not from the row before.
        RyExecErrors->Clear();
        EXPECT_EQ(Run(lines), kRyExecStatusError);
        EXPECT_NE(ExecErrorText().find("script access not allowed"), std::string::npos)
            << ExecErrorText();
    }
    RyExecErrors->Clear();
    EXPECT_EQ(Out("put sendToDefault(\"ping\", empty) into gOut"), "pong");
    RyEngineModule::UnblockScriptAccess();
    // Shows that the refusal ended with the counter, as the first of the refused calls now works.
    EXPECT_EQ(Out("put objectExists(\"card 1\") into gOut"), "true");
}

TEST_F(EngineModuleTest, ABreakFromAnotherThreadEndsTheWait)
{
    double start = RyScreenGetCurrentTime();
    // The delay gives the script below time to enter its wait, which blocks this thread, so the
    // break has to come from another one.
    std::thread breaker(
        []
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            RyEngineModuleLayer.runloop_break_wait();
        });
    EXPECT_EQ(Out("put waitOnce() into gOut"), "true");
    // A thread must be joined before its object is destroyed, or the program is terminated.
    // Nothing between its start and this line can leave the test.
    breaker.join();
    // Well before the wait's own 60 seconds.
    EXPECT_LT(RyScreenGetCurrentTime() - start, 30.0);
}

} // namespace

// A script that does not compile is described by "valid" alone; one that does lists its handlers.
TEST_F(EngineModuleTest, AScriptIsDescribedAsItCompiles)
{
    struct Row
    {
        const char *script;
        // The entries expected in the description. The second script has two handlers and still
        // gives 2, so all its handlers share one entry beside "valid".
        uint32_t count;
        bool valid;
    } rows[] = {
        {"on x\n  put 1 into\nend x", 1, false},
        {"on x\n  beep\nend x\nfunction y\n  return 1\nend y", 2, true},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.script);
        // Replaces the script of the row before on the same card. Setting a script that does not
        // compile is allowed; it shows only in the description.
        second->SetScript(TestString(row.script));
        RyOwned<RyCustomValue> object;
        ASSERT_TRUE(RyEngineScriptObject::Create(second, 0, object.out()));
        RyOwned<RyValue> described(RyEngineExecDescribeScriptOfScriptObject(object, false));
        // A null description would make the array calls below read through a null pointer, so this
        // check is fatal.
        ASSERT_NE(described.get(), nullptr);
        auto *array = RyValueAs<RyArray>(described);
        EXPECT_EQ(RyArrayGetCount(array), row.count);
        RyValueRef valid = nullptr;
        RyOwned<RyName> key(RyNAME("valid"));
        ASSERT_TRUE(RyArrayFetchValue(array, false, key, valid));
        // Compares the references themselves, not their contents, so the entry has to be the
        // engine's own true or false value.
        EXPECT_EQ(valid, RyValueOf(row.valid ? kRyTrue : kRyFalse));
    }
    RyOwned<RyCustomValue> nothing;
    // A script object made for no object at all can be created, but describing it answers null and
    // leaves an error message behind.
    ASSERT_TRUE(RyEngineScriptObject::Create(nullptr, 0, nothing.out()));
    EXPECT_EQ(RyEngineExecDescribeScriptOfScriptObject(nothing, true), nullptr);
    EXPECT_EQ(TakeErrorMessage(), "object does not exist");
}
