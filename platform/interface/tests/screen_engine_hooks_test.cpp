// The screen base's calls into its engine half: each goes to the hook installed, and with none
// installed each answers as a screen without an engine.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/values/owned.h"
#include "foundation/values/value.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/screen_engine.h"
#include "platform/interface/wait_state.h"

namespace
{

// What the fake engine was asked, in order.
struct Calls
{
    // Holds pointers to string literals, which last as long as the program, so nothing is copied.
    std::vector<const char *> names;
    RyScreenContext *screen = nullptr;
    double duration = 0;
    bool dispatch = false;
    bool any_event = false;
    RyObjectHandle *retained = nullptr;
};
Calls s_calls;

// A handle the fake engine counts by address only; nothing here looks inside one.
RyObjectHandle *FakeHandle()
{
    // Static, so every call gives the same address and the tests can compare handles with it.
    static int storage;
    return reinterpret_cast<RyObjectHandle *>(&storage);
}

// The entries are matched to the hooks by position, so their order has to stay that of the
// structure.
const RyScreenEngineHooks kFakeEngine = {
    [] { s_calls.names.push_back("start"); },
    [](RyScreenContext &screen)
    {
        s_calls.names.push_back("finish");
        s_calls.screen = &screen;
        // As the object model's finish does: the timed messages let go of their references.
        for (const RyPendingMessage &entry : screen.GetTimedMessages())
            RyValueRelease(entry.message);
    },
    [](RyScreenContext &screen, double duration, bool dispatch, bool any_event)
    {
        s_calls.names.push_back("wait");
        s_calls.screen = &screen;
        s_calls.duration = duration;
        s_calls.dispatch = dispatch;
        s_calls.any_event = any_event;
        return true;
    },
    [] { s_calls.names.push_back("wake"); },
    [](RyObjectHandle *handle)
    {
        s_calls.names.push_back("retain");
        s_calls.retained = handle;
    },
    [](RyObjectHandle *) { s_calls.names.push_back("release"); },
    [] { s_calls.names.push_back("update_menu_bar"); },
    []
    {
        s_calls.names.push_back("mode_scales_pixels");
        return true;
    },
};

class ScreenEngineHooks : public testing::Test
{
  protected:
    void SetUp() override { s_calls = {}; }
    void TearDown() override
    {
        // These are globals shared by all screens. The quit flag above all must go back to 0,
        // because without an engine it decides what Wait answers.
        RyScreenEngineLayer = {};
        RyUsePixelScaling = false;
        RyQuitFlag = 0;
    }
};

TEST_F(ScreenEngineHooks, WithoutAnEngineTheBaseAnswersOnItsOwn)
{
    RyScreenContext screen;
    // With no engine, Wait answers whether the program is quitting: false while the flag is 0,
    // true once it is 1.
    EXPECT_FALSE(screen.Wait(30, true, false));
    RyQuitFlag = 1;
    EXPECT_TRUE(screen.Wait(30, true, false));
    screen.Wake();
    screen.UpdateMenuBar();
    // Switched on first to show that the setup turns it off again and leaves a scale of 1, as no
    // engine asks for scaling.
    RyUsePixelScaling = true;
    screen.SetupPixelScaling();
    EXPECT_FALSE(RyUsePixelScaling);
    EXPECT_EQ(RyPixelScale, 1.0);
}

TEST_F(ScreenEngineHooks, TheInstalledEngineIsWhatRuns)
{
    // Installed before the screen is made, because making one already calls the engine: "start" is
    // the first entry expected.
    RyScreenEngineLayer = kFakeEngine;
    {
        RyScreenContext screen;
        // Values unlike those of the other test, with the two flags opposite to each other, so
        // swapped arguments would show.
        EXPECT_TRUE(screen.Wait(2.5, false, true));
        EXPECT_EQ(s_calls.screen, &screen);
        EXPECT_EQ(s_calls.duration, 2.5);
        EXPECT_FALSE(s_calls.dispatch);
        EXPECT_TRUE(s_calls.any_event);
        screen.Wake();
        screen.UpdateMenuBar();
        screen.SetupPixelScaling();
        EXPECT_TRUE(RyUsePixelScaling);
        RyOwned<RyName> name;
        ASSERT_TRUE(RyNameCreateWithNativeChars("m", 1, name.out()));
        // Queueing retains the target, so it stays valid while the message waits. The first
        // message gets the id 1.
        ASSERT_TRUE(screen.QueueMessage(FakeHandle(), name, nullptr, nullptr));
        EXPECT_EQ(s_calls.retained, FakeHandle());
        ASSERT_EQ(screen.PendingMessageCount(), 1u);
        EXPECT_EQ(screen.GetTimedMessages().front().target, FakeHandle());
        EXPECT_EQ(screen.GetTimedMessages().front().id, 1u);
        // Cleared just before the screen goes out of scope, so that only the finish hook, run as
        // the screen is destroyed, can set it again.
        s_calls.screen = nullptr;
    }
    // No "release" is expected: the fake finish lets go of the queued message but leaves the
    // target alone.
    const std::vector<const char *> expected = {
        "start", "wait", "wake", "update_menu_bar", "mode_scales_pixels", "retain", "finish"};
    ASSERT_EQ(s_calls.names.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++)
        EXPECT_STREQ(s_calls.names[i], expected[i]) << i;
    // Only compared with null, as the screen it points to no longer exists here.
    EXPECT_NE(s_calls.screen, nullptr);
}

} // namespace
