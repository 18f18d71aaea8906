// Internal forms of the UTF-8 codec for the string conversions.
#pragma once

#include "foundation/api.h"

// Encodes native characters as UTF-8 without widening them first; answers the number of bytes
// produced, or with a null output or a capacity of 0 the number needed.
uint32_t RyNativeCharsToUTF8(const char *chars, uint32_t count, char *r_bytes,
                             uint32_t byte_capacity);
// Encodes units into a block of exactly the size that RyUnicodeCharsToUTF8 counts for them,
// without testing the room at each write: no write reaches past the bytes the units need.
uint32_t RyUnicodeCharsToUTF8Counted(const char16_t *units, uint32_t count, char *r_bytes);
