// The debugger's table of watched variables: each entry names a variable, optionally the
// object and handler it must change in, and optionally a condition. A variable that changes
// consults the table; the first entry that applies decides whether the debugger is told.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"
#include "objects/object/handle.h"

class RyObject;
class RyExecContext;
class RyVariable;

struct RyWatchedVariable
{
    // Null for any object.
    RyObjectHandle *object;
    // Null for any handler.
    RyNameRef handler;
    RyNameRef variable;
    // Null or empty: no condition.
    RyStringRef condition;
};

// The table, with its count (RyWatchedVariableCount, which the language core reads on every
// change); the functions below keep both.
extern RyWatchedVariable *RyWatchedVariables;

// Appends an entry for the object (null for any), the handler (null or empty for any), the
// variable and the condition (empty for none); false, with the error pending, when out of
// memory. The table holds at most 65,535 entries; one more is left out.
[[nodiscard]] bool RyDebugAddWatchedVariable(RyObject *object, RyNameRef handler,
                                             RyNameRef variable, RyStringRef condition);
// One line per entry of four items joined by commas: the object's long id (empty for none or
// one gone), the handler's name (empty for any), the variable's name and the condition; lines
// joined with line feeds. False, with the error pending, when the text cannot be made.
[[nodiscard]] bool RyDebugGetWatchedVariables(RyStringRef &r_text);
void RyDebugClearWatchedVariables();

// The debugger's hook for a watched variable that changed: RyDebugUpdateVariable, null for
// nobody told.
extern void (*RyDebugWatchVariable)(RyExecContext &context, RyValueRef value, RyNameRef name);

// The variable changed: the first entry that applies decides whether the debugger is told,
// whatever its condition gives. The language core calls it through RyScriptObjectLayer.
void RyWatchedVariablesCheck(RyExecContext &context, RyVariable &variable);
