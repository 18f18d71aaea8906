// The value types of property rows beyond the integers, strings, enumerations, geometry and
// string lists that FetchProperty and StoreProperty handle themselves: flags, reals, values,
// colours, names, optional and mixed forms, number lists, custom payloads and exec values.
#pragma once

#include "script/exec_context.h"

struct RyPropertyInfo;
struct RyPropertyTarget;

// Each answers false when the row's value type is not one of its own; otherwise it has fetched
// or stored, or left the status at error.
bool RyExecFetchValueProperty(RyExecContext &context, const RyPropertyInfo &row,
                              const RyPropertyTarget &target, RyExecValue &r_value);
bool RyExecStoreValueProperty(RyExecContext &context, const RyPropertyInfo &row,
                              const RyPropertyTarget &target, const RyExecValue &value);
