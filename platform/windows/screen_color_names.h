// The named-colour table of the screen's colour parsing.
#pragma once

#include <cstdint>

struct RyNamedColor
{
    const char *name;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

constexpr uint32_t kRyNamedColorCount = 552;
extern const RyNamedColor kRyNamedColors[kRyNamedColorCount];
