// The scrollbar's keys and mouse: the keys step by lines and pages, a press on an arrow or the
// trough repeats on timer messages while the button is held, the thumb follows a drag, and the
// second button jumps the thumb to the mouse.
#include <algorithm>
#include <cmath>

#include "controls/scrollbar/scrollbar.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "objects/appearance/geometry.h"
#include "platform/interface/input_state.h"
#include "platform/interface/screen_context.h"
#include "stack/card/card.h"
#include "stack/core/object_messages.h"
#include "stack/window/engine_view.h"

namespace
{

// Turns keys, mouse events and timer messages into thumb positions, which are handed to MoveThumb
// along with the message name for that kind of move. A button 1 press under the browse tool sets
// the pressed state and hit-tests the mouse into RyScrollbarPart, which picks a drag, a jump to
// one end or a repeated step. Repeating runs on delayed messages: RepeatStep asks for the next
// one, Timer brings it back, and the chain ends once MouseUp or a passed mouse resets the part.
// RyScrollbarPart and RyScrollbarDragAnchor are globals rather than members, so they describe the
// one press in progress. Script handlers run in the middle of these methods, which is why object
// handles are held across the calls.
enum : uint32_t
{
    kKeyHome = 0xFF50,
    kKeyLeft = 0xFF51,
    kKeyUp = 0xFF52,
    kKeyRight = 0xFF53,
    kKeyDown = 0xFF54,
    kKeyPageUp = 0xFF55,
    kKeyPageDown = 0xFF56,
    kKeyEnd = 0xFF57,
    kModifierShift = 1,
};

const char *ButtonText(uint32_t button)
{
    // Every button other than 2 and 3 is reported as "1".
    return button == 2 ? "2" : button == 3 ? "3" : "1";
}

bool MacEmulation()
{
    return RyLookAndFeel == kRyLookMacintosh && RyThemeEmulatedLook == 0;
}

bool ThemePresent()
{
    return RyThemeEmulatedLook != 0;
}

} // namespace

// A handled key ends with a mouseUp message, so a script that waits for the end of a click also
// hears a keyboard step. Other keys send nothing and return false.
bool RyScrollbar::KeyDown(const char *, uint32_t key)
{
    switch (key)
    {
    case kKeyHome:
        MoveThumb(m_start_value, "scrollbarBeginning");
        break;
    case kKeyLeft:
    case kKeyUp:
        MoveThumb(m_thumb_pos - m_line_increment, "scrollbarLineDec");
        break;
    case kKeyRight:
    case kKeyDown:
        MoveThumb(m_thumb_pos + m_line_increment, "scrollbarLineInc");
        break;
    case kKeyPageUp:
        // The keys move by the whole page increment, while a press in the trough of a plain bar
        // moves a line less. With a page of 8192 and a line of 512 the key moves 8192 and the
        // trough 7680.
        MoveThumb(m_thumb_pos - m_page_increment, "scrollbarPageDec");
        break;
    case kKeyPageDown:
        MoveThumb(m_thumb_pos + m_page_increment, "scrollbarPageInc");
        break;
    case kKeyEnd:
        MoveThumb(m_end_value, "scrollbarEnd");
        break;
    default:
        return false;
    }
    (void)RyObjectSendWithText(*this, "mouseUp", "1");
    return true;
}

// The old control hears KeyFocusOut while the card still names it, and this bar hears KeyFocusIn
// once the card names the bar. A bar that already has the focus returns early, so it gets no
// second KeyFocusIn.
void RyScrollbar::TakeFocus()
{
    RyCard *card = GetCard();
    if (card == nullptr) return;
    RyControl *focused = card->GetFocusedControl();
    if (focused == this) return;
    if (focused != nullptr) focused->KeyFocusOut();
    card->SetFocusedControl(this);
    KeyFocusIn();
}

// Tests the position last stored by PressBrowse or MouseMove. The right and bottom edges are
// outside: a bar at x 10, 20 wide, holds 10 to 29.
bool RyScrollbar::LastMouseInside() const
{
    const RyRectangle &rect = GetRect();
    return m_last_x >= rect.x && m_last_x < rect.x + rect.width && m_last_y >= rect.y &&
           m_last_y < rect.y + rect.height;
}

bool RyScrollbar::MouseDown(uint32_t button)
{
    // A second button going down while one is held is refused, so there is a single press for
    // MouseUp to end.
    if (HasState(kRyControlStatePressed) || !IsShown()) return false;
    uint32_t tool = GetEffectiveTool();
    if (button == 1 && tool != kRyToolBrowse && tool != kRyToolHelp)
        return RyControl::MouseDown(button);
    if ((GetFlags() & kRyObjectFlagDisabled) != 0 && tool == kRyToolBrowse) return false;
    // Set before any message goes out, because RepeatStep and MouseUp both test this state.
    ChangeState(true, kRyControlStatePressed);
    if (!MacEmulation() && (GetFlags() & kRyObjectFlagTraversalOn) != 0 &&
        !HasState(kRyControlStateFocused))
        TakeFocus();
    // The mouseDown handler may delete the bar. The handle outlasts it and tells whether members
    // may still be touched.
    RyObjectHandle *self = RyObjectHandle::Retain(GetHandle());
    // Button 1 under the help tool matches none of these branches; its message waits for MouseUp.
    if (button == 1 && tool == kRyToolBrowse)
    {
        (void)RyObjectSendWithText(*this, "mouseDown", "1");
        if (RyObjectHandle::IsValid(self) && !IsProgress()) PressBrowse();
    }
    else if (button == 2)
    {
        RyExecStatus status = RyObjectSendWithText(*this, "mouseDown", "2");
        if (RyObjectHandle::IsValid(self) && status == kRyExecStatusNotHandled)
        {
            m_dragging = true;
            JumpToMouse();
        }
    }
    else if (button == 3)
        (void)RyObjectSendWithText(*this, "mouseDown", "3");
    RyObjectHandle::Release(self);
    return true;
}

void RyScrollbar::PressBrowse()
{
    m_last_x = GetLastMouseX();
    m_last_y = GetLastMouseY();
    bool shift = (RyScreenContextGet().GetModifierState() & kModifierShift) != 0;
    RyScrollbarPart = HitPart(m_last_x, m_last_y, shift);
    switch (RyScrollbarPart)
    {
    case kRyScrollPartNone:
        m_dragging = true;
        m_press_x = m_last_x;
        m_press_y = m_last_y;
        RyScrollbarDragAnchor = m_thumb_pos;
        if (ThemePresent() || MacEmulation()) Redraw();
        break;
    case kRyScrollPartBeginning:
        MoveThumb(m_start_value, "scrollbarBeginning");
        break;
    case kRyScrollPartEnd:
        MoveThumb(m_end_value, "scrollbarEnd");
        break;
    default:
    {
        // Worked out before the step, since RyScrollbarPart may have changed by the time
        // RepeatStep returns.
        bool arrow =
            RyScrollbarPart == kRyScrollPartLineDec || RyScrollbarPart == kRyScrollPartLineInc;
        RyObjectHandle *self = RyObjectHandle::Retain(GetHandle());
        RepeatStep(true, false);
        if (arrow && RyObjectHandle::IsValid(self)) Redraw();
        RyObjectHandle::Release(self);
        break;
    }
    }
}

// Maps the mouse linearly from the track to the range. With fixed thumbs, a bar 200 long from 0
// and a range of 0 to 65535, the track is 200 - 16 = 184, and a mouse at 100 gives 92 * 65535 /
// 184 = 32767.5.
void RyScrollbar::JumpToMouse()
{
    bool horizontal = IsHorizontal();
    RyRectangle bar = GetBarRect();
    int32_t bar_start = horizontal ? bar.x : bar.y;
    int32_t bar_length = horizontal ? bar.width : bar.height;
    int32_t mouse = horizontal ? GetLastMouseX() : GetLastMouseY();
    double offset = 8, base = m_start_value;
    if (IsScale())
        offset = 15;
    else if (RyProportionalThumbs)
    {
        offset = double(m_bar_thickness) - 1;
        // Half a thumb is taken off so the thumb's middle, not its start, is what the mouse
        // position stands for. On a range that runs downwards the half is added instead.
        base = m_end_value < m_start_value ? m_start_value + m_thumb_size / 2
                                           : m_start_value - m_thumb_size / 2;
    }
    // A bar exactly twice the offset long has no track to map the mouse onto.
    double track = bar_length - 2 * offset;
    if (track == 0) return;
    double position = (mouse - bar_start - offset) * (m_end_value - m_start_value) / track + base;
    MoveThumb(position, "scrollbarDrag");
    RyScrollbarDragAnchor = m_thumb_pos;
}

// Works from the thumb's place at the press, not its current place, so rounding does not build up
// over many moves. With the thumb 20 long and able to start from 18 to 162, travel is 144;
// dragging 72 pixels from the start gives a fraction of 0.5, and half of 65535 - 8192 is 28671.5.
void RyScrollbar::DragTo(int16_t x, int16_t y)
{
    if (m_start_value == m_end_value) return;
    bool horizontal = IsHorizontal();
    bool increasing = m_end_value > m_start_value;
    double span = std::fabs(m_end_value - m_start_value);
    // The part of the range the thumb itself covers. Capping it at the span keeps span - o from
    // going negative.
    double o = IsScale() ? 0 : std::min(span, m_thumb_size);
    auto along = [horizontal](const RyRectangle &rect)
    {
        return horizontal ? std::pair<int32_t, int32_t>(rect.x, rect.width)
                          : std::pair<int32_t, int32_t>(rect.y, rect.height);
    };
    auto [a_pos, a_len] = along(GetThumbRect(RyScrollbarDragAnchor));
    auto [s_pos, s_len] = along(GetThumbRect(m_start_value));
    (void)s_len;
    auto [l_pos, l_len] = along(GetThumbRect(increasing ? m_end_value - o : m_end_value + o));
    int32_t mouse = horizontal ? x : y;
    int32_t press = horizontal ? m_press_x : m_press_y;
    int32_t half = a_len / 2;
    int32_t low = s_pos + half;
    int32_t centre = std::max(mouse - press + a_pos + half, low);
    int32_t travel = l_pos + l_len - s_pos - a_len;
    // A thumb that fills its track has no travel, and 1 keeps the division below defined.
    if (travel == 0) travel = 1;
    double fraction = double(std::min(centre, low + travel) - low) / travel;
    double moved = (span - o) * fraction;
    MoveThumb(increasing ? m_start_value + moved : m_start_value - moved, "scrollbarDrag");
}

bool RyScrollbar::MouseMove(int16_t x, int16_t y)
{
    if (!IsShown()) return false;
    if (IsInactive() && GetEffectiveTool() == kRyToolBrowse) return false;
    // Stored ahead of the drag branch, because RepeatStep and LastMouseInside read these during
    // and after a press.
    m_last_x = x;
    m_last_y = y;
    if (m_dragging)
    {
        DragTo(x, y);
        return true;
    }
    // A theme that shows the part under the mouse is asked which it is.
    if (ThemePresent() && RyNativeThemeGet().HasFeature(0) &&
        RyRectangleContainsPoint(GetRect(), x, y) &&
        !HasState(kRyControlStateSelected | kRyControlStatePressed))
    {
        uint32_t part = ThemeHitPart(x, y);
        // Redraws on a change of part only, not on each mouse move within one part.
        if (part != m_hover_part)
        {
            m_hover_part = part;
            Redraw();
        }
    }
    return RyControl::MouseMove(x, y);
}

void RyScrollbar::MouseUnfocus()
{
    if (m_hover_part != 0)
    {
        m_hover_part = 0;
        Redraw();
    }
    RyControl::MouseUnfocus();
}

bool RyScrollbar::MouseUp(uint32_t button, bool released_outside)
{
    if (!HasState(kRyControlStatePressed)) return false;
    uint32_t tool = GetEffectiveTool();
    if (button == 1 && tool != kRyToolBrowse && tool != kRyToolHelp)
        return RyControl::MouseUp(button, released_outside);
    ChangeState(false, kRyControlStatePressed);
    bool inside = !released_outside && LastMouseInside();
    const char *message = inside ? "mouseUp" : "mouseRelease";
    if (button == 1 && tool == kRyToolHelp)
    {
        (void)RyObjectSend(*this, "help");
        return true;
    }
    if (button == 1)
    {
        if (m_dragging)
        {
            m_dragging = false;
            if (ThemePresent() || MacEmulation()) Redraw();
        }
        else if (ThemePresent() || RyScrollbarPart == kRyScrollPartLineDec ||
                 RyScrollbarPart == kRyScrollPartLineInc)
            Redraw();
        // Stops the repeat: a timer message still on its way finds no part and asks for no
        // successor.
        RyScrollbarPart = kRyScrollPartNone;
    }
    else if (button == 2)
    {
        m_dragging = false;
        Redraw();
    }
    (void)RyObjectSendWithText(*this, message, ButtonText(button));
    return true;
}

// Under the browse tool the second press of a quick pair counts as an ordinary press, so fast
// clicks on an arrow step once each.
bool RyScrollbar::MouseDoubleDown(uint32_t button)
{
    if (button == 1 && GetEffectiveTool() == kRyToolBrowse) return MouseDown(button);
    return RyControl::MouseDoubleDown(button);
}

bool RyScrollbar::MouseDoubleUp(uint32_t button)
{
    if (button == 1 && GetEffectiveTool() == kRyToolBrowse) return MouseUp(button, false);
    return RyControl::MouseDoubleUp(button);
}

void RyScrollbar::RepeatStep(bool first, bool from_timer)
{
    // The press itself runs the first step, with its button down whatever the engine recorded.
    if (from_timer && HasState(kRyControlStatePressed) && RyMouseButtons == 0)
    {
        (void)MouseUp(1, false);
        return;
    }
    // A copy, so the switch below acts on the part the step began with even if a handler changes
    // the global.
    RyScrollPart part = RyScrollbarPart;
    if (part != kRyScrollPartNone)
    {
        RyOwned<RyName> next(RyNAME("internal2"));
        // The first wait is the longer-lived setting RyRepeatDelay, later ones the rate, held to
        // at least 1 so that a rate of 0 still waits.
        double delay = first ? RyRepeatDelay : std::max<uint32_t>(RyRepeatRate, 1);
        if (!RyScreenContextGet().DelayMessage(GetHandle(), next, delay)) RyErrorReset();
    }
    bool horizontal = IsHorizontal();
    int32_t mouse = horizontal ? m_last_x : m_last_y;
    auto thumb_along = [&]()
    {
        RyRectangle thumb = GetThumbRect(m_thumb_pos);
        return horizontal ? std::pair<int32_t, int32_t>(thumb.x, thumb.width)
                          : std::pair<int32_t, int32_t>(thumb.y, thumb.height);
    };
    double page_step = IsScale() ? m_page_increment : m_page_increment - m_line_increment;
    RyObjectHandle *self = RyObjectHandle::Retain(GetHandle());
    switch (part)
    {
    case kRyScrollPartLineDec:
        MoveThumb(m_thumb_pos - m_line_increment, "scrollbarLineDec");
        break;
    case kRyScrollPartLineInc:
        MoveThumb(m_thumb_pos + m_line_increment, "scrollbarLineInc");
        break;
    case kRyScrollPartPageDec:
    {
        MoveThumb(m_thumb_pos - page_step, "scrollbarPageDec");
        auto [pos, len] = thumb_along();
        // Paging back ends once the thumb lies wholly before the mouse: a thumb from 100 to 120
        // stops for a mouse at 130. Without this the thumb would run on past the pointer.
        if (RyObjectHandle::IsValid(self) && pos + len < mouse) RyScrollbarPart = kRyScrollPartNone;
        break;
    }
    case kRyScrollPartPageInc:
    {
        MoveThumb(m_thumb_pos + page_step, "scrollbarPageInc");
        auto [pos, len] = thumb_along();
        (void)len;
        if (RyObjectHandle::IsValid(self) && pos > mouse) RyScrollbarPart = kRyScrollPartNone;
        break;
    }
    default:
        break;
    }
    if (RyObjectHandle::IsValid(self))
        if (auto *parent = dynamic_cast<RyControl *>(GetOwner())) parent->ReadScrollbars();
    RyObjectHandle::Release(self);
}

// "internal" starts a step that waits the first delay again, "internal2" carries on at the repeat
// rate, and "internal3" is swallowed here. Other names belong to the base class.
void RyScrollbar::Timer(RyNameRef message, RyParameter *parameters)
{
    RyStringRef name = RyNameGetString(message);
    if (RyStringIsEqualToCString(name, "internal", kRyStringOptionCaseless))
        RepeatStep(true, true);
    else if (RyStringIsEqualToCString(name, "internal2", kRyStringOptionCaseless))
        RepeatStep(false, true);
    else if (!RyStringIsEqualToCString(name, "internal3", kRyStringOptionCaseless))
        RyControl::Timer(message, parameters);
}
