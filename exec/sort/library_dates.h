// The script's reading of dates for the extension library's date-time sort, which lives below
// the runtime library and reaches it through the reader installed with the runtime's hooks.
#pragma once

#include "foundation/api.h"

// The element as the sort command's date-time order reads it: any date form the date parser
// detects, as seconds since 1970; false for what reads as no date.
[[nodiscard]] bool RyExecSortReadLibraryDateTime(RyValueRef element, double &r_seconds);
