#include "statements/functions/conversion_function.h"

#include "script/exec_context.h"

namespace
{

bool EvalOperand(RyExecContext &context, RyExpression *expression, uint16_t code,
                 RyStringRef &r_text)
{
    return context.EvalExprAsString(expression, code, r_text);
}

bool EvalOperand(RyExecContext &context, RyExpression *expression, uint16_t code,
                 RyDataRef &r_bytes)
{
    return context.EvalExprAsData(expression, code, r_bytes);
}

void Store(RyStringRef text, RyExecValue &r_value)
{
    r_value.value = RyValueOf(text);
    r_value.type = kRyExecValueTypeStringRef;
}

void Store(RyDataRef bytes, RyExecValue &r_value)
{
    r_value.value = RyValueOf(bytes);
    r_value.type = kRyExecValueTypeDataRef;
}

} // namespace

template <typename Input, typename Output>
RyParseStatus RyConversionFunction<Input, Output>::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *parsed = nullptr;
    RyParseStatus status = ParseOneArgument(scanner, the_form, m_parse_code, parsed);
    argument.reset(parsed);
    return status;
}

template <typename Input, typename Output>
void RyConversionFunction<Input, Output>::Eval(RyExecContext &context, RyExecValue &r_value)
{
    Input input = nullptr;
    if (!EvalOperand(context, argument.get(), m_code, input)) return;
    RyOwned<RyValue> held;
    held.reset(RyValueOf(input));
    Output output = nullptr;
    m_routine(context, input, output);
    if (output == nullptr) return;
    // A routine that fails may still have answered a value: it is not the function's answer.
    if (context.HasError())
    {
        RyValueRelease(RyValueOf(output));
        return;
    }
    Store(output, r_value);
}

template class RyConversionFunction<RyDataRef, RyStringRef>;
template class RyConversionFunction<RyStringRef, RyDataRef>;
template class RyConversionFunction<RyStringRef, RyStringRef>;
template class RyConversionFunction<RyDataRef, RyDataRef>;
