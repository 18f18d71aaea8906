// Built-in functions evaluated through the unary and statistics templates: one argument in the
// routine's form, or a list of numbers, each failure recording the function's own code. Their
// parse forms come with the function statements; until then nodes are built directly.
#pragma once

#include "script/nodes/number_list_function.h"

// A function of one double argument with a double result.
class RyUnaryRealFunction : public RyExpression
{
  public:
    using Routine = void (*)(RyExecContext &, double, double &);
    RyUnaryRealFunction(uint16_t code, Routine routine) : m_code(code), m_routine(routine) {}
    // Reading the argument comes with the function forms; until then the parse fails.
    RyParseStatus Parse(RyTokenScanner &, bool) override { return kRyParseStatusError; }
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    // The one argument, owned; set by the parse or by whoever builds the node.
    RyExpressionSlot argument;

  private:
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
    RyStatisticsFunction(uint16_t code, Routine routine) : m_code(code), m_routine(routine) {}
    RyParseStatus Parse(RyTokenScanner &, bool) override { return kRyParseStatusError; }
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    uint16_t m_code;
    Routine m_routine;
};

class RySumFunction : public RyStatisticsFunction
{
  public:
    RySumFunction();
};
