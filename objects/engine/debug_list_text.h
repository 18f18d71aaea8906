// The lines of the debugger's breakpoint and watch lists divide at commas: the first comma
// outside double quotes ends the object part (a long id may quote a name holding commas), and
// the parts after it end at plain commas, the last part taking the rest of the line.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"

// Splits the line into `count` parts (2 or more): false when it has no comma outside quotes.
// Parts the line runs out before are empty ranges at its end.
[[nodiscard]] bool RyDebugSplitListLine(RyStringRef line, uint32_t count, RyRange *r_parts);
