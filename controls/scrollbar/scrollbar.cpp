// The scrollbar's value model: the range, the clamped position and the one move that tells
// scripts and the owner, the property stores, opening and copies.
#include "controls/scrollbar/scrollbar.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string_view>

#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "objects/utilities/numbers.h"
#include "script/exec_context.h"
#include "script/number_text.h"
#include "script/property_ids.h"
#include "stack/control/kinds.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

// The value alone does not say which bar is held, so the destructor and the arrow drawing read it
// together with the bar's own pressed state.
RyScrollPart RyScrollbarPart = kRyScrollPartNone;
double RyScrollbarDragAnchor = 0;

namespace
{

// Has to equal the initial m_end_value in the class, because SetRangeEnd compares against it to
// tell the default range from a custom one.
constexpr double kDefaultEnd = 65535;

} // namespace

RyScrollbar::RyScrollbar()
{
    SetRect({0, 0, 20, 20});
    // The whole orientation field is cleared first, so that horizontal is the one bit left in it.
    SetFlag(false, kRyScrollbarFlagOrientationMask);
    SetFlag(true, kRyScrollbarFlagHorizontal);
    SetFlag(true, kRyObjectFlagTraversalOn);
}

// The copy holds its own references to the range texts. The fields left out, such as the embedded
// and dragging marks, start from their class defaults, while m_opened_once is carried over so that
// Open does not resize a copy of a bar that was already opened.
RyScrollbar::RyScrollbar(const RyScrollbar &source)
    : RyScrollbarControl(source), m_thumb_pos(source.m_thumb_pos),
      m_thumb_size(source.m_thumb_size), m_line_increment(source.m_line_increment),
      m_page_increment(source.m_page_increment), m_start_value(source.m_start_value),
      m_end_value(source.m_end_value), m_start_text(RyValueRetain(source.m_start_text.get())),
      m_end_text(RyValueRetain(source.m_end_text.get())), m_bar_thickness(source.m_bar_thickness),
      m_opened_once(source.m_opened_once)
{
    for (int i = 0; i < 3; i++)
        m_number_format[i] = source.m_number_format[i];
}

RyScrollbar::~RyScrollbar()
{
    // Only the pressed bar may clear the shared part; any other bar being destroyed would end a
    // press that is not its own. A part left behind would make MoveThumb think an arrow is still
    // held.
    if (RyScrollbarPart != kRyScrollPartNone && HasState(kRyControlStatePressed))
        RyScrollbarPart = kRyScrollPartNone;
}

RyStringRef RyScrollbar::GetStartText() const
{
    return m_start_text != nullptr ? m_start_text.get() : kRyEmptyString;
}

RyStringRef RyScrollbar::GetEndText() const
{
    return m_end_text != nullptr ? m_end_text.get() : kRyEmptyString;
}

void RyScrollbar::Redraw()
{
    if (GetOpenCount() == 0) return;
    // An embedded bar whose owner is not a control falls through and redraws itself.
    if (m_embedded)
        if (auto *owner = dynamic_cast<RyControl *>(GetOwner()))
        {
            owner->RedrawRect(GetRect());
            return;
        }
    RedrawAll();
}

void RyScrollbar::Refresh()
{
    if (GetOpenCount() == 0) return;
    ComputeBarThickness();
    Redraw();
}

void RyScrollbar::SetThumbPos(double position)
{
    if (position == m_thumb_pos) return;
    m_thumb_pos = position;
    Redraw();
}

void RyScrollbar::Configure(double position, double thumb_size, double line_increment, double end)
{
    m_start_value = 0;
    m_end_value = end;
    // Stored without clamping; the position is next fitted to the range when MoveThumb runs.
    m_thumb_pos = position;
    m_thumb_size = thumb_size;
    m_page_increment = thumb_size;
    m_line_increment = line_increment;
}

bool RyScrollbar::FormatPosition(RyStringRef &r_text) const
{
    // The format numbers are stored signed and cast back here, so 65535 is kept as -1 and comes
    // out as 65535 again.
    return RyFormatReal(m_thumb_pos, uint16_t(m_number_format[0]), uint16_t(m_number_format[1]),
                        uint16_t(m_number_format[2]), r_text);
}

void RyScrollbar::MoveThumb(double x, const char *message)
{
    // A jump computed over an empty track, or a script's NaN, would poison the position.
    if (!std::isfinite(x)) return;
    double old = m_thumb_pos;
    double span = std::fabs(m_end_value - m_start_value);
    // A thumb longer than the range is cut to it, which keeps the two limits below in order.
    if (m_thumb_size > span) m_thumb_size = span;
    // Only a plain bar's thumb takes up part of the range; a scale or progress position may reach
    // the end itself.
    double d = IsPlain() ? m_thumb_size : 0;
    // With the range 0 to 65535 and a thumb of 8192, 60000 would end at 68192, so it becomes
    // 57343. In a range from 100 down to 0 with a thumb of 10, 5 becomes 10.
    if (m_end_value > m_start_value)
        x = x < m_start_value ? m_start_value : x + d > m_end_value ? m_end_value - d : x;
    else
        x = x > m_start_value ? m_start_value : x - d < m_end_value ? m_end_value + d : x;
    m_thumb_pos = x;
    bool moved = x != old;
    if (moved) NoteEdited(kRyPropertyThumbPosition);
    bool arrow_held =
        RyScrollbarPart == kRyScrollPartLineDec || RyScrollbarPart == kRyScrollPartLineInc;
    // A held arrow keeps sending its message at the end of the range, where the position no longer
    // changes.
    if (!moved && !arrow_held) return;
    // A closed or hidden bar keeps the new position, but no message is sent and the owner is not
    // told.
    if (GetOpenCount() == 0 || !IsShown()) return;
    if (moved) Redraw();
    RyOwned<RyString> text;
    if (!FormatPosition(text.out())) return RyErrorReset();
    // The handle keeps a script that deletes the bar from leaving the rest to a dead object.
    RyObjectHandle *self = RyObjectHandle::Retain(GetHandle());
    RyOwned<RyName> name(RyNAME(message));
    RyExecStatus status = MessageWithValue(name, RyValueOf(text.get()));
    // The handle is tested before each further use of the bar, since either message may have run a
    // script that deleted it. The name test keeps scrollbarDrag from being sent twice.
    if (RyObjectHandle::IsValid(self) &&
        (status == kRyExecStatusPass || status == kRyExecStatusNotHandled) &&
        std::string_view(message) != "scrollbarDrag")
    {
        RyOwned<RyName> drag(RyNAME("scrollbarDrag"));
        (void)MessageWithValue(drag, RyValueOf(text.get()));
    }
    if (RyObjectHandle::IsValid(self))
        if (auto *owner = dynamic_cast<RyControl *>(GetOwner()); owner != nullptr && m_embedded)
            owner->ReadScrollbars();
    RyObjectHandle::Release(self);
}

void RyScrollbar::SetThumbSize(double size)
{
    SetFlag(true, kRyScrollbarFlagValuesSaved);
    if (size != m_thumb_size)
    {
        m_thumb_size = size;
        // Runs before the increments are set because it may cut the size. In a range of 0 to 100 a
        // size of 160 becomes 100, giving a page of 100 and a line of 6.25.
        MoveThumb(m_thumb_pos, "scrollbarDrag");
        m_page_increment = m_thumb_size;
        m_line_increment = m_thumb_size / 16;
    }
    Refresh();
}

void RyScrollbar::SetLineIncrement(double increment)
{
    SetFlag(true, kRyScrollbarFlagValuesSaved);
    double magnitude = std::fabs(increment);
    // With the sign of the range, adding the increment moves toward the end: 5 is stored as -5
    // when the range runs from 100 to 0.
    m_line_increment = m_end_value > m_start_value ? magnitude : -magnitude;
    Refresh();
}

void RyScrollbar::SetPageIncrement(double increment)
{
    SetFlag(true, kRyScrollbarFlagValuesSaved);
    double magnitude = std::fabs(increment);
    m_page_increment = m_end_value > m_start_value ? magnitude : -magnitude;
    Refresh();
}

void RyScrollbar::SetStyle(uint32_t style)
{
    SetFlag(true, kRyScrollbarFlagValuesSaved);
    // Both bits are cleared first, so at most one style is set; any value other than 1 or 2 gives
    // a plain scrollbar.
    SetFlag(false, kRyScrollbarFlagScale | kRyScrollbarFlagProgress);
    if (style == 1) SetFlag(true, kRyScrollbarFlagScale);
    if (style == 2) SetFlag(true, kRyScrollbarFlagProgress);
    if (!IsScale()) SetFlag(false, kRyScrollbarFlagShowValue);
    Refresh();
}

void RyScrollbar::SetShowValue(bool show)
{
    SetFlag(true, kRyScrollbarFlagValuesSaved);
    bool was = ShowsValue();
    SetFlag(show && IsScale(), kRyScrollbarFlagShowValue);
    if (was != ShowsValue()) Refresh();
}

void RyScrollbar::SetNumberFormat(uint16_t width, uint16_t maximum, uint16_t minimum)
{
    SetFlag(true, kRyScrollbarFlagValuesSaved);
    const int16_t wanted[3] = {int16_t(width), int16_t(maximum), int16_t(minimum)};
    if (wanted[0] == m_number_format[0] && wanted[1] == m_number_format[1] &&
        wanted[2] == m_number_format[2])
        return;
    for (int i = 0; i < 3; i++)
        m_number_format[i] = wanted[i];
    SetFlag(true, kRyScrollbarFlagCustomRange);
    Refresh();
}

void RyScrollbar::ResetRange()
{
    SetFlag(false, kRyScrollbarFlagCustomRange);
    m_start_value = 0;
    m_end_value = kDefaultEnd;
    m_start_text.reset();
    m_end_text.reset();
}

bool RyScrollbar::SetRangeEnd(bool start, RyStringRef text)
{
    if (RyStringIsEmpty(text))
    {
        SetFlag(true, kRyScrollbarFlagValuesSaved);
        ResetRange();
        return true;
    }
    double value = 0;
    // Parsed before anything is stored, so a bad text leaves the range, the texts and the flags as
    // they were.
    if (!RyParseRealString(text, value, false))
    {
        RyErrorReset();
        return false;
    }
    SetFlag(true, kRyScrollbarFlagValuesSaved);
    (start ? m_start_value : m_end_value) = value;
    (start ? m_start_text : m_end_text).reset(RyValueRetain(text));
    // Typing the default numbers drops both texts as well: with a start of 0, an end typed as
    // 65535.0 goes back to having no text.
    if (m_start_value != 0 || m_end_value != kDefaultEnd)
        SetFlag(true, kRyScrollbarFlagCustomRange);
    else
        ResetRange();
    // Passing the current position fits it to the new range, and messages go out only if that
    // moves it or an arrow is held.
    MoveThumb(m_thumb_pos, "scrollbarDrag");
    Refresh();
    return true;
}

void RyScrollbar::SetBorderWidth(uint8_t width)
{
    // Taken before the new width is stored. Going from 2 to 4 gives 2, so a horizontal bar moves
    // up by 2 and becomes 4 taller; a narrower border gives a negative value and shrinks it.
    int32_t grow = int32_t(width) - int32_t(GetBorderWidth());
    RyObject::SetBorderWidth(width);
    RyRectangle rect = GetRect();
    if (IsHorizontal())
    {
        rect.y = int16_t(rect.y - grow);
        rect.height = uint16_t(std::max<int32_t>(0, rect.height + 2 * grow));
    }
    else
    {
        rect.x = int16_t(rect.x - grow);
        rect.width = uint16_t(std::max<int32_t>(0, rect.width + 2 * grow));
    }
    SetRect(rect);
}

bool RyScrollbar::IsInactive() const
{
    // Tested first, so a disabled bar is inactive in every look and style.
    if ((GetFlags() & kRyObjectFlagDisabled) != 0) return true;
    if (RyLookAndFeel == kRyLookMotif || !IsPlain()) return false;
    // Exact equality is enough, because MoveThumb cuts an oversized thumb to this same expression.
    return m_thumb_size == std::fabs(m_end_value - m_start_value);
}

uint32_t RyScrollbar::Open()
{
    uint32_t count = RyScrollbarControl::Open();
    // A new bar takes the classic width once; a bar from a file or an owner keeps its own.
    if (!m_opened_once && !m_embedded && IsPlain())
    {
        RyObject::SetBorderWidth(2);
        RyRectangle rect = GetRect();
        if (rect.width == 16) rect.width = 20;
        if (rect.height == 16) rect.height = 20;
        // Goes past this class's SetRect, as the thickness is computed below for every bar anyway.
        RyObject::SetRect(rect);
    }
    m_opened_once = true;
    ComputeBarThickness();
    return count;
}

void RyScrollbar::SetRect(const RyRectangle &rect)
{
    RyScrollbarControl::SetRect(rect);
    ComputeBarThickness();
}

RyControl *RyScrollbar::Clone(bool attach, uint32_t placement, bool invisible)
{
    // Null when memory runs out; without attach the caller gets a copy that has not been placed.
    RyScrollbar *copy = new (std::nothrow) RyScrollbar(*this);
    if (copy != nullptr && attach) copy->Place(placement, invisible);
    return copy;
}

void RyScrollbarRegisterKind()
{
    RyControlKindRegister(kRyKindScrollbar,
                          []() -> RyControl * { return new (std::nothrow) RyScrollbar; });
}
