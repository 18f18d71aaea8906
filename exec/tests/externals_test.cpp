// Classic externals on the message path: a test library's commands and functions answer a
// stack's script messages with their arguments as text, a failing handler becomes an execution
// error, libraries that are missing or no external load nothing, and unloading takes the
// handlers off the path again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "exec/tests/object_test_support.h"
#include "objects/dispatch.h"
#include "objects/engine_globals.h"
#include "objects/external.h"
#include "objects/predefined_names.h"
#include "objects/utilities.h"
#include "script/tests/command_run_support.h"
#include "stack/card.h"
#include "stack/stack.h"

namespace
{

// A counter a test library exports.
int LibraryCounter(const char *symbol, const char *path = RY_TEST_XTABLE)
{
    RySLibraryRef library = RyLibraryLoadCString(path);
    if (library == nullptr) return -1;
    auto counter = reinterpret_cast<int (*)()>(RyLibraryLookupSymbolCString(library, symbol));
    int value = counter != nullptr ? counter() : -1;
    RyLibraryUnload(library);
    return value;
}

class ExternalsTest : public CommandRunTest
{
  protected:
    void SetUp() override
    {
        CommandRunTest::SetUp();
        // Library values need the system layer's types.
        ASSERT_TRUE(RySInitialize());
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyDispatcher = new RyDispatch;
        m_stack = new RyStack;
        m_stack->SetId(1001);
        m_stack->SetOwner(RyDispatcher);
        RyDispatcher->AppendStack(m_stack);
        auto *card = new RyCard;
        card->SetId(m_stack->NextObjectId());
        m_stack->AddCard(card);
        RyObjectHandle::AssignFromObject(RyDefaultStack, m_stack);
    }
    void TearDown() override
    {
        RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
        delete RyDispatcher;
        RyDispatcher = nullptr;
        RyExternal::UnloadAll();
        RyPredefinedNamesFinalize();
        RySFinalize();
        CommandRunTest::TearDown();
    }

    // Runs the body in "on test" of the stack and answers gOut.
    std::string RunInStack(const std::string &body, const std::string &more = "")
    {
        m_status = RunTestHandlerIn(m_stack, body, more);
        return Global("gOut");
    }
    static std::string Errors()
    {
        RyOwned<RyString> text;
        EXPECT_TRUE(RyExecErrors->CopyText(text.out()));
        return Utf8(text);
    }
    void UseExternals(const std::string &lines)
    {
        m_stack->SetExternals(Text(lines));
        m_stack->LoadExternals();
    }

    RyStack *m_stack = nullptr;
};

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
        EXPECT_EQ(m_status, row.status) << Errors();
    }

    // A reply with the pass flag still becomes the result, and the message goes on as passed.
    RyOwned<RyName> pass(RyNAME("xPass"));
    EXPECT_EQ(
        m_stack->GetExternalHandlers()->Handle(m_stack, kRyExternalHandlerCommand, pass, nullptr),
        kRyExecStatusPass);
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
    for (const char *name : {"xGreet", "xFail", "xPass"})
        EXPECT_NE(commands.find(name), std::string::npos) << name;
    ASSERT_TRUE(
        m_stack->GetExternalHandlers()->ListHandlers(kRyExternalHandlerFunction, list.out()));
    EXPECT_EQ(Utf8(list), "xTwice");
}

TEST_F(ExternalsTest, HandlersOfTheOtherKindAndFailuresDoNotAnswer)
{
    UseExternals(RY_TEST_XTABLE);
    RyOwned<RyName> twice(RyNAME("xtwice"));
    EXPECT_TRUE(m_stack->GetExternalHandlers()->HasHandler(twice, kRyExternalHandlerFunction));
    EXPECT_FALSE(m_stack->GetExternalHandlers()->HasHandler(twice, kRyExternalHandlerCommand));
    EXPECT_EQ(
        m_stack->GetExternalHandlers()->Handle(m_stack, kRyExternalHandlerCommand, twice, nullptr),
        kRyExecStatusNotHandled);

    // The handler's error flag: error 634 with its reply as the hint.
    RunInStack("xFail");
    EXPECT_EQ(m_status, kRyExecStatusError);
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
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyExternalHandlerList list;
        for (size_t start = 0; start < row.lines.size();)
        {
            size_t end = std::min(row.lines.find('\n', start), row.lines.size());
            if (end > start)
            {
                EXPECT_FALSE(list.Load(Text(row.lines.substr(start, end - start))));
            }
            start = end + 1;
        }
        EXPECT_TRUE(list.IsEmpty());
        UseExternals(row.lines);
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
    int shutdowns = LibraryCounter("xtableShutdowns");
    // A second list shares the external: releasing one user keeps it initialised.
    auto *other = new RyExternalHandlerList;
    ASSERT_TRUE(other->Load(Text(RY_TEST_XTABLE)));
    m_stack->UnloadExternals();
    EXPECT_EQ(m_stack->GetExternalHandlers(), nullptr);
    EXPECT_EQ(LibraryCounter("xtableShutdowns"), shutdowns);
    delete other;
    EXPECT_EQ(LibraryCounter("xtableShutdowns"), shutdowns + 1);

    EXPECT_NE(RunInStack("xGreet \"bob\"\nput the result into gOut"), "hello bob");
    EXPECT_EQ(m_status, kRyExecStatusError);

    // The window's next opening loads them again.
    m_stack->OpenWindow(kRyStackModeTopLevel);
    ASSERT_NE(m_stack->GetExternalHandlers(), nullptr);
    m_stack->CloseWindow();
    EXPECT_EQ(m_stack->GetExternalHandlers(), nullptr);
    EXPECT_EQ(LibraryCounter("xtableShutdowns"), shutdowns + 2);
}

TEST_F(ExternalsTest, TheRootsExternalsAnswerAfterTheStack)
{
    ASSERT_TRUE(RyDispatcher->LoadExternal(Text(RY_TEST_XTABLE)));
    EXPECT_FALSE(RyDispatcher->LoadExternal(Text(RY_TEST_PLAIN_LIBRARY)));
    EXPECT_EQ(RunInStack("put xTwice(\"z\", 2) into gOut"), "2:zz");
    EXPECT_EQ(m_status, kRyExecStatusNormal) << Errors();
    // The stack's own script comes first.
    EXPECT_EQ(
        RunInStack("put xTwice(\"z\") into gOut", "function xTwice\nreturn \"mine\"\nend xTwice\n"),
        "mine");
}

TEST_F(ExternalsTest, NewStyleExternalsWorkOnTheScriptsValues)
{
    int starts = LibraryCounter("newStyleInitialized", RY_TEST_NEW_STYLE);
    UseExternals(RY_TEST_NEW_STYLE);
    ASSERT_NE(m_stack->GetExternalHandlers(), nullptr);
    EXPECT_EQ(LibraryCounter("newStyleInitialized", RY_TEST_NEW_STYLE), starts + 1)
        << "started with the interface table";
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
    RunInStack("get nsSum(\"12.5\")");
    EXPECT_NE(Errors().find("error 11"), std::string::npos) << Errors();

    RyOwned<RyString> list;
    ASSERT_TRUE(m_stack->GetExternalHandlers()->ListExternals(list.out()));
    EXPECT_EQ(Utf8(list), "newstyle");
    int ends = LibraryCounter("newStyleFinalized", RY_TEST_NEW_STYLE);
    m_stack->UnloadExternals();
    EXPECT_EQ(LibraryCounter("newStyleFinalized", RY_TEST_NEW_STYLE), ends + 1);
}

TEST_F(ExternalsTest, ALibraryThatOnlyDescribesItselfIsAnExternal)
{
    UseExternals(RY_TEST_DESCRIBE_ONLY);
    ASSERT_NE(m_stack->GetExternalHandlers(), nullptr);
    EXPECT_EQ(RunInStack("put doAnswer() into gOut"), "");
    EXPECT_EQ(m_status, kRyExecStatusNormal) << Errors();
    RyOwned<RyName> answer(RyNAME("doAnswer"));
    EXPECT_FALSE(m_stack->GetExternalHandlers()->HasHandler(answer, kRyExternalHandlerCommand));
}

TEST_F(ExternalsTest, TheStackTellsWhatItsExternalsOffer)
{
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
    for (size_t start = 0; start <= answer.size();)
    {
        size_t end = std::min(answer.find('|', start), answer.size());
        std::vector<std::string> lines;
        for (size_t at = start; at < end;)
        {
            size_t stop = std::min(answer.find('\n', at), end);
            lines.push_back(answer.substr(at, stop - at));
            at = stop + 1;
        }
        if (start > 0) std::sort(lines.begin(), lines.end());
        for (const std::string &line : lines)
            sorted += line + ",";
        sorted += "|";
        start = end + 1;
    }
    EXPECT_EQ(sorted, "newstyle,greeter,|nsBump,nsFail,nsGreet,nsTell,xFail,xGreet,xPass,|"
                      "nsEval,nsSum,xTwice,|");
    EXPECT_EQ(RunInStack("set the externalCommands of this stack to \"x\""), "");
    EXPECT_EQ(m_status, kRyExecStatusError) << "read only";
}

TEST_F(ExternalsTest, AClassicExternalCallsTheEngineBack)
{
    UseExternals(RY_TEST_XCALLBACKS);
    ASSERT_NE(m_stack->GetExternalHandlers(), nullptr);
    const struct
    {
        const char *name;
        std::string body;
        std::string out;
    } rows[] = {
        {"an expression", "put xAsk(\"eval:1 + 2\") into gOut", "3"},
        {"an expression that fails", "put xAsk(\"eval:1 +\") into gOut", "failed 1"},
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

} // namespace
