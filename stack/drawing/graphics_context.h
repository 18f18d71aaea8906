// A drawing context over a graphics-library context: the shapes controls draw land in its
// pixels without antialiasing, so each integer rectangle covers exactly its pixels.
#pragma once

#include <cstdint>

#include "graphics/context.h"
#include "stack/drawing/context.h"

class RyGraphicsContext : public RyContext
{
  public:
    // Takes a reference of its own; depth 1 makes the context monochrome.
    explicit RyGraphicsContext(RyGContextRef context, uint32_t depth = 32);
    ~RyGraphicsContext() override;

    void Save() override;
    void Restore() override;
    void ClipToRect(const RyRectangle &rect) override;
    void SetOpacity(uint8_t opacity) override;
    void SetInk(uint32_t ink) override;
    void SetForeground(const RyColor &color) override;
    void SetBackground(const RyColor &color) override { m_background = color; }
    void FillRect(const RyRectangle &rect) override;
    void FillPolygon(const RyPoint *points, uint32_t count) override;
    void DrawLines(const RyPoint *points, uint32_t count) override;
    void DrawText(float x, int16_t y, RyStringRef string, RyFont *font, bool box,
                  bool right_to_left, bool opaque_box) override;
    // The library tells from its own layers whether what lies behind the text is opaque, so
    // opaque_box asks nothing more of it.
    void DrawTextSubstring(float x, int16_t y, RyStringRef string, RyRange range, RyFont *font,
                           bool box, bool right_to_left, bool opaque_box) override;
    uint32_t GetDepth() const override { return m_depth; }
    void SetFillSolid() override;
    void SetFillPattern(uint32_t image_id, int16_t origin_x, int16_t origin_y) override;
    void SetFillStippled() override;
    void SetLineAttributes(uint16_t width, uint32_t style, uint32_t cap, uint32_t join) override;
    void GetLineAttributes(uint16_t &r_width, uint32_t &r_style, uint32_t &r_cap,
                           uint32_t &r_join) const override;
    void SetMiterLimit(float limit) override;
    float GetMiterLimit() const override { return m_miter_limit; }
    void SetDashes(uint16_t offset, const uint8_t *dashes, uint32_t count) override;
    void StrokeRect(const RyRectangle &rect) override;

  private:
    void ApplyStroke();

    RyGContextRef m_context;
    uint32_t m_depth;
    RyColor m_foreground = {0, 0, 0};
    RyColor m_background = GetBlack();
    uint16_t m_line_width = 0;
    uint32_t m_line_style = 0, m_cap = 0, m_join = 0;
    float m_miter_limit = 10;
    uint16_t m_dash_offset = 0;
    float m_dashes[8] = {};
    uint32_t m_dash_count = 0;
};
