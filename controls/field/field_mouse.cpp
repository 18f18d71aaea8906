// A field's built-in scrollbars come before its text in the mouse's path: a press on a bar is
// the bar's until the release, wherever the mouse goes meanwhile.
#include "controls/field/field.h"
#include "stack/control/scrollbar_control.h"
#include "stack/window/engine_view.h"

bool RyField::MouseMove(int16_t x, int16_t y)
{
    if (!IsShown()) return false;
    if ((GetFlags() & kRyObjectFlagDisabled) != 0 && GetEffectiveTool() == kRyToolBrowse)
        return false;
    if (ScrollbarMouseMove(x, y, m_h_scrollbar, m_v_scrollbar)) return true;
    return RyControl::MouseMove(x, y);
}

bool RyField::MouseDown(uint32_t button)
{
    if (HasState(kRyControlStatePressed)) return false;
    if (GetEffectiveTool() == kRyToolBrowse &&
        ScrollbarMouseDown(button, m_h_scrollbar, m_v_scrollbar))
    {
        ChangeState(true, kRyControlStatePressed);
        return true;
    }
    return RyControl::MouseDown(button);
}

bool RyField::MouseUp(uint32_t button, bool released_outside)
{
    if (ScrollbarMouseUp(button, m_h_scrollbar, m_v_scrollbar))
    {
        ChangeState(false, kRyControlStatePressed);
        return true;
    }
    return RyControl::MouseUp(button, released_outside);
}

bool RyField::MouseDoubleDown(uint32_t button)
{
    if (button == 1 && GetEffectiveTool() == kRyToolBrowse &&
        ScrollbarDoubleDown(button, m_h_scrollbar, m_v_scrollbar))
        return true;
    return RyControl::MouseDoubleDown(button);
}

bool RyField::MouseDoubleUp(uint32_t button)
{
    if (ScrollbarDoubleUp(button, m_h_scrollbar, m_v_scrollbar)) return true;
    return RyControl::MouseDoubleUp(button);
}
