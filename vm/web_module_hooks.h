// The engine-side handlers of the browser and JavaScript-object modules as the builtin call
// shims reach them. The browser library itself sits on the VM's floor and its rows call it
// directly; the run-loop glue works on the engine's wait loop and the JavaScript-object type is
// the engine's, floors above the VM, so the engine module's library fills these tables once at
// start-up and the shims call through them. Left unset, the JavaScript-object module starts
// with nothing to do, its type is the null type and every handler throws "browser module not
// installed" or "javascript module not installed".
#pragma once

#include "foundation/values/value.h"

struct RyBrowserModuleHooks
{
    bool (*setup_runloop)(void);
    void (*teardown_runloop)(void);
};

struct RyJavaScriptModuleHooks
{
    bool (*initialize)(void);
    RyTypeInfoRef (*type_info)(void);
    bool (*pointer_from_object)(RyValueRef, void *&);
    bool (*pointer_to_object)(void *, RyValueRef &);
    bool (*evaluate_with_arguments)(RyStringRef, RyProperListRef, RyValueRef &);
    bool (*wrap_event_handler)(RyValueRef, RyValueRef &);
};

extern RyBrowserModuleHooks RyBrowserModuleLayer;
extern RyJavaScriptModuleHooks RyJavaScriptModuleLayer;

// Fill the tables; once, before the VM starts.
void RyScriptInstallBrowserModuleHooks(const RyBrowserModuleHooks &hooks);
void RyScriptInstallJavaScriptModuleHooks(const RyJavaScriptModuleHooks &hooks);
// The JavaScript-object module's initialiser, which makes its type through the table.
bool RyScriptJavaScriptModuleInitialize(void);
