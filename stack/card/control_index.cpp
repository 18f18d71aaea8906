// The id index of a large card's references (see control_index.h).
#include "stack/card/control_index.h"

// Ids can repeat, so the pointer picks the pair; erasing by id would drop the others too.
void RyCardControlIndex::Remove(RyCardControlRef *entry, uint32_t id)
{
    auto [at, end] = m_entries.equal_range(id);
    for (; at != end; ++at)
        if (at->second == entry)
        {
            // The erased iterator is invalid, so the walk stops here.
            m_entries.erase(at);
            return;
        }
}

RyCardControlRef *RyCardControlIndex::Find(uint32_t id, bool &r_several) const
{
    auto [at, end] = m_entries.equal_range(id);
    r_several = false;
    if (at == end) return nullptr;
    RyCardControlRef *entry = at->second;
    // With two entries under id 7, this step lands short of end and r_several becomes true.
    r_several = ++at != end;
    return entry;
}

bool RyCardControlIndex::Holds(const RyCardControlRef *entry, uint32_t id) const
{
    auto [at, end] = m_entries.equal_range(id);
    for (; at != end; ++at)
        if (at->second == entry) return true;
    return false;
}
