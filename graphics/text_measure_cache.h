// A fixed-size open-addressing table from byte-string keys to values of up to 8 bytes,
// bounded in entries and in bytes, that forgets entries at random when full: text widths are
// kept under keys made of the text, the font and the transform they were measured with. No
// usage order is kept, so a hit costs nothing beyond the lookup. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

struct RyGTextMeasureCacheSlot
{
    uint32_t hash;
    uint32_t key_length;
    uint8_t *key;
    uint8_t value[8];
};

struct RyGTextMeasureCache
{
    uint32_t slot_count;
    uint32_t entry_count;
    uint32_t maximum_entries;
    uint32_t maximum_bytes;
    // The table's own charge plus the length of every stored key.
    uint32_t bytes_in_use;
    RyGTextMeasureCacheSlot *slots;
};

// False when the table alone would reach the byte budget, or when the limits leave no room
// for an entry (eviction could then never end).
[[nodiscard]] bool RyGTextMeasureCacheCreate(uint32_t slot_count, uint32_t maximum_entries,
                                             uint32_t maximum_bytes, RyGTextMeasureCache *&r_cache);
void RyGTextMeasureCacheDestroy(RyGTextMeasureCache *cache);
void RyGTextMeasureCacheClear(RyGTextMeasureCache *cache);
// The cache takes over the key, a block from the foundation's memory functions, and frees it
// at once when an equal key is stored already.
void RyGTextMeasureCacheStore(RyGTextMeasureCache *cache, uint8_t *key, uint32_t key_length,
                              const void *value, uint32_t value_length);
// The stored value, or none; the key stays the caller's.
const void *RyGTextMeasureCacheFetch(RyGTextMeasureCache *cache, const uint8_t *key,
                                     uint32_t key_length);

uint32_t RyGTextMeasureCacheHash(const uint8_t *key, uint32_t key_length);
// The slot holding the key or the free slot where it would go; none when the table is full.
RyGTextMeasureCacheSlot *RyGTextMeasureCacheFindSlot(RyGTextMeasureCache *cache, const uint8_t *key,
                                                     uint32_t key_length, uint32_t hash);
void RyGTextMeasureCacheRemoveSlot(RyGTextMeasureCache *cache, RyGTextMeasureCacheSlot *slot);
