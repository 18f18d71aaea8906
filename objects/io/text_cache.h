// The short texts a read has made, by their bytes: a dictionary whose values repeat, as
// property values do, then makes each such string or name once and shares it, the one text
// being immutable. Slots are taken by a hash of the bytes; a clash replaces the slot's text.
// One cache holds one kind of value (strings or names) made from one kind of bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "foundation/values/value.h"

class RyIOTextCache
{
  public:
    static constexpr uint32_t kLongest = 32;

    RyIOTextCache() = default;
    RyIOTextCache(const RyIOTextCache &) = delete;
    RyIOTextCache &operator=(const RyIOTextCache &) = delete;
    ~RyIOTextCache()
    {
        for (uint32_t i = 0; i < kSlots; i++)
            if (IsValid(i)) RyValueRelease(m_slots[i].value);
    }

    // The slot for the bytes (at most kLongest), and its value (borrowed) when it holds them.
    uint32_t SlotFor(const uint8_t *bytes, uint32_t length, RyValueRef &r_value) const
    {
        // Eight bytes at a time; the tail is padded with zeros, which the length tells apart.
        uint64_t hash = length;
        for (uint32_t i = 0; i < length; i += 8)
        {
            uint64_t word = 0;
            std::memcpy(&word, bytes + i, std::min<uint32_t>(8, length - i));
            hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
        }
        uint32_t slot = uint32_t(hash >> 57) & (kSlots - 1);
        const Slot &held = m_slots[slot];
        r_value =
            IsValid(slot) && held.length == length && std::memcmp(held.bytes, bytes, length) == 0
                ? held.value
                : nullptr;
        return slot;
    }
    // Keeps a hold on the value as the text of the bytes.
    void Keep(uint32_t slot, const uint8_t *bytes, uint32_t length, RyValueRef value)
    {
        Slot &held = m_slots[slot];
        if (IsValid(slot)) RyValueRelease(held.value);
        held.value = RyValueRetain(value);
        held.length = length;
        std::memcpy(held.bytes, bytes, length);
        m_valid[slot / 64] |= uint64_t(1) << (slot % 64);
    }

  private:
    static constexpr uint32_t kSlots = 128;
    struct Slot
    {
        RyValueRef value;
        uint32_t length;
        uint8_t bytes[kLongest];
    };
    bool IsValid(uint32_t slot) const { return (m_valid[slot / 64] >> (slot % 64) & 1) != 0; }

    // Which slots hold a text, so that the slots themselves need no clearing.
    uint64_t m_valid[kSlots / 64] = {};
    Slot m_slots[kSlots];
};
