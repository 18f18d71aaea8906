// The arguments of handler calls: a variable (or an element of it) is bound so that a parameter
// declared by reference writes through it; anything else, a chunk of a variable included, is
// evaluated in the caller, with the caller's delimiters, before the call.
#include <gtest/gtest.h>

#include <string>

#include "script/tests/command_run_support.h"

namespace
{

class HandlerArgumentsTest : public CommandRunTest
{
};

TEST_F(HandlerArgumentsTest, ChunksPassTheirTextAndVariablesPassThemselves)
{
    const char *handlers = "function firstOf p\nset the itemDelimiter to \"/\"\n"
                           "return p & \"|\" & item 1 of p\nend firstOf\n"
                           "command bump @v\nadd 1 to v\nend bump\n"
                           "command change v\nput \"changed\" into v\nend change\n"
                           "command deepen @v, n\nif n > 0 then deepen v, n - 1\n"
                           "add 1 to v\nend deepen\n"
                           "function deeper @v, n\nif n > 0 then get deeper(v, n - 1)\n"
                           "add 1 to v\nreturn v\nend deeper\n";
    const CommandRow rows[] = {
        {"an item with the caller's delimiter",
         "set the itemDelimiter to tab\nput \"a/b\" & tab & \"c\" into t\n"
         "put firstOf(item 1 of t) into gOut",
         "a/b|a"},
        {"a line of a variable",
         "put \"x/y\" & return & \"z\" into t\nput firstOf(line 2 of t) into gOut", "z|z"},
        {"a variable by reference", "put 1 into t\nbump t\nbump t\nput t into gOut", "3"},
        {"an element by reference", "put 1 into t[\"k\"]\nbump t[\"k\"]\nput t[\"k\"] into gOut",
         "2"},
        {"a variable by value", "put \"kept\" into t\nchange t\nput t into gOut", "kept"},
        // Each level of a recursion through the same call binds its own argument, and writes
        // through it after the deeper levels have returned.
        {"a recursive command by reference", "put 0 into t\ndeepen t, 3\nput t into gOut", "4"},
        {"an element through a recursive function",
         "put 0 into t[1]\nput deeper(t[1], 3) & \",\" & t[1] into gOut", "4,4"},
    };
    for (const CommandRow &row : rows)
        EXPECT_EQ(Run(row.body, handlers), row.expected) << row.name << ": " << ExecErrorText();
    // A chunk is no variable to write through: the call fails and the variable is left whole.
    EXPECT_EQ(
        Run("put \"1,5\" into t\nput t into gOut\nbump item 2 of t\nput t into gOut", handlers),
        "1,5");
    EXPECT_EQ(FirstExecError(), "242");
}

} // namespace
