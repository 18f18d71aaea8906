// The counted set-up of the browser library's run loop, over engine hooks of the test's own that
// record which actions are registered.
#include <gtest/gtest.h>

#include <vector>

#include "browser/browser.h"
#include "modules/engine/browser_runloop.h"
#include "vm/engine_module_hooks.h"

namespace
{

std::vector<void *> s_actions;
bool s_refuse = false;
int s_token = 0;

bool Add(void *callback, void *, void *&r_action)
{
    if (s_refuse) return false;
    EXPECT_NE(callback, nullptr);
    s_actions.push_back(&s_token);
    r_action = &s_token;
    return true;
}

bool Remove(void *action)
{
    for (auto at = s_actions.begin(); at != s_actions.end(); ++at)
        if (*at == action)
        {
            s_actions.erase(at);
            return true;
        }
    ADD_FAILURE() << "removed an action that was not there";
    return true;
}

class BrowserRunloop : public ::testing::Test
{
  protected:
    RyEngineModuleHooks saved = RyEngineModuleLayer;
    void SetUp() override
    {
        s_actions.clear();
        s_refuse = false;
        RyEngineModuleLayer.add_runloop_action = Add;
        RyEngineModuleLayer.remove_runloop_action = Remove;
    }
    void TearDown() override { RyEngineModuleLayer = saved; }
};

TEST_F(BrowserRunloop, OnlyTheLastTearDownRemovesTheAction)
{
    ASSERT_TRUE(RyEngineBrowserLibrarySetupRunloop());
    ASSERT_TRUE(RyEngineBrowserLibrarySetupRunloop());
    EXPECT_EQ(s_actions.size(), 1u);
    RyEngineBrowserLibraryTeardownRunloop();
    EXPECT_EQ(s_actions.size(), 1u);
    RyEngineBrowserLibraryTeardownRunloop();
    EXPECT_TRUE(s_actions.empty());
    // A third tear-down finds nothing to remove (Remove would complain).
    RyEngineBrowserLibraryTeardownRunloop();
    EXPECT_TRUE(s_actions.empty());
}

TEST_F(BrowserRunloop, ASetUpWhoseActionCannotBeAddedLeavesNothingSetUp)
{
    s_refuse = true;
    EXPECT_FALSE(RyEngineBrowserLibrarySetupRunloop());
    s_refuse = false;
    // The count stayed at 0: the next set-up adds the action, and one tear-down removes it.
    ASSERT_TRUE(RyEngineBrowserLibrarySetupRunloop());
    EXPECT_EQ(s_actions.size(), 1u);
    RyEngineBrowserLibraryTeardownRunloop();
    EXPECT_TRUE(s_actions.empty());
}

} // namespace
