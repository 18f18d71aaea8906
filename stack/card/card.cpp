// The card's control list: adding, removing, moving and relayering references, and the
// lookups by number, ordinal, id, name and layer that chunk resolution ends in.
#include "stack/card/card.h"
#include "foundation/values/error.h"

#include <new>

#include "objects/object/visitor.h"
#include "objects/utilities/utilities.h"
#include "script/error_numbers.h"
#include "script/random_generator.h"
#include "stack/card/control_index.h"
#include "stack/card/data.h"
#include "stack/card/draw_index.h"
#include "stack/compositing/layer_drawing.h"
#include "stack/compositing/tile_cache.h"
#include "stack/control/control.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"
#include "stack/pickle/object_copy.h"
#include "stack/window/engine_view.h"
#include "stack/window/redraw.h"

namespace
{

// The list functions work on plain nodes, so each head goes out through a RyDListNode pointer and
// comes back through this unchecked cast. It holds because the entries linked into a card's ring
// are RyCardControlRef objects.
RyCardControlRef *AsEntry(RyDListNode *node)
{
    return static_cast<RyCardControlRef *>(node);
}

} // namespace

// The entry takes itself out of the index under its current id, so code that unlinks and deletes
// an entry needs no index step of its own. This does not unlink it from the ring: the caller must
// do that first.
RyCardControlRef::~RyCardControlRef()
{
    if (m_indexed_in != nullptr) m_indexed_in->UnindexEntry(this, m_id);
    RyObjectHandle::Release(m_control);
    RyObjectHandle::Release(m_card);
}

// The cached control goes first, since it belongs to the old id; the next GetControl looks the new
// id up. The ring is not relinked here, so the change has to be noted by hand.
void RyCardControlRef::SetId(uint32_t id)
{
    DropCache();
    TakeId(id);
    RyDListNode::NoteChange();
}

// The index files entries by id, so the entry must leave it under the old id before m_id changes
// and return under the new one. The card is kept in a local because UnindexEntry clears
// m_indexed_in. Going from 1005 to 1010, the entry is removed under 1005 and added again under
// 1010.
void RyCardControlRef::TakeId(uint32_t id)
{
    if (id == m_id) return;
    RyCard *card = m_indexed_in;
    if (card != nullptr) card->UnindexEntry(this, m_id);
    m_id = id;
    if (card != nullptr) card->IndexEntry(this);
}

// The control must not be null, since its id is read. Unlike SetId, this keeps the handle, because
// control and id are set together and agree.
void RyCardControlRef::SetControl(RyControl *control)
{
    RyObjectHandle::AssignFromObject(m_control, control);
    TakeId(control->GetId());
    RyDListNode::NoteChange();
}

// Only the handle goes; the id stays, so the entry can find its control again. The null is what
// tells GetControl and HasCache that nothing is held.
void RyCardControlRef::DropCache()
{
    RyObjectHandle::Release(m_control);
    m_control = nullptr;
}

// Looks the control up by id on first use and keeps the handle. A handle already set is not looked
// up again until DropCache. Since a call may leave a handle behind, lookups on a closed card have
// to finish with EndLookup or drop the handles themselves.
RyControl *RyCardControlRef::GetControl()
{
    if (m_control == nullptr && RyObjectHandle::IsValid(m_card))
    {
        RyObject *card = RyObjectHandle::Get(m_card);
        RyStack *stack = static_cast<RyCard *>(card)->GetCardStack();
        RyControl *found =
            stack != nullptr ? stack->FindControlById(kRyTypeAnyControl, m_id, false) : nullptr;
        if (found != nullptr) RyObjectHandle::AssignFromObject(m_control, found);
    }
    return static_cast<RyControl *>(RyObjectHandle::Get(m_control));
}

RyCard::RyCard()
{
    ShowsInLongIds(true);
    SetFlags(GetFlags() & ~uint32_t(kRyObjectFlagShowBorder));
}

// The copy refers to the same control ids but takes no handles, so its entries find their controls
// later, through the stack of the new card. The entries need no indexing here: an index comes only
// from BuildIndex. If an entry cannot be allocated, the copy keeps those made so far.
RyCard::RyCard(const RyCard &source) : RyObject()
{
    ShowsInLongIds(true);
    RyCopyObjectFields(*this, source);
    RyCardControlRef *entry = source.m_controls;
    if (entry == nullptr) return;
    do
    {
        RyCardControlRef *copy = new (std::nothrow) RyCardControlRef;
        if (copy == nullptr) break;
        copy->SetId(entry->GetId());
        copy->SetCard(this);
        RyDListNode *head = m_controls;
        RyDListNode::AppendTo(copy, head);
        m_controls = AsEntry(head);
        entry = entry->GetNext();
    } while (entry != source.m_controls);
}

RyCard::~RyCard()
{
    // Openings are counted, so the card is closed once for each of them, while its entries still
    // exist for the closing to use.
    while (GetOpenCount() > 0)
        (void)Close();
    // Dropping the index first clears every entry's m_indexed_in, so the deletions below do not
    // each take an entry out of an index that is about to go.
    DropIndex();
    while (m_controls != nullptr)
    {
        RyDListNode *head = m_controls;
        RyDListNode *entry = RyDListNode::RemoveFrom(m_controls, head);
        m_controls = AsEntry(head);
        delete entry;
    }
    RyCardData::DeleteRing(m_card_data);
    DeleteCounts();
    delete m_draw_index;
}

// The type check is what makes the cast valid. A card without an owner, or with an owner of
// another kind, answers null, which callers must expect.
RyStack *RyCard::GetCardStack() const
{
    RyObject *owner = GetOwner();
    return owner != nullptr && owner->GetType() == kRyTypeStack ? static_cast<RyStack *>(owner)
                                                                : nullptr;
}

namespace
{

// The neighbours of the control and everything in it, looked up only while the stack keeps a
// tile cache: nothing else reads them, and finding them would give a closed card handles.
struct LayerNeighbours
{
    RyControl *below = nullptr;
    RyControl *above = nullptr;
};

// Call this before a control is unlinked but after one is linked, as both neighbours are found
// from its present place. The upper one is sought from the topmost descendant: with A below a
// group holding B and C, and D above it, the answer is A and D, not B.
LayerNeighbours FindLayerNeighbours(RyStack *stack, RyControl *control)
{
    if (stack == nullptr || control == nullptr || !stack->HasTileCache()) return {};
    return {control->GetLayerBelow(), control->GetTopmostDescendant()->GetLayerAbove()};
}

// The nearest layer at or below that is not a container group's; null when none is left.
RyControl *NonContainerAtOrBelow(RyControl *below)
{
    // Containers are passed over because LayerAdded gives them no scenery id to continue.
    while (below != nullptr && below->GetEffectiveLayerMode() == kRyLayerModeContainer)
        below = below->GetLayerBelow();
    return below;
}

// Gives up the tiles of the control's layer, and of its children's when it is a container;
// answers whether any of them was scenery.
bool DropLayers(RyStack &stack, RyControl &control)
{
    bool scenery = false;
    if (RyGroup *group = RyObjectAsGroup(&control);
        group != nullptr && control.GetEffectiveLayerMode() == kRyLayerModeContainer)
        if (RyControl *first = group->GetChildList())
        {
            RyControl *child = first;
            do
            {
                // The |= keeps the call from being skipped once one child was scenery, so every
                // child still gives up its layer.
                scenery |= DropLayers(stack, *child);
                child = static_cast<RyControl *>(child->Next());
            } while (child != first);
        }
    // An id of 0 means the control has no layer in the cache, so there is nothing to remove for
    // it.
    uint32_t id = control.GetLayerId();
    if (id != 0 && control.IsLayerSprite())
        RyTileCacheRemoveSprite(stack.GetTileCache(), id);
    else if (id != 0)
    {
        RyTileCacheRemoveScenery(stack.GetTileCache(), id,
                                 RyRedrawDeviceRect(stack, control.GetEffectiveRect()));
        scenery = true;
    }
    // The reset comes last because the id and the sprite state read above decide which removal the
    // cache is asked for.
    control.ResetLayerAttributes();
    return scenery;
}

} // namespace

// Runs after the control is linked in, with the neighbours found at its new place. A layer put
// between two others joins the scenery of the one below by taking its id, so the tiles around it
// can go on being used.
void RyCard::LayerAdded(RyControl *control, RyControl *below, RyControl *above)
{
    // Counted before the early return, so the number also grows for a stack that keeps no tile
    // cache.
    m_layers_added++;
    RyStack *stack = GetCardStack();
    if (control == nullptr || stack == nullptr || !stack->HasTileCache()) return;
    stack->DirtyRect(control->GetEffectiveRect());
    // The old attributes are cleared and computed afresh before IsLayerSprite is asked, since the
    // control may come from a place where they were different.
    control->ResetLayerAttributes();
    control->ComputeLayerAttributes(true);
    // A sprite is no part of the scenery, and a layer added at the very bottom or top lies between
    // no two others, so in these cases nothing is inserted.
    if (control->IsLayerSprite() || below == nullptr || above == nullptr) return;
    RyControl *under = NonContainerAtOrBelow(below);
    if (under == nullptr || under->GetLayerId() == 0 || under->IsLayerSprite()) return;
    RyTileCacheInsertScenery(stack->GetTileCache(), under->GetLayerId(),
                             RyRedrawDeviceRect(*stack, control->GetEffectiveRect()));
    if (control->GetEffectiveLayerMode() != kRyLayerModeContainer)
        control->SetLayerId(under->GetLayerId());
}

// Runs after the control is unlinked, with the neighbours found beforehand, because its old place
// can no longer be asked for. The control itself must still exist, as its rectangle and layer id
// are read here.
void RyCard::LayerRemoved(RyControl *control, RyControl *below, RyControl *above)
{
    m_layers_removed++;
    RyStack *stack = GetCardStack();
    if (control == nullptr || stack == nullptr || !stack->HasTileCache()) return;
    stack->DirtyRect(control->GetEffectiveRect());
    // When only sprites or layers without an id were given up, the scenery is unchanged and its
    // ids need no joining.
    if (!DropLayers(*stack, *control)) return;
    // Layers above that have no id yet continue the one below, so the next frame matches its
    // tiles across the gap; the removal gave up every tile whose span held the removed layer.
    RyControl *under = NonContainerAtOrBelow(below);
    if (under == nullptr || under->GetLayerId() == 0 || under->IsLayerSprite()) return;
    // If the layer below has id 7 and those above have none, none and 9, the first two take 7 and
    // the walk stops at 9. A sprite stops it as well, while containers are stepped over.
    for (RyControl *over = above; over != nullptr; over = over->GetLayerAbove())
    {
        if (over->GetEffectiveLayerMode() == kRyLayerModeContainer) continue;
        if (over->IsLayerSprite() || over->GetLayerId() != 0) break;
        over->SetLayerId(under->GetLayerId());
    }
}

// Places the entry directly below the control's entry, or on top when it is not on the card.
void RyCard::InsertEntry(RyCardControlRef *entry, RyControl *before)
{
    RyCardControlRef *below = before != nullptr ? GetControlRef(before) : nullptr;
    // The ring has no end of its own: the place before the head is also the top. InsertBefore at
    // the head would therefore put the entry on top, so the bottom place needs InsertAsHead, which
    // moves the head too.
    RyDListNode *head = m_controls;
    if (below == nullptr)
        RyDListNode::AppendTo(entry, head);
    else if (below == m_controls)
        RyDListNode::InsertAsHead(entry, head);
    else
        below->InsertBefore(entry);
    m_controls = AsEntry(head);
    IndexEntry(entry);
}

// Leaves the stack's own control list alone, unlike AttachControl. The entry is allocated before
// anything changes, so on failure the control keeps its owner and the answer is null.
RyCardControlRef *RyCard::AddControlOnTop(RyControl *control)
{
    RyCardControlRef *entry = new (std::nothrow) RyCardControlRef;
    if (entry == nullptr) return nullptr;
    control->SetOwner(this);
    entry->SetCard(this);
    // SetControl gives the entry its id, so it must come before InsertEntry, which files the entry
    // in the index under that id.
    entry->SetControl(control);
    InsertEntry(entry, nullptr);
    LayerNeighbours around = FindLayerNeighbours(GetCardStack(), control);
    LayerAdded(control, around.below, around.above);
    // A control that comes from a group leaves its clip and its group's visibility behind.
    control->NativeViewClipChanged();
    control->NativeViewVisibilityChanged();
    // On an open card the control is opened to match and the entry keeps its handle; on a closed
    // one the handle taken by SetControl is let go.
    if (GetOpenCount() > 0)
        control->Open();
    else
        entry->DropCache();
    return entry;
}

// Also puts the control on the stack's list, but does not open it, even on an open card. A null
// control in before, or one that is not on the card, means on top. If no entry can be allocated,
// nothing is changed.
void RyCard::AttachControl(RyControl *control, RyControl *before)
{
    RyCardControlRef *entry = new (std::nothrow) RyCardControlRef;
    if (entry == nullptr) return;
    control->SetOwner(this);
    RyStack *stack = GetCardStack();
    if (stack != nullptr) stack->AppendControl(control);
    entry->SetCard(this);
    entry->SetControl(control);
    InsertEntry(entry, before);
    LayerNeighbours around = FindLayerNeighbours(stack, control);
    LayerAdded(control, around.below, around.above);
    control->NativeViewClipChanged();
    control->NativeViewVisibilityChanged();
    // A closed card holds no control alive between operations. Placing the entry looked
    // nothing up, so only the new entry's handle is dropped: sweeping the whole list here
    // made building a card of n controls take n^2 steps.
    if (GetOpenCount() == 0) entry->DropCache();
}

// Compares addresses and reads nothing through them, so the address of an entry already deleted
// may be passed. The held flag goes with the mouse entry, because CheckInvariants allows no held
// mouse without one.
void RyCard::ClearPointersTo(const void *entry)
{
    if (m_focused == entry) m_focused = nullptr;
    if (m_old_focused == entry) m_old_focused = nullptr;
    if (m_mouse_entry == entry)
    {
        m_mouse_entry = nullptr;
        m_mouse_held = false;
    }
}

// Takes the control off both the card and the stack's list, but neither closes it nor changes its
// owner. A control without an entry on the card is left alone.
void RyCard::DetachControl(RyControl *control)
{
    RyCardControlRef *entry = GetControlRef(control);
    if (entry == nullptr) return;
    // Taken while the control is still linked; after the removal its neighbours could not be
    // found.
    LayerNeighbours around = FindLayerNeighbours(GetCardStack(), control);
    ClearPointersTo(entry);
    RyDListNode *head = m_controls;
    delete RyDListNode::RemoveFrom(entry, head);
    m_controls = AsEntry(head);
    RyStack *stack = GetCardStack();
    if (stack != nullptr) stack->RemoveControl(control);
    LayerRemoved(control, around.below, around.above);
}

// Relinks the same entry instead of making a new one, so the focus and mouse pointers stay good
// and the entry stays indexed: IndexEntry passes over it when InsertEntry calls it again.
void RyCard::MoveControl(RyControl *control, RyControl *before)
{
    RyCardControlRef *entry = GetControlRef(control);
    if (entry == nullptr || control == before) return;
    // A target at the head is no shortcut. With A, B and C from the bottom up, C's next entry is A
    // around the ring, yet moving C below A must still take it from the top to the bottom.
    RyCardControlRef *target = before != nullptr ? GetControlRef(before) : nullptr;
    // Already directly below: the order stays and the layer hooks hear nothing.
    if (target != nullptr && entry->GetNext() == target && target != m_controls) return;
    // With no target the control goes on top, and an entry whose next is the head is there
    // already.
    if (target == nullptr && entry->GetNext() == m_controls) return;
    LayerNeighbours around = FindLayerNeighbours(GetCardStack(), control);
    RyDListNode *head = m_controls;
    RyDListNode::RemoveFrom(entry, head);
    m_controls = AsEntry(head);
    // The move is reported as a removal and an addition, with the neighbours looked up afresh in
    // between, since the old ones no longer surround the control.
    LayerRemoved(control, around.below, around.above);
    InsertEntry(entry, before);
    around = FindLayerNeighbours(GetCardStack(), control);
    LayerAdded(control, around.below, around.above);
    SyncNativeLayers();
    control->LayerChanged();
}

void RyCard::SyncNativeLayers()
{
    // Views are attached only while their card is open; a closed card caches no controls.
    if (m_controls == nullptr || GetOpenCount() == 0) return;
    // Holds the nearest native view further down, not the nearest control: controls without a view
    // are skipped, and the lowest view gets null.
    RyNativeView *below = nullptr;
    RyCardControlRef *entry = m_controls;
    do
    {
        RyControl *control = entry->GetControl();
        RyNativeView *view = control != nullptr ? control->GetNativeView() : nullptr;
        if (view != nullptr)
        {
            view->SyncLayer(below);
            below = view;
        }
        entry = entry->GetNext();
    } while (entry != m_controls);
}

namespace
{

// The entry a removal without pointer clearing leaves for the hand-over; only its address is
// kept, so nothing reads the deleted entry.
const void *s_removed_entry = nullptr;

} // namespace

// With clear_pointers false, the focus and mouse pointers still hold the address of the deleted
// entry on return. The caller must pass that address to HandOverRefPointers or ClearPointersTo
// before anything reads through them.
bool RyCard::RemoveControl(RyControl *control, bool clear_pointers)
{
    // Reset on every call, so that a removal that fails or clears its pointers leaves no address
    // from an earlier one.
    s_removed_entry = nullptr;
    RyCardControlRef *entry = m_controls != nullptr ? GetControlRef(control) : nullptr;
    if (entry == nullptr) return false;
    if (clear_pointers)
        ClearPointersTo(entry);
    else
        s_removed_entry = entry;
    LayerNeighbours around = FindLayerNeighbours(GetCardStack(), control);
    RyDListNode *head = m_controls;
    delete RyDListNode::RemoveFrom(entry, head);
    m_controls = AsEntry(head);
    LayerRemoved(control, around.below, around.above);
    // Undoes the opening the card gave the control and hands the control to the stack. On a closed
    // card there is no opening to undo, and the owner stays as it was.
    if (GetOpenCount() > 0)
    {
        control->Close();
        control->SetOwner(GetCardStack());
    }
    return true;
}

void RyCard::HandOverRefPointers(const void *old_entry, RyCardControlRef *new_entry)
{
    // Without this test a null would match every pointer that is unset, and the new entry would
    // gain the focus and the mouse for nothing.
    if (old_entry == nullptr) return;
    if (m_focused == old_entry) m_focused = new_entry;
    if (m_old_focused == old_entry) m_old_focused = new_entry;
    if (m_mouse_entry == old_entry)
    {
        m_mouse_entry = new_entry;
        if (new_entry == nullptr) m_mouse_held = false;
    }
}

void RyCard::ClearRefPointers(RyControl *control)
{
    RyCardControlRef *entry = GetControlRef(control);
    if (entry != nullptr) ClearPointersTo(entry);
}

void RyCard::ForgetButton(RyObject *button)
{
    if (m_acting_default_button == button) m_acting_default_button = nullptr;
    if (m_default_button == button) m_default_button = nullptr;
}

// Takes the control out and puts it back just above whatever then has the layer before the wanted
// one. It needs an open card and a control of this card, or a grouped one while
// RyRelayerGroupedControls is set. False can also come after the removal, when no new entry could
// be allocated.
bool RyCard::SetControlLayer(RyControl *control, uint16_t layer)
{
    RyObject *owner = control->GetOwner();
    if (GetOpenCount() == 0 || owner == nullptr) return false;
    RyGroup *old_group = RyObjectAsGroup(owner);
    if ((old_group != nullptr && !RyRelayerGroupedControls) ||
        (old_group == nullptr && owner != this))
        return false;
    RyStack *stack = GetCardStack();
    RyRedrawLockScreen();
    // RemoveControl closes the control on an open card. This extra opening makes up for that, so
    // the control stays open throughout and the new entry need not open it again; the failure path
    // below closes it to undo this.
    control->Open();
    const void *old_entry = nullptr;
    if (old_group != nullptr)
        old_group->RemoveControl(control, true);
    else
    {
        if (!RemoveControl(control, false))
        {
            control->Close();
            RyRedrawUnlockScreen();
            return false;
        }
        // Only the address is kept, to recognise the focus and mouse pointers that still name the
        // old entry.
        old_entry = s_removed_entry;
        s_removed_entry = nullptr;
        if (stack != nullptr) stack->RemoveControl(control);
    }
    RyRedrawUnlockScreen();
    RyControl *target = nullptr;
    // Layers start at 1 and this index at 0, and the list no longer holds the control. With A, B
    // and C from the bottom up and A going to layer 2, index 0 finds B, so A lands above it: B, A,
    // C. Layers 0 and 1 find no target and mean the bottom; neither does a layer past the end,
    // which means the top.
    if (layer >= 2 && m_controls != nullptr)
        target = FindByNumberIn(m_controls, uint16_t(layer - 2), kRyTypeAnyControl, 0);
    RyObject *target_owner = target != nullptr ? target->GetOwner() : nullptr;
    RyGroup *into = nullptr;
    if (RyRelayerGroupedControls && target != nullptr)
    {
        into = RyObjectAsGroup(target);
        if (into == nullptr) into = RyObjectAsGroup(target_owner);
    }
    if (into != nullptr)
    {
        // Into the group: as its bottom child, or just above the grouped control.
        RyControl *head = into->GetControls();
        // Next wraps around in the group's ring, so a target that is the top child leads back to
        // the head; null is passed then, not the bottom child.
        RyControl *before = into == target ? head
                            : static_cast<RyControl *>(target->Next()) == head
                                ? nullptr
                                : static_cast<RyControl *>(target->Next());
        into->AttachControl(control, before);
        // The control now has its place in a group and no entry on the card, so there is nothing
        // to hand the old pointers over to.
        ClearPointersTo(old_entry);
        return true;
    }
    RyCardControlRef *place = nullptr;
    bool below = false;
    if (target == nullptr)
        below = layer <= 1;
    else
    {
        // Only outermost controls have entries on the card, so the climb goes from the target
        // through all its groups to the one that does.
        RyControl *top = target;
        for (RyObject *up = target->GetOwner(); up != nullptr && up->GetType() == kRyTypeGroup;
             up = up->GetOwner())
            top = static_cast<RyControl *>(up);
        place = GetControlRef(top);
        if (top != target && place != nullptr)
        {
            // Inside a group: below it unless the layer lies past its last descendant.
            RyCardControlRef *above = place->GetNext();
            if (above == m_controls)
                below = true;
            else
            {
                uint16_t above_layer = 0;
                RyControl *upper = above->GetControl();
                if (upper != nullptr)
                    (void)CountControls(kRyTypeAnyControl, 0, upper, above_layer, false);
                // If the entry above the group is at layer 4, a control going to layer 3 is put
                // below the group and one going to layer 4 above it.
                below = layer < above_layer;
            }
        }
    }
    RyCardControlRef *entry = new (std::nothrow) RyCardControlRef;
    if (entry == nullptr)
    {
        // The control cannot come back: nothing may go on pointing at its old entry.
        ClearPointersTo(old_entry);
        if (stack != nullptr) stack->AppendControl(control);
        return false;
    }
    control->SetOwner(this);
    if (stack != nullptr) stack->AppendControl(control);
    entry->SetCard(this);
    entry->SetControl(control);
    RyDListNode *head = m_controls;
    // Without a target the layer alone picks the bottom or the top; a target without an entry on
    // the card also leads to the top. Going below the head entry has to move the head, so
    // InsertBefore serves only the entries further up.
    if (place == nullptr && target == nullptr && below)
        RyDListNode::InsertAsHead(entry, head);
    else if (place == nullptr)
        RyDListNode::AppendTo(entry, head);
    else if (below && place == m_controls)
        RyDListNode::InsertAsHead(entry, head);
    else if (below)
        place->InsertBefore(entry);
    else
        place->InsertAfter(entry);
    m_controls = AsEntry(head);
    IndexEntry(entry);
    LayerNeighbours around = FindLayerNeighbours(GetCardStack(), control);
    LayerAdded(control, around.below, around.above);
    // The focus and the mouse follow the control to its new entry. For a control that came out of
    // a group the old address is null, and nothing changes.
    HandOverRefPointers(old_entry, entry);
    return true;
}

// Finds the entry through the index when there is one, otherwise by walking the ring. A null
// control, an empty card or a control that is not on the card answers null.
RyCardControlRef *RyCard::GetControlRef(const RyControl *control) const
{
    if (m_controls == nullptr || control == nullptr) return nullptr;
    if (m_index != nullptr)
    {
        bool several = false;
        RyCardControlRef *entry = m_index->Find(control->GetId(), several);
        // One entry under the id settles the question, but a cached handle must still name this
        // very control. When several entries share the id, the index cannot tell them apart and
        // the walk below decides.
        if (!several)
            return entry != nullptr && (!entry->HasCache() || entry->GetControl() == control)
                       ? entry
                       : nullptr;
    }
    uint32_t walked = 0;
    RyCardControlRef *found = ScanForControlRef(control, walked);
    // The index is built only after a walk of more than kBuildAfter entries, so short lists and
    // controls near the bottom never pay for one.
    if (m_index == nullptr && walked > RyCardControlIndex::kBuildAfter) BuildIndex();
    return found;
}

// The ring must not be empty, as the first entry is read before any test. Steps are added to
// r_walked, so the caller sets it to zero first.
RyCardControlRef *RyCard::ScanForControlRef(const RyControl *control, uint32_t &r_walked) const
{
    // Ids are unique within the stack; a cached handle must also name the control itself.
    // Nothing is looked up, so a closed card stays without handles.
    RyCardControlRef *entry = m_controls;
    do
    {
        r_walked++;
        if (entry->GetId() == control->GetId() &&
            (!entry->HasCache() || entry->GetControl() == control))
            return entry;
        entry = entry->GetNext();
    } while (entry != m_controls);
    return nullptr;
}

// Does nothing while the card keeps no index, or for an entry already in it, so it can be called
// after every insertion, including when an entry is only moved.
void RyCard::IndexEntry(RyCardControlRef *entry) const
{
    if (m_index == nullptr || entry->m_indexed_in == this) return;
    m_index->Add(entry, entry->GetId());
    entry->m_indexed_in = const_cast<RyCard *>(this);
}

// The id must be the one the entry was filed under, which is why TakeId calls this before changing
// it.
void RyCard::UnindexEntry(RyCardControlRef *entry, uint32_t id) const
{
    if (m_index != nullptr) m_index->Remove(entry, id);
    entry->m_indexed_in = nullptr;
}

void RyCard::BuildIndex() const
{
    // Set before the walk, because IndexEntry does nothing while there is no index. If the
    // allocation fails, lookups go on walking the ring.
    m_index = new (std::nothrow) RyCardControlIndex;
    if (m_index == nullptr) return;
    RyCardControlRef *entry = m_controls;
    do
    {
        IndexEntry(entry);
        entry = entry->GetNext();
    } while (entry != m_controls);
}

void RyCard::DropIndex()
{
    if (m_index == nullptr) return;
    // The entries outlive the index, so their back pointers are cleared first; otherwise a later
    // change of id or deletion would still call on the card.
    m_index->ForEach([](RyCardControlRef *entry) { entry->m_indexed_in = nullptr; });
    delete m_index;
    m_index = nullptr;
}

// Compares ids alone and takes no handles, so it can run on a closed card. Only the card's own
// entries are seen, not controls inside its groups.
bool RyCard::HasControlId(uint32_t id) const
{
    RyCardControlRef *entry = m_controls;
    if (entry == nullptr) return false;
    do
    {
        if (entry->GetId() == id) return true;
        entry = entry->GetNext();
    } while (entry != m_controls);
    return false;
}

void RyCard::ReplaceControlId(uint32_t old_id, uint32_t new_id)
{
    RyCardControlRef *entry = m_controls;
    if (entry == nullptr) return;
    do
    {
        if (entry->GetId() == old_id)
        {
            // SetId also drops the cached control and files the entry anew in the index. The first
            // match is enough, since ids on a card are unique.
            entry->SetId(new_id);
            return;
        }
        entry = entry->GetNext();
    } while (entry != m_controls);
}

// Looks every control up afresh and deletes the entries whose control is not found, so the card
// must already be in its stack. It leaves handles in the remaining entries, which a closed card
// has to give up again through EndLookup.
void RyCard::ResolveControls()
{
    RyCardControlRef *entry = m_controls;
    if (entry == nullptr) return;
    DropControlCaches();
    // Walks a snapshot of the ring length, since dangling entries leave it as it is walked.
    uint32_t count = 0;
    do
    {
        count++;
        entry = entry->GetNext();
    } while (entry != m_controls);
    entry = m_controls;
    for (uint32_t i = 0; i < count; i++)
    {
        // Read before the entry may be deleted. The count ends the loop, because comparing with
        // the head would fail once the head itself has been removed.
        RyCardControlRef *next = entry->GetNext();
        if (entry->GetControl() == nullptr)
        {
            ClearPointersTo(entry);
            RyDListNode *head = m_controls;
            delete RyDListNode::RemoveFrom(entry, head);
            m_controls = AsEntry(head);
        }
        entry = next;
    }
}

void RyCard::DropControlCaches()
{
    RyCardControlRef *entry = m_controls;
    if (entry == nullptr) return;
    do
    {
        entry->DropCache();
        entry = entry->GetNext();
    } while (entry != m_controls);
}

// An open card keeps its handles for the next lookup; a closed one must hold none, as
// CheckInvariants demands.
void RyCard::EndLookup()
{
    if (GetOpenCount() == 0) DropControlCaches();
}

// With HyperCard addressing, a field named without a part means a background field, and any other
// control except a menu means one on the card. A part already given, or a search for controls of
// any type, passes through unchanged.
uint32_t RyCard::DefaultPart(uint32_t type, uint32_t part) const
{
    if (part != 0 || type == kRyTypeAnyControl || type == kRyTypeMenu) return part;
    RyStack *stack = GetCardStack();
    if (stack == nullptr || !stack->UsesHyperCardAddressing()) return part;
    return type == kRyTypeField ? kRyTypeBackground : kRyTypeCard;
}

// Judges the outermost control of an entry, not the one sought inside it. A background group thus
// lets all its contents pass for the background part and keeps them out for the card part. When
// groups themselves are sought, a group passes whatever the part.
bool RyCard::PassesPart(RyControl *control, uint32_t type, uint32_t part) const
{
    bool group = control->GetType() == kRyTypeGroup;
    if (type == kRyTypeGroup && group) return true;
    if (part == kRyTypeBackground) return group && control->ActsAsBackground();
    if (part == kRyTypeCard) return !group || !control->ActsAsBackground();
    return true;
}

// Answers whether up_to was reached, with the count so far in r_count. With a null up_to it serves
// to count all, as FindControlByOrdinal does.
bool RyCard::CountControls(uint32_t type, uint32_t part, const RyObject *up_to, uint16_t &r_count,
                           bool use_default_part)
{
    r_count = 0;
    if (use_default_part) part = DefaultPart(type, part);
    bool reached = false;
    // The remembered counts know nothing of parts, so they are asked only when no part narrows the
    // search.
    if (part == 0 && CountFromMemory(type, up_to, r_count, reached)) return reached;
    if (GetOpenCount() == 0) ResolveControls();
    RyCardControlRef *entry = m_controls;
    if (entry != nullptr) do
        {
            RyControl *control = entry->GetControl();
            if (control != nullptr && PassesPart(control, type, part) &&
                control->CountUpTo(type, up_to, r_count))
            {
                reached = true;
                break;
            }
            entry = entry->GetNext();
        } while (entry != m_controls);
    EndLookup();
    return reached;
}

// The index starts at 0, and head must not be null. Each control's FindByNumber takes its own
// matches off the index, so what is left carries over to the next entry.
RyControl *RyCard::FindByNumberIn(RyCardControlRef *head, uint16_t index, uint32_t type,
                                  uint32_t part)
{
    RyCardControlRef *entry = head;
    do
    {
        RyControl *control = entry->GetControl();
        if (control != nullptr && PassesPart(control, type, part))
        {
            // A control that is not open may still name the stack as its owner, so the card
            // becomes its owner before the search goes into it.
            if (control->GetOpenCount() == 0) control->SetOwner(this);
            RyControl *found = control->FindByNumber(type, index);
            if (found != nullptr)
            {
                RyObject *owner = found->GetOwner();
                if (owner != nullptr && owner->GetType() == kRyTypeStack) found->SetOwner(this);
                return found;
            }
        }
        entry = entry->GetNext();
    } while (entry != head);
    return nullptr;
}

RyControl *RyCard::FindControlByNumber(int32_t number, uint32_t type, uint32_t part)
{
    if (number <= 0 || type <= kRyTypeCard) return nullptr;
    part = DefaultPart(type, part);
    // A lookup for a number at or past the last one found, with no ring changed since, goes on
    // from that control's entry: a script asking for each control by number in turn walks the
    // list once, not once a control.
    uint16_t index = uint16_t(number - 1);
    NumberMemo &memo = m_number_memo;
    // The generation is compared before memo.entry is ever read, since the entry may have been
    // deleted after the ring changed. A number below the remembered one starts again at the head,
    // because the walk only goes up.
    bool resume = memo.entry != nullptr && memo.generation == RyDListNode::GetGeneration() &&
                  memo.stack == GetCardStack() && memo.type == type && memo.part == part &&
                  index >= memo.before;
    if (!resume && GetOpenCount() == 0) ResolveControls();
    RyControl *found = nullptr;
    RyCardControlRef *first = resume ? memo.entry : m_controls;
    RyCardControlRef *last = nullptr;
    if (m_controls != nullptr)
    {
        RyCardControlRef *entry = first;
        // If each entry holds one match, finding number 5 stores 4 as the count before its entry.
        // Asking for number 6 then gives index 5 and a counter of 1, which passes that entry and
        // finds the next.
        uint16_t counter = resume ? uint16_t(index - memo.before) : index;
        do
        {
            // Taken before FindByNumber lowers the counter: it is the number of matches below this
            // entry, which a later call subtracts when it resumes here.
            uint16_t before = uint16_t(index - counter);
            last = entry;
            RyControl *control = entry->GetControl();
            if (control != nullptr && PassesPart(control, type, part))
            {
                if (control->GetOpenCount() == 0) control->SetOwner(this);
                found = control->FindByNumber(type, counter);
                if (found != nullptr)
                {
                    RyObject *owner = found->GetOwner();
                    if (owner != nullptr && owner->GetType() == kRyTypeStack) found->SetOwner(this);
                    memo = {0, GetCardStack(), type, part, entry, before};
                    break;
                }
            }
            entry = entry->GetNext();
        } while (entry != m_controls);
    }
    if (!resume)
        EndLookup();
    else if (GetOpenCount() == 0 && last != nullptr)
        // Only the entries walked took a handle, so only they give it up.
        for (RyCardControlRef *entry = first;; entry = entry->GetNext())
        {
            entry->DropCache();
            if (entry == last) break;
        }
    // Read at the very end, so that changes to the ring made by this call do not make its own memo
    // look out of date.
    if (found != nullptr) memo.generation = RyDListNode::GetGeneration();
    return found;
}

RyControl *RyCard::FindControlByOrdinal(uint32_t ordinal, uint32_t type, uint32_t part)
{
    if (ordinal >= kRyOrdinalFirst && ordinal <= kRyOrdinalTenth)
        return FindControlByNumber(int32_t(ordinal - kRyOrdinalFirst + 1), type, part);
    if (ordinal != kRyOrdinalLast && ordinal != kRyOrdinalMiddle && ordinal != kRyOrdinalAny)
        return nullptr;
    if (type <= kRyTypeCard) return nullptr;
    uint16_t count;
    // The part is settled in the call itself, hence the false, which keeps CountControls from
    // applying the default again.
    CountControls(type, DefaultPart(type, part), nullptr, count, false);
    // The middle rounds up: of five controls it is the third, and of four also the third.
    uint16_t number = ordinal == kRyOrdinalLast     ? count
                      : ordinal == kRyOrdinalMiddle ? uint16_t((count >> 1) + 1)
                                                    : uint16_t(RyRandomInteger(count) + 1);
    if (count == 0) return nullptr;
    return FindControlByNumber(number, type, part);
}

// Tries the stack's id cache first and walks the card only when that does not settle it. A control
// found by walking is added to the cache for the next search.
RyControl *RyCard::FindControlById(uint32_t id, uint32_t type, uint32_t part)
{
    if (type <= kRyTypeCard) return nullptr;
    part = DefaultPart(type, part);
    RyStack *stack = GetCardStack();
    if (stack != nullptr)
    {
        RyObject *hit = stack->IdCacheFind(id);
        if (hit != nullptr && hit->GetType() > kRyTypeCard &&
            (hit->GetType() == type || type == kRyTypeAnyControl))
        {
            RyObject *top = hit;
            RyObject *owner = hit->GetOwner();
            // The cache serves the whole stack, so a hit may lie on another card. The climb finds
            // the outermost control, whose part is tested as in the walk below, and the owner
            // above it. A hit owned by the stack does not show which card it is on, so the walk
            // must decide.
            while (owner != nullptr && owner->GetType() != kRyTypeCard &&
                   owner->GetType() != kRyTypeStack)
            {
                top = owner;
                owner = owner->GetOwner();
            }
            if (owner == this && PassesPart(static_cast<RyControl *>(top), type, part))
                return static_cast<RyControl *>(hit);
        }
    }
    if (GetOpenCount() == 0) ResolveControls();
    RyControl *found = nullptr;
    RyCardControlRef *entry = m_controls;
    if (entry != nullptr) do
        {
            RyControl *control = entry->GetControl();
            if (control != nullptr && PassesPart(control, type, part))
            {
                if (control->GetOpenCount() == 0) control->SetOwner(this);
                found = control->FindById(type, id, true);
                if (found != nullptr) break;
            }
            entry = entry->GetNext();
        } while (entry != m_controls);
    if (found != nullptr)
    {
        RyObject *owner = found->GetOwner();
        if (owner != nullptr && owner->GetType() == kRyTypeStack) found->SetOwner(this);
        if (stack != nullptr) stack->IdCacheAdd(found);
    }
    EndLookup();
    return found;
}

RyControl *RyCard::FindControlByName(RyNameRef name, uint32_t type, uint32_t part)
{
    if (type <= kRyTypeCard) return nullptr;
    int16_t number;
    // A name that reads as a number is taken as one, so "3" asks for the third control and not for
    // one called 3. Zero matches nothing.
    if (RyParseRoundedInt16(RyNameGetString(name), number))
        return number == 0 ? nullptr : FindControlByNumber(uint16_t(number), type, part);
    part = DefaultPart(type, part);
    if (GetOpenCount() == 0) ResolveControls();
    RyControl *found = nullptr;
    RyCardControlRef *entry = m_controls;
    if (entry != nullptr) do
        {
            RyControl *control = entry->GetControl();
            if (control != nullptr && PassesPart(control, type, part))
            {
                if (control->GetOpenCount() == 0) control->SetOwner(this);
                found = control->FindByName(type, name);
                if (found != nullptr) break;
            }
            entry = entry->GetNext();
        } while (entry != m_controls);
    if (found != nullptr)
    {
        RyObject *owner = found->GetOwner();
        if (owner != nullptr && owner->GetType() == kRyTypeStack) found->SetOwner(this);
    }
    EndLookup();
    return found;
}

// Sends each kind of chunk to its own lookup: positions by ordinal, then ids, then names. An
// ordinal of any other kind answers null, as does an id that does not parse.
RyControl *RyCard::FindControl(uint32_t ordinal, RyStringRef value, uint32_t type, uint32_t part)
{
    if ((ordinal >= kRyOrdinalFirst && ordinal <= kRyOrdinalLast) || ordinal == kRyOrdinalMiddle ||
        ordinal == kRyOrdinalAny)
        return FindControlByOrdinal(ordinal, type, part);
    if (ordinal == kRyOrdinalById)
    {
        uint32_t id;
        return RyParseUInt32(value, id) ? FindControlById(id, type, part) : nullptr;
    }
    if (ordinal != kRyOrdinalByExpression) return nullptr;
    RyOwned<RyName> name;
    if (!RyNameCreate(value, name.out()))
    {
        // The failure is answered as a control not found, so the error must not stay behind for
        // the caller.
        RyErrorReset();
        return nullptr;
    }
    return FindControlByName(name, type, part);
}

RyControl *RyCard::FindControlByLayer(uint32_t layer)
{
    // FindControlByNumber counts in 16 bits, so a larger layer would wrap: 65537 would become
    // index 0 and find the lowest control.
    if (layer == 0 || layer > 65535) return nullptr;
    return FindControlByNumber(int32_t(layer), kRyTypeAnyControl, 0);
}

// Goes down through the focused control of each group, so the answer is never a group. If a group
// on the way has no focused control of its own, the answer is null.
RyControl *RyCard::GetFocusedControl()
{
    RyControl *control = m_focused != nullptr ? m_focused->GetControl() : nullptr;
    while (RyGroup *group = RyObjectAsGroup(control))
        control = group->GetFocusedControl();
    return control;
}

RyControl *RyCard::GetMouseControl()
{
    RyControl *control = m_mouse_entry != nullptr ? m_mouse_entry->GetControl() : nullptr;
    while (RyGroup *group = RyObjectAsGroup(control))
        control = group->GetMouseControl();
    return control;
}

// The pointer is kept to the card's entry, so a control inside a group has none here, and passing
// one clears the focus just as null does.
void RyCard::SetFocusedControl(RyControl *control)
{
    m_focused = control != nullptr ? GetControlRef(control) : nullptr;
}

void RyCard::ForgetFocusedControl(RyControl *control)
{
    if (m_focused != nullptr && m_focused == GetControlRef(control)) m_focused = nullptr;
}

void RyCard::SetMouseControl(RyControl *control, bool held)
{
    m_mouse_entry = control != nullptr ? GetControlRef(control) : nullptr;
    // Held counts only with an entry: a control that is not on the card clears both.
    m_mouse_held = m_mouse_entry != nullptr && held;
}

RyObject *RyCard::GetControlAtPoint(int16_t x, int16_t y)
{
    RyCardControlRef *entry = m_controls;
    if (entry == nullptr) return this;
    // The entry before the head is the topmost one, so walking backwards from it gives overlapping
    // controls in the order they are seen. When nothing is hit, the card itself is the answer.
    entry = entry->GetPrev();
    RyCardControlRef *last = entry;
    do
    {
        RyControl *control = entry->GetControl();
        RyControl *hit = control != nullptr ? control->FindAtPoint(x, y) : nullptr;
        if (hit != nullptr) return hit;
        entry = entry->GetPrev();
    } while (entry != last);
    return this;
}

bool RyCard::PassesFilter(uint32_t control_id, bool marked_only) const
{
    if (marked_only && (GetFlags() & kRyCardFlagMarked) == 0) return false;
    return control_id == 0 || HasControlId(control_id);
}

void RyCard::SetMarked(bool marked)
{
    SetFlags(marked ? GetFlags() | kRyCardFlagMarked : GetFlags() & ~uint32_t(kRyCardFlagMarked));
}

bool RyCard::CheckInvariants() const
{
    // A pointer that is unset counts as found from the start; one that is set must turn up among
    // the entries, which catches a pointer to a deleted entry.
    bool focused_found = m_focused == nullptr, old_found = m_old_focused == nullptr,
         mouse_found = m_mouse_entry == nullptr;
    RyCardControlRef *entry = m_controls;
    size_t count = 0;
    if (entry != nullptr) do
        {
            if (GetOpenCount() == 0 && entry->HasCache()) return false;
            // Indexed exactly when the card keeps an index, under the entry's own id.
            if (m_index != nullptr
                    ? entry->m_indexed_in != this || !m_index->Holds(entry, entry->GetId())
                    : entry->m_indexed_in != nullptr)
                return false;
            count++;
            // Compares only with the entries further up, so each pair is checked once. The cost
            // still grows with the square of the entries.
            for (RyCardControlRef *other = entry->GetNext(); other != m_controls;
                 other = other->GetNext())
                if (other->GetId() == entry->GetId()) return false;
            focused_found = focused_found || entry == m_focused;
            old_found = old_found || entry == m_old_focused;
            mouse_found = mouse_found || entry == m_mouse_entry;
            entry = entry->GetNext();
        } while (entry != m_controls);
    // Every entry was found in the index above, so a count that differs means the index still
    // holds an entry that has left the ring.
    if (m_index != nullptr && m_index->GetCount() != count) return false;
    return focused_found && old_found && mouse_found && (m_mouse_entry != nullptr || !m_mouse_held);
}

bool RyCard::Accept(RyObjectVisitor &visitor)
{
    return visitor.OnCard(this);
}

bool RyCard::Visit(uint32_t options, uint32_t part, RyObjectVisitor &visitor)
{
    // A part other than 0 is the id of the one card wanted. Other cards answer true, so the walk
    // goes on past them.
    if (part != 0 && part != GetId()) return true;
    return RyObject::Visit(options, part, visitor);
}

bool RyCard::VisitChildren(uint32_t options, uint32_t part, RyObjectVisitor &visitor)
{
    RyCardControlRef *entry = m_controls;
    if (entry == nullptr) return true;
    bool answer = true;
    // A closed card drops its references' handles once the walk is done, so it looks each
    // control up without keeping one: a save walks every card this way, and taking and letting
    // go of a handle per reference costs more than the lookup.
    RyStack *stack = GetOpenCount() == 0 ? GetCardStack() : nullptr;
    do
    {
        // Read before the visit, so that a visitor may remove the entry it is on.
        RyCardControlRef *next = entry->GetNext();
        RyControl *control = stack != nullptr && !entry->HasCache()
                                 ? stack->FindControlById(kRyTypeAnyControl, entry->GetId(), false)
                                 : entry->GetControl();
        if (control != nullptr && !control->Visit(options, part, visitor))
        {
            answer = false;
            break;
        }
        entry = next;
    } while (entry != m_controls);
    EndLookup();
    return answer;
}

RyCard *RyCard::MatchesName(uint32_t type, RyNameRef name)
{
    return type == kRyTypeCard &&
                   RyMatchObjectName(RyNameGetString(name), kRyTypeCard, RyNameGetString(GetName()))
               ? this
               : nullptr;
}

RyCard *RyCard::MatchesId(uint32_t type, uint32_t id, bool use_alt_id)
{
    if (type != kRyTypeCard) return nullptr;
    // The alternative id counts only when the caller asks for it.
    return id == GetId() || (use_alt_id && id == GetAltId()) ? this : nullptr;
}
