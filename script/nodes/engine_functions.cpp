// The engine, clock and run-time evaluation functions.
#include "script/nodes/engine_functions.h"

#include "exec/exec_date.h"
#include "exec/exec_engine.h"
#include "script/diagnostic_list.h"

namespace
{

enum : uint16_t
{
    kParseErrorValue = 440,
    kExecErrorValueText = 617,
};

} // namespace

RyMillisecondsFunction::RyMillisecondsFunction() : RyClockFunction(RyExecDate::EvalMilliseconds) {}

RySecondsFunction::RySecondsFunction() : RyClockFunction(RyExecDate::EvalSeconds) {}

RyParseStatus RyClockFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    return ParseNoArguments(scanner, the_form);
}

void RyClockFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    double now = 0;
    m_routine(context, now);
    if (context.HasError()) return;
    r_value.number = now;
    r_value.type = kRyExecValueTypeDouble;
}

RyParseStatus RyEnvironmentFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    return ParseNoArguments(scanner, the_form);
}

void RyEnvironmentFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyStringRef environment = nullptr;
    RyExecEngine::EvalEnvironment(context, environment);
    if (context.HasError() || environment == nullptr) return;
    r_value.value = RyValueOf(environment);
    r_value.type = kRyExecValueTypeStringRef;
}

RyParseStatus RyResultFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    return ParseNoArguments(scanner, the_form);
}

void RyResultFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyValueRef result = nullptr;
    RyExecEngine::EvalResult(context, result);
    if (context.HasError() || result == nullptr) return;
    RyExecValueSetWithValueRef(r_value, result);
}

RyParseStatus RyValueFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *parsed = nullptr;
    RyParseStatus status = ParseOneArgument(scanner, the_form, kParseErrorValue, parsed);
    text.reset(parsed);
    return status;
}

void RyValueFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyString> source;
    if (!context.EvalExprAsString(text.get(), kExecErrorValueText, source.out())) return;
    if (RyStringIsEmpty(source))
    {
        r_value.value = RyValueOf(RyValueRetain(kRyEmptyString));
        r_value.type = kRyExecValueTypeStringRef;
        return;
    }
    (void)context.EvalExpressionTextToExecValue(source, r_value);
}
