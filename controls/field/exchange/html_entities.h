// The entity names the HTML writer uses for characters from U+00A0 on.
#pragma once

#include <cstdint>

// The name of the code point (without "&" and ";"), or null when it has none.
const char *RyHtmlEntityName(uint32_t codepoint);
