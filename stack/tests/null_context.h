// A drawing context that draws nothing: the base of the test contexts that write down or keep
// only the operations their tests look at.
#pragma once

#include "stack/drawing/context.h"

// Settings that have a getter here (ink, opacity, line attributes, miter limit) are kept and read
// back as set, so code that reads a value, changes it and puts it back works as usual. The fill
// style is the exception: its setter drops what it is given. A test context overrides just the
// calls it wants to see.
class NullContext : public RyContext
{
  public:
    // True lets a caller that stops on a failed Begin go on to its drawing calls, which are what
    // the derived contexts watch.
    bool Begin(bool) override { return true; }
    bool BeginWithEffects(const RyBitmapEffects &, const RyRectangle &) override { return true; }
    void End() override {}
    // Code that chooses by context type takes its screen path.
    uint32_t GetType() const override { return kRyContextTypeScreen; }
    bool ChangeOpaque(bool) override { return true; }
    // Save and Restore keep no stack: an ink or line width set between them is still in force
    // afterwards.
    void Save() override {}
    void Restore() override {}
    void ClipToRect(const RyRectangle &) override {}
    void SetClipToDeviceRect(const RyRectangle &) override {}
    // An empty rectangle, whatever clip was set. A test of code that skips what lies outside the
    // clip has to override this.
    RyRectangle GetClipBounds() const override { return {0, 0, 0, 0}; }
    void ClearClip() override {}
    void SetOrigin(int16_t, int16_t) override {}
    void ClearOrigin() override {}
    void SetQuality(uint32_t) override {}
    void SetInk(uint8_t ink) override { m_ink = ink; }
    uint8_t GetInk() const override { return m_ink; }
    void SetOpacity(uint8_t opacity) override { m_opacity = opacity; }
    uint8_t GetOpacity() const override { return m_opacity; }
    void SetForeground(const RyColor &) override {}
    void SetBackground(const RyColor &) override {}
    void SetDashes(uint16_t, const uint8_t *, uint16_t) override {}
    void SetFillStyle(uint16_t, RyPattern *, int16_t, int16_t) override {}
    // Gives the same answer whatever SetFillStyle was given, but writes all four outputs, so the
    // caller has defined values to pass back later.
    void GetFillStyle(uint16_t &r_style, RyPattern *&r_pattern, int16_t &r_x,
                      int16_t &r_y) const override
    {
        r_style = 0, r_pattern = nullptr, r_x = 0, r_y = 0;
    }
    void SetLineAttributes(uint16_t width, uint16_t style, uint16_t cap, uint16_t join) override
    {
        m_width = width, m_style = style, m_cap = cap, m_join = join;
    }
    void GetLineAttributes(uint16_t &r_width, uint16_t &r_style, uint16_t &r_cap,
                           uint16_t &r_join) const override
    {
        r_width = m_width, r_style = m_style, r_cap = m_cap, r_join = m_join;
    }
    void SetMiterLimit(double limit) override { m_limit = limit; }
    double GetMiterLimit() const override { return m_limit; }
    void SetGradientFill(const RyGradientFill *) override {}
    void DrawLine(int16_t, int16_t, int16_t, int16_t) override {}
    void DrawLines(const RyPoint *, uint16_t, bool) override {}
    void DrawSegments(const RyPoint *, uint16_t) override {}
    void DrawText(float, int16_t, RyStringRef, RyFont *, bool, bool, bool, bool) override {}
    void DrawTextSubstring(float, int16_t, RyStringRef, RyRange, RyFont *, bool, bool, bool,
                           bool) override
    {
    }
    void DrawRect(const RyRectangle &, bool) override {}
    void FillRect(const RyRectangle &, bool) override {}
    void FillRects(const RyRectangle *, uint32_t) override {}
    void FillPolygon(const RyPoint *, uint16_t) override {}
    void DrawRoundRect(const RyRectangle &, uint16_t, bool) override {}
    void FillRoundRect(const RyRectangle &, uint16_t, bool) override {}
    void DrawArc(const RyRectangle &, uint16_t, uint16_t, bool) override {}
    void DrawSegment(const RyRectangle &, uint16_t, uint16_t, bool) override {}
    void FillSegment(const RyRectangle &, uint16_t, uint16_t, bool) override {}
    void DrawPath(const RyPath *) override {}
    void FillPath(const RyPath *, bool) override {}
    void DrawPicture(const uint8_t *, uint32_t, bool, const RyRectangle &,
                     const RyRectangle &) override
    {
    }
    void DrawImage(const RyImageDescriptor &, int16_t, int16_t, uint16_t, uint16_t, int16_t,
                   int16_t) override
    {
    }
    void DrawLink(RyStringRef, const RyRectangle &) override {}
    void ApplyWindowShape(const uint8_t *, uint32_t, uint32_t) override {}
    // False reports that no theme part was drawn.
    bool DrawTheme(uint32_t, const RyThemeDrawInfo &) override { return false; }
    // The reference is left unwritten, so a caller may use its pointer only after a true result.
    bool LockGraphicsContext(RyGContext *&) override { return false; }
    void UnlockGraphicsContext(RyGContext *) override {}
    // The identity: one user unit is one device pixel, with no shift.
    RyGAffineTransform GetDeviceTransform() const override { return {1, 0, 0, 1, 0, 0}; }
    uint32_t GetDepth() const override { return 32; }

  private:
    // Ink and opacity read as 0 until something sets them, so the starting opacity is not the
    // opaque value.
    uint8_t m_ink = 0, m_opacity = 0;
    uint16_t m_width = 0, m_style = 0, m_cap = kRyCapButt, m_join = kRyJoinBevel;
    double m_limit = 0;
};
