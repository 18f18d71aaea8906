// What the exchange writers ask of the texts a run holds (links, metadata, font names): the
// runs hold their strings for the whole walk and texts read from files are interned, so most
// equal texts are one string and the units are compared only when they are not.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "controls/field/block.h"
#include "controls/field/text_attributes.h"
#include "foundation/strings/strings.h"

// Whether the two texts hold the same units, a missing text being empty; the two buffers are
// the caller's, kept from one comparison to the next.
inline bool RyExchangeSameUnits(RyStringRef a, RyStringRef b, std::u16string &x_a,
                                std::u16string &x_b)
{
    if (a == b) return true;
    uint32_t length = a != nullptr ? RyStringGetLength(a) : 0;
    if (length != (b != nullptr ? RyStringGetLength(b) : 0)) return false;
    if (length == 0) return true;
    x_a.resize(length);
    x_b.resize(length);
    RyStringGetChars(a, {0, length}, x_a.data());
    RyStringGetChars(b, {0, length}, x_b.data());
    return x_a == x_b;
}

// Where a text's characters lie, found once for all the pieces of a paragraph rather than
// copied out piece by piece: the bytes of a native text (asking for them changes nothing
// then) or the units of a Unicode one; neither when the text keeps them elsewhere. The texts
// asked about are held for the whole walk, so a text is known again by its string.
class RyExchangeTextChars
{
  public:
    void Find(RyStringRef string)
    {
        if (string == m_string) return;
        m_string = string;
        m_native = nullptr;
        m_units = nullptr;
        m_length = 0;
        if (RyStringIsNative(string))
            m_native = RyStringGetNativeCharPtrAndLength(string, m_length);
        else if ((m_units = RyStringGetUnicodeCharPtr(string)) != nullptr)
            m_length = RyStringGetLength(string);
    }
    const char *Native() const { return m_native; }
    const char16_t *Units() const { return m_units; }
    // The length of [start, start + length) that lies in the text.
    uint32_t Count(uint32_t start, uint32_t length) const
    {
        return start < m_length ? std::min(length, m_length - start) : 0;
    }

  private:
    RyStringRef m_string = nullptr;
    const char *m_native = nullptr;
    const char16_t *m_units = nullptr;
    uint32_t m_length = 0;
};

// Whether two records without padding hold the same bytes, compared a word at a time: the
// writers compare a piece's style with the styles of earlier changes for every piece.
template <typename Record> bool RyExchangeSameBytes(const Record &a, const Record &b)
{
    static_assert(sizeof(Record) % 8 == 0, "a record of whole words");
    uint64_t differs = 0;
    for (size_t i = 0; i < sizeof(Record); i += 8)
    {
        uint64_t x, y;
        std::memcpy(&x, reinterpret_cast<const char *>(&a) + i, 8);
        std::memcpy(&y, reinterpret_cast<const char *>(&b) + i, 8);
        differs |= x ^ y;
    }
    return differs == 0;
}

// A run's own style as seven words without padding, read from its flags and its record of
// attributes, for the writers to know a style they met before without reading it out again:
// runs with equal keys read as equal attributes, texts and fonts by their strings. A run
// without a style of its own has the key of none.
struct RyExchangeRunKey
{
    uint64_t words[7] = {};

    RyExchangeRunKey() = default;
    explicit RyExchangeRunKey(const RyBlock *run)
    {
        uint32_t flags = run != nullptr ? run->GetFlags() & kRyBlockAttributeFlags : 0;
        const RyBlockAttributes *own = flags != 0 ? run->GetAttributes() : nullptr;
        words[0] = flags;
        if (own == nullptr) return;
        auto color = [](const RyColor &c)
        { return uint64_t(c.red) | uint64_t(c.green) << 16 | uint64_t(c.blue) << 32; };
        words[0] =
            flags | uint64_t(own->foreground.red) << 32 | uint64_t(own->foreground.green) << 48;
        words[1] = uint64_t(own->foreground.blue) | color(own->background) << 16;
        words[2] = reinterpret_cast<uintptr_t>(own->link.get());
        words[3] = reinterpret_cast<uintptr_t>(own->image_source.get());
        words[4] = reinterpret_cast<uintptr_t>(own->metadata.get());
        words[5] = reinterpret_cast<uintptr_t>(own->font_name.get());
        words[6] = uint64_t(own->font_size) | uint64_t(own->font_style) << 16 |
                   uint64_t(uint32_t(own->shift)) << 32;
    }
    bool operator==(const RyExchangeRunKey &other) const
    {
        return RyExchangeSameBytes(*this, other);
    }
};
