// The card's keyboard focus: one focused entry, and the entry that held it when the card last
// lost it, so that focus comes back to the same control. Tab walks the entries from the focused
// one, going up (forward) or down (backward) and wrapping; a group is one stop that passes the
// walk into its children. Focus messages run scripts that may move the focus themselves or
// delete the controls, so every step checks again what it holds.
#include "objects/object/owned_handle.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/control/field_control.h"
#include "stack/core/object_messages.h"

namespace
{

// A field's listBehavior: a list keeps its hilited lines when the focus leaves it.
constexpr uint32_t kListBehavior = 0x200000;

} // namespace

bool RyCard::HoldsEntry(RyCardControlRef *entry, uint64_t generation) const
{
    // Nothing in any ring changed: the entry is where it was.
    if (RyDListNode::GetGeneration() == generation) return true;
    RyCardControlRef *at = m_controls;
    if (at != nullptr) do
        {
            if (at == entry) return true;
            at = at->GetNext();
        } while (at != m_controls);
    return false;
}

void RyCard::FocusEntry(RyCardControlRef *entry)
{
    RyControl *control = entry != nullptr ? entry->GetControl() : nullptr;
    if (control == nullptr) return;
    m_holds_own_focus = false;
    SetState(true, kRyObjectStateFocused);
    control->KeyFocusIn();
}

void RyCard::UnfocusControl(RyControl &control)
{
    SetState(false, kRyObjectStateFocused);
    control.KeyFocusOut();
}

void RyCard::KeyFocusIn()
{
    if (m_focused == nullptr && m_old_focused != nullptr)
    {
        m_focused = m_old_focused;
        m_old_focused = nullptr;
        FocusEntry(m_focused);
    }
    if (m_focused == nullptr) (void)FocusNext(true);
}

void RyCard::KeyFocusOut()
{
    RyControl *focused = m_focused != nullptr ? m_focused->GetControl() : nullptr;
    if (focused == nullptr)
    {
        m_focused = m_old_focused = nullptr;
        // Only the card that took the focus itself hears it go.
        if (m_holds_own_focus)
        {
            m_holds_own_focus = false;
            RyObjectSend(*this, "focusOut");
        }
        return;
    }
    m_old_focused = m_focused;
    m_focused = nullptr;
    UnfocusControl(*focused);
}

bool RyCard::FocusNext(bool from_start)
{
    return Walk(true, from_start);
}

bool RyCard::FocusPrevious(bool from_start)
{
    return Walk(false, from_start);
}

bool RyCard::Walk(bool forward, bool from_start)
{
    if (GetOpenCount() == 0) return false;
    if (m_controls == nullptr)
    {
        m_focused = m_old_focused = nullptr;
        return false;
    }
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    RyCardControlRef *start = m_focused != nullptr && !from_start ? m_focused
                              : forward                           ? m_controls
                                                                  : m_controls->GetPrev();
    m_acting_default_button = nullptr;
    RyCardControlRef *entry = start;
    RyCardControlRef *taker = nullptr;
    do
    {
        RyControl *control = entry->GetControl();
        if (control != nullptr)
        {
            RyOwnedHandle held = RyOwnedHandle::Retaining(control->GetHandle());
            uint64_t generation = RyDListNode::GetGeneration();
            bool takes =
                forward ? control->FocusNext(from_start) : control->FocusPrevious(from_start);
            // A group's children may have run scripts that took the card or the entry away.
            if (!self.IsValid() || !held.IsValid() || !HoldsEntry(entry, generation)) return false;
            if (takes)
            {
                taker = entry;
                break;
            }
        }
        entry = forward ? entry->GetNext() : entry->GetPrev();
    } while (entry != start);

    if (taker == nullptr)
    {
        // Once more with from_start, so that a focused group can wrap around inside itself.
        RyControl *focused = m_focused != nullptr ? m_focused->GetControl() : nullptr;
        bool again = focused != nullptr &&
                     (forward ? focused->FocusNext(true) : focused->FocusPrevious(true));
        if (!self.IsValid()) return false;
        if (!again)
        {
            if (forward)
            {
                m_holds_own_focus = true;
                RyObjectSend(*this, "focusIn");
            }
            return true;
        }
        return true;
    }
    if (taker != m_focused)
    {
        RyCardControlRef *old = m_focused;
        m_old_focused = old;
        m_focused = nullptr;
        if (RyControl *losing = old != nullptr ? old->GetControl() : nullptr)
        {
            RyFieldControl *field = RyFieldControlOf(losing);
            if (field != nullptr && field == RyFieldGetSelected() &&
                (field->GetFlags() & kListBehavior) == 0)
                field->ClearSelection();
            UnfocusControl(*losing);
            if (!self.IsValid()) return false;
            // The control went away in its "focusOut" handler.
            if (m_old_focused == nullptr) return false;
        }
        if (m_focused == nullptr && HoldsEntry(taker, 0)) m_focused = taker;
        FocusEntry(m_focused);
    }
    return true;
}

void RyCard::FocusControl(RyControl *control)
{
    if (m_controls == nullptr) return;
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    RyControl *focused = GetFocusedControl();
    if (focused != nullptr && focused != control)
    {
        KeyFocusOut();
        if (!self.IsValid()) return;
    }
    // A "focusOut" handler may have emptied the card.
    if (m_focused != nullptr || control == nullptr || m_controls == nullptr) return;
    m_acting_default_button = nullptr;
    // The entry that is the control, or the group that holds it and remembers the way down.
    RyCardControlRef *entry = m_controls;
    do
    {
        RyControl *candidate = entry->GetControl();
        if (candidate != nullptr)
        {
            RyOwnedHandle held = RyOwnedHandle::Retaining(candidate->GetHandle());
            uint64_t generation = RyDListNode::GetGeneration();
            bool claims = candidate->ClaimKeyFocus(control);
            if (!self.IsValid() || !held.IsValid() || !HoldsEntry(entry, generation)) return;
            if (claims)
            {
                m_focused = entry;
                m_old_focused = nullptr;
                FocusEntry(entry);
                return;
            }
        }
        entry = entry->GetNext();
    } while (entry != m_controls);
}
