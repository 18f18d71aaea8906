// The environment of every test program that runs the engine below the desktop: its tests run
// between one start-up and one shut-down of the foundation, so that the sanitizers see the whole
// life of every value, with what the engine's start-up makes and installs before them: the
// system services (the test double, testing/test_services.h), the screen base's engine half, the
// two error lists, the engine variables and the stack files' byte order. Programs that link the
// controls list ry_testing_engine_controls, which also makes every control kind known to the
// readers, as start-up does. It is compiled into each program that lists it, since a library member
// that only registers itself would never be linked.
#include <gtest/gtest.h>

#include "foundation/values/value.h"
#include "objects/engine/globals.h"
#include "objects/engine/startup.h"
#include "objects/system/screen_engine.h"
#include "script/diagnostic_list.h"
#include "testing/test_services.h"
#if defined(RY_TESTING_CONTROL_KINDS)
#include "controls/register_kinds.h"
#endif

namespace
{

class EngineEnvironment : public testing::Environment
{
  public:
    void SetUp() override
    {
        ASSERT_TRUE(RyTestServicesInstall());
        RyScreenInstallEngineHooks();
#if defined(RY_TESTING_CONTROL_KINDS)
        RyControlsRegisterKinds();
#endif
        ASSERT_TRUE(RyFoundationStartup());
        RyParseErrors = new RyDiagnosticList;
        RyExecErrors = new RyDiagnosticList;
        ASSERT_TRUE(RyEngineGlobalsInitialize());
        RyEngineSetStackFileByteOrder();
    }
    void TearDown() override
    {
        RyEngineGlobalsFinalize();
        delete RyParseErrors;
        delete RyExecErrors;
        RyParseErrors = RyExecErrors = nullptr;
        RyFoundationShutdown();
    }
};

const testing::Environment *const kEnvironment =
    testing::AddGlobalTestEnvironment(new EngineEnvironment);

} // namespace
