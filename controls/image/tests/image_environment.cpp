// Every image test runs between one start-up and one shut-down of the foundation and of the
// graphics library, so that the sanitizers see the whole life of every object.
#include <gtest/gtest.h>

#include "foundation/values/value.h"
#include "graphics/library.h"

namespace
{

class ImageEnvironment : public testing::Environment
{
  public:
    void SetUp() override
    {
        ASSERT_TRUE(RyFoundationStartup());
        ASSERT_TRUE(RyGInitialize());
    }
    void TearDown() override
    {
        RyGFinalize();
        RyFoundationShutdown();
    }
};

const testing::Environment *const kEnvironment =
    testing::AddGlobalTestEnvironment(new ImageEnvironment);

} // namespace
