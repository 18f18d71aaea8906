// The named-colour table of the screen's colour parsing. Its rows have a name of their own: the
// object model's RyNamedColor is a colour value, and one program may hold one class of a name.
#pragma once

#include <cstdint>

struct RyColorNameRow
{
    const char *name;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

constexpr uint32_t kRyNamedColorCount = 552;
extern const RyColorNameRow kRyNamedColors[kRyNamedColorCount];
