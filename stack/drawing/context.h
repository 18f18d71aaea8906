// The drawing interface every object draws through. Controls, cards and stacks never see the
// graphics library: they speak the engine's own units (16-bit rectangles and points, 16-bit
// colours, ink numbers, opacities of 0 to 255, line attributes in the engine's numbering) and
// the context turns them into library calls. The graphics-library implementation, the printing
// contexts and the snapshot context implement it.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "graphics/geometry.h"
#include "platform/interface/screen_types.h"

struct RyFont;
struct RyBitmapEffects;
struct RyPattern;
struct RyGContext;
struct RyThemeDrawInfo;
struct RyGradientFill;
struct RyImageDescriptor;
class RyPath;

// What a context answers for GetType.
enum RyContextType : uint32_t
{
    kRyContextTypeScreen = 0,
    kRyContextTypeSnapshot = 1,
    kRyContextTypePrinting = 2,
};

// Fill styles of SetFillStyle.
enum RyFillStyle : uint16_t
{
    kRyFillSolid = 0,
    kRyFillTiled = 1,
    kRyFillStippled = 2,
    kRyFillOpaqueStippled = 3,
};

// Line styles, caps and joins in the engine's numbering.
enum RyLineStyle : uint16_t
{
    kRyLineSolid = 0,
    kRyLineOnOffDash = 1,
    kRyLineDoubleDash = 2,
};
enum RyCapStyle : uint16_t
{
    kRyCapButt = 1,
    kRyCapRound = 2,
    kRyCapProjecting = 3,
};
enum RyJoinStyle : uint16_t
{
    kRyJoinMiter = 0,
    kRyJoinRound = 1,
    kRyJoinBevel = 2,
};

class RyContext
{
  public:
    RyContext() = default;
    RyContext(const RyContext &) = delete;
    RyContext &operator=(const RyContext &) = delete;
    virtual ~RyContext() = default;

    // A transparency layer, opened when forced or when the opacity or ink need one.
    virtual bool Begin(bool force) = 0;
    // A layer whose End draws the effects around the shape's bounds.
    virtual bool BeginWithEffects(const RyBitmapEffects &effects, const RyRectangle &shape) = 0;
    virtual void End() = 0;
    virtual uint32_t GetType() const = 0;
    // Answers the previous value.
    virtual bool ChangeOpaque(bool opaque) = 0;

    virtual void Save() = 0;
    virtual void Restore() = 0;
    // Intersects the clip with the rectangle.
    virtual void ClipToRect(const RyRectangle &rect) = 0;
    // Text drawn from now on, until the restore, shows only inside the rectangle, for a caller
    // that draws nothing else outside it. A context without a cheaper way clips everything.
    virtual void ClipTextToRect(const RyRectangle &rect) { ClipToRect(rect); }
    // Replaces the clip with the rectangle widened to whole device pixels.
    virtual void SetClipToDeviceRect(const RyRectangle &rect) = 0;
    virtual RyRectangle GetClipBounds() const = 0;
    virtual void ClearClip() = 0;
    virtual void SetOrigin(int16_t x, int16_t y) = 0;
    virtual void ClearOrigin() = 0;
    // 0 normal, 1 smooth.
    virtual void SetQuality(uint32_t quality) = 0;

    virtual void SetInk(uint8_t ink) = 0;
    virtual uint8_t GetInk() const = 0;
    // 0 to 255, 255 opaque.
    virtual void SetOpacity(uint8_t opacity) = 0;
    virtual uint8_t GetOpacity() const = 0;
    virtual void SetForeground(const RyColor &color) = 0;
    // What the box behind a text is filled with.
    virtual void SetBackground(const RyColor &color) = 0;
    // Dash lengths in pixels, starting the offset into the pattern; used while the line style
    // dashes.
    virtual void SetDashes(uint16_t offset, const uint8_t *lengths, uint16_t count) = 0;
    // A RyFillStyle; a tiled fill paints the pattern with its top-left at the origin.
    virtual void SetFillStyle(uint16_t style, RyPattern *pattern, int16_t origin_x,
                              int16_t origin_y) = 0;
    virtual void GetFillStyle(uint16_t &r_style, RyPattern *&r_pattern, int16_t &r_origin_x,
                              int16_t &r_origin_y) const = 0;
    // Width 0 is a hairline; the style, cap and join are RyLineStyle, RyCapStyle, RyJoinStyle.
    virtual void SetLineAttributes(uint16_t width, uint16_t style, uint16_t cap, uint16_t join) = 0;
    virtual void GetLineAttributes(uint16_t &r_width, uint16_t &r_style, uint16_t &r_cap,
                                   uint16_t &r_join) const = 0;
    virtual void SetMiterLimit(double limit) = 0;
    virtual double GetMiterLimit() const = 0;
    // Null leaves the paint as it is.
    virtual void SetGradientFill(const RyGradientFill *gradient) = 0;

    virtual void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) = 0;
    // A polyline through the points (a closed one with closed); one point paints a dot.
    virtual void DrawLines(const RyPoint *points, uint16_t count, bool closed) = 0;
    // Separate lines, each a pair of points.
    virtual void DrawSegments(const RyPoint *points, uint16_t count) = 0;
    // Separate lines through pixel centres, as DrawLine draws them, each a pair of points. A
    // context may paint them as one shape, so a pixel two of them touch is painted once: callers
    // keep lines that come within a pixel of each other in separate calls.
    virtual void DrawCentredSegments(const RyPoint *points, uint16_t count)
    {
        for (uint16_t i = 0; i < count; i++)
            DrawLine(points[2 * i].x, points[2 * i].y, points[2 * i + 1].x, points[2 * i + 1].y);
    }
    // Text in the font and the foreground colour from x along the baseline y: the whole string,
    // or a range of its code units. With box the text's box (its width by the font's ascent and
    // descent) is filled in the background colour first. Segmented, long text goes to the
    // library in the font cache's short pieces, whose widths it keeps (field text); otherwise
    // in one piece. Right-to-left text ends at x plus its width. opaque_box tells that what
    // lies behind the text is opaque.
    virtual void DrawText(float x, int16_t y, RyStringRef string, RyFont *font, bool box,
                          bool segmented, bool right_to_left, bool opaque_box) = 0;
    virtual void DrawTextSubstring(float x, int16_t y, RyStringRef string, RyRange range,
                                   RyFont *font, bool box, bool segmented, bool right_to_left,
                                   bool opaque_box) = 0;
    // The rectangle's outline; with inside the stroke lies within it.
    virtual void DrawRect(const RyRectangle &rect, bool inside) = 0;
    // With adjust the rectangle shrinks by half the line width, to meet a stroke of it.
    virtual void FillRect(const RyRectangle &rect, bool adjust) = 0;
    virtual void FillRects(const RyRectangle *rects, uint32_t count) = 0;
    virtual void FillPolygon(const RyPoint *points, uint16_t count) = 0;
    virtual void DrawRoundRect(const RyRectangle &rect, uint16_t corner, bool inside) = 0;
    virtual void FillRoundRect(const RyRectangle &rect, uint16_t corner, bool adjust) = 0;
    // Angles in whole degrees, counter-clockwise from three o'clock.
    virtual void DrawArc(const RyRectangle &rect, uint16_t start, uint16_t angle, bool inside) = 0;
    virtual void DrawSegment(const RyRectangle &rect, uint16_t start, uint16_t angle,
                             bool inside) = 0;
    virtual void FillSegment(const RyRectangle &rect, uint16_t start, uint16_t angle,
                             bool adjust) = 0;
    virtual void DrawPath(const RyPath *path) = 0;
    virtual void FillPath(const RyPath *path, bool even_odd) = 0;
    virtual void DrawPicture(const uint8_t *data, uint32_t length, bool copy,
                             const RyRectangle &destination, const RyRectangle &source) = 0;
    virtual void DrawImage(const RyImageDescriptor &image, int16_t source_x, int16_t source_y,
                           uint16_t width, uint16_t height, int16_t destination_x,
                           int16_t destination_y) = 0;
    virtual void DrawLink(RyStringRef link, const RyRectangle &rect) = 0;
    virtual void ApplyWindowShape(const uint8_t *mask, uint32_t width, uint32_t height) = 0;
    // A native-theme element; false when the theme does not draw it.
    virtual bool DrawTheme(uint32_t type, const RyThemeDrawInfo &info) = 0;
    // The graphics context itself, for drawing the interface cannot express; every lock is
    // matched by an unlock, which puts its state back.
    virtual bool LockGraphicsContext(RyGContext *&r_context) = 0;
    virtual void UnlockGraphicsContext(RyGContext *context) = 0;
    virtual RyGAffineTransform GetDeviceTransform() const = 0;
    // Bits per pixel: 1 for a monochrome context.
    virtual uint32_t GetDepth() const = 0;

    // The screen's fixed colours.
    static RyColor GetBlack() { return {0, 0, 0}; }
    static RyColor GetWhite() { return {0xFFFF, 0xFFFF, 0xFFFF}; }
    static RyColor GetGray() { return {0x8080, 0x8080, 0x8080}; }
    static RyColor GetLightGray() { return {0xC0C0, 0xC0C0, 0xC0C0}; }
};

// The ink that copies the source, and the one that lays it over what is there.
constexpr uint8_t kRyInkSrcCopy = 3;
constexpr uint8_t kRyInkBlendSrcOver = 29;
