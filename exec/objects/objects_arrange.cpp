// Saving stacks, enabling and hiliting objects, and the commands that arrange and select
// objects. Saving goes through the dispatch root after the stack's current card had its say in
// "saveStackRequest"; relayering moves a control within its card and its groups, or into
// another owner. Selecting objects fills the engine's selection list.
#include <memory>
#include <new>
#include <vector>

#include "exec/interface/interface.h"
#include "foundation/values/error.h"
#include "objects/appearance/geometry.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/mouse_state.h"
#include "objects/io/stack_file_format.h"
#include "objects/object/owned_handle.h"
#include "script/chunk_level.h"
#include "script/error_numbers.h"
#include "script/property_ids.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/engine_lists.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"
#include "stack/core/templates.h"
#include "stack/group/group.h"

namespace
{

enum : uint32_t
{
    kRelationAfter = 2,
    kRelationFront = 3,
    kRelationBack = 4,
};

constexpr int32_t kNewestFormat = -1;

void SetFlagProperty(RyExecContext &context, const RyObjectPart &object, uint32_t property, bool on)
{
    RyExecValue value = RyExecValueEmpty();
    value.type = kRyExecValueTypeBool;
    value.flag = on;
    (void)object.object->SetProperty(context, object.part_id, property, kRyEmptyName, false, value);
}

// The saving shared by the six forms: a null file is the stack's own, a null version text the
// engine's format.
void SaveStack(RyExecContext &context, RyObject *object, RyStringRef file, RyStringRef format,
               bool newest)
{
    context.SetTheResultToEmpty();
    if (!context.EnsureDiskAccessIsAllowed()) return;
    int32_t version = newest ? kNewestFormat : int32_t(kRyStackFileCurrent);
    if (format != nullptr)
    {
        uint32_t parsed = 0;
        RyExecInterface::StackFileVersionParse(context, format, parsed);
        if (context.HasError()) return;
        version = int32_t(parsed);
    }
    auto *stack = static_cast<RyStack *>(object);
    // A handler of the request that does not pass it keeps the stack from being saved.
    RyObject *asked = stack->GetCurrentCard() != nullptr
                          ? static_cast<RyObject *>(stack->GetCurrentCard())
                          : static_cast<RyObject *>(stack);
    RyExecStatus answer = RyObjectSend(*asked, "saveStackRequest");
    if (answer != kRyExecStatusPass && answer != kRyExecStatusNotHandled) return;
    RyStack *main_stack = stack;
    if (!stack->IsMainStack() && stack->GetOwner() != nullptr &&
        stack->GetOwner()->GetType() == kRyTypeStack)
        main_stack = static_cast<RyStack *>(stack->GetOwner());
    if (RyDispatcher != nullptr) (void)RyDispatcher->SaveStack(main_stack, file, version);
}

// The groups ungroup took apart, the newest last, for group to take back with their ids and
// properties. Each waits without an owner, with a handle on the stack it came from; the list
// lives as long as the engine, so that what waits in it stays reachable.
struct UngroupedGroup
{
    RyOwnedHandle stack;
    RyGroup *group;
};

std::vector<UngroupedGroup> &UngroupedGroups()
{
    static auto *groups = new std::vector<UngroupedGroup>;
    return *groups;
}

// A copy of the group template, so that what a script set on it carries over; the class's
// defaults when the template slot is empty or cannot be copied.
RyGroup *NewGroup()
{
    if (RyGroup *model = RyObjectAsGroup(RyTemplateGet(kRyTemplateGroup)))
    {
        RyControl *copy = model->Clone(false, 0, false);
        if (RyGroup *group = RyObjectAsGroup(copy)) return group;
        delete copy;
        RyErrorReset();
    }
    return new (std::nothrow) RyGroup;
}

// The newest ungrouped group, with its id kept when it comes back to its own stack; else a new
// group. Null when memory ran out.
RyGroup *TakeGroupFor(RyStack &stack)
{
    std::vector<UngroupedGroup> &waiting = UngroupedGroups();
    if (waiting.empty())
    {
        RyGroup *group = NewGroup();
        if (group != nullptr) group->SetId(stack.NextObjectId());
        return group;
    }
    UngroupedGroup taken = std::move(waiting.back());
    waiting.pop_back();
    if (taken.stack.Resolve() != &stack) taken.group->SetId(stack.NextObjectId());
    return taken.group;
}

// The card a control lies on, through its groups; a card is its own.
RyCard *CardOf(RyObject *object)
{
    for (RyObject *at = object; at != nullptr; at = at->GetOwner())
        if (at->GetType() == kRyTypeCard) return static_cast<RyCard *>(at);
    return nullptr;
}

// The control after this one in its card's or group's order, or none at the top.
RyControl *ControlAbove(RyObject *owner, RyControl *control)
{
    if (owner->GetType() == kRyTypeCard)
    {
        auto *card = static_cast<RyCard *>(owner);
        RyCardControlRef *entry = card->GetControlRef(control);
        if (entry == nullptr || entry->GetNext() == card->GetControls()) return nullptr;
        return entry->GetNext()->GetControl();
    }
    auto *group = static_cast<RyGroup *>(owner);
    auto *next = static_cast<RyControl *>(control->Next());
    return next == group->GetControls() ? nullptr : next;
}

// Whether the mouse is over the control, or over a control inside it when it is a group.
bool HasMouseWithin(RyCard &card, RyObject *control)
{
    for (RyObject *at = card.GetMouseControl(); at != nullptr && at != &card; at = at->GetOwner())
        if (at == control) return true;
    return false;
}

// The card works out again which control lies under the mouse, which a move in the layer order
// may have changed.
void RecomputeMouseControl(RyCard &card)
{
    (void)card.MouseMove(RyMouseLocX, RyMouseLocY);
}

// Moves the control in the layer order: before or after the target control, in the target's
// owner, or to the front or back of the target card or group. Nothing moves on an error.
void Relayer(RyExecContext &context, uint32_t relation, RyObject *source, RyObject *target)
{
    if (source->GetType() < kRyTypeGroup) return context.Throw(kRyExecErrorRelayerNotControl);
    bool ends = relation == kRelationFront || relation == kRelationBack;
    uint32_t target_type = target->GetType();
    if (ends && target_type != kRyTypeCard && target_type != kRyTypeGroup)
        return context.Throw(kRyExecErrorRelayerNotContainer);
    if (!ends && target_type < kRyTypeGroup) return context.Throw(kRyExecErrorRelayerNotTarget);
    RyCard *card = CardOf(source);
    if (card == nullptr || CardOf(target) != card)
        return context.Throw(kRyExecErrorRelayerOtherCard);
    RyObject *owner = ends ? target : target->GetOwner();
    auto *control = static_cast<RyControl *>(source);
    RyControl *before = nullptr;
    if (relation == kRelationBack)
        before =
            target_type == kRyTypeCard
                ? (card->GetControls() != nullptr ? card->GetControls()->GetControl() : nullptr)
                : static_cast<RyGroup *>(target)->GetControls();
    else if (relation == kRelationAfter)
        before = ControlAbove(owner, static_cast<RyControl *>(target));
    else if (!ends)
        before = static_cast<RyControl *>(target);
    // A group cannot take in itself or a group around it.
    for (RyObject *at = owner; at != nullptr && at != card; at = at->GetOwner())
        if (at == source) return context.Throw(kRyExecErrorRelayerIntoItself);
    RyObject *old_owner = source->GetOwner();
    if (old_owner == owner)
    {
        if (owner == card)
            card->MoveControl(control, before);
        else
            static_cast<RyGroup *>(owner)->MoveControl(control, before);
        control->NoteEdited(kRyPropertyLayer);
        if (RyObjectHandle::Get(RyMouseStack) == card->GetStack() &&
            RyRectangleContainsPoint(control->GetRect(), RyMouseLocX, RyMouseLocY))
            RecomputeMouseControl(*card);
        return;
    }
    if (old_owner == nullptr) return context.Throw(kRyExecErrorRelayerVanished);
    // Leaving an owner loses the card's focus: the focused control gets it back once it is in
    // its new place. The focus messages run scripts, so everything is held by handle.
    RyOwnedHandle held_source = RyOwnedHandle::Retaining(source->GetHandle());
    RyOwnedHandle held_old = RyOwnedHandle::Retaining(old_owner->GetHandle());
    RyOwnedHandle held_owner = RyOwnedHandle::Retaining(owner->GetHandle());
    RyOwnedHandle held_before =
        RyOwnedHandle::Retaining(before != nullptr ? before->GetHandle() : nullptr);
    RyOwnedHandle held_card = RyOwnedHandle::Retaining(card->GetHandle());
    bool mouse_within = HasMouseWithin(*card, source);
    if (mouse_within) card->MouseLeave();
    RyControl *focused = card->GetFocusedControl();
    RyOwnedHandle held_focused =
        RyOwnedHandle::Retaining(focused != nullptr ? focused->GetHandle() : nullptr);
    if (focused != nullptr) card->KeyFocusOut();
    bool valid = held_source.IsValid() && held_old.IsValid() && held_owner.IsValid() &&
                 held_card.IsValid() && source->GetOwner() == old_owner &&
                 (before == nullptr || (held_before.IsValid() && before->GetOwner() == owner));
    if (valid)
    {
        if (old_owner == card)
            card->DetachControl(control);
        else
            static_cast<RyGroup *>(old_owner)->DetachControl(control);
        if (owner == card)
            card->AttachControl(control, before);
        else
            static_cast<RyGroup *>(owner)->AttachControl(control, before);
        control->NoteEdited(kRyPropertyLayer);
    }
    if (held_focused.IsValid() && held_card.IsValid())
        card->FocusControl(static_cast<RyControl *>(held_focused.Resolve()));
    if (mouse_within && held_card.IsValid()) RecomputeMouseControl(*card);
    if (!valid) context.Throw(kRyExecErrorRelayerVanished);
}

} // namespace

void RyExecInterface::ExecSaveStack(RyExecContext &context, RyObject *stack)
{
    SaveStack(context, stack, nullptr, nullptr, false);
}

void RyExecInterface::ExecSaveStackWithFormat(RyExecContext &context, RyObject *stack,
                                              RyStringRef format)
{
    SaveStack(context, stack, nullptr, format, false);
}

void RyExecInterface::ExecSaveStackWithNewestFormat(RyExecContext &context, RyObject *stack)
{
    SaveStack(context, stack, nullptr, nullptr, true);
}

void RyExecInterface::ExecSaveStackAs(RyExecContext &context, RyObject *stack, RyStringRef file)
{
    SaveStack(context, stack, file, nullptr, false);
}

void RyExecInterface::ExecSaveStackAsWithFormat(RyExecContext &context, RyObject *stack,
                                                RyStringRef file, RyStringRef format)
{
    SaveStack(context, stack, file, format, false);
}

void RyExecInterface::ExecSaveStackAsWithNewestFormat(RyExecContext &context, RyObject *stack,
                                                      RyStringRef file)
{
    SaveStack(context, stack, file, nullptr, true);
}

void RyExecInterface::ExecEnableObject(RyExecContext &context, const RyObjectPart &object)
{
    SetFlagProperty(context, object, kRyPropertyDisabled, false);
}

void RyExecInterface::ExecDisableObject(RyExecContext &context, const RyObjectPart &object)
{
    SetFlagProperty(context, object, kRyPropertyDisabled, true);
}

void RyExecInterface::ExecHiliteObject(RyExecContext &context, const RyObjectPart &object)
{
    SetFlagProperty(context, object, kRyPropertyHilite, true);
}

void RyExecInterface::ExecUnhiliteObject(RyExecContext &context, const RyObjectPart &object)
{
    SetFlagProperty(context, object, kRyPropertyHilite, false);
}

namespace
{

// The controls of one card in a new group on top of it; null, with the error, when one of them
// cannot be grouped (nothing has changed then) or the group cannot be made.
RyGroup *GroupControls(RyExecContext &context, const RyObjectPart *controls, uint32_t count)
{
    // Every control is checked before anything changes.
    RyObject *card = nullptr;
    for (uint32_t i = 0; i < count; i++)
    {
        RyObject *owner = controls[i].object->GetOwner();
        if (owner == nullptr || owner->GetType() != kRyTypeCard)
        {
            context.Throw(kRyExecErrorCantGroupOffCard);
            return nullptr;
        }
        RyGroup *group = RyObjectAsGroup(controls[i].object);
        if (group != nullptr && group->IsShared())
        {
            context.Throw(kRyExecErrorCantGroupShared);
            return nullptr;
        }
        if (card != nullptr && owner != card)
        {
            context.Throw(kRyExecErrorCantGroupAcrossCards);
            return nullptr;
        }
        card = owner;
    }
    auto *stack = static_cast<RyStack *>(card->GetStack());
    RyGroup *group = stack != nullptr ? TakeGroupFor(*stack) : nullptr;
    auto &on_card = static_cast<RyCard &>(*card);
    if (group == nullptr || on_card.AddControlOnTop(group) == nullptr)
    {
        delete group;
        context.SetStatus(kRyExecStatusError);
        return nullptr;
    }
    stack->AppendControl(group);
    for (uint32_t i = 0; i < count; i++)
    {
        auto *control = static_cast<RyControl *>(controls[i].object);
        on_card.DetachControl(control);
        stack->RemoveControl(control);
        group->AppendControl(control);
    }
    return group;
}

void ReportGroup(RyExecContext &context, RyGroup &group)
{
    RyOwned<RyString> long_id;
    if (group.FormatNameProperty(kRyPropertyLongId, 0, long_id.out()))
        context.SetItToValue(RyValueOf(long_id.get()));
    else
        context.SetStatus(kRyExecStatusError);
}

// The layer of a control on its card, 0 off a card.
uint16_t LayerOf(RyObject *object)
{
    auto *control = dynamic_cast<RyControl *>(object);
    RyCard *card = control != nullptr ? control->GetCard() : nullptr;
    uint16_t layer = 0;
    if (card != nullptr) (void)card->CountControls(kRyTypeAnyControl, 0, object, layer, false);
    return layer;
}

} // namespace

void RyExecInterface::ExecGroupObjects(RyExecContext &context, const RyObjectPart *controls,
                                       uint32_t count)
{
    if (RyGroup *group = GroupControls(context, controls, count)) ReportGroup(context, *group);
}

void RyExecInterface::ExecGroupSelection(RyExecContext &context)
{
    context.SetItToEmpty();
    uint32_t count = RySelection != nullptr ? RySelection->Count() : 0;
    // Only controls are grouped; a selected card or stack stays as it is.
    if (count == 0 || dynamic_cast<RyControl *>(RySelection->First()) == nullptr) return;
    std::unique_ptr<RyObjectPart[]> controls(new (std::nothrow) RyObjectPart[count]);
    if (controls == nullptr) return context.SetStatus(kRyExecStatusError);
    // In layer order, so the group keeps the controls' stacking.
    for (uint32_t i = 0; i < count; i++)
    {
        RyObjectPart part{RySelection->At(i), 0};
        uint32_t at = i;
        for (; at > 0 && LayerOf(controls[at - 1].object) > LayerOf(part.object); at--)
            controls[at] = controls[at - 1];
        controls[at] = part;
    }
    RyGroup *group = GroupControls(context, controls.get(), count);
    if (group == nullptr) return;
    RySelection->Clear(false);
    (void)RySelection->Add(group, true);
    ReportGroup(context, *group);
}

void RyExecInterface::ExecUngroup(RyExecContext &context, RyObject *object)
{
    RyGroup *group = RyObjectAsGroup(object);
    RyObject *owner = object->GetOwner();
    if (group == nullptr) return context.Throw(kRyExecErrorUngroupNotGroup);
    if (owner == nullptr || owner->GetType() != kRyTypeCard) return;
    auto &card = static_cast<RyCard &>(*owner);
    auto *stack = static_cast<RyStack *>(card.GetStack());
    while (RyControl *child = group->GetControls())
    {
        group->RemoveControl(child, false);
        if (card.AddControlOnTop(child) == nullptr) return context.SetStatus(kRyExecStatusError);
        if (stack != nullptr) stack->AppendControl(child);
    }
    card.DetachControl(group);
    if (stack != nullptr) stack->RemoveControl(group);
    // Kept for the next group, which takes its id and properties back.
    group->SetOwner(nullptr);
    UngroupedGroups().push_back(
        {RyOwnedHandle::Retaining(stack != nullptr ? stack->GetHandle() : nullptr), group});
}

void RyExecInterface::ExecUngroupSelection(RyExecContext &context)
{
    RyObject *first = RySelection != nullptr ? RySelection->First() : nullptr;
    if (first == nullptr) return;
    if (first->GetType() != kRyTypeGroup) return context.Throw(kRyExecErrorUngroupNotGroup);
    RySelection->Clear(true);
    ExecUngroup(context, first);
}

void RyExecInterface::ExecSelectEmpty(RyExecContext &)
{
    if (RySelection != nullptr) RySelection->Clear(true);
}

void RyExecInterface::ExecSelectObjects(RyExecContext &context, const RyObjectPart *objects,
                                        uint32_t count)
{
    if (RySelection == nullptr) return;
    // Only an open object (or one with no id yet) can be selected; the others are errors,
    // and the rest of the list is still selected.
    for (uint32_t i = 0; i < count; i++)
    {
        RyObject *object = objects[i].object;
        if (object->GetOpenCount() == 0 && object->GetId() != 0)
        {
            context.Throw(kRyExecErrorNotSelectable);
            continue;
        }
        if (i == 0) RySelection->Clear(false);
        if (!RySelection->Add(object, true)) context.SetStatus(kRyExecStatusError);
    }
}

void RyExecInterface::ExecRelayerToLayer(RyExecContext &context, uint32_t relation,
                                         const RyObjectPart &object, uint32_t layer)
{
    RyCard *card = CardOf(object.object);
    RyControl *target = card != nullptr ? card->FindControlByLayer(layer) : nullptr;
    if (target == nullptr) return context.Throw(kRyExecErrorRelayerTarget);
    Relayer(context, relation, object.object, target);
}

void RyExecInterface::ExecRelayerRelativeToObject(RyExecContext &context, uint32_t relation,
                                                  const RyObjectPart &object,
                                                  const RyObjectPart &target)
{
    Relayer(context, relation, object.object, target.object);
}

void RyExecInterface::ExecRelayerRelativeToOwner(RyExecContext &context, uint32_t relation,
                                                 const RyObjectPart &object)
{
    RyObject *owner = object.object->GetOwner();
    if (owner != nullptr) Relayer(context, relation, object.object, owner);
}

void RyExecInterface::ExecPlaceGroupOnCard(RyExecContext &context, RyObject *group, RyObject *card)
{
    RyObject *owner = group->GetOwner();
    if (owner == nullptr || (owner->GetType() != kRyTypeCard && owner->GetType() != kRyTypeStack))
        return context.Throw(kRyExecErrorPlaceNotGroup);
    auto &on_card = static_cast<RyCard &>(*card);
    auto *shown = static_cast<RyGroup *>(group);
    if (card->GetStack() != group->GetStack() || on_card.GetControlRef(shown) != nullptr)
        return context.Throw(kRyExecErrorPlaceBadCard);
    // A group placed on a further card is shared, and a group that was not shared yet
    // becomes a background as it does.
    uint32_t flags = shown->GetFlags();
    if ((flags & kRyGroupFlagSharedBehavior) == 0) flags &= ~uint32_t(kRyGroupFlagNotBackground);
    shown->SetFlags(flags | kRyGroupFlagSharedBehavior);
    // The card shows the group; the group stays with the owner it had.
    if (on_card.AddControlOnTop(shown) == nullptr) return context.SetStatus(kRyExecStatusError);
    shown->SetOwner(owner);
}
