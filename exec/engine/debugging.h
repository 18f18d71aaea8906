// The debugging routines of the runtime library that the script commands call.
#pragma once

#include <cstdint>

#include "script/exec_context.h"

struct RyExecDebugging
{
    // Form 0 or 1 fails when the value is not true, 2 when it is not false (forms 0 to 2 also
    // fail, status 0, when the expression could not be evaluated), 3 when the evaluation
    // failed and 4 when it succeeded. A failing assertion empties the execution-error list
    // and sends "assertError" to the running object with the handler's name, the line, the
    // column and the object's long id.
    static void ExecAssert(RyExecContext &context, uint8_t form, bool evaluated, bool value);
    // "debugdo": the text runs as statements in the context the debugger looks at (the
    // current one when it looks at none); its failure leaves the status normal.
    static void ExecDebugDo(RyExecContext &context, RyStringRef script, uint16_t line,
                            uint16_t column);
    // "the debugContext": the inspected context as the long id of its object, its handler's
    // name and its line; empty when none is chosen. Set to n, the n-th context from the
    // outermost (none for 0 or past the depth); set to "object,line", the outermost context
    // of that object standing at that line (the choice stays when none does; status 0 when
    // the object or the line does not read).
    static void GetDebugContext(RyExecContext &context, RyStringRef &r_value);
    static void SetDebugContext(RyExecContext &context, RyStringRef value);
    // "messagemessages": while set, every handler run is announced to the target with
    // "messageHandled", and a message nobody handled with "messageNotHandled".
    static void GetMessageMessages(RyExecContext &context, bool &r_value);
    static void SetMessageMessages(RyExecContext &context, bool value);

    // The debugger's switches (objects/engine/state.h).
    static void GetTraceAbort(RyExecContext &context, bool &r_value);
    static void SetTraceAbort(RyExecContext &context, bool value);
    static void GetTraceReturn(RyExecContext &context, bool &r_value);
    static void SetTraceReturn(RyExecContext &context, bool value);
    static void GetTraceDelay(RyExecContext &context, uint16_t &r_value);
    static void SetTraceDelay(RyExecContext &context, uint16_t value);
    static void GetTraceUntil(RyExecContext &context, uint16_t &r_value);
    static void SetTraceUntil(RyExecContext &context, uint16_t value);
    // "traceStack": the traced stack's name, empty when none or gone. Set to empty it clears;
    // otherwise the stack is looked up by name from the default stack, then among the main
    // stacks (454 when none has the name).
    static void GetTraceStack(RyExecContext &context, RyStringRef &r_value);
    static void SetTraceStack(RyExecContext &context, RyStringRef value);

    // "breakpoints": lines of "object,line[,condition]". Setting replaces the table: a line
    // whose object does not resolve (errors suppressed), whose line is not a whole number above
    // 0, or that has no comma outside quotes, is skipped. Read back as the objects' long ids;
    // empty when the text cannot be made.
    static void GetBreakpoints(RyExecContext &context, RyStringRef &r_value);
    static void SetBreakpoints(RyExecContext &context, RyStringRef value);
    // "watchedVariables": lines of "object,handler,variable,condition". A line is kept when its
    // object resolves, or when both the object and the handler are empty (any object and
    // handler); read back with four items a line.
    static void GetWatchedVariables(RyExecContext &context, RyStringRef &r_value);
    static void SetWatchedVariables(RyExecContext &context, RyStringRef value);

    // "the executionContexts": a line for each running context, outermost first and the
    // asking one last: its object's long id, its handler's name when it runs one, its line,
    // and a behaviour's object's long id when it runs one. Empty when it cannot be made.
    static void GetExecutionContexts(RyExecContext &context, RyStringRef &r_value);
};
