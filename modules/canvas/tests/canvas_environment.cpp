// Every canvas test runs between one start-up and one shut-down of the foundation and the canvas
// module, so that the sanitizers see each value's whole life, with the tests' own font cache and
// image representations.
#include <gtest/gtest.h>

#include "foundation/values/value.h"
#include "modules/canvas/canvas_module.h"
#include "modules/canvas/tests/canvas_fake_font.h"
#include "modules/canvas/tests/canvas_fake_image.h"

namespace
{

class CanvasEnvironment : public testing::Environment
{
  public:
    void SetUp() override
    {
        ASSERT_TRUE(RyFoundationStartup());
        RyCanvasInstallFontHooks(FakeFontHooks());
        RyCanvasInstallImageHooks(FakeImageHooks());
        ASSERT_TRUE(RyCanvasModuleInitialize());
    }
    void TearDown() override
    {
        RyCanvasModuleFinalize();
        RyFoundationShutdown();
    }
};

const testing::Environment *const kEnvironment =
    testing::AddGlobalTestEnvironment(new CanvasEnvironment);

} // namespace
