// The engine-wide switches and the debugger hooks as they answer with no debugger attached.
#include "objects/engine_state.h"

#include "objects/context_stack.h"

#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/object.h"
#include "script/diagnostic_list.h"

bool RyDebugTracing = false;
uint32_t RyDebugBreakpointCount = 0;
uint32_t RyTryDepth = 0;
bool RyLockErrorDialogs = false;
bool RyExitToTop = false;
bool RyMessagePassed = false;
uint32_t RyPendingActions = 0;
bool RyPreserveVariables = false;
RyExecContext *RyEngineDefaultContext = nullptr;
RyObjectHandle *RyDynamicCard = nullptr;
bool RyDynamicPath = false;
uint16_t RyDebugCurrentTraceLine = kRyDebugNoTraceLine;
RyObjectHandle *RyDebugTraceStack = nullptr;
bool RyDebugTraceStackEnabled = true;

bool (*RyDebugTraceErrorHook)(RyExecContext &, uint16_t, uint16_t, uint16_t) = nullptr;

void (*RyEngineUpdateScreenHook)() = nullptr;

void RyEngineDoPendingActions(uint32_t mask)
{
    bool update = (mask & RyPendingActions & kRyPendingScreenUpdate) != 0;
    RyPendingActions = 0;
    if (update && RyEngineUpdateScreenHook != nullptr) RyEngineUpdateScreenHook();
}

void RyDebugTraceLine(RyExecContext &, uint16_t, uint16_t) {}

void RyDebugTraceDone(RyExecContext &) {}

bool RyDebugErrorRetry = false;
uint16_t RyDebugInspectedContext = kRyDebugNoContext;

RyExecContext *RyDebugGetInspectedContext()
{
    if (RyDebugInspectedContext == kRyDebugNoContext) return nullptr;
    return RyExecContextStackAt(RyDebugInspectedContext);
}

// Without an attached debugger the running object hears "traceError" once, with the error
// lines; a retry is made only when its handler asked for one.
bool RyDebugTraceError(RyExecContext &context, uint16_t line, uint16_t column, uint16_t code)
{
    if (RyDebugTraceErrorHook != nullptr) return RyDebugTraceErrorHook(context, line, column, code);
    // A failure inside the handler itself is not reported again.
    static bool s_reporting = false;
    RyObject *object = context.GetObject();
    if (object == nullptr || s_reporting) return false;
    RyOwned<RyString> errors;
    RyOwned<RyName> name;
    if (!RyNameCreateWithNativeChars("traceError", 10, name.out()))
    {
        RyErrorReset();
        return false;
    }
    if (RyExecErrors == nullptr || !RyExecErrors->CopyText(errors.out()))
    {
        RyErrorReset();
        errors.reset(RyValueRetain(kRyEmptyString));
    }
    RyDebugErrorRetry = false;
    s_reporting = true;
    (void)object->MessageWithValue(name, RyValueOf(errors.get()));
    s_reporting = false;
    bool retry = RyDebugErrorRetry;
    RyDebugErrorRetry = false;
    return retry;
}
