// Engine regions as the lists of 16-bit rectangles a window system takes for clips, damage and
// window outlines, and back. The engine's rectangle is the window system's: x and y 16-bit
// signed, width and height 16-bit unsigned.
#pragma once

#include <cstdint>

#include "graphics/region.h"
#include "platform/interface/screen_types.h"

// The region's rectangle held to the 16-bit fields: x and y to -32768 … 32767, width and height to
// at most 65535.
RyRectangle RyRegionSaturateRect(RyGIntegerRectangle rect);
// The region's rectangles in its band order, each saturated; r_rectangles (freed with
// RyMemoryDeleteArray) is null for an empty or missing region. False, with the out-of-memory error
// pending, when the list cannot be made.
[[nodiscard]] bool RyRegionToRectangles(RyGRegionRef region, RyRectangle *&r_rectangles,
                                        uint32_t &r_count);
// A new region covering the rectangles; empty ones add nothing.
[[nodiscard]] bool RyRegionFromRectangles(const RyRectangle *rectangles, uint32_t count,
                                          RyGRegionRef &r_region);
