// The engine on the private X server with web views beside it: the desktop's screen as the
// engine's, the engine and widget modules installed and the VM started, and the browser factory
// found. Where WebKit cannot run (no library, GTK not starting) the rows skip and say why.
#pragma once

#include <chrono>
#include <string>

#include "browser/browser.h"
#include "modules/engine/engine_module.h"
#include "modules/extension/extension_registry.h"
#include "modules/widget/module.h"
#include "platform/linux/tests/x11/x11_test_support.h"
#include "vm/script.h"

class BrowserEngineTest : public X11Fixture
{
  protected:
    RyBrowserFactoryRef factory = nullptr;

    static void SetUpTestSuite()
    {
        RyEngineModuleInstall();
        RyWidgetModuleInstall();
        ASSERT_TRUE(RySInitialize());
        ASSERT_TRUE(RyScriptInitialize());
        ASSERT_TRUE(RyExtensionInitialize());
        ASSERT_TRUE(RyWidgetModule::CreateRouter());
    }
    static void TearDownTestSuite()
    {
        RyWidgetModule::DestroyRouter();
        RyExtensionFinalize();
        RyScriptFinalize();
        RySFinalize();
    }
    void SetUp() override
    {
        X11Fixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(RyBrowserLibraryInitialize());
        if (!RyBrowserFactoryGet(nullptr, factory))
            GTEST_SKIP() << "WebKitGTK cannot run here: its libraries or GTK did not start";
    }
    void TearDown() override
    {
        RyBrowserLibraryFinalize();
        X11Fixture::TearDown();
    }

    // Whole passes of the engine's wait, each as long as the seconds given, until the condition
    // holds; false when it still fails once the limit has passed. Nothing but what the wait
    // itself serves can make it hold, so a wait that does not wake on GLib sleeps its first
    // pass out and overruns the limit.
    template <typename Done> bool WaitUntil(Done done, double pass_seconds, double limit_seconds)
    {
        auto start = std::chrono::steady_clock::now();
        auto limit = std::chrono::duration<double>(limit_seconds);
        while (!done() && std::chrono::steady_clock::now() - start < limit)
            static_cast<void>(screen.Wait(pass_seconds, true, true));
        return done() && std::chrono::steady_clock::now() - start < limit;
    }
};

// A page of the browser library's test fixtures as a file URL.
inline std::string FixtureURL(const char *name)
{
    return std::string("file://") + RY_SOURCE_DIR + "/browser/tests/x11/fixtures/" + name;
}

using SteadyClock = std::chrono::steady_clock;

inline double SecondsSince(SteadyClock::time_point start)
{
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}
