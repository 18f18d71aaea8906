// A control's own press under the browse tool: pressed from mouse down to mouse up, so that its
// mouse moves keep coming while the button is held, and a release that happens away from it is
// told apart as "mouseRelease". Under the pointer tool the first button selects the control and
// drags it, the selection with it, or one of its handles.
#include "stack/control/control.h"

#include <cstdio>

#include "foundation/values/error.h"
#include "platform/interface/screen_context.h"
#include "script/run_state.h"
#include "stack/card/card.h"
#include "stack/core/engine_lists.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

namespace
{

const char *ButtonText(uint32_t button)
{
    return button == 2 ? "2" : button == 3 ? "3" : "1";
}

enum : uint16_t
{
    kShift = 1,
    kControl = 2,
    kAlt = 4,
};

// Holds a handle to the object, so that a script that deletes it is seen.
class RyKeepAlive
{
  public:
    explicit RyKeepAlive(RyObject &object) : m_handle(RyObjectHandle::Retain(object.GetHandle())) {}
    ~RyKeepAlive() { RyObjectHandle::Release(m_handle); }
    RyKeepAlive(const RyKeepAlive &) = delete;
    RyKeepAlive &operator=(const RyKeepAlive &) = delete;
    bool Alive() const { return RyObjectHandle::IsValid(m_handle); }

  private:
    RyObjectHandle *m_handle;
};

} // namespace

bool RyControl::MouseDown(uint32_t button)
{
    if (!IsShown()) return false;
    uint32_t tool = GetEffectiveTool();
    if (tool == kRyToolPointer)
    {
        // A disabled control can still be edited.
        if (button != 1)
        {
            RyObjectSendWithText(*this, "mouseDown", ButtonText(button));
            return true;
        }
        if (HasState(kRyControlStatePressed)) return false;
        ChangeState(true, kRyControlStatePressed);
        PointerMouseDown(true);
        return true;
    }
    if ((GetFlags() & kRyObjectFlagDisabled) != 0 || tool != kRyToolBrowse) return false;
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
    // A control a creation tool is drawing out ends its creation under that tool too.
    if (button == 1 && (GetEffectiveTool() == kRyToolPointer || HasState(kRyControlStateCreating)))
    {
        PointerMouseUp(true, released_outside);
        return true;
    }
    bool inside = !released_outside && Intersects({m_mouse_x, m_mouse_y, 1, 1});
    RyObjectSendWithText(*this, inside ? "mouseUp" : "mouseRelease", ButtonText(button));
    return true;
}

void RyControl::PointerMouseDown(bool start_drag)
{
    RyKeepAlive self(*this);
    RyExecStatus status = RyObjectSendWithText(*this, "mouseDown", "1");
    if (!self.Alive()) return;
    // A script that took the press keeps the pointer from selecting.
    if (status == kRyExecStatusNormal && !RyExitToTop) return;
    RyExitToTop = false;
    if (RyCard *card = GetCard()) card->KeyFocusOut();
    KeyFocusOut();
    if (!self.Alive()) return;

    uint16_t edges = HitSelectionHandle(m_mouse_x, m_mouse_y);
    ChangeState(true, edges);
    uint16_t modifiers = RyScreenContextGet().GetModifierState() & (kShift | kControl | kAlt);
    bool shift = (modifiers & kShift) != 0;
    if (RySelection == nullptr) return;
    if (HasState(kRyControlStateSelected))
    {
        if (shift && edges == 0)
        {
            // Taken out of the selection, the control has nothing left to drag.
            RySelection->Remove(this, true);
            return;
        }
        RySelection->Raise(this);
    }
    else if (!(shift ? RySelection->Add(this, true) : RySelection->Replace(this)))
    {
        RyErrorReset();
        ChangeState(false, kRyControlStateCreating | kRyControlStateResizing);
        return;
    }
    if (!self.Alive()) return;

    bool abort = false;
    if (!RyScreenContextGet().GetMouseButtonState(0, abort) || abort)
    {
        // Released before anything could be dragged.
        ChangeState(false, kRyControlStateCreating | kRyControlStateDraggingSelection |
                               kRyControlStateResizing);
        return;
    }
    if (!start_drag) return;
    if (HasState(kRyControlStateResizing))
    {
        const RyRectangle &rect = GetRect();
        RyResizeRatio = double(rect.height) / double(rect.width);
        if (RyUndo != nullptr)
        {
            RyUndo->FreeAll();
            (void)RyUndo->Add(this, {kRyUndoSize, 0, 0, 0, rect});
        }
        if (self.Alive()) NoteChanged(2);
        return;
    }
    ChangeState(true, kRyControlStateDraggingSelection);
    bool mac = GetLook() == kRyLookMacintosh || RyThemeEmulatedLook == kRyLookMacintosh;
    uint16_t duplicate_key = mac ? kAlt : kControl;
    RySelection->BeginMove(m_mouse_x, m_mouse_y, modifiers == duplicate_key);
}

void RyControl::PointerMouseUp(bool send_message, bool released_outside)
{
    uint32_t state = GetState();
    ChangeState(false, kRyControlStateCreating | kRyControlStateDraggingSelection |
                           kRyControlStateResizing);
    RyKeepAlive self(*this);
    if ((state & kRyControlStateDraggingSelection) != 0)
    {
        if (RySelection != nullptr && RySelection->EndMove()) RyObjectSend(*this, "moveControl");
    }
    else if ((state & kRyControlStateCreating) != 0)
        SendNewMessage();
    else if ((state & kRyControlStateResizing) != 0)
        RyObjectSend(*this, "resizeControl");
    if (!self.Alive()) return;
    RedrawAll();
    if (send_message)
        RyObjectSendWithText(*this, released_outside ? "mouseRelease" : "mouseUp", "1");
    if ((state & kRyControlStateResizing) != 0 && self.Alive()) NoteChanged(4);
}

void RyControl::SendNewMessage()
{
    char name[32];
    std::snprintf(name, sizeof name, "new%s", GetTypeName());
    RyKeepAlive self(*this);
    RyObjectSend(*this, name);
    if (self.Alive() && GetType() == kRyTypeGroup) RyObjectSend(*this, "newBackground");
}
