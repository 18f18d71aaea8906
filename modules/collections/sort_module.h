// The sort module's C handlers, all on an in-out list, by the foundation's stable merge sort.
// The default order needs elements of one kind (numbers, strings or data); the text, binary
// and numeric orders need every element of their kind. A handler's number answer orders a
// pair, anything else counts as equal; a handler that fails fails the sort. A failing sort
// leaves the list as it was.
#pragma once

#include "foundation/api.h"

#define RY_SORT_HANDLERS(Order)                                                                    \
    RY_API [[nodiscard]] bool RySortExecSortList##Order(RyProperListRef &x_target);                \
    RY_API [[nodiscard]] bool RySortExecSortList##Order##Text(RyProperListRef &x_target);          \
    RY_API [[nodiscard]] bool RySortExecSortList##Order##Binary(RyProperListRef &x_target);        \
    RY_API [[nodiscard]] bool RySortExecSortList##Order##Numeric(RyProperListRef &x_target);
RY_SORT_HANDLERS(Ascending)
RY_SORT_HANDLERS(Descending)
#undef RY_SORT_HANDLERS

RY_API [[nodiscard]] bool RySortExecSortListUsingHandler(RyProperListRef &x_target,
                                                         RyHandlerRef handler);

// The date-time orders read each element as a date and time the way the script's own sort
// does, which the script runtime knows: it installs its reader at start-up. An element that
// reads as no date sorts before every date (ascending), keeping its place among the others
// that do not; without a reader no element is a date and the list keeps its order.
using RySortDateTimeReader = bool (*)(RyValueRef element, double &r_seconds);
RY_API void RySortSetDateTimeReader(RySortDateTimeReader reader);
RY_API [[nodiscard]] bool RySortExecSortListAscendingDateTime(RyProperListRef &x_target);
RY_API [[nodiscard]] bool RySortExecSortListDescendingDateTime(RyProperListRef &x_target);
