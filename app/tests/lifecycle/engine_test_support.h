// What the tests that run the engine's own start-up share: the libraries beneath the engine,
// started once for the suite, and a shut-down for each test whose start-up went through.
#pragma once

#include <gtest/gtest.h>

#include "exec/engine/engine_hooks.h"
#include "foundation/system/system.h"
#include "foundation/values/value.h"
#include "installer/mode_hooks.h"
#include "modules/extension/engine_hooks.h"
#include "modules/widget/module.h"
#include "objects/engine/startup.h"
#include "stack/core/engine_hooks.h"
#include "vm/script.h"

class EngineStartupTest : public testing::Test
{
  protected:
    bool started = false;

    static void SetUpTestSuite()
    {
        ASSERT_TRUE(RyFoundationStartup());
        ASSERT_TRUE(RySInitialize());
        ASSERT_TRUE(RyScriptInitialize());
        RyStackInstallEngineHooks();
        RyExecInstallEngineHooks();
        RyExtensionInstallEngineHooks();
        RyWidgetModuleInstall();
        RyInstallerInstallModeHooks();
    }
    static void TearDownTestSuite()
    {
        RyScriptFinalize();
        RySFinalize();
        RyFoundationShutdown();
    }
    void TearDown() override
    {
        if (started) RyEngineShutdown();
    }
};
