// Helpers shared by the Unicode service files.
#pragma once

#include "foundation/text/unicode.h"

// The code point that starts at an index of a UTF-16 run (a high surrogate followed by a low
// one is one code point, any other unit stands for itself), and the index after it.
inline uint32_t RyUnicodeReadCodepoint(const char16_t *units, uint32_t count, uint32_t &x_index)
{
    char16_t unit = units[x_index++];
    if (unit >= 0xD800 && unit <= 0xDBFF && x_index < count && units[x_index] >= 0xDC00 &&
        units[x_index] <= 0xDFFF)
        return 0x10000 + ((uint32_t(unit) - 0xD800) << 10) + (units[x_index++] - 0xDC00);
    return unit;
}

// Frees the buffer behind the texts of RyUnicodeGetStringProperty and RyUnicodeGetProperties.
void RyUnicodeReleasePropertyText(void);

// The end of the grapheme cluster that starts at a unit index of a UTF-16 run.
uint32_t RyUnicodeNextGraphemeBoundary(const char16_t *units, uint32_t count, uint32_t index);

// Module lifecycle, run by the foundation's start-up and shut-down.
bool RyUnicodeInitialize(void);
void RyUnicodeFinalize(void);
