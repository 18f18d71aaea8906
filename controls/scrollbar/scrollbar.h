// The scrollbar control in its three styles: a plain scrollbar, a scale (a slider that may show
// its value) and a progress bar. It keeps a position inside a range that may run backwards,
// moves by lines and pages from the keys, the arrows and the trough (repeating while held),
// follows a dragged thumb, tells scripts of every move, and draws itself in the engine's own
// looks or through the native theme. Groups and fields embed it as their built-in scrollbars.
#pragma once

#include <cstdint>

#include "foundation/values/owned.h"
#include "platform/interface/native_theme.h"
#include "stack/control/scrollbar_control.h"

// Scrollbar bits of the object flags word.
enum : uint32_t
{
    kRyScrollbarFlagOrientationMask = 0x7,
    kRyScrollbarFlagHorizontal = 0x1,
    kRyScrollbarFlagValuesSaved = 0x4000,
    kRyScrollbarFlagScale = 0x8000,
    kRyScrollbarFlagCustomRange = 0x10000,
    kRyScrollbarFlagShowValue = 0x20000,
    kRyScrollbarFlagProgress = 0x40000,
};

// The part of a bar a press holds; engine-wide, as one scrollbar is pressed at a time.
enum RyScrollPart : uint32_t
{
    kRyScrollPartNone = 0,
    kRyScrollPartBeginning = 1,
    kRyScrollPartEnd = 2,
    kRyScrollPartLineDec = 3,
    kRyScrollPartLineInc = 4,
    kRyScrollPartPageDec = 5,
    kRyScrollPartPageInc = 6,
};

// The theme's widget types and the parts its requests carry. The parts are the theme's own
// numbers (RyWidgetPart), in both directions: what a request names is what the theme draws
// pressed or hot, and what its hit test answers is the piece it drew under the point, so the
// arrow at the start of the bar is the decrement arrow either way.
enum : uint32_t
{
    kRyThemeWidgetLittleArrows = 19,
    kRyThemeWidgetScrollbar = 24,
    kRyThemeWidgetProgressBar = 44,
    kRyThemeWidgetTrackBar = 49,
    kRyThemeScrollPartDecrementArrow = kRyWidgetPartStartArrow,
    kRyThemeScrollPartIncrementArrow = kRyWidgetPartEndArrow,
    kRyThemeScrollPartTrackBefore = kRyWidgetPartTrackBefore,
    kRyThemeScrollPartTrackAfter = kRyWidgetPartTrackAfter,
    kRyThemeScrollPartThumb = kRyWidgetPartThumb,
    kRyThemeScrollAttributeShowValue = 0x2000,
    kRyThemeScrollAttributeVertical = 0x4000,
};

// What a press holds and where a drag began, shared by every scrollbar.
extern RyScrollPart RyScrollbarPart;
extern double RyScrollbarDragAnchor;

class RyScrollbar : public RyScrollbarControl
{
  public:
    // 20 × 20, horizontal, traversable, the range 0 to 65535, the thumb at 0 and 8192 long, a
    // line 512 and a page 8192.
    RyScrollbar();
    ~RyScrollbar() override;

    double GetThumbPos() const override { return m_thumb_pos; }
    // No clamping and no messages; an open scrollbar redraws when it moved.
    void SetThumbPos(double position) override;
    // Sizes an embedded bar to its owner's content: the range starts at 0 and the page is the
    // thumb size; no messages, no redraw.
    void Configure(double position, double thumb_size, double line_increment, double end) override;
    void SetEmbedded(bool embedded) override { m_embedded = embedded; }
    bool IsEmbedded() const { return m_embedded; }

    // The one place where the position changes with notification: clamped into the range
    // (less the thumb for plain scrollbars), redrawn, the message sent with the formatted
    // value (and scrollbarDrag after it when passed or not handled), the owner told. A value
    // that is not finite changes nothing.
    void MoveThumb(double value, const char *message);
    double GetThumbSize() const { return m_thumb_size; }
    double GetLineIncrement() const { return m_line_increment; }
    double GetPageIncrement() const { return m_page_increment; }
    double GetStartValue() const { return m_start_value; }
    double GetEndValue() const { return m_end_value; }
    RyStringRef GetStartText() const;
    RyStringRef GetEndText() const;
    const int16_t (&GetNumberFormat() const)[3] { return m_number_format; }
    uint16_t GetBarThickness() const { return m_bar_thickness; }
    bool IsScale() const { return (GetFlags() & kRyScrollbarFlagScale) != 0; }
    bool IsProgress() const { return (GetFlags() & kRyScrollbarFlagProgress) != 0; }
    bool IsPlain() const { return !IsScale() && !IsProgress(); }
    bool IsHorizontal() const { return (GetFlags() & kRyScrollbarFlagHorizontal) != 0; }
    bool ShowsValue() const { return (GetFlags() & kRyScrollbarFlagShowValue) != 0; }
    bool IsDragging() const { return m_dragging; }

    // The property setters' stores (every one marks the values saved).
    // Thumb size, then re-clamped; the page becomes the thumb and the line a sixteenth of it.
    void SetThumbSize(double size);
    // Magnitudes stored with the range's sign: negative unless the range increases.
    void SetLineIncrement(double increment);
    void SetPageIncrement(double increment);
    // 0 scrollbar, 1 scale, 2 progress; only a scale keeps showValue.
    void SetStyle(uint32_t style);
    uint32_t GetStyle() const { return IsScale() ? 1 : IsProgress() ? 2 : 0; }
    void SetShowValue(bool show);
    // The three numbers of a number-format picture; a change marks the custom range.
    void SetNumberFormat(uint16_t width, uint16_t maximum, uint16_t minimum);
    // An end of the range from a script's text: empty resets the range, a number is stored and
    // kept as typed while the range is not the default one. False for a text that is not a
    // number, changing nothing.
    [[nodiscard]] bool SetRangeEnd(bool start, RyStringRef text);
    // Default range, no texts, no custom range.
    void ResetRange();
    // The border width, growing the rectangle across the bar so its inner area stays.
    void SetBorderWidth(uint8_t width);
    // Nothing to scroll, or disabled; never for Motif, scales and progress bars.
    bool IsInactive() const;
    // An embedded bar is drawn by its owner, so it asks the owner for its area.
    void Redraw();
    // The position as text in the number format; null when it cannot be made.
    [[nodiscard]] bool FormatPosition(RyStringRef &r_text) const;

    // Geometry shared by the drawing and the mouse (scrollbar_geometry.cpp).
    void ComputeBarThickness();
    RyRectangle GetBarRect() const;
    RyRectangle GetThumbRect(double value);
    uint32_t GetThemeWidgetType() const;
    // The object's explicit theme class, else slider, progress bar, spin arrows or scrollbar.
    uint32_t GetEffectiveThemeClass() const;
    using RyControl::GetThemeState;
    void GetThemeState(RyThemeDrawInfo &r_info) override;
    // The part under the mouse along the bar, moving the drag anchor to the mouse's value.
    RyScrollPart HitPart(int16_t x, int16_t y, bool shift);
    // The part of the bar under the point as the platform theme sees it (2 decrement arrow, 3
    // increment arrow, 4 and 5 the track before and after the thumb, 6 the thumb), 0 when no
    // platform theme draws the bar.
    uint32_t ThemeHitPart(int16_t x, int16_t y);

    uint32_t Open() override;
    void SetRect(const RyRectangle &rect) override;
    bool KeyDown(const char *text, uint32_t key) override;
    bool MouseMove(int16_t x, int16_t y) override;
    void MouseUnfocus() override;
    bool MouseDown(uint32_t button) override;
    bool MouseUp(uint32_t button, bool released_outside) override;
    bool MouseDoubleDown(uint32_t button) override;
    bool MouseDoubleUp(uint32_t button) override;
    void Timer(RyNameRef message, RyParameter *parameters) override;
    const RyPropertyTable *GetPropertyTable() const override;

    void Draw(RyContext &context, const RyRectangle &dirty, bool isolated, bool sprite) override;
    RyControl *Clone(bool attach, uint32_t placement, bool invisible) override;

    RyIOStatus Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                    uint32_t version) override;
    RyIOStatus Load(RyIOHandle *handle, uint32_t version) override;

  private:
    // Whether a platform theme draws this kind of bar, and its request for the bar with a part
    // and a thumb position.
    bool ThemeDrawsBar() const;
    void MakeWidgetInfo(uint32_t part, double value, RyWidgetRange &r_range, RyWidgetInfo &r_info);
    // Position, thumb size, increments, range, texts and number format; never embedded and
    // without an owner or a hover part.
    RyScrollbar(const RyScrollbar &source);
    // A refresh after a property set: an open bar recomputes its thickness and redraws.
    void Refresh();
    // The auto-repeat step: the first ("internal") waits repeatdelay, the rest repeatrate. A
    // step from the timer ends the press once no button is held.
    void RepeatStep(bool first, bool from_timer);
    // A press of the first button under the browse tool.
    void PressBrowse();
    void JumpToMouse();
    void DragTo(int16_t x, int16_t y);
    bool LastMouseInside() const;
    void TakeFocus();
    // Drawing pieces (scrollbar_drawing.cpp).
    void DrawOwnLook(RyContext &context);
    void DrawThumb(RyContext &context, RyRectangle thumb);
    // The filled length along the bar: from the left, or from the bottom of a vertical bar.
    void DrawProgressChunks(RyContext &context, const RyRectangle &fill, int32_t extent);
    void DrawMacProgress(RyContext &context, const RyRectangle &fill, int32_t fill_end);
    void DrawSlider(RyContext &context, const RyRectangle &inner, const RyRectangle &thumb);
    void DrawTicks(RyContext &context, const RyRectangle &thumb);
    void DrawValueText(RyContext &context, const RyRectangle &thumb);

    double m_thumb_pos = 0;
    double m_thumb_size = 8192;
    double m_line_increment = 512;
    double m_page_increment = 8192;
    double m_start_value = 0;
    double m_end_value = 65535;
    RyOwned<RyString> m_start_text;
    RyOwned<RyString> m_end_text;
    int16_t m_number_format[3] = {0, 0, 0};
    uint16_t m_bar_thickness = 0;
    uint32_t m_hover_part = 0;
    // Where the press that began a drag was, and where the mouse was last, drags included.
    int16_t m_press_x = 0;
    int16_t m_press_y = 0;
    int16_t m_last_x = 0;
    int16_t m_last_y = 0;
    bool m_embedded = false;
    bool m_dragging = false;
    bool m_opened_once = false;
};

// Makes the stack-file readers build scrollbars for their kind byte.
void RyScrollbarRegisterKind();
