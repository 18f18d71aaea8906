// The group's life and its children: construction and copies, the child ring and the
// references into it, opening and closing, deletion, per-card data and the lookups that card
// and stack lookups descend into.
#include "stack/group/group.h"
#include "foundation/values/error.h"

#include <new>

#include "foundation/strings/strings.h"
#include "objects/object/visitor.h"
#include "objects/utilities/numbers.h"
#include "objects/utilities/utilities.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/random_generator.h"
#include "stack/card/card.h"
#include "stack/card/data.h"
#include "stack/control/kinds.h"
#include "stack/control/scrollbar_control.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"
#include "stack/pickle/object_copy.h"

// Read when a group is constructed; a later change leaves existing groups at the width they hold.
uint16_t RyDefaultScrollbarWidth = 20;

namespace
{

RyControl *NextChild(RyControl *control)
{
    return static_cast<RyControl *>(control->Next());
}

RyGroup *AsGroup(RyObject *object)
{
    return RyObjectAsGroup(object);
}

// Every child in list order; the next child is taken first, so the visit may unlink the
// current one.
template <typename Visit> bool EveryChild(RyControl *head, Visit visit)
{
    if (head == nullptr) return true;
    RyControl *child = head;
    do
    {
        RyControl *next = NextChild(child);
        // A visit that answers false ends the walk, and the walk then answers false too. The
        // lookups below use this to stop at the first match. An empty ring answers true.
        if (!visit(*child)) return false;
        child = next;
    } while (child != head);
    return true;
}

} // namespace

RyGroup::RyGroup() : m_scrollbar_width(RyDefaultScrollbarWidth)
{
    uint32_t flags = GetFlags() & ~uint32_t(kRyObjectFlagShowBorder | kRyObjectFlagOpaque);
    SetFlags(flags | kRyObjectFlagTraversalOn | kRyGroupFlagRadioBehavior |
             kRyGroupFlagNotBackground);
    // The label starts as the empty string and not as null; SetLabel keeps to this by turning null
    // into the empty string.
    m_label.reset(RyValueRetain(kRyEmptyString));
}

// Copies the children and scrollbars along with the group. The scroll offsets are taken over as
// they are, since the copied children lie at their scrolled places. Of the group flags just the
// clipping one is kept. Focus and mouse references are not taken from the source, as they would
// point at its children.
RyGroup::RyGroup(const RyGroup &source, bool keep_ids)
    : RyControl(source), m_h_scroll(source.m_h_scroll), m_v_scroll(source.m_v_scroll),
      m_scrollbar_width(source.m_scrollbar_width), m_label(RyValueRetain(source.GetLabel())),
      m_content(source.m_content),
      m_group_flags(uint8_t(source.m_group_flags & kRyGroupClipsToRect))
{
    EveryChild(source.m_controls,
               [this, keep_ids](RyControl &child)
               {
                   // Nested groups go through CopyGroup, because Clone has no way to pass keep_ids
                   // down to their children.
                   RyGroup *group = AsGroup(&child);
                   RyControl *copy = group != nullptr ? group->CopyGroup(false, 0, keep_ids, false)
                                                      : child.Clone(false, 0, false);
                   // A child that cannot be copied is left out and the others are still copied, so
                   // a copy may hold fewer children than its source.
                   if (copy == nullptr) return true;
                   // An id of 0 marks one still to be given; AssignMissingIds fills it in once the
                   // copy has a place in a stack.
                   copy->SetId(keep_ids ? child.GetId() : 0);
                   copy->SetOwner(this);
                   // The ring functions work on a reference to a plain node pointer, so the head
                   // goes through a local and is written back.
                   RyDListNode *head = m_controls;
                   RyDListNode::AppendTo(copy, head);
                   m_controls = static_cast<RyControl *>(head);
                   return true;
               });
    if (source.m_v_scrollbar != nullptr) m_v_scrollbar = MakeScrollbar(source.m_v_scrollbar);
    if (source.m_h_scrollbar != nullptr) m_h_scrollbar = MakeScrollbar(source.m_h_scrollbar);
}

RyGroup::~RyGroup()
{
    // UnlinkChild moves m_controls on to the next child, or to null after the last one, which is
    // what ends the loop.
    while (m_controls != nullptr)
        delete UnlinkChild(m_controls);
    DeleteScrollbars();
    RyObjectHandle::Release(m_mouse_child);
}

// The pointers are cleared as well, so a second call finds nothing to delete.
void RyGroup::DeleteScrollbars()
{
    delete m_v_scrollbar;
    m_v_scrollbar = nullptr;
    delete m_h_scrollbar;
    m_h_scrollbar = nullptr;
}

// Clones the given scrollbar or creates a new one when source is null. The caller owns the result,
// which may be null, and has to open it if the group is open.
RyScrollbarControl *RyGroup::MakeScrollbar(const RyScrollbarControl *source)
{
    RyControl *made = source != nullptr
                          ? const_cast<RyScrollbarControl *>(source)->Clone(false, 0, false)
                          : RyControlKindCreate(kRyKindScrollbar);
    if (made == nullptr) return nullptr;
    // The kind is checked before the cast below. An object of another type is deleted, and the
    // caller sees the same null as for a failed creation.
    if (made->GetType() != kRyTypeScrollbar)
    {
        delete made;
        return nullptr;
    }
    RyScrollbarControl *scrollbar = static_cast<RyScrollbarControl *>(made);
    // The scrollbar belongs to the group without being in its child ring, so walks over the
    // children do not meet it. Its disabled flag is taken from the group at this moment.
    scrollbar->SetOwner(this);
    scrollbar->SetReceivesMessages(false);
    scrollbar->SetFlag((GetFlags() & kRyObjectFlagDisabled) != 0, kRyObjectFlagDisabled);
    scrollbar->SetEmbedded(true);
    return scrollbar;
}

bool RyGroup::Accept(RyObjectVisitor &visitor)
{
    return visitor.OnGroup(this);
}

// Stops at the first child whose visit answers false and passes that on. The two scrollbars are
// not visited.
bool RyGroup::VisitChildren(uint32_t options, uint32_t part, RyObjectVisitor &visitor)
{
    return EveryChild(m_controls,
                      [&](RyControl &child) { return child.Visit(options, part, visitor); });
}

RyControl *RyGroup::Clone(bool attach, uint32_t placement, bool invisible)
{
    return CopyGroup(attach, placement, false, invisible);
}

// Without attach the bare copy is returned and the caller has to give it an owner and a place, as
// the copy constructor does for nested groups. With attach it is placed, given ids and announced.
// Null means that memory ran out.
RyGroup *RyGroup::CopyGroup(bool attach, uint32_t placement, bool keep_ids, bool invisible)
{
    RyGroup *copy = new (std::nothrow) RyGroup(*this, keep_ids);
    if (copy == nullptr || !attach) return copy;
    copy->Place(placement, invisible);
    RyStack *stack = copy->GetControlStack();
    // Asked for after Place, so the stack is that of the place the copy now has. The ids of its
    // children come from the same stack.
    if (stack != nullptr && copy->GetId() == 0) copy->SetId(stack->NextObjectId());
    copy->AssignMissingIds();
    RyGroup *owner = AsGroup(copy->GetOwner());
    // Where the owner is a group, AppendControl links the copy into its ring, opens it as often as
    // the group is open and adapts the group's rectangle.
    if (owner != nullptr) owner->AppendControl(copy);
    RyStack *source_stack = GetControlStack();
    RyCard *card = source_stack != nullptr ? source_stack->GetCurrentCard() : nullptr;
    // The message goes to the current card of the source's stack, which need not be the stack the
    // copy was placed in.
    if (card != nullptr) RyObjectSend(*card, "newBackground");
    return copy;
}

uint32_t RyGroup::Open()
{
    uint32_t count = RyControl::Open();
    EveryChild(m_controls,
               [](RyControl &child)
               {
                   child.Open();
                   return true;
               });
    if (m_h_scrollbar != nullptr)
    {
        m_h_scrollbar->Open();
        // The thickness is read from the scrollbar itself, so the layout keeps the size it already
        // had. With both present the vertical one is read last and decides.
        m_scrollbar_width = m_h_scrollbar->GetRect().height;
    }
    if (m_v_scrollbar != nullptr)
    {
        m_v_scrollbar->Open();
        m_scrollbar_width = m_v_scrollbar->GetRect().width;
    }
    // The first opening starts without focus or a pressed child. The rectangle is computed after
    // the children have been opened, and the scrollbars are placed in a separate step because
    // ComputeRect does not place them for a locked group.
    if (count == 1)
    {
        m_child_pressed = 0;
        m_focused = m_remembered = m_forwarding = nullptr;
        (void)ComputeRect(false);
        LayoutScrollbars();
    }
    return count;
}

uint32_t RyGroup::Close()
{
    // A close without a matching open does nothing, so the children's counts are not lowered below
    // what Open gave them.
    if (GetOpenCount() == 0) return 0;
    EveryChild(m_controls,
               [](RyControl &child)
               {
                   child.Close();
                   return true;
               });
    // The group itself comes last, after its children and scrollbars: the reverse of Open, where
    // it comes first.
    if (m_v_scrollbar != nullptr) m_v_scrollbar->Close();
    if (m_h_scrollbar != nullptr) m_h_scrollbar->Close();
    return RyControl::Close();
}

// Refuses for a group without an owner, for one with a nonzero running count and, when asked to
// look at it, for the flag that forbids deletion. The refusal is recorded with the group's long
// name. A child that refuses also keeps the whole group from being deleted.
bool RyGroup::CanDelete(bool check_cant_delete)
{
    if (GetOwner() == nullptr || GetRunningCount() != 0 ||
        (check_cant_delete && (GetFlags() & kRyGroupFlagCantDelete) != 0))
    {
        RyStringRef name = nullptr;
        if (FormatNameProperty(kRyPropertyLongName, 0, name))
        {
            if (RyExecErrors != nullptr)
                RyExecErrors->AddLine(kRyExecErrorDeleteRefused, 0, 0, name);
            // FormatNameProperty hands over a reference, which is released once the error line has
            // been added.
            RyValueRelease(name);
        }
        else
            RyErrorReset();
        return false;
    }
    return EveryChild(m_controls, [](RyControl &child) { return child.CanDelete(); });
}

bool RyGroup::Delete(bool undoable)
{
    if (!CanDelete(true)) return false;
    return RyControl::Delete(undoable);
}

void RyGroup::RemoveReferences()
{
    EveryChild(m_controls,
               [](RyControl &child)
               {
                   child.RemoveReferences();
                   return true;
               });
    RyControl::RemoveReferences();
}

void RyGroup::ScheduleDeletion(bool keep)
{
    RyControl::ScheduleDeletion(keep);
    // The children go with the group, which deletes them.
    EveryChild(m_controls,
               [](RyControl &child)
               {
                   // The children get true whatever keep was, since the group's destructor deletes
                   // them through its ring.
                   child.ScheduleDeletion(true);
                   return true;
               });
}

// Ends at the first failure, so children after a failing one are not resolved.
bool RyGroup::ResolveBehavior()
{
    if (!RyControl::ResolveBehavior()) return false;
    return EveryChild(m_controls, [](RyControl &child) { return child.ResolveBehavior(); });
}

// The group's rectangle cut down by those of the groups around it, working outwards through the
// owners. It ends at the first owner that is not a group, so the card does not cut anything off
// here.
RyRectangle RyGroup::GetVisibleRect() const
{
    RyRectangle rect = GetRect();
    RyGroup *owner = AsGroup(GetOwner());
    if (owner == nullptr) return rect;
    RyRectangle outer = owner->GetVisibleRect();
    int32_t left = rect.x > outer.x ? rect.x : outer.x;
    int32_t top = rect.y > outer.y ? rect.y : outer.y;
    int32_t right =
        rect.x + rect.width < outer.x + outer.width ? rect.x + rect.width : outer.x + outer.width;
    int32_t bottom = rect.y + rect.height < outer.y + outer.height ? rect.y + rect.height
                                                                   : outer.y + outer.height;
    // Without an overlap the right edge lies left of the left one, and the size becomes 0: a group
    // from 0 to 50 in one from 80 to 120 has left 80 and right 50.
    return {int16_t(left), int16_t(top), uint16_t(right > left ? right - left : 0),
            uint16_t(bottom > top ? bottom - top : 0)};
}

// Children.

void RyGroup::InsertChild(RyControl *control, RyControl *before)
{
    RyDListNode *head = m_controls;
    // In a ring the place before the head is also the place after the tail, so the head decides
    // which is meant: appending leaves it alone, while inserting before the first child makes the
    // new one the head. The owner is not set here.
    if (before == nullptr || head == nullptr)
        RyDListNode::AppendTo(control, head);
    else if (before == m_controls)
        RyDListNode::InsertAsHead(control, head);
    else
        before->InsertBefore(control);
    m_controls = static_cast<RyControl *>(head);
}

// Takes the child out of the ring and nothing more: its owner, its open count and the focus
// references to it are left to the caller.
RyControl *RyGroup::UnlinkChild(RyControl *control)
{
    RyDListNode *head = m_controls;
    RyDListNode::RemoveFrom(control, head);
    m_controls = static_cast<RyControl *>(head);
    return control;
}

RyControl *RyGroup::GetControls()
{
    // Besides answering the ring, the call notes the group's layer on its card. AdoptControls uses
    // the note to bring the group back to that layer, so the ring has to be fetched through here
    // before the children are regrouped.
    RyCard *card = GetCard();
    uint16_t layer = 0;
    if (card != nullptr && card->CountControls(kRyTypeAnyControl, 0, this, layer, false))
        m_layer_hint = int16_t(layer);
    return m_controls;
}

// Takes the ring over as it is. Children held before are not deleted or unlinked, so the caller
// must have dealt with them.
void RyGroup::SetControls(RyControl *chain)
{
    m_controls = chain;
    // The head is assigned without the ring functions, so the change is reported by hand.
    // HoldsChild trusts an unchanged generation and would otherwise take a replaced child for a
    // present one.
    RyDListNode::NoteChange();
    EveryChild(m_controls,
               [this](RyControl &child)
               {
                   child.SetOwner(this);
                   child.ResetLayerAttributes();
                   return true;
               });
}

void RyGroup::AppendControl(RyControl *control)
{
    control->SetOwner(this);
    InsertChild(control, nullptr);
    // Computing the rectangle gives the children's views their clip.
    (void)ComputeRect(false);
    control->NativeViewVisibilityChanged();
    if (GetOpenCount() == 0) return;
    // Brings the child to the group's count, so that later closes of the group match: with the
    // group opened twice, a closed child is opened twice.
    while (control->GetOpenCount() < GetOpenCount())
        control->Open();
    control->ResetLayerAttributes();
    RedrawArea(control->GetEffectiveRect());
}

void RyGroup::RemoveControl(RyControl *control, bool drop_references)
{
    UnlinkChild(control);
    if (GetOpenCount() > 0)
    {
        control->Close();
        if (drop_references) DropChildReferences(control);
    }
    // The child goes back to the stack as its owner and is not deleted.
    control->SetOwner(GetControlStack());
    // A true answer means that the change of the group's rectangle was redrawn already; otherwise
    // the area the child covered still has to be.
    if (!ComputeRect(false)) RedrawArea(control->GetEffectiveRect());
}

void RyGroup::MoveControl(RyControl *control, RyControl *before)
{
    if (control == before || m_controls == nullptr) return;
    // Already in place. The head is excepted because the ring closes on itself: in A, B, C the
    // next of C is A, yet moving C before A is a real move.
    if (before != nullptr && NextChild(control) == before && before != m_controls) return;
    if (before == nullptr && NextChild(control) == m_controls) return;
    UnlinkChild(control);
    InsertChild(control, before);
    if (!ComputeRect(false)) RedrawArea(control->GetEffectiveRect());
}

// Unlike RemoveControl, this leaves the child open and keeps its owner, and it drops the
// references to it even when the group is closed.
void RyGroup::DetachControl(RyControl *control)
{
    UnlinkChild(control);
    DropChildReferences(control);
    if (!ComputeRect(false)) RedrawArea(control->GetEffectiveRect());
}

// Unlike AppendControl, this takes a place in the ring and does not open the child, so the child's
// open count has to fit the group's already.
void RyGroup::AttachControl(RyControl *control, RyControl *before)
{
    control->SetOwner(this);
    InsertChild(control, before);
    if (!ComputeRect(false)) RedrawArea(control->GetEffectiveRect());
}

// Makes this group the owner of a ring of controls. The old stack is read before SetOwner replaces
// the owner; a group that comes to another stack takes a new id from it.
void RyGroup::AdoptControls(RyControl *chain, RyObject *owner)
{
    RyObject *previous = GetOwner();
    RyObject *old_stack = previous != nullptr ? previous->GetStack() : nullptr;
    RyObject *new_stack = owner != nullptr ? owner->GetStack() : nullptr;
    if (new_stack != nullptr && new_stack != old_stack) SetId(new_stack->NextObjectId());
    SetOwner(owner);
    SetControls(chain);
    (void)ComputeRect(false);
    Place(0, false);
    if (owner == nullptr || owner->GetType() != kRyTypeCard) return;
    RyStack *stack = GetControlStack();
    RyCard *card = stack != nullptr ? stack->GetCurrentCard() : nullptr;
    // The layer noted by GetControls is applied after Place, which would otherwise have the last
    // word on the position. A hint of 0 or less leaves the group where Place put it.
    if (card != nullptr && m_layer_hint > 0)
        (void)card->SetControlLayer(this, uint16_t(m_layer_hint));
}

// Clears what points at a child that is leaving, without sending focus messages. If the child had
// the focus, this group loses it too and counts as the leaving child one level up. For a field
// focused in group B inside group A on a card, B forgets the field, A forgets B and the card
// forgets A.
void RyGroup::DropChildReferences(RyControl *child)
{
    RyGroup *level = this;
    while (true)
    {
        if (RyObjectHandle::Get(level->m_mouse_child) == child)
        {
            RyObjectHandle::AssignFromObject(level->m_mouse_child, nullptr);
            level->m_child_pressed = 0;
        }
        if (level->m_remembered == child) level->m_remembered = nullptr;
        if (level->m_forwarding == child) level->m_forwarding = nullptr;
        // The groups above reach the child through the focus of this one, so without it there is
        // nothing more to clear.
        if (level->m_focused != child) return;
        level->ChangeState(false, kRyControlStateFocused);
        level->m_focused = nullptr;
        RyObject *owner = level->GetOwner();
        if (owner != nullptr && owner->GetType() == kRyTypeCard)
        {
            static_cast<RyCard *>(owner)->ForgetFocusedControl(level);
            return;
        }
        RyGroup *up = AsGroup(owner);
        if (up == nullptr) return;
        child = level;
        level = up;
    }
}

// Ids other than 0 are kept, which is what lets CopyGroup preserve them. Nested groups are entered
// even when their own id is present, and without a stack nothing is assigned.
void RyGroup::AssignMissingIds()
{
    RyStack *stack = GetControlStack();
    if (stack == nullptr) return;
    EveryChild(m_controls,
               [stack](RyControl &child)
               {
                   if (child.GetId() == 0) child.SetId(stack->NextObjectId());
                   if (RyGroup *group = AsGroup(&child)) group->AssignMissingIds();
                   return true;
               });
}

// The child must have been in this ring when the generation was read. The pointer is just compared
// and not followed, so it may belong to a deleted control. A new control at the same address would
// match, which is why the focus walks also test a handle.
bool RyGroup::HoldsChild(RyControl *child, uint64_t generation) const
{
    // Nothing in any ring changed: the child is where it was.
    if (RyDListNode::GetGeneration() == generation) return true;
    RyControl *at = m_controls;
    if (at != nullptr) do
        {
            if (at == child) return true;
            at = static_cast<RyControl *>(at->Next());
        } while (at != m_controls);
    return false;
}

void RyGroup::SetFocusedControl(RyControl *child)
{
    m_focused = child;
    // Null takes the focus away but leaves the remembered child, so KeyFocusIn can return to it.
    if (child != nullptr) m_remembered = child;
    ChangeState(child != nullptr, kRyControlStateFocused);
}

RyControl *RyGroup::GetMouseControl() const
{
    return static_cast<RyControl *>(RyObjectHandle::Get(m_mouse_child));
}

void RyGroup::SetMouseControl(RyControl *child)
{
    RyObjectHandle::AssignFromObject(m_mouse_child, child);
}

void RyGroup::SetLabel(RyStringRef label)
{
    m_label.reset(RyValueRetain(label != nullptr ? label : kRyEmptyString));
    SetFlag(RyStringGetLength(m_label) != 0, kRyGroupFlagLabel);
    (void)ComputeRect(false);
}

// Per-card data: the children's records, in child order.

RyCardData *RyGroup::TakeCardData(uint32_t card_id, bool copy)
{
    RyDListNode *chain = nullptr;
    EveryChild(m_controls,
               [&](RyControl &child)
               {
                   // Children without records for the card answer null and are skipped.
                   if (RyCardData *records = child.TakeCardData(card_id, copy))
                       RyDListNode::AppendTo(records, chain);
                   return true;
               });
    return static_cast<RyCardData *>(chain);
}

void RyGroup::ReplaceCardData(RyCardData *&x_list, uint32_t card_id)
{
    EveryChild(m_controls,
               [&](RyControl &child)
               {
                   // The list is passed by reference, so what one child takes from it is gone for
                   // the next. The children have to be walked in the order TakeCardData used.
                   child.ReplaceCardData(x_list, card_id);
                   return true;
               });
}

void RyGroup::CollapseCardData()
{
    EveryChild(m_controls,
               [](RyControl &child)
               {
                   child.CollapseCardData();
                   return true;
               });
}

void RyGroup::PruneCardData()
{
    EveryChild(m_controls,
               [](RyControl &child)
               {
                   child.PruneCardData();
                   return true;
               });
}

void RyGroup::RekeyFirstCardData(uint32_t card_id)
{
    EveryChild(m_controls,
               [card_id](RyControl &child)
               {
                   child.RekeyFirstCardData(card_id);
                   return true;
               });
}

// Lookups.

RyControl *RyGroup::FindByNumber(uint32_t type, uint16_t &x_counter)
{
    if (type == kRyTypeGroup || type == kRyTypeAnyControl)
    {
        // The counter is zero-based and shared by the whole search. The group counts before its
        // children: searching for groups with a counter of 1, this group lowers it to 0 and the
        // first nested group answers.
        if (x_counter == 0) return this;
        x_counter--;
    }
    RyControl *found = nullptr;
    EveryChild(m_controls,
               [&](RyControl &child)
               {
                   found = child.FindByNumber(type, x_counter);
                   return found == nullptr;
               });
    return found;
}

RyControl *RyGroup::FindByName(uint32_t type, RyNameRef name)
{
    // The group's own name is tried before those of its children, so an outer group wins over an
    // inner one of the same name.
    if ((type == kRyTypeGroup || type == kRyTypeAnyControl) &&
        RyMatchObjectName(RyNameGetString(name), kRyTypeGroup, RyNameGetString(GetName())))
        return this;
    RyControl *found = nullptr;
    EveryChild(m_controls,
               [&](RyControl &child)
               {
                   found = child.FindByName(type, name);
                   return found == nullptr;
               });
    return found;
}

RyControl *RyGroup::FindById(uint32_t type, uint32_t id, bool alternate)
{
    if ((type == kRyTypeGroup || type == kRyTypeAnyControl) &&
        (id == GetId() || (alternate && id == GetAltId())))
        return this;
    // Without alternate ids the search does not go into the group, except for images.
    // FindControlDeep is the lookup that descends for other types as well.
    if (!alternate && type != kRyTypeImage) return nullptr;
    RyControl *found = nullptr;
    EveryChild(m_controls,
               [&](RyControl &child)
               {
                   found = child.FindById(type, id, alternate);
                   return found == nullptr;
               });
    return found;
}

// Answers true when counting is to end, and counts stop itself if it is of the wanted type.
// Looking for groups up to a nested one that comes first, this group makes the count 1, the nested
// one makes it 2, and true comes back.
bool RyGroup::CountUpTo(uint32_t type, const RyObject *stop, uint16_t &x_count)
{
    if (type == kRyTypeCard)
    {
        // The cards that hold the group.
        RyStack *stack = GetControlStack();
        RyCard *cards = stack != nullptr ? stack->GetCards() : nullptr;
        if (RyCard *card = cards) do
            {
                if (card->HasControlId(GetId())) x_count++;
                if (card == stop) break;
                card = static_cast<RyCard *>(card->Next());
            } while (card != cards);
        // The count of cards is complete after one control, so true keeps the caller from adding
        // the same cards again for the next one.
        return true;
    }
    if (type == kRyTypeGroup || type == kRyTypeAnyControl) x_count++;
    if (stop == this) return true;
    // Negated twice because the two conventions differ: CountUpTo says true to end, while a visit
    // says false.
    return !EveryChild(m_controls,
                       [&](RyControl &child) { return !child.CountUpTo(type, stop, x_count); });
}

RyControl *RyGroup::FindControlDeep(uint32_t type, uint32_t id)
{
    if ((type == kRyTypeGroup || type == kRyTypeAnyControl) && id == GetId()) return this;
    RyControl *found = nullptr;
    EveryChild(m_controls,
               [&](RyControl &child)
               {
                   // Nested groups are searched with this method, since their FindById would not
                   // go down to their children for most types.
                   RyGroup *group = AsGroup(&child);
                   found = group != nullptr ? group->FindControlDeep(type, id)
                                            : child.FindById(type, id, false);
                   return found == nullptr;
               });
    return found;
}

// The group itself is not counted, as the walks start at its children. First to tenth give the
// zero-based index directly; last, middle and any need the number of matches beforehand.
RyControl *RyGroup::FindControlByOrdinal(uint32_t ordinal, uint32_t type)
{
    if (m_controls == nullptr) return nullptr;
    uint16_t index;
    if (ordinal >= kRyOrdinalFirst && ordinal <= kRyOrdinalTenth)
        index = uint16_t(ordinal - kRyOrdinalFirst);
    else if (ordinal == kRyOrdinalLast || ordinal == kRyOrdinalMiddle || ordinal == kRyOrdinalAny)
    {
        uint16_t count = 0;
        EveryChild(m_controls,
                   [&](RyControl &child) { return !child.CountUpTo(type, nullptr, count); });
        if (count == 0) return nullptr;
        // The middle one is rounded towards the end: index 2, the third, for 5 matches as well as
        // for 4.
        index = ordinal == kRyOrdinalLast     ? uint16_t(count - 1)
                : ordinal == kRyOrdinalMiddle ? uint16_t(count >> 1)
                                              : uint16_t(RyRandomInteger(count));
    }
    else
        return nullptr;
    RyControl *found = nullptr;
    EveryChild(m_controls,
               [&](RyControl &child)
               {
                   found = child.FindByNumber(type, index);
                   return found == nullptr;
               });
    return found;
}

RyControl *RyGroup::FindControlById(uint32_t id, uint32_t type)
{
    RyControl *found = nullptr;
    EveryChild(m_controls,
               [&](RyControl &child)
               {
                   // Passing true includes alternate ids and also lets the search enter nested
                   // groups.
                   found = child.FindById(type, id, true);
                   return found == nullptr;
               });
    return found;
}

RyControl *RyGroup::FindControlByNameOrNumber(RyNameRef name, uint32_t type)
{
    int16_t number;
    RyControl *found = nullptr;
    // A name that reads as a number is taken as a position and not looked up as a name. Positions
    // start at 1, so "3" becomes index 2 and "0" finds nothing.
    if (RyParseRoundedInt16(RyNameGetString(name), number))
    {
        if (number == 0) return nullptr;
        uint16_t index = uint16_t(uint16_t(number) - 1);
        EveryChild(m_controls,
                   [&](RyControl &child)
                   {
                       found = child.FindByNumber(type, index);
                       return found == nullptr;
                   });
        return found;
    }
    EveryChild(m_controls,
               [&](RyControl &child)
               {
                   found = child.FindByName(type, name);
                   return found == nullptr;
               });
    return found;
}

// Messages.

bool RyGroup::SendOpenControlMessages(bool pre)
{
    // Tells the groups nested in this one, outer before inner; this group's own message is left to
    // the caller. Other controls are passed over. An error from a handler ends the walk and
    // answers false.
    RyNameRef message = nullptr;
    RyOwned<RyName> name;
    const char *text = pre ? "preOpenControl" : "openControl";
    if (!RyNameCreateWithNativeChars(text, uint32_t(pre ? 14 : 11), name.out()))
    {
        RyErrorReset();
        return false;
    }
    // Borrowed from the owned name above, which lives until the walk is over.
    message = name;
    uint8_t flag = pre ? kRyScriptFlagPreOpenControl : kRyScriptFlagOpenControl;
    return EveryChild(m_controls,
                      [&](RyControl &child)
                      {
                          RyGroup *group = AsGroup(&child);
                          if (group == nullptr) return true;
                          if (group->ConditionalMessage(flag, message) == kRyExecStatusError)
                              return false;
                          return group->SendOpenControlMessages(pre);
                      });
}

bool RyGroup::SendCloseControlMessages()
{
    RyOwned<RyName> name;
    if (!RyNameCreateWithNativeChars("closeControl", 12, name.out()))
    {
        RyErrorReset();
        return false;
    }
    RyNameRef message = name;
    return EveryChild(m_controls,
                      [&](RyControl &child)
                      {
                          RyGroup *group = AsGroup(&child);
                          if (group == nullptr) return true;
                          // The inner groups are told before the group that holds them, the
                          // reverse of the opening order. If one of them fails, the outer group
                          // gets no message.
                          if (!group->SendCloseControlMessages()) return false;
                          return group->ConditionalMessage(kRyScriptFlagCloseControl, message) !=
                                 kRyExecStatusError;
                      });
}
