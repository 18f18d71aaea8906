// The arguments of a page's call to a registered handler arrive as the text of a JSON array,
// written by the page itself: outside input. The reader makes a list of them or refuses the
// whole text; nesting is bounded, so a deep value ends in a refusal instead of a deep stack.
#pragma once

#include <cstddef>

#include "browser/values.h"

// Deeper values are refused.
constexpr unsigned kRyBrowserJSONDepthLimit = 256;

// A new list with one reference, or false for text that is not one JSON array of booleans,
// numbers, strings, arrays and objects (a null anywhere refuses it, as a handler cannot take one).
[[nodiscard]] bool RyBrowserListFromJSON(const char *text, size_t length, RyBrowserList *&r_list);
