// The boxes of the median cut, for the palette builder and for tests that check each entry
// against the pixels of its box.
#pragma once

#include <vector>

#include "controls/image/indexed_bitmap.h"

// The colour-space bounds of one finished box and its colour, in palette order.
struct RyMedianCutBox
{
    uint8_t low[3];
    uint8_t high[3];
    RyColor color;
};

// The boxes of an n-colour cut; none when the picture has n distinct colours or fewer. May
// throw std::bad_alloc.
std::vector<RyMedianCutBox> RyBitmapMedianCut(const RyBitmap *bitmap, uint32_t n);
