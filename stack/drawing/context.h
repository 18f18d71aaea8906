// The drawing interface every object draws through. Controls, cards and stacks never see the
// graphics library: they ask a context to save and restore its state, clip, pick an ink and a
// colour, and fill or stroke integer shapes. The graphics-library implementation, the printing
// contexts and the snapshot context implement it; this holds the operations drawing code uses.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "platform/interface/screen_types.h"

struct RyFont;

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
    // What the box behind a text is filled with.
    virtual void SetBackground(const RyColor &color) = 0;
    virtual void FillRect(const RyRectangle &rect) = 0;
    virtual void FillPolygon(const RyPoint *points, uint32_t count) = 0;
    // An open polyline through the points; two points make one line.
    virtual void DrawLines(const RyPoint *points, uint32_t count) = 0;
    // Text in the font and the foreground colour from x along the baseline y: the whole string,
    // or a range of its code units. With box the text's box (its width by the font's ascent and
    // descent) is filled in the background colour first. Right-to-left text ends at x plus its
    // width. opaque_box tells that what lies behind the text is opaque.
    virtual void DrawText(float x, int16_t y, RyStringRef string, RyFont *font, bool box,
                          bool right_to_left, bool opaque_box) = 0;
    virtual void DrawTextSubstring(float x, int16_t y, RyStringRef string, RyRange range,
                                   RyFont *font, bool box, bool right_to_left, bool opaque_box) = 0;

    // What borders, shadows and outlines draw with. A context that only records or prints the
    // shapes may leave these alone: the defaults draw solid hairlines in full colour.
    // Bits per pixel: 1 for a monochrome context.
    virtual uint32_t GetDepth() const { return 32; }
    // Fills solid, with an image pattern whose top-left lies at the origin, or stippled.
    virtual void SetFillSolid() {}
    virtual void SetFillPattern(uint32_t, int16_t, int16_t) {}
    virtual void SetFillStippled() {}
    // Lines: width 0 is a hairline; style 0 solid, 1 dashed; cap 0 butt, 1 round, 2 square;
    // join 0 bevel, 1 round, 2 mitre.
    virtual void SetLineAttributes(uint16_t, uint32_t, uint32_t, uint32_t) {}
    virtual void GetLineAttributes(uint16_t &r_width, uint32_t &r_style, uint32_t &r_cap,
                                   uint32_t &r_join) const
    {
        r_width = 0, r_style = 0, r_cap = 0, r_join = 0;
    }
    virtual void SetMiterLimit(float) {}
    virtual float GetMiterLimit() const { return 10; }
    // Dash lengths in pixels, starting the offset into the pattern.
    virtual void SetDashes(uint16_t, const uint8_t *, uint32_t) {}
    // The rectangle's outline, the stroke lying inside it.
    virtual void StrokeRect(const RyRectangle &) {}

    // The screen's fixed colours.
    static RyColor GetBlack() { return {0, 0, 0}; }
    static RyColor GetWhite() { return {0xFFFF, 0xFFFF, 0xFFFF}; }
    static RyColor GetGray() { return {0x8080, 0x8080, 0x8080}; }
    static RyColor GetLightGray() { return {0xC0C0, 0xC0C0, 0xC0C0}; }
};

// The ink that copies the source.
constexpr uint32_t kRyInkSrcCopy = 3;
