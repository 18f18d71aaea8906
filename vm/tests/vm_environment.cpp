// Every VM test runs between one start-up and one shut-down of the foundation, the system layer
// and the VM, with the builtin modules registered, so that the sanitizers see every value's
// whole life.
#include <gtest/gtest.h>

#include "foundation/system/system.h"
#include "foundation/values/value.h"
#include "vm/script.h"

namespace
{

class VmEnvironment : public testing::Environment
{
  public:
    void SetUp() override
    {
        ASSERT_TRUE(RyFoundationStartup());
        ASSERT_TRUE(RySInitialize());
        ASSERT_TRUE(RyScriptInitialize());
    }
    void TearDown() override
    {
        RyScriptFinalize();
        RySFinalize();
        RyFoundationShutdown();
    }
};

const testing::Environment *const kEnvironment =
    testing::AddGlobalTestEnvironment(new VmEnvironment);

} // namespace
