// A control's own press under the browse tool: pressed from mouse down to mouse up, so that its
// mouse moves keep coming while the button is held, and a release that happens away from it is
// told apart as "mouseRelease". Editing tools leave presses to the selection code.
#include "stack/control.h"

#include "stack/engine_view.h"
#include "stack/object_messages.h"

namespace
{

const char *ButtonText(uint32_t button)
{
    return button == 2 ? "2" : button == 3 ? "3" : "1";
}

} // namespace

bool RyControl::MouseDown(uint32_t button)
{
    if (!IsShown() || (GetFlags() & kRyObjectFlagDisabled) != 0) return false;
    if (GetEffectiveTool() != kRyToolBrowse) return false;
    ChangeState(true, kRyControlStatePressed);
    RyObjectSendWithText(*this, "mouseDown", ButtonText(button));
    return true;
}

bool RyControl::MouseUp(uint32_t button, bool released_outside)
{
    if (!HasState(kRyControlStatePressed)) return false;
    if (HasState(kRyControlStateGrabbed))
    {
        // A grabbed control has followed the mouse, so the release is on it.
        ChangeState(false, kRyControlStatePressed);
        MouseUpAfterDrag(button);
        return true;
    }
    ChangeState(false, kRyControlStatePressed);
    bool inside = !released_outside && Intersects({m_mouse_x, m_mouse_y, 1, 1});
    RyObjectSendWithText(*this, inside ? "mouseUp" : "mouseRelease", ButtonText(button));
    return true;
}
