// The settings that change how every stack looks redraw every open stack: after each, the next
// screen update hands the open stack's window its whole card once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exec/tests/home_stack_test_support.h"
#include "script/run_state.h"
#include "stack/tests/display_screen.h"
#include "stack/window/engine_view.h"
#include "stack/window/redraw.h"

namespace
{

class InterfaceRedrawTest : public HomeStackTest
{
  protected:
    void SetUp() override
    {
        RyScreenContextSet(&m_screen);
        HomeStackTest::SetUp();
        m_saved_look = RyLookAndFeel;
        for (const char *setting : kSettings)
            m_saved.push_back(RunInButton(std::string("put the ") + setting + " into gOut"));
        RyLockScreenCount = 0;
        RyEngineUpdateScreenHook = RyRedrawUpdateScreen;
        m_home->SetRect({100, 100, 320, 200});
        m_home->OpenWindow(kRyStackModeTopLevel);
        ASSERT_NE(RyOpenStacks->At(0), nullptr);
        ASSERT_NE(m_home->GetWindow(), nullptr);
        m_home->DirtyAll();
        ASSERT_EQ(Damaged(nullptr).size(), 1u);
    }
    void TearDown() override
    {
        // The settings are the engine's own: the tests after this one meet them as they were.
        for (size_t i = 0; i < m_saved.size(); i++)
            RunInButton(std::string("set the ") + kSettings[i] + " to \"" + m_saved[i] + "\"");
        m_home->CloseWindow();
        RyEngineUpdateScreenHook = nullptr;
        RyLookAndFeel = m_saved_look;
        HomeStackTest::TearDown();
        RyScreenContextSet(nullptr);
    }
    // What the script damages, by the time the screen updates after it.
    std::vector<std::string> Damaged(const char *line)
    {
        m_screen.damaged.clear();
        if (line != nullptr) RunInButton(line);
        RyEngineDoPendingActions(kRyPendingScreenUpdate);
        return m_screen.damaged;
    }

    // What the test sets, lookAndFeel apart (kept as its variable).
    static constexpr const char *kSettings[] = {"showInvisibles",  "linkColor",
                                                "linkHiliteColor", "linkVisitedColor",
                                                "underlineLinks",  "showGroups"};

    DisplayScreen m_screen;
    uint32_t m_saved_look = 0;
    std::vector<std::string> m_saved;
};

TEST_F(InterfaceRedrawTest, EachSettingRedrawsTheOpenStackOnce)
{
    EXPECT_TRUE(Damaged("put 1 into gOut").empty());
    const char *const lines[] = {
        "set the showInvisibles to true",       "set the linkColor to \"red\"",
        "set the linkHiliteColor to 10,20,30",  "set the linkVisitedColor to \"blue\"",
        "set the underlineLinks to false",      "set the showGroups to true",
        "set the lookAndFeel to \"Macintosh\"",
    };
    for (const char *line : lines)
    {
        SCOPED_TRACE(line);
        EXPECT_EQ(Damaged(line), std::vector<std::string>{"0,0,320,200"});
        EXPECT_EQ(FirstExecError(), "");
    }
    // A look set to what it is changes nothing.
    EXPECT_TRUE(Damaged("set the lookAndFeel to \"Macintosh\"").empty());
}

} // namespace
