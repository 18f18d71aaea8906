// Engine-wide state the script language reads while it runs handlers: the debugger's switches,
// the try depth, the exit-to-top and message-passed flags, pending engine actions and the
// "preservevariables" setting. Plain bytes and words of the main thread.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"

class RyExecContext;
struct RyObjectHandle;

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
// The current card of a stack with "dynamicpaths" set (a handle, null for none), and whether
// the front scripts are handling a message while that card lives.
extern RyObjectHandle *RyDynamicCard;
extern bool RyDynamicPath;

// The engine's one context for script work that runs outside any handler, such as the
// callbacks of external libraries: made at start-up on the dispatch root and let go at
// shut-down before the root; null outside that time.
extern RyExecContext *RyEngineDefaultContext;

// Runs the pending engine actions the mask selects. kRyPendingScreenUpdate asks for a screen
// update, which the stack layer serves through the hook it installs (null: nothing to update).
void RyEngineDoPendingActions(uint32_t mask);
extern void (*RyEngineUpdateScreenHook)();

// The debugger's hooks. With no debugger attached, tracing does nothing and an error is never
// taken for a retry.
void RyDebugTraceLine(RyExecContext &context, uint16_t line, uint16_t column);
[[nodiscard]] bool RyDebugTraceError(RyExecContext &context, uint16_t line, uint16_t column,
                                     uint16_t code);
// The message box was set to the text: "msgchanged" goes to the running object, else to the
// default stack; when nobody handles it, the text is written to standard output (without a
// user interface) with a line end unless it ends with one.
void RyDebugMessageBoxChanged(RyExecContext &context, RyStringRef text);
// Whether tracing or a breakpoint asks for the trace hooks.
inline bool RyDebugIsActive()
{
    return RyDebugTracing || RyDebugBreakpointCount > 0;
}

// The line the debugging routines last traced; every message starts with none.
constexpr uint16_t kRyDebugNoTraceLine = 65535;
extern uint16_t RyDebugCurrentTraceLine;
// The stack the debugger traces (a handle, null for none) and whether it does.
extern RyObjectHandle *RyDebugTraceStack;
extern bool RyDebugTraceStackEnabled;
// A traced handler has finished; with no debugger attached nobody is told.
void RyDebugTraceDone(RyExecContext &context);

// The entry of the execution-context stack the debugger inspects ("the debugContext"), or
// none. Names a script does not know are looked up in that context's handler, and "debugdo"
// runs there. Every message delivery lets it go.
constexpr uint16_t kRyDebugNoContext = 65535;
extern uint16_t RyDebugInspectedContext;
// The inspected context; null when none is chosen or the entry lies past the stack's top.
RyExecContext *RyDebugGetInspectedContext();

// Set by a "traceError" handler that wants the failed statement run again.
extern bool RyDebugErrorRetry;
// A test's stand-in for the attached debugger: answers RyDebugTraceError, null for none.
extern bool (*RyDebugTraceErrorHook)(RyExecContext &context, uint16_t line, uint16_t column,
                                     uint16_t code);
