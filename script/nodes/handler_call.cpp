// Parsing and running calls of script handlers.
#include "script/nodes/handler_call.h"

#include <memory>

#include "foundation/values/error.h"
#include "objects/engine_globals.h"
#include "objects/object.h"
#include "script/nodes/variable_ref.h"

namespace
{

constexpr uint16_t kExecErrorBadArgument = 380;

// The containers of the arguments that name variables, freed when the call is over.
struct ArgumentContainers
{
    RyParameter *first;
    ~ArgumentContainers()
    {
        for (RyParameter *parameter = first; parameter != nullptr; parameter = parameter->GetNext())
        {
            delete parameter->GetContainer();
            parameter->SetContainer(nullptr);
        }
    }
};

} // namespace

RyExecStatus RyCallHandler(RyExecContext &context, uint8_t kind, RyNameRef name,
                           RyParameter *first_argument)
{
    ArgumentContainers containers = {first_argument};
    for (RyParameter *parameter = first_argument; parameter != nullptr;
         parameter = parameter->GetNext())
    {
        RyExpression *expression = parameter->GetExpression();
        if (expression == nullptr) continue;
        RyVariableRef *root = expression->GetRootVariable();
        if (root != nullptr)
        {
            std::unique_ptr<RyContainer> container(new (std::nothrow) RyContainer);
            if (container == nullptr || !root->EvalContainer(context, *container))
                return kRyExecStatusError;
            parameter->SetContainer(container.release());
            continue;
        }
        RyExecValue value;
        if (!context.EvalExprToExecValue(expression, kExecErrorBadArgument, value))
            return kRyExecStatusError;
        parameter->SetExecValue(value);
    }
    RyObject *object = context.GetObject();
    if (object == nullptr) return kRyExecStatusNotHandled;
    return object->DispatchHandler(RyHandlerKind(kind), name, first_argument);
}

RyHandlerCallFunction::RyHandlerCallFunction(RyNameRef name) : m_name(RyValueRetain(name)) {}

RyParseStatus RyHandlerCallFunction::Parse(RyTokenScanner &scanner, bool)
{
    InitPosition(scanner);
    return ParseParameterList(scanner, m_parameters.Slot());
}

void RyHandlerCallFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyExecStatus status =
        RyCallHandler(context, kRyHandlerKindFunction, m_name, m_parameters.GetFirst());
    if (status == kRyExecStatusError || status == kRyExecStatusNotHandled ||
        status == kRyExecStatusNotHandledAgain)
    {
        context.SetStatus(status);
        return;
    }
    context.SetStatus(kRyExecStatusNormal);
    RyValueRef value = RyTheResult != nullptr ? RyTheResult->GetValueRef() : kRyNull;
    RyValueRef copy;
    if (value == nullptr || !RyValueCopy(value, copy))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    RyExecValueSetWithValueRef(r_value, copy);
}

RyCommandCall::RyCommandCall(RyNameRef name) : m_name(RyValueRetain(name)) {}

RyParseStatus RyCommandCall::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    RyParameter *last = nullptr;
    for (;;)
    {
        RyTokenClass token_class;
        RyParseStatus status = scanner.Next(token_class);
        if (status == kRyParseStatusError) return status;
        if (status != kRyParseStatusNormal) return kRyParseStatusNormal;
        (void)scanner.Backup();
        RyParameter *parameter = new (std::nothrow) RyParameter;
        if (parameter == nullptr) return kRyParseStatusError;
        if (last == nullptr)
            m_parameters.Slot() = parameter;
        else
            last->SetNext(parameter);
        last = parameter;
        if (parameter->Parse(scanner) != kRyParseStatusNormal) return kRyParseStatusError;
        status = scanner.Next(token_class);
        if (status == kRyParseStatusError) return status;
        if (status != kRyParseStatusNormal) return kRyParseStatusNormal;
        if (token_class != kRyCharClassComma) return kRyParseStatusError;
    }
}

void RyCommandCall::Exec(RyExecContext &context)
{
    RyExecStatus status =
        RyCallHandler(context, kRyHandlerKindCommand, m_name, m_parameters.GetFirst());
    // A handler that passed or ended its own way leaves the caller going on.
    if (status != kRyExecStatusError && status != kRyExecStatusNotHandled &&
        status != kRyExecStatusNotHandledAgain)
        status = kRyExecStatusNormal;
    context.SetStatus(status);
}
