// The accessors of the text, appearance and geometry rows that scripts write: text font,
// style (whole and by word), alignment, shadow, visibility, enabled state, selection,
// traversal, the rectangle in all its forms, and the theme state.
#include "foundation/values/error.h"
#include "objects/appearance/text_style.h"
#include "objects/object/object.h"
#include "objects/properties/property_table.h"
#include "script/error_numbers.h"
#include "script/property_slots.h"
#include "stack/core/engine_lists.h"

namespace
{

using A = RyObjectPropertyAccessors;

// These are bits of the word GetFlags returns. The alignment mask covers two bits, so an alignment
// is one of 0, 0x200, 0x400 and 0x600, kept in place and not shifted down. The shadow bit has the
// same value as the one RyObject::SetShadow changes, and the two must stay equal.
enum : uint32_t
{
    kFlagShadow = 0x80,
    kFlagAlignMask = 0x600,
    kFlagLockLocation = 0x8000000,
};

// The style a by-word change starts from. With the object's own style bit set, the walk in
// RyObject::GetEffectiveTextStyle stops at the object itself, so this is its own style. Without
// the bit it is plain, and a style found on an owner is not taken over.
uint16_t BaseStyle(const RyObject &object)
{
    return (object.GetFontFlags() & kRyObjectFontStyle) != 0 ? object.GetEffectiveTextStyle()
                                                             : uint16_t(kRyTextStylePlain);
}

// The value arrives untyped. The caller must pass a non-null pointer to a bool, since nothing is
// checked here; the same holds for Int16 and Point with their types.
bool Flag(const void *value)
{
    return *static_cast<const bool *>(value);
}

// Moves the rectangle the way the geometry rows do, then changes it.
template <typename Edit> void EditRect(const RyPropertyTarget &target, Edit edit)
{
    // A copy is edited because ChangeRect compares the new rectangle with the current one and
    // needs the old one to mark the area the object leaves.
    RyRectangle rect = target.object->GetRect();
    edit(rect);
    target.object->ChangeRect(rect);
}

int16_t Int16(const void *value)
{
    return *static_cast<const int16_t *>(value);
}

// The reference points into the caller's value, so it is good only for the length of the setter
// call.
const RyPoint &Point(const void *value)
{
    return *static_cast<const RyPoint *>(value);
}

} // namespace

void A::SetTextFont(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    // A null value stands for no font and is passed on as the empty string, because
    // SetTextFontProperty measures and scans the text it is given.
    auto text = static_cast<const RyStringRef *>(value);
    target.object->SetTextFontProperty(context, text != nullptr ? *text : kRyEmptyString);
}

void A::GetTextStyle(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    // An object without its own style answers 0, not plain and not the owner's style. The
    // effective accessor below is the one that looks through the owners and ends at plain.
    RyObject &object = *target.object;
    *static_cast<uint16_t *>(r_value) =
        (object.GetFontFlags() & kRyObjectFontStyle) != 0 ? object.GetEffectiveTextStyle() : 0;
}

void A::GetEffectiveTextStyle(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint16_t *>(r_value) = target.object->GetEffectiveTextStyle();
}

void A::SetTextStyle(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    target.object->SetTextStyleProperty(*static_cast<const uint16_t *>(value));
}

void A::GetTextStyleKey(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    uint32_t index;
    // A word that is not a style name leaves r_value unwritten, so callers can use the result only
    // when the parse succeeded.
    if (!RyTextStyleParseStyleName(context, RyNameGetString(target.key), index)) return;
    *static_cast<bool *>(r_value) = RyTextStyleTestStyleIndex(BaseStyle(*target.object), index);
}

// Reads the whole style, changes the part the key names and writes the whole style back. The write
// gives the object a style of its own, so from then on it no longer follows its owner's style.
void A::SetTextStyleKey(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    uint32_t index;
    if (!RyTextStyleParseStyleName(context, RyNameGetString(target.key), index)) return;
    uint16_t style = BaseStyle(*target.object);
    RyTextStyleSetStyleIndex(style, index, Flag(value));
    target.object->SetTextStyleProperty(style);
}

void A::GetTextAlign(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    **static_cast<RyPropertyOptionalSlot<uint32_t> *>(r_value) =
        target.object->GetFlags() & kFlagAlignMask;
}

void A::GetEffectiveTextAlign(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = target.object->GetFlags() & kFlagAlignMask;
}

// A null value clears both alignment bits, the same as writing 0.
void A::SetTextAlign(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    uint32_t align = value != nullptr ? *static_cast<const uint32_t *>(value) : 0;
    RyObject &object = *target.object;
    // Replaces the two alignment bits and keeps the rest. With flags 0x8000680 and align 0x200,
    // clearing gives 0x8000080 and the result is 0x8000280. Masking align keeps stray bits of the
    // value from switching other flags.
    uint32_t flags = (object.GetFlags() & ~uint32_t(kFlagAlignMask)) | (align & kFlagAlignMask);
    // An unchanged alignment returns before the write, so it causes no redraw.
    if (flags == object.GetFlags()) return;
    object.SetFlags(flags);
    object.RedrawAllIfOpen();
}

void A::GetShowFocusBorder(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<bool *>(r_value) =
        (target.object->GetExtraFlags() & kRyObjectExtraHideFocusBorder) == 0;
}

// The stored bit means hidden, so the value is negated here and the getter tests for zero. A
// redraw follows only when the bit really changed.
void A::SetShowFocusBorder(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    if (target.object->ChangeExtraFlag(!Flag(value), kRyObjectExtraHideFocusBorder))
        target.object->RedrawAllIfOpen();
}

// Answers in the on-or-off form from the flag alone; an offset set earlier is not reported.
void A::GetShadow(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<RyShadowValue *>(r_value) = {
        1, 0, uint16_t((target.object->GetFlags() & kFlagShadow) != 0 ? 1 : 0)};
}

// RyObject::SetShadow takes two forms. The flag form switches the shadow on or off, while the
// offset form switches it on and stores the offset as a signed 8-bit number, so an offset of 0
// still turns the shadow on.
void A::SetShadow(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    target.object->SetShadow(*static_cast<const RyShadowValue *>(value));
}

void A::SetVisible(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    target.object->SetVisibleProperty(Flag(value));
}

// Visible and invisible are two views of one flag: both end in SetVisibleProperty, here with the
// value negated.
void A::SetInvisible(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    target.object->SetVisibleProperty(!Flag(value));
}

// The object stores the disabled bit, so enabled is its negation. Disabling through either row
// also takes the keyboard focus from a focused control.
void A::SetEnabled(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    target.object->SetDisabledProperty(!Flag(value));
}

void A::SetDisabled(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    target.object->SetDisabledProperty(Flag(value));
}

void A::SetSelected(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    // The selection list marks what it holds: setting the state goes through it, so that the
    // selected objects and the objects answering true are the same.
    bool selected = Flag(value);
    // Asking for the state the object already has stops here, before the list is touched or
    // anything is redrawn.
    if (selected == ((target.object->GetState() & kRyObjectStateSelected) != 0)) return;
    if (RySelection == nullptr)
        target.object->SetState(selected, kRyObjectStateSelected);
    else if (!selected)
        RySelection->Remove(target.object, false);
    else if (!RySelection->Add(target.object, false))
        return;
    // Reached after a direct state change, a removal or a successful Add; a refused Add has
    // already returned without a redraw.
    target.object->RedrawAllIfOpen();
}

void A::SetTraversalOn(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyObjectSetTraversalOn(*target.object, Flag(value));
}

void A::GetLockLocation(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<bool *>(r_value) = (target.object->GetFlags() & kFlagLockLocation) != 0;
}

// ChangeFlagAndRedraw redraws only when the bit changes, so locking a locked object costs nothing
// more.
void A::SetLockLocation(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    target.object->ChangeFlagAndRedraw(Flag(value), kFlagLockLocation);
}

// Passes true to IsSelectable where the effective row passes false; that argument is the only
// difference between the two getters.
void A::GetCantSelect(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<bool *>(r_value) = !target.object->IsSelectable(true);
}

void A::GetEffectiveCantSelect(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<bool *>(r_value) = !target.object->IsSelectable(false);
}

// Stores the bit without a redraw from here, unlike SetShowFocusBorder.
void A::SetCantSelect(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    target.object->SetExtraFlag(Flag(value), kRyObjectExtraCantSelect);
}

// ChangeRect does nothing for an equal rectangle. For an open control it marks the old area before
// it stores the new rectangle, then redraws.
void A::SetRectangle(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    target.object->ChangeRect(*static_cast<const RyRectangle *>(value));
}

// Keeps the centre unless the location is locked; sizes below 2 become 1.
void A::SetWidth(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyObjectSetWidth(*target.object, *static_cast<const uint16_t *>(value));
}

void A::SetHeight(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyObjectSetHeight(*target.object, *static_cast<const uint16_t *>(value));
}

void A::SetLeft(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyObjectSetLeft(*target.object, Int16(value));
}

// Moves the object without resizing it: the right edge is x + width, so setting right to 300 on an
// object 100 wide gives x = 200.
void A::SetRight(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    EditRect(target, [&](RyRectangle &rect) { rect.x = int16_t(Int16(value) - rect.width); });
}

void A::SetTop(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyObjectSetTop(*target.object, Int16(value));
}

void A::SetBottom(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    EditRect(target, [&](RyRectangle &rect) { rect.y = int16_t(Int16(value) - rect.height); });
}

void A::GetTopLeft(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    const RyRectangle &rect = target.object->GetRect();
    *static_cast<RyPoint *>(r_value) = {rect.x, rect.y};
}

// The edges are exclusive: with x = 10 and width = 100 the right edge is 110, one past the last
// column. The sum is an int, and the cast is there because brace initialisation does not allow a
// silent narrowing.
void A::GetTopRight(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    const RyRectangle &rect = target.object->GetRect();
    *static_cast<RyPoint *>(r_value) = {int16_t(rect.x + rect.width), rect.y};
}

void A::GetBottomLeft(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    const RyRectangle &rect = target.object->GetRect();
    *static_cast<RyPoint *>(r_value) = {rect.x, int16_t(rect.y + rect.height)};
}

void A::GetBottomRight(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    const RyRectangle &rect = target.object->GetRect();
    *static_cast<RyPoint *>(r_value) = {int16_t(rect.x + rect.width),
                                        int16_t(rect.y + rect.height)};
}

// The four corner setters move the object and keep its size; each subtracts the width or height
// only on the axis where its corner is the far edge. They undo the arithmetic of the matching
// getters.
void A::SetTopLeft(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    EditRect(target, [&](RyRectangle &rect) { rect.x = Point(value).x, rect.y = Point(value).y; });
}

void A::SetTopRight(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    EditRect(target,
             [&](RyRectangle &rect)
             {
                 rect.x = int16_t(Point(value).x - rect.width);
                 rect.y = Point(value).y;
             });
}

void A::SetBottomLeft(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    EditRect(target,
             [&](RyRectangle &rect)
             {
                 rect.x = Point(value).x;
                 rect.y = int16_t(Point(value).y - rect.height);
             });
}

// Both axes use the far edge: the point (300, 200) on an object 100 by 50 gives x = 200 and y =
// 150.
void A::SetBottomRight(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    EditRect(target,
             [&](RyRectangle &rect)
             {
                 rect.x = int16_t(Point(value).x - rect.width);
                 rect.y = int16_t(Point(value).y - rect.height);
             });
}

// The point becomes the centre. Halves are rounded down: an object 101 wide placed at 200 gets x =
// 200 - 50 = 150, leaving 50 columns before the centre column and 50 after it.
void A::SetLocation(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    EditRect(target,
             [&](RyRectangle &rect)
             {
                 rect.x = int16_t(Point(value).x - (rect.width >> 1));
                 rect.y = int16_t(Point(value).y - (rect.height >> 1));
             });
}
