// Calls of script handlers by name: the arguments are evaluated in the caller's context (a
// plain variable passes as its container, so a by-reference parameter writes through it),
// then the call goes to a private handler of the running script or along the message path.
#include "exec/engine/engine.h"
#include "foundation/values/error.h"
#include "objects/engine/abort_poll.h"
#include "objects/engine/context_stack.h"
#include "objects/engine/script_lists.h"
#include "objects/engine/state.h"
#include "objects/object/direct_call.h"
#include "objects/object/object.h"
#include "objects/object/owned_handle.h"
#include "script/error_numbers.h"
#include "script/handler_list.h"
#include "script/parameter.h"
#include "script/run_state.h"
#include "script/variable_ref.h"

namespace
{

bool Completed(RyExecStatus answer)
{
    return answer == kRyExecStatusNormal || answer == kRyExecStatusExitHandler ||
           answer == kRyExecStatusPass;
}

} // namespace

bool RyExecEngine::EvalParameters(RyExecContext &context, RyParameter *first, bool function,
                                  RyContainer *containers)
{
    uint16_t code = function ? kRyExecErrorFunctionArgument : kRyExecErrorCommandArgument;
    for (RyParameter *parameter = first; parameter != nullptr; parameter = parameter->GetNext())
    {
        RyExpression *expression = parameter->GetExpression();
        if (expression == nullptr) continue;
        // Only a variable itself (or an element of it) is bound: a chunk of one, such as
        // "item 1 of tLine", passes its text, read here with the caller's delimiters.
        RyVariableRef *root = expression->GetRootVariable();
        if (root != nullptr && root == expression)
        {
            RyContainer *container = containers != nullptr ? containers++ : nullptr;
            if (container == nullptr || !root->EvalContainer(context, *container))
            {
                context.SetPosition(parameter->GetLine(), parameter->GetColumn());
                context.Throw(code);
                return false;
            }
            parameter->SetContainer(container);
            continue;
        }
        // What EvalExprToExecValue does, written out so that this call of Eval is a site of
        // its own, which sees the same kinds of argument again and again.
        RyExecValue value = RyExecValueEmpty();
        expression->Eval(context, value);
        if (context.HasError())
        {
            RyExecValueRelease(value);
            context.Throw(code);
            return false;
        }
        parameter->SetExecValue(value);
    }
    return true;
}

void RyExecEngine::ClearParameters(RyParameter *first)
{
    for (RyParameter *parameter = first; parameter != nullptr; parameter = parameter->GetNext())
    {
        parameter->SetContainer(nullptr);
        if (parameter->GetExpression() != nullptr) parameter->Clear();
    }
}

RyObjectHandler *RyExecEngine::FindPrivateHandler(RyExecContext &context, uint8_t kind,
                                                  RyNameRef name)
{
    RyObjectHandlerList *list = context.GetHandlerList();
    RyObjectHandler *handler = nullptr;
    if (list == nullptr ||
        list->FindHandler(RyHandlerKind(kind), name, handler) != kRyExecStatusNormal ||
        handler == nullptr || !handler->IsPrivate())
        return nullptr;
    return handler;
}

namespace
{

// A call is not a new message: the front scripts and then the calling object's path are asked
// with the target and the default stack left as the message that runs the caller set them, so
// that a handler reached in a back script or library still sees the object the event came to.
// With no front script and no dynamic path the call site learns which own handler of the
// object runs first, for the next call to run directly.
RyExecStatus DeliverAlongPath(RyObject *object, RyHandlerKind kind, RyNameRef name,
                              RyParameter *parameters, RyDirectCall *direct)
{
    RyOwnedHandle self = RyOwnedHandle::Retaining(object->GetHandle());
    if (direct != nullptr && !RyDynamicPath && RyScriptListCount(kRyScriptListFront) == 0)
    {
        // Learnt as the handler starts, so that a recursion through this call site runs
        // directly from its second level on.
        *direct = RyDirectCall();
        object->ExpectOwnStep(kind, name, *direct);
        RyExecStatus answer = object->HandleMessage(kind, name, parameters, object);
        RyObject::ForgetOwnStep();
        return answer;
    }
    RyExecStatus front = RyFrontScriptsSend(kind, name, parameters);
    RyExecStatus answer = front;
    if ((front == kRyExecStatusPass || front == kRyExecStatusNotHandled) &&
        RyObjectHandle::IsValid(self))
    {
        answer = object->HandleMessage(kind, name, parameters, object);
        if (front == kRyExecStatusPass && answer == kRyExecStatusNotHandled)
            answer = kRyExecStatusPass;
    }
    return answer;
}

// Whether what the call site learned still holds: the same object, no script changed since,
// and still nothing that could come before the object's own handler.
bool RunsDirectly(const RyDirectCall *direct, RyObject *object)
{
    return direct != nullptr && direct->handler != nullptr && direct->object == object &&
           direct->changes == RyHandlerListChanges && !RyDynamicPath &&
           object->RunsOwnHandlerFirst() && RyScriptListCount(kRyScriptListFront) == 0;
}

} // namespace

void RyExecEngine::ExecHandlerCall(RyExecContext &context, RyObjectHandler *private_handler,
                                   RyParameter *parameters, RyNameRef name, uint16_t line,
                                   uint16_t column, uint8_t kind, RyDirectCall *direct)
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
    else if (RunsDirectly(direct, object))
        answer = object->CallOwnHandler(direct->handler, RyHandlerKind(kind), name, parameters);
    else if (object != nullptr)
        answer = DeliverAlongPath(object, RyHandlerKind(kind), name, parameters, direct);
    // A command passed to the engine is not handled; a function passed is.
    if (!function && answer == kRyExecStatusPass) answer = kRyExecStatusError;
    context.SetPosition(line, column);
    if (!Completed(answer) && !RyExitToTop)
    {
        context.Throw(function ? kRyExecErrorFunctionNotHandled : kRyExecErrorCommandNotHandled,
                      RyValueOf(name));
        return;
    }
    context.SetStatus(kRyExecStatusNormal);
}
