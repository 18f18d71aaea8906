// Reading one parameter, setting and evaluating its value, and freeing parameter chains
// record by record.
#include "script/parameter.h"

#include <new>

#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/variable.h"

// Keeps an argument's two sides apart: what the script wrote, read by Parse into m_expression, and
// what the call was given, held in m_container or m_value. EvalContainer, EvalArgument and
// EvalAsString evaluate the expression, while EvalExec and Eval look only at the container and the
// value. The destructor frees the expression and the value but neither the container nor the next
// record, so whole chains go through DeleteChain. RyParameterValues runs EvalArgument over a chain
// and holds the results.
RyParameter::~RyParameter()
{
    delete m_expression;
    RyExecValueRelease(m_value);
}

RyParseStatus RyParameter::Parse(RyTokenScanner &scanner)
{
    // Taken before the scanner moves on, so an error points at the start of the argument.
    scanner.GetPosition(m_line, m_column);
    if (scanner.ParseExpression(false, false, m_expression) == kRyParseStatusNormal)
        return kRyParseStatusNormal;
    RyParseErrors->Add(kRyParseErrorParameterValue, m_line, m_column);
    return kRyParseStatusError;
}

bool RyParameter::SetExecValueCopy(const RyExecValue &value)
{
    // The copy comes before the release in SetExecValue, so a failure keeps the old value and the
    // parameter's own value may be passed in.
    RyExecValue copy;
    if (!RyExecValueCopy(value, copy)) return false;
    SetExecValue(copy);
    return true;
}

void RyParameter::SetValueRef(RyValueRef value)
{
    RyExecValueRelease(m_value);
    RyExecValueSetWithValueRef(m_value, value);
}

bool RyParameter::SetValue(RyValueRef value)
{
    RyValueRef copy;
    if (!RyValueCopy(value, copy)) return false;
    SetValueRef(copy);
    return true;
}

void RyParameter::SetNumber(double number)
{
    RyExecValueRelease(m_value);
    m_value.number = number;
    m_value.type = kRyExecValueTypeDouble;
}

void RyParameter::SetRectangle(const RyRectangle &rectangle)
{
    RyExecValueRelease(m_value);
    m_value.rectangle = rectangle;
    m_value.type = kRyExecValueTypeRectangle;
}

RyValueRef RyParameter::GetValueRef()
{
    // The reference is borrowed in either case: a caller must retain it to keep it past the next
    // setter or Clear.
    if (m_value.type == kRyExecValueTypeNone) return RyValueOf(kRyEmptyString);
    if (!RyExecValueIsValueRef(m_value.type))
    {
        RyExecContext context;
        RyValueRef value;
        context.ConvertExecValueToValue(m_value.type, m_value, value);
        if (context.HasError()) return nullptr;
        // The boxed value replaces the typed one, so later calls return it without converting
        // again.
        RyExecValueSetWithValueRef(m_value, value);
    }
    return m_value.value;
}

void RyParameter::Eval(RyExecContext &context, RyValueRef &r_value)
{
    // Starts empty so that the release below is valid even if EvalExec fails before writing.
    RyExecValue value = RyExecValueEmpty();
    EvalExec(context, value);
    if (context.HasError())
    {
        RyExecValueRelease(value);
        return;
    }
    context.ConvertExecValueToValue(value.type, value, r_value);
}

bool RyParameter::EvalContainer(RyExecContext &context, RyContainer &r_container)
{
    return m_expression != nullptr && m_expression->EvalContainer(context, r_container);
}

bool RyParameter::EvalArgument(RyExecContext &context, RyValueRef &r_value)
{
    if (m_expression == nullptr)
    {
        r_value = RyValueRetain(RyValueOf(kRyEmptyString));
        return true;
    }
    return context.EvalExprAsValue(m_expression, kRyExecErrorBadArgument, r_value);
}

bool RyParameter::EvalAsString(RyExecContext &context, RyStringRef &r_value)
{
    if (m_expression == nullptr)
    {
        r_value = RyValueRetain(kRyEmptyString);
        return true;
    }
    return context.EvalExprAsString(m_expression, kRyExecErrorBadArgument, r_value);
}

uint32_t RyParameterCountVariables(const RyParameter *first)
{
    uint32_t count = 0;
    for (; first != nullptr; first = first->GetNext())
        if (first->GetExpression() != nullptr &&
            first->GetExpression()->GetRootVariable() != nullptr)
            count++;
    return count;
}

void RyParameter::EvalExec(RyExecContext &context, RyExecValue &r_value)
{
    if (m_container != nullptr)
    {
        m_container->EvalExec(context, r_value);
        return;
    }
    if (m_value.type == kRyExecValueTypeNone)
    {
        r_value.value = RyValueRetain(RyValueOf(kRyEmptyString));
        r_value.type = kRyExecValueTypeStringRef;
        return;
    }
    if (!RyExecValueCopy(m_value, r_value))
    {
        // The failure is handed on as the context's status, which Eval tests, instead of as a
        // pending error.
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

void RyParameter::DeleteChain(RyParameter *&x_first)
{
    while (x_first != nullptr)
    {
        RyParameter *parameter = x_first;
        // The next link is read before its record is deleted.
        x_first = parameter->m_next;
        delete parameter;
    }
}

bool RyParameterValues::Eval(RyExecContext &context, RyParameter *first, uint16_t code)
{
    m_count = 0;
    for (RyParameter *p = first; p != nullptr; p = p->GetNext())
        m_count++;
    m_held.reset(new (std::nothrow) RyOwned<RyValue>[m_count + 1]);
    m_values.reset(new (std::nothrow) RyValueRef[m_count + 1]);
    if (m_held == nullptr || m_values == nullptr)
    {
        context.SetStatus(kRyExecStatusError);
        return false;
    }
    uint32_t index = 0;
    for (RyParameter *p = first; p != nullptr; p = p->GetNext(), index++)
    {
        if (!p->EvalArgument(context, m_held[index].out()))
        {
            // m_count already covers the whole chain here, but the values from this one on are not
            // set, so Get is meaningful only after a true result.
            context.Throw(code);
            return false;
        }
        // Borrowed from m_held, so the array is valid until the next Eval or the end of this
        // object.
        m_values[index] = m_held[index];
    }
    return true;
}
