// A group's built-in scrollbars come before the group in the mouse's path: a press on a bar
// scrolls the group and keeps the mouse on the bar until the release.
#include "objects/object/object.h"
#include "stack/control/scrollbar_control.h"
#include "stack/group/group.h"
#include "stack/window/engine_view.h"

namespace
{

RyControl *ShownBar(const RyGroup &group, uint32_t flag, RyScrollbarControl *bar)
{
    return (group.GetFlags() & flag) != 0 ? bar : nullptr;
}

} // namespace

bool RyGroup::MouseMove(int16_t x, int16_t y)
{
    if (!IsShown()) return false;
    uint32_t tool = GetEffectiveTool();
    if ((GetFlags() & kRyObjectFlagDisabled) != 0 && tool == kRyToolBrowse) return false;
    bool moving = HasState(kRyControlStateDraggingSelection | kRyControlStateGrabbed);
    bool routed = tool == kRyToolBrowse || tool == kRyToolHelp || tool == kRyToolPointer;
    if (!moving && routed &&
        ScrollbarMouseMove(x, y, ShownBar(*this, kRyGroupFlagHScrollbar, m_h_scrollbar),
                           ShownBar(*this, kRyGroupFlagVScrollbar, m_v_scrollbar)))
        return true;
    return RyControl::MouseMove(x, y);
}

bool RyGroup::MouseDown(uint32_t button)
{
    if (GetEffectiveTool() == kRyToolBrowse &&
        ScrollbarMouseDown(button, ShownBar(*this, kRyGroupFlagHScrollbar, m_h_scrollbar),
                           ShownBar(*this, kRyGroupFlagVScrollbar, m_v_scrollbar)))
        return true;
    return RyControl::MouseDown(button);
}

bool RyGroup::MouseUp(uint32_t button, bool released_outside)
{
    if (ScrollbarMouseUp(button, m_h_scrollbar, m_v_scrollbar)) return true;
    return RyControl::MouseUp(button, released_outside);
}

bool RyGroup::MouseDoubleDown(uint32_t button)
{
    if (GetEffectiveTool() == kRyToolBrowse &&
        ScrollbarDoubleDown(button, ShownBar(*this, kRyGroupFlagHScrollbar, m_h_scrollbar),
                            ShownBar(*this, kRyGroupFlagVScrollbar, m_v_scrollbar)))
        return true;
    return RyControl::MouseDoubleDown(button);
}

bool RyGroup::MouseDoubleUp(uint32_t button)
{
    if (ScrollbarDoubleUp(button, m_h_scrollbar, m_v_scrollbar)) return true;
    return RyControl::MouseDoubleUp(button);
}
