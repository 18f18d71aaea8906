// A lookup asks each table of the chain's index in turn; the index already holds the first
// row that answers each request, so a class's own row wins over its parents' by coming first
// in the chain, and the first of two rows in one table by coming first in the table.
#include "objects/property_table.h"

namespace
{

const RyPropertyIndexEntry *Find(const RyPropertyTable &table, uint32_t key)
{
    uint32_t mask = UINT32_MAX >> table.index_shift;
    for (uint32_t slot = RyPropertyIndexSlot(key, table.index_shift);
         table.index[slot].key != kRyPropertyIndexEmpty; slot = (slot + 1) & mask)
        if (table.index[slot].key == key) return &table.index[slot];
    return nullptr;
}

} // namespace

bool RyPropertyTableLookup(const RyPropertyTable *table, uint32_t property_id, bool effective,
                           bool array, RyPropertyMode mode, const RyPropertyInfo *&r_row)
{
    if (property_id >= kRyPropertyIdLimit || mode > kRyPropertyModeParagraphs) return false;
    uint32_t key = RyPropertyIndexKey(property_id, effective, array, mode);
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
