// A stack's table from object id to object handle, so that a control or card referred to by id
// again is found with one probe instead of a walk of the stack's lists. Open addressing with
// linear probing over a fixed ladder of prime capacities; a slot is empty, a tombstone, or a
// handle of its own. Handles of objects that died without being removed become tombstones when
// a probe passes them. The table grows only when an insert finds no free slot at all; once
// tombstones fill a quarter of it, it is rebuilt at its size without them, since a probe for an
// id it lacks walks every tombstone up to an empty slot, and a stack that deletes and makes
// many controls would otherwise have no empty slot left.
//
// The home slot is not the hash modulo the capacity: the hash keeps runs of consecutive ids
// (every control a stack makes) in runs of nearby values, which fill runs of adjacent slots, so
// that each probe for an id not yet held walked to the end of a run thousands of slots long and
// a card of ten thousand controls took seconds to look up and delete. The hash is mixed again
// before it is scaled to the capacity, which spreads any run of ids over the whole table. Each slot
// keeps the id its object had when it went in and its type, and a handle holds its object's
// id, so that a probe passes other ids without reaching for their handles and answers without
// reaching for its object, which a large stack no longer holds in the caches.
#pragma once

#include <cstdint>

#include "objects/object/handle.h"

class RyObject;

class RyStackIdCache
{
  public:
    static constexpr uint32_t kSizes = 40;
    static const uint32_t kCapacities[kSizes];
    static const uint32_t kThresholds[kSizes];

    RyStackIdCache() = default;
    RyStackIdCache(const RyStackIdCache &) = delete;
    RyStackIdCache &operator=(const RyStackIdCache &) = delete;
    ~RyStackIdCache() { Clear(); }

    // What a slot holds once its entry has gone: all bits set.
    static RyObjectHandle *Tombstone() { return reinterpret_cast<RyObjectHandle *>(~uintptr_t(0)); }
    static uint32_t Hash(uint32_t id)
    {
        uint32_t h = id ^ (id >> 12) ^ (id >> 20);
        return h ^ (h >> 4) ^ (h >> 7);
    }
    // An empty table of capacity 0.
    void Init();
    // Sized for the entries plus extra, the live ones moved over; false, with the table as it
    // was, when no size is large enough or the slots cannot be made.
    [[nodiscard]] bool Grow(uint32_t extra);
    // Room for that many entries under the size's threshold; never shrinks, and does nothing
    // when the table already holds as many. False when the slots cannot be made.
    [[nodiscard]] bool Reserve(uint32_t count);
    // False when the object could not be cached (the table could not grow).
    bool Insert(RyObject *object);
    void Remove(RyObject *object);
    RyObject *Find(uint32_t id);
    // The same, with the object's type code, read without a call to the object. An entry in
    // its home slot is answered here; anything else takes the whole probe.
    RyObject *Find(uint32_t id, uint32_t &r_type)
    {
        if (m_slots != nullptr)
        {
            const Slot &home = m_slots[HomeOf(Hash(id), GetCapacity())];
            if (home.id == id && home.handle != nullptr && home.handle != Tombstone() &&
                home.handle->object != nullptr && home.handle->id == id)
            {
                r_type = home.type;
                return home.handle->object;
            }
        }
        return FindByProbe(id, r_type);
    }
    // The slot a hash starts its probe at in a table of that capacity (above 0): the hash's bits
    // mixed by the finalizer of a well-known 32-bit hash, so that neighbouring hashes land far
    // apart, then scaled to the capacity by a multiplication, without a division on every probe.
    static uint32_t HomeOf(uint32_t hash, uint32_t capacity)
    {
        uint32_t h = hash;
        h ^= h >> 16;
        h *= 0x85EBCA6Bu;
        h ^= h >> 13;
        h *= 0xC2B2AE35u;
        h ^= h >> 16;
        return uint32_t((uint64_t(h) * capacity) >> 32);
    }
    // Releases every handle and frees the slots.
    void Clear();

    uint32_t GetCapacity() const { return kCapacities[m_index]; }
    // Slots that hold a handle, live or gone.
    uint32_t GetCount() const { return m_count; }

  private:
    static constexpr uint32_t kNone = 0xFFFFFFFF;
    RyObject *FindByProbe(uint32_t id, uint32_t &r_type);
    // The slot of the entry with the id; without one, kNone when looking up, else the first
    // free slot passed (kNone when there is none).
    uint32_t Probe(uint32_t id, uint32_t hash, bool lookup_only);
    uint32_t FindFreeSlot(uint32_t hash) const;
    // Rebuilds the table at its size once tombstones fill more than a quarter of it.
    void SweepTombstones();
    uint32_t Home(uint32_t hash) const { return HomeOf(hash, GetCapacity()); }

    struct Slot
    {
        RyObjectHandle *handle;
        uint32_t id;
        uint32_t type;
    };

    uint32_t m_index = 0;
    uint32_t m_count = 0;
    // Slots that held an entry that has gone.
    uint32_t m_tombstones = 0;
    Slot *m_slots = nullptr;
};
