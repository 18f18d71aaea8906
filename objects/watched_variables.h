// The debugger's table of watched variables: each entry names a variable, optionally the
// object and handler it must change in, and optionally a condition. A variable that changes
// consults the table; the first entry that applies decides whether the debugger is told.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"

class RyObject;
class RyExecContext;

// A handle to an object that may have gone; the table's entries hold one.
struct RyObjectHandle
{
    RyObject *object = nullptr;
    bool valid = false;
    static bool IsValid(const RyObjectHandle *handle)
    {
        return handle != nullptr && handle->valid && handle->object != nullptr;
    }
    static RyObject *Get(const RyObjectHandle *handle)
    {
        return IsValid(handle) ? handle->object : nullptr;
    }
};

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

// Set by the debugger; not owned here.
extern RyWatchedVariable *RyWatchedVariables;
extern uint16_t RyWatchedVariableCount;

// The debugger's hook for a watched variable that changed; null while no debugger listens.
extern void (*RyDebugWatchVariable)(RyExecContext &context, RyValueRef value, RyNameRef name);
