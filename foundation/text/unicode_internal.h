// Helpers shared by the Unicode service files.
#pragma once

#include "foundation/text/unicode.h"

// Frees the buffer behind the texts of RyUnicodeGetStringProperty and RyUnicodeGetProperties.
void RyUnicodeReleasePropertyText(void);

// The end of the grapheme cluster that starts at a unit index of a UTF-16 run.
uint32_t RyUnicodeNextGraphemeBoundary(const char16_t *units, uint32_t count, uint32_t index);

// Module lifecycle, run by the foundation's start-up and shut-down.
bool RyUnicodeInitialize(void);
void RyUnicodeFinalize(void);
