// The script environment functions, compiled in scripts and run through their handlers: the
// running handler's parameters and names, me and the target, the command line, the engine's
// and host's answers, and the codes of malformed forms.
#include <gtest/gtest.h>

#include "exec/security/secure_mode.h"
#include "script/tests/function_run_support.h"
#include "statements/functions/environment_functions.h"

namespace
{

// The fixture lends param and paramCount to test nodes; these tests give the real ones back.
class EnvironmentFunctionsTest : public FunctionRunTest
{
  protected:
    // These are static so that their addresses are plain function pointers, which the creator
    // table can hold without a fixture object.
    static RyExpression *NewParam() { return new RyParamFunction; }
    static RyExpression *NewParamCount() { return new RyParamCountFunction; }
    // Members of a derived class are built after the base fixture and destroyed before it. These
    // loans therefore go on top of the base's own and end first, which keeps the entries nested in
    // the right order.
    LentCreator<RyExpressionCreator, kRyFunctionCreatorCount> m_real_param{RyFunctionCreators,
                                                                           kParamId, &NewParam};
    LentCreator<RyExpressionCreator, kRyFunctionCreatorCount> m_real_param_count{
        RyFunctionCreators, kParamCountId, &NewParamCount};
};

TEST_F(EnvironmentFunctionsTest, ParametersOfTheRunningHandler)
{
    // The handler counted reads one parameter past the last: counted 1, 2 gives its own name for
    // param(0), 2 for param(2), nothing for param(5) and 2 for the count, hence "counted|2||2".
    // The params give back the call as written, with parentheses for a function and without them
    // for a command.
    const char *handlers = "on c\nput the params into gOut\nend c\n"
                           "function f\nreturn the params\nend f\n"
                           "on counted\nput param(0) & \"|\" & param(2) & \"|\" & param(5) & "
                           "\"|\" & the paramCount into gOut\nend counted\n";
    const FunctionRow rows[] = {
        {"a command's params", "c \"a\",\"b\"", "c \"a\",\"b\""},
        {"a command without parameters", "c", "c"},
        {"a function's params", "put f(\"a\",\"b\") into gOut", "f(\"a\",\"b\")"},
        {"a function without parameters", "put f() into gOut", "f()"},
        {"param and paramCount", "counted 1, 2", "counted|2||2"},
        {"param 0 of the test handler", "put param(0) && paramCount() into gOut", "test 0"},
    };
    // The test body runs in a handler named test that has no parameters, which is why the last row
    // answers "test 0".
    for (const FunctionRow &row : rows)
        EXPECT_EQ(Run(row.body, handlers), row.expected) << row.name;
}

TEST_F(EnvironmentFunctionsTest, NamesOfVariables)
{
    // Lines of the parameters, the locals ("it" among them) and the script locals, then the
    // globals.
    EXPECT_EQ(Run("put the localNames into gOut", "on named pA\nlocal tX\n"
                                                  "put the localNames into gOut\nend named\n"),
              "\nit\n");
    // Here the three kinds are all present: pA on the first line, it and tX joined by a comma on
    // the second, sLocal on the third. In the check before this one the names are asked for in the
    // test handler, which has no parameters, so its first line is empty.
    EXPECT_EQ(Run("named 1", "local sLocal\non named pA\nlocal tX\nput the localNames into "
                             "gOut\nend named\n"),
              "pA\nit,tX\nsLocal");
    // The variableNames add a fourth line for the globals. No script local is declared in this
    // script, so the third line stays empty and two line ends stand before gOut.
    EXPECT_EQ(Run("named 1", "on named pA\nglobal gOut\nput the variableNames into gOut\nend "
                             "named\n"),
              "pA\nit\n\ngOut");
}

TEST_F(EnvironmentFunctionsTest, EngineAndHostAnswers)
{
    // Answers that depend on the machine (machine, processor, systemVersion, address) are tested
    // for not being empty, while the engine's fixed answers are pinned. The sysError row adds 0,
    // which would fail on a value that is no number. Brackets around an answer make an empty one
    // visible. The cipherNames row also reads the result afterwards, so "true|" means that the
    // list was found and the result is empty.
    const FunctionRow rows[] = {
        {"version", "put the version into gOut", "9.6.2"},
        {"build number", "put the buildNumber into gOut", "15536"},
        {"platform", "put the platform into gOut", "Win32"},
        {"heap space", "put the heapSpace && stackSpace() into gOut", "1000000 1000000"},
        {"has memory", "put hasMemory(1000) into gOut", "true"},
        {"interrupt", "put the interrupt into gOut", "false"},
        {"machine", "put the machine is not empty into gOut", "true"},
        {"system version", "put the systemVersion is not empty into gOut", "true"},
        {"processor", "put the processor is not empty into gOut", "true"},
        {"sysError is a number", "put the sysError + 0 = the sysError into gOut", "true"},
        {"script limits", "put the scriptLimits into gOut", ""},
        {"address", "put the address is not empty into gOut", "true"},
        {"constant names",
         "put line 1 of the constantNames && line 49 of the constantNames "
         "into gOut",
         "arrow zero"},
        {"function names hold value", "put the functionNames contains \"value\" into gOut", "true"},
        {"command names hold put", "put the commandNames contains \"put\" into gOut", "true"},
        {"property names hold itemDelimiter",
         "put the propertyNames contains \"itemdelimiter\" into gOut", "true"},
        {"global names list a global with a value",
         "global gNamed\nput 1 into gNamed\nput the globalNames contains \"gNamed\" into gOut",
         "true"},
        {"wait depth outside any wait", "put the waitDepth into gOut", "0"},
        {"no pending messages", "put the pendingMessages into gOut", ""},
        {"no focused object", "put the focusedObject into gOut", ""},
        {"flushEvents answers empty", "put \"[\" & flushEvents(\"mouseUp\") & \"]\" into gOut",
         "[]"},
        {"cipherNames lists the security library's ciphers",
         "put (the cipherNames contains \"aes-128-cbc,128\") & \"|\" & the result into gOut",
         "true|"},
        {"command argument past the end", "put \"[\" & commandArguments(99) & \"]\" into gOut",
         "[]"},
    };
    for (const FunctionRow &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
}

TEST_F(EnvironmentFunctionsTest, MeAndTheTarget)
{
    // The expected text is taken from the object itself, so the test holds whatever name the
    // fixture gives it. The message is handled by the object it was sent to, so me and the target
    // agree.
    RyOwned<RyString> name;
    ASSERT_TRUE(object.FormatNameProperty(kRyPropertyName, 0, name.out()));
    std::string expected = Utf8(name);
    EXPECT_EQ(Run("put me into gOut"), expected);
    EXPECT_EQ(Run("put the target into gOut"), expected);
    EXPECT_EQ(Run("put target() into gOut"), expected);
    // Only a field stands for its text; this object is none.
    EXPECT_EQ(Run("put target into gOut"), expected);
}

TEST_F(EnvironmentFunctionsTest, ValueInTheContextOfAnObject)
{
    // The script local gets its value in its declaration, so no handler has to run before value
    // can read it.
    const char *more = "local sSeen = \"script local\"\n";
    // The second argument moves the evaluation to an object. The rows check that this adds the
    // object's script locals without hiding the caller's own: tLocal, set in the handler, still
    // answers 5 when me is given.
    const FunctionRow rows[] = {
        {"a local of the handler", "put 5 into tLocal\nput value(\"tLocal\") into gOut", "5"},
        {"the caller's locals stay in view",
         "put 5 into tLocal\nput value(\"tLocal\", me) into gOut", "5"},
        {"the object sees its script locals", "put value(\"sSeen\", me) into gOut", "script local"},
        {"an empty text", "put \"[\" & value(empty, me) & \"]\" into gOut", "[]"},
    };
    for (const FunctionRow &row : rows)
        EXPECT_EQ(Run(row.body, more), row.expected) << row.name;
    // The two failures have codes of their own: 618 for a text that is not a complete expression,
    // 619 for an object operand that does not resolve.
    EXPECT_TRUE(HasCode(RunErrorCodes("get value(\"1 +\", me)"), "618"));
    EXPECT_TRUE(HasCode(RunErrorCodes("get value(\"1\", button \"none\")"), "619"));
}

TEST_F(EnvironmentFunctionsTest, ValueReadsTheCommandLinesDollarGlobals)
{
    // As start-up leaves them for "installer -ui install --target /tmp/x".
    const char *arguments[] = {"/opt/installer", "install", "--target", "/tmp/x"};
    RyExecContext context;
    // This makes $0 to $3 by hand. The variable belongs to the global table, so it is used here
    // and not deleted.
    for (uint32_t i = 0; i < 4; i++)
    {
        std::string name = "$" + std::to_string(i);
        RyOwned<RyName> key;
        RyVariable *variable;
        ASSERT_TRUE(RyNameCreateWithNativeChars(name.data(), uint32_t(name.size()), key.out()));
        ASSERT_TRUE(RyVariableEnsureGlobal(key, variable));
        variable->Set(context, RyValueOf(TestString(arguments[i]).get()), kRyStoreReplace);
    }
    RyOwned<RyName> count_name;
    RyVariable *count;
    ASSERT_TRUE(RyNameCreateWithNativeChars("$#", 2, count_name.out()));
    ASSERT_TRUE(RyVariableEnsureGlobal(count_name, count));
    // The count takes in $0, so it is 4 for the names $0 to $3, and a loop to $# - 1 ends at $3.
    count->SetNumber(4);
    // The name is put together at run time: for tIndex 1, value is given the text "$1" and must
    // find the global of that name. The loop appends three arguments with a bar after each, and $0
    // then comes last without one.
    EXPECT_EQ(Run("repeat with tIndex = 1 to $# - 1\nput value(\"$\" & tIndex) & \"|\" after "
                  "gOut\nend repeat\nput $0 after gOut"),
              "install|--target|/tmp/x|/opt/installer");
}

TEST_F(EnvironmentFunctionsTest, TheOwnerOfAnObject)
{
    // As with me, the expected text is read from the owner object. Both spellings, "the owner of
    // me" and owner(me), must reach it.
    RyOwned<RyString> name;
    ASSERT_TRUE(owner.FormatNameProperty(kRyPropertyName, 0, name.out()));
    EXPECT_EQ(Run("put the owner of me into gOut"), Utf8(name));
    EXPECT_EQ(Run("put owner(me) into gOut"), Utf8(name));
}

TEST_F(EnvironmentFunctionsTest, BadOperandsRecordTheirCodes)
{
    // Argument 0 is an error, whereas an argument past the end is merely empty, as the row for
    // commandArguments(99) shows.
    EXPECT_TRUE(HasCode(RunErrorCodes("get commandArguments(0)"), "862"));
    EXPECT_TRUE(HasCode(RunErrorCodes("get param(\"x\")"), "381"));
    EXPECT_TRUE(HasCode(RunErrorCodes("get hasMemory(\"x\")"), "244"));
    // No deploy-mode encryption: the call fails, with only the handler's own code.
    EXPECT_NE(RunErrorCodes("get ryEncrypt(\"secret\")"), "");
    // The mask is global state that other tests read too. It is set around this single run and
    // cleared before the check, so the restriction on the network does not reach the code that
    // follows.
    RySecureModeMask = 1u << kRySecureModeNetwork;
    std::string codes = RunErrorCodes("get the dnsServers");
    RySecureModeMask = 0;
    EXPECT_TRUE(HasCode(codes, "680")) << codes;
}

TEST_F(EnvironmentFunctionsTest, MalformedFormsRecordTheirParseCodes)
{
    // Code 125 stands in three rows because in each something else is found where the closing
    // parenthesis belongs: the 1 in target(1), the second comma in value(1, me, 3) and the word
    // into after owner(me. Version and params share 141, as both take no argument.
    const FunctionRow rows[] = {
        {"the me", "put the me into x", "242"},
        {"target with an argument", "put target(1) into x", "125"},
        {"param without its argument", "put param() into x", "266"},
        {"commandArguments with two arguments", "put commandArguments(1, 2) into x", "122"},
        {"hasMemory without its argument", "put hasMemory() into x", "177"},
        {"version with an argument", "put version(1) into x", "141"},
        {"params with an argument", "put params(1) into x", "141"},
        {"value with three arguments", "put value(1, me, 3) into x", "125"},
        {"value without parentheses", "put value 1 into x", "124"},
        {"owner of me without a parenthesis", "put owner(me into x", "125"},
        {"flushEvents without its argument", "put flushEvents() into x", "135"},
        {"ryEncrypt without its argument", "put ryEncrypt() into x", "96"},
    };
    // The message compiles the row again to print its codes, which shows what was recorded in
    // place of the expected one.
    for (const FunctionRow &row : rows)
        EXPECT_TRUE(HasCode(ParseErrorCodes(row.body), row.expected))
            << row.name << ": " << ParseErrorCodes(row.body);
}

} // namespace
