// Canvas paths made from SVG path data ("M0 0 L1 1 Z"): the text is read into a graphics path.
#pragma once

#include <cstddef>

#include "foundation/api.h"
#include "graphics/path.h"

// A new path from the instructions; false, with an error pending, when the text is not path
// data.
[[nodiscard]] bool RyCanvasPathMakeWithInstructionsAsString(RyStringRef instructions,
                                                            RyGPathRef &r_path);
// The same reader over bytes (ASCII path data), adding to a mutable path; false at the first
// mistake, with the path holding what was read before it.
[[nodiscard]] bool RyCanvasPathReadInstructions(const char *bytes, size_t length, RyGPathRef path);
