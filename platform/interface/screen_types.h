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

// How the screen and the stacks name a window: a window (kind 0) or an off-screen bitmap, with
// the platform's handle of it.
struct RyPlatformWindow
{
    uint32_t kind;
    void *handle;
};

// One display in logical screen coordinates; index 0 is the main display. The working area is
// the viewport less task bars.
struct RyDisplayInfo
{
    uint32_t index;
    RyRectangle viewport;
    RyRectangle working_area;
    float pixel_scale;
};
