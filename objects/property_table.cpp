// A lookup is one probe of the table's index, which already holds the first row of the chain
// that answers each request: a class's own row wins over its parents' by being entered first,
// and the first of two rows in one table likewise.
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
    const RyPropertyIndexEntry *entry = table == nullptr ? nullptr : Find(*table, key);
    if (entry == nullptr) return false;
    r_row = entry->row;
    return true;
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
