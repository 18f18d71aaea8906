// Editing a group in place: the stack sets its real lists aside and shows the group's children
// on a card of their own, so that the editing tools act on them alone. Lookups that must see
// the real cards and controls read the saved lists meanwhile (GetRealCards, GetSavedControls).
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/object/object.h"
#include "platform/interface/screen_context.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"
#include "stack/window/engine_view.h"

namespace
{

constexpr const char *kEditingCardScript =
    "This is not the card script, and all changes to this script\n"
    "will be discarded when you stop editing this background.";

RyControl *NextOf(RyControl *control)
{
    return static_cast<RyControl *>(control->Next());
}

} // namespace

void RyStack::SetEditingGroup(RyObject *group)
{
    auto *real = dynamic_cast<RyGroup *>(group);
    if (group == nullptr)
        StopEditingGroup();
    else if (real != nullptr && GetOpenCount() != 0)
        StartEditingGroup(*real);
    else
        m_editing_group = group;
}

void RyStack::StartEditingGroup(RyGroup &group)
{
    if (GetOpenCount() == 0 || m_current_card == nullptr) return;
    if (m_editing_group != nullptr)
        StopEditingGroup();
    else
    {
        if (RySelection != nullptr) RySelection->Clear(true);
        KeyFocusOut();
    }
    RyCard *shown = m_current_card;
    (void)shown->Close();
    RyScreenContextGet().CancelMessages(shown->GetHandle(), nullptr);
    m_saved_controls = m_controls;
    m_saved_cards = m_cards;
    m_saved_current_card = shown;
    m_editing_group = &group;
    IdCacheRemove(shown);
    // The group's children become the stack's only controls for now.
    m_controls = group.GetControls();
    RyDListNode::NoteChange();
    group.SetControls(nullptr);
    auto *card = new RyCard;
    card->SetId(shown->GetId());
    card->SetOwner(this);
    RyOwned<RyString> script;
    if (RyStringCreateWithCString(kEditingCardScript, script.out())) card->SetScript(script);
    m_cards = card;
    m_current_card = card;
    if (RyControl *control = m_controls) do
        {
            control->SetOwner(card);
            (void)card->AddControlOnTop(control);
            control = NextOf(control);
        } while (control != m_controls);
    (void)card->Open();
    UpdateCardRect();
    DirtyAll();
    InvalidateTitle();
}

void RyStack::StopEditingGroup()
{
    RyObject *edited = m_editing_group;
    m_editing_group = nullptr;
    // A mark set without moving any list has nothing to put back.
    if (m_saved_cards == nullptr) return;
    if (RySelection != nullptr) RySelection->Clear(true);
    RyCard *card = m_current_card;
    (void)card->Close();
    // The children go back in the layer order they were given on the editing card.
    if (RyCardControlRef *first = card->GetControls())
    {
        RyCardControlRef *ref = first;
        do
        {
            RyControl *control = ref->GetControl();
            ref = ref->GetNext();
            if (control == nullptr) continue;
            RyDListNode *head = m_controls;
            RyDListNode::RemoveFrom(control, head);
            RyDListNode::AppendTo(control, head);
            m_controls = static_cast<RyControl *>(head);
        } while (ref != first);
    }
    RyControl *children = m_controls;
    m_controls = m_saved_controls;
    RyDListNode::NoteChange();
    m_cards = m_saved_cards;
    m_current_card = m_saved_current_card;
    m_saved_controls = nullptr;
    m_saved_cards = nullptr;
    m_saved_current_card = nullptr;
    if (RyControl *control = children) do
        {
            card->DetachControl(control);
            control = NextOf(control);
        } while (control != children);
    auto *group = dynamic_cast<RyGroup *>(edited);
    if (group != nullptr)
    {
        group->SetControls(children);
        (void)group->ComputeRect(false);
    }
    IdCacheRemove(card);
    card->SetOwner(nullptr);
    delete card;
    (void)m_current_card->Open();
    UpdateCardRect();
    DirtyAll();
    KeyFocusIn();
    InvalidateTitle();
    if (group != nullptr && RyCurrentTool == kRyToolPointer && GetMode() == kRyStackModeEditable &&
        IsSelectable(true) && RySelection != nullptr && !RySelection->Add(group, true))
        RyErrorReset();
}
