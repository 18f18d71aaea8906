// Every foundation test runs between one start-up and one shut-down of the foundation, so that
// the sanitizers see the whole life of every value.
#include <gtest/gtest.h>

#include "foundation/values/value.h"

namespace
{

class FoundationEnvironment : public testing::Environment
{
  public:
    void SetUp() override { ASSERT_TRUE(RyFoundationStartup()); }
    void TearDown() override { RyFoundationShutdown(); }
};

const testing::Environment *const kEnvironment =
    testing::AddGlobalTestEnvironment(new FoundationEnvironment);

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// Tests ask for impossible allocations on purpose: the allocator must answer null for them,
// as the C library does, instead of ending the program.
extern "C" const char *__asan_default_options()
{
    return "allocator_may_return_null=1";
}
#endif
