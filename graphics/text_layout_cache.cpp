// The kept layouts: a table of sets of four slots, the set picked by a hash of the key, a new
// layout replacing the set's least lately used one, so that the table stays small whatever is
// drawn, a hit costs a few comparisons, and a card of a few hundred labels keeps them all.
// Each slot lays its text out from its own copy, so the runs' characters stay valid with it.
#include "graphics/text_layout_cache.h"

#include <new>
#include <string>

namespace
{

constexpr uint32_t kSets = 256;
constexpr uint32_t kWays = 4;

struct Slot
{
    bool used = false;
    // The key's hash, looked at before the text: the labels of a card share their font and
    // size, and a set's other texts would each be read from memory of their own.
    uint32_t hash = 0;
    uint64_t last_use = 0;
    uint64_t serial = 0;
    uint16_t size = 0;
    std::u16string text;
    RyGTextLayout layout;
};

Slot *s_slots = nullptr;
uint64_t s_uses = 0;

uint32_t Hash(const char16_t *text, uint32_t units, uint64_t serial, uint16_t size)
{
    uint64_t hash = 14695981039346656037u;
    auto mix = [&](uint64_t value)
    {
        hash ^= value;
        hash *= 1099511628211u;
    };
    for (uint32_t i = 0; i < units; i++)
        mix(text[i]);
    mix(serial);
    mix(size);
    return uint32_t(hash ^ (hash >> 32));
}

} // namespace

const RyGTextLayout *RyGTextLayoutCacheFind(const char16_t *text, uint32_t units,
                                            const RyGFont &font)
{
    if (units == 0 || units > kRyGTextLayoutCacheLongest || text == nullptr ||
        font.handle == nullptr)
        return nullptr;
    if (s_slots == nullptr)
    {
        s_slots = new (std::nothrow) Slot[kSets * kWays];
        if (s_slots == nullptr) return nullptr;
    }
    const uint64_t serial = HostFontGetSerial(font.handle);
    const uint32_t hash = Hash(text, units, serial, font.size);
    Slot *set = s_slots + hash % kSets * kWays;
    Slot *oldest = set;
    for (Slot *slot = set; slot != set + kWays; slot++)
    {
        if (slot->used && slot->hash == hash && slot->serial == serial && slot->size == font.size &&
            slot->text.compare(0, std::u16string::npos, text, units) == 0)
        {
            slot->last_use = ++s_uses;
            return &slot->layout;
        }
        if (!slot->used || (oldest->used && slot->last_use < oldest->last_use)) oldest = slot;
    }
    Slot &slot = *oldest;
    slot.used = false;
    slot.text.assign(text, units);
    slot.hash = hash;
    slot.serial = serial;
    slot.size = font.size;
    slot.layout.keep_clusters = false;
    RyGTextFormat format;
    if (!RyGTextFormatCreate(font, format) ||
        !RyGTextLayoutCreate(slot.text.data(), units, format, slot.layout))
        return nullptr;
    slot.used = true;
    slot.last_use = ++s_uses;
    return &slot.layout;
}

void RyGTextLayoutCacheClear(void)
{
    delete[] s_slots;
    s_slots = nullptr;
}
