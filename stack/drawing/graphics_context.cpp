// The drawing interface over the graphics library. Colours are 16-bit components; strokes of
// width 0 are one-pixel hairlines through pixel centres, and a rectangle's outline is drawn
// inside it.
#include "stack/drawing/graphics_context.h"

#include "foundation/strings/strings.h"
#include "objects/appearance/font_cache.h"

namespace
{

float Unit(uint16_t component)
{
    return float(component) / 65535.0f;
}

RyGRectangle ToG(const RyRectangle &rect)
{
    return {float(rect.x), float(rect.y), float(rect.width), float(rect.height)};
}

} // namespace

RyGraphicsContext::RyGraphicsContext(RyGContextRef context, uint32_t depth)
    : m_context(RyGContextRetain(context)), m_depth(depth)
{
    RyGContextSetShouldAntialias(m_context, false);
}

RyGraphicsContext::~RyGraphicsContext()
{
    RyGContextRelease(m_context);
}

void RyGraphicsContext::Save()
{
    RyGContextSave(m_context);
}

void RyGraphicsContext::Restore()
{
    RyGContextRestore(m_context);
}

void RyGraphicsContext::ClipToRect(const RyRectangle &rect)
{
    RyGContextClipToRect(m_context, ToG(rect));
}

void RyGraphicsContext::SetOpacity(uint8_t opacity)
{
    RyGContextSetOpacity(m_context, float(opacity) / 255.0f);
}

// Inks beyond copying belong to the compositor; everything here draws as a copy.
void RyGraphicsContext::SetInk(uint32_t) {}

void RyGraphicsContext::SetForeground(const RyColor &color)
{
    m_foreground = color;
    RyGContextSetFillRGBAColor(m_context, Unit(color.red), Unit(color.green), Unit(color.blue), 1);
    RyGContextSetStrokeRGBAColor(m_context, Unit(color.red), Unit(color.green), Unit(color.blue),
                                 1);
}

void RyGraphicsContext::FillRect(const RyRectangle &rect)
{
    RyGContextBeginPath(m_context);
    RyGContextAddRectangle(m_context, ToG(rect));
    RyGContextFill(m_context);
}

void RyGraphicsContext::FillPolygon(const RyPoint *points, uint32_t count)
{
    if (count < 3) return;
    RyGContextBeginPath(m_context);
    RyGContextMoveTo(m_context, {float(points[0].x), float(points[0].y)});
    for (uint32_t i = 1; i < count; i++)
        RyGContextLineTo(m_context, {float(points[i].x), float(points[i].y)});
    RyGContextCloseSubpath(m_context);
    RyGContextFill(m_context);
}

void RyGraphicsContext::DrawLines(const RyPoint *points, uint32_t count)
{
    if (count < 2) return;
    ApplyStroke();
    RyGContextBeginPath(m_context);
    RyGContextMoveTo(m_context, {points[0].x + 0.5f, points[0].y + 0.5f});
    for (uint32_t i = 1; i < count; i++)
        RyGContextLineTo(m_context, {points[i].x + 0.5f, points[i].y + 0.5f});
    RyGContextStroke(m_context);
}

void RyGraphicsContext::DrawText(float x, int16_t y, RyStringRef string, RyFont *font, bool box,
                                 bool right_to_left, bool opaque_box)
{
    DrawTextSubstring(x, y, string, {0, RyStringGetLength(string)}, font, box, right_to_left,
                      opaque_box);
}

void RyGraphicsContext::DrawTextSubstring(float x, int16_t y, RyStringRef string, RyRange range,
                                          RyFont *font, bool box, bool right_to_left, bool)
{
    if (box)
    {
        int32_t width = RyFontMeasureTextSubstringRounded(font, string, range,
                                                          RyGContextGetDeviceTransform(m_context));
        float ascent = RyFontGetAscent(font);
        RyGContextSave(m_context);
        RyGContextSetFillRGBAColor(m_context, Unit(m_background.red), Unit(m_background.green),
                                   Unit(m_background.blue), 1);
        RyGContextBeginPath(m_context);
        RyGContextAddRectangle(m_context,
                               {x, y - ascent, float(width), ascent + RyFontGetDescent(font)});
        RyGContextFill(m_context);
        RyGContextRestore(m_context);
    }
    RyFontDrawTextSubstring(font, m_context, string, range, {x, float(y)}, right_to_left, false);
}

void RyGraphicsContext::SetFillSolid()
{
    RyGContextSetFillPaintStyle(m_context, kRyGPaintStyleSolid);
    SetForeground(m_foreground);
}

// The image patterns are the compositor's; until it hands them over a pattern fills in the
// foreground.
void RyGraphicsContext::SetFillPattern(uint32_t, int16_t, int16_t)
{
    SetFillSolid();
}

void RyGraphicsContext::SetFillStippled()
{
    RyGContextSetFillPaintStyle(m_context, kRyGPaintStyleStippled);
}

void RyGraphicsContext::SetLineAttributes(uint16_t width, uint32_t style, uint32_t cap,
                                          uint32_t join)
{
    m_line_width = width;
    m_line_style = style;
    m_cap = cap;
    m_join = join;
}

void RyGraphicsContext::GetLineAttributes(uint16_t &r_width, uint32_t &r_style, uint32_t &r_cap,
                                          uint32_t &r_join) const
{
    r_width = m_line_width;
    r_style = m_line_style;
    r_cap = m_cap;
    r_join = m_join;
}

void RyGraphicsContext::SetMiterLimit(float limit)
{
    m_miter_limit = limit;
}

void RyGraphicsContext::SetDashes(uint16_t offset, const uint8_t *dashes, uint32_t count)
{
    m_dash_offset = offset;
    m_dash_count = count < 8 ? count : 8;
    for (uint32_t i = 0; i < m_dash_count; i++)
        m_dashes[i] = dashes[i];
}

void RyGraphicsContext::ApplyStroke()
{
    RyGContextSetStrokeWidth(m_context, m_line_width == 0 ? 1.0f : float(m_line_width));
    RyGContextSetStrokeCapStyle(m_context, RyGCapStyle(m_cap));
    RyGContextSetStrokeJoinStyle(m_context, RyGJoinStyle(m_join));
    RyGContextSetStrokeMiterLimit(m_context, m_miter_limit);
    if (m_line_style == 1 && m_dash_count != 0)
        RyGContextSetStrokeDashes(m_context, float(m_dash_offset), m_dashes, m_dash_count);
    else
        RyGContextSetStrokeDashes(m_context, 0, nullptr, 0);
}

void RyGraphicsContext::StrokeRect(const RyRectangle &rect)
{
    float width = m_line_width == 0 ? 1.0f : float(m_line_width);
    float half = width / 2;
    if (rect.width < width || rect.height < width) return;
    ApplyStroke();
    RyGContextBeginPath(m_context);
    RyGContextAddRectangle(m_context,
                           {rect.x + half, rect.y + half, rect.width - width, rect.height - width});
    RyGContextStroke(m_context);
}
