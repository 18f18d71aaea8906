/*
 * Maps ids to object handles, holding a reference to each handle from its insert until it leaves
 * the table. Removals, inserts and lookups not answered in the home slot share one probe, which
 * ends at an empty slot; a removed or dead entry therefore leaves a tombstone, as a gap would cut
 * off entries placed beyond it. Inserts reuse tombstones and rebuilds drop them. Since the probe
 * itself retires dead entries, even a lookup can change the counts.
 */
#include "stack/core/id_cache.h"

#include <new>

#include "objects/object/object.h"

namespace
{

RyObjectHandle *const kTombstone = RyStackIdCache::Tombstone();

bool HoldsHandle(RyObjectHandle *slot)
{
    return slot != nullptr && slot != kTombstone;
}

} // namespace

const uint32_t RyStackIdCache::kCapacities[kSizes] = {
    0,        3,        7,        13,       23,        41,        71,        127,
    191,      251,      383,      631,      1087,      1723,      2803,      4523,
    7351,     11959,    19447,    31231,    50683,     81919,     132607,    214519,
    346607,   561109,   907759,   1468927,  2376191,   3845119,   6221311,   10066421,
    16287743, 26354171, 42641881, 68996069, 111638519, 180634607, 292272623, 472907251,
};

// The number of entries Grow and Reserve accept for the capacity at the same index: 19 entries get
// capacity 23, 20 get 41. None exceeds its capacity, so a rebuild finds a slot for every entry.
const uint32_t RyStackIdCache::kThresholds[kSizes] = {
    0,        3,        6,        11,       19,       32,        52,        85,
    118,      155,      237,      390,      672,      1065,      1732,      2795,
    4543,     7391,     12019,    19302,    31324,    50629,     81956,     132580,
    214215,   346784,   561026,   907847,   1468567,  2376414,   3844982,   6221390,
    10066379, 16287773, 26354132, 42641916, 68996399, 111638327, 180634415, 292272755,
};

void RyStackIdCache::Init()
{
    Clear();
    m_count = 0;
}

uint32_t RyStackIdCache::Probe(uint32_t id, uint32_t hash, bool lookup_only)
{
    uint32_t capacity = GetCapacity();
    if (capacity == 0) return kNone;
    uint32_t free_slot = kNone;
    uint32_t slot = Home(hash);
    for (uint32_t step = 0; step < capacity; step++, slot = slot + 1 == capacity ? 0 : slot + 1)
    {
        RyObjectHandle *entry = m_slots[slot].handle;
        if (entry == nullptr)
        {
            if (free_slot == kNone) free_slot = slot;
            break;
        }
        // An entry that went in under another id is passed without a look at its handle.
        if (entry != kTombstone && m_slots[slot].id != id) continue;
        if (entry != kTombstone && RyObjectHandle::IsValid(entry))
        {
            if (entry->id == id) return slot;
            continue;
        }
        if (entry != kTombstone)
        {
            // Its object went without being removed.
            RyObjectHandle::Release(entry);
            m_slots[slot].handle = kTombstone;
            m_count--;
            m_tombstones++;
        }
        // Remembered, not returned yet: the id may still sit farther along, and filling this slot
        // at once would leave two entries for it.
        if (free_slot == kNone) free_slot = slot;
    }
    return lookup_only ? kNone : free_slot;
}

uint32_t RyStackIdCache::FindFreeSlot(uint32_t hash) const
{
    uint32_t capacity = GetCapacity();
    for (uint32_t step = 0, slot = Home(hash); step < capacity;
         step++, slot = slot + 1 == capacity ? 0 : slot + 1)
        if (m_slots[slot].handle == nullptr) return slot;
    return kNone;
}

bool RyStackIdCache::Reserve(uint32_t count)
{
    if (count <= m_count || kThresholds[m_index] >= count) return true;
    return Grow(count - m_count);
}

bool RyStackIdCache::Grow(uint32_t extra)
{
    uint32_t index = m_index;
    if (extra != 0)
    {
        index = 0;
        while (index < kSizes && kThresholds[index] < m_count + extra)
            index++;
        if (index == kSizes) return false;
    }
    uint32_t capacity = kCapacities[index];
    // Made before any member changes, so that a failure leaves the table intact; the () zeroes the
    // slots, which marks them empty.
    Slot *slots = new (std::nothrow) Slot[capacity]();
    if (slots == nullptr) return false;
    uint32_t old_capacity = GetCapacity();
    Slot *old = m_slots;
    m_slots = slots;
    m_index = index;
    for (uint32_t i = 0; i < old_capacity; i++)
    {
        RyObjectHandle *entry = old[i].handle;
        if (!HoldsHandle(entry)) continue;
        if (!RyObjectHandle::IsValid(entry))
        {
            RyObjectHandle::Release(entry);
            m_count--;
            continue;
        }
        uint32_t id = entry->id;
        // The old slot's reference moves along, so nothing is retained here. The handle's present
        // id, not the one stored in the old slot, decides the new place.
        m_slots[FindFreeSlot(Hash(id))] = {entry, id, old[i].type};
    }
    delete[] old;
    m_tombstones = 0;
    return true;
}

// The division rounds down: at capacity 23 the sixth tombstone brings a rebuild, at capacity 3 the
// first.
void RyStackIdCache::SweepTombstones()
{
    // A failed rebuild keeps the table as it was, only slower to probe.
    if (m_tombstones > GetCapacity() / 4) (void)Grow(0);
}

bool RyStackIdCache::Insert(RyObject *object)
{
    RyObjectHandle *handle = object->GetHandle();
    if (handle == nullptr) return false;
    // Done before the probe, since a rebuild moves entries and would make a slot number already
    // found stale.
    SweepTombstones();
    uint32_t id = object->GetId();
    uint32_t hash = Hash(id);
    uint32_t slot = Probe(id, hash, false);
    if (slot != kNone && HoldsHandle(m_slots[slot].handle))
    {
        if (RyObjectHandle::Get(m_slots[slot].handle) == object) return true;
        // Another object with the id: the newer one takes its place.
        RyObjectHandle::Release(m_slots[slot].handle);
        // The slot's id already matches, so only the handle and type change and the count stays.
        m_slots[slot].handle = RyObjectHandle::Retain(handle);
        m_slots[slot].type = object->GetType();
        return true;
    }
    if (slot == kNone)
    {
        // The probe met no empty slot or tombstone, so a table of 23 holds 23 entries, asks for 24
        // and moves to capacity 41; a new table goes from 0 to 3.
        if (!Grow(1)) return false;
        slot = FindFreeSlot(hash);
    }
    // Must come before the slot is overwritten, while the tombstone can still be seen.
    if (m_slots[slot].handle == kTombstone) m_tombstones--;
    m_slots[slot] = {RyObjectHandle::Retain(handle), id, object->GetType()};
    m_count++;
    return true;
}

void RyStackIdCache::Remove(RyObject *object)
{
    uint32_t slot = Probe(object->GetId(), Hash(object->GetId()), true);
    if (slot == kNone || RyObjectHandle::Get(m_slots[slot].handle) != object) return;
    RyObjectHandle::Release(m_slots[slot].handle);
    m_slots[slot].handle = kTombstone;
    m_count--;
    m_tombstones++;
    SweepTombstones();
}

RyObject *RyStackIdCache::Find(uint32_t id)
{
    uint32_t type;
    return Find(id, type);
}

RyObject *RyStackIdCache::FindByProbe(uint32_t id, uint32_t &r_type)
{
    uint32_t slot = Probe(id, Hash(id), true);
    if (slot == kNone) return nullptr;
    r_type = m_slots[slot].type;
    return RyObjectHandle::Get(m_slots[slot].handle);
}

void RyStackIdCache::Clear()
{
    for (uint32_t i = 0, capacity = GetCapacity(); i < capacity; i++)
        if (HoldsHandle(m_slots[i].handle)) RyObjectHandle::Release(m_slots[i].handle);
    delete[] m_slots;
    m_slots = nullptr;
    // Index 0 means capacity 0, so a later Clear or probe does not touch the null slots.
    m_index = 0;
    m_count = 0;
    m_tombstones = 0;
}
