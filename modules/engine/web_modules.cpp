// The browser and JavaScript-object modules' engine-side handlers, handed to the VM's tables:
// the browser library's run-loop glue and the JavaScript stubs.
#include "modules/engine/browser_runloop.h"
#include "modules/engine/engine_module.h"
#include "modules/engine/javascript_stubs.h"
#include "vm/web_module_hooks.h"

void RyEngineWebModulesInstall()
{
    RyScriptInstallBrowserModuleHooks({
        .setup_runloop = RyEngineBrowserLibrarySetupRunloop,
        .teardown_runloop = RyEngineBrowserLibraryTeardownRunloop,
    });
    RyScriptInstallJavaScriptModuleHooks({
        .initialize = RyEmscriptenInitialize,
        .type_info = RyJSObjectTypeInfo,
        .pointer_from_object = RyEmscriptenPointerFromJSObject,
        .pointer_to_object = RyEmscriptenPointerToJSObject,
        .evaluate_with_arguments = RyEmscriptenEvaluateJavaScriptWithArguments,
        .wrap_event_handler = RyEmscriptenWrapJSEventHandler,
    });
}
