// The clock and calendar functions without arguments: the date and the time in their default
// forms, the ticks, and the engine's date format and month and weekday names.
#pragma once

#include "script/nodes/engine_functions.h"
#include "script/nodes/function_node.h"

// A function without arguments whose date routine answers a text.
class RyDateTextFunction : public RyFunction
{
  public:
    using Routine = void (*)(RyExecContext &, RyStringRef &);
    explicit RyDateTextFunction(Routine routine) : m_routine(routine) {}
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    Routine m_routine;
};

class RyDateFunction : public RyDateTextFunction
{
  public:
    RyDateFunction();
};

class RyTimeFunction : public RyDateTextFunction
{
  public:
    RyTimeFunction();
};

class RyDateFormatFunction : public RyDateTextFunction
{
  public:
    RyDateFormatFunction();
};

class RyMonthNamesFunction : public RyDateTextFunction
{
  public:
    RyMonthNamesFunction();
};

class RyWeekdayNamesFunction : public RyDateTextFunction
{
  public:
    RyWeekdayNamesFunction();
};

class RyTicksFunction : public RyClockFunction
{
  public:
    RyTicksFunction();
};
