// The call of a script handler by name, after its arguments are evaluated: through the private
// handler when there is one, directly to the object's own handler that the call site learned,
// else along the running object's message path. Inline, for the call nodes: a recursion pays
// every frame on this path again at each level, in stack and, once the processor's return
// predictions run out, in time. RyExecEngine::ExecHandlerCall is the same for other callers.
#pragma once

#include "exec/engine/engine.h"
#include "objects/engine/abort_poll.h"
#include "objects/engine/context_stack.h"
#include "objects/engine/script_lists.h"
#include "objects/engine/state.h"
#include "objects/object/direct_call.h"
#include "objects/object/object.h"
#include "script/error_numbers.h"
#include "script/handler_list.h"
#include "script/run_state.h"

// A call is not a new message: the front scripts and then the calling object's path are asked
// with the target and the default stack left as the message that runs the caller set them, so
// that a handler reached in a back script or library still sees the object the event came to.
// With no front script and no dynamic path the call site learns which own handler of the
// object runs first, for the next call to run directly.
RyExecStatus RyDeliverCallAlongPath(RyObject *object, RyHandlerKind kind, RyNameRef name,
                                    RyParameter *parameters, RyDirectCall *direct);

// Whether what the call site learned still holds: the same object, no script changed since,
// and still nothing that could come before the object's own handler.
inline bool RyCallRunsDirectly(const RyDirectCall *direct, RyObject *object)
{
    return direct != nullptr && direct->handler != nullptr && direct->object == object &&
           direct->changes == RyHandlerListChanges && !RyDynamicPath &&
           object->RunsOwnHandlerFirst() && RyScriptListCount(kRyScriptListFront) == 0;
}

[[gnu::always_inline]] inline void
RyRunHandlerCall(RyExecContext &context, RyObjectHandler *private_handler, RyParameter *parameters,
                 RyNameRef name, uint16_t line, uint16_t column, uint8_t kind, RyDirectCall *direct)
{
    bool function = kind == kRyHandlerKindFunction;
    context.SetPosition(line, column);
    if (RyAbortKeyStopsStep())
    {
        context.Throw(kRyExecErrorCallAborted);
        return;
    }
    if (function) RyExitToTop = false;
    RyObject *object = context.GetObject();
    RyExecStatus answer = kRyExecStatusNotHandled;
    // The caller's context stays reachable from the handler it calls ("do … in caller").
    RyExecContextPush push(context);
    if (object != nullptr && private_handler != nullptr)
    {
        RyBehaviorUse *behaviour = context.GetBehaviour();
        answer = behaviour != nullptr
                     ? object->ExecuteBehaviorHandler(private_handler, parameters, behaviour)
                     : object->ExecuteHandler(private_handler, parameters);
        if (answer == kRyExecStatusPass) answer = kRyExecStatusError;
    }
    else if (RyCallRunsDirectly(direct, object))
        answer = object->CallOwnHandler(direct->handler, RyHandlerKind(kind), name, parameters);
    else if (object != nullptr)
        answer = RyDeliverCallAlongPath(object, RyHandlerKind(kind), name, parameters, direct);
    // A command passed to the engine is not handled; a function passed is.
    if (!function && answer == kRyExecStatusPass) answer = kRyExecStatusError;
    context.SetPosition(line, column);
    bool completed = answer == kRyExecStatusNormal || answer == kRyExecStatusExitHandler ||
                     answer == kRyExecStatusPass;
    if (!completed && !RyExitToTop)
    {
        context.Throw(function ? kRyExecErrorFunctionNotHandled : kRyExecErrorCommandNotHandled,
                      RyValueOf(name));
        return;
    }
    context.SetStatus(kRyExecStatusNormal);
}
