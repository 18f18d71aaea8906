// The process-wide table of uniqued values. It holds no reference of its own: a member stays
// exactly as long as it lives, and its destruction takes it out. Linear probing slows down
// sharply as the table fills, and a probe walks past deleted slots as it does past live ones,
// so both count towards the load: when a new member would fill more than three quarters of the
// slots, the table is rebuilt without its deleted slots, one capacity step up unless its live
// members then fill at most half of that at the step it has.
#include "foundation/values/error.h"
#include "foundation/values/hash_capacities.h"
#include "foundation/values/memory.h"
#include "foundation/values/value_internal.h"

namespace
{

struct Slot
{
    uint32_t hash;
    RyValueRef value;
};

RyValueRef const kDeleted = reinterpret_cast<RyValueRef>(~uintptr_t(0));

Slot *s_slots = nullptr;
uint8_t s_capacity_index = 0;
uint32_t s_count = 0;
uint32_t s_deleted = 0;

uint32_t Capacity()
{
    return kRyHashTableCapacities[s_capacity_index];
}

uint32_t MostUsed()
{
    return uint32_t(uint64_t(Capacity()) * 3 / 4);
}

bool IsLive(const Slot &slot)
{
    return slot.value != nullptr && slot.value != kDeleted;
}

// The slot that holds a value equal to the given one, or else the slot where it would go (the
// first deleted slot seen, or the empty slot that ended the probe); null when the table has
// neither.
Slot *FindSlot(RyValueRef value, uint32_t hash)
{
    uint32_t capacity = Capacity();
    if (capacity == 0) return nullptr;
    Slot *first_deleted = nullptr;
    uint32_t index = hash % capacity;
    for (uint32_t probe = 0; probe < capacity; probe++)
    {
        Slot &slot = s_slots[index];
        if (slot.value == nullptr) return first_deleted != nullptr ? first_deleted : &slot;
        if (slot.value == kDeleted)
        {
            if (first_deleted == nullptr) first_deleted = &slot;
        }
        else if (slot.value == value || (slot.hash == hash && RyValueIsEqualTo(slot.value, value)))
            return &slot;
        index = index + 1 == capacity ? 0 : index + 1;
    }
    return first_deleted;
}

Slot *FirstEmptySlot(uint32_t hash)
{
    uint32_t capacity = Capacity();
    uint32_t index = hash % capacity;
    while (s_slots[index].value != nullptr)
        index = index + 1 == capacity ? 0 : index + 1;
    return &s_slots[index];
}

// Moves the live members into a new slot array of the capacity index given.
bool Rebuild(uint32_t index)
{
    uint32_t capacity = kRyHashTableCapacities[index];
    Slot *slots;
    if (!RyMemoryNewArray(capacity, slots)) return false;

    Slot *old_slots = s_slots;
    uint32_t old_capacity = Capacity();
    s_slots = slots;
    s_capacity_index = uint8_t(index);
    // The members land all over the new slots, each a likely cache miss: the slot of a member
    // a little further on is fetched while this one moves.
    constexpr uint32_t kAhead = 16;
    for (uint32_t i = 0; i < old_capacity; i++)
    {
        if (i + kAhead < old_capacity && IsLive(old_slots[i + kAhead]))
            __builtin_prefetch(&slots[old_slots[i + kAhead].hash % capacity], 1);
        if (IsLive(old_slots[i])) *FirstEmptySlot(old_slots[i].hash) = old_slots[i];
    }
    RyMemoryDeleteArray(old_slots);
    s_deleted = 0;
    return true;
}

bool Intern(RyValueRef value, bool release, RyValueRef &r_unique)
{
    if (RyValueIsUnique(value))
    {
        r_unique = release ? value : RyValueRetain(value);
        return true;
    }

    uint32_t hash = RyValueHash(value);
    Slot *slot = FindSlot(value, hash);
    if (slot != nullptr && IsLive(*slot))
    {
        r_unique = RyValueRetain(slot->value);
        if (release) RyValueRelease(value);
        return true;
    }
    uint32_t most = MostUsed();
    if (slot == nullptr || (slot->value == nullptr && s_count + s_deleted + 1 > most))
    {
        // Rebuilding at the same step pays for itself only when it frees half the room.
        bool up = s_count + 1 > most / 2;
        if (!Rebuild(up ? s_capacity_index + 1u : s_capacity_index)) return false;
        // The rebuilt table has no deleted slots, so the new member takes the first empty one.
        slot = FirstEmptySlot(hash);
    }
    if (slot->value == kDeleted) s_deleted -= 1;

    RyValueRef copy;
    if (!(release ? RyValueCopyAndRelease(value, copy) : RyValueCopy(value, copy))) return false;
    copy->flags |= kRyValueFlagUniqued;
    slot->hash = hash;
    slot->value = copy;
    s_count += 1;
    r_unique = copy;
    return true;
}

} // namespace

bool RyUniqueTableGrow(uint32_t extra)
{
    // The table never shrinks.
    uint32_t index = RyHashTableCapacityIndexFor(s_count + extra);
    return Rebuild(index > s_capacity_index ? index : s_capacity_index);
}

void RyUniqueTableRemove(RyValueRef value)
{
    uint32_t capacity = Capacity();
    if (capacity == 0) return;
    uint32_t hash = RyValueHash(value);
    uint32_t index = hash % capacity;
    for (uint32_t probe = 0; probe < capacity; probe++)
    {
        Slot &slot = s_slots[index];
        if (slot.value == nullptr) break;
        if (slot.value == value)
        {
            slot.hash = 0;
            slot.value = kDeleted;
            value->flags &= ~kRyValueFlagUniqued;
            s_count -= 1;
            s_deleted += 1;
            return;
        }
        index = index + 1 == capacity ? 0 : index + 1;
    }
}

uint32_t RyUniqueTableGetCapacity(void)
{
    return Capacity();
}

uint32_t RyUniqueTableGetCount(void)
{
    return s_count;
}

void RyUniqueTableFinalize(void)
{
    RyMemoryDeleteArray(s_slots);
    s_slots = nullptr;
    s_capacity_index = 0;
    s_count = 0;
    s_deleted = 0;
}

bool RyValueInter(RyValueRef value, RyValueRef &r_unique)
{
    return Intern(value, false, r_unique);
}

bool RyValueInterAndRelease(RyValueRef value, RyValueRef &r_unique)
{
    return Intern(value, true, r_unique);
}
