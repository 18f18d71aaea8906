// The variables the engine makes at start-up: the message box "msg", "each", and the variable
// behind "the result" (script/result_variable.h).
#pragma once

#include <cstdint>

class RyObject;
struct RyObjectHandle;

// Makes the globals and the result variable, and installs the object model's answers to the
// language core; false, with an error pending, when out of memory.
[[nodiscard]] bool RyEngineGlobalsInitialize();
// Destroys every global and the result variable.
void RyEngineGlobalsFinalize();

// The stack in which the debugger has stopped, and that stack's window: input to the window is
// ignored, and the stack hears no mouse leave and no mouse enter, so that stepping through a
// handler does not run others. Neither exists until a debugger stops somewhere.
extern RyObjectHandle *RyDebuggerStack;
extern void *RyDebuggerWindow;
// The debugger stopped in the stack, whose window is given (null for none); a null stack
// forgets both.
void RyDebuggerSetStack(RyObject *stack, void *window);
// False for a null window or object.
bool RyIsDebuggerWindow(const void *window);
bool RyIsDebuggerStack(const RyObject *stack);
