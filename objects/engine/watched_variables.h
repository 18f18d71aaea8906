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

// Set by the debugger, with its count (RyWatchedVariableCount, which the language core reads
// on every change); not owned here.
extern RyWatchedVariable *RyWatchedVariables;

// The debugger's hook for a watched variable that changed; null while no debugger listens.
extern void (*RyDebugWatchVariable)(RyExecContext &context, RyValueRef value, RyNameRef name);

// The variable changed: the first entry that applies decides whether the debugger is told,
// whatever its condition gives. The language core calls it through RyScriptObjectLayer.
void RyWatchedVariablesCheck(RyExecContext &context, RyVariable &variable);
