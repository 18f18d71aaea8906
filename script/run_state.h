// Engine-wide state the language core reads while it runs handlers: the debugger's switches, the
// try depth, the exit-to-top and message-passed flags, pending engine actions and the
// "preservevariables" setting. Plain bytes and words of the main thread. What else the engine
// keeps about the objects it runs (the dynamic path, the default context, the debugger's traced
// stack) is the object model's, in objects/engine/state.h.
#pragma once

#include <cstdint>

class RyExecContext;

extern bool RyDebugTracing;
extern uint32_t RyDebugBreakpointCount;
extern uint32_t RyTryDepth;
extern bool RyLockErrorDialogs;
// Set by exit to top and by quitting; while set, messages are not sent.
extern bool RyExitToTop;
extern bool RyMessagePassed;
// Engine work left for the next chance: bits of kRyPendingScreenUpdate and the others.
extern uint32_t RyPendingActions;
enum : uint32_t
{
    kRyPendingScreenUpdate = 1,
    kRyPendingDeletions = 4,
};
// Recompiling a script keeps the values of script locals declared again without a value.
extern bool RyPreserveVariables;

// Runs the pending engine actions the mask selects. kRyPendingScreenUpdate asks for a screen
// update, which the stack layer serves through the hook it installs (null: nothing to update).
void RyEngineDoPendingActions(uint32_t mask);
extern void (*RyEngineUpdateScreenHook)();

// The debugger's hooks. Tracing tells the object model (RyScriptObjectLayer), which does
// nothing without it; an error goes to the
// object model's "traceError" message (RyScriptObjectLayer), and without one it is never taken
// for a retry.
void RyDebugTraceLine(RyExecContext &context, uint16_t line, uint16_t column);
[[nodiscard]] bool RyDebugTraceError(RyExecContext &context, uint16_t line, uint16_t column,
                                     uint16_t code);
// Whether tracing or a breakpoint asks for the trace hooks.
inline bool RyDebugIsActive()
{
    return RyDebugTracing || RyDebugBreakpointCount > 0;
}
// A test's stand-in for the attached debugger: answers RyDebugTraceError, null for none.
extern bool (*RyDebugTraceErrorHook)(RyExecContext &context, uint16_t line, uint16_t column,
                                     uint16_t code);
