// The object model's engine-wide state, and its debugger hooks as they answer with no debugger
// attached.
#include "objects/engine/state.h"

#include "objects/engine/breakpoints.h"
#include "objects/engine/context_stack.h"
#include "objects/engine/debugger.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/startup.h"
#include "objects/engine/watched_variables.h"

#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/object/object.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/property_ids.h"
#include "script/run_state.h"

RyExecContext *RyEngineDefaultContext = nullptr;
RyObjectHandle *RyDynamicCard = nullptr;
bool RyDynamicPath = false;
bool RyShowGroups = true;
uint16_t RyDebugCurrentTraceLine = kRyDebugNoTraceLine;
RyObjectHandle *RyDebugTraceStack = nullptr;
bool RyDebugTraceReturn = true;
bool RyDebugTraceAbort = false;
uint16_t RyDebugTraceUntil = kRyDebugTraceUntilNone;
uint16_t RyDebugTraceDelay = 500;

void RyDebugTraceDone(RyExecContext &)
{
    RyObjectHandle *target = RyTraceTarget;
    RyTraceTarget = nullptr;
    if (RyObjectHandle::IsValid(target))
        (void)RyObjectHandle::Get(target)->Message(kRyTraceDoneName, nullptr);
    RyObjectHandle::Release(target);
}

void RyDebugResetState()
{
    RyDebugTracing = false;
    RyDebugTraceReturn = true;
    RyDebugTraceAbort = false;
    RyDebugTraceUntil = kRyDebugTraceUntilNone;
    RyDebugTraceDelay = 500;
    RyObjectHandle::AssignFromObject(RyDebugTraceStack, nullptr);
    RyDebugInspectedContext = kRyDebugNoContext;
    RyDebugClearBreakpoints(nullptr);
    RyDebugClearWatchedVariables();
}

bool RyDebugErrorRetry = false;
uint16_t RyDebugInspectedContext = kRyDebugNoContext;

RyExecContext *RyDebugGetInspectedContext()
{
    if (RyDebugInspectedContext == kRyDebugNoContext) return nullptr;
    return RyExecContextStackAt(RyDebugInspectedContext);
}

bool RyDebugSendTraceError(RyExecContext &context, uint16_t line, uint16_t column, uint16_t code)
{
    // A failure inside a "traceError" handler is not reported again.
    static bool s_reporting = false;
    RyObject *object = context.GetObject();
    if (object == nullptr || s_reporting) return false;
    // The failure and the object it happened in join the error lines the debugger is given.
    RyOwned<RyString> long_id;
    if (RyExecErrors != nullptr)
    {
        if (object->FormatNameProperty(kRyPropertyLongId, context.GetPartId(), long_id.out()))
        {
            RyExecErrors->Add(code, line, column);
            RyExecErrors->AddLine(kRyExecErrorHandlerFailed, line, column, long_id);
        }
        else
            RyErrorReset();
    }
    RyOwned<RyString> errors;
    if (RyExecErrors == nullptr || !RyExecErrors->CopyText(errors.out()))
    {
        RyErrorReset();
        errors.reset(RyValueRetain(kRyEmptyString));
    }
    RyDebugErrorRetry = false;
    s_reporting = true;
    RyDebugInterrupt(context, "traceError", line, column, errors);
    s_reporting = false;
    if (RyExecErrors != nullptr) RyExecErrors->Clear();
    bool retry = RyDebugErrorRetry;
    RyDebugErrorRetry = false;
    return retry;
}
