// Parsing and running calls of script handlers.
#include "statements/language/handler_call.h"

#include "exec/engine/engine.h"
#include "exec/engine/handler_call_path.h"
#include "foundation/values/error.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/handler_list.h"
#include "script/result_variable.h"
#include "script/variable_ref.h"

namespace
{

// Runs calls of script handlers and turns what they leave in "the result" into a function's value
// or a command's effect on "it". The two nodes parse their arguments into a RyHandlerCall and, at
// run time, go through its Invoke. Afterwards they check the context's status first and then
// RyTheResultKind, a global that the handler's "return" form decides. They share RyTheResult as
// well, so a value must be taken from it before it is emptied.
enum : uint32_t
{
    kResultKindNormal = 0,
    kResultKindValue = 1,
    kResultKindError = 2,
};

// After these statuses no handler completed the call, so "the result" and its kind must not be
// read as its answer.
bool Unfinished(RyExecStatus status)
{
    return status == kRyExecStatusError || status == kRyExecStatusNotHandled ||
           status == kRyExecStatusNotHandledAgain;
}

// A copy of the result's value for the caller; false when it cannot be made.
bool CopyResult(RyValueRef &r_copy)
{
    // With no result variable the value is kRyNull, which is copied like another value. On success
    // the caller owns the copy and must release it.
    RyValueRef value = RyTheResult != nullptr ? RyTheResult->GetValueRef() : kRyNull;
    if (value != nullptr && RyValueCopy(value, r_copy)) return true;
    RyErrorReset();
    return false;
}

} // namespace

RyHandlerCall::RyHandlerCall(RyNameRef name) : m_name(RyValueRetain(name)) {}

bool RyHandlerCall::CountVariableArguments()
{
    // Counting in 32 bits keeps the limit test honest: 65535 fits, while 65536 returns false
    // instead of wrapping to 0. The stored count is then left unchanged.
    uint32_t count = 0;
    for (RyParameter *parameter = m_parameters.GetFirst(); parameter != nullptr;
         parameter = parameter->GetNext())
    {
        RyExpression *expression = parameter->GetExpression();
        if (expression != nullptr && expression->GetRootVariable() != nullptr) count++;
    }
    if (count > UINT16_MAX) return false;
    m_variable_arguments = uint16_t(count);
    return true;
}

// Inlined into both call nodes: every frame on a call's path is paid again at each level of a
// recursion, in stack (which bounds how deep scripts may recurse) and, once the processor's
// return predictions run out, in time.
[[gnu::always_inline]] inline void RyHandlerCall::Invoke(RyExecContext &context, uint8_t kind,
                                                         uint16_t line, uint16_t column)
{
    // A separate flag records the lookup because null is a valid answer too; testing the pointer
    // would repeat the search at each call of a handler that is not private.
    if (!m_looked_up)
    {
        m_private_handler = RyExecEngine::FindPrivateHandler(context, kind, m_name);
        m_looked_up = true;
    }
    RyParameter *parameters = m_parameters.GetFirst();
    // The lease lasts until this method returns, so the containers remain available while the
    // handler runs and until the parameters have been cleared.
    RyArgumentContainers::Lease containers(m_containers, parameters);
    // If an argument fails to evaluate the handler is not called, but ClearParameters still runs,
    // so values from the arguments before it do not stay in the chain.
    if (RyExecEngine::EvalParameters(context, parameters, kind == kRyHandlerKindFunction,
                                     containers.Get()))
        RyRunHandlerCall(context, m_private_handler, parameters, m_name, line, column, kind,
                         &m_direct);
    RyExecEngine::ClearParameters(parameters);
}

RyParseStatus RyHandlerCallFunction::Parse(RyTokenScanner &scanner, bool)
{
    InitPosition(scanner);
    // The count walks the parsed chain, so it runs only after the list has parsed. Too many
    // variable arguments are reported with the same error as a malformed list.
    if (ParseParameterList(scanner, m_call.Parameters()) != kRyParseStatusNormal ||
        !m_call.CountVariableArguments())
    {
        RyParseErrors->AddFromScanner(kRyParseErrorFunctionCall, scanner);
        return kRyParseStatusError;
    }
    return kRyParseStatusNormal;
}

void RyHandlerCallFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    m_call.Invoke(context, kRyHandlerKindFunction, GetLine(), GetColumn());
    if (Unfinished(context.GetStatus())) return;
    // A handler that returned "for error" gives the expression kRyEmptyString as its value. Its
    // error value stays in "the result", and the kind goes back to normal so that a later check
    // does not see this error again.
    if (RyTheResultKind == kResultKindError)
    {
        RyTheResultKind = kResultKindNormal;
        RyExecValueSetWithValueRef(r_value, RyValueRetain(RyValueOf(kRyEmptyString)));
        return;
    }
    // A number the handler returned unboxed is handed on unboxed.
    RyExecValue value = RyExecValueEmpty();
    if (RyTheResult != nullptr)
    {
        RyTheResult->EvalExecWhole(context, value);
        // The early return leaves `r_value` untouched, because the evaluation went into a local.
        if (context.GetStatus() == kRyExecStatusError) return;
    }
    else
        RyExecValueSetWithValueRef(value, RyValueRetain(kRyNull));
    // The value has already been fetched, so emptying "the result" cannot lose it. Reversed, the
    // call would yield the emptied result.
    if (RyTheResultKind == kResultKindValue) context.SetTheResultToEmpty();
    r_value = value;
}

RyParseStatus RyHandlerCallStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (RyStatement::ParseParameterList(scanner, m_call.Parameters()) != kRyParseStatusNormal ||
        !m_call.CountVariableArguments())
    {
        RyParseErrors->AddFromScanner(kRyParseErrorCommandCall, scanner);
        return kRyParseStatusError;
    }
    return kRyParseStatusNormal;
}

void RyHandlerCallStatement::Exec(RyExecContext &context)
{
    m_call.Invoke(context, kRyHandlerKindCommand, GetLine(), GetColumn());
    if (Unfinished(context.GetStatus())) return;
    if (RyTheResultKind == kResultKindValue)
    {
        RyValueRef copy;
        // The copy is made before "the result" is emptied and stored in "it" first. A copy that
        // cannot be made sets the error status and changes neither variable.
        if (!CopyResult(copy))
        {
            context.SetStatus(kRyExecStatusError);
            return;
        }
        context.SetItToValue(copy);
        RyValueRelease(copy);
        context.SetTheResultToEmpty();
    }
    else if (RyTheResultKind == kResultKindError)
    {
        // "the result" is not touched here, so the script can still read the error from it.
        context.SetItToEmpty();
        RyTheResultKind = kResultKindNormal;
    }
}
