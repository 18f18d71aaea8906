// The widget tests' environment: the foundation, the VM with the engine and widget modules
// installed, the engine variables, the stack files' byte order, the extension registry and the
// router, once for the whole program.
#include <gtest/gtest.h>

#include "modules/engine/engine_module.h"
#include "modules/extension/engine_hooks.h"
#include "modules/extension/extension_registry.h"
#include "modules/widget/module.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/globals.h"
#include "objects/engine/library_hooks.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/startup.h"
#include "script/diagnostic_list.h"
#include "vm/script.h"

namespace
{

class WidgetEnvironment : public testing::Environment
{
  public:
    void SetUp() override
    {
        ASSERT_TRUE(RyFoundationStartup());
        ASSERT_TRUE(RySInitialize());
        RyEngineModuleInstall();
        RyWidgetModuleInstall();
        ASSERT_TRUE(RyScriptInitialize());
        RyParseErrors = new RyDiagnosticList;
        RyExecErrors = new RyDiagnosticList;
        ASSERT_TRUE(RyEngineGlobalsInitialize() && RyPredefinedNamesInitialize());
        RyEngineSetStackFileByteOrder();
        ASSERT_TRUE(RyExtensionInitialize());
        RyExtensionInstallEngineHooks();
        RyInputState.double_click_interval = 250;
        RyInputState.double_click_delta = 4;
        ASSERT_TRUE(RyWidgetModule::CreateRouter());
    }
    void TearDown() override
    {
        RyWidgetModule::DestroyRouter();
        RyEngineExtensions = {};
        RyExtensionFinalize();
        RyEngineGlobalsFinalize();
        RyPredefinedNamesFinalize();
        delete RyParseErrors;
        delete RyExecErrors;
        RyParseErrors = RyExecErrors = nullptr;
        RyScriptFinalize();
        RySFinalize();
        RyFoundationShutdown();
    }
};

const testing::Environment *const kEnvironment =
    testing::AddGlobalTestEnvironment(new WidgetEnvironment);

} // namespace
