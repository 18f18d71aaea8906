// The "traceError" message, the debugger's inspected context, the message box, the watches, the
// process environment and file paths: what the language core below asks the object model
// through RyScriptObjectLayer.
#include "objects/engine/script_hooks.h"

#include "objects/engine/debugger.h"
#include "objects/engine/state.h"
#include "objects/engine/watched_variables.h"
#include "objects/system/environment.h"
#include "objects/system/facade.h"
#include "script/object_model_hooks.h"

void RyObjectInstallScriptHooks()
{
    RyScriptObjectLayer = {RyDebugSendTraceError,    RyDebugGetInspectedContext,
                           RyDebugMessageBoxChanged, RyWatchedVariablesCheck,
                           RySystemGetEnv,           RySystemSetEnv,
                           RySystemUnsetEnv,         RySystemResolvePath,
                           RyDebugTraceStatement};
}
