// A drawing context over a graphics-library context. It keeps the engine-side values the engine
// reads back (ink, opacity, fill style and pattern, line attributes, dashes, miter limit,
// background colour), turns each call into library calls, and adds the engine's pixel
// conventions: strokes through pixel centres, half-width insets, a quarter-pixel offset for
// polygons, and arcs built in half-pixel integer units.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/context.h"
#include "stack/drawing/context.h"

class RyGraphicsContext : public RyContext
{
  public:
    // Takes a reference of its own; depth 1 makes the context monochrome.
    explicit RyGraphicsContext(RyGContextRef context, uint32_t depth = 32);
    // A new bitmap of its own.
    RyGraphicsContext(uint32_t width, uint32_t height, bool alpha);
    // The caller's 32-bit pixels, which must outlive the context.
    RyGraphicsContext(uint32_t width, uint32_t height, bool alpha, void *pixels, uint32_t stride);
    ~RyGraphicsContext() override;

    bool Begin(bool force) override;
    bool BeginWithEffects(const RyBitmapEffects &effects, const RyRectangle &shape) override;
    void End() override;
    uint32_t GetType() const override { return kRyContextTypeScreen; }
    bool ChangeOpaque(bool) override { return true; }

    void Save() override;
    void Restore() override;
    void ClipToRect(const RyRectangle &rect) override;
    void ClipTextToRect(const RyRectangle &rect) override;
    void SetClipToDeviceRect(const RyRectangle &rect) override;
    RyRectangle GetClipBounds() const override;
    // The clip is the library's state: Restore is what widens it again.
    void ClearClip() override {}
    void SetOrigin(int16_t x, int16_t y) override;
    void ClearOrigin() override;
    void SetQuality(uint32_t quality) override;

    void SetInk(uint8_t ink) override;
    uint8_t GetInk() const override { return m_ink; }
    void SetOpacity(uint8_t opacity) override;
    uint8_t GetOpacity() const override { return m_opacity; }
    void SetForeground(const RyColor &color) override;
    void SetBackground(const RyColor &color) override { m_background = color; }
    void SetDashes(uint16_t offset, const uint8_t *lengths, uint16_t count) override;
    void SetFillStyle(uint16_t style, RyPattern *pattern, int16_t origin_x,
                      int16_t origin_y) override;
    void GetFillStyle(uint16_t &r_style, RyPattern *&r_pattern, int16_t &r_origin_x,
                      int16_t &r_origin_y) const override;
    void SetLineAttributes(uint16_t width, uint16_t style, uint16_t cap, uint16_t join) override;
    void GetLineAttributes(uint16_t &r_width, uint16_t &r_style, uint16_t &r_cap,
                           uint16_t &r_join) const override;
    void SetMiterLimit(double limit) override;
    double GetMiterLimit() const override { return m_miter_limit; }
    void SetGradientFill(const RyGradientFill *gradient) override;

    void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) override;
    void DrawLines(const RyPoint *points, uint16_t count, bool closed) override;
    void DrawSegments(const RyPoint *points, uint16_t count) override;
    // One path of all the segments, stroked once.
    void DrawCentredSegments(const RyPoint *points, uint16_t count) override;
    void DrawText(float x, int16_t y, RyStringRef string, RyFont *font, bool box, bool segmented,
                  bool right_to_left, bool opaque_box) override;
    // The library tells from its own layers whether what lies behind the text is opaque, so
    // opaque_box asks nothing more of it.
    void DrawTextSubstring(float x, int16_t y, RyStringRef string, RyRange range, RyFont *font,
                           bool box, bool segmented, bool right_to_left, bool opaque_box) override;
    void DrawRect(const RyRectangle &rect, bool inside) override;
    void FillRect(const RyRectangle &rect, bool adjust) override;
    void FillRects(const RyRectangle *rects, uint32_t count) override;
    void FillPolygon(const RyPoint *points, uint16_t count) override;
    void DrawRoundRect(const RyRectangle &rect, uint16_t corner, bool inside) override;
    void FillRoundRect(const RyRectangle &rect, uint16_t corner, bool adjust) override;
    void DrawArc(const RyRectangle &rect, uint16_t start, uint16_t angle, bool inside) override;
    void DrawSegment(const RyRectangle &rect, uint16_t start, uint16_t angle, bool inside) override;
    void FillSegment(const RyRectangle &rect, uint16_t start, uint16_t angle, bool adjust) override;
    void DrawPath(const RyPath *path) override;
    void FillPath(const RyPath *path, bool even_odd) override;
    // Pictures, links and window shapes mean something only to printing and window contexts.
    void DrawPicture(const uint8_t *, uint32_t, bool, const RyRectangle &,
                     const RyRectangle &) override
    {
    }
    void DrawImage(const RyImageDescriptor &image, int16_t source_x, int16_t source_y,
                   uint16_t width, uint16_t height, int16_t destination_x,
                   int16_t destination_y) override;
    void DrawLink(RyStringRef, const RyRectangle &) override {}
    void ApplyWindowShape(const uint8_t *, uint32_t, uint32_t) override {}
    bool DrawTheme(uint32_t type, const RyThemeDrawInfo &info) override;
    bool LockGraphicsContext(RyGContext *&r_context) override;
    void UnlockGraphicsContext(RyGContext *context) override;
    RyGAffineTransform GetDeviceTransform() const override;
    uint32_t GetDepth() const override { return m_depth; }

  private:
    void Initialize();
    // The inset of a stroked shape: half the width inside, none outside, half a pixel for a
    // hairline.
    RyGRectangle StrokeInset(const RyRectangle &rect, bool inside) const;
    RyGRectangle FillInset(const RyRectangle &rect, bool adjust) const;
    void AddArc(const RyGRectangle &rect, uint16_t start, uint16_t angle, bool segment);

    RyGContextRef m_context = nullptr;
    uint32_t m_depth = 32;
    RyColor m_background = GetBlack();
    uint8_t m_ink = 0;
    uint8_t m_opacity = 0;
    int16_t m_pattern_origin_x = 0;
    int16_t m_pattern_origin_y = 0;
    RyPattern *m_pattern = nullptr;
    uint16_t m_fill_style = kRyFillSolid;
    uint16_t m_line_width = 0;
    uint16_t m_line_style = kRyLineSolid;
    uint16_t m_cap_style = kRyCapButt;
    uint16_t m_join_style = kRyJoinBevel;
    double m_miter_limit = 0;
    float m_dash_offset = 0;
    std::vector<float> m_dashes;
    bool m_antialias_forced = false;
};

// The library blend mode an ink draws with.
RyGBlendMode RyContextInkBlendMode(uint32_t ink);
