// Classic externals on the message path: a test library's commands and functions answer a
// stack's script messages with their arguments as text, a failing handler becomes an execution
// error, libraries that are missing or no external load nothing, and unloading takes the
// handlers off the path again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/field/field.h"
#include "exec/tests/external_test_support.h"
#include "exec/tests/object_test_support.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "objects/externals/external.h"
#include "objects/externals/variables.h"
#include "objects/utilities/utilities.h"
#include "platform/interface/screen_context.h"
#include "script/result_variable.h"
#include "script/tests/command_run_support.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"

namespace
{

// An image stands in as a plain control of the image type: the callbacks only find and redraw it.
class TestImage : public RyControl
{
  public:
    uint32_t GetType() const override { return kRyTypeImage; }
    const char *GetTypeName() const override { return "image"; }
    // Nothing is painted, so a row that redraws the image checks only the error code that comes
    // back, not any pixels.
    void Draw(RyContext &, const RyRectangle &, bool, bool) override {}
};

// Every test here starts with the default stack of the base fixture and no externals. A test names
// its libraries through UseExternals, then either sends messages with RunInStack or asks the
// stack's handler list directly.
class ExternalsTest : public ExternalStackTest
{
  protected:
    // The text of the pending execution errors, searched for codes and hints and also printed when
    // a check fails. It uses EXPECT_TRUE because ASSERT_TRUE returns without a value and does not
    // compile in a function that answers a string.
    static std::string Errors()
    {
        RyOwned<RyString> text;
        EXPECT_TRUE(RyExecErrors->CopyText(text.out()));
        return Utf8(text);
    }
    // Takes one library path per line. Both calls are needed, as setting the list does not load
    // it; LoadExternals does. When no line yields an external, the stack's handler list stays null
    // rather than empty, so tests check the pointer before using it.
    void UseExternals(const std::string &lines)
    {
        m_stack->SetExternals(Text(lines));
        m_stack->LoadExternals();
    }
};

// Three ways in are covered: script messages, a direct call of the handler list, and the lists of
// names it offers.
TEST_F(ExternalsTest, ScriptMessagesReachTheHandlersWithTextArguments)
{
    UseExternals(RY_TEST_XTABLE);
    ASSERT_NE(m_stack->GetExternalHandlers(), nullptr);
    EXPECT_EQ(LibraryCounter("xtableVersion"), 5);
    const struct
    {
        const char *name;
        const char *body;
        const char *out;
        RyExecStatus status;
    } rows[] = {
        // The UTF-8 form runs; its callback stored the argument in a global.
        {"a command with its reply",
         "global gSeen\nxGreet \"bob\"\nput the result & \"/\" & gSeen into gOut", "hello bob/bob",
         kRyExecStatusNormal},
        {"a caseless name", "xgreet 1+2\nput the result into gOut", "hello 3", kRyExecStatusNormal},
        {"a function with evaluated arguments", "put xTwice(\"a\" & \"b\") into gOut", "1:abab",
         kRyExecStatusNormal},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RunInStack(row.body), row.out);
        // The status belongs to the latest RunInStack call, so it has to be read after the line
        // above and before another script runs.
        EXPECT_EQ(m_status, row.status) << Errors();
    }

    // A reply with the pass flag still becomes the result, and the message goes on as passed.
    RyOwned<RyName> pass(RyNAME("xPass"));
    // Calling the list directly, with no parameters, shows the pass status itself; from a script
    // it would show only as the message travelling on.
    EXPECT_EQ(
        m_stack->GetExternalHandlers()->Handle(m_stack, kRyExternalHandlerCommand, pass, nullptr),
        kRyExecStatusPass);
    // No script ran to fetch the result, so it is read from the engine's result variable. The
    // context serves only to turn that value into a string.
    RyExecContext context;
    RyOwned<RyString> result;
    ASSERT_TRUE(context.ConvertToString(RyTheResult->GetValueRef(), result.out()));
    EXPECT_EQ(Utf8(result), "passed on");

    RyOwned<RyString> list;
    ASSERT_TRUE(m_stack->GetExternalHandlers()->ListExternals(list.out()));
    EXPECT_EQ(Utf8(list), "greeter");
    ASSERT_TRUE(
        m_stack->GetExternalHandlers()->ListHandlers(kRyExternalHandlerCommand, list.out()));
    std::string commands = Utf8(list);
    // Listed once each, in the order of the names' search keys.
    EXPECT_EQ(commands.size(), std::string("xGreet\nxFail\nxPass").size()) << commands;
    // The length and the names work together: 6 + 5 + 5 characters and two line ends make 18, so
    // with each name present there is no room for a duplicate or an extra entry. The order is left
    // open on purpose of neither check.
    for (const char *name : {"xGreet", "xFail", "xPass"})
        EXPECT_NE(commands.find(name), std::string::npos) << name;
    ASSERT_TRUE(
        m_stack->GetExternalHandlers()->ListHandlers(kRyExternalHandlerFunction, list.out()));
    EXPECT_EQ(Utf8(list), "xTwice");
}

TEST_F(ExternalsTest, HandlersOfTheOtherKindAndFailuresDoNotAnswer)
{
    UseExternals(RY_TEST_XTABLE);
    // Written in lower case although the library's function is xTwice, so the lookup has to ignore
    // case.
    RyOwned<RyName> twice(RyNAME("xtwice"));
    EXPECT_TRUE(m_stack->GetExternalHandlers()->HasHandler(twice, kRyExternalHandlerFunction));
    EXPECT_FALSE(m_stack->GetExternalHandlers()->HasHandler(twice, kRyExternalHandlerCommand));
    // The kind is part of the match. A function asked for as a command answers "not handled",
    // which is not an error, and leaves the message free to go on.
    EXPECT_EQ(
        m_stack->GetExternalHandlers()->Handle(m_stack, kRyExternalHandlerCommand, twice, nullptr),
        kRyExecStatusNotHandled);

    // The handler's error flag: error 634 with its reply as the hint.
    RunInStack("xFail");
    EXPECT_EQ(m_status, kRyExecStatusError);
    // The comma closes the code, so a longer number such as 6341 does not match.
    EXPECT_NE(Errors().find("634,"), std::string::npos) << Errors();
    EXPECT_NE(Errors().find("it broke"), std::string::npos) << Errors();
}

TEST_F(ExternalsTest, LibrariesThatAreMissingOrNoExternalLoadNothing)
{
    const struct
    {
        const char *name;
        std::string lines;
    } rows[] = {
        {"a missing file", "/nonexistent/folder/libnothing.so"},
        {"a library without the entry point", RY_TEST_PLAIN_LIBRARY},
        {"both, and an empty line", std::string("/nonexistent/x.so\n\n") + RY_TEST_PLAIN_LIBRARY},
    };
    // Each row is tried twice: line by line on a list of its own, where every single refusal can
    // be seen, and then as a whole on the stack.
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyExternalHandlerList list;
        for (size_t start = 0; start < row.lines.size();)
        {
            // A last line has no line end, so find answers npos and the minimum turns that into
            // the end of the text.
            size_t end = std::min(row.lines.find('\n', start), row.lines.size());
            // Skips empty lines. In the third row the first path fills 0 to 17, the next round
            // starts at 18 and finds a line end right there, so start equals end and nothing is
            // loaded; the last path then starts at 19.
            if (end > start)
            {
                EXPECT_FALSE(list.Load(Text(row.lines.substr(start, end - start))));
            }
            start = end + 1;
        }
        EXPECT_TRUE(list.IsEmpty());
        UseExternals(row.lines);
        // The stack keeps no list at all when every line failed, unlike the local list above,
        // which exists but is empty.
        EXPECT_EQ(m_stack->GetExternalHandlers(), nullptr);
    }
    // A good line among bad ones still loads.
    UseExternals(std::string("/nonexistent/x.so\n") + RY_TEST_XTABLE);
    ASSERT_NE(m_stack->GetExternalHandlers(), nullptr);
    EXPECT_EQ(RunInStack("xGreet \"ann\"\nput the result into gOut"), "hello ann");
}

TEST_F(ExternalsTest, UnloadingTakesTheHandlersOffThePathAndFinalisesOnce)
{
    UseExternals(RY_TEST_XTABLE);
    // Counted from a baseline, because the library's counter may already include shutdowns from
    // earlier tests in the same process.
    int shutdowns = LibraryCounter("xtableShutdowns");
    // A second list shares the external: releasing one user keeps it initialised.
    auto *other = new RyExternalHandlerList;
    ASSERT_TRUE(other->Load(Text(RY_TEST_XTABLE)));
    // The stack lets go first while the second list still holds the external, so the count must
    // not move until that list is deleted below.
    m_stack->UnloadExternals();
    EXPECT_EQ(m_stack->GetExternalHandlers(), nullptr);
    EXPECT_EQ(LibraryCounter("xtableShutdowns"), shutdowns);
    // The last user goes, and only now is the external shut down.
    delete other;
    EXPECT_EQ(LibraryCounter("xtableShutdowns"), shutdowns + 1);

    // With the handlers gone nobody answers xGreet, so the script ends in an error instead of a
    // greeting.
    EXPECT_NE(RunInStack("xGreet \"bob\"\nput the result into gOut"), "hello bob");
    EXPECT_EQ(m_status, kRyExecStatusError);

    // The window's next opening loads them again.
    m_stack->OpenWindow(kRyStackModeTopLevel);
    ASSERT_NE(m_stack->GetExternalHandlers(), nullptr);
    // Closing the window unloads the externals again. Together with the deleted list this makes
    // the second shutdown since the baseline.
    m_stack->CloseWindow();
    EXPECT_EQ(m_stack->GetExternalHandlers(), nullptr);
    EXPECT_EQ(LibraryCounter("xtableShutdowns"), shutdowns + 2);
}

TEST_F(ExternalsTest, TheRootsExternalsAnswerAfterTheStack)
{
    // The library goes to the dispatch root and the stack gets none of its own, so an answer below
    // can come only from the root.
    ASSERT_TRUE(RyDispatcher->LoadExternal(Text(RY_TEST_XTABLE)));
    EXPECT_FALSE(RyDispatcher->LoadExternal(Text(RY_TEST_PLAIN_LIBRARY)));
    // The number before the colon follows the count of arguments: two here, while the single
    // argument of the earlier test gave "1:abab".
    EXPECT_EQ(RunInStack("put xTwice(\"z\", 2) into gOut"), "2:zz");
    EXPECT_EQ(m_status, kRyExecStatusNormal) << Errors();
    // The stack's own script comes first.
    EXPECT_EQ(
        RunInStack("put xTwice(\"z\") into gOut", "function xTwice\nreturn \"mine\"\nend xTwice\n"),
        "mine");
}

TEST_F(ExternalsTest, NewStyleExternalsWorkOnTheScriptsValues)
{
    // LibraryCounter calls nothing but the counter it looks up, so reading it does not start the
    // external and cannot disturb the difference checked below.
    int starts = LibraryCounter("newStyleInitialized", RY_TEST_NEW_STYLE);
    UseExternals(RY_TEST_NEW_STYLE);
    ASSERT_NE(m_stack->GetExternalHandlers(), nullptr);
    EXPECT_EQ(LibraryCounter("newStyleInitialized", RY_TEST_NEW_STYLE), starts + 1)
        << "started with the interface table";
    // The sum is 40 + 2 + 16 + 3 = 61: spaces around a number, hexadecimal text and a fraction of
    // zero all count as integers. A failed nsEval still returns 1 from its handler, so the script
    // goes on with status normal and finds the error code in the text.
    const struct
    {
        const char *name;
        const char *body;
        const char *out;
        RyExecStatus status;
    } rows[] = {
        {"a command's result", "nsGreet \"z\" & 1\nput the result into gOut", "hi z1",
         kRyExecStatusNormal},
        {"numbers from text and numbers", "put nsSum(\" 40 \", 1+1, \"0x10\", \"3.0\") into gOut",
         "61", kRyExecStatusNormal},
        {"a variable argument is written back",
         "put \"wow\" into tWord\nnsBump tWord\nput tWord into gOut", "wow!", kRyExecStatusNormal},
        {"an expression in the handler's context", "put nsEval(\"6 * 7\") into gOut", "42",
         kRyExecStatusNormal},
        {"an expression that fails", "put nsEval(\"6 *\") into gOut", "error 32",
         kRyExecStatusNormal},
        {"a message back to the stack",
         "global gPing\nnsTell \"ping\", \"pong\"\nput the result && gPing into gOut",
         "status 0 error 0 pong", kRyExecStatusNormal},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Every row gets the ping handler, though only the nsTell row uses it. That command sends
        // "ping" to the default stack, which the fixture made this same stack, and the handler
        // leaves "pong" in gPing. The status starts at 9 in the library, so "status 0" shows that
        // the dispatch really wrote it.
        EXPECT_EQ(
            RunInStack(row.body, "global gPing\non ping p\nput p & \"\" into gPing\nend ping\n"),
            row.out);
        EXPECT_EQ(m_status, row.status) << Errors();
    }

    // A handler answering false: 634 with its result as the hint; a fraction is no integer.
    RunInStack("nsFail");
    EXPECT_EQ(m_status, kRyExecStatusError);
    EXPECT_NE(Errors().find("634,"), std::string::npos) << Errors();
    EXPECT_NE(Errors().find("it broke"), std::string::npos) << Errors();
    // Unlike "3.0", "12.5" has a fraction that is not zero. The fetch fails with 11, and nsSum
    // stores "error 11" and returns 0, which turns that text into the hint of the execution error.
    RunInStack("get nsSum(\"12.5\")");
    EXPECT_NE(Errors().find("error 11"), std::string::npos) << Errors();

    RyOwned<RyString> list;
    ASSERT_TRUE(m_stack->GetExternalHandlers()->ListExternals(list.out()));
    EXPECT_EQ(Utf8(list), "newstyle");
    // Read before unloading, so that the difference is this one finalisation.
    int ends = LibraryCounter("newStyleFinalized", RY_TEST_NEW_STYLE);
    m_stack->UnloadExternals();
    EXPECT_EQ(LibraryCounter("newStyleFinalized", RY_TEST_NEW_STYLE), ends + 1);
}

// The library exports neither an initialising nor a finalising entry; its description alone has to
// be enough for loading.
TEST_F(ExternalsTest, ALibraryThatOnlyDescribesItselfIsAnExternal)
{
    UseExternals(RY_TEST_DESCRIBE_ONLY);
    ASSERT_NE(m_stack->GetExternalHandlers(), nullptr);
    // The handler returns 1 and never touches its result variable, so the call succeeds and its
    // value is empty.
    EXPECT_EQ(RunInStack("put doAnswer() into gOut"), "");
    EXPECT_EQ(m_status, kRyExecStatusNormal) << Errors();
    RyOwned<RyName> answer(RyNAME("doAnswer"));
    EXPECT_FALSE(m_stack->GetExternalHandlers()->HasHandler(answer, kRyExternalHandlerCommand));
}

TEST_F(ExternalsTest, TheStackTellsWhatItsExternalsOffer)
{
    // Joins the three lists with bars so that one script run brings them all back; the lines
    // inside a list stay separated by line ends.
    const char *lists = "put the externalPackages of this stack & \"|\" & the externalCommands "
                        "of this stack & \"|\" & the externalFunctions of this stack into gOut";
    EXPECT_EQ(RunInStack(lists), "||") << "nothing loaded";
    EXPECT_EQ(m_status, kRyExecStatusNormal) << Errors();

    std::string both = std::string(RY_TEST_NEW_STYLE) + "\n" + RY_TEST_XTABLE;
    EXPECT_EQ(RunInStack(std::string("set the externals of this stack to \"") + RY_TEST_NEW_STYLE +
                         "\" & return & \"" + RY_TEST_XTABLE +
                         "\"\nput the externals of this stack into gOut"),
              both);
    EXPECT_EQ(m_stack->GetExternalHandlers(), nullptr) << "setting loads nothing";
    m_stack->LoadExternals();
    // Libraries in load order; handlers in the order of their search keys, so sorted here.
    std::string answer = RunInStack(lists);
    std::string sorted;
    // Cuts the answer at the bars into its three lists. The comparison includes the size itself so
    // that an empty last list still counts: for "||" the rounds start at 0, 1 and 2, and the last
    // of them would be lost with a plain "less than".
    for (size_t start = 0; start <= answer.size();)
    {
        size_t end = std::min(answer.find('|', start), answer.size());
        std::vector<std::string> lines;
        // An empty list has at equal to end from the start, so it adds no line and leaves only its
        // closing bar.
        for (size_t at = start; at < end;)
        {
            // The limit is the end of this list, not of the answer, as the next line end may lie
            // behind the bar.
            size_t stop = std::min(answer.find('\n', at), end);
            lines.push_back(answer.substr(at, stop - at));
            at = stop + 1;
        }
        // The first list starts at 0 and keeps its order, so the check below also covers the load
        // order. The commands and functions are sorted to make the comparison independent of the
        // search keys.
        if (start > 0) std::sort(lines.begin(), lines.end());
        for (const std::string &line : lines)
            sorted += line + ",";
        sorted += "|";
        start = end + 1;
    }
    // Each name is followed by a comma and each list by a bar. The two libraries' handlers appear
    // merged, in one list for each kind.
    EXPECT_EQ(sorted, "newstyle,greeter,|nsBump,nsFail,nsGreet,nsTell,xFail,xGreet,xPass,|"
                      "nsEval,nsObject,nsSum,xTwice,|");
    EXPECT_EQ(RunInStack("set the externalCommands of this stack to \"x\""), "");
    EXPECT_EQ(m_status, kRyExecStatusError) << "read only";
}

TEST_F(ExternalsTest, AClassicExternalCallsTheEngineBack)
{
    UseExternals(RY_TEST_XCALLBACKS);
    ASSERT_NE(m_stack->GetExternalHandlers(), nullptr);
    // The library answers a callback's failure as the text "failed" with its code, and returns no
    // error to the engine, which is why the failing rows expect a normal status too. A request
    // that reaches no callback would show as "failed 9", the value the code starts with. "run:"
    // brings back no text, hence nothing before the slash in "/5".
    const struct
    {
        const char *name;
        std::string body;
        std::string out;
    } rows[] = {
        {"an expression", "put xAsk(\"eval:1 + 2\") into gOut", "3"},
        {"an expression that fails", "put xAsk(\"eval:1 +\") into gOut", "failed 1"},
        {"an expression over the sender's variables",
         "put 7 into tSeven\nput xAsk(\"eval:tSeven * 2\") into gOut", "14"},
        {"script in the current card",
         "global gRan\nget xAsk(\"run:global gRan;put 5 into gRan\")\n"
         "put it & \"/\" & gRan into gOut",
         "/5"},
        {"a library and its symbol",
         std::string("put xAsk(\"lib:") + RY_TEST_PLAIN_LIBRARY + "\") into gOut", "42"},
        {"a missing library", "put xAsk(\"lib:/nonexistent/none.so\") into gOut", "failed 1"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RunInStack(row.body), row.out);
        EXPECT_EQ(m_status, kRyExecStatusNormal) << Errors();
    }
}

// The stack's card holds a field "Notes" and an image "Pic" for the object callbacks.
class ExternalObjectsTest : public ExternalsTest
{
  protected:
    // The base set-up has to come first: it makes the stack and the card that the controls are
    // attached to.
    void SetUp() override
    {
        ExternalsTest::SetUp();
        RyFieldRegisterKind();
        RyCard *card = m_stack->GetCurrentCard();
        m_field = new RyField;
        // Identifiers come from the stack's own counter, as the card's did, so the three objects
        // differ and can be looked up by number.
        m_field->SetId(m_stack->NextObjectId());
        m_field->SetName(RyOwned<RyName>(RyNAME("Notes")));
        card->AttachControl(m_field, nullptr);
        // The text is stored under the card's identifier, so the field must be read with the same
        // one; FieldText below does that.
        ASSERT_TRUE(m_field->SetText(card->GetId(), Text("hello")));
        m_image = new TestImage;
        m_image->SetId(m_stack->NextObjectId());
        m_image->SetName(RyOwned<RyName>(RyNAME("Pic")));
        card->AttachControl(m_image, nullptr);
        // The row that asks for the stack's name expects this one.
        m_stack->SetName(RyOwned<RyName>(RyNAME("Main")));
    }
    // Reads the field itself without going through a script, as a check independent of the
    // callbacks that changed it.
    std::string FieldText()
    {
        RyOwned<RyString> text;
        EXPECT_TRUE(m_field->ExportText(m_stack->GetCurrentCard()->GetId(), text.out()));
        return Utf8(text);
    }

    // Both are plain pointers to controls attached to the card. The fixture does not delete them,
    // and they are of use only while that card keeps them.
    RyField *m_field = nullptr;
    RyControl *m_image = nullptr;
};

TEST_F(ExternalObjectsTest, NewStyleExternalsReachObjectsThroughChunksAndProperties)
{
    UseExternals(RY_TEST_NEW_STYLE);
    ASSERT_NE(m_stack->GetExternalHandlers(), nullptr);
    // nsObject takes chunk, request, name, key and value. An empty key is passed on as null, so ""
    // before "Memo" means the plain property, while with a key the name is the custom set and the
    // key the property in it. A chunk that names nothing already fails on resolving, before
    // existence is asked. Redrawing fills in no answer, so empty text means success. Rows after
    // the renaming address the field by number, as it is no longer called "Notes".
    const struct
    {
        const char *name;
        const char *body;
        const char *out;
    } rows[] = {
        {"a chunk that names an object",
         "put nsObject(\"field \" & quote & \"Notes\" & quote, "
         "\"exists\") into gOut",
         "yes"},
        {"a chunk that names nothing", "put nsObject(\"card 99\", \"exists\") into gOut",
         "error 18"},
        {"text that is no chunk", "put nsObject(\"card 1 +\", \"exists\") into gOut", "error 27"},
        {"a built-in property", "put nsObject(\"this stack\", \"get\", \"name\") into gOut",
         "stack \"Main\""},
        {"a built-in property set",
         "get nsObject(\"field 1\", \"set\", \"name\", \"\", \"Memo\")\n"
         "put the short name of field 1 into gOut",
         "Memo"},
        {"a custom property in the current set",
         "get nsObject(\"this card\", \"set\", \"cShade\", \"\", \"teal\")\n"
         "put the cShade of this card & \"/\" & nsObject(\"this card\", \"get\", \"cShade\") "
         "into gOut",
         "teal/teal"},
        {"with a key, the set and the property",
         "get nsObject(\"this card\", \"set\", \"cSet\", \"cTone\", \"deep\")\n"
         "set the customPropertySet of this card to \"cSet\"\n"
         "put the cTone of this card & \"/\" & nsObject(\"this card\", \"get\", \"cSet\", "
         "\"cTone\") into gOut",
         "deep/deep"},
        {"a property an object refuses",
         "put nsObject(\"this card\", \"get\", \"hilite\") into gOut", "error 32"},
        {"a whole control redrawn", "put nsObject(\"image 1\", \"update\") into gOut", ""},
        {"a part of a control redrawn", "put nsObject(\"field 1\", \"part\") into gOut", ""},
        {"a card has nothing of its own to redraw",
         "put nsObject(\"this card\", \"update\") into gOut", ""},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RunInStack(row.body), row.out);
        // The handler returns 1 even when the engine refuses the request, so the error rows also
        // end with a normal status.
        EXPECT_EQ(m_status, kRyExecStatusNormal) << Errors();
    }
}

// Calls the interface table directly, since nsObject never passes a null name, value or rectangle.
TEST_F(ExternalObjectsTest, TheObjectOperationsRefuseMissingArguments)
{
    const RyExternalInterface *engine = RyExternalInterfaceGet();
    // An object reference is a retained object handle under another type. Each of the three
    // retained here is given back with object_release at the end.
    RyExternalObjectRef card = reinterpret_cast<RyExternalObjectRef>(
        RyObjectHandle::Retain(m_stack->GetCurrentCard()->GetHandle()));
    RyExternalObjectRef field =
        reinterpret_cast<RyExternalObjectRef>(RyObjectHandle::Retain(m_field->GetHandle()));
    auto *gone_card = new RyCard;
    RyExternalObjectRef gone =
        reinterpret_cast<RyExternalObjectRef>(RyObjectHandle::Retain(gone_card->GetHandle()));
    // Deleted after its handle was retained: the handle outlives the card, and the calls below
    // must notice that and answer 29 instead of reaching for the object.
    delete gone_card;
    RyExternalVariableRef value = nullptr;
    ASSERT_EQ(engine->variable_create(&value), 0);
    // The calls run while the table is built, in the order of the rows, so the handles and the
    // value must be ready by now; the loop only compares. With both arguments null, resolving
    // reports the missing text. The same missing rectangle is fine for a card, which has nothing
    // to redraw, but gives 4 for a field.
    const struct
    {
        const char *name;
        int answer;
        int expected;
    } rows[] = {
        {"resolve without text", engine->object_resolve(nullptr, nullptr), 24},
        {"resolve without an output", engine->object_resolve("this card", nullptr), 0},
        {"get without an object", engine->object_get(nullptr, 0, "name", nullptr, value), 23},
        {"get without a name", engine->object_get(card, 0, nullptr, nullptr, value), 34},
        {"set without a value", engine->object_set(card, 0, "name", nullptr, nullptr), 35},
        {"get of an object gone", engine->object_get(gone, 0, "name", nullptr, value), 29},
        {"update without an object", engine->object_update(nullptr, 0, nullptr), 23},
        {"update of an object gone", engine->object_update(gone, 0, nullptr), 29},
        {"a card has no rectangle to redraw", engine->object_update(card, 1, nullptr), 0},
        {"a control's rectangle asked for but missing", engine->object_update(field, 1, nullptr),
         4},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.answer, row.expected);
    }
    // Released only after the table was built, as several rows pass this variable.
    engine->variable_release(value);
    engine->object_release(card);
    engine->object_release(gone);
    engine->object_release(field);
}

TEST_F(ExternalObjectsTest, AClassicExternalReachesFieldsImagesAndTheSendersVariables)
{
    UseExternals(RY_TEST_XCALLBACKS);
    ASSERT_NE(m_stack->GetExternalHandlers(), nullptr);
    // The identifiers are handed out at run time, so the rows that look objects up by number have
    // to be put together here.
    std::string field_id = std::to_string(m_field->GetId());
    std::string image_id = std::to_string(m_image->GetId());
    // The order matters for the field: the rows that expect "hello" come before the one that
    // replaces its text. In the binary rows a tilde stands for a zero byte, so "a", zero and "b"
    // read as "3:a~b", with the length in front. The array stored without keys is expected under
    // 1, 2 and 3.
    const struct
    {
        const char *name;
        std::string body;
        std::string out;
    } rows[] = {
        {"a field by name", "put xAsk(\"slot:32:Notes|\") into gOut", "hello"},
        {"a field by number, native", "put xAsk(\"slot:9:1|either\") into gOut", "hello"},
        {"a field by id", "put xAsk(\"slot:34:" + field_id + "|true\") into gOut", "hello"},
        {"a card field is no background field", "put xAsk(\"slot:32:Notes|false\") into gOut",
         "failed 1"},
        {"a field that is not there", "put xAsk(\"slot:32:Nothing|\") into gOut", "failed 1"},
        {"a field's text replaced",
         "get xAsk(\"slot:35:Notes||new text\")\nput field \"Notes\" into gOut", "new text"},
        {"an image by name", "put xAsk(\"slot:38:Pic|\") into gOut", ""},
        {"a field is no image", "put xAsk(\"slot:38:Notes|\") into gOut", "failed 1"},
        {"an image by id", "put xAsk(\"slot:40:" + image_id + "|\") into gOut", ""},
        {"an image by a chunk",
         "put xAsk(\"slot:16:image \" & quote & \"Pic\" & quote & \"|\") into gOut", ""},
        {"a chunk that names no image", "put xAsk(\"slot:40:image 9|\") into gOut", "failed 1"},
        {"a local of the sender", "put \"abc\" into tLocal\nput xAsk(\"slot:41:tLocal\") into gOut",
         "abc"},
        {"a variable the sender lacks", "put xAsk(\"slot:17:tNothing\") into gOut", "failed 1"},
        {"a local set", "put 1 into tLocal\nget xAsk(\"slot:42:tLocal|xyz\")\nput tLocal into gOut",
         "xyz"},
        {"an element, binary-safe",
         "put \"a\" & numToChar(0) & \"b\" into tArray[\"k\"]\nput xAsk(\"bin:43:tArray|k\") into "
         "gOut",
         "3:a~b"},
        {"a whole value, native", "put \"caf\" into tWord\nput xAsk(\"bin:19:tWord|\") into gOut",
         "3:caf"},
        {"an element stored with a zero byte",
         "put empty into tBin\nget xAsk(\"setbin:46:tBin|k|a~b\")\n"
         "put length(tBin[\"k\"]) & \",\" & charToNum(char 2 of tBin[\"k\"]) into gOut",
         "3,0"},
        {"an array read", "put 5 into tOne[\"only\"]\nput xAsk(\"array:47:tOne\") into gOut",
         "1:only=5"},
        {"no array is no element", "put 5 into tOne\nput xAsk(\"array:48:tOne\") into gOut", "0"},
        {"an array stored without keys",
         "put 1 into tList\nget xAsk(\"setarray:49:tList|p,q,r\")\n"
         "put tList[1] & tList[2] & tList[3] & \"/\" & the number of lines of the keys of tList "
         "into gOut",
         "pqr/3"},
        {"an array stored with keys",
         "put empty into tKeyed\nget xAsk(\"setarray:50:tKeyed|a=1,b=2\")\n"
         "put tKeyed[\"a\"] & tKeyed[\"b\"] into gOut",
         "12"},
        {"a variable not there", "put xAsk(\"array:47:tMissing\") into gOut", "failed 1"},
        {"a window no stack owns", "put xAsk(\"rect:26:4242|1,2,3,4\") into gOut", "failed 1"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RunInStack(row.body), row.out);
        EXPECT_EQ(m_status, kRyExecStatusNormal) << Errors();
    }
    // The replaced text must have reached the field itself and still be there after all the later
    // rows.
    EXPECT_EQ(FieldText(), "new text");
}

TEST_F(ExternalObjectsTest, AClassicExternalsRunLoopActionRunsUntilRemoved)
{
    UseExternals(RY_TEST_XCALLBACKS);
    // Only the difference from this baseline counts, whatever ran before.
    int runs = LibraryCounter("xcallbacksActionRuns", RY_TEST_XCALLBACKS);
    EXPECT_EQ(RunInStack("put xAsk(\"action:add\") into gOut"), "");
    EXPECT_EQ(m_status, kRyExecStatusNormal) << Errors();
    // The actions are run by hand, one pass for each call, so the two passes must add exactly two
    // runs.
    RyScreenContextGet().DoRunloopActions();
    RyScreenContextGet().DoRunloopActions();
    EXPECT_EQ(LibraryCounter("xcallbacksActionRuns", RY_TEST_XCALLBACKS), runs + 2);
    EXPECT_EQ(RunInStack("put xAsk(\"action:remove\") into gOut"), "");
    // One more pass after the removal; the count has to stay where it was.
    RyScreenContextGet().DoRunloopActions();
    EXPECT_EQ(LibraryCounter("xcallbacksActionRuns", RY_TEST_XCALLBACKS), runs + 2);
}

TEST_F(ExternalObjectsTest, AClassicExternalConvertsRectanglesOfAStacksWindow)
{
    UseExternals(RY_TEST_XCALLBACKS);
    // The rectangle requests name a window by its number, so the stack needs an open window before
    // the rows are built.
    m_stack->OpenWindow(kRyStackModeTopLevel);
    ASSERT_NE(m_stack->GetWindow(), nullptr);
    std::string window = std::to_string(RyScreenContextGet().GetWindowId(*m_stack->GetWindow()));
    // The first two numbers are held to the signed 16-bit range and the last two to the unsigned
    // one: 40000 becomes 32767 and -40000 becomes -32768, while 70000 becomes 65535 and -3 becomes
    // 0. A small negative position such as -5 passes unchanged.
    const struct
    {
        const char *name;
        std::string request;
        std::string out;
    } rows[] = {
        {"to the window", "rect:26:" + window + "|1,2,3,4", "1,2,3,4"},
        {"from the window", "rect:27:" + window + "|-5,7,30,40", "-5,7,30,40"},
        // The engine's rectangles are 16-bit on the way through.
        {"clamped to the engine's range", "rect:26:" + window + "|40000,-40000,70000,-3",
         "32767,-32768,65535,0"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RunInStack("put xAsk(\"" + row.request + "\") into gOut"), row.out);
        EXPECT_EQ(m_status, kRyExecStatusNormal) << Errors();
    }
    // Comes after the rows because closing the window also unloads the stack's externals, and xAsk
    // would go with them.
    m_stack->CloseWindow();
}

} // namespace
