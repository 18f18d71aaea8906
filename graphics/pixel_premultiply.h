// The one premultiplication of a 32-bit pixel, shared by the graphics library's rasters and by
// the engine's bitmaps so that both give the same bytes.
#pragma once

#include <cstdint>

// Alpha 0 gives 0 and alpha 255 keeps the pixel; otherwise each channel c becomes
// (t + (t >> 8)) >> 8 with t = c·a + 128, red and blue computed together in one word.
// The same without a branch, the pixel's colour taking the alpha given: alpha 0 gives 0 and 255
// keeps the colour by the arithmetic alone, so a loop of it can take several pixels a step.
inline uint32_t RyGPixelPremultiplyWithAlpha(uint32_t pixel, uint32_t a)
{
    uint32_t rb = (pixel & 0x00FF00FF) * a + 0x00800080;
    rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    uint32_t g = (pixel & 0x0000FF00) * a + 0x00008000;
    g = ((g + ((g >> 8) & 0x0000FF00)) >> 8) & 0x0000FF00;
    return (a << 24) | rb | g;
}

inline uint32_t RyGPixelPremultiply(uint32_t pixel)
{
    uint32_t a = pixel >> 24;
    if (a == 0) return 0;
    if (a == 255) return pixel;
    return RyGPixelPremultiplyWithAlpha(pixel, a);
}
