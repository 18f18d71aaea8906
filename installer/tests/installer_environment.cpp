// Every installer test runs between one start-up and one shut-down of the foundation, so that
// the sanitizers see the whole life of every value.
#include <gtest/gtest.h>

#include "foundation/values/value.h"

namespace
{

class InstallerEnvironment : public testing::Environment
{
  public:
    void SetUp() override { ASSERT_TRUE(RyFoundationStartup()); }
    void TearDown() override { RyFoundationShutdown(); }
};

const testing::Environment *const kEnvironment =
    testing::AddGlobalTestEnvironment(new InstallerEnvironment);

} // namespace
