// The stack's share of window input: while the stack is open, its current card takes it. A
// release is followed by a move to where the mouse is, so that the control under it is found
// again once the press no longer holds the mouse.
#include "objects/event_queue.h"
#include "objects/object_handle.h"
#include "stack/card.h"
#include "stack/engine_view.h"
#include "stack/object_messages.h"
#include "stack/stack.h"

namespace
{

// Passes window input on to the stack's current card, and only while the stack's open count is not
// zero. Each handler asks InputCard again for the receiver; without one, those that return a bool
// report the event as not handled. A release can run code that changes the stack, so MouseUp
// checks its state again before the follow-up move. The two focus handlers also keep the shared
// RyFocusedStack in step.
RyCard *InputCard(RyStack &stack)
{
    return stack.GetOpenCount() != 0 ? stack.GetCurrentCard() : nullptr;
}

} // namespace

bool RyStack::KeyDown(const char *text, uint32_t key)
{
    RyCard *card = InputCard(*this);
    return card != nullptr && card->KeyDown(text, key);
}

bool RyStack::KeyUp(const char *text, uint32_t key)
{
    RyCard *card = InputCard(*this);
    return card != nullptr && card->KeyUp(text, key);
}

bool RyStack::MouseMove(int16_t x, int16_t y)
{
    RyCard *card = InputCard(*this);
    return card != nullptr && card->MouseMove(x, y);
}

void RyStack::MouseLeave()
{
    RyCard *card = InputCard(*this);
    if (card != nullptr && GetEffectiveTool(card) != kRyToolSelect) card->MouseLeave();
}

bool RyStack::MouseDown(uint32_t button)
{
    RyCard *card = InputCard(*this);
    return card != nullptr && card->MouseDown(button);
}

bool RyStack::MouseUp(uint32_t button, bool released_outside)
{
    RyCard *card = InputCard(*this);
    if (card == nullptr) return false;
    // Retained before the card acts, because handling the release may delete this stack; the
    // handle can still be asked afterwards.
    RyObjectHandle *self = RyObjectHandle::Retain(GetHandle());
    bool handled = card->MouseUp(button, released_outside);
    // Validity is tested first, before any member of this stack is used again. The card is then
    // looked up anew, since the release may have changed cards or closed the stack.
    if (RyObjectHandle::IsValid(self) && RyObjectHandle::Get(RyInputState.mouse_stack) == this)
        if (RyCard *now = InputCard(*this))
            now->MouseMove(RyInputState.mouse_x, RyInputState.mouse_y);
    RyObjectHandle::Release(self);
    return handled;
}

bool RyStack::DoubleDown(uint32_t button)
{
    RyCard *card = InputCard(*this);
    return card != nullptr && card->DoubleDown(button);
}

bool RyStack::DoubleUp(uint32_t button)
{
    RyCard *card = InputCard(*this);
    return card != nullptr && card->DoubleUp(button);
}

void RyStack::EnterWindow()
{
    if (RyCard *card = InputCard(*this)) RyObjectSend(*card, "mouseEnter");
}

void RyStack::KeyFocusIn()
{
    RyCard *card = InputCard(*this);
    if (card == nullptr) return;
    RyObjectHandle::AssignFromObject(RyFocusedStack, this);
    card->KeyFocusIn();
    UpdateMenubar();
}

void RyStack::KeyFocusOut()
{
    // Cleared only if it still names this stack, so that a focus already taken by another stack
    // survives.
    if (RyObjectHandle::Get(RyFocusedStack) == this)
        RyObjectHandle::AssignFromObject(RyFocusedStack, nullptr);
    if (RyCard *card = InputCard(*this)) card->KeyFocusOut();
}
