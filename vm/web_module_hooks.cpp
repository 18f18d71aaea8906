// What the browser and JavaScript-object modules' engine-side handlers do before the engine
// module's library fills the tables: every handler fails with a clear error, and the modules
// still start, so that programs without the engine start the VM.
#include "vm/web_module_hooks.h"

#include "vm/module_hooks_unset.h"

namespace
{

constexpr char kBrowserNotInstalled[] = "browser module not installed";
constexpr char kJavaScriptNotInstalled[] = "javascript module not installed";

} // namespace

#define RY_UNSET(Message, Table, field)                                                            \
    .field = RyUnsetModuleHook<Message, decltype(Table::field)>::Call

RyBrowserModuleHooks RyBrowserModuleLayer = {
    RY_UNSET(kBrowserNotInstalled, RyBrowserModuleHooks, setup_runloop),
    RY_UNSET(kBrowserNotInstalled, RyBrowserModuleHooks, teardown_runloop),
};

RyJavaScriptModuleHooks RyJavaScriptModuleLayer = {
    .initialize = RyUnsetModuleStart,
    .type_info = RyUnsetModuleType,
    RY_UNSET(kJavaScriptNotInstalled, RyJavaScriptModuleHooks, pointer_from_object),
    RY_UNSET(kJavaScriptNotInstalled, RyJavaScriptModuleHooks, pointer_to_object),
    RY_UNSET(kJavaScriptNotInstalled, RyJavaScriptModuleHooks, evaluate_with_arguments),
    RY_UNSET(kJavaScriptNotInstalled, RyJavaScriptModuleHooks, wrap_event_handler),
};

#undef RY_UNSET

void RyScriptInstallBrowserModuleHooks(const RyBrowserModuleHooks &hooks)
{
    RyBrowserModuleLayer = hooks;
}

void RyScriptInstallJavaScriptModuleHooks(const RyJavaScriptModuleHooks &hooks)
{
    RyJavaScriptModuleLayer = hooks;
}

bool RyScriptJavaScriptModuleInitialize(void)
{
    return RyJavaScriptModuleLayer.initialize();
}
