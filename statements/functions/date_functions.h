// The calendar and clock functions without arguments: today's date, the time, the date
// pictures and names of the current locale, and the ticks. Each is a call after "the" or with
// an empty argument list; written alone it is not, so "date" before an operator fails its
// parse.
#pragma once

#include "statements/functions/engine_functions.h"
#include "statements/language/function_node.h"

// A function without arguments whose routine answers a new string.
class RyCalendarFunction : public RyFunction
{
  public:
    using Routine = void (*)(RyExecContext &, RyStringRef &);
    explicit RyCalendarFunction(Routine routine) : m_routine(routine) {}
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    Routine m_routine;
};

class RyDateFunction : public RyCalendarFunction
{
  public:
    RyDateFunction();
};

class RyTimeFunction : public RyCalendarFunction
{
  public:
    RyTimeFunction();
};

class RyDateFormatFunction : public RyCalendarFunction
{
  public:
    RyDateFormatFunction();
};

class RyMonthNamesFunction : public RyCalendarFunction
{
  public:
    RyMonthNamesFunction();
};

class RyWeekdayNamesFunction : public RyCalendarFunction
{
  public:
    RyWeekdayNamesFunction();
};

class RyTicksFunction : public RyClockFunction
{
  public:
    RyTicksFunction();
};
