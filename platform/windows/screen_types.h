// The engine's integer point, rectangle and 16-bit colour, spoken by the screen, the script
// language and every control.
#pragma once

#include <cstdint>

struct RyPoint
{
    int16_t x;
    int16_t y;
};

// The geometry of objects and of redraw requests.
struct RyRectangle
{
    int16_t x;
    int16_t y;
    uint16_t width;
    uint16_t height;
};

// Three 16-bit components; an 8-bit channel v is stored as v × 257.
struct RyColor
{
    uint16_t red;
    uint16_t green;
    uint16_t blue;
};
