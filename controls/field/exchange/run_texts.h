// What the exchange writers ask of the texts a run holds (links, metadata, font names): the
// runs hold their strings for the whole walk and texts read from files are interned, so most
// equal texts are one string and the units are compared only when they are not.
#pragma once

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
