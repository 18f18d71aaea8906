// What the engine reads from other clients' properties on the X server: the DPI the resource
// database gives, and the work area of the desktop. Both are outside input, of any length and
// content, and are read with bounds.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/interface/screen_types.h"

// The value of "Xft.dpi" in the resource text (RESOURCE_MANAGER as xrdb writes it: one
// "name:\tvalue" a line); false when absent, not a number, or outside 48 to 480.
bool RyX11ResourceDpi(std::string_view resources, uint32_t &r_dpi);

// The work area of the desktop given from _NET_WORKAREA: format-32 items (x, y, width, height
// for each desktop), widened to the item size given; false when the property holds no whole
// rectangle for that desktop or an empty one.
bool RyX11WorkArea(const uint8_t *data, size_t bytes, uint32_t format, size_t item_size,
                   uint32_t desktop, RyRectangle &r_area);
