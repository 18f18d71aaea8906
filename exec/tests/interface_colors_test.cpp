// The interface colours, the backdrop and the stack-file version as global properties: their
// defaults, what a script's text reads back as, and the errors that leave them as they were.
#include <gtest/gtest.h>

#include "exec/interface/interface.h"
#include "script/tests/command_run_support.h"

namespace
{

// Sets and reads global interface properties from scripts and checks both the text read back and
// the first error. The settings outlast a single Run, so a later script can read what an earlier
// one set. For the same reason Finalize is called after each test and between the rows of the
// table, to keep one case's setting out of the next.
class InterfaceColorsTest : public CommandRunTest
{
  protected:
    void TearDown() override
    {
        RyExecInterface::Finalize();
        CommandRunTest::TearDown();
    }
};

TEST_F(InterfaceColorsTest, Defaults)
{
    // Six colours of three numbers each, joined by commas: 0,0,128 twice, then 0,0,239, then
    // 255,0,0, then 81,24,128, and last 0,0,0.
    EXPECT_EQ(Run("put the hilitecolor, the accentcolor, the linkcolor, the linkhilitecolor, "
                  "the linkvisitedcolor, the selectionhandlecolor into gOut"),
              "0,0,128,0,0,128,0,0,239,255,0,0,81,24,128,0,0,0");
    EXPECT_EQ(Run("put the backdrop & \"|\" & the stackfileversion into gOut"), "none|8.1");
    EXPECT_EQ(FirstExecError(), "");
}

TEST_F(InterfaceColorsTest, SettingAndReadingBack)
{
    // Colours read back in the form they were written, so "red" stays a name and "255,0,0" stays
    // numbers. Versions do not always: 8.0.9 comes back as it is, while 8.0.10 comes back as 8.1.
    const struct
    {
        const char *name;
        const char *body;
        const char *out;
        // The code of the first error, or empty for a script that succeeds. Where a failing set is
        // followed by a put, the put is not reached, so that row expects empty output too.
        const char *error;
    } rows[] = {
        {"backdrop 0", "set the backdrop to 0\nput the backdrop into gOut", "none", ""},
        {"backdrop NONE", "set the backdrop to \"NONE\"\nput the backdrop into gOut", "none", ""},
        {"built-in pattern", "set the backdrop to 5\nput the backdrop into gOut", "5", ""},
        {"image pattern", "set the backdrop to 2000\nput the backdrop into gOut", "2000", ""},
        {"backdrop by name", "set the backdrop to \"red\"\nput the backdrop into gOut", "red", ""},
        {"backdrop by numbers", "set the backdrop to \"255,0,0\"\nput the backdrop into gOut",
         "255,0,0", ""},
        {"backdrop not a colour",
         "set the backdrop to \"red\"\nset the backdrop to \"nocolour\"\nput the backdrop into "
         "gOut",
         "", "415"},
        {"version 8.0.9",
         "set the stackfileversion to \"8.0.9\"\nput the stackfileversion into gOut", "8.0.9", ""},
        {"version 8.0.10",
         "set the stackfileversion to \"8.0.10\"\nput the stackfileversion into gOut", "8.1", ""},
        {"version 2.4", "set the stackfileversion to 2.4\nput the stackfileversion into gOut",
         "2.4", ""},
        {"version 8.2", "set the stackfileversion to 8.2", "", "632"},
        {"version 8 alone", "set the stackfileversion to 8", "", "632"},
        {"colour by name", "set the hilitecolor to \"Red\"\nput the hilitecolor into gOut", "Red",
         ""},
        {"colour by numbers", "set the linkcolor to \"10,20,30\"\nput the linkcolor into gOut",
         "10,20,30", ""},
        {"colour by hexadecimal",
         "set the accentcolor to \"#FF8000\"\nput the accentcolor into gOut", "#FF8000", ""},
        {"no colour",
         "set the selectionhandlecolor to empty\n"
         "put \"[\" & the selectionhandlecolor & \"]\" into gOut",
         "[]", ""},
        {"colour not a colour", "set the linkvisitedcolor to \"bogus\"", "", "415"},
    };
    for (const auto &row : rows)
    {
        EXPECT_EQ(Run(row.body), row.out) << row.name;
        EXPECT_EQ(FirstExecError(), row.error) << row.name;
        // Without this a row would start from the setting the row before it left.
        RyExecInterface::Finalize();
    }
}

TEST_F(InterfaceColorsTest, AFailedSetLeavesTheOldValue)
{
    // Each script makes one valid set and then one that fails, with no Finalize between the runs,
    // so all three valid values must still stand at the end.
    Run("set the linkvisitedcolor to \"blue\"\nset the linkvisitedcolor to \"bogus\"");
    EXPECT_EQ(FirstExecError(), "415");
    Run("set the stackfileversion to 7.0\nset the stackfileversion to 9");
    EXPECT_EQ(FirstExecError(), "632");
    Run("set the backdrop to 12\nset the backdrop to \"bogus\"");
    // This is a run of its own because the failing sets ended their scripts before anything could
    // be read.
    EXPECT_EQ(Run("put the linkvisitedcolor, the stackfileversion, the backdrop into gOut"),
              "blue,7.0,12");
}

} // namespace
