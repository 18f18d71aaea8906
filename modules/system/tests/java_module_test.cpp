// The Java module called directly, on a platform with no Java virtual machine: the bridge
// starts but converts nothing, so every conversion throws its own error type with its text in
// the domain "java"; wrapping a reference and unwrapping it again gives the reference back.
#include <gtest/gtest.h>

#include <string>

#include "foundation/collections/data.h"
#include "foundation/strings/strings.h"
#include "foundation/system/bridge_java.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "modules/system/java_module.h"

namespace
{

// Checks the handlers from both sides: conversions, which must fail here, and wrapping, which
// needs no conversion and must succeed. The fixture initialises the module before each test
// because the error types that the failures are compared with are made there, and finalises it
// afterwards. Failures go through a table whose rows pair one conversion with the error type name
// and message expected of it.
class JavaModuleTest : public testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(RyJavaModuleInitialize()); }
    void TearDown() override { RyJavaModuleFinalize(); }
};

TEST_F(JavaModuleTest, EveryConversionThrowsItsOwnError)
{
    RyJavaObjectRef object = nullptr;
    // Only the address of this integer matters: it stands in for a Java reference, and its value
    // is not checked.
    int held = 7;
    ASSERT_TRUE(RyJavaObjectCreate(&held, object));
    // Takes over the reference that the creation handed out, so the object lasts through all rows
    // and is released once.
    RyOwned<RyValue> value(RyValueOf(object));
    // The handlers differ in their output types, so each row wraps its call in a lambda of one
    // common shape. The lambdas capture nothing, which is what lets them convert to a plain
    // function pointer.
    struct Row
    {
        const char *name;
        bool (*convert)(RyValueRef object);
        const char *error, *message;
    } rows[] = {
        {"string from a Java string",
         [](RyValueRef o)
         {
             RyStringRef s = nullptr;
             return RyJavaStringFromJString(o, s);
         },
         "com.vantrel.java.ConvertToStringError", "Could not convert Java string to String"},
        {"string to a Java string",
         [](RyValueRef)
         {
             // This direction starts from a string, so the row's object is ignored and the output
             // is only a place for a result that must not come.
             RyValueRef o = nullptr;
             return RyJavaStringToJString(RySTR("text"), o);
         },
         "com.vantrel.java.ConvertFromStringError", "Could not convert String to Java string"},
        {"data from a Java byte array",
         [](RyValueRef o)
         {
             RyDataRef d = nullptr;
             return RyJavaDataFromJByteArray(o, d);
         },
         "com.vantrel.java.ConvertToDataError", "Could not convert Java byte array to Data"},
        {"data to a Java byte array",
         [](RyValueRef)
         {
             RyValueRef o = nullptr;
             // Even empty data is refused, so there is no shortcut for a conversion with nothing
             // to copy.
             return RyJavaDataToJByteArray(kRyEmptyData, o);
         },
         "com.vantrel.java.ConvertFromDataError", "Could not convert Data to Java byte array"},
        {"class name",
         [](RyValueRef o)
         {
             RyStringRef s = nullptr;
             return RyJavaGetClassName(o, s);
         },
         "com.vantrel.java.FetchJavaClassNameError", "Could not get Java object class name"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(row.convert(value));
        RyErrorRef error = nullptr;
        // Each row catches its own error before the next one converts, so a row cannot pass on an
        // error left by another.
        ASSERT_TRUE(RyErrorCatch(error));
        RyOwned<RyError> owned(error);
        // Types are compared by identity: the error must carry the very type info the module
        // returns for that name.
        EXPECT_EQ(RyValueGetTypeInfo(RyValueOf(error)), RyJavaModuleErrorTypeInfo(row.error));
        EXPECT_STREQ(RyStringGetCString(RyErrorGetMessage(error)), row.message);
        EXPECT_STREQ(RyStringGetCString(RyNameGetString(RyErrorGetDomain(error))), "java");
    }
}

TEST_F(JavaModuleTest, AWrappedReferenceUnwrapsToItself)
{
    int held = 0;
    RyValueRef object = nullptr;
    ASSERT_TRUE(RyJavaWrapJObject(&held, object));
    RyOwned<RyValue> owned(object);
    // The wrapper must be of the module's own object type, the same type info that the lookup
    // returns.
    EXPECT_EQ(RyValueGetTypeInfo(object), RyJavaObjectTypeInfo());
    void *pointer = nullptr;
    ASSERT_TRUE(RyJavaUnwrapJObject(object, pointer));
    // The address itself has to come back, not the address of a copy.
    EXPECT_EQ(pointer, &held);
}

} // namespace
