// The calendar functions over the date routines, which know the locale and the pictures.
#include "statements/functions/date_functions.h"

#include "exec/date/date.h"

// Binds each calendar function to its date routine at construction, so one shared Parse and Eval
// serve them all; the ticks go through the clock function instead, because their routine answers a
// number, not a string.
RyDateFunction::RyDateFunction() : RyCalendarFunction(RyExecDate::EvalDate) {}

RyTimeFunction::RyTimeFunction() : RyCalendarFunction(RyExecDate::EvalTime) {}

RyDateFormatFunction::RyDateFormatFunction() : RyCalendarFunction(RyExecDate::EvalDateFormat) {}

RyMonthNamesFunction::RyMonthNamesFunction() : RyCalendarFunction(RyExecDate::EvalMonthNames) {}

RyWeekdayNamesFunction::RyWeekdayNamesFunction() : RyCalendarFunction(RyExecDate::EvalWeekdayNames)
{
}

RyTicksFunction::RyTicksFunction() : RyClockFunction(RyExecDate::EvalTicks) {}

RyParseStatus RyCalendarFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    return ParseNoArguments(scanner, the_form);
}

void RyCalendarFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyStringRef text = nullptr;
    m_routine(context, text);
    // Value and type are set together or not at all: after an error or a null text r_value stays
    // as it came in.
    if (context.HasError() || text == nullptr) return;
    r_value.value = RyValueOf(text);
    r_value.type = kRyExecValueTypeStringRef;
}
