// The functions through which a handler learns about its surroundings and the clock: the
// engine's environment, the result of the last command, the value of a text evaluated as an
// expression, and the milliseconds and seconds since 1970.
#pragma once

#include "statements/chunks/chunk.h"
#include "statements/language/function_node.h"

// A function without arguments whose routine answers a double.
class RyClockFunction : public RyFunction
{
  public:
    using Routine = void (*)(RyExecContext &, double &);
    explicit RyClockFunction(Routine routine) : m_routine(routine) {}
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    Routine m_routine;
};

class RyMillisecondsFunction : public RyClockFunction
{
  public:
    RyMillisecondsFunction();
};

class RySecondsFunction : public RyClockFunction
{
  public:
    RySecondsFunction();
};

class RyEnvironmentFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
};

class RyResultFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
};

// The value of a text read as an expression in the running context, or in the context of an
// object written after a comma; an empty text is empty.
class RyValueFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyExpressionSlot text;
    RyChunkSlot object;
};
