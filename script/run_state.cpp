// The engine-wide switches as they start, and the debugger's hooks as they answer with no
// debugger attached.
#include "script/run_state.h"

#include "script/object_model_hooks.h"

bool RyDebugTracing = false;
uint32_t RyDebugBreakpointCount = 0;
uint32_t RyTryDepth = 0;
bool RyLockErrorDialogs = false;
bool RyExitToTop = false;
bool RyMessagePassed = false;
uint32_t RyPendingActions = 0;
bool RyPreserveVariables = false;

bool (*RyDebugTraceErrorHook)(RyExecContext &, uint16_t, uint16_t, uint16_t) = nullptr;

void (*RyEngineUpdateScreenHook)() = nullptr;

void RyEngineDoPendingActions(uint32_t mask)
{
    // The request is read before the mask of pending bits is cleared, since the clear below would
    // erase it.
    bool update = (mask & RyPendingActions & kRyPendingScreenUpdate) != 0;
    // Clearing comes before the hook runs, so a request raised from inside the hook stays pending
    // for a later call instead of being wiped on return.
    RyPendingActions = 0;
    if (update && RyEngineUpdateScreenHook != nullptr) RyEngineUpdateScreenHook();
}

void RyDebugTraceLine(RyExecContext &context, uint16_t line, uint16_t column)
{
    if (RyScriptObjectLayer.trace_line != nullptr)
        RyScriptObjectLayer.trace_line(context, line, column);
}

bool RyDebugTraceError(RyExecContext &context, uint16_t line, uint16_t column, uint16_t code)
{
    // An installed hook has the final word: its answer is returned even when false, and the object
    // layer is then not asked.
    if (RyDebugTraceErrorHook != nullptr) return RyDebugTraceErrorHook(context, line, column, code);
    return RyScriptObjectLayer.trace_error != nullptr &&
           RyScriptObjectLayer.trace_error(context, line, column, code);
}
