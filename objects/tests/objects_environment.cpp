// Every object-model test runs between one start-up and one shut-down of the foundation.
#include <gtest/gtest.h>

#include "foundation/values/value.h"

namespace
{

class ObjectsEnvironment : public testing::Environment
{
  public:
    void SetUp() override { ASSERT_TRUE(RyFoundationStartup()); }
    void TearDown() override { RyFoundationShutdown(); }
};

const testing::Environment *const kEnvironment =
    testing::AddGlobalTestEnvironment(new ObjectsEnvironment);

} // namespace
