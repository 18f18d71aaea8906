// Mouse events for the built-in scrollbars of groups and fields. A bar that was pressed keeps
// every move until the button goes up, so dragging its thumb off the bar still scrolls; the
// owner reads its scroll position back after each event the bars take.
#include "objects/appearance/geometry.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/object_messages.h"
#include "stack/window/engine_view.h"

namespace
{

// A control may have just one bar or none, so a null bar counts as not under the mouse and callers
// need no test of their own.
bool Under(const RyControl *bar, int16_t x, int16_t y)
{
    return bar != nullptr && RyRectangleContainsPoint(bar->GetRect(), x, y);
}

// Each bar with the state bit that says it has the mouse, the horizontal one first.
struct RyBarSlot
{
    RyControl *bar;
    uint32_t bit;
};

} // namespace

// True means the move is used up here; false leaves it to the caller. A bar that holds the mouse
// is looked for first, and only without one does the position decide.
bool RyControl::ScrollbarMouseMove(int16_t x, int16_t y, RyControl *horizontal, RyControl *vertical)
{
    RyControl *captured = nullptr;
    // The state bit set by PressScrollbar picks the bar, with no look at the position, which is
    // what keeps a drag going outside it.
    if (HasState(kRyControlStateHScrollbarMouse) && horizontal != nullptr)
        captured = horizontal;
    else if (HasState(kRyControlStateVScrollbarMouse) && vertical != nullptr)
        captured = vertical;
    if (captured != nullptr)
    {
        (void)captured->MouseMove(x, y);
        // Read back before the message goes out, so a "mouseMove" handler finds the scroll
        // position this move led to.
        ReadScrollbars();
        m_mouse_x = x;
        m_mouse_y = y;
        RyObjectSendWithIntegers(*this, "mouseMove", {x, y});
        return true;
    }
    if (HasState(kRyControlStateSelected)) return false;
    if (!Under(horizontal, x, y) && !Under(vertical, x, y)) return false;
    bool is_group = GetType() == kRyTypeGroup;
    // Outside the browse tool a control that is not a group makes both bars give up the mouse and
    // declines the move; a group skips this test.
    if (!is_group && GetEffectiveTool() != kRyToolBrowse)
    {
        if (horizontal != nullptr) horizontal->MouseUnfocus();
        if (vertical != nullptr) vertical->MouseUnfocus();
        return false;
    }
    m_mouse_x = x;
    m_mouse_y = y;
    // Over a bar that is not held, a group passes the message to its card if it has one. During a
    // drag, above, the message goes to the control itself.
    RyObject *target = this;
    if (is_group)
        if (RyCard *card = GetCard()) target = card;
    RyObjectSendWithIntegers(*target, RyDragging ? "dragMove" : "mouseMove", {x, y});
    return true;
}

bool RyControl::PressScrollbar(RyControl *horizontal, RyControl *vertical, bool twice,
                               uint32_t button)
{
    const RyBarSlot slots[] = {{horizontal, kRyControlStateHScrollbarMouse},
                               {vertical, kRyControlStateVScrollbarMouse}};
    // The first bar under the mouse takes the press and ends the loop, so where both cover the
    // point the horizontal one wins.
    for (const RyBarSlot &slot : slots)
    {
        RyControl *bar = slot.bar;
        if (!Under(bar, m_mouse_x, m_mouse_y)) continue;
        // The bit marks the bar as holding the mouse until ReleaseScrollbar clears it. The move
        // comes before the press because the press carries only a button, not a position.
        ChangeState(true, slot.bit);
        (void)bar->MouseMove(m_mouse_x, m_mouse_y);
        (void)(twice ? bar->MouseDoubleDown(button) : bar->MouseDown(button));
        ReadScrollbars();
        return true;
    }
    return false;
}

bool RyControl::ReleaseScrollbar(RyControl *horizontal, RyControl *vertical, bool twice,
                                 uint32_t button)
{
    const RyBarSlot slots[] = {{horizontal, kRyControlStateHScrollbarMouse},
                               {vertical, kRyControlStateVScrollbarMouse}};
    for (const RyBarSlot &slot : slots)
    {
        RyControl *bar = slot.bar;
        // A release goes by the bit, not the position, so it reaches the pressed bar wherever the
        // mouse is. The bit is cleared even if the bar has gone meanwhile, which ends the capture.
        if (!HasState(slot.bit)) continue;
        ChangeState(false, slot.bit);
        if (bar != nullptr)
            (void)(twice ? bar->MouseDoubleUp(button) : bar->MouseUp(button, false));
        ReadScrollbars();
        return true;
    }
    return false;
}

bool RyControl::ScrollbarMouseDown(uint32_t button, RyControl *horizontal, RyControl *vertical)
{
    return PressScrollbar(horizontal, vertical, false, button);
}

bool RyControl::ScrollbarMouseUp(uint32_t button, RyControl *horizontal, RyControl *vertical)
{
    return ReleaseScrollbar(horizontal, vertical, false, button);
}

bool RyControl::ScrollbarDoubleDown(uint32_t button, RyControl *horizontal, RyControl *vertical)
{
    return PressScrollbar(horizontal, vertical, true, button);
}

bool RyControl::ScrollbarDoubleUp(uint32_t button, RyControl *horizontal, RyControl *vertical)
{
    return ReleaseScrollbar(horizontal, vertical, true, button);
}
