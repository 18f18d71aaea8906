// A card's opening and closing, its copies and pastes, and its deletion. Opening points every
// control's owner at the card; closing gives the handles back; a copy carries the per-card data
// of its fields and buttons over; deleting takes the card's controls with it.
#include <new>
#include <unordered_set>

#include "foundation/values/error.h"
#include "objects/object/owned_handle.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "stack/card/card.h"
#include "stack/card/data.h"
#include "stack/control/control.h"
#include "stack/core/engine_lists.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"
#include "stack/window/tool_tip.h"

namespace
{

// Every control of the card in layer order; the walk holds each through its handle, since
// opening or closing one may run scripts.
template <typename Visit> void ForEachControl(RyCardControlRef *head, Visit visit)
{
    if (head == nullptr) return;
    RyCardControlRef *entry = head;
    do
    {
        RyCardControlRef *next = entry->GetNext();
        RyControl *control = entry->GetControl();
        if (control != nullptr) visit(*entry, *control);
        entry = next;
    } while (entry != head);
}

bool IsSharedGroup(const RyControl &control)
{
    const RyGroup *group = dynamic_cast<const RyGroup *>(&control);
    return group != nullptr && group->IsShared();
}

} // namespace

uint32_t RyCard::Open()
{
    ResolveControls();
    uint32_t count = RyObject::Open();
    ForEachControl(m_controls,
                   [this](RyCardControlRef &, RyControl &control)
                   {
                       control.SetOwner(this);
                       control.Open();
                   });
    m_default_button = m_acting_default_button;
    m_focused = m_old_focused = m_mouse_entry = nullptr;
    m_mouse_held = false;
    return count;
}

uint32_t RyCard::Close()
{
    if (GetOpenCount() == 0) return 0;
    RyStack *stack = GetCardStack();
    if (stack == nullptr || stack->GetMode() <= 6) KeyFocusOut();
    uint32_t count = RyObject::Close();
    if (count == 0)
    {
        ForEachControl(m_controls, [](RyCardControlRef &, RyControl &control) { control.Close(); });
        DropControlCaches();
        m_acting_default_button = m_default_button = nullptr;
        if (RyToolTip *tip = RyToolTipGet()) tip->ForgetObject(this);
    }
    return count;
}

void RyCard::CollectCardData(RyCard &source)
{
    if (source.m_card_data != nullptr)
    {
        RyCardData *record = source.m_card_data;
        do
        {
            RyCardData *copy = record->Copy();
            if (copy == nullptr) break;
            RyDListNode *head = m_card_data;
            RyDListNode::AppendTo(copy, head);
            m_card_data = static_cast<RyCardData *>(head);
            record = record->GetNext();
        } while (record != source.m_card_data);
        return;
    }
    ForEachControl(source.m_controls,
                   [this, &source](RyCardControlRef &, RyControl &control)
                   {
                       RyCardData *data = control.TakeCardData(source.GetId(), true);
                       if (data == nullptr) return;
                       RyDListNode *head = m_card_data;
                       RyDListNode::AppendTo(data, head);
                       m_card_data = static_cast<RyCardData *>(head);
                   });
    source.EndLookup();
}

void RyCard::HandOutCardData(bool other_stack)
{
    ForEachControl(m_controls,
                   [this, other_stack](RyCardControlRef &, RyControl &control)
                   {
                       control.ReplaceCardData(m_card_data, GetId());
                       if (other_stack) control.CollapseCardData();
                   });
    RyCardData::DeleteRing(m_card_data);
    EndLookup();
}

namespace
{

uint32_t CountEntries(RyCardControlRef *head)
{
    uint32_t count = 0;
    ForEachControl(head, [&count](RyCardControlRef &, RyControl &) { count++; });
    return count;
}

} // namespace

RyCard *RyCard::Clone(bool new_ids, bool copy_controls, RyStack *target)
{
    ResolveControls();
    RyObject *default_stack = RyObjectHandle::Get(RyDefaultStack);
    RyStack *stack = target;
    if (stack == nullptr && default_stack != nullptr && default_stack->GetType() == kRyTypeStack)
        stack = static_cast<RyStack *>(default_stack);
    // A stack whose ids have run out makes no card rather than one that repeats an id.
    if (new_ids && stack != nullptr &&
        !stack->HasIdsLeft(1 + (copy_controls ? CountEntries(m_controls) : 0)))
    {
        EndLookup();
        return nullptr;
    }
    RyCard *copy = new (std::nothrow) RyCard(*this);
    if (copy == nullptr) return nullptr;
    copy->SetOwner(stack);
    bool other_stack = GetCardStack() != default_stack;
    if (copy_controls && m_controls != nullptr)
    {
        copy->CollectCardData(*this);
        RyCardControlRef *entry = m_controls;
        RyCardControlRef *copied = copy->m_controls;
        do
        {
            RyControl *control = entry->GetControl();
            // Within its stack a copy shows the same shared group; another stack gets its own.
            bool shared = control != nullptr && IsSharedGroup(*control);
            RyControl *clone = control != nullptr && !(shared && !other_stack)
                                   ? control->Clone(false, 0, false)
                                   : nullptr;
            if (clone != nullptr)
            {
                if (other_stack) clone->SetOwner(copy);
                if ((new_ids || shared) && stack != nullptr)
                {
                    clone->SetId(stack->NextObjectId());
                    stack->AppendControl(clone);
                }
                if (RyGroup *group = RyObjectAsGroup(clone)) group->AssignMissingIds();
                copied->SetControl(clone);
            }
            entry = entry->GetNext();
            copied = copied->GetNext();
        } while (entry != m_controls && copied != copy->m_controls);
    }
    if (new_ids && !copy_controls && stack != nullptr)
        copy->AddBackgroundsOf(stack->GetCurrentCard());
    if (new_ids && stack != nullptr)
    {
        copy->SetId(stack->NextObjectId());
        stack->AddCard(copy);
        if (copy_controls) copy->HandOutCardData(other_stack);
    }
    if (GetOpenCount() == 0) DropControlCaches();
    return copy;
}

void RyCard::Paste()
{
    RyObject *default_stack = RyObjectHandle::Get(RyDefaultStack);
    if (default_stack == nullptr || default_stack->GetType() != kRyTypeStack) return;
    RyStack *stack = static_cast<RyStack *>(default_stack);
    if (stack->CantModify()) return;
    RyStack *own = GetCardStack();
    RyStack *giver = own != nullptr ? own : stack;
    if (!giver->HasIdsLeft(1) || !stack->HasIdsLeft(CountEntries(m_controls) + 1)) return;
    SetId(giver->NextObjectId());
    SetOwner(stack);
    RyCardControlRef *entry = m_controls;
    if (entry != nullptr) do
        {
            // The controls of a pasted card arrive with it, owned by the card.
            RyControl *control = entry->GetControl();
            if (control != nullptr)
            {
                control->RekeyFirstCardData(GetId());
                control->SetId(stack->NextObjectId());
                stack->AppendControl(control);
                entry->SetControl(control);
            }
            entry = entry->GetNext();
        } while (entry != m_controls);
    stack->AddCard(this);
}

bool RyCard::CanDelete(bool check_cant_delete)
{
    RyStack *stack = GetCardStack();
    bool refused = GetOwner() == nullptr || GetRunningCount() != 0 ||
                   (check_cant_delete && (GetFlags() & kRyCardFlagCantDelete) != 0) ||
                   (stack != nullptr && stack->GetEditingGroup() != nullptr);
    if (refused)
    {
        RyStringRef name = nullptr;
        if (FormatNameProperty(kRyPropertyLongName, 0, name))
        {
            if (RyExecErrors != nullptr)
                RyExecErrors->AddLine(kRyExecErrorDeleteRefused, 0, 0, name);
            RyValueRelease(name);
        }
        else
            RyErrorReset();
        return false;
    }
    bool all = true;
    ForEachControl(m_controls,
                   [&all](RyCardControlRef &, RyControl &control)
                   {
                       if (all && !IsSharedGroup(control) && !control.CanDelete()) all = false;
                   });
    if (GetOpenCount() == 0) DropControlCaches();
    return all;
}

bool RyCard::CloseCardGroups()
{
    if (m_controls == nullptr) return true;
    // Made for the first group there is: most cards have none of their own.
    RyOwned<RyName> message;
    // From the top of the layer order down; a handler may change the list, so each step
    // takes the next entry before it sends.
    RyCardControlRef *entry = static_cast<RyCardControlRef *>(m_controls->Prev());
    for (;;)
    {
        bool last = entry == m_controls;
        auto *previous = static_cast<RyCardControlRef *>(entry->Prev());
        auto *group = dynamic_cast<RyGroup *>(entry->GetControl());
        if (group != nullptr && !group->ActsAsBackground())
        {
            if (!group->SendCloseControlMessages()) return false;
            if (message == nullptr &&
                !RyNameCreateWithNativeChars("closeControl", 12, message.out()))
            {
                RyErrorReset();
                return false;
            }
            if (group->ConditionalMessage(kRyScriptFlagCloseControl, message) == kRyExecStatusError)
                return false;
        }
        if (last || m_controls == nullptr) return true;
        entry = previous;
    }
}

bool RyCard::Delete(bool force)
{
    if (!CanDelete(force)) return false;
    ResolveControls();
    if (RySelection != nullptr) RySelection->Remove(this, false);
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    // The card goes whatever the groups' handlers answer.
    (void)CloseCardGroups();
    if (!RyObjectHandle::IsValid(self)) return false;
    RyObjectSend(*this, "closeCard");
    if (RyObjectHandle::IsValid(self)) RyObjectSend(*this, "deleteCard");
    if (!RyObjectHandle::IsValid(self)) return false;
    // An undo record could put a control back onto a card that is gone.
    if (RyUndo != nullptr) RyUndo->FreeAll();
    RyStack *stack = GetCardStack();
    SetState(GetState() | kRyObjectStateNoMessages);
    if (stack != nullptr) stack->RemoveCard(this);
    SetState(GetState() & ~uint32_t(kRyObjectStateNoMessages));
    // One walk of the stack's list for all the card's controls: each control's own search of it
    // would make deleting a card of many controls quadratic.
    std::unordered_set<const RyControl *> listed =
        stack != nullptr ? stack->TopLevelControlSet() : std::unordered_set<const RyControl *>();
    ForEachControl(m_controls,
                   [this, stack, &listed](RyCardControlRef &entry, RyControl &control)
                   {
                       entry.DropCache();
                       // A shared group stays in the stack for the other cards that show it.
                       if (IsSharedGroup(control))
                       {
                           RyObject *owner = control.GetOwner();
                           if (control.GetOpenCount() == 0 || owner == this || owner == nullptr)
                               control.SetOwner(stack);
                           return;
                       }
                       if (stack != nullptr) stack->IdCacheRemove(&control);
                       control.RemoveReferences();
                       if (listed.erase(&control) != 0) stack->TakeOutListedControl(&control);
                       control.ScheduleDeletion(false);
                   });
    if (stack != nullptr) stack->IdCacheRemove(this);
    RemoveReferences();
    return true;
}

void RyCard::AddBackgroundsOf(RyCard *card)
{
    if (card == nullptr) return;
    ForEachControl(card->m_controls,
                   [this](RyCardControlRef &, RyControl &control)
                   {
                       if (!control.ActsAsBackground() || HasControlId(control.GetId())) return;
                       RyCardControlRef *entry = new (std::nothrow) RyCardControlRef;
                       if (entry == nullptr) return;
                       entry->SetId(control.GetId());
                       entry->SetCard(this);
                       RyDListNode *head = m_controls;
                       RyDListNode::AppendTo(entry, head);
                       m_controls = static_cast<RyCardControlRef *>(head);
                       IndexEntry(entry);
                   });
    card->EndLookup();
}
