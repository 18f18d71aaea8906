// The debugger's side of running scripts: the breakpoint and watch lists as scripts set and
// read them, "traceBreak" at a breakpoint or a "breakpoint" statement, "trace" while tracing,
// traceUntil, traceReturn and traceAbort, and the running contexts.
#include <gtest/gtest.h>

#include <string>

#include "exec/engine/debugging.h"
#include "objects/engine/breakpoints.h"
#include "objects/engine/state.h"
#include "objects/engine/watched_variables.h"
#include "script/run_state.h"
#include "statements/tests/stack/card_stack_fixture.h"

namespace
{

// The stack's script takes the debugger's messages: each logs "message handler,line[,extra];"
// into gLog and lets the handler go on.
const char *const kDebuggerScript =
    "global gLog\n"
    "on traceBreak h, l, c, x\n"
    "put \"break \" & h & \",\" & l after gLog\n"
    "if x is not empty then put \",\" & x after gLog\n"
    "put \";\" after gLog\nset the traceReturn to true\nend traceBreak\n"
    "on trace h, l\nput \"trace \" & h & \",\" & l & \";\" after gLog\n"
    "set the traceReturn to true\nend trace\n";

class DebuggerHooksTest : public CardStackTest
{
  protected:
    void SetUp() override
    {
        CardStackTest::SetUp();
        Script(stack, kDebuggerScript);
        Log();
    }
    void TearDown() override
    {
        RyDebugResetState();
        CardStackTest::TearDown();
    }

    // Runs the script's "test" in card A and answers what the debugger logged.
    std::string RunInA(const std::string &script)
    {
        Script(a, script);
        Log();
        RyOwned<RyName> test(RyNAME("test"));
        (void)a->Message(test, nullptr, true, true);
        return Log();
    }

    // A script property of the context of card A, read or set.
    std::string Eval(const std::string &body)
    {
        RunTestHandlerIn(a, body);
        return Global("gOut");
    }

    static std::string FirstExecError()
    {
        std::string errors = ExecErrorText();
        return errors.substr(0, errors.find(','));
    }

    static std::string LongId(RyObject *object)
    {
        RyOwned<RyString> id;
        EXPECT_TRUE(object->FormatNameProperty(kRyPropertyLongId, 0, id.out()));
        return Utf8(id);
    }
};

TEST_F(DebuggerHooksTest, BreakpointListsRoundTrip)
{
    c->SetName(MakeName("x,y"));
    const std::string la = LongId(a), lb = LongId(b), lc = LongId(c);
    struct Row
    {
        const char *name;
        std::string text;
        std::string expected;
    };
    const Row rows[] = {
        {"a line", "card \"A\",3", la + ",3"},
        {"a condition keeps its commas", "card \"A\",3,x > 1, y", la + ",3,x > 1, y"},
        {"a comma inside the quoted object", "card \"x,y\",4,tCond", lc + ",4,tCond"},
        {"a line past 16 bits", "card \"A\",70000", la + ",70000"},
        {"several lines", "card \"A\",2\ncard \"B\",5", la + ",2\n" + lb + ",5"},
        {"line 0 skipped", "card \"A\",0\ncard \"B\",1", lb + ",1"},
        {"no number skipped", "card \"A\",x", ""},
        {"a missing object skipped", "card \"Nope\",3", ""},
        {"no comma skipped", "card \"A\" 3", ""},
        {"an unclosed quote has no comma outside it", "card \"A,3", ""},
        {"empty clears", "", ""},
    };
    for (const Row &row : rows)
    {
        std::string body = "global gIn\nset the breakpoints to gIn\nput the breakpoints into gOut";
        RyOwned<RyString> value(TestString(row.text.c_str()));
        RyVariable *in = RyVariableFindGlobalWithCString("gIn");
        if (in == nullptr)
        {
            (void)Eval("global gIn");
            in = RyVariableFindGlobalWithCString("gIn");
        }
        ASSERT_NE(in, nullptr);
        ASSERT_TRUE(in->SetValue(RyValueOf(value.get())));
        EXPECT_EQ(Eval(body), row.expected) << row.name;
        EXPECT_EQ(FirstExecError(), "") << row.name;
    }
}

TEST_F(DebuggerHooksTest, ADeletedObjectsBreakpointIsLeftOut)
{
    RyCard *d = NewCard("D");
    const std::string la = LongId(a);
    EXPECT_EQ(Eval("set the breakpoints to \"card D,2\" & return & \"card A,3\"\n"
                   "put the breakpoints into gOut"),
              LongId(d) + ",2\n" + la + ",3");
    stack->RemoveCard(d);
    delete d;
    EXPECT_EQ(Eval("put the breakpoints into gOut"), la + ",3");
}

TEST_F(DebuggerHooksTest, ABreakpointSendsTraceBreakAtItsLineOnly)
{
    RyObject *owner = b;
    // Many breakpoints elsewhere, and one in A's script at line 3 with a condition.
    for (uint32_t line = 1; line <= 1000; line++)
        ASSERT_TRUE(RyDebugAddBreakpoint(*owner, line, nullptr));
    ASSERT_TRUE(RyDebugAddBreakpoint(*a, 3, TestString("tX > 1")));
    EXPECT_EQ(RunInA("on test\nput 1 into tX\nput 2 into tX\nput 3 into tX\nend test"),
              "break test,3,tX > 1;");
    // The "breakpoint" statement stops whatever the table holds.
    RyDebugClearBreakpoints(nullptr);
    EXPECT_EQ(RunInA("on test\nput 1 into tX\nbreakpoint\nend test"), "break test,3;");
    // Without a debugger to take it, "breakpoint" leaves the switches as they were.
    Script(stack, "");
    EXPECT_EQ(Eval("breakpoint\nput the traceReturn into gOut"), "true");
}

TEST_F(DebuggerHooksTest, ABreakpointPast16BitsIsNotTakenForALowerLine)
{
    // 70,000 cut to 16 bits would be 4,464.
    std::string script = "on test\n";
    for (int line = 2; line < 4470; line++)
        script += "put 1 into tX\n";
    script += "end test\n";
    ASSERT_TRUE(RyDebugAddBreakpoint(*a, 70000, nullptr));
    EXPECT_EQ(RunInA(script), "");
    ASSERT_TRUE(RyDebugAddBreakpoint(*a, 4464, nullptr));
    EXPECT_EQ(RunInA(script), "break test,4464;");
}

TEST_F(DebuggerHooksTest, TracingStepsEveryStatementOnceTraceUntilsDepthIsReached)
{
    // "one" runs traced, as a handler of the traced stack; depth 2 is reached in "two", called
    // by "one" called by "test", at its first line. From there on every statement, to the ends
    // of the handlers, is traced until the traced run of "one" ends.
    const std::string script = "on test\nset the traceStack to \"Main\"\nset the traceUntil to 2\n"
                               "one\nend test\n"
                               "on one\ntwo\nend one\n"
                               "on two\nput 1 into tX\nend two\n";
    EXPECT_EQ(RunInA(script), "trace two,9;trace two,10;trace two,11;trace one,8;");
    EXPECT_EQ(RyDebugTraceUntil, kRyDebugTraceUntilNone);
}

TEST_F(DebuggerHooksTest, TraceAbortEndsEveryRunningHandler)
{
    Script(stack, "global gLog\non traceBreak\nput \"stop;\" after gLog\n"
                  "set the traceAbort to true\nset the traceReturn to true\nend traceBreak\n");
    EXPECT_EQ(RunInA("global gLog\non test\nput \"a;\" after gLog\ninner\n"
                     "put \"after;\" after gLog\nend test\n"
                     "on inner\nbreakpoint\nput \"b;\" after gLog\nend inner\n"),
              "a;stop;");
    RyExitToTop = false;
    EXPECT_FALSE(RyDebugTraceAbort);
}

TEST_F(DebuggerHooksTest, ATraceErrorInsideATraceErrorHandlerIsNotSent)
{
    // A breakpoint elsewhere keeps the hooks on after the traced run.
    ASSERT_TRUE(RyDebugAddBreakpoint(*b, 1, nullptr));
    Script(stack, std::string(kDebuggerScript) +
                      "on traceError h, l, c, e\nput \"error \" & h & \",\" & l & \";\" "
                      "after gLog\nset the traceReturn to true\nput \"x\" + 1 into tY\n"
                      "end traceError\n");
    std::string log = RunInA("on test\nset the traceStack to \"Main\"\ninner\nend test\n"
                             "on inner\nput \"x\" + 1 into tX\nend inner");
    // The handler's own failure is not reported ("error traceError" never appears); the
    // caller's statement that failed with "inner" is.
    EXPECT_EQ(log, "trace inner,5;trace inner,6;error inner,6;trace inner,7;error test,3;");
}

TEST_F(DebuggerHooksTest, BreakpointsStillStopPastTheHundredthNestedHandler)
{
    ASSERT_TRUE(RyDebugAddBreakpoint(*a, 4, nullptr));
    Script(stack, "global gLog\non traceBreak\nadd 1 to gLog\nset the traceReturn to true\n"
                  "end traceBreak\n");
    // 101 calls of "test" nest, past the hundred contexts the stack records.
    EXPECT_EQ(RunInA("on test n\nif n is empty then put 0 into n\nif n > 100 then exit test\n"
                     "test n + 1\nend test"),
              "101");
}

TEST_F(DebuggerHooksTest, TraceStackNamesAStack)
{
    EXPECT_EQ(Eval("set the traceStack to \"Main\"\nput the traceStack into gOut"), "Main");
    EXPECT_EQ(Eval("set the traceStack to empty\nput the traceStack into gOut"), "");
    EXPECT_EQ(Eval("set the traceStack to \"Nope\"\nput the traceStack into gOut"), "");
    EXPECT_EQ(FirstExecError(), "454");
}

TEST_F(DebuggerHooksTest, WatchedVariablesKeepFourItemsALine)
{
    const std::string la = LongId(a);
    struct Row
    {
        const char *name;
        const char *body;
        const char *expected;
    };
    const Row rows[] = {
        {"object, handler and condition", "card A,test,tX,tX > 2", ",test,tX,tX > 2"},
        {"any object and handler", ",,gY,", ",,gY,"},
        {"a handler without an object skipped", ",test,tX,", ""},
        {"a missing object skipped", "card Nope,,tX,", ""},
        {"no variable skipped", "card A,,,", ""},
    };
    for (const Row &row : rows)
    {
        std::string out = Eval(std::string("set the watchedVariables to \"") + row.body +
                               "\"\nput the watchedVariables into gOut");
        std::string expected = row.expected;
        if (expected.rfind(",test", 0) == 0) expected = la + expected;
        EXPECT_EQ(out, expected) << row.name;
    }
    EXPECT_EQ(Eval("set the watchedVariables to \"card A,,tX,\" & return & \",,gZ,\"\n"
                   "put the watchedVariables into gOut"),
              la + ",,tX,\n,,gZ,");
    EXPECT_EQ(RyWatchedVariableCount, 2);
}

TEST_F(DebuggerHooksTest, AWatchedVariableThatChangesIsReported)
{
    Script(stack,
           "global gLog\non updateVariable l, n, v\nput n & \"=\" & v & \"@\" & l & \";\" after "
           "gLog\nend updateVariable\n");
    const std::string la = LongId(a);
    // tX in "test" of card A, and the global gW anywhere; tY is watched nowhere.
    RyOwned<RyString> list(TestString((la + ",test,tX,\n,,gW,").c_str()));
    RyExecContext context(a, a->GetHandlerList(), nullptr);
    RyExecDebugging::SetWatchedVariables(context, list);
    EXPECT_EQ(RunInA("global gW\non test\nput 1 into tX\nput 2 into tY\nput 3 into gW\nend test"),
              "tX=1@3;gW=3@5;");
}

TEST_F(DebuggerHooksTest, ExecutionContextsEndWithTheReader)
{
    const std::string la = LongId(a);
    Script(a, "global gOut\non test\nput empty into gOut\nouter\nend test\n"
              "on outer\ninner\nend outer\n"
              "on inner\nput the executionContexts into gOut\nend inner\n");
    RyOwned<RyName> test(RyNAME("test"));
    (void)a->Message(test, nullptr, true, true);
    EXPECT_EQ(Global("gOut"), la + ",test,4\n" + la + ",outer,7\n" + la + ",inner,10");
}

} // namespace
