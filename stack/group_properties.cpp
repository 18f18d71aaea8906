// The group table over the control table: the group's flags, label, scrolling and scrollbars,
// content rectangle, the lists of its controls and whether it acts as a shared background.
#include "foundation/collections/list.h"
#include "foundation/strings/format.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "script/exec_context.h"
#include "stack/card.h"
#include "stack/control_properties.h"
#include "stack/group.h"
#include "stack/stack.h"

namespace
{

// Thrown by the two setters that turn a group into a background or stop it being shared.
enum : uint16_t
{
    kExecErrorNotABackground = 721,
    kExecErrorNotShared = 722,
};

// The cast is unchecked, so these accessors may only be reached with a target whose object is a
// group.
RyGroup &GroupOf(const RyPropertyTarget &target)
{
    return *static_cast<RyGroup *>(target.object);
}

bool BoolOf(const void *value)
{
    return *static_cast<const bool *>(value);
}

// Drops the pending library error and leaves just the error status in the context for the caller
// to see.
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
    if (group.ChangeFlag(BoolOf(value), Bit)) group.RedrawIfOpen();
}

void GetTrue(RyExecContext &, const RyPropertyTarget &, void *r_value)
{
    *static_cast<bool *>(r_value) = true;
}

// Accepts a write and drops it. A property paired with this and GetTrue can be set without an
// error but still reads true.
void Ignore(RyExecContext &, const RyPropertyTarget &, const void *) {}

void SetShowName(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyGroup &group = GroupOf(target);
    // The order matters: the rectangle is computed only once the bit has really changed, and with
    // its new value in place. Storing the same value again costs nothing.
    if (group.ChangeFlag(BoolOf(value), kRyGroupFlagShowName) && group.ComputeRect(false))
        group.RedrawIfOpen();
}

// The string is retained for the caller, who has to release it.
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
    // Decoding comes before any change to the group, so data that cannot be decoded leaves the old
    // label and its flag in place.
    RyOwned<RyString> label;
    if (!RyStringDecode(*static_cast<const RyDataRef *>(value), kRyStringEncodingUTF16, false,
                        label.out()))
    {
        Failed(context);
        return;
    }
    // SetLabel takes a pointer to a string reference, as the table's setters do, so the decoded
    // string needs a variable to point at. Going through it also sets the label flag and redraws.
    RyStringRef text = label.get();
    SetLabel(context, target, &text);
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
    // Only an error status is handed on. Whatever else the scroll returns leaves the context's
    // status as it was.
    RyExecStatus status = Horizontal ? group.SetHScroll(offset) : group.SetVScroll(offset);
    if (status == kRyExecStatusError) context.SetStatus(kRyExecStatusError);
}

// Which side of the content rectangle: 0 left, 1 top, 2 width, 3 height.
template <uint32_t Side>
void GetFormatted(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    const RyRectangle &content = GroupOf(target).GetContentRect();
    // Widened into an array so that Side can pick one value: a content rectangle at 5, 8 sized 200
    // by 90 gives 200 for Side 2.
    int32_t sides[4] = {content.x, content.y, content.width, content.height};
    *static_cast<int32_t *>(r_value) = sides[Side];
}

void GetFormattedRect(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<RyRectangle *>(r_value) = GroupOf(target).GetContentRect();
}

// Reads the bits behind GetGroupFlags, a different set from the GetFlags bits that GetFlag reads.
// The two kinds of mask must not be mixed.
template <uint8_t Bit>
void GetGroupFlag(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<bool *>(r_value) = (GroupOf(target).GetGroupFlags() & Bit) != 0;
}

void SetLockUpdates(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyGroup &group = GroupOf(target);
    // The bit is stored first, so on unlocking the rectangle is computed with the lock already
    // off. Locking computes nothing.
    group.SetGroupFlag(BoolOf(value), kRyGroupLockUpdates);
    if (!BoolOf(value)) (void)group.ComputeRect(true);
}

void SetClipsToRect(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyGroup &group = GroupOf(target);
    // The rectangle is computed again for both values, even when the bit already had the one
    // given.
    group.SetGroupFlag(BoolOf(value), kRyGroupClipsToRect);
    (void)group.ComputeRect(true);
}

void SetSelectGrouped(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    // The stored bit means the opposite of the property, so true clears it. The row's getter
    // inverts it back.
    GroupOf(target).SetFlag(!BoolOf(value), kRyGroupFlagNotSelectGrouped);
}

template <bool Horizontal>
void SetUnbounded(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyGroup &group = GroupOf(target);
    uint32_t bit = Horizontal ? kRyGroupFlagUnboundedHScroll : kRyGroupFlagUnboundedVScroll;
    // An unchanged value ends here, with neither a scroll nor a redraw.
    if (!group.ChangeFlag(BoolOf(value), bit)) return;
    // Bounded again: the offset is clamped at once.
    if (group.GetOpenCount() > 0 && !BoolOf(value))
        (void)(Horizontal ? group.ScrollHorizontally(0, true) : group.ScrollVertically(0, true));
    group.RedrawIfOpen();
}

template <bool Horizontal>
void SetScrollbar(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    // The group does the whole change itself, while the row's getter just reads the scrollbar's
    // flag bit.
    GroupOf(target).SetScrollbarShown(Horizontal, BoolOf(value));
}

// Empty while the group follows its children.
void GetBoundingRect(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    RyGroup &group = GroupOf(target);
    // An optional rectangle is returned through a pointer to a pointer. Null in the slot means
    // empty; otherwise the slot must already point at storage, because the rectangle is written
    // through it.
    auto **slot = static_cast<RyRectangle **>(r_value);
    if ((group.GetFlags() & kRyGroupFlagBoundingRect) == 0)
        *slot = nullptr;
    else
        **slot = group.GetContentRect();
}

void SetBoundingRect(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyGroup &group = GroupOf(target);
    // The pointer goes on as it came, not dereferenced here, since null is how an optional
    // rectangle says it is empty.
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
    // The size travels as a point, with the width in x and the height in y.
    const RyRectangle &rect = GroupOf(target).GetRect();
    *static_cast<RyPoint *>(r_value) = {int16_t(rect.width), int16_t(rect.height)};
}

// Only the size changes: the children stay where they are and nothing is laid out again.
void SetBackSize(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyGroup &group = GroupOf(target);
    const auto &size = *static_cast<const RyPoint *>(value);
    // Redrawn before and after the change, so that the old area is covered as well as the new.
    // After shrinking, the second call alone would not cover the strip given up.
    group.RedrawAll();
    RyRectangle rect = group.GetRect();
    // Negative sizes become 0, so -5 by 40 is stored as 0 by 40. Without the clamp, -5 would turn
    // into 65531 in the unsigned field.
    rect.width = uint16_t(size.x < 0 ? 0 : size.x);
    rect.height = uint16_t(size.y < 0 ? 0 : size.y);
    // The qualified name calls the base version directly, going past any SetRect of the group or
    // control class. That is what keeps the children from being laid out.
    group.RyObject::SetRect(rect);
    group.RedrawAll();
}

// A background sits on cards directly, and not while its stack edits a group.
bool CanBeBackground(RyGroup &group)
{
    // A missing owner or a missing stack does not count against the group; only an owner that is a
    // group, or a stack with a group being edited, does.
    RyObject *owner = group.GetOwner();
    RyStack *stack = group.GetControlStack();
    return !(owner != nullptr && owner->GetType() == kRyTypeGroup) &&
           !(stack != nullptr && stack->GetEditingGroup() != nullptr);
}

void SetBackgroundBehavior(RyExecContext &context, const RyPropertyTarget &target,
                           const void *value)
{
    RyGroup &group = GroupOf(target);
    // The bit is written before the check. Turning the behaviour off can't fail and leaves the
    // shared flag alone.
    group.SetFlag(!BoolOf(value), kRyGroupFlagNotBackground);
    if (!BoolOf(value)) return;
    if (CanBeBackground(group))
    {
        // Becoming a background also makes the group shared, so this setter changes two flags.
        group.SetFlag(true, kRyGroupFlagSharedBehavior);
        return;
    }
    // Refused: the group ends as not a background, whatever it was before, and the shared flag has
    // not been touched.
    group.SetFlag(true, kRyGroupFlagNotBackground);
    context.Throw(kExecErrorNotABackground);
}

void GetSharedBehavior(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    RyGroup &group = GroupOf(target);
    // The flag alone is not enough: a shared group that sits inside another group reads false,
    // while one with no owner can still read true.
    RyObject *owner = group.GetOwner();
    *static_cast<bool *>(r_value) =
        group.IsShared() && (owner == nullptr || owner->GetType() == kRyTypeCard);
}

void SetSharedBehavior(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    RyGroup &group = GroupOf(target);
    // Stored first and put back by each refusal below, so a thrown error leaves the flag at the
    // opposite of the value asked for.
    group.SetFlag(BoolOf(value), kRyGroupFlagSharedBehavior);
    if (BoolOf(value))
    {
        if (CanBeBackground(group)) return;
        group.SetFlag(false, kRyGroupFlagSharedBehavior);
        context.Throw(kExecErrorNotABackground);
        return;
    }
    // Unshared only while exactly one card places it.
    uint32_t holders = 0;
    // Without a stack or without cards the count stays 0, and the group remains shared.
    RyStack *stack = group.GetControlStack();
    if (RyCard *first = stack != nullptr ? stack->GetCards() : nullptr)
    {
        RyCard *card = first;
        // Only the difference between none, one and more matters, so the walk over the ring of
        // cards stops at the second holder. If the first two of 500 cards hold the group, the
        // other 498 are not looked at.
        do
        {
            if (card->HasControlId(group.GetId())) holders++;
            card = static_cast<RyCard *>(card->Next());
        } while (card != first && holders < 2);
    }
    if (holders == 1) return;
    // Either no card or at least two cards hold the group, so sharing is switched back on before
    // the error is thrown.
    group.SetFlag(true, kRyGroupFlagSharedBehavior);
    context.Throw(kExecErrorNotShared);
}

// The children's ids or short names, one a line; with Deep each child group's own list follows
// it, so the whole tree comes in pre-order.
template <bool Names, bool Deep> bool AppendControls(RyGroup &group, RyListRef lines)
{
    // For an empty group nothing is appended and the result is still true.
    RyControl *first = group.GetControls();
    RyControl *child = first;
    if (child != nullptr) do
        {
            // Declared inside the loop so that each child starts with an empty owner, and its text
            // is released at the end of the turn.
            RyOwned<RyString> line;
            bool made = Names ? child->FormatNameProperty(kRyPropertyShortName, 0, line.out())
                              : RyStringFormat(line.out(), "%u", child->GetId());
            // A failure stops the walk at once and passes up through every level of the recursion.
            // Lines already appended stay in the list, which the outermost caller then discards.
            if (!made || !RyListAppend(lines, RyValueOf(line.get()))) return false;
            // The child's own line is already in the list, so its contents follow it directly. A
            // group holding 10, a group 11 with 12 and 13, and then 14 gives 10, 11, 12, 13, 14;
            // without Deep it gives 10, 11, 14.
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
    // The steps run in order and the first failure skips the rest, so the result is only asked for
    // from a complete list. The mutable list is released on either path.
    RyOwned<RyList> lines;
    if (!RyListCreateMutable('\n', lines.out()) ||
        !AppendControls<Names, Deep>(GroupOf(target), lines) ||
        !RyListCopyAsString(lines, *static_cast<RyStringRef *>(r_value)))
        Failed(context);
}

// Each row joins a property number and value type to its getter and setter, and the two must read
// and write the pointer as that type. A nullptr in last place means there is no setter. Rows with
// an inverted getter need a setter that inverts too, as 397 and 170 have.
constexpr RyPropertyInfo kGroupRows[] = {
    RyPropertyRow(315, kRyPropertyTypeBool, nullptr, GetFlag<kRyGroupFlagCantDelete, false>,
                  SetFlagAndRedraw<kRyGroupFlagCantDelete>),
    RyPropertyRow(551, kRyPropertyTypeBool, nullptr, GetFlag<kRyGroupFlagDontSearch, false>,
                  SetFlagAndRedraw<kRyGroupFlagDontSearch>),
    RyPropertyRow(395, kRyPropertyTypeBool, nullptr, GetTrue, Ignore),
    RyPropertyRow(390, kRyPropertyTypeBool, nullptr, GetFlag<kRyGroupFlagTabGroupBehavior, false>,
                  SetFlagAndRedraw<kRyGroupFlagTabGroupBehavior>),
    RyPropertyRow(480, kRyPropertyTypeBool, nullptr, GetFlag<kRyGroupFlagShowName, false>,
                  SetShowName),
    RyPropertyRow(497, kRyPropertyTypeString, nullptr, GetLabel, SetLabel),
    RyPropertyRow(399, kRyPropertyTypeData, nullptr, GetUnicodeLabel, SetUnicodeLabel),
    RyPropertyRow(564, kRyPropertyTypeInt32, nullptr, GetScroll<true>, SetScroll<true>),
    RyPropertyRow(565, kRyPropertyTypeInt32, nullptr, GetScroll<false>, SetScroll<false>),
    RyPropertyRow(401, kRyPropertyTypeBool, nullptr, GetFlag<kRyGroupFlagUnboundedHScroll, false>,
                  SetUnbounded<true>),
    RyPropertyRow(400, kRyPropertyTypeBool, nullptr, GetFlag<kRyGroupFlagUnboundedVScroll, false>,
                  SetUnbounded<false>),
    RyPropertyRow(566, kRyPropertyTypeBool, nullptr, GetFlag<kRyGroupFlagHScrollbar, false>,
                  SetScrollbar<true>),
    RyPropertyRow(567, kRyPropertyTypeBool, nullptr, GetFlag<kRyGroupFlagVScrollbar, false>,
                  SetScrollbar<false>),
    RyPropertyRow(570, kRyPropertyTypeUInt16, nullptr, GetScrollbarWidth, SetScrollbarWidth),
    RyPropertyRow(559, kRyPropertyTypeInt32, nullptr, GetFormatted<0>, nullptr),
    RyPropertyRow(562, kRyPropertyTypeInt32, nullptr, GetFormatted<3>, nullptr),
    RyPropertyRow(560, kRyPropertyTypeInt32, nullptr, GetFormatted<1>, nullptr),
    RyPropertyRow(561, kRyPropertyTypeInt32, nullptr, GetFormatted<2>, nullptr),
    RyPropertyRow(563, kRyPropertyTypeRectangle, nullptr, GetFormattedRect, nullptr),
    RyPropertyRow(397, kRyPropertyTypeBool, nullptr, GetFlag<kRyGroupFlagNotBackground, true>,
                  SetBackgroundBehavior),
    RyPropertyRow(402, kRyPropertyTypeBool, nullptr, GetSharedBehavior, SetSharedBehavior),
    RyPropertyRow(398, kRyPropertyTypeOptionalRectangle, nullptr, GetBoundingRect, SetBoundingRect),
    RyPropertyRow(396, kRyPropertyTypePoint, nullptr, GetBackSize, SetBackSize),
    RyPropertyRow(170, kRyPropertyTypeBool, nullptr, GetFlag<kRyGroupFlagNotSelectGrouped, true>,
                  SetSelectGrouped),
    RyPropertyRow(634, kRyPropertyTypeString, nullptr, GetControls<false, true>, nullptr),
    RyPropertyRow(635, kRyPropertyTypeString, nullptr, GetControls<true, true>, nullptr),
    RyPropertyRow(636, kRyPropertyTypeString, nullptr, GetControls<false, false>, nullptr),
    RyPropertyRow(637, kRyPropertyTypeString, nullptr, GetControls<true, false>, nullptr),
    RyPropertyRow(36, kRyPropertyTypeBool, nullptr, GetGroupFlag<kRyGroupLockUpdates>,
                  SetLockUpdates),
    RyPropertyRow(648, kRyPropertyTypeBool, nullptr, GetGroupFlag<kRyGroupClipsToRect>,
                  SetClipsToRect),
};

// Built at compile time from the rows above and the control table, with its size taken from the
// control table's index. Changed rows are picked up by the next build with no edit here.
constexpr auto kGroupIndex =
    RyPropertyIndexMake<kRyControlPropertyTable.index_count>(kGroupRows, kRyControlPropertyTable);
constexpr RyPropertyTable kGroupTable = RyPropertyTableMake(kGroupRows, kGroupIndex);

} // namespace

const RyPropertyTable *RyGroup::GetPropertyTable() const
{
    // One constant table serves all groups, so the pointer stays valid for the whole run and no
    // caller owns it.
    return &kGroupTable;
}
