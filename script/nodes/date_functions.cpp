// Parsing and evaluating the clock and calendar functions without arguments.
#include "script/nodes/date_functions.h"

#include "exec/exec_date.h"
#include "foundation/values/owned.h"

RyParseStatus RyDateTextFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    return ParseNoArguments(scanner, the_form);
}

void RyDateTextFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyString> text;
    m_routine(context, text.out());
    if (context.HasError()) return;
    r_value = RyExecValueEmpty();
    r_value.value = RyValueOf(text.get() != nullptr ? text.take() : RyValueRetain(kRyEmptyString));
    r_value.type = kRyExecValueTypeStringRef;
}

RyDateFunction::RyDateFunction() : RyDateTextFunction(RyExecDate::EvalDate) {}

RyTimeFunction::RyTimeFunction() : RyDateTextFunction(RyExecDate::EvalTime) {}

RyDateFormatFunction::RyDateFormatFunction() : RyDateTextFunction(RyExecDate::EvalDateFormat) {}

RyMonthNamesFunction::RyMonthNamesFunction() : RyDateTextFunction(RyExecDate::EvalMonthNames) {}

RyWeekdayNamesFunction::RyWeekdayNamesFunction() : RyDateTextFunction(RyExecDate::EvalWeekdayNames)
{
}

RyTicksFunction::RyTicksFunction() : RyClockFunction(RyExecDate::EvalTicks) {}
