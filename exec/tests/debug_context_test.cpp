// The context the debugger inspects: chosen through "the debugContext", it lends its handler's
// variables to text that runs in another script, and "debugdo" runs there; and texts read as
// object references.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "exec/engine/engine.h"
#include "objects/engine/context_stack.h"
#include "objects/engine/state.h"
#include "script/chunk_level.h"
#include "script/tests/command_run_support.h"

namespace
{

// The object's "test" calls "peek", which the owner's script handles: the debugger's side.
class DebugContextTest : public CommandRunTest
{
  protected:
    void SetUp() override
    {
        CommandRunTest::SetUp();
        owner.SetOwner(&m_root);
    }
    void TearDown() override
    {
        RyDebugInspectedContext = kRyDebugNoContext;
        owner.SetOwner(nullptr);
        CommandRunTest::TearDown();
    }

    // Runs "test" with the body around a call of "peek", whose body the owner's script holds.
    std::string RunPeek(const std::string &body, const std::string &peek)
    {
        std::string script = "global gOut\non peek\n" + peek + "\nend peek\n";
        owner.SetScript(TestString(script.c_str()));
        EXPECT_TRUE(owner.ParseScript());
        return Run(body);
    }

    RyObject m_root;
};

TEST_F(DebugContextTest, TheInspectedHandlersVariablesAreInView)
{
    // With nothing inspected an unknown word stands for its own name.
    EXPECT_EQ(RunPeek("put \"s\" into tSecret\npeek", "put value(\"tSecret\") into gOut"),
              "tSecret");
    // The outermost context is the handler that called "peek".
    EXPECT_EQ(RunPeek("put \"s\" into tSecret\npeek",
                      "set the debugContext to 1\nput value(\"tSecret\") into gOut"),
              "s");
    EXPECT_EQ(FirstExecError(), "");
    // "debugdo" runs there; its failure leaves "peek" going on.
    EXPECT_EQ(RunPeek("put 1 into tSecret\npeek\nput tSecret after gOut",
                      "set the debugContext to 1\ndebugdo \"put tSecret + 1 into tSecret\"\n"
                      "debugdo \"nobody\"\nput \"|\" into gOut"),
              "|2");
}

TEST_F(DebugContextTest, ChoosingAContextByNumber)
{
    const CommandRow rows[] = {
        {"the outermost", "1", "test,5"},
        {"0 chooses none", "0", ""},
        {"past the depth chooses none", "2", ""},
        {"not a number chooses none", "x", ""},
    };
    for (const CommandRow &row : rows)
    {
        // "test" stands at its line 5 while "peek" runs; the object's long id comes first.
        std::string peek = std::string("set the debugContext to \"") + row.body +
                           "\"\nput the debugContext into gOut";
        std::string out = RunPeek("put 1 into tLine\npeek", peek);
        std::string expected = row.expected;
        EXPECT_EQ(out.substr(out.size() - std::min(out.size(), expected.size())), expected)
            << row.name;
        EXPECT_EQ(out.empty(), expected.empty()) << row.name;
        EXPECT_EQ(FirstExecError(), "") << row.name;
    }
    // A reference that names nothing fails the statement without a line of its own.
    EXPECT_EQ(RunPeek("peek", "set the debugContext to \"button\" && quote & \"none\" & quote "
                              "& \",5\"\nput \"after\" into gOut"),
              "");
    EXPECT_EQ(ExecErrorText().find("69,"), std::string::npos) << ExecErrorText();
}

TEST_F(DebugContextTest, AMessageLetsTheChoiceGo)
{
    EXPECT_EQ(RunPeek("peek", "set the debugContext to 1"), "");
    EXPECT_EQ(RyDebugInspectedContext, 0u);
    EXPECT_EQ(RunPeek("put the debugContext into gOut", ""), "");
    EXPECT_EQ(RyDebugInspectedContext, kRyDebugNoContext);
}

TEST_F(DebugContextTest, DebugdoWithoutAChoiceRunsHereAndChoosesNothing)
{
    EXPECT_EQ(RunPeek("peek", "debugdo \"put 1 into tMine\"\n"
                              "put tMine & \"|\" & the debugContext into gOut"),
              "1|");
    EXPECT_EQ(RyDebugInspectedContext, kRyDebugNoContext);
}

TEST_F(DebugContextTest, TextsThatAreNoObjectReference)
{
    for (const char *text : {"", "1 + 2", "button", "stack \"nowhere\"", "card 1 junk"})
    {
        SCOPED_TRACE(text);
        RyExecContext context;
        RyObjectPart found;
        RyExecEngine::ResolveObjectText(context, RyValueOf(TestString(text).get()), found);
        EXPECT_EQ(context.GetStatus(), kRyExecStatusError);
        EXPECT_EQ(found.object, nullptr);
        EXPECT_EQ(ExecErrorText().substr(0, 3), "69,");
        RyExecErrors->Clear();
    }
}

} // namespace
