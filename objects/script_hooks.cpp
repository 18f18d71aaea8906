// The "traceError" message, the debugger's inspected context, the message box, the watches, the
// process environment and file paths: what the language core below asks the object model
// through RyScriptObjectLayer.
#include "objects/script_hooks.h"

#include "objects/engine_state.h"
#include "objects/system_environment.h"
#include "objects/system_facade.h"
#include "objects/watched_variables.h"
#include "script/object_model_hooks.h"

void RyObjectInstallScriptHooks()
{
    RyScriptObjectLayer = {RyDebugSendTraceError,    RyDebugGetInspectedContext,
                           RyDebugMessageBoxChanged, RyWatchedVariablesCheck,
                           RySystemGetEnv,           RySystemSetEnv,
                           RySystemUnsetEnv,         RySystemResolvePath};
}
