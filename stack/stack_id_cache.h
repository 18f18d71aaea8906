// A stack's table from object id to object handle, so that a control or card referred to by id
// again is found with one probe instead of a walk of the stack's lists. Open addressing with
// linear probing over a fixed ladder of prime capacities; a slot is empty, a tombstone, or a
// handle of its own. Handles of objects that died without being removed become tombstones when
// a probe passes them. The table grows only when an insert finds no free slot at all. Each slot
// keeps the id its object had when it went in, so that a probe passes other ids without
// reaching for their handles and objects, which a large stack no longer holds in the caches.
#pragma once

#include <cstdint>

#include "objects/object_handle.h"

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

    static uint32_t Hash(uint32_t id);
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
    // Releases every handle and frees the slots.
    void Clear();

    uint32_t GetCapacity() const { return kCapacities[m_index]; }
    // Slots that hold a handle, live or gone.
    uint32_t GetCount() const { return m_count; }

  private:
    static constexpr uint32_t kNone = 0xFFFFFFFF;
    // The slot of the entry with the id; without one, kNone when looking up, else the first
    // free slot passed (kNone when there is none).
    uint32_t Probe(uint32_t id, uint32_t hash, bool lookup_only);
    uint32_t FindFreeSlot(uint32_t hash) const;

    struct Slot
    {
        RyObjectHandle *handle;
        uint32_t id;
    };

    uint32_t m_index = 0;
    uint32_t m_count = 0;
    Slot *m_slots = nullptr;
};
