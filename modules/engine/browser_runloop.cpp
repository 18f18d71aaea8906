// Counted set-up of the browser library's run loop over the engine module's wait and actions.
// The wait and break-wait functions stay with the library after the last tear-down, as a
// browser may still be released after it.
#include "modules/engine/browser_runloop.h"

#include <cstdint>

#include "browser/browser.h"
#include "vm/engine_module_hooks.h"

namespace
{

uint32_t s_setups = 0;
void *s_action = nullptr;

bool Wait(void)
{
    return RyEngineModuleLayer.runloop_wait != nullptr && RyEngineModuleLayer.runloop_wait();
}

// Any thread: the engine's break-wait only posts to the thread-safe notification queue.
void BreakWait(void)
{
    if (RyEngineModuleLayer.runloop_break_wait != nullptr)
        static_cast<void>(RyEngineModuleLayer.runloop_break_wait());
}

} // namespace

bool RyEngineBrowserLibrarySetupRunloop(void)
{
    if (s_setups > 0)
    {
        s_setups++;
        return true;
    }
    RyBrowserLibrarySetWaitFunction(Wait);
    RyBrowserLibrarySetBreakWaitFunction(BreakWait);
    RyBrowserRunloopCallback callback = nullptr;
    void *context = nullptr;
    if (!RyBrowserLibraryGetRunloopCallback(callback, context)) return false;
    void *action = nullptr;
    if (RyEngineModuleLayer.add_runloop_action == nullptr ||
        !RyEngineModuleLayer.add_runloop_action(reinterpret_cast<void *>(callback), context,
                                                action))
        return false;
    s_action = action;
    s_setups = 1;
    return true;
}

void RyEngineBrowserLibraryTeardownRunloop(void)
{
    if (s_setups > 1)
    {
        s_setups--;
        return;
    }
    if (s_action != nullptr && RyEngineModuleLayer.remove_runloop_action != nullptr)
        static_cast<void>(RyEngineModuleLayer.remove_runloop_action(s_action));
    s_action = nullptr;
    s_setups = 0;
}
