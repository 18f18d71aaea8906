// The engine-wide properties of the script language, those that belong to no object: one
// table in the row format of the object property tables, looked up by the property node
// whenever a property has no object or chunk target.
#pragma once

#include <cstddef>
#include <cstdint>

#include "script/property_table.h"

// The first row for the id whose array flag is `keyed` and, for the rows of a property with
// separate plain and effective rows, whose effective flag is `effective`; null for none.
const RyPropertyInfo *RyPropertyFindInfo(uint32_t property_id, bool effective, bool keyed);

extern const RyPropertyInfo kRyGlobalProperties[];
extern const size_t kRyGlobalPropertyCount;
