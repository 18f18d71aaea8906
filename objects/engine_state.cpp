// The engine-wide switches and the debugger hooks as they answer with no debugger attached.
#include "objects/engine_state.h"

bool RyDebugTracing = false;
uint32_t RyDebugBreakpointCount = 0;
uint32_t RyTryDepth = 0;
bool RyLockErrorDialogs = false;
bool RyExitToTop = false;
bool RyMessagePassed = false;
uint32_t RyPendingActions = 0;
bool RyPreserveVariables = false;
uint16_t RyDebugCurrentTraceLine = kRyDebugNoTraceLine;
RyObjectHandle *RyDebugTraceStack = nullptr;
bool RyDebugTraceStackEnabled = true;

bool (*RyDebugTraceErrorHook)(RyExecContext &, uint16_t, uint16_t, uint16_t) = nullptr;

void RyEngineDoPendingActions(uint32_t)
{
    RyPendingActions = 0;
}

void RyDebugTraceLine(RyExecContext &, uint16_t, uint16_t) {}

void RyDebugTraceDone(RyExecContext &) {}

bool RyDebugTraceError(RyExecContext &context, uint16_t line, uint16_t column, uint16_t code)
{
    return RyDebugTraceErrorHook != nullptr && RyDebugTraceErrorHook(context, line, column, code);
}
