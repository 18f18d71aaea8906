// Engine-wide state of the object model that scripts run under: the dynamic path, the default
// context, the message box and the debugger's traced stack and inspected context. The switches
// the language core reads itself (tracing, the try depth, exit to top, pending actions ...) are
// in script/run_state.h.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"

class RyExecContext;
struct RyObjectHandle;

// The current card of a stack with "dynamicpaths" set (a handle, null for none), and whether
// the front scripts are handling a message while that card lives.
extern RyObjectHandle *RyDynamicCard;
extern bool RyDynamicPath;
// "showgroups": grouped text and links are drawn marked.
extern bool RyShowGroups;

// The engine's one context for script work that runs outside any handler, such as the
// callbacks of external libraries: made at start-up on the dispatch root and let go at
// shut-down before the root; null outside that time.
extern RyExecContext *RyEngineDefaultContext;

// The message box was set to the text: "msgchanged" goes to the running object, else to the
// default stack; when nobody handles it, the text is written to standard output (without a
// user interface) with a line end unless it ends with one.
void RyDebugMessageBoxChanged(RyExecContext &context, RyStringRef text);

// The line the debugging routines last traced; every message starts with none.
constexpr uint16_t kRyDebugNoTraceLine = 65535;
extern uint16_t RyDebugCurrentTraceLine;
// The stack the debugger traces (a handle, null for none): while traceReturn is set, the
// handlers of its objects run with tracing on.
extern RyObjectHandle *RyDebugTraceStack;
// "traceReturn": the debugger lets the interrupted handler go on (true at start-up);
// "traceAbort": it ends every running handler instead.
extern bool RyDebugTraceReturn;
extern bool RyDebugTraceAbort;
// "traceUntil": while tracing, "trace" is sent only at that depth of the execution-context
// stack, once, and then at every statement; none at start-up.
constexpr uint16_t kRyDebugTraceUntilNone = 65535;
extern uint16_t RyDebugTraceUntil;
// "traceDelay", kept for the debugger (500 at start-up).
extern uint16_t RyDebugTraceDelay;
// A traced handler has finished: the trace target (RyTraceTarget, the object the debugger was
// last told about), while it lives, hears "traceDone" once.
void RyDebugTraceDone(RyExecContext &context);
// Puts every debugger setting back as the engine starts, the breakpoints and watches emptied.
void RyDebugResetState();

// The entry of the execution-context stack the debugger inspects ("the debugContext"), or
// none. Names a script does not know are looked up in that context's handler, and "debugdo"
// runs there. Every message delivery lets it go.
constexpr uint16_t kRyDebugNoContext = 65535;
extern uint16_t RyDebugInspectedContext;
// The inspected context; null when none is chosen or the entry lies past the stack's top.
RyExecContext *RyDebugGetInspectedContext();

// Set by a "traceError" handler that wants the failed statement run again.
extern bool RyDebugErrorRetry;
// The running object hears "traceError" with the handler's name, the line, the column and the
// error lines (the failure and the object's long id added), and the handler waits for the
// debugger as at a trace; a failure inside a "traceError" handler is not sent. The error
// lines are emptied afterwards. Answers whether the handler asked for a retry. The language
// core reaches it through RyScriptObjectLayer.
bool RyDebugSendTraceError(RyExecContext &context, uint16_t line, uint16_t column, uint16_t code);
