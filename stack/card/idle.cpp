// A card's timed "idle": while a mouse button is held off every control the card hears
// "mouseStillDown", and a card whose script handles "idle" hears it; either queues the next one
// after the idle rate, as a control's does.
#include "foundation/values/error.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/handle.h"
#include "platform/interface/input_state.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

namespace
{

void QueueIdle(RyObject &object)
{
    if (object.GetHandle() == nullptr || kRyIdleName == nullptr) return;
    if (!RyScreenContextGet().DelayMessage(object.GetHandle(), kRyIdleName, RyIdleRate))
        RyErrorReset();
}

} // namespace

void RyCard::QueueStillDownIdle()
{
    if (RyControl *control = m_mouse_entry != nullptr ? m_mouse_entry->GetControl() : nullptr)
    {
        if (RyObjectDeclaresHandler(*control, "mouseStillDown")) QueueIdle(*control);
    }
    else if (RyObjectDeclaresHandler(*this, "mouseStillDown"))
        QueueIdle(*this);
}

void RyCard::Timer(RyNameRef message, RyParameter *parameters)
{
    if (kRyIdleName == nullptr || !RyNameIsEqualToCaseless(message, kRyIdleName))
    {
        RyObject::Timer(message, parameters);
        return;
    }
    if (GetOpenCount() == 0) return;
    RyStack *stack = GetCardStack();
    uint32_t tool = stack != nullptr ? stack->GetEffectiveTool(this) : RyCurrentTool;
    if (tool != kRyToolBrowse) return;
    // Either handler may delete the card.
    RyObjectHandle *self = RyObjectHandle::Retain(GetHandle());
    bool still_down_sent = false;
    if (m_mouse_entry == nullptr && RyMouseButtons != 0)
    {
        if (RyObjectSend(*this, "mouseStillDown") == kRyExecStatusError)
        {
            if (RyObjectHandle::IsValid(self)) SendErrorDialog();
        }
        else
            still_down_sent = true;
    }
    if (RyObjectHandle::IsValid(self) && RyObjectDeclaresHandler(*this, "idle"))
    {
        if (RyObjectSend(*this, "idle") == kRyExecStatusError)
        {
            if (RyObjectHandle::IsValid(self)) SendErrorDialog();
        }
        else if (RyObjectHandle::IsValid(self))
        {
            QueueIdle(*this);
            RyObjectHandle::Release(self);
            return;
        }
    }
    if (RyObjectHandle::IsValid(self) && still_down_sent) QueueIdle(*this);
    RyObjectHandle::Release(self);
}
