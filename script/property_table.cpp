// A lookup is one probe of the table's index, which already holds the first row of the chain
// that answers each request: a class's own row wins over its parents' by being entered first,
// and the first of two rows in one table likewise.
#include "script/property_table.h"

bool RyPropertyTableLookup(const RyPropertyTable *table, uint32_t property_id, bool effective,
                           bool array, RyPropertyMode mode, const RyPropertyInfo *&r_row)
{
    return RyPropertyTableFind(table, property_id, effective, array, mode, r_row);
}

bool RyPropertyTableLookupForObject(const RyPropertyTable *table,
                                    const RyPropertyTable *extra_table, uint32_t property_id,
                                    RyNameRef key, bool effective, const RyPropertyInfo *&r_row)
{
    bool keyed = key != nullptr && !RyNameIsEmpty(key);
    return RyPropertyTableFind(table, property_id, effective, keyed, kRyPropertyModeObject,
                               r_row) ||
           RyPropertyTableFind(extra_table, property_id, effective, keyed, kRyPropertyModeObject,
                               r_row);
}
