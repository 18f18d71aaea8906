// What the drawing and the mouse share: the bar's thickness and rectangle, the thumb's
// rectangle for a value, the part of the bar under the mouse, and what the native theme is
// asked to draw.
#include <cmath>

#include "controls/scrollbar/scrollbar.h"
#include "foundation/strings/strings.h"
#include "objects/appearance/geometry.h"
#include "platform/interface/native_theme.h"
#include "stack/window/engine_view.h"

namespace
{

constexpr int32_t kMinimumThumb = 8;
constexpr int32_t kFixedThumb = 17;
constexpr int32_t kScaleThumbMotif = 30;

// The look the Macintosh emulation draws: the Macintosh look with no theme behind it.
bool MacEmulation()
{
    return RyLookAndFeel == kRyLookMacintosh && RyThemeEmulatedLook == 0;
}

// A rectangle seen along its bar: pos and len along, across and thick across.
struct RyAlong
{
    int32_t pos, len, across, thick;
};

// Turns x, y, width and height into along and across terms, so the arithmetic below is written
// once for both directions. FromAlong reverses it and must be given the same horizontal flag.
RyAlong Along(const RyRectangle &rect, bool horizontal)
{
    if (horizontal) return {rect.x, rect.width, rect.y, rect.height};
    return {rect.y, rect.height, rect.x, rect.width};
}

RyRectangle FromAlong(const RyAlong &along, bool horizontal)
{
    // A computed length can go negative on a tiny bar. Converted straight to 16 unsigned bits it
    // would wrap to a huge size, so it becomes 0 instead.
    auto size = [](int32_t n) { return uint16_t(n > 0 ? n : 0); };
    if (horizontal)
        return {int16_t(along.pos), int16_t(along.across), size(along.len), size(along.thick)};
    return {int16_t(along.across), int16_t(along.pos), size(along.thick), size(along.len)};
}

} // namespace

// Stores the thickness that GetBarRect and HitPart read later. It depends on the rectangle, the
// look, the text metrics, the number format and the end texts, so the stored value is stale after
// a change to one of these until this runs again.
void RyScrollbar::ComputeBarThickness()
{
    const RyRectangle &rect = GetRect();
    bool horizontal = IsHorizontal();
    bool motif = RyLookAndFeel == kRyLookMotif;
    if (ShowsValue() && horizontal && motif)
    {
        int32_t thickness = int32_t(rect.height) - GetEffectiveTextHeight();
        m_bar_thickness = uint16_t(thickness > 0 ? thickness : 0);
        return;
    }
    if (ShowsValue() && !horizontal)
    {
        // Here n counts characters: the longest of the number format's first entry and the two end
        // texts, and at least 1. An empty end text counts as 5, the digits of the default end
        // 65535.
        int32_t n = m_number_format[0] > 1 ? m_number_format[0] : 1;
        n = std::max<int32_t>(n, int32_t(RyStringGetLength(GetStartText())));
        if (RyStringIsEmpty(GetEndText()))
            n = std::max<int32_t>(n, 5);
        else
            n = std::max<int32_t>(n, int32_t(RyStringGetLength(GetEndText())));
        n *= MeasureText(RySTR("0")).width;
        int32_t f = rect.width != 0 ? rect.width : 1;
        // By now n is the text's width in pixels. With a width f of 100 and n of 40, r is 40 * 60
        // / 100 = 24 and the bar keeps 100 - 24 - 40 = 36.
        int32_t r = n * (f - n) / f;
        int32_t thickness = f - r - n;
        m_bar_thickness = uint16_t(thickness > 0 ? thickness : 0);
        return;
    }
    m_bar_thickness = horizontal ? rect.height : rect.width;
}

RyRectangle RyScrollbar::GetBarRect() const
{
    RyRectangle rect = GetRect();
    if (!ShowsValue()) return rect;
    if (!IsHorizontal())
        rect.width = m_bar_thickness;
    else if (RyLookAndFeel == kRyLookMotif)
    {
        // The top moves down before the height is replaced, because the sum needs the full height.
        // With y 10, height 40 and thickness 25 the bar starts at 25 and still ends at 50.
        rect.y = int16_t(rect.y + rect.height - m_bar_thickness);
        rect.height = m_bar_thickness;
    }
    return rect;
}

bool RyScrollbar::ThemeDrawsBar() const
{
    return RyThemeEmulatedLook != 0 && RyNativeThemeGet().IsSupported(GetThemeWidgetType());
}

// The value is a parameter so that a thumb can be measured at a position the bar doesn't hold.
// r_info keeps a pointer to r_range, so the caller must keep the range alive as long as it uses
// the info.
void RyScrollbar::MakeWidgetInfo(uint32_t part, double value, RyWidgetRange &r_range,
                                 RyWidgetInfo &r_info)
{
    RyThemeDrawInfo state;
    GetThemeState(state);
    r_range = {m_start_value, value, m_end_value, m_thumb_size};
    r_info = {GetThemeWidgetType(),
              state.state,
              state.words[1],
              part,
              kRyWidgetDataRange,
              &r_range,
              this};
}

uint32_t RyScrollbar::ThemeHitPart(int16_t x, int16_t y)
{
    if (!ThemeDrawsBar()) return 0;
    RyWidgetRange range;
    RyWidgetInfo info;
    MakeWidgetInfo(0, m_thumb_pos, range, info);
    return RyNativeThemeGet().HitTest(info, x, y, GetRect());
}

RyRectangle RyScrollbar::GetThumbRect(double value)
{
    // A platform theme places its own thumb.
    if (ThemeDrawsBar())
    {
        RyWidgetRange range;
        RyWidgetInfo info;
        MakeWidgetInfo(kRyThemeScrollPartThumb, value, range, info);
        RyRectangle thumb;
        if (RyNativeThemeGet().GetWidgetRect(info, kRyWidgetRectPart, GetRect(), thumb))
            return thumb;
    }
    bool horizontal = IsHorizontal();
    bool motif = RyLookAndFeel == kRyLookMotif;
    bool mac = MacEmulation();
    RyRectangle bar = GetBarRect();
    // A horizontal scale outside the Motif look keeps its full rectangle even with the border flag
    // set.
    if ((GetFlags() & kRyObjectFlagShowBorder) != 0 && !(IsScale() && horizontal && !motif))
        bar = RyRectangleInset(bar, int16_t(mac ? 1 : GetBorderWidth()));
    double e = m_end_value - m_start_value;
    double span = std::fabs(e);
    RyAlong track = Along(bar, horizontal);
    // Until a length is worked out the thumb is empty, at the start of the track. That is what a
    // bar with no thumb size, or one no longer than three times its thickness, returns.
    RyAlong thumb = {track.pos, 0, track.across, track.thick};
    int32_t a = track.thick;
    if (IsScale())
    {
        int32_t travel = track.len;
        int32_t start = track.pos;
        if (motif || !horizontal)
            thumb.len = kScaleThumbMotif;
        else if (mac)
        {
            thumb.len = 15;
            thumb.thick = 16;
            start += 7;
            travel -= 11;
        }
        else if (track.thick < 26)
        {
            // Both sizes shrink with a thin bar and meet the fixed ones at 26: 26 * 11 / 26 is 11
            // and 26 - 6 is 20. At 20 they are 8 and 14.
            thumb.len = track.thick * 11 / 26;
            thumb.thick = track.thick - 6;
        }
        else
        {
            thumb.len = 11;
            thumb.thick = 20;
        }
        thumb.pos = start;
        // Both the offset and e are signed, so a reversed range still gives a positive fraction.
        if (e != 0) thumb.pos = start + int32_t((travel - thumb.len) * (value - m_start_value) / e);
        return FromAlong(thumb, horizontal);
    }
    if (m_thumb_size == 0 || track.thick * 3 >= track.len) return FromAlong(thumb, horizontal);
    int32_t track_start = track.pos + a;
    int32_t track_length = track.len - 2 * a;
    if (RyProportionalThumbs)
    {
        int32_t o = track_length + 1;
        if (e == 0 || m_thumb_size == span)
        {
            thumb.pos = track_start;
            thumb.len = o - 1;
            return FromAlong(thumb, horizontal);
        }
        // With a track of 200, o is 201. In a range of 0 to 1000, thumb size 100 and value 500
        // give an offset of 100 and a length of 20.
        thumb.pos = track_start + int32_t((value - m_start_value) * o / e);
        thumb.len = int32_t(o * m_thumb_size / span);
        int32_t minimum = mac ? a : kMinimumThumb;
        if (thumb.len < minimum)
        {
            // Lengthening the thumb alone would push it past the track's end. In a range of 0 to
            // 1000 with size 10 and o 201, value 990 gives offset 198 and length 2; growing to 8
            // moves it back by 6, to 192, so it ends at 200.
            thumb.pos -=
                int32_t((value + m_thumb_size - m_start_value) * (minimum - thumb.len) / span);
            thumb.len = minimum;
            if (thumb.pos < track_start) thumb.pos = track_start;
        }
        return FromAlong(thumb, horizontal);
    }
    thumb.len = kFixedThumb;
    thumb.pos = track_start;
    // The value travels the range less the thumb size, taken off towards zero in either direction.
    // For 0 to 1000 with size 100, value 900 puts the thumb at the track's end. A reach of zero
    // leaves it at the start.
    double reach = e < 0 ? e + m_thumb_size : e - m_thumb_size;
    if (reach != 0)
        thumb.pos = track_start +
                    int32_t((track.len - 2 * a - kFixedThumb) * (value - m_start_value) / reach);
    return FromAlong(thumb, horizontal);
}

RyScrollPart RyScrollbar::HitPart(int16_t x, int16_t y, bool shift)
{
    bool horizontal = IsHorizontal();
    RyAlong bar = Along(GetBarRect(), horizontal);
    int32_t mouse = horizontal ? x : y;
    int32_t a = IsScale() ? 0 : int32_t(m_bar_thickness) - 1;
    double divisor = bar.len <= 2 * a ? 1 : double(bar.len - 2 * a);
    // Each call sets this, whichever part is returned, so it comes before the first return. It is
    // the mouse's distance into the track in value units, not counting the start value: 100 pixels
    // into a divisor of 200 over a range of 1000 gives 500.
    RyScrollbarDragAnchor =
        std::fabs(m_end_value - m_start_value) * (mouse - bar.pos - a) / divisor;
    if (ThemeDrawsBar()) switch (ThemeHitPart(x, y))
        {
        case kRyThemeScrollPartDecrementArrow:
            return shift ? kRyScrollPartBeginning : kRyScrollPartLineDec;
        case kRyThemeScrollPartIncrementArrow:
            return shift ? kRyScrollPartEnd : kRyScrollPartLineInc;
        case kRyThemeScrollPartTrackBefore:
            return kRyScrollPartPageDec;
        case kRyThemeScrollPartTrackAfter:
            return kRyScrollPartPageInc;
        default:
            // The thumb and a miss both end here, and the theme's answer is final: the bar's own
            // geometry is not tried after it.
            return kRyScrollPartNone;
        }
    if (mouse < bar.pos + a) return shift ? kRyScrollPartBeginning : kRyScrollPartLineDec;
    if (mouse > bar.pos + bar.len - a) return shift ? kRyScrollPartEnd : kRyScrollPartLineInc;
    // Only the coordinate along the bar is compared, and a mouse exactly on either edge counts as
    // the thumb.
    RyAlong thumb = Along(GetThumbRect(m_thumb_pos), horizontal);
    if (mouse < thumb.pos) return kRyScrollPartPageDec;
    if (mouse > thumb.pos + thumb.len) return kRyScrollPartPageInc;
    return kRyScrollPartNone;
}

uint32_t RyScrollbar::GetThemeWidgetType() const
{
    if (IsProgress()) return kRyThemeWidgetProgressBar;
    if (IsScale()) return kRyThemeWidgetTrackBar;
    int32_t w = GetRect().width, h = GetRect().height;
    // An upright bar under three times as tall as wide becomes little arrows: 30 by 60 does, 30 by
    // 90 doesn't. Testing for zero width first keeps the division valid.
    if ((h < w && h < 10) || (w < h && (w == 0 || h / w < 3)) || w < 10)
        return kRyThemeWidgetLittleArrows;
    return kRyThemeWidgetScrollbar;
}

uint32_t RyScrollbar::GetEffectiveThemeClass() const
{
    if (GetThemeClass() != 0) return GetThemeClass();
    if (IsScale()) return 18;
    if (IsProgress()) return 15;
    return GetThemeWidgetType() == kRyThemeWidgetLittleArrows ? 19 : 17;
}

void RyScrollbar::GetThemeState(RyThemeDrawInfo &r_info)
{
    r_info = {0, {0, 0, 0}, this, {m_start_value, m_thumb_pos, m_end_value, m_thumb_size}};
    bool pressed = HasState(kRyControlStatePressed);
    bool selected = HasState(kRyControlStateSelected);
    uint32_t state = 0;
    if (IsInactive()) state |= 1;
    if (pressed && !selected) state |= 2;
    if (HasState(kRyControlStateFocused)) state |= 0x20;
    bool hot = RyObjectHandle::Get(RyMouseControl) == this;
    uint32_t part = 0;
    // A drag decides the part first, then a pressed part, and the hovered part only when neither
    // applies.
    if (m_dragging)
        part = kRyThemeScrollPartThumb;
    else if (pressed && RyScrollbarPart != kRyScrollPartNone)
    {
        switch (RyScrollbarPart)
        {
        case kRyScrollPartLineDec:
            part = kRyThemeScrollPartDecrementArrow;
            break;
        case kRyScrollPartLineInc:
            part = kRyThemeScrollPartIncrementArrow;
            break;
        case kRyScrollPartPageDec:
            part = kRyThemeScrollPartTrackBefore;
            break;
        case kRyScrollPartPageInc:
            part = kRyThemeScrollPartTrackAfter;
            break;
        default:
            // The beginning and end parts, which HitPart returns for a shifted click on an arrow,
            // are reported as the thumb.
            part = kRyThemeScrollPartThumb;
            break;
        }
    }
    else
    {
        part = m_hover_part;
        // The mouse being over the control isn't enough: with no part under it nothing is hot.
        if (part == 0) hot = false;
    }
    if (hot) state |= 0x10;
    if (!selected && m_hover_part != 0) state |= 0x40;
    r_info.state = state;
    r_info.words[0] = part;
    r_info.words[1] = (ShowsValue() ? kRyThemeScrollAttributeShowValue : 0u) |
                      (IsHorizontal() ? 0u : kRyThemeScrollAttributeVertical);
    r_info.words[2] = GetThemeWidgetType();
}
