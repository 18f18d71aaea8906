// "defaultmenubar" and the input settings from a button's handler: a group of the default stack
// named by its name, by its id, or by a reference becomes the default menu bar and reads back as
// its long name; a name of no group, or a reference to something else, is error 455 and changes
// nothing. The input settings read back what was set.
#include <gtest/gtest.h>

#include <string>

#include "exec/tests/home_stack_test_support.h"
#include "objects/engine/event_queue.h"
#include "platform/interface/input_state.h"
#include "stack/control/kinds.h"
#include "stack/core/engine_lists.h"
#include "stack/group/group.h"
#include "stack/window/engine_view.h"

namespace
{

// Runs short scripts in a button's handler and checks what they put into gOut, the first error
// they raise and the engine's own variables afterwards. The fixture puts a group named "Bar" on
// the home stack's card for the scripts to refer to. The default menu bar and the input settings
// live outside the fixture, so they must not leak into the next test: TearDown clears the first,
// and the settings test puts its values back by hand.
class DefaultMenubarTest : public HomeStackTest
{
  protected:
    void SetUp() override
    {
        HomeStackTest::SetUp();
        m_bar = new RyGroup;
        m_bar->SetId(m_home->NextObjectId());
        m_bar->SetName(RyOwned<RyName>(RyNAME("Bar")));
        // A null result ends SetUp here, and the test body is then not run.
        ASSERT_NE(m_card->AddControlOnTop(m_bar), nullptr);
        m_home->AppendControl(m_bar);
    }
    void TearDown() override
    {
        RyObjectHandle::AssignFromObject(RyDefaultMenubar, nullptr);
        HomeStackTest::TearDown();
    }

    // The script in AGroupThatIsGoneReadsAsEmpty deletes this group, so nothing after that script
    // may use the pointer.
    RyGroup *m_bar = nullptr;
};

TEST_F(DefaultMenubarTest, AGroupBecomesTheDefaultMenuBar)
{
    const struct
    {
        const char *name;
        // A std::string, since the row by id is built from the number SetUp drew from
        // NextObjectId.
        std::string body;
        const char *out;
        const char *error;
        bool set;
    } rows[] = {
        {"nothing set yet", "put the defaultmenubar into gOut", "", "", false},
        {"by name", "set the defaultmenubar to \"Bar\"\nput the defaultmenubar into gOut",
         "group \"Bar\" of card id 1002 of stack \"Home\"", "", true},
        {"by id", "set the defaultmenubar to " + std::to_string(m_bar->GetId()), "", "", true},
        {"by reference", "set the defaultmenubar to \"group 1\"", "", "", true},
        {"a name of no group", "set the defaultmenubar to \"Nope\"", "", "455", false},
        {"a button", "set the defaultmenubar to \"Go\"", "", "455", false},
        {"a reference to a button", "set the defaultmenubar to \"button 1\"", "", "455", false},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Cleared before each row, so a handle on m_bar afterwards comes from this row's script,
        // and null after a 455 shows that the script assigned nothing.
        RyObjectHandle::AssignFromObject(RyDefaultMenubar, nullptr);
        EXPECT_EQ(RunInButton(row.body), row.out);
        EXPECT_EQ(FirstExecError(), row.error);
        EXPECT_EQ(RyObjectHandle::Get(RyDefaultMenubar), row.set ? m_bar : nullptr);
    }
}

TEST_F(DefaultMenubarTest, AGroupThatIsGoneReadsAsEmpty)
{
    RyObjectHandle::AssignFromObject(RyDefaultMenubar, m_bar);
    RunInButton("put the defaultmenubar into gOut");
    // The name must read as non-empty first, or the empty answer after the deletion would prove
    // nothing.
    EXPECT_NE(Global("gOut"), "");
    RunInButton("delete group \"Bar\"\nput the defaultmenubar into gOut");
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_EQ(Global("gOut"), "");
}

} // namespace

namespace
{

TEST_F(DefaultMenubarTest, TheInputSettingsReadBackWhatWasSet)
{
    // Row order matters: the settings keep their values from row to row, so a row that expects
    // defaults must come before the one that changes them. The last two rows do both: "true" is
    // put into gOut, then ",false" goes after it.
    const struct
    {
        const char *name;
        const char *body;
        const char *out;
    } rows[] = {
        {"the defaults",
         "put the navigationarrows & \",\" & the dragdelta & \",\" & the doubleclickinterval & "
         "\",\" & the doubleclickdelta into gOut",
         "true,4,250,4"},
        {"set",
         "set the navigationarrows to false\nset the dragdelta to 9\n"
         "set the doubleclickinterval to 400\nset the doubleclickdelta to 2\n"
         "put the navigationarrows & \",\" & the dragdelta & \",\" & "
         "the doubleclickinterval & \",\" & the doubleclickdelta into gOut",
         "false,9,400,2"},
        {"what a rubber band selects, by default",
         "put the selectionMode & \",\" & the selectGroupedControls into gOut", "intersect,false"},
        {"what a rubber band selects, set",
         "set the selectionMode to \"surround\"\nset the selectGroupedControls to true\n"
         "put the selectionMode & \",\" & the selectGroupedControls into gOut",
         "surround,true"},
        {"whether composed text shows as it is composed",
         "put the allowInlineInput into gOut\nset the allowInlineInput to false\n"
         "put \",\" & the allowInlineInput after gOut",
         "true,false"},
        {"whether palettes hide while the application is inactive",
         "put the hidePalettes into gOut\nset the hidePalettes to true\n"
         "put \",\" & the hidePalettes after gOut",
         "false,true"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RunInButton(row.body), row.out);
        EXPECT_EQ(FirstExecError(), "");
    }
    // The engine's variables must hold what the rows above left in them, not just read back
    // correctly in script.
    EXPECT_FALSE(RyNavigationArrows);
    EXPECT_EQ(RyInputState.drag_delta, 9);
    EXPECT_EQ(RySelectionMode, kRySelectionSurround);
    EXPECT_TRUE(RySelectGroupedControls);
    EXPECT_FALSE(RyAllowInlineInput);
    EXPECT_TRUE(RyHidePalettes);
    // A failed EXPECT does not leave the test, so these lines still run. A new row that changes
    // another setting needs its own line here.
    RyHidePalettes = false;
    RyAllowInlineInput = true;
    RySelectionMode = kRySelectionIntersect;
    RySelectGroupedControls = false;
    RyNavigationArrows = true;
    RyInputState.drag_delta = 4;
    RyInputState.double_click_interval = 250;
    RyInputState.double_click_delta = 4;
}

} // namespace
