// What the language core asks of the object model above it while scripts run: the "traceError"
// message, the context the debugger inspects, the message box, the debugger's watches, the
// process environment behind "$" globals and the resolution of file paths. The object model
// installs them once, from RyEngineGlobalsInitialize (RyObjectInstallScriptHooks). Each left
// null answers as the engine does with nothing attached: an error is never retried, no context
// is inspected, a changed message box and a watched variable tell nobody, no environment
// variable is set, "$" globals write nowhere, no path resolves and no statement is traced.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"

class RyExecContext;
class RyVariable;

struct RyScriptObjectHooks
{
    // The running object hears "traceError" with the error lines; true when its handler asked
    // for the failed statement to run again.
    bool (*trace_error)(RyExecContext &context, uint16_t line, uint16_t column, uint16_t code);
    // The execution context the debugger inspects, or null.
    RyExecContext *(*inspected_context)();
    // The message box was set to the text.
    void (*message_box_changed)(RyExecContext &context, RyStringRef text);
    // The variable changed while the debugger watches some (RyWatchedVariableCount is not 0).
    void (*variable_watched)(RyExecContext &context, RyVariable &variable);
    // The process environment: a variable's value (false when it is not set), and writing or
    // removing one (false when that could not be done; the environment is then unchanged).
    bool (*get_env)(RyStringRef name, RyStringRef &r_value);
    bool (*set_env)(RyStringRef name, RyStringRef text);
    bool (*unset_env)(RyStringRef name);
    // The path made absolute, with "." and ".." folded; false when it cannot be resolved.
    bool (*resolve_path)(RyStringRef path, RyStringRef &r_resolved);
    // Before a statement while the debugger is active: it may be told of the line, and may
    // end every running handler (RyExitToTop).
    void (*trace_line)(RyExecContext &context, uint16_t line, uint16_t column);
};
extern RyScriptObjectHooks RyScriptObjectLayer;
