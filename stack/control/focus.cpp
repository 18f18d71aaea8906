// The keyboard-focus and key questions a card asks its controls: whether a control takes the
// focus as a Tab walk reaches it, whether a focus meant for a control stops at it, and how a key
// reaches it. Groups answer these for their children (stack/group/focus.cpp).
#include "objects/object/type_codes.h"
#include "stack/control/control.h"
#include "stack/core/object_messages.h"
#include "stack/window/engine_view.h"

namespace
{

bool TakesFocus(RyControl &control)
{
    return (control.GetFlags() & kRyObjectFlagTraversalOn) != 0 &&
           (control.GetFlags() & kRyObjectFlagDisabled) == 0 &&
           !control.HasState(kRyControlStateFocused) &&
           (control.IsVisible(false) || control.GetShowInvisibles());
}

} // namespace

bool RyControl::FocusNext(bool)
{
    return TakesFocus(*this);
}

bool RyControl::FocusPrevious(bool)
{
    return TakesFocus(*this);
}

bool RyControl::ClaimKeyFocus(RyControl *target)
{
    return target == this;
}

bool RyControl::KeyUp(const char *text, uint32_t key)
{
    return RyObjectSendKeyUp(*this, text, key);
}

void RyControl::DragStart()
{
    RyObjectHandle::AssignFromObject(RyDragSource, this);
    RyObjectSend(*this, "dragStart");
}

bool RyControlDeliverKeyDown(RyControl &control, const char *text, uint32_t key)
{
    // A group routes the key to its children itself.
    if (control.GetType() == kRyTypeGroup) return control.KeyDown(text, key);
    return RyObjectSendKeyDown(control, text, key) || control.KeyDown(text, key);
}
