// The execution value holder: a slot's reference goes on every way out, inline payloads pass
// through untouched, and take() hands the slot over whole.
#include <gtest/gtest.h>

#include <utility>

#include "foundation/strings/mutable_strings.h"
#include "script/owned_exec_value.h"

namespace
{

// A string of its own, so that its reference count is nobody else's.
RyValueRef FreshString()
{
    RyStringRef string = nullptr;
    EXPECT_TRUE(RyStringCreateMutable(0, string));
    return RyValueOf(string);
}

} // namespace

TEST(OwnedExecValue, EveryWayOutReleasesAHeldReferenceOnce)
{
    RyValueRef string = FreshString();
    {
        RyOwnedExecValue held;
        EXPECT_EQ(held->type, kRyExecValueTypeNone);
        RyExecValueSetWithValueRef(held.out(), RyValueRetain(string));
        EXPECT_EQ(held->type, kRyExecValueTypeStringRef);
        EXPECT_EQ(RyValueGetRetainCount(string), 2u);
        // Filling the slot again lets go of what it held first.
        RyExecValue &slot = held.out();
        EXPECT_EQ(RyValueGetRetainCount(string), 1u);
        RyExecValueSetWithValueRef(slot, RyValueRetain(string));
        RyOwnedExecValue moved(std::move(held));
        EXPECT_EQ(held->type, kRyExecValueTypeNone);
        EXPECT_EQ(moved->value, string);
        EXPECT_EQ(RyValueGetRetainCount(string), 2u);
    }
    EXPECT_EQ(RyValueGetRetainCount(string), 1u);
    RyValueRelease(string);
}

TEST(OwnedExecValue, InlinePayloadsAndTakeLeaveReferencesAlone)
{
    RyExecValue number = RyExecValueEmpty();
    number.type = kRyExecValueTypeDouble;
    number.number = 2.5;
    RyOwnedExecValue inline_value(number);
    EXPECT_EQ(inline_value.get().number, 2.5);

    RyValueRef string = FreshString();
    RyExecValue slot;
    RyExecValueSetWithValueRef(slot, string);
    RyOwnedExecValue held(slot);
    RyExecValue taken = held.take();
    EXPECT_EQ(held->type, kRyExecValueTypeNone);
    EXPECT_EQ(taken.value, string);
    EXPECT_EQ(RyValueGetRetainCount(string), 1u);
    RyOwnedExecValue assigned;
    assigned = RyOwnedExecValue(taken);
    EXPECT_EQ(RyValueGetRetainCount(string), 1u);
}
