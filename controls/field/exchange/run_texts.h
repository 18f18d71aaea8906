// What the exchange writers ask of the texts a run holds (links, metadata, font names): the
// runs hold their strings for the whole walk and texts read from files are interned, so most
// equal texts are one string and the units are compared only when they are not.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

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
