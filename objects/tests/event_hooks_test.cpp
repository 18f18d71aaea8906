// The event-hook registry: newest first, unregistering the right record, kinds kept apart.
#include <gtest/gtest.h>

#include <string>

#include "objects/engine/event_hooks.h"

namespace
{

// Drives the hook registry with two handler tables whose callbacks append a letter to one shared
// string, so the string shows who was called and in what order. One table claims names and answers
// calls, while the other does neither. The registry is global, so the test starts from an empty
// one and clears it at the end.
std::string &Calls()
{
    static std::string calls;
    return calls;
}

bool Yes(RyNameRef)
{
    return true;
}
bool No(RyNameRef)
{
    return false;
}
bool CallA(RyNameRef, RyParameter *, RyExecStatus &r_status)
{
    Calls() += "a";
    r_status = kRyExecStatusNormal;
    return true;
}
// Returning false passes the call on to the next older hook.
bool CallB(RyNameRef, RyParameter *, RyExecStatus &)
{
    Calls() += "b";
    return false;
}

const RyEventHookHandlerCallbacks kA = {Yes, CallA};
const RyEventHookHandlerCallbacks kB = {No, CallB};

TEST(EventHooks, NewestFirstAndPerKind)
{
    RyExecStatus status = kRyExecStatusNotHandled;
    EXPECT_FALSE(RyEventHookHandlesName(kRyEmptyName));
    EXPECT_FALSE(RyEventHookCall(kRyEmptyName, nullptr, status));
    ASSERT_TRUE(RyEventHookRegister(kRyEventHookHandlers, &kA));
    ASSERT_TRUE(RyEventHookRegister(kRyEventHookHandlers, &kB));
    // A table of another kind is never asked as a handler hook.
    ASSERT_TRUE(RyEventHookRegister(kRyEventHookEvents, &kA));
    EXPECT_TRUE(RyEventHookHandlesName(kRyEmptyName));
    Calls().clear();
    EXPECT_TRUE(RyEventHookCall(kRyEmptyName, nullptr, status));
    // kB is newer and is called first but declines, so kA runs next and sets the status.
    EXPECT_EQ(Calls(), "ba");
    EXPECT_EQ(status, kRyExecStatusNormal);

    int seen = 0;
    auto count = [](const void *, void *context)
    {
        // Returning false after counting keeps the search going, so both tables are visited.
        ++*static_cast<int *>(context);
        return false;
    };
    EXPECT_FALSE(RyEventHookFind(kRyEventHookHandlers, count, &seen));
    EXPECT_EQ(seen, 2);

    RyEventHookUnregister(kRyEventHookHandlers, &kA);
    // Only kB is left among the handlers, and its answer is No.
    EXPECT_FALSE(RyEventHookHandlesName(kRyEmptyName));
    auto any = [](const void *, void *) { return true; };
    // kA is still registered under the other kind.
    EXPECT_TRUE(RyEventHookFind(kRyEventHookEvents, any, nullptr));
    RyEventHooksClear();
    EXPECT_FALSE(RyEventHookFind(kRyEventHookEvents, any, nullptr));
}

} // namespace
