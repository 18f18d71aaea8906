// Reading one parameter, and freeing parameter chains record by record.
#include "script/nodes/parameter.h"

#include "foundation/values/error.h"
#include "script/diagnostic_list.h"
#include "script/variable.h"

namespace
{

constexpr uint16_t kParseErrorBadParameter = 265;

} // namespace

RyParameter::~RyParameter()
{
    delete m_expression;
    RyExecValueRelease(m_value);
}

RyParseStatus RyParameter::Parse(RyTokenScanner &scanner)
{
    scanner.GetPosition(m_line, m_column);
    if (scanner.ParseExpression(false, false, m_expression) == kRyParseStatusNormal)
        return kRyParseStatusNormal;
    RyParseErrors->Add(kParseErrorBadParameter, m_line, m_column);
    return kRyParseStatusError;
}

void RyParameter::SetExecValue(const RyExecValue &value)
{
    RyExecValueRelease(m_value);
    m_value = value;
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
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

void RyParameter::DeleteChain(RyParameter *&x_first)
{
    while (x_first != nullptr)
    {
        RyParameter *parameter = x_first;
        x_first = parameter->m_next;
        delete parameter;
    }
}
