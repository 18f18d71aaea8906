// What the exchange writers ask of the texts a run holds (links, metadata, font names): the
// runs hold their strings for the whole walk and texts read from files are interned, so most
// equal texts are one string and the units are compared only when they are not.
#pragma once

#include <algorithm>
#include <cstddef>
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
        if (string != m_string) Find(string, RyStringIsNative(string));
    }
    // The same where the caller knows whether the text is native.
    void Find(RyStringRef string, bool native)
    {
        if (string == m_string) return;
        m_string = string;
        m_native = nullptr;
        m_units = nullptr;
        m_length = 0;
        if (native)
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

// Whether two records without padding hold the same bytes, compared a word at a time.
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

// A run's own style as the bytes of its attribute flags and its record of attributes, read as
// they lie, for the writers to know a style they met before without reading it out again: the
// writers compare a piece's style with the styles of earlier changes for every piece, and whole
// blocks of the record compare in a few instructions. Runs with equal keys read as equal
// attributes, texts and fonts by their strings. A run without a style of its own has the key
// of none; one whose flags name attributes it keeps no record for has the key of an empty
// record, which is how it reads.
struct RyExchangeRunKey
{
    using Block [[gnu::vector_size(16)]] = uint64_t;

    // The record from its start: the colours, the padding after them cleared, and the texts.
    Block record[3] = {};
    // Its font size, font style and shift.
    uint64_t tail = 0;
    uint64_t flags = 0;

    RyExchangeRunKey() = default;
    explicit RyExchangeRunKey(const RyBlock *run)
    {
        uint32_t own_flags = run != nullptr ? run->GetFlags() & kRyBlockAttributeFlags : 0;
        flags = own_flags;
        const RyBlockAttributes *own = own_flags != 0 ? run->GetAttributes() : nullptr;
        if (own != nullptr) Read(*own, record[0], record[1], record[2], tail);
    }
    bool operator==(const RyExchangeRunKey &other) const
    {
        return Same(other.record[0], other.record[1], other.record[2], other.tail) &&
               flags == other.flags;
    }
    // Whether the run has this key, told without making its key: the record is read into
    // values of its own, which stay in registers, rather than into a key.
    [[gnu::always_inline]] bool Matches(const RyBlock *run) const
    {
        uint32_t own_flags = run != nullptr ? run->GetFlags() & kRyBlockAttributeFlags : 0;
        if (own_flags != flags) return false;
        const RyBlockAttributes *own = own_flags != 0 ? run->GetAttributes() : nullptr;
        Block first = {}, second = {}, third = {};
        uint64_t other_tail = 0;
        if (own != nullptr) Read(*own, first, second, third, other_tail);
        return Same(first, second, third, other_tail);
    }

  private:
    [[gnu::always_inline]] static void Read(const RyBlockAttributes &own, Block &r_first,
                                            Block &r_second, Block &r_third, uint64_t &r_tail)
    {
        const char *bytes = reinterpret_cast<const char *>(&own);
        std::memcpy(&r_first, bytes, sizeof r_first);
        std::memcpy(&r_second, bytes + sizeof r_first, sizeof r_second);
        std::memcpy(&r_third, bytes + 2 * sizeof r_first, sizeof r_third);
        std::memcpy(&r_tail, bytes + sizeof record, sizeof r_tail);
        Block colors;
        std::memcpy(&colors, kColorBytes, sizeof colors);
        r_first &= colors;
    }
    [[gnu::always_inline]] bool Same(Block first, Block second, Block third,
                                     uint64_t other_tail) const
    {
        Block differs = (record[0] ^ first) | (record[1] ^ second) | (record[2] ^ third);
        return (differs[0] | differs[1] | (tail ^ other_tail)) == 0;
    }
    // The bytes of the first block that hold colours rather than padding.
    static constexpr uint8_t kColorBytes[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                0xFF, 0xFF, 0xFF, 0xFF, 0,    0,    0,    0};
};

// The record as the key reads it: twelve bytes of colours, four of padding, the four texts,
// and the size, style and shift in the last word.
static_assert(offsetof(RyBlockAttributes, background) == 6 &&
                  offsetof(RyBlockAttributes, link) == 16 &&
                  offsetof(RyBlockAttributes, image_source) == 24 &&
                  offsetof(RyBlockAttributes, metadata) == 32 &&
                  offsetof(RyBlockAttributes, font_name) == 40 &&
                  offsetof(RyBlockAttributes, font_size) == 48 &&
                  offsetof(RyBlockAttributes, font_style) == 50 &&
                  offsetof(RyBlockAttributes, shift) == 52 && sizeof(RyBlockAttributes) == 56 &&
                  sizeof(RyOwned<RyString>) == sizeof(void *) &&
                  sizeof(RyOwned<RyName>) == sizeof(void *),
              "the run key reads the attribute record's bytes where they lie");

// A run looked up among kept keys by its own bytes.
struct RyExchangeRunProbe
{
    const RyBlock *run;
};
[[gnu::always_inline]] inline bool operator==(const RyExchangeRunKey &key, RyExchangeRunProbe probe)
{
    return key.Matches(probe.run);
}
