// Text units of strings: code points, characters and words.
#pragma once

#include "foundation/api.h"

// A word part is a letter (Alphabetic) or a decimal digit.
RY_API bool RyStringCodepointIsWordPart(uint32_t codepoint);
