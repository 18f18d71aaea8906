// A lookup asks each table of the chain's index in turn; the index already holds the first
// row that answers each request, so a class's own row wins over its parents' by coming first
// in the chain, and the first of two rows in one table by coming first in the table.
#include "objects/property_table.h"

namespace
{

const RyPropertyIndexEntry *Find(const RyPropertyTable &table, uint64_t key)
{
    const RyPropertyIndexEntry *end = table.index + table.index_count;
    const RyPropertyIndexEntry *found = std::lower_bound(
        table.index, end, key,
        [](const RyPropertyIndexEntry &entry, uint64_t wanted) { return entry.key < wanted; });
    return found != end && found->key == key ? found : nullptr;
}

} // namespace

bool RyPropertyTableLookup(const RyPropertyTable *table, uint32_t property_id, bool effective,
                           bool array, RyPropertyMode mode, const RyPropertyInfo *&r_row)
{
    uint64_t key = RyPropertyIndexKey(property_id, effective, array, mode);
    for (; table != nullptr; table = table->parent)
        if (const RyPropertyIndexEntry *entry = Find(*table, key))
        {
            r_row = &table->rows[entry->row];
            return true;
        }
    return false;
}

bool RyPropertyTableLookupForObject(const RyPropertyTable *table,
                                    const RyPropertyTable *extra_table, uint32_t property_id,
                                    RyNameRef key, bool effective, const RyPropertyInfo *&r_row)
{
    bool keyed = key != nullptr && !RyNameIsEmpty(key);
    return RyPropertyTableLookup(table, property_id, effective, keyed, kRyPropertyModeObject,
                                 r_row) ||
           RyPropertyTableLookup(extra_table, property_id, effective, keyed, kRyPropertyModeObject,
                                 r_row);
}
