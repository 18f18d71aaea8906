// The debugging switches a script reads and sets as global properties. They live with the
// message path and the debugger hooks that act on them; these routines only give scripts
// their view of them.
#include "exec/engine/debugging.h"
#include "exec/interface/interface.h"
#include "foundation/values/owned.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/state.h"
#include "objects/object/lookups.h"
#include "objects/object/object.h"
#include "script/error_numbers.h"
#include "stack/core/stack.h"

// Each switch is one variable outside any execution context, so a value set by one handler is what
// the next reader gets, whichever context asks. The plain getters and setters copy that variable
// straight through and ignore their context. Only the traced stack needs more: it is kept as an
// object handle, set by a name lookup that can fail and read back as a name.
void RyExecDebugging::GetMessageMessages(RyExecContext &, bool &r_value)
{
    r_value = RyMessageHandledNotices;
}

void RyExecDebugging::SetMessageMessages(RyExecContext &, bool value)
{
    RyMessageHandledNotices = value;
}

void RyExecDebugging::GetTraceAbort(RyExecContext &, bool &r_value)
{
    r_value = RyDebugTraceAbort;
}

void RyExecDebugging::SetTraceAbort(RyExecContext &, bool value)
{
    RyDebugTraceAbort = value;
}

void RyExecDebugging::GetTraceReturn(RyExecContext &, bool &r_value)
{
    r_value = RyDebugTraceReturn;
}

void RyExecDebugging::SetTraceReturn(RyExecContext &, bool value)
{
    RyDebugTraceReturn = value;
}

void RyExecDebugging::GetTraceDelay(RyExecContext &, uint16_t &r_value)
{
    r_value = RyDebugTraceDelay;
}

void RyExecDebugging::SetTraceDelay(RyExecContext &, uint16_t value)
{
    // Stored as given, with no range check: 0 to 65535 all read back unchanged.
    RyDebugTraceDelay = value;
}

void RyExecDebugging::GetTraceUntil(RyExecContext &, uint16_t &r_value)
{
    r_value = RyDebugTraceUntil;
}

void RyExecDebugging::SetTraceUntil(RyExecContext &, uint16_t value)
{
    RyDebugTraceUntil = value;
}

void RyExecDebugging::GetTraceStack(RyExecContext &, RyStringRef &r_value)
{
    // The handle yields null once the stack is gone, so the name is read only from a live object,
    // and a renamed stack answers with its new name.
    RyObject *stack = RyObjectHandle::Get(RyDebugTraceStack);
    // Both branches are retained, so the caller owns one reference to release whether it gets a
    // name or the empty string.
    r_value = RyValueRetain(stack != nullptr ? RyNameGetString(stack->GetName()) : kRyEmptyString);
}

void RyExecDebugging::SetTraceStack(RyExecContext &context, RyStringRef value)
{
    // Clearing comes before the lookup, so an empty value is never searched for as a stack name.
    if (RyStringIsEmpty(value))
    {
        RyObjectHandle::AssignFromObject(RyDebugTraceStack, nullptr);
        return;
    }
    // The handle changes only on a match: with "A" traced, setting a name no stack has leaves "A"
    // traced, and the lookup reports the error through the context.
    if (RyObject *found = RyExecInterface::FindStackAsDefault(context, value); found != nullptr)
        RyObjectHandle::AssignFromObject(RyDebugTraceStack, found);
}
