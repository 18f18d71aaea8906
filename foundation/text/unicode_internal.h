// Helpers shared by the Unicode service files.
#pragma once

#include "foundation/text/unicode.h"

// Frees the buffer behind the texts of RyUnicodeGetStringProperty and RyUnicodeGetProperties.
void RyUnicodeReleasePropertyText(void);
