// The group table over the control table: the group's flags, label, scrolling and scrollbars,
// content rectangle, the lists of its controls and whether it acts as a shared background.
#include <type_traits>

#include "foundation/collections/list.h"
#include "foundation/strings/format.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "objects/properties/property_table.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/exec_context.h"
#include "script/property_lists.h"
#include "script/property_slots.h"
#include "stack/card/card.h"
#include "stack/control/button_control.h"
#include "stack/control/properties.h"
#include "stack/control/scrollbar_control.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"
#include "stack/window/redraw.h"

namespace
{

// The object properties whose setters the group takes over.
enum : uint32_t
{
    // These ids must equal the property_id of rows in the control or object table. Overriding
    // looks them up while the tables are compiled, so an id without a matching row stops the build
    // instead of failing at run time.
    kRyGroupShowBorder = 227,
    kRyGroupOpaque = 263,
    kRyGroupDisabled = 261,
    kRyGroupEnabled = 262,
    kRyGroupBorderWidth = 275,
    kRyGroupTextHeight = 299,
    kRyGroupTextSize = 300,
};

// The cast is unchecked. It holds because these functions are reached through the table that
// RyGroup::GetPropertyTable returns, so the target has to be a group.
RyGroup &GroupOf(const RyPropertyTarget &target)
{
    return *static_cast<RyGroup *>(target.object);
}

bool BoolOf(const void *value)
{
    return *static_cast<const bool *>(value);
}

// Clears the pending error of the value library and reports the failure through the context's
// status, so each caller must return without using its result.
void Failed(RyExecContext &context)
{
    RyErrorReset();
    context.SetStatus(kRyExecStatusError);
}

// A persistent flag as a boolean, inverted where the stored bit says the opposite.
template <uint32_t Bit, bool Inverted>
void GetFlag(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<bool *>(r_value) = ((GroupOf(target).GetFlags() & Bit) != 0) != Inverted;
}

// Stores the flag and redraws an open group when it changed.
template <uint32_t Bit>
void SetFlagAndRedraw(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyGroup &group = GroupOf(target);
    // ChangeFlag tells whether the bit really changed, so setting the value it already has costs
    // no redraw.
    if (group.ChangeFlag(BoolOf(value), Bit)) group.RedrawIfOpen();
}

// Together with Ignore this serves showPict on a group: it reads as true whatever was set, and
// setting it has no effect and raises no error.
void GetTrue(RyExecContext &, const RyPropertyTarget &, void *r_value)
{
    *static_cast<bool *>(r_value) = true;
}

void Ignore(RyExecContext &, const RyPropertyTarget &, const void *) {}

void SetShowName(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyGroup &group = GroupOf(target);
    if (!group.ChangeFlag(BoolOf(value), kRyGroupFlagShowName)) return;
    // The name drawn in the border changes what the group's layer holds.
    group.MarkLayerAttributesDirty();
    if (group.ComputeRect(false)) group.RedrawIfOpen();
}

// The value is retained for the caller, who then owns a reference that outlives a later change of
// the label.
void GetLabel(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<RyStringRef *>(r_value) = RyValueRetain(GroupOf(target).GetLabel());
}

// The record carries the label from now on, even an empty one.
void SetLabel(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyGroup &group = GroupOf(target);
    group.SetLabel(*static_cast<const RyStringRef *>(value));
    group.SetFlag(true, kRyGroupFlagLabel);
    group.RedrawIfOpen();
}

// The label as UTF-16 in the machine's byte order.
void GetUnicodeLabel(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    if (!RyStringEncode(GroupOf(target).GetLabel(), kRyStringEncodingUTF16, false,
                        *static_cast<RyDataRef *>(r_value)))
        Failed(context);
}

void SetUnicodeLabel(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    // The decoded string is owned by this function and released when it returns. SetLabel expects
    // a pointer to a string reference, hence the local variable below. If decoding fails, the old
    // label stays.
    RyOwned<RyString> label;
    if (!RyStringDecode(*static_cast<const RyDataRef *>(value), kRyStringEncodingUTF16, false,
                        label.out()))
    {
        Failed(context);
        return;
    }
    RyStringRef text = label.get();
    SetLabel(context, target, &text);
}

// The radio behaviour applies at once to the focused child and to the one under the mouse.
void SetRadioBehavior(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyGroup &group = GroupOf(target);
    bool changed = group.ChangeFlag(BoolOf(value), kRyGroupFlagRadioBehavior);
    // Both updates run even if the flag kept its value; only the redraw depends on a change. The
    // child under the mouse comes second, so where the two compete its update is the last one
    // applied.
    if (RyControl *focused = group.GetFocusedControl())
        group.UpdateRadioHilites(target.part_id, focused);
    if (RyControl *mouse = group.GetMouseControl()) group.UpdateRadioHilites(target.part_id, mouse);
    if (changed) group.RedrawIfOpen();
}

// The three setters below differ only in the test they pass. SetHilitedButtons is given that test
// with the untyped data, and the test casts the data back to the type its own setter put in, so
// the two must always be changed together.
void SetHilites(RyExecContext &context, const RyPropertyTarget &target,
                bool (*picks)(RyButtonControl &, uint32_t, const void *), const void *data)
{
    if (!GroupOf(target).SetHilitedButtons(target.part_id, picks, data)) Failed(context);
}

void GetHilitedButton(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<int32_t *>(r_value) =
        int32_t(GroupOf(target).GetHilitedButtonNumber(target.part_id));
}

// 0 (or any number no button has) unhilites them all.
void SetHilitedButton(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    SetHilites(
        context, target,
        [](RyButtonControl &, uint32_t number, const void *data)
        { return int64_t(number) == *static_cast<const int32_t *>(data); },
        value);
}

void GetHilitedButtonId(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    // 0 stands for "no hilited button", and setting 0 back through the matching setter is meant to
    // pick none.
    RyButtonControl *button = GroupOf(target).GetHilitedButton(target.part_id);
    *static_cast<int32_t *>(r_value) = button != nullptr ? int32_t(button->GetId()) : 0;
}

void SetHilitedButtonId(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    SetHilites(
        context, target,
        [](RyButtonControl &button, uint32_t, const void *data)
        { return int64_t(button.GetId()) == *static_cast<const int32_t *>(data); },
        value);
}

void GetHilitedButtonName(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    auto &r_name = *static_cast<RyStringRef *>(r_value);
    RyButtonControl *button = GroupOf(target).GetHilitedButton(target.part_id);
    // No hilited button reads as the empty string and is not an error; only a failure to format
    // the name is.
    if (button == nullptr)
        r_name = RyValueRetain(kRyEmptyString);
    else if (!button->FormatNameProperty(kRyPropertyShortName, 0, r_name))
        Failed(context);
}

// A name nothing has ever used matches no button: every one is unhilited.
void SetHilitedButtonName(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    // A lookup rather than a creation, so asking for an unknown name leaves no new entry behind.
    // It gives null for such a name, and the test below then answers false for every button
    // instead of passing null to HasName.
    RyNameRef name = RyNameLookupCaseless(*static_cast<const RyStringRef *>(value));
    SetHilites(
        context, target,
        [](RyButtonControl &button, uint32_t, const void *data)
        {
            return data != nullptr &&
                   button.HasName(const_cast<RyName *>(static_cast<const RyName *>(data)));
        },
        name);
}

// The cards of the group's stack that hold it, in card order: their short names or their ids.
template <bool Names>
void GetCards(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    using Element = std::conditional_t<Names, RyStringRef, uint32_t>;
    auto &slot = *static_cast<RyPropertyListSlot<Element> *>(r_value);
    // Cleared first, so that the early return for a stack without cards, or a group without a
    // stack, leaves a valid empty list.
    slot = {0, nullptr};
    RyGroup &group = GroupOf(target);
    RyStack *stack = group.GetControlStack();
    RyCard *first = stack != nullptr ? stack->GetCards() : nullptr;
    uint32_t total = 0;
    // The first pass counts every card, not just those that hold the group, as an upper bound for
    // the array. With 5 cards of which 2 hold the group, 5 elements are allocated and count ends
    // at 2.
    if (RyCard *card = first) do
        {
            total++;
            card = static_cast<RyCard *>(card->Next());
        } while (card != first);
    // This also guards the loop below, which reads the first card before it tests anything.
    if (total == 0) return;
    if (!RyMemoryNewArray(total, slot.elements))
    {
        Failed(context);
        return;
    }
    RyCard *card = first;
    do
    {
        if (card->HasControlId(group.GetId()))
        {
            Element &element = slot.elements[slot.count];
            if constexpr (Names)
            {
                element = nullptr;
                if (!card->FormatNameProperty(kRyPropertyShortName, 0, element))
                {
                    // The caller frees nothing once the status is an error.
                    RyPropertyFreeStringList(slot.elements, slot.count);
                    slot = {0, nullptr};
                    Failed(context);
                    return;
                }
            }
            else
                element = card->GetId();
            // Raised only once the element is filled, which keeps the first count elements valid
            // at every moment and packs the matches without gaps.
            slot.count++;
        }
        card = static_cast<RyCard *>(card->Next());
    } while (card != first);
}

template <bool Horizontal>
void GetScroll(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    RyGroup &group = GroupOf(target);
    *static_cast<int32_t *>(r_value) = Horizontal ? group.GetHScroll() : group.GetVScroll();
}

template <bool Horizontal>
void SetScroll(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    RyGroup &group = GroupOf(target);
    int32_t offset = *static_cast<const int32_t *>(value);
    RyExecStatus status = Horizontal ? group.SetHScroll(offset) : group.SetVScroll(offset);
    // Only an error is passed on; any other status that the scroll returns is dropped and the
    // property set counts as done.
    if (status == kRyExecStatusError) context.SetStatus(kRyExecStatusError);
}

// Which side of the content rectangle: 0 left, 1 top, 2 width, 3 height.
template <uint32_t Side>
void GetFormatted(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    const RyRectangle &content = GroupOf(target).GetContentRect();
    int32_t sides[4] = {content.x, content.y, content.width, content.height};
    *static_cast<int32_t *>(r_value) = sides[Side];
}

void GetFormattedRect(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<RyRectangle *>(r_value) = GroupOf(target).GetContentRect();
}

template <uint8_t Bit>
void GetGroupFlag(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<bool *>(r_value) = (GroupOf(target).GetGroupFlags() & Bit) != 0;
}

void SetLockUpdates(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyGroup &group = GroupOf(target);
    group.SetGroupFlag(BoolOf(value), kRyGroupLockUpdates);
    // Only switching the lock off recomputes the rectangle, to catch up with what happened
    // meanwhile. Switching it on changes just the flag.
    if (!BoolOf(value)) (void)group.ComputeRect(true);
}

void SetClipsToRect(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyGroup &group = GroupOf(target);
    // Recomputed in both directions, since clipping decides how the group's rectangle relates to
    // its children whether it has just begun or ended.
    group.SetGroupFlag(BoolOf(value), kRyGroupClipsToRect);
    (void)group.ComputeRect(true);
}

void SetSelectGrouped(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    // The property is the opposite of the stored bit, matching the inverted getter in the table.
    // RyGroup::SelectsAsOne reads the bit at the next pointer event, so nothing needs to be
    // redrawn.
    GroupOf(target).SetFlag(!BoolOf(value), kRyGroupFlagNotSelectGrouped);
}

template <bool Horizontal>
void SetUnbounded(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyGroup &group = GroupOf(target);
    uint32_t bit = Horizontal ? kRyGroupFlagUnboundedHScroll : kRyGroupFlagUnboundedVScroll;
    // Setting the value it already has neither scrolls nor redraws.
    if (!group.ChangeFlag(BoolOf(value), bit)) return;
    // Bounded again: the offset is clamped at once.
    if (group.GetOpenCount() > 0 && !BoolOf(value))
        (void)(Horizontal ? group.ScrollHorizontally(0, true) : group.ScrollVertically(0, true));
    group.RedrawIfOpen();
}

template <bool Horizontal>
void SetScrollbar(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    GroupOf(target).SetScrollbarShown(Horizontal, BoolOf(value));
}

// Empty while the group follows its children.
void GetBoundingRect(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    RyGroup &group = GroupOf(target);
    // The slot holds a pointer to storage supplied by the caller. Setting that pointer to null
    // says "no rectangle"; otherwise the rectangle is written through it, so the caller must have
    // pointed it at a real one beforehand.
    auto **slot = static_cast<RyRectangle **>(r_value);
    if ((group.GetFlags() & kRyGroupFlagBoundingRect) == 0)
        *slot = nullptr;
    else
        **slot = group.GetContentRect();
}

void SetBoundingRect(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyGroup &group = GroupOf(target);
    group.SetBoundingRect(static_cast<const RyRectangle *>(value));
    group.RedrawIfOpen();
}

void GetScrollbarWidth(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint16_t *>(r_value) = GroupOf(target).GetScrollbarWidth();
}

void SetScrollbarWidth(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    GroupOf(target).SetScrollbarWidth(*static_cast<const uint16_t *>(value));
}

void GetBackSize(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    const RyRectangle &rect = GroupOf(target).GetRect();
    *static_cast<RyPoint *>(r_value) = {int16_t(rect.width), int16_t(rect.height)};
}

// Only the size changes: the children stay where they are and nothing is laid out again.
void SetBackSize(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyGroup &group = GroupOf(target);
    const auto &size = *static_cast<const RyPoint *>(value);
    // Drawn once with the old rectangle and once with the new, so that the area a shrinking group
    // gives up is repainted as well as the area a growing one gains.
    group.RedrawAll();
    RyRectangle rect = group.GetRect();
    // Negative sizes become 0 before the unsigned cast; without this, -1 would turn into a width
    // of 65535.
    rect.width = uint16_t(size.x < 0 ? 0 : size.x);
    rect.height = uint16_t(size.y < 0 ? 0 : size.y);
    // The qualified call goes straight to the base class and passes over any override in between,
    // which is what keeps the children from being laid out.
    group.RyObject::SetRect(rect);
    group.RedrawAll();
}

// A background sits on cards directly, and not while its stack edits a group.
bool CanBeBackground(RyGroup &group)
{
    // A group without an owner or without a stack passes: each condition only rules out what is
    // actually there.
    RyObject *owner = group.GetOwner();
    RyStack *stack = group.GetControlStack();
    return !(owner != nullptr && owner->GetType() == kRyTypeGroup) &&
           !(stack != nullptr && stack->GetEditingGroup() != nullptr);
}

void SetBackgroundBehavior(RyExecContext &context, const RyPropertyTarget &target,
                           const void *value)
{
    RyGroup &group = GroupOf(target);
    // The stored bit is the negated property. Turning the behaviour off ends here and leaves the
    // shared flag as it was; turning it on also makes the group shared, provided that it can be a
    // background.
    group.SetFlag(!BoolOf(value), kRyGroupFlagNotBackground);
    if (!BoolOf(value)) return;
    if (CanBeBackground(group))
    {
        group.SetFlag(true, kRyGroupFlagSharedBehavior);
        return;
    }
    // The flag was already written above, so a refusal has to put it back before throwing. The
    // group is left marked as no background, whatever it was before.
    group.SetFlag(true, kRyGroupFlagNotBackground);
    context.Throw(kRyExecErrorNotABackground);
}

void GetSharedBehavior(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    RyGroup &group = GroupOf(target);
    RyObject *owner = group.GetOwner();
    *static_cast<bool *>(r_value) =
        group.IsShared() && (owner == nullptr || owner->GetType() == kRyTypeCard);
}

void SetSharedBehavior(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    RyGroup &group = GroupOf(target);
    // Written before the request is checked, so each refusal below restores the opposite value
    // before it throws.
    group.SetFlag(BoolOf(value), kRyGroupFlagSharedBehavior);
    if (BoolOf(value))
    {
        if (CanBeBackground(group)) return;
        group.SetFlag(false, kRyGroupFlagSharedBehavior);
        context.Throw(kRyExecErrorNotABackground);
        return;
    }
    // Unshared only while exactly one card places it.
    uint32_t holders = 0;
    RyStack *stack = group.GetControlStack();
    if (RyCard *first = stack != nullptr ? stack->GetCards() : nullptr)
    {
        RyCard *card = first;
        do
        {
            if (card->HasControlId(group.GetId())) holders++;
            // Two holders are enough to refuse, so the walk stops there. If the first two cards of
            // a long stack both hold the group, only those two are looked at. No holder, or no
            // stack, leaves the count at 0 and is refused too.
            card = static_cast<RyCard *>(card->Next());
        } while (card != first && holders < 2);
    }
    if (holders == 1) return;
    group.SetFlag(true, kRyGroupFlagSharedBehavior);
    context.Throw(kRyExecErrorNotShared);
}

// The children's ids or short names, one a line; with Deep each child group's own list follows
// it, so the whole tree comes in pre-order.
// The row that the control and object tables give a plain request, for the group's own row
// to take over with a setter that keeps its geometry in step.
constexpr size_t RowIndex(const RyPropertyTable &table, uint32_t id)
{
    // Only the plain row for an object fits: the effective, array and other-mode rows of the same
    // property are passed over. A result equal to table.count means that nothing was found, so
    // callers must compare before indexing.
    for (size_t index = 0; index < table.count; index++)
    {
        const RyPropertyInfo &row = table.rows[index];
        if (row.property_id == id && !row.effective && !row.array &&
            row.mode == kRyPropertyModeObject)
            return index;
    }
    return table.count;
}

constexpr const RyPropertyInfo &InheritedRow(uint32_t id)
{
    // The control table is asked first, so a control's own version of a property wins over the
    // general object one, as it would without the group's row. The throw is never meant to run:
    // reached in a constant expression, it makes the compiler reject the table.
    size_t index = RowIndex(kRyControlPropertyTable, id);
    if (index < kRyControlPropertyTable.count) return kRyControlPropertyTable.rows[index];
    index = RowIndex(kRyObjectPropertyTable, id);
    if (index < kRyObjectPropertyTable.count) return kRyObjectPropertyTable.rows[index];
    throw "no inherited row to take over";
}

constexpr RyPropertyInfo Overriding(uint32_t id, RyPropertySetter setter)
{
    // The row is copied and only its setter replaced, so type and getter remain those of the
    // inherited row and reading the property is unaffected.
    RyPropertyInfo row = InheritedRow(id);
    row.setter = setter;
    return row;
}

// Border and text size change the viewport: the rectangle follows the children again, and the
// group is drawn anew unless following them already drew it.
template <uint32_t Id>
void SetAndFollow(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    // The inherited setter stores the value first, since the rectangle computed next depends on
    // it. It is looked up by the same id that the table row uses, so both always refer to the same
    // row.
    InheritedRow(Id).setter(context, target, value);
    RyGroup &group = GroupOf(target);
    if (!group.ComputeRect(false)) group.RedrawIfOpen();
}

// The scrollbars' line increment is the text height.
void SetTextHeight(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    InheritedRow(kRyGroupTextHeight).setter(context, target, value);
    GroupOf(target).UpdateScrollbars(false);
}

void SetOpaque(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyGroup &group = GroupOf(target);
    // Nothing is refreshed unless the flag changed. The flag is stored before the focus is worked
    // out again, so the new answer about what lies under the pointer takes it into account.
    if (!group.ChangeFlag(BoolOf(value), kRyObjectFlagOpaque)) return;
    // An opaque group takes the pointer from what lies behind it, and gives it back.
    group.RefreshFocusAfterChange(false, false);
    group.RedrawIfOpen();
    // Whether the group's layer is opaque follows the flag.
    group.MarkLayerAttributesDirty();
}

// Every child takes the same change, through its own table, and so do the built-in scrollbars;
// the children's errors are not recorded and the screen is drawn once at the end.
template <bool Disabling>
void SetDisabled(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    RyGroup &group = GroupOf(target);
    // Folds two opposite properties into one value. Setting disabled to true gives true == true,
    // and setting enabled to false gives false == false: both disable the group. Setting enabled
    // to true gives true == false, which enables it.
    bool disabled = BoolOf(value) == Disabling;
    // If the group is already in the wanted state nothing below runs, so children that were
    // switched individually keep their own state.
    if (((group.GetFlags() & kRyObjectFlagDisabled) != 0) == disabled) return;
    // The screen lock and the error lock must each be released exactly once, so no return may be
    // added between here and the unlock.
    RyRedrawLockScreen();
    RyErrorLock++;
    group.SetDisabledProperty(disabled);
    group.NoteEdited(disabled ? kRyGroupDisabled : kRyGroupEnabled);
    RyControl *first = group.GetChildList();
    if (RyControl *child = first) do
        {
            const RyPropertyInfo *row = nullptr;
            // The disabled row is used even when the request came through enabled, because the
            // value has already been turned into its disabled meaning. For a child that is a
            // group, the row found is this very function, and so the change reaches controls at
            // any depth.
            if (RyPropertyTableFind(child->GetPropertyTable(), kRyGroupDisabled, false, false,
                                    kRyPropertyModeObject, row) &&
                row->setter != nullptr)
                row->setter(context, {child, target.part_id, nullptr}, &disabled);
            child = static_cast<RyControl *>(child->Next());
        } while (child != first);
    RyErrorLock--;
    uint32_t shared = kRyObjectFlagThreeD | kRyObjectFlagOpaque | kRyObjectFlagDisabled;
    RyControl *scrollbars[] = {group.GetHScrollbar(), group.GetVScrollbar()};
    for (RyControl *scrollbar : scrollbars)
        if (scrollbar != nullptr)
            scrollbar->SetFlags((scrollbar->GetFlags() & ~shared) | (group.GetFlags() & shared));
    RyRedrawUnlockScreen();
    group.RedrawIfOpen();
}

template <bool Names, bool Deep> bool AppendControls(RyGroup &group, RyListRef lines)
{
    // The group itself is not listed, only what it holds. For children 11, 12 and 14, where 12 is
    // a group holding 13, Deep gives 11, 12, 13, 14 and the plain form gives 11, 12, 14. A group
    // without children adds nothing and succeeds.
    RyControl *first = group.GetControls();
    RyControl *child = first;
    if (child != nullptr) do
        {
            RyOwned<RyString> line;
            bool made = Names ? child->FormatNameProperty(kRyPropertyShortName, 0, line.out())
                              : RyStringFormat(line.out(), "%u", child->GetId());
            // One failure ends the walk at every level, since each recursive call passes false
            // upwards. Lines already appended stay in the list, which the caller then discards.
            if (!made || !RyListAppend(lines, RyValueOf(line.get()))) return false;
            if (Deep && child->GetType() == kRyTypeGroup &&
                !AppendControls<Names, Deep>(*static_cast<RyGroup *>(child), lines))
                return false;
            child = static_cast<RyControl *>(child->Next());
        } while (child != first);
    return true;
}

template <bool Names, bool Deep>
void GetControls(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    RyOwned<RyList> lines;
    // The steps are chained so that each runs only if the one before succeeded, and the result is
    // written only by the last. The list is released on both paths when the function returns.
    if (!RyListCreateMutable('\n', lines.out()) ||
        !AppendControls<Names, Deep>(GroupOf(target), lines) ||
        !RyListCopyAsString(lines, *static_cast<RyStringRef *>(r_value)))
        Failed(context);
}

// Each row's type must agree with the casts in its getter and setter: values travel as untyped
// pointers, so the compiler cannot catch a mismatch. A null setter leaves a property without a way
// to set it. Where a stored bit is negated, the getter is instantiated with true and the setter
// must negate as well.
constexpr RyPropertyInfo kGroupRows[] = {
    RyPropertyRow(kRyPropertyCantDelete, kRyPropertyTypeBool, nullptr,
                  GetFlag<kRyGroupFlagCantDelete, false>, SetFlagAndRedraw<kRyGroupFlagCantDelete>),
    RyPropertyRow(kRyPropertyDontSearch, kRyPropertyTypeBool, nullptr,
                  GetFlag<kRyGroupFlagDontSearch, false>, SetFlagAndRedraw<kRyGroupFlagDontSearch>),
    RyPropertyRow(kRyPropertyShowPict, kRyPropertyTypeBool, nullptr, GetTrue, Ignore),
    RyPropertyRow(kRyPropertyRadioBehavior, kRyPropertyTypeBool, nullptr,
                  GetFlag<kRyGroupFlagRadioBehavior, false>, SetRadioBehavior),
    RyPropertyRow(kRyPropertyTabGroupBehavior, kRyPropertyTypeBool, nullptr,
                  GetFlag<kRyGroupFlagTabGroupBehavior, false>,
                  SetFlagAndRedraw<kRyGroupFlagTabGroupBehavior>),
    RyPropertyRow(kRyPropertyHilitedButton, kRyPropertyTypeInt32, nullptr, GetHilitedButton,
                  SetHilitedButton),
    RyPropertyRow(kRyPropertyHilitedButtonId, kRyPropertyTypeInt32, nullptr, GetHilitedButtonId,
                  SetHilitedButtonId),
    RyPropertyRow(kRyPropertyHilitedButtonName, kRyPropertyTypeString, nullptr,
                  GetHilitedButtonName, SetHilitedButtonName),
    RyPropertyRow(kRyPropertyShowName, kRyPropertyTypeBool, nullptr,
                  GetFlag<kRyGroupFlagShowName, false>, SetShowName),
    RyPropertyRow(kRyPropertyLabel, kRyPropertyTypeString, nullptr, GetLabel, SetLabel),
    RyPropertyRow(kRyPropertyUnicodeLabel, kRyPropertyTypeData, nullptr, GetUnicodeLabel,
                  SetUnicodeLabel),
    RyPropertyRow(kRyPropertyHScroll, kRyPropertyTypeInt32, nullptr, GetScroll<true>,
                  SetScroll<true>),
    RyPropertyRow(kRyPropertyScroll, kRyPropertyTypeInt32, nullptr, GetScroll<false>,
                  SetScroll<false>),
    RyPropertyRow(kRyPropertyUnboundedHScroll, kRyPropertyTypeBool, nullptr,
                  GetFlag<kRyGroupFlagUnboundedHScroll, false>, SetUnbounded<true>),
    RyPropertyRow(kRyPropertyUnboundedVScroll, kRyPropertyTypeBool, nullptr,
                  GetFlag<kRyGroupFlagUnboundedVScroll, false>, SetUnbounded<false>),
    RyPropertyRow(kRyPropertyHScrollbar, kRyPropertyTypeBool, nullptr,
                  GetFlag<kRyGroupFlagHScrollbar, false>, SetScrollbar<true>),
    RyPropertyRow(kRyPropertyVScrollbar, kRyPropertyTypeBool, nullptr,
                  GetFlag<kRyGroupFlagVScrollbar, false>, SetScrollbar<false>),
    RyPropertyRow(kRyPropertyScrollbarWidth, kRyPropertyTypeUInt16, nullptr, GetScrollbarWidth,
                  SetScrollbarWidth),
    RyPropertyRow(kRyPropertyFormattedLeft, kRyPropertyTypeInt32, nullptr, GetFormatted<0>,
                  nullptr),
    RyPropertyRow(kRyPropertyFormattedHeight, kRyPropertyTypeInt32, nullptr, GetFormatted<3>,
                  nullptr),
    RyPropertyRow(kRyPropertyFormattedTop, kRyPropertyTypeInt32, nullptr, GetFormatted<1>, nullptr),
    RyPropertyRow(kRyPropertyFormattedWidth, kRyPropertyTypeInt32, nullptr, GetFormatted<2>,
                  nullptr),
    RyPropertyRow(kRyPropertyFormattedRect, kRyPropertyTypeRectangle, nullptr, GetFormattedRect,
                  nullptr),
    RyPropertyRow(kRyPropertyBackgroundBehavior, kRyPropertyTypeBool, nullptr,
                  GetFlag<kRyGroupFlagNotBackground, true>, SetBackgroundBehavior),
    RyPropertyRow(kRyPropertySharedBehavior, kRyPropertyTypeBool, nullptr, GetSharedBehavior,
                  SetSharedBehavior),
    RyPropertyRow(kRyPropertyBoundingRect, kRyPropertyTypeOptionalRectangle, nullptr,
                  GetBoundingRect, SetBoundingRect),
    RyPropertyRow(kRyPropertyBackSize, kRyPropertyTypePoint, nullptr, GetBackSize, SetBackSize),
    RyPropertyRow(kRyPropertySelectGroupedControls, kRyPropertyTypeBool, nullptr,
                  GetFlag<kRyGroupFlagNotSelectGrouped, true>, SetSelectGrouped),
    RyPropertyRow(kRyPropertyCardNames, kRyPropertyTypeLinesOfStrings, nullptr, GetCards<true>,
                  nullptr),
    RyPropertyRow(kRyPropertyCardIds, kRyPropertyTypeLinesOfUInts, nullptr, GetCards<false>,
                  nullptr),
    RyPropertyRow(kRyPropertyControlIds, kRyPropertyTypeString, nullptr, GetControls<false, true>,
                  nullptr),
    RyPropertyRow(kRyPropertyControlNames, kRyPropertyTypeString, nullptr, GetControls<true, true>,
                  nullptr),
    RyPropertyRow(kRyPropertyChildControlIds, kRyPropertyTypeString, nullptr,
                  GetControls<false, false>, nullptr),
    RyPropertyRow(kRyPropertyChildControlNames, kRyPropertyTypeString, nullptr,
                  GetControls<true, false>, nullptr),
    Overriding(kRyGroupShowBorder, SetAndFollow<kRyGroupShowBorder>),
    Overriding(kRyGroupBorderWidth, SetAndFollow<kRyGroupBorderWidth>),
    Overriding(kRyGroupTextSize, SetAndFollow<kRyGroupTextSize>),
    Overriding(kRyGroupTextHeight, SetTextHeight),
    Overriding(kRyGroupOpaque, SetOpaque),
    Overriding(kRyGroupDisabled, SetDisabled<true>),
    Overriding(kRyGroupEnabled, SetDisabled<false>),
    RyPropertyRow(kRyPropertyLockUpdates, kRyPropertyTypeBool, nullptr,
                  GetGroupFlag<kRyGroupLockUpdates>, SetLockUpdates),
    RyPropertyRow(kRyPropertyClipsToRect, kRyPropertyTypeBool, nullptr,
                  GetGroupFlag<kRyGroupClipsToRect>, SetClipsToRect),
};

// Built at compile time from the group's rows and the control table together, and sized like the
// control table's own index. A changed row therefore needs no manual step here.
constexpr auto kGroupIndex =
    RyPropertyIndexMake<kRyControlPropertyTable.index_count>(kGroupRows, kRyControlPropertyTable);
constexpr RyPropertyTable kGroupTable = RyPropertyTableMake(kGroupRows, kGroupIndex);

} // namespace

// All groups share this one constant table, so the caller has nothing to free. A parent group's
// SetDisabled also comes through here to find the setter for a nested group.
const RyPropertyTable *RyGroup::GetPropertyTable() const
{
    return &kGroupTable;
}
