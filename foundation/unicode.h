// Unicode services over ICU.
#pragma once

#include "foundation/api.h"

// Whether a grapheme-cluster boundary lies between two adjacent code points.
RY_API bool RyUnicodeIsGraphemeBoundary(uint32_t first, uint32_t second);

// The NFC form of a run of UTF-16 units, in a new buffer the caller frees with
// RyMemoryDeallocate.
RY_API bool RyUnicodeNormalizeNFC(const char16_t *units, uint32_t count, char16_t *&r_units,
                                  uint32_t &r_count);

// The end of the grapheme cluster that starts at a unit index of a UTF-16 run.
uint32_t RyUnicodeNextGraphemeBoundary(const char16_t *units, uint32_t count, uint32_t index);

bool RyUnicodeInitialize(void);
void RyUnicodeFinalize(void);
