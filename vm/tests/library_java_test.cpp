// The Java module through the VM: a wrapped reference unwraps to itself, and converting the
// object throws the module's own error, since this platform's Java bridge converts nothing.
#include <cstring>

#include "foundation/types/foreign.h"
#include "vm/tests/vm_test_support.h"

RY_API void *VmTestBuffer(void);

namespace
{

class LibraryJavaTest : public ModuleTest
{
  protected:
    void SetUp() override { m_module = LoadUsable(FixtureText("library_java.vma")); }

    RyScriptModuleRef m_module = nullptr;
};

TEST_F(LibraryJavaTest, AWrappedReferenceComesBackAndConversionsThrowTheirErrors)
{
    RyOwned<RyValue> result;
    ASSERT_TRUE(Call(m_module, "RoundTrip", {}, result)) << TakeErrorMessage();
    ASSERT_EQ(RyValueGetTypeCode(result), kRyValueTypeCodeForeignValue);
    void *back = nullptr;
    std::memcpy(&back, RyForeignValueGetContentsPtr(RyValueAs<RyForeignValue>(result)),
                sizeof back);
    EXPECT_EQ(back, VmTestBuffer());
    EXPECT_FALSE(Call(m_module, "Convert", {}, result));
    CaughtError error = TakeError();
    EXPECT_EQ(error.type, "com.vantrel.java.ConvertToStringError");
    EXPECT_EQ(error.message, "Could not convert Java string to String");
}

} // namespace
