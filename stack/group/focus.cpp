// A group's keyboard focus: it holds the focus for the child it passed it to, remembers that
// child when the focus leaves, and walks its children when Tab reaches it. A tab group is one
// stop of the card's walk: Tab leaves it and the arrow keys move among its children, wrapping.
// Focus and key messages run scripts that may move the focus or delete children, so the child
// in hand is held through its handle.
#include "objects/engine/event_queue.h"
#include "objects/object/owned_handle.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"

namespace
{

enum : uint32_t
{
    kKeyTab = 0xFF09,
    kKeyLeft = 0xFF51,
    kKeyUp = 0xFF52,
    kKeyRight = 0xFF53,
    kKeyDown = 0xFF54,
};

RyControl *NextChild(RyControl *child)
{
    return static_cast<RyControl *>(child->Next());
}

RyControl *PreviousChild(RyControl *child)
{
    return static_cast<RyControl *>(child->Prev());
}

} // namespace

RyCard *RyGroup::GetStackCard()
{
    RyStack *stack = GetControlStack();
    return stack != nullptr ? stack->GetCurrentCard() : nullptr;
}

void RyGroup::KeyFocusIn()
{
    if (HasState(kRyControlStateFocused)) return;
    // Without a remembered child the walk from the first child picks one.
    if (m_remembered == nullptr && !FocusNext(true))
    {
        if (RyCard *card = GetStackCard()) (void)card->FocusNext(false);
        return;
    }
    if (m_remembered == nullptr) return;
    m_focused = m_remembered;
    ChangeState(true, kRyControlStateFocused);
    m_focused->KeyFocusIn();
}

void RyGroup::KeyFocusOut()
{
    RyControl *child = m_focused;
    if (child == nullptr)
    {
        ChangeState(false, kRyControlStateFocused);
        m_remembered = nullptr;
        return;
    }
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    RyOwnedHandle held = RyOwnedHandle::Retaining(child->GetHandle());
    uint64_t generation = RyDListNode::GetGeneration();
    m_focused = nullptr;
    child->KeyFocusOut();
    if (!self.IsValid() || m_focused != nullptr) return;
    if (held.IsValid() && HoldsChild(child, generation)) m_remembered = child;
    ChangeState(false, kRyControlStateFocused);
}

bool RyGroup::FocusNext(bool from_start)
{
    return Walk(true, from_start);
}

bool RyGroup::FocusPrevious(bool from_start)
{
    return Walk(false, from_start);
}

bool RyGroup::Walk(bool forward, bool from_start)
{
    bool holds = HasState(kRyControlStateFocused);
    if ((holds && (GetFlags() & kRyGroupFlagTabGroupBehavior) != 0) ||
        (GetFlags() & kRyObjectFlagTraversalOn) == 0 || !IsShown())
        return false;
    // A child handling a key keeps the focus it has.
    if (forward && m_forwarding != nullptr)
    {
        m_focused = m_forwarding;
        return true;
    }
    if (m_controls == nullptr) return false;
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    RyControl *last = forward ? PreviousChild(m_controls) : m_controls;
    RyControl *child = m_focused != nullptr && !from_start ? m_focused
                       : forward                           ? m_controls
                                                           : PreviousChild(m_controls);
    RyControl *winner = nullptr;
    while (true)
    {
        RyOwnedHandle held = RyOwnedHandle::Retaining(child->GetHandle());
        uint64_t generation = RyDListNode::GetGeneration();
        bool takes = forward ? child->FocusNext(from_start) : child->FocusPrevious(from_start);
        if (!self.IsValid() || !held.IsValid() || !HoldsChild(child, generation)) return false;
        if (takes)
        {
            winner = child;
            break;
        }
        if (child == last) break;
        child = forward ? NextChild(child) : PreviousChild(child);
    }
    if (winner == nullptr)
    {
        RyControl *focused = m_focused;
        if (!holds || focused == nullptr) return false;
        m_focused = nullptr;
        focused->KeyFocusOut();
        if (!self.IsValid() || m_focused != nullptr) return true;
        // The child stays recorded until the card takes the focus from the group.
        if (HoldsChild(focused, 0)) m_focused = focused;
        return false;
    }
    if (m_focused == nullptr)
    {
        m_remembered = winner;
        return true;
    }
    if (winner != m_focused)
    {
        RyOwnedHandle held = RyOwnedHandle::Retaining(winner->GetHandle());
        RyControl *old = m_focused;
        m_focused = nullptr;
        old->KeyFocusOut();
        if (!self.IsValid() || m_focused != nullptr) return true;
        if (!held.IsValid() || !HoldsChild(winner, 0)) return true;
        SetFocusedControl(winner);
        winner->KeyFocusIn();
    }
    return true;
}

bool RyGroup::ClaimKeyFocus(RyControl *target)
{
    if (m_controls == nullptr) return false;
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    RyControl *child = m_controls;
    do
    {
        RyOwnedHandle held = RyOwnedHandle::Retaining(child->GetHandle());
        uint64_t generation = RyDListNode::GetGeneration();
        bool claims = child->ClaimKeyFocus(target);
        if (!self.IsValid()) return false;
        if (!held.IsValid() || !HoldsChild(child, generation)) break;
        if (claims)
        {
            m_remembered = child;
            return true;
        }
        child = NextChild(child);
    } while (child != m_controls);
    KeyFocusOut();
    return false;
}

bool RyGroup::KeyDown(const char *text, uint32_t key)
{
    if (m_focused == nullptr) m_focused = m_remembered;
    if (m_focused == nullptr) return false;
    if ((GetFlags() & kRyGroupFlagTabGroupBehavior) != 0)
    {
        if (key == kKeyTab)
        {
            if (RyCard *card = GetStackCard())
                (void)((RyInputState.modifiers & 1) != 0 ? card->FocusPrevious(false)
                                                         : card->FocusNext(false));
            return true;
        }
        if (key == kKeyLeft || key == kKeyUp || key == kKeyRight || key == kKeyDown)
        {
            bool forward = key == kKeyRight || key == kKeyDown;
            RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
            // Searched as a group without the focus, so that the walk runs among the
            // children; past the last child it starts again at the other end.
            ChangeState(false, kRyControlStateFocused);
            bool moved = Walk(forward, false);
            if (self.IsValid() && !moved) moved = Walk(forward, true);
            if (self.IsValid()) ChangeState(true, kRyControlStateFocused);
            return true;
        }
    }
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    RyControl *child = m_focused;
    RyOwnedHandle held = RyOwnedHandle::Retaining(child->GetHandle());
    uint64_t generation = RyDListNode::GetGeneration();
    m_forwarding = child;
    bool took = RyControlDeliverKeyDown(*child, text, key);
    if (!self.IsValid()) return took;
    m_forwarding = nullptr;
    if (took && held.IsValid() && HoldsChild(child, generation)) UpdateRadioHilites(0, child);
    return took;
}

bool RyGroup::KeyUp(const char *text, uint32_t key)
{
    return m_focused != nullptr && m_focused->KeyUp(text, key);
}
