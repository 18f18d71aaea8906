// What the interpreter tells the debugger: before a statement ("trace", or "traceBreak" at a
// breakpoint), at a "breakpoint" statement and on an error ("traceError"). Each is a message
// to the running object that the development environment handles; while it is handled the
// interrupted handler waits until the debugger sets traceReturn, and traceAbort ends every
// running handler.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"

class RyExecContext;

// Before a statement (the interpreter's RyDebugTraceLine), while tracing or while breakpoints
// exist. Nothing in the handler named
// "message" (the message box's input). While tracing, "trace" goes out when traceUntil is none
// or equals the depth of the execution-context stack (traceUntil then becomes none);
// otherwise each breakpoint of the running script's object (the behaviour's object in a
// behaviour) on the line sends "traceBreak" with its condition.
void RyDebugTraceStatement(RyExecContext &context, uint16_t line, uint16_t column);
// The "breakpoint" statement: "traceBreak" whatever the breakpoint table holds.
void RyDebugBreakpoint(RyExecContext &context, uint16_t line, uint16_t column);
// Sends the message with the running handler's name, the line and the column and, when
// `extra` is not empty, it as fourth parameter, and waits while the debugger works (see
// RyDebugSendMessage). The context is on the execution-context stack meanwhile.
void RyDebugInterrupt(RyExecContext &context, const char *message, uint16_t line, uint16_t column,
                      RyStringRef extra);
// Sends the debug message to the context's object with the locks of the interrupted run put
// aside and tracing off, and the result kept. When a handler took it, waits (dispatching
// events) until traceReturn is set; traceAbort then ends every running handler, and a set
// traceStack turns tracing back on while its stack lives. Nobody handling it leaves tracing
// and traceReturn as they were. Answers whether a handler took the message.
bool RyDebugSendMessage(RyExecContext &context, RyNameRef message, uint32_t count,
                        const RyValueRef *parameters);
// A watched variable changed (the watch table's hook, RyDebugWatchVariable): the running
// object hears "updateVariable" with the line, the variable's name and its value.
void RyDebugUpdateVariable(RyExecContext &context, RyValueRef value, RyNameRef name);
