// The drawing interface every object draws through. Controls, cards and stacks never see the
// graphics library: they ask a context to save and restore its state, clip, pick an ink and a
// colour, and fill or stroke integer shapes. The graphics-library implementation, the printing
// contexts and the snapshot context implement it; this holds the operations drawing code uses.
#pragma once

#include <cstdint>

#include "platform/windows/screen_types.h"

class RyContext
{
  public:
    RyContext() = default;
    RyContext(const RyContext &) = delete;
    RyContext &operator=(const RyContext &) = delete;
    virtual ~RyContext() = default;

    virtual void Save() = 0;
    virtual void Restore() = 0;
    // Intersects the clip with the rectangle.
    virtual void ClipToRect(const RyRectangle &rect) = 0;
    // 0 to 255, 255 opaque.
    virtual void SetOpacity(uint8_t opacity) = 0;
    virtual void SetInk(uint32_t ink) = 0;
    virtual void SetForeground(const RyColor &color) = 0;
    virtual void FillRect(const RyRectangle &rect) = 0;
    virtual void FillPolygon(const RyPoint *points, uint32_t count) = 0;
    // An open polyline through the points; two points make one line.
    virtual void DrawLines(const RyPoint *points, uint32_t count) = 0;

    // The screen's fixed colours.
    static RyColor GetBlack() { return {0, 0, 0}; }
    static RyColor GetWhite() { return {0xFFFF, 0xFFFF, 0xFFFF}; }
    static RyColor GetGray() { return {0x8080, 0x8080, 0x8080}; }
    static RyColor GetLightGray() { return {0xC0C0, 0xC0C0, 0xC0C0}; }
};

// The ink that copies the source.
constexpr uint32_t kRyInkSrcCopy = 3;
