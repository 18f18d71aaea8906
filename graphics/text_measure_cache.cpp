/*
 * Keeps small values under byte-string keys in one flat array, where a key sits at its hash modulo
 * the slot count or, if that slot is taken, in the next one free, wrapping at the end. A store
 * first evicts until the limits allow it, then hashes the key and probes for its slot; a fetch
 * runs the same hash and probe. Both rely on every probe run being unbroken, which removal
 * restores by shifting entries back. Since entries move, a slot pointer does not outlive the next
 * store or removal.
 */
#include "graphics/text_measure_cache.h"

#include <cstdlib>
#include <cstring>

#include "foundation/values/memory.h"

namespace
{

// These equal the 64-bit sizes of a slot (4 + 4 + 8 + 8) and of the cache struct (20, 4 of
// padding, 8). Being 64-bit, they keep the product with slot_count from wrapping.
constexpr uint64_t kSlotCharge = 24;
constexpr uint64_t kTableCharge = 32;

bool IsFree(const RyGTextMeasureCacheSlot &slot)
{
    return slot.key == nullptr;
}

uint32_t Next(const RyGTextMeasureCache *cache, uint32_t index)
{
    return index + 1 == cache->slot_count ? 0 : index + 1;
}

// The first slot from index on that holds a key; the cache holds at least one.
uint32_t NextHeld(const RyGTextMeasureCache *cache, uint32_t index)
{
    while (IsFree(cache->slots[index]))
        index = Next(cache, index);
    return index;
}

uint32_t RandomSlot(const RyGTextMeasureCache *cache)
{
    return static_cast<uint32_t>(std::rand()) % cache->slot_count;
}

} // namespace

// Eight bytes a step: every measure hashes its key, a text of a few words and a tail of some
// thirty bytes, and on a hit little else is done.
uint32_t RyGTextMeasureCacheHash(const uint8_t *key, uint32_t key_length)
{
    constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
    // The length goes into the seed because the tail is padded with zeros: keys differing only in
    // trailing zero bytes would otherwise mix the same words.
    uint64_t h = 0x243F6A8885A308D3u ^ key_length;
    uint32_t i = 0;
    for (; i + 8 <= key_length; i += 8)
    {
        uint64_t word;
        std::memcpy(&word, key + i, sizeof word);
        h = (h ^ word) * kMultiplier;
        h ^= h >> 29;
    }
    uint64_t rest = 0;
    std::memcpy(&rest, key + i, key_length - i);
    h = (h ^ rest) * kMultiplier;
    // A product's low bits depend only on the low bits of its factors, so the high half is folded
    // in before the cut to 32 bits.
    return static_cast<uint32_t>(h ^ (h >> 32));
}

bool RyGTextMeasureCacheCreate(uint32_t slot_count, uint32_t maximum_entries,
                               uint32_t maximum_bytes, RyGTextMeasureCache *&r_cache)
{
    if (slot_count == 0 || maximum_entries == 0) return false;
    // For 65535 slots the table's charge is 24 * 65535 + 32 = 1572872. Staying below maximum_bytes
    // lets eviction by bytes end at the latest with an empty table, and makes the narrowing below
    // lossless.
    if (kSlotCharge * slot_count + kTableCharge >= maximum_bytes) return false;
    RyGTextMeasureCache *cache;
    if (!RyMemoryNew(cache)) return false;
    if (!RyMemoryNewArray(slot_count, cache->slots))
    {
        RyMemoryDelete(cache);
        return false;
    }
    cache->slot_count = slot_count;
    cache->maximum_entries = maximum_entries;
    cache->maximum_bytes = maximum_bytes;
    cache->bytes_in_use = static_cast<uint32_t>(kSlotCharge * slot_count + kTableCharge);
    r_cache = cache;
    return true;
}

void RyGTextMeasureCacheDestroy(RyGTextMeasureCache *cache)
{
    if (cache == nullptr) return;
    RyGTextMeasureCacheClear(cache);
    RyMemoryDeleteArray(cache->slots);
    RyMemoryDelete(cache);
}

void RyGTextMeasureCacheClear(RyGTextMeasureCache *cache)
{
    if (cache == nullptr) return;
    // Removal may shift a later entry into slot i, so the slot is emptied repeatedly before moving
    // on.
    for (uint32_t i = 0; i < cache->slot_count && cache->entry_count > 0; i++)
        while (!IsFree(cache->slots[i]))
            RyGTextMeasureCacheRemoveSlot(cache, &cache->slots[i]);
}

RyGTextMeasureCacheSlot *RyGTextMeasureCacheFindSlot(RyGTextMeasureCache *cache, const uint8_t *key,
                                                     uint32_t key_length, uint32_t hash)
{
    if (cache->slot_count == 0 || cache->entry_count == cache->slot_count) return nullptr;
    uint32_t index = hash % cache->slot_count;
    for (uint32_t step = 0; step < cache->slot_count; step++, index = Next(cache, index))
    {
        RyGTextMeasureCacheSlot &slot = cache->slots[index];
        // A free slot ends the search, as the key would have been put there. Equal lengths are
        // checked first, so memcmp stays within the stored key.
        if (IsFree(slot) || (slot.hash == hash && slot.key_length == key_length &&
                             std::memcmp(slot.key, key, key_length) == 0))
            return &slot;
    }
    return nullptr;
}

// Emptying a slot in the middle of a probe run would hide the keys stored after it, and let
// such a key be stored a second time: the entries behind it that may move up do so.
void RyGTextMeasureCacheRemoveSlot(RyGTextMeasureCache *cache, RyGTextMeasureCacheSlot *slot)
{
    cache->entry_count--;
    cache->bytes_in_use -= slot->key_length;
    RyMemoryDelete(slot->key);
    uint32_t gap = static_cast<uint32_t>(slot - cache->slots);
    const uint32_t n = cache->slot_count;
    for (uint32_t index = Next(cache, gap); !IsFree(cache->slots[index]);
         index = Next(cache, index))
    {
        // With the gap at 3, an entry at 4 whose home is 3 moves back, while one at 5 with home 5
        // stays. Wrapped, with the gap at 8 and an entry at 1, home 9 stays and home 8 moves.
        uint32_t home = cache->slots[index].hash % n;
        // The entry may fill the gap when its home does not lie cyclically in (gap, index].
        bool stays = gap <= index ? (home > gap && home <= index) : (home > gap || home <= index);
        if (stays) continue;
        cache->slots[gap] = cache->slots[index];
        gap = index;
    }
    // The last gap may still hold a copy of an entry that moved, so zeroing it both frees the slot
    // and leaves the key with one owner.
    std::memset(&cache->slots[gap], 0, sizeof cache->slots[gap]);
}

void RyGTextMeasureCacheStore(RyGTextMeasureCache *cache, uint8_t *key, uint32_t key_length,
                              const void *value, uint32_t value_length)
{
    // The key already belongs to the cache, so a refused store frees it too.
    if (cache == nullptr || value_length > sizeof cache->slots[0].value)
    {
        RyMemoryDelete(key);
        return;
    }
    if (cache->bytes_in_use >= cache->maximum_bytes && cache->entry_count > 0)
    {
        uint32_t index = RandomSlot(cache);
        while (cache->bytes_in_use >= cache->maximum_bytes && cache->entry_count > 0)
        {
            // The search resumes at the same index, since the removal may have refilled it.
            index = NextHeld(cache, index);
            RyGTextMeasureCacheRemoveSlot(cache, &cache->slots[index]);
        }
    }
    // Evicting comes before the lookup because removal moves entries and would invalidate the slot
    // found.
    if (cache->entry_count >= cache->maximum_entries && cache->entry_count > 0)
        RyGTextMeasureCacheRemoveSlot(cache, &cache->slots[NextHeld(cache, RandomSlot(cache))]);

    const uint32_t hash = RyGTextMeasureCacheHash(key, key_length);
    RyGTextMeasureCacheSlot *slot = RyGTextMeasureCacheFindSlot(cache, key, key_length, hash);
    if (slot == nullptr)
    {
        slot = &cache->slots[hash % cache->slot_count];
        // The replaced entry is taken off both totals here, as the shared ending below adds the
        // new one.
        cache->bytes_in_use -= slot->key_length;
        RyMemoryDelete(slot->key);
        cache->entry_count--;
    }
    else if (!IsFree(*slot))
    {
        RyMemoryDelete(key);
        std::memset(slot->value, 0, sizeof slot->value);
        if (value_length > 0) std::memcpy(slot->value, value, value_length);
        return;
    }
    slot->hash = hash;
    slot->key = key;
    slot->key_length = key_length;
    // A fetch reports no length, so the bytes past a shorter value read as zero.
    std::memset(slot->value, 0, sizeof slot->value);
    if (value_length > 0) std::memcpy(slot->value, value, value_length);
    cache->bytes_in_use += key_length;
    cache->entry_count++;
}

const void *RyGTextMeasureCacheFetch(RyGTextMeasureCache *cache, const uint8_t *key,
                                     uint32_t key_length)
{
    if (cache == nullptr) return nullptr;
    RyGTextMeasureCacheSlot *slot = RyGTextMeasureCacheFindSlot(
        cache, key, key_length, RyGTextMeasureCacheHash(key, key_length));
    if (slot == nullptr || IsFree(*slot)) return nullptr;
    // This points into the table, so the caller copies the value out before the next store,
    // removal or clear.
    return slot->value;
}
