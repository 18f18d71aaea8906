// The script environment functions that answer for the engine and the host, compiled in scripts
// and run through their handlers: the host's answers come from the desktop's services.
#include <gtest/gtest.h>

#include "script/tests/function_run_support.h"

namespace
{

using EnvironmentFunctionsTest = FunctionRunTest;

// Every row's script leaves its answer in gOut, and Run gives that back for comparison. What
// depends on the machine, such as its address or processor, is only tested for not being empty, so
// the expected text stays "true" on any host that has an answer.
TEST_F(EnvironmentFunctionsTest, EngineAndHostAnswers)
{
    // Where an empty answer is expected beside other text, markers make it visible: brackets
    // around nothing give "[]", and "true|" shows that the cipher list was found and left the
    // result empty. "&&" joins with a space, hence "1000000 1000000" from two functions in one
    // row.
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
    // An expectation rather than an assertion, so one wrong answer does not hide the rows after
    // it; the row's name says which one failed.
    for (const FunctionRow &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
}

} // namespace
