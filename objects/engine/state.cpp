// The object model's engine-wide state, and its debugger hooks as they answer with no debugger
// attached.
#include "objects/engine/state.h"

#include "objects/engine/context_stack.h"

#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/object/object.h"
#include "script/diagnostic_list.h"

RyExecContext *RyEngineDefaultContext = nullptr;
RyObjectHandle *RyDynamicCard = nullptr;
bool RyDynamicPath = false;
bool RyShowGroups = true;
uint16_t RyDebugCurrentTraceLine = kRyDebugNoTraceLine;
RyObjectHandle *RyDebugTraceStack = nullptr;
bool RyDebugTraceStackEnabled = true;

void RyDebugTraceDone(RyExecContext &) {}

bool RyDebugErrorRetry = false;
uint16_t RyDebugInspectedContext = kRyDebugNoContext;

RyExecContext *RyDebugGetInspectedContext()
{
    if (RyDebugInspectedContext == kRyDebugNoContext) return nullptr;
    return RyExecContextStackAt(RyDebugInspectedContext);
}

bool RyDebugSendTraceError(RyExecContext &context, uint16_t, uint16_t, uint16_t)
{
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
