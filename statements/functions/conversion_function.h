// The functions of one operand that hand its text or bytes to one routine and answer the text
// or bytes the routine gives back: the operand parses and evaluates with the function's own
// codes, and a routine that fails or answers nothing leaves the value empty.
#pragma once

#include "statements/language/function_node.h"

// One operand as text or bytes, one routine, one text or bytes answer.
template <typename Input, typename Output> class RyConversionFunction : public RyFunction
{
  public:
    using Routine = void (*)(RyExecContext &, Input, Output &);
    RyConversionFunction(uint16_t parse_code, uint16_t code, Routine routine)
        : m_parse_code(parse_code), m_code(code), m_routine(routine)
    {
    }
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyExpressionSlot argument;

  private:
    uint16_t m_parse_code;
    uint16_t m_code;
    Routine m_routine;
};

extern template class RyConversionFunction<RyDataRef, RyStringRef>;
extern template class RyConversionFunction<RyStringRef, RyDataRef>;
extern template class RyConversionFunction<RyStringRef, RyStringRef>;
extern template class RyConversionFunction<RyDataRef, RyDataRef>;
