// The JavaScript-object module on this platform: its type is made once, and evaluating or
// wrapping answers failure with no error left behind.
#include <gtest/gtest.h>

#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/value.h"
#include "modules/engine/javascript_stubs.h"

namespace
{

// Starts the foundation before the test and shuts it down after it, then calls the stubs with one
// shared result slot, checking the returned flags as well as what is left in the slot and in the
// pending error.
class JavaScriptStubs : public ::testing::Test
{
  protected:
    // A fatal failure here makes GoogleTest skip the test body, so no stub is called without the
    // foundation.
    void SetUp() override { ASSERT_TRUE(RyFoundationStartup()); }
    void TearDown() override { RyFoundationShutdown(); }
};

TEST_F(JavaScriptStubs, TheTypeIsMadeOnceAndCallsFailQuietly)
{
    ASSERT_TRUE(RyEmscriptenInitialize());
    RyTypeInfoRef type = RyJSObjectTypeInfo();
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(RyEmscriptenInitialize());
    EXPECT_EQ(RyJSObjectTypeInfo(), type);
    RyValueRef result = nullptr;
    EXPECT_FALSE(RyEmscriptenEvaluateJavaScriptWithArguments(kRyEmptyString, nullptr, result));
    EXPECT_EQ(result, nullptr);
    EXPECT_FALSE(RyEmscriptenWrapJSEventHandler(kRyNull, result));
    EXPECT_FALSE(RyErrorIsPending());
    void *pointer = nullptr;
    // The conversion keeps the value's identity: kRyTrue goes out as a pointer and comes back as
    // the same value.
    ASSERT_TRUE(RyEmscriptenPointerFromJSObject(kRyTrue, pointer));
    EXPECT_EQ(pointer, kRyTrue);
    ASSERT_TRUE(RyEmscriptenPointerToJSObject(pointer, result));
    EXPECT_EQ(result, kRyTrue);
    RyValueRelease(result);
}

} // namespace
