// Dates for the library's date-time sort, read as a handler's context with the engine's
// default settings reads them.
#include "exec/sort/library_dates.h"

#include "exec/date/date.h"
#include "script/exec_context.h"
#include "script/value_helpers.h"

bool RyExecSortReadLibraryDateTime(RyValueRef element, double &r_seconds)
{
    if (element == nullptr || RyValueIsEmpty(element)) return false;
    RyExecContext context;
    RyExecDate::DateTimeRecord record;
    return RyExecDate::ParseDateTime(context, element, 0, 0, record) &&
           RyExecDate::UniversalToSeconds(record, r_seconds);
}
