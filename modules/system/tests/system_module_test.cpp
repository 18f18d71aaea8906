// The system module called directly: the platform's own name, the command line the system
// layer keeps, and the last error cleared by the system layer.
#include <gtest/gtest.h>

#include "foundation/collections/proper_list.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/system/system.h"
#include "foundation/values/owned.h"
#include "modules/system/system_module.h"

namespace
{

// Starts the foundation and the system layer once for the whole test program and stops them after
// the last test; other tests linked into the program rely on this too. The tests below then query
// the handlers, first planting a known command line or clearing the last error where the answer
// would otherwise depend on how the program was run.
class SystemEnvironment : public testing::Environment
{
  public:
    // The foundation comes first, and the system layer is not started if it fails; teardown runs
    // in the reverse order.
    void SetUp() override { ASSERT_TRUE(RyFoundationStartup() && RySInitialize()); }
    void TearDown() override
    {
        RySFinalize();
        RyFoundationShutdown();
    }
};

// The initialiser registers the environment before main runs. GoogleTest takes ownership of the
// object, so it must not be deleted here.
const testing::Environment *const kEnvironment =
    testing::AddGlobalTestEnvironment(new SystemEnvironment);

TEST(SystemModuleTest, NamesThePlatformAndTheCommandLine)
{
    RyOwned<RyString> text;
    ASSERT_TRUE(RySystemExecGetOperatingSystem(text.out()));
    EXPECT_TRUE(RyStringIsEqualToCString(text, "linux", kRyStringOptionExact));
    ASSERT_TRUE(RySystemExecGetArchitecture(text.out()));
    EXPECT_GT(RyStringGetLength(text), 0u);

    const char *const argv[] = {"tool", "one", "two"};
    ASSERT_TRUE(RySCommandLineCapture(3, argv));
    ASSERT_TRUE(RySystemExecGetCommandName(text.out()));
    EXPECT_TRUE(RyStringIsEqualToCString(text, "tool", kRyStringOptionExact));
    RyOwned<RyProperList> arguments;
    ASSERT_TRUE(RySystemExecGetCommandArguments(arguments.out()));
    // Three entries were captured; the first is the command name, which leaves "one" and "two".
    EXPECT_EQ(RyProperListGetLength(arguments), 2u);
}

TEST(SystemModuleTest, TheLastErrorClearsToZero)
{
    RySErrorReset();
    // Starts at -1, so the zero must have been written by the handler.
    int32_t code = -1;
    ASSERT_TRUE(RySystemEvalErrorCode(code));
    EXPECT_EQ(code, 0);
    RyOwned<RyString> description;
    EXPECT_TRUE(RySystemEvalErrorDescription(description.out()));
}

} // namespace
