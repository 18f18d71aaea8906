// Built-in functions evaluated through the unary and statistics templates: one argument in the
// routine's form, or a list of numbers, each failure recording the function's own code.
#pragma once

#include "statements/functions/number_list_function.h"

// A function of one double argument with a double result.
class RyUnaryRealFunction : public RyFunction
{
  public:
    using Routine = void (*)(RyExecContext &, double, double &);
    // `code` is the function's own: its parse error and the error of its argument.
    RyUnaryRealFunction(uint16_t code, Routine routine)
        : m_parse_code(code), m_code(code), m_routine(routine)
    {
    }
    // A function whose parse error and argument error differ.
    RyUnaryRealFunction(uint16_t parse_code, uint16_t code, Routine routine)
        : m_parse_code(parse_code), m_code(code), m_routine(routine)
    {
    }
    // The one-argument form.
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    // The one argument, owned; set by the parse or by whoever builds the node.
    RyExpressionSlot argument;

  private:
    uint16_t m_parse_code;
    uint16_t m_code;
    Routine m_routine;
};

class RyAbsFunction : public RyUnaryRealFunction
{
  public:
    RyAbsFunction();
};

// A statistics function: its parameters as numbers, a double result.
class RyStatisticsFunction : public RyNumberListFunction
{
  public:
    using Routine = void (*)(RyExecContext &, const double *, uint32_t, double &);
    RyStatisticsFunction(uint16_t parse_code, uint16_t code, Routine routine)
        : m_parse_code(parse_code), m_code(code), m_routine(routine)
    {
    }
    // A free-length list in parentheses.
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    uint16_t m_parse_code;
    uint16_t m_code;
    Routine m_routine;
};

class RySumFunction : public RyStatisticsFunction
{
  public:
    RySumFunction();
};
