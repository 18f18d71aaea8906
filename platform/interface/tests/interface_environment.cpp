// Every interface test runs between one start-up and one shut-down of the foundation, with no
// engine and no desktop installed: what the interface floor answers on its own.
#include <gtest/gtest.h>

#include "foundation/values/value.h"

namespace
{

class InterfaceEnvironment : public testing::Environment
{
  public:
    void SetUp() override { ASSERT_TRUE(RyFoundationStartup()); }
    void TearDown() override { RyFoundationShutdown(); }
};

const testing::Environment *const kEnvironment =
    testing::AddGlobalTestEnvironment(new InterfaceEnvironment);

} // namespace
