// The timed-message list: order by due time, cancelling by object and name, the references it
// holds, and the abort key's one-shot flag.
#include <gtest/gtest.h>

#include <string>

#include "foundation/values/name.h"
#include "foundation/values/value.h"
#include "platform/windows/screen_context.h"

namespace
{

struct Names
{
    RyNameRef a = nullptr, b = nullptr, upper_a = nullptr;
    Names()
    {
        EXPECT_TRUE(RyNameCreateWithNativeChars("idle", 4, a));
        EXPECT_TRUE(RyNameCreateWithNativeChars("tick", 4, b));
        EXPECT_TRUE(RyNameCreateWithNativeChars("IDLE", 4, upper_a));
    }
    ~Names()
    {
        RyValueRelease(a);
        RyValueRelease(b);
        RyValueRelease(upper_a);
    }
};

// A handle as its object makes it: one reference held by the object.
RyObjectHandle *LiveHandle(int &fake_object)
{
    RyObjectHandle *handle = new RyObjectHandle;
    handle->object = reinterpret_cast<RyObject *>(&fake_object);
    return handle;
}

std::string Order(const RyScreenContext &screen)
{
    std::string order;
    for (const RyTimedMessage &entry : screen.GetTimedMessages())
        order += std::to_string(entry.id);
    return order;
}

TEST(TimedMessages, OrderAndCancelling)
{
    {
        Names names;
        int first_object = 0, second_object = 0;
        RyObjectHandle *first = LiveHandle(first_object);
        RyObjectHandle *second = LiveHandle(second_object);
        RyScreenContext screen;
        uint32_t id;
        ASSERT_TRUE(screen.DelayMessage(first, names.a, nullptr, 500, id));
        ASSERT_TRUE(screen.DelayMessage(second, names.a, nullptr, 100, id));
        ASSERT_TRUE(screen.DelayMessage(first, names.b, nullptr, 100, id));
        ASSERT_TRUE(screen.PostMessageNow(first, names.a, nullptr));
        // Earliest first; equal times in the order queued.
        EXPECT_EQ(Order(screen), "4231");
        EXPECT_EQ(first->count, 4u);
        screen.CancelMessages(first, names.upper_a);
        EXPECT_EQ(Order(screen), "23");
        EXPECT_EQ(first->count, 2u);
        screen.CancelMessages(first, nullptr);
        EXPECT_EQ(Order(screen), "2");
        EXPECT_EQ(first->count, 1u);

        // A dead object gets nothing queued.
        first->object = nullptr;
        ASSERT_TRUE(screen.PostMessageNow(first, names.a, nullptr));
        EXPECT_EQ(screen.PendingMessageCount(), 1u);
        RyObjectHandle::Release(first);
        screen.ClearTimedMessages();
        EXPECT_EQ(second->count, 1u);
        RyObjectHandle::Release(second);
    }
}

TEST(AbortKey, OnePressStopsOnce)
{
    EXPECT_FALSE(RyScreenContext::AbortKeyPressed());
    RyScreenContext::SetAbortKeyPressed();
    EXPECT_TRUE(RyScreenContext::AbortKeyPressed());
    EXPECT_FALSE(RyScreenContext::AbortKeyPressed());
}

} // namespace
