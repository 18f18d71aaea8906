#include <utility>

#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_internal.h"
#include "foundation/values/owned.h"
#include "test_support.h"

namespace
{

// A string of its own, so that its reference count is nobody else's.
RyStringRef FreshString()
{
    RyStringRef string = nullptr;
    EXPECT_TRUE(RyStringCreateMutable(0, string));
    return string;
}

} // namespace

TEST(Owned, EveryWayOutReleasesWhatIsHeldOnce)
{
    RyStringRef string = FreshString();
    RyValueRetain(string);
    {
        RyOwned<RyString> held(string);
        EXPECT_EQ(RyValueGetRetainCount(string), 2u);
    }
    EXPECT_EQ(RyValueGetRetainCount(string), 1u);

    RyOwned<RyString> slot(RyValueRetain(string));
    // Filling the slot again lets go of what it held first.
    ASSERT_TRUE(RyStringCreateMutable(0, slot.out()));
    EXPECT_EQ(RyValueGetRetainCount(string), 1u);
    slot.reset(RyValueRetain(string));
    RyOwned<RyString> moved(std::move(slot));
    EXPECT_EQ(slot.get(), nullptr);
    EXPECT_EQ(RyValueGetRetainCount(string), 2u);
    moved.reset();
    EXPECT_EQ(RyValueGetRetainCount(string), 1u);
    RyValueRelease(string);
}

TEST(Owned, TakeHandsTheReferenceOverAndForgetLeavesItToWhoTookIt)
{
    RyOwned<RyString> held(FreshString());
    RyStringRef taken = held.take();
    EXPECT_EQ(held.get(), nullptr);
    EXPECT_EQ(RyValueGetRetainCount(taken), 1u);

    // A function that consumes its argument on success has taken the reference already.
    RyOwned<RyString> consumed(taken);
    RyOwned<RyString> copy;
    ASSERT_TRUE(RyStringCopyAndRelease(consumed, copy.out()));
    consumed.forget();
    EXPECT_EQ(consumed.get(), nullptr);
    EXPECT_EQ(RyValueGetRetainCount(copy), 1u);
}
