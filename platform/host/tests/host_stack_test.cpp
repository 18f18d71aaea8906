/*
 * Checks that a thread can learn the bounds of its own stack and its position within them. One
 * helper gathers both readings in the calling thread, so the same checks serve the main thread and
 * a started one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "platform/host/host_stack.h"

namespace
{

struct StackView
{
    bool known = false;
    uintptr_t low = 0;
    uintptr_t high = 0;
    uintptr_t position = 0;
};

StackView LookAtStack()
{
    StackView view;
    view.known = HostStackGetBounds(view.low, view.high);
    view.position = HostStackGetPosition();
    return view;
}

// Calls itself depth times and returns the position of the innermost call. The volatile array and
// noinline give each level a real frame, and using room after the call prevents a tail call; the
// amount added is 0.
__attribute__((noinline)) uintptr_t PositionDeeper(int depth)
{
    volatile char room[256];
    room[0] = char(depth);
    uintptr_t position = depth == 0 ? HostStackGetPosition() : PositionDeeper(depth - 1);
    return position + uintptr_t(room[0] & 0);
}

TEST(HostStack, TheCallerStandsInsideItsThreadsStack)
{
    struct Row
    {
        const char *name;
        bool other_thread;
    };
    const Row rows[] = {{"main thread", false}, {"started thread", true}};
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        StackView view;
        if (row.other_thread)
            std::thread([&view] { view = LookAtStack(); }).join();
        else
            view = LookAtStack();
        ASSERT_TRUE(view.known);
        EXPECT_LT(view.low, view.high);
        EXPECT_GT(view.position, view.low);
        EXPECT_LT(view.position, view.high);
    }
}

TEST(HostStack, DeeperCallsStandLower)
{
    uintptr_t here = HostStackGetPosition();
    EXPECT_LT(PositionDeeper(8), here);
}

TEST(HostStack, EachThreadHasItsOwnBounds)
{
    StackView main_view = LookAtStack();
    StackView thread_view;
    std::thread([&thread_view] { thread_view = LookAtStack(); }).join();
    ASSERT_TRUE(main_view.known);
    ASSERT_TRUE(thread_view.known);
    // One differing bound is enough.
    EXPECT_FALSE(thread_view.low == main_view.low && thread_view.high == main_view.high);
}

} // namespace
