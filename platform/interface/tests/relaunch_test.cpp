// Relaunching into a running instance goes through the desktop's hook; without one, every start
// runs.
#include <gtest/gtest.h>

#include "foundation/values/owned.h"
#include "foundation/values/value.h"
#include "platform/interface/relaunch.h"

namespace
{

// Holds the address the hook was given, so the test can tell that the very same string reached it
// and not a copy.
RyStringRef s_asked = nullptr;

bool Taken(RyStringRef application)
{
    s_asked = application;
    return true;
}

bool NotTaken(RyStringRef application)
{
    s_asked = application;
    return false;
}

TEST(Relaunch, TheDesktopsHookDecides)
{
    RyOwned<RyString> application;
    ASSERT_TRUE(RyStringCreateWithCString("app", application.out()));
    // Asked before any hook is installed: the answer is no, so the start goes on.
    EXPECT_FALSE(RyRelaunchToRunningInstance(application));
    struct Row
    {
        const char *name;
        bool (*hook)(RyStringRef);
        bool taken;
    };
    const Row rows[] = {
        {"a running instance takes the arguments", Taken, true},
        {"none does", NotTaken, false},
    };
    for (const Row &row : rows)
    {
        RyRelaunchInstanceHook = row.hook;
        // Cleared for each row, otherwise the address left by the row before would pass for this
        // one.
        s_asked = nullptr;
        EXPECT_EQ(RyRelaunchToRunningInstance(application), row.taken) << row.name;
        EXPECT_EQ(s_asked, application.get()) << row.name;
    }
    // The hook is global and would outlive this test.
    RyRelaunchInstanceHook = nullptr;
}

} // namespace
