// The arithmetic, array and set commands run in compiled scripts: values and arrays changed in
// place, the mismatch and division errors, and the parse errors of malformed forms.
#include <gtest/gtest.h>

#include "script/tests/command_run_support.h"

namespace
{

using ContainerCommandsTest = CommandRunTest;

// A row's script ends by putting its answer into gOut, and the test compares that as text, so 3
// divided by 4 has to read "0.75" exactly. The rows go from plain variables to single elements,
// whole arrays and arrays shared with a second variable. The sharing rows read both variables
// afterwards, because a change made in place must not show through the other one.
TEST_F(ContainerCommandsTest, Arithmetic)
{
    // Two rows worth tracing. In "again and again" the elements 1 and 2 become 11 and 12, then 21
    // and 22, 20 and 21, 40 and 42, and the division by 4 leaves 10 and 10.5. In the copy row both
    // arrays start from 1: a gets 5 and then 1 more, b gets 5 once, which gives "7,6". A value
    // leaking between them would change one of the two numbers.
    const CommandRow rows[] = {
        {"add without to", "put 2 into x\nadd 1 x\nput x into gOut", "3"},
        {"add to an empty variable", "add 4 to x\nput x into gOut", "4"},
        {"subtract from", "put 10 into x\nsubtract 4 from x\nput x into gOut", "6"},
        {"multiply by", "put 3 into x\nmultiply x by 4\nput x into gOut", "12"},
        {"divide by", "put 3 into x\ndivide x by 4\nput x into gOut", "0.75"},
        {"an element of an array", "put 5 into a[\"k\"]\nadd 2 to a[\"k\"]\nput a[\"k\"] into gOut",
         "7"},
        {"a number to every element",
         "put 1 into a[1]\nput 2 into a[2]\nadd 10 to a\nput a[1] & \",\" & a[2] into gOut",
         "11,12"},
        {"an array to an array",
         "put 1 into a[1]\nput 2 into a[2]\nput 3 into b[1]\nput 4 into b[2]\n"
         "multiply a by b\nput a[1] & \",\" & a[2] into gOut",
         "3,8"},
        // From the second command on, the numbers the array alone holds change in place.
        {"a number to every element, again and again",
         "put 1 into a[1]\nput 2 into a[\"k\"]\nadd 10 to a\nadd 10 to a\nsubtract 1 from a\n"
         "multiply a by 2\ndivide a by 4\nput a[1] & \",\" & a[\"k\"] into gOut",
         "10,10.5"},
        {"a copy of the array keeps its values",
         "put 1 into a[1]\nadd 0 to a\nput a into b\nadd 5 to a\nadd 5 to b\nadd 1 to a\n"
         "put a[1] & \",\" & b[1] into gOut",
         "7,6"},
        {"an element read out keeps its value",
         "put 1 into a[1]\nadd 0 to a\nput a[1] into x\nadd 5 to a\nput a[1] & \",\" & x into gOut",
         "6,1"},
        {"an element that is text again",
         "put 1 into a[1]\nput 2 into a[2]\nadd 0 to a\nput \"7\" into a[2]\nadd 1 to a\n"
         "put a[1] & \",\" & a[2] into gOut",
         "2,8"},
        // An element or a variable that holds a number value, added by what it holds.
        {"an element to a sum",
         "put 0 into s\nrepeat with i = 1 to 4\nput i into a[i]\nend repeat\n"
         "repeat for each key k in a\nadd a[k] to s\nend repeat\nput s into gOut",
         "10"},
        {"an element past the integers",
         "put 2147483647 into a[1]\nput a[1] into s\nadd a[1] to s\nput s into gOut", "4294967294"},
        {"an element below the integers",
         "put 2147483647 into a[1]\nput 0 into s\nsubtract a[1] from s\n"
         "subtract a[1] from s\nput s into gOut",
         "-4294967294"},
        {"an element to an empty variable", "put 3 into a[1]\nadd a[1] to x\nput x into gOut", "3"},
        {"an element that does not exist", "put 3 into a[1]\nadd a[2] to x\nput x into gOut", "0"},
        {"an element to an element that does not exist",
         "put 3 into a[1]\nadd a[1] to a[2]\nput a[2] & \",\" & a[1] into gOut", "3,3"},
        {"an element to a text element",
         "put 3 into a[1]\nput \"4\" into a[\"t\"]\nadd a[1] to a[\"t\"]\nput a[\"t\"] into gOut",
         "7"},
        {"an element to every element",
         "put 1 into a[1]\nput 2 into a[2]\nadd a[2] to a\nput a[1] & \",\" & a[2] into gOut",
         "3,4"},
        {"an element to a shared array's element",
         "put 1 into a[1]\nput a into b\nadd a[1] to b[1]\nput b[1] & \",\" & a[1] into gOut",
         "2,1"},
        {"each element to a sum",
         "put 1.5 into a[1]\nput 2 into a[\"k\"]\nrepeat for each element e in a\nadd e to s\n"
         "end repeat\nput s into gOut",
         "3.5"},
        {"a stored number keeps its digits",
         "set the numberFormat to \"0.00\"\nput 0.5 into a[1]\nput 1 into u\nadd a[1] to u\n"
         "set the numberFormat to \"0.######\"\nput u into gOut",
         "1.5"},
    };
    for (const CommandRow &row : rows)
    {
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
        // The error check goes with the result: it tells a command that computed a wrong value
        // from a script that stopped on an execution error.
        EXPECT_EQ(FirstExecError(), "") << row.name;
    }
}

// The rows check the error code of a failing command, and the scripts after them check what a
// failure leaves behind. There 17 * 10^307 is 1.7e308, and adding it to itself gives 3.4e308, past
// the largest double of about 1.8e308. Element 10 is the one that overflows, so it is left out of
// the printed list, and the other nineteen must still show their old values.
TEST_F(ContainerCommandsTest, ArithmeticErrors)
{
    // Here the last column is an error code. Which code comes depends on the side at fault: text
    // as the value to add gives 10, whether it is a literal or an element, while a destination
    // that is no number gives 9 for add and 578 for subtract.
    const CommandRow rows[] = {
        {"an array added to a number", "put 1 into a[1]\nput 2 into x\nadd a to x", "12"},
        {"divide by zero", "put 1 into x\ndivide x by 0", "153"},
        {"a value that is no number", "put 1 into x\nadd \"abc\" to x", "10"},
        {"a destination that is no number", "put \"abc\" into x\nsubtract 1 from x", "578"},
        {"an element to a destination that is no number",
         "put 1 into a[1]\nput \"abc\" into x\nadd a[1] to x", "9"},
        {"an element to an element that is no number",
         "put 1 into a[1]\nput \"abc\" into a[2]\nadd a[1] to a[2]", "9"},
        {"an element that is no number", "put \"abc\" into a[1]\nadd a[1] to x", "10"},
        {"an element past the largest number",
         "put 1e308 into a[1]\nput 1e308 into x\nadd a[1] to x", "152"},
    };
    for (const CommandRow &row : rows)
    {
        (void)Run(row.body + std::string("\nput \"reached\" into gOut"));
        EXPECT_EQ(m_status, kRyExecStatusError) << row.name;
        // The code is looked for anywhere in the error text, so further entries around it do not
        // matter. The whole text is printed when the code is missing.
        EXPECT_NE(ExecErrorText().find(row.expected), std::string::npos)
            << row.name << ": " << ExecErrorText();
    }
    // The script puts nothing into gOut before it fails, so the answer is the empty text and no
    // value from an earlier run.
    EXPECT_EQ(Run("put 7 into x\ndivide x by 0\n"), "");
    // An element whose result overflows fails the command with every element as it was, those
    // the command reached before it too.
    EXPECT_EQ(Run("repeat with i = 1 to 20\nput i into a[i]\nend repeat\n"
                  "put 17 * 10^307 into a[10]\nadd 0 to a\n"
                  "try\nadd 17 * 10^307 to a\ncatch tError\nput \"failed:\" into gOut\nend try\n"
                  "repeat with i = 1 to 20\nif i is not 10 then put a[i] & \",\" after gOut\n"
                  "end repeat"),
              "failed:1,2,3,4,5,6,7,8,9,11,12,13,14,15,16,17,18,19,20,");
    // So does one over an array another variable shares, or whose elements are text: the new
    // array is never stored, and both variables keep theirs.
    EXPECT_EQ(
        Run("repeat with i = 1 to 20\nput i & \"\" into a[i]\nend repeat\n"
            "put 17 * 10^307 into a[10]\nput a into b\n"
            "try\nadd 17 * 10^307 to a\ncatch tError\nput \"failed:\" into gOut\nend try\n"
            "repeat with i = 1 to 20\nif i is not 10 then put a[i] & b[i] & \",\" after gOut\n"
            "end repeat"),
        "failed:11,22,33,44,55,66,77,88,99,1111,1212,1313,1414,1515,1616,1717,1818,"
        "1919,2020,");
}

TEST_F(ContainerCommandsTest, SplitAndCombine)
{
    // Split turns the variable's text into an array in the same variable. With one delimiter the
    // keys count from 1, so x[2] of "a,b,c" is "b". With two, each piece is cut again into key and
    // value, so "a=1&b=2" has "2" under "b". By column, the rows "a, b" and "c, d" give "b" and
    // "d" on two lines as column 2. As a set, the pieces become the keys and the value is true.
    const CommandRow rows[] = {
        {"split by a delimiter", "put \"a,b,c\" into x\nsplit x by comma\nput x[2] into gOut", "b"},
        {"split with keys",
         "put \"a=1&b=2\" into x\nsplit x by \"&\" and \"=\"\nput x[\"b\"] into gOut", "2"},
        {"split by row", "put \"p\" & return & \"q\" into x\nsplit x by row\nput x[2] into gOut",
         "q"},
        {"split by column",
         "put \"a\" & tab & \"b\" & return & \"c\" & tab & \"d\" into x\nsplit x by column\n"
         "put x[2] into gOut",
         "b\nd"},
        {"split as a set", "put \"a,b\" into x\nsplit x by comma as set\nput x[\"b\"] into gOut",
         "true"},
        {"combine with a delimiter",
         "put \"a,b\" into x\nsplit x by comma\ncombine x with \";\"\nput x into gOut", "a;b"},
        {"combine of text leaves it", "put \"plain\" into x\ncombine x with \";\"\nput x into gOut",
         "plain"},
    };
    for (const CommandRow &row : rows)
    {
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
        EXPECT_EQ(FirstExecError(), "") << row.name << ": " << ExecErrorText();
    }
}

TEST_F(ContainerCommandsTest, SetOperations)
{
    // The keys alone decide what stays: b holds 9 under "y", yet intersect keeps a's 2. Combine
    // then writes the array as key and value pairs, so one text shows both, and the expected texts
    // rely on its writing x before y. In the last row a["y"] must still be empty, which gives the
    // nothing before the slash: with "into", the left array is not changed.
    const CommandRow rows[] = {
        {"union",
         "put 1 into a[\"x\"]\nput 2 into b[\"y\"]\nunion a with b\n"
         "combine a with comma and \":\"\nput a into gOut",
         "x:1,y:2"},
        {"intersect keeps the left values",
         "put 1 into a[\"x\"]\nput 2 into a[\"y\"]\nput 9 into b[\"y\"]\nintersect a with b\n"
         "combine a with comma and \"=\"\nput a into gOut",
         "y=2"},
        {"difference",
         "put 1 into a[\"x\"]\nput 2 into a[\"y\"]\nput 9 into b[\"y\"]\ndifference a with b\n"
         "combine a with comma and \"=\"\nput a into gOut",
         "x=1"},
        {"symmetric difference",
         "put 1 into a[\"x\"]\nput 2 into a[\"y\"]\nput 9 into b[\"y\"]\nput 3 into b[\"z\"]\n"
         "symmetric difference a with b\ncombine a with comma and \":\"\nput a into gOut",
         "x:1,z:3"},
        {"into another variable",
         "put 1 into a[\"x\"]\nput 2 into b[\"y\"]\nunion a with b into c\n"
         "combine c with comma and \"=\"\nput a[\"y\"] & \"/\" & c into gOut",
         "/x=1,y=2"},
    };
    for (const CommandRow &row : rows)
    {
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
        EXPECT_EQ(FirstExecError(), "") << row.name << ": " << ExecErrorText();
    }
}

TEST_F(ContainerCommandsTest, ParseErrors)
{
    // These forms must be refused when the script is parsed, so no command runs. Union and
    // difference of two variables are fine in the rows above; what fails here is an expression as
    // the destination without "into", or the word "recursively" after difference.
    const CommandRow rows[] = {
        {"union of an expression without into", "union (1+1) with b", "581"},
        {"difference recursively", "difference a with b recursively", "580"},
        {"split without a connecting word", "split x", "15"},
        {"split as something else", "split x by comma as list", "523"},
        {"add to no variable", "add 1 to 2", "6"},
    };
    for (const CommandRow &row : rows)
        EXPECT_TRUE(HasParseError(row.body, row.expected))
            << row.name << ": " << ParseErrorCodes(row.body);
}

} // namespace
