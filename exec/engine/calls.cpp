// Calls of script handlers by name: the arguments are evaluated in the caller's context (a
// plain variable passes as its container, so a by-reference parameter writes through it),
// then the call goes to a private handler of the running script or along the message path.
#include "exec/engine/handler_call_path.h"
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

RyExecStatus RyDeliverCallAlongPath(RyObject *object, RyHandlerKind kind, RyNameRef name,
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

void RyExecEngine::ExecHandlerCall(RyExecContext &context, RyObjectHandler *private_handler,
                                   RyParameter *parameters, RyNameRef name, uint16_t line,
                                   uint16_t column, uint8_t kind, RyDirectCall *direct)
{
    RyRunHandlerCall(context, private_handler, parameters, name, line, column, kind, direct);
}
