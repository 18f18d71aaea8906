// The field table over the control table: the laid-out size of the text, the two scroll
// offsets and the two built-in scrollbars, the layout flags (each laying the text out again, with
// reflow where the lines' widths change) and the width of the built-in scrollbars.
#include <algorithm>
#include <new>
#include <vector>

#include "controls/field/field.h"
#include "controls/field/field_chunk_properties.h"
#include "controls/field/field_export.h"
#include "controls/field/field_paragraph_properties.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/memory.h"
#include "objects/properties/custom_types.h"
#include "objects/properties/property_table.h"
#include "script/enum_tables.h"
#include "script/error_numbers.h"
#include "script/exec_context.h"
#include "script/property_slots.h"
#include "stack/control/properties.h"
#include "stack/control/scrollbar_control.h"

namespace
{

using Chunk = RyFieldChunkAccessors;
using Para = RyFieldParagraphAccessors;

// The cast is unchecked: the accessors here rely on being reached through the field's own table,
// with a field as the target's object. A row of kFieldRows reused for another kind of object would
// break that.
RyField &FieldOf(const RyPropertyTarget &target)
{
    return *static_cast<RyField *>(target.object);
}

// One body serves both rows, the template argument choosing the measure at compile time. The size
// is unsigned in the field but the rows declare a signed 32-bit property, so it is converted
// before it goes into the slot.
template <bool Width>
void GetFormatted(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    RyField &field = FieldOf(target);
    uint32_t size = Width ? field.GetFormattedWidth() : field.GetFormattedHeight(0);
    *static_cast<int32_t *>(r_value) = int32_t(size);
}

// This read can change the field, since it finishes a pending layout before it takes the offset.
// Code that needs the offset without that effect should ask the field itself.
template <bool Horizontal>
void GetScroll(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    RyField &field = FieldOf(target);
    // A paragraph waiting for its layout may have moved where the text can scroll to.
    field.SettleDeferredLayout(true);
    *static_cast<int32_t *>(r_value) = Horizontal ? field.GetHScroll() : field.GetVScroll();
}

template <bool Horizontal>
void SetScroll(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    RyField &field = FieldOf(target);
    int32_t offset = *static_cast<const int32_t *>(value);
    // The setters answer a script status, and only an error is passed on to the context. Any other
    // status leaves the context as it was, so the property set goes on as a success.
    RyExecStatus status = Horizontal ? field.SetHScroll(offset) : field.SetVScroll(offset);
    if (status == kRyExecStatusError) context.SetStatus(kRyExecStatusError);
}

// Tests one flag bit and gives a strict bool, for the rows whose property is true when the bit is
// set. GetAutoHilite is the exception, as its flag has the opposite sense.
template <uint32_t Flag>
void GetFlag(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<bool *>(r_value) = (FieldOf(target).GetFlags() & Flag) != 0;
}

// Wrapping and the line height change the lines; the grid and base lines only what is drawn.
template <uint32_t Flag>
void SetFlag(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    // The flag is a template argument, so each row gets its own setter and the comparisons with
    // particular flags below are settled at compile time.
    RyField &field = FieldOf(target);
    bool set = *static_cast<const bool *>(value);
    // A list never wraps.
    if (Flag == kRyFieldFlagDontWrap && (field.GetFlags() & kRyFieldFlagListBehavior) != 0)
        set = true;
    // Nothing is laid out or drawn for a value the field already has. This is also how turning
    // wrapping on ends for a list: the value was forced to true above, and with the flag already
    // set the call returns here.
    if (((field.GetFlags() & Flag) != 0) == set) return;
    field.SetFlag(set, Flag);
    // Turning wrapping on or off changes the width available to each line, so it passes true for a
    // full reflow. A fixed line height only changes how the lines stack, so the existing line ends
    // are kept.
    if (Flag == kRyFieldFlagDontWrap || Flag == kRyFieldFlagFixedLineHeight)
        field.Relayout(Flag == kRyFieldFlagDontWrap);
    field.RedrawAll();
}

// Flags that change neither the lines nor what is drawn.
template <uint32_t Flag>
void SetPlainFlag(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    // No check for an unchanged value is needed, as setting the bit again costs nothing: neither a
    // layout nor a redraw follows. Use SetFlag instead for a bit that shows.
    FieldOf(target).SetFlag(*static_cast<const bool *>(value), Flag);
}

// A list is a locked field that does not wrap, its lines hilited by the mouse: an open field
// unhilites every line first.
void SetListBehavior(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyField &field = FieldOf(target);
    bool on = *static_cast<const bool *>(value);
    // Done before the check for an unchanged value, so setting the property to what it already is
    // still clears the hilites of an open field. It also runs while the old list flag is in place.
    if (field.GetOpenCount() != 0) field.SetHilitedLines(nullptr, 0);
    if (((field.GetFlags() & kRyFieldFlagListBehavior) != 0) == on) return;
    field.SetFlag(on, kRyFieldFlagListBehavior);
    // Turning the list on brings the other two flags with it, but turning it off does not take
    // them back: the field stays locked and unwrapped until those properties are set themselves.
    if (on) field.SetFlag(true, kRyFieldFlagDontWrap | kRyFieldFlagLockText);
    field.Relayout(true);
    field.RedrawAll();
}

// A locked field's scrollbars take no focus of their own; the lines stay as they are.
void SetLockText(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyField &field = FieldOf(target);
    bool on = *static_cast<const bool *>(value);
    bool list = (field.GetFlags() & kRyFieldFlagListBehavior) != 0;
    // The shortcut for an unchanged value is not taken for a list, which goes through the whole of
    // the setting every time.
    if (!list && ((field.GetFlags() & kRyFieldFlagLockText) != 0) == on) return;
    field.SetFlag(on, kRyFieldFlagLockText);
    // Either scrollbar may be missing, so each is tested. The focus flag is cleared whichever way
    // the lock is set, so unlocking does not give the scrollbars focus back.
    for (RyControl *bar : {static_cast<RyControl *>(field.GetHScrollbar()),
                           static_cast<RyControl *>(field.GetVScrollbar())})
        if (bar != nullptr) bar->SetFlag(false, kRyObjectFlagTraversalOn);
    field.Relayout(false);
    field.RedrawAll();
}

// Whether a scrollbar is shown is read from the existence of its control, not from a flag: the
// field holds a null pointer for one it does not have.
template <bool Horizontal>
void GetScrollbar(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    RyField &field = FieldOf(target);
    *static_cast<bool *>(r_value) =
        (Horizontal ? field.GetHScrollbar() : field.GetVScrollbar()) != nullptr;
}

// SetScrollbarShown takes which scrollbar first, true for the horizontal one, and then whether to
// show it. A false answer becomes the context's error.
template <bool Horizontal>
void SetScrollbar(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    if (!FieldOf(target).SetScrollbarShown(Horizontal, *static_cast<const bool *>(value)))
        context.SetStatus(kRyExecStatusError);
}

void GetScrollbarWidth(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint16_t *>(r_value) = FieldOf(target).GetScrollbarWidth();
}

// The check for an unchanged width, the layout and the redraw are in RyField::SetScrollbarWidth at
// the end of the file, so that other callers get them too.
void SetScrollbarWidth(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    FieldOf(target).SetScrollbarWidth(*static_cast<const uint16_t *>(value));
}

// The drop shadow's flag bit.
constexpr uint32_t kFlagShadow = 0x80;

// These numbers go straight into and out of the enumeration slot of the style row, so they have to
// agree with the values in kRyFieldStyleEnum.
enum : uint32_t
{
    kStyleScrolling = 0,
    kStyleRectangle = 1,
    kStyleTransparent = 2,
    kStyleShadow = 3,
    kStyleOpaque = 4,
};

// The style is read from the flags: the vertical scrollbar first, then what is drawn.
void GetStyle(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    // No style is stored, so changing one of these flags by another property can change the style
    // that is read back. A field whose vertical scrollbar is taken away, for example, reads as
    // rectangle when it is opaque with a border and no shadow.
    uint32_t flags = FieldOf(target).GetFlags();
    // The order of the tests matters because the styles share bits. Scrolling also sets opaque and
    // border, and would read as rectangle if tested later. Shadow sets opaque, border and shadow,
    // so it must come before the border test. Without opaque the field is transparent, whatever
    // the border and shadow bits say.
    uint32_t style = (flags & kRyFieldFlagVScrollbar) != 0    ? kStyleScrolling
                     : (flags & kRyObjectFlagOpaque) == 0     ? kStyleTransparent
                     : (flags & kFlagShadow) != 0             ? kStyleShadow
                     : (flags & kRyObjectFlagShowBorder) != 0 ? kStyleRectangle
                                                              : kStyleOpaque;
    *static_cast<uint32_t *>(r_value) = style;
}

// Scrolling makes the vertical scrollbar; every other style takes both scrollbars away.
void SetStyle(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    RyField &field = FieldOf(target);
    uint32_t style = *static_cast<const uint32_t *>(value);
    // Kept from before any change, to be compared once the new flags are in. Setting rectangle on
    // a rectangle field clears its bits and puts the same ones back, so the flags match at the end
    // and no layout is done.
    uint32_t old_flags = field.GetFlags();
    // Taken before the scrollbars come or go and the text is laid out again, as either may move
    // the text. They are put back after the layout.
    int32_t h_scroll = field.GetHScroll(), v_scroll = field.GetVScroll();
    constexpr uint32_t kDrawn = kRyObjectFlagShowBorder | kRyObjectFlagOpaque | kFlagShadow;
    // All the drawing bits are cleared first, so that each branch below has only to set those its
    // style needs and nothing drawn is left over from the old style.
    field.SetFlag(false, kDrawn);
    bool made = true;
    if (style == kStyleScrolling)
    {
        // An existing vertical scrollbar is kept as it is. A horizontal one is not touched either,
        // so a scrolling field may have both.
        if (field.GetVScrollbar() == nullptr) made = field.SetScrollbarShown(false, true);
        field.SetFlag(true, kRyObjectFlagShowBorder | kRyObjectFlagOpaque);
    }
    else
    {
        // The horizontal scrollbar goes first, and if that fails the vertical one is not tried.
        // The drawing flags below are set in both cases.
        made = field.SetScrollbarShown(true, false) && field.SetScrollbarShown(false, false);
        // The last case is opaque, which also takes in any number outside the enumeration. It has
        // no border, and that is what GetStyle tells it from rectangle by.
        uint32_t set = style == kStyleRectangle     ? kRyObjectFlagShowBorder | kRyObjectFlagOpaque
                       : style == kStyleTransparent ? kRyObjectFlagThreeD
                       : style == kStyleShadow      ? kDrawn
                                                    : kRyObjectFlagOpaque;
        field.SetFlag(true, set);
    }
    // A failed scrollbar marks the error but does not end the call: the flags have already
    // changed, so the layout and the redraw below are still due.
    if (!made) context.SetStatus(kRyExecStatusError);
    if (field.GetFlags() == old_flags) return;
    // Opacity and the other drawing bits have just changed, so what was worked out for the field's
    // layer from the old flags must be worked out again before the redraw.
    field.MarkLayerAttributesDirty();
    field.Relayout(true);
    (void)field.SetHScroll(h_scroll);
    (void)field.SetVScroll(v_scroll);
    field.RedrawAll();
}

// The stops as positions, or as widths: each the distance from the stop before (from 0).
template <bool Widths>
void GetTabStops(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    auto &slot = *static_cast<RyPropertyListSlot<uint32_t> *>(r_value);
    // The slot is emptied before anything can fail, so a field without stops and a failed
    // allocation both leave a count of 0 with no array.
    slot = {0, nullptr};
    RyField &field = FieldOf(target);
    uint16_t count = field.GetTabStopCount();
    if (count == 0) return;
    if (!RyMemoryNewArray(count, slot.elements))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    const uint16_t *stops = field.GetTabStops();
    // Stops at 50, 120 and 200 are given as they are, or as the widths 50, 70 and 80. The first
    // width is the first stop itself, which is why index 0 is kept from looking at the stop before
    // it.
    for (uint16_t i = 0; i < count; i++)
        slot.elements[i] = Widths && i > 0 ? uint32_t(stops[i] - stops[i - 1]) : stops[i];
    // The count is set only now that every element is filled, so the slot does not announce
    // elements that were not written.
    slot.count = count;
}

// Widths, and positions short of the stop before, add to that stop; a stop past 16 bits fails
// the property and leaves the field without stops.
template <bool Widths>
void SetTabStops(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    RyField &field = FieldOf(target);
    const auto &list = *static_cast<const RyPropertyListSlot<uint32_t> *>(value);
    std::vector<uint16_t> stops;
    // The field takes its count as 16 bits. A longer list is refused before the loop, which then
    // does not run, and is treated like a stop out of range.
    bool fits = list.count <= UINT16_MAX;
    uint64_t previous = 0;
    for (uint32_t i = 0; fits && i < list.count; i++)
    {
        uint64_t number = list.elements[i];
        // As widths, 50, 70 and 80 become the stops 50, 120 and 200. As positions, 100, 50 and 300
        // become 100, 150 and 300, since 50 falls short of 100 and is added to it. The stops
        // therefore never go backwards, though equal ones can occur.
        uint64_t stop = Widths || number < previous ? previous + number : number;
        // The sum is made in 64 bits, where it cannot wrap: the stop before is at most 65535 and
        // the number at most 32 bits. A stop that does not fit is still pushed, cut short, but the
        // loop ends and the whole list is cleared below.
        fits = stop <= UINT16_MAX;
        stops.push_back(uint16_t(stop));
        previous = stop;
    }
    if (!fits) stops.clear();
    // The empty list of a failed setting is stored as well, and that is what removes the old
    // stops. The out of range error is thrown only if the storing worked, so one call reports one
    // of the two failures.
    if (!field.SetTabStops(stops.data(), uint16_t(stops.size())))
        context.SetStatus(kRyExecStatusError);
    else if (!fits)
        context.Throw(kRyExecErrorOutOfRange);
    // Reached after a failure too, since the stops may have been removed and the lines must
    // follow.
    field.Relayout(true);
    field.RedrawAll();
}

// The text forms of the whole part, as text or as UTF-16 data in host order.
enum TextForm
{
    kPlain,
    kLabelled,
    kFormatted,
};

// The form is fixed at compile time, so each row of the table has its own getter. The end constant
// asks for everything from offset 0, whatever the length of the part.
template <TextForm Form> bool ExportForm(RyField &field, uint32_t part_id, RyStringRef &r_text)
{
    switch (Form)
    {
    case kPlain:
        return field.ExportPlainText(part_id, 0, kRyFieldExportEnd, r_text);
    case kLabelled:
        return field.ExportPlainTextWithLabels(part_id, 0, kRyFieldExportEnd, r_text);
    case kFormatted:
        return field.ExportFormattedText(part_id, 0, kRyFieldExportEnd, r_text);
    }
    return false;
}

// The exporter writes its reference straight into the slot, which the reader of the property then
// owns. The part comes from the target, so the text of a part that is not shown can be read as
// well.
template <TextForm Form>
void GetText(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    if (!ExportForm<Form>(FieldOf(target), target.part_id, *static_cast<RyStringRef *>(r_value)))
        context.SetStatus(kRyExecStatusError);
}

template <TextForm Form>
void GetUnicodeText(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    // Holds the text only for the encoding and releases it on return. If the export fails the
    // encoding is not tried, and either failure gives the same error.
    RyOwned<RyString> text;
    if (!ExportForm<Form>(FieldOf(target), target.part_id, text.out()) ||
        !RyStringEncode(text, kRyStringEncodingUTF16, false, *static_cast<RyDataRef *>(r_value)))
        context.SetStatus(kRyExecStatusError);
}

// The formatted form reads one paragraph per blank-line-separated block and lays the text out
// again whole, keeping where it was scrolled to.
template <bool Formatted>
void StoreText(RyExecContext &context, const RyPropertyTarget &target, RyStringRef text)
{
    RyField &field = FieldOf(target);
    // The field reads the text by the rules the third argument picks. On failure the layout below
    // is skipped and only the error is reported.
    if (!field.SetText(target.part_id, text, Formatted))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    // A closed field is not laid out here, and the plain form leaves with SetText done.
    if (Formatted && (field.GetOpenCount() != 0))
    {
        // The offsets are read before the layout and set after it, when the field knows the new
        // size of the text. Only then are the scrollbars brought into line and the field redrawn,
        // so both see the final offsets.
        int32_t h = field.GetHScroll(), v = field.GetVScroll();
        field.Relayout(true);
        (void)field.SetHScroll(h);
        (void)field.SetVScroll(v);
        field.UpdateScrollbars(true);
        field.RedrawAll();
    }
}

// The slot's string stays the caller's: it is passed on without a retain or a release here.
template <bool Formatted>
void SetText(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    StoreText<Formatted>(context, target, *static_cast<const RyStringRef *>(value));
}

template <bool Formatted>
void SetUnicodeText(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    RyOwned<RyString> text;
    // Data that cannot be decoded ends the call before the field is touched, so the old text
    // stays. The decoded string is held here only until StoreText returns.
    if (!RyStringDecode(*static_cast<const RyDataRef *>(value), kRyStringEncodingUTF16, false,
                        text.out()))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    StoreText<Formatted>(context, target, text);
}

// A list field's hilited lines; other fields and closed ones have none.
void GetHilitedLines(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    auto &slot = *static_cast<RyPropertyListSlot<uint32_t> *>(r_value);
    slot = {0, nullptr};
    RyField &field = FieldOf(target);
    // The slot is already empty at this point, so a closed field answers an empty list and no
    // error.
    if (!(field.GetOpenCount() != 0)) return;
    std::vector<uint32_t> lines = field.GetHilitedLines();
    if (lines.empty()) return;
    if (!RyMemoryNewArray(lines.size(), slot.elements))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    // The vector goes away on return, so the lines are copied into the slot's own array, and the
    // count follows once they are there.
    std::copy(lines.begin(), lines.end(), slot.elements);
    slot.count = uint32_t(lines.size());
}

void SetHilitedLines(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyField &field = FieldOf(target);
    const auto &list = *static_cast<const RyPropertyListSlot<uint32_t> *>(value);
    // On a closed field the setting is dropped without an error. The list is passed as the slot
    // holds it, so a count of 0 asks for no hilited lines.
    if ((field.GetOpenCount() != 0)) field.SetHilitedLines(list.elements, list.count);
}

// The relayouts that reset the display: keep scrolls back to where the text was, home to the
// top left. A closed field is left alone.
void RelayoutAndScroll(RyField &field, bool keep)
{
    if (field.GetOpenCount() == 0) return;
    // Both offsets are read before the layout, which may change them. The order after it matters
    // as well: the scroll needs the new layout, the scrollbars need the new scroll, and the redraw
    // comes last to show all of it once.
    int32_t h = field.GetHScroll(), v = field.GetVScroll();
    field.Relayout(true);
    (void)field.SetHScroll(keep ? h : 0);
    (void)field.SetVScroll(keep ? v : 0);
    field.UpdateScrollbars(true);
    field.RedrawAll();
}

// The shown text stays shown, now under the shared or the card's id.
void SetSharedText(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyField &field = FieldOf(target);
    // The field answers whether its text needs laying out after the change. When it says no,
    // nothing else is done here.
    if (field.SetSharedText(*static_cast<const bool *>(value))) RelayoutAndScroll(field, true);
}

// The flag records that the property is off, so the answer is turned round: a field with the bit
// clear has the property true. The setter turns it round in the same way, and the two must stay
// matched.
void GetAutoHilite(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<bool *>(r_value) = (FieldOf(target).GetFlags() & kRyFieldFlagAutoHiliteOff) == 0;
}

void SetAutoHilite(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    FieldOf(target).SetFlag(!*static_cast<const bool *>(value), kRyFieldFlagAutoHiliteOff);
}

void GetFirstIndent(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<int16_t *>(r_value) = FieldOf(target).GetFirstIndent();
}

// Only the lines change; where the text is scrolled to stays within it.
void SetFirstIndent(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    // The indent is stored in a closed field too, and only the layout is left out for it. Unlike
    // RelayoutAndScroll, the code below does not put saved offsets back but scrolls by 0 in each
    // direction.
    RyField &field = FieldOf(target);
    field.SetFirstIndent(*static_cast<const int16_t *>(value));
    if (field.GetOpenCount() == 0) return;
    field.Relayout(true);
    (void)field.ScrollHorizontallyBy(0, false);
    (void)field.ScrollVerticallyBy(0, false);
    field.UpdateScrollbars(true);
    field.RedrawAll();
}

// These are the two widths that the property sets, and the wide one is also the limit from which a
// margin reads as wide.
constexpr int16_t kWideMargin = 14;
constexpr int16_t kNarrowMargin = 8;

// Only the first margin, the left one, is looked at. A left margin of 20 set by other means reads
// as wide and one of 13 does not, whatever the other three are.
void GetWideMargins(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<bool *>(r_value) = FieldOf(target).GetMargins()[0] >= kWideMargin;
}

void SetWideMargins(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyField &field = FieldOf(target);
    int16_t margin = *static_cast<const bool *>(value) ? kWideMargin : kNarrowMargin;
    // All four sides are written, so any separate margins set before are lost, and turning the
    // property off gives 8 all round and not the former values.
    for (uint32_t which = 0; which < 4; which++)
        field.SetMargin(which, margin);
    RelayoutAndScroll(field, true);
}

// Text direction -1 is "auto".
constexpr RyEnumElement kTextDirections[] = {
    {"auto", UINT32_MAX, false}, {"rtl", 1, false}, {"ltr", 0, false}};
// The values are the unsigned form of what the field stores, so the two accessors below need only
// a cast in each direction.
constexpr RyEnumTable kTextDirectionEnum = {"Interface.TextDirection", std::size(kTextDirections),
                                            kTextDirections};

// The cast turns the field's -1 into UINT32_MAX, the value the table gives for "auto", while 0 and
// 1 pass unchanged.
void GetTextDirection(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = uint32_t(FieldOf(target).GetTextDirection());
}

void SetTextDirection(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyField &field = FieldOf(target);
    // UINT32_MAX comes back as -1 here, undoing the cast of the getter.
    field.SetTextDirection(int32_t(*static_cast<const uint32_t *>(value)));
    // The text goes home to the top left instead of keeping its place, as an offset from the old
    // direction need not show the same text in the new one.
    RelayoutAndScroll(field, false);
}

// The field stores these numbers as they are, so changing one here changes what a stored setting
// means.
constexpr RyEnumElement kCursorMovements[] = {
    {"default", 0, false}, {"visual", 1, false}, {"logical", 2, false}};
constexpr RyEnumTable kCursorMovementEnum = {"Interface.CursorMovement",
                                             std::size(kCursorMovements), kCursorMovements};

void GetCursorMovement(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = uint32_t(FieldOf(target).GetCursorMovement());
}

void SetCursorMovement(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    // Only stored: the property concerns how the caret moves, so no line changes and nothing is
    // drawn again.
    FieldOf(target).SetCursorMovement(int32_t(*static_cast<const uint32_t *>(value)));
}

// Paragraphs of both kinds answer "unicode", as the whole text read as one chunk does: the
// enumeration has no name for the mix.
void GetEncoding(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    // The field's answer has more values than the property can name, so 0 stays 0 and every other
    // value is folded into 1. The property has no setter.
    uint32_t encoding = FieldOf(target).GetTextEncoding(target.part_id);
    *static_cast<uint32_t *>(r_value) = encoding == 0 ? 0 : 1;
}

// The field keeps its own reference to the label, so the slot needs one more, which the reader
// releases.
void GetLabel(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<RyStringRef *>(r_value) = RyValueRetain(FieldOf(target).GetLabel());
}

void SetLabel(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    FieldOf(target).SetLabel(*static_cast<const RyStringRef *>(value));
}

// The numbers are what the field stores in a byte, and SetKeyType narrows to that byte without a
// check. An entry added here has to stay below 256 and must not renumber the others.
constexpr RyEnumElement kKeyboardTypes[] = {
    {"", 0, false},        {"default", 1, false}, {"alphabet", 2, false}, {"numeric", 3, false},
    {"decimal", 4, false}, {"number", 5, false},  {"phone", 6, false},    {"email", 7, false},
    {"url", 8, false},     {"contact", 9, false}};
constexpr RyEnumTable kKeyboardTypeEnum = {"Interface.KeyboardType", std::size(kKeyboardTypes),
                                           kKeyboardTypes};
// The same rule holds here: the values run from 0 to 11 and are stored in a byte of their own,
// apart from the keyboard's.
constexpr RyEnumElement kReturnKeyTypes[] = {
    {"", 0, false},     {"default", 1, false}, {"go", 2, false},    {"google", 3, false},
    {"join", 4, false}, {"next", 5, false},    {"route", 6, false}, {"search", 7, false},
    {"send", 8, false}, {"yahoo", 9, false},   {"done", 10, false}, {"emergency call", 11, false}};
constexpr RyEnumTable kReturnKeyTypeEnum = {"Interface.ReturnKeyType", std::size(kReturnKeyTypes),
                                            kReturnKeyTypes};

// One pair of accessors serves both properties, the template argument choosing the return key or
// the keyboard. The byte is widened to the 32 bits of an enumeration slot.
template <bool Return>
void GetKeyType(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    RyField &field = FieldOf(target);
    *static_cast<uint32_t *>(r_value) = Return ? field.GetReturnKeyType() : field.GetKeyboardType();
}

template <bool Return>
void SetKeyType(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyField &field = FieldOf(target);
    // The value comes through the row's enumeration, where 11 is the largest, so the narrowing
    // loses nothing. Neither type affects the text, so no layout follows.
    auto type = uint8_t(*static_cast<const uint32_t *>(value));
    if (Return)
        field.SetReturnKeyType(type);
    else
        field.SetKeyboardType(type);
}

void GetTabAlign(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    RyField &field = FieldOf(target);
    auto alignments = static_cast<RyFieldTabAlignments *>(r_value);
    *alignments = {0, nullptr};
    // The alignments have a count of their own, which need not equal the number of tab stops. With
    // none set the slot stays empty and no memory is taken.
    uint16_t count = field.GetTabAlignmentCount();
    if (count == 0) return;
    if (!RyMemoryNewArray(count, alignments->alignments))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    std::copy(field.GetTabAlignments(), field.GetTabAlignments() + count, alignments->alignments);
    // Set after the copy, as in the other list getters, so a failed allocation leaves the count at
    // 0.
    alignments->count = count;
}

void SetTabAlign(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    RyField &field = FieldOf(target);
    auto given = static_cast<const RyFieldTabAlignments *>(value);
    // A copy is made so that the size and the values can be checked before the field sees them. A
    // count of 0 gives an empty vector, which passes the checks and is handed on.
    std::vector<uint8_t> alignments(given->alignments, given->alignments + given->count);
    // The size is tested before it is narrowed to 16 bits in the last condition, and only values
    // from 0 to 3 are let through. As the conditions stop at the first that holds, a list with a 4
    // in it never reaches the field, which keeps the alignments it had.
    if (alignments.size() > UINT16_MAX ||
        std::any_of(alignments.begin(), alignments.end(), [](uint8_t a) { return a > 3; }) ||
        !field.SetTabAlignments(alignments.data(), uint16_t(alignments.size())))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    // As with the text direction, the text goes back to the top left after the layout.
    RelayoutAndScroll(field, false);
}

void GetPageHeights(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    auto &slot = *static_cast<RyPropertyListSlot<uint32_t> *>(r_value);
    slot = {0, nullptr};
    // The pages are worked out for each read and returned by value, so this list and the one
    // GetPageRanges reads belong together only if the field does not change in between.
    std::vector<RyField::Page> pages = FieldOf(target).GetPages();
    if (pages.empty()) return;
    if (!RyMemoryNewArray(pages.size(), slot.elements))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    // Heights are signed 64-bit numbers in the pages but unsigned 32-bit ones in the slot, so a
    // negative height becomes 0 and one too large becomes UINT32_MAX instead of wrapping.
    for (size_t i = 0; i < pages.size(); i++)
        slot.elements[i] = uint32_t(std::clamp<int64_t>(pages[i].height, 0, UINT32_MAX));
    slot.count = uint32_t(pages.size());
}

// First and last of each page, counted from 1.
void GetPageRanges(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    auto ranges = static_cast<RyFieldRanges *>(r_value);
    *ranges = {nullptr, 0};
    std::vector<RyField::Page> pages = FieldOf(target).GetPages();
    if (pages.empty()) return;
    // The array comes from new[], not from RyMemoryNewArray as in the other lists, so whoever
    // frees the ranges must use delete[]. The nothrow form gives null on failure, which the next
    // test turns into the context's error.
    ranges->ranges = new (std::nothrow) RyFieldRange[pages.size()];
    if (ranges->ranges == nullptr)
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    // Pages hold offsets from 0 with the end left out, so only the start moves by 1: the offsets 0
    // to 120 become 1 to 120, and 120 to 200 become 121 to 200. Numbers too large for the slot
    // stop at INT32_MAX.
    for (size_t i = 0; i < pages.size(); i++)
        ranges->ranges[i] = {int32_t(std::min<uint64_t>(pages[i].start + 1, INT32_MAX)),
                             int32_t(std::min<uint64_t>(pages[i].end, INT32_MAX))};
    ranges->count = uint32_t(pages.size());
}

// Each row gives a property, its type, a description for enumerations and custom types, then
// getter and setter; a null setter makes it read-only. Accessors see the value as an untyped
// pointer, so the row's type must match what they cast to: UInt16 for the uint16_t of
// GetScrollbarWidth. A wrong pairing compiles and damages memory. The first group answers for the
// whole field, the next for chunks, the last for paragraphs. A property may have several rows,
// told apart by group and form flags; the effective forms have no setter.
constexpr RyPropertyInfo kFieldRows[] = {
    RyPropertyRow(kRyPropertyText, kRyPropertyTypeString, nullptr, GetText<kPlain>, SetText<false>),
    RyPropertyRow(kRyPropertyUnicodeText, kRyPropertyTypeData, nullptr, GetUnicodeText<kPlain>,
                  SetUnicodeText<false>),
    RyPropertyRow(kRyPropertyPlainText, kRyPropertyTypeString, nullptr, GetText<kLabelled>,
                  nullptr),
    RyPropertyRow(kRyPropertyUnicodePlainText, kRyPropertyTypeData, nullptr,
                  GetUnicodeText<kLabelled>, nullptr),
    RyPropertyRow(kRyPropertyFormattedText, kRyPropertyTypeString, nullptr, GetText<kFormatted>,
                  SetText<true>),
    RyPropertyRow(kRyPropertyUnicodeFormattedText, kRyPropertyTypeData, nullptr,
                  GetUnicodeText<kFormatted>, SetUnicodeText<true>),
    RyPropertyFormRow(kRyPropertyStyledText, false, kRyPropertyTypeArray, nullptr,
                      Chunk::GetStyledText<true, false, false>, Chunk::SetStyledText<true>),
    RyPropertyFormRow(kRyPropertyStyledText, true, kRyPropertyTypeArray, nullptr,
                      Chunk::GetStyledText<true, false, true>, nullptr),
    RyPropertyFormRow(kRyPropertyFormattedStyledText, false, kRyPropertyTypeArray, nullptr,
                      Chunk::GetStyledText<true, true, false>, nullptr),
    RyPropertyFormRow(kRyPropertyFormattedStyledText, true, kRyPropertyTypeArray, nullptr,
                      Chunk::GetStyledText<true, true, true>, nullptr),
    RyPropertyFormRow(kRyPropertyHtmlText, false, kRyPropertyTypeAny, nullptr,
                      Chunk::GetHtmlText<true, false>, Chunk::SetHtmlText<true>),
    RyPropertyFormRow(kRyPropertyHtmlText, true, kRyPropertyTypeAny, nullptr,
                      Chunk::GetHtmlText<true, true>, nullptr),
    RyPropertyRow(kRyPropertyRtfText, kRyPropertyTypeAny, nullptr, Chunk::GetRtfText<true>,
                  Chunk::SetRtfText<true>),
    RyPropertyRow(kRyPropertyFlaggedRanges, kRyPropertyTypeCustom, &kRyFieldRangesType,
                  Chunk::GetFlaggedRanges<true>, Chunk::SetFlaggedRanges<true>),
    RyPropertyRow(kRyPropertyHilitedLines, kRyPropertyTypeItemsOfUInts, nullptr, GetHilitedLines,
                  SetHilitedLines),
    RyPropertyRow(kRyPropertyDontWrap, kRyPropertyTypeBool, nullptr, GetFlag<kRyFieldFlagDontWrap>,
                  SetFlag<kRyFieldFlagDontWrap>),
    RyPropertyRow(kRyPropertyFixedLineHeight, kRyPropertyTypeBool, nullptr,
                  GetFlag<kRyFieldFlagFixedLineHeight>, SetFlag<kRyFieldFlagFixedLineHeight>),
    RyPropertyRow(kRyPropertyShowLines, kRyPropertyTypeBool, nullptr,
                  GetFlag<kRyFieldFlagShowLines>, SetFlag<kRyFieldFlagShowLines>),
    RyPropertyRow(kRyPropertyFormattedWidth, kRyPropertyTypeInt32, nullptr, GetFormatted<true>,
                  nullptr),
    RyPropertyRow(kRyPropertyFormattedHeight, kRyPropertyTypeInt32, nullptr, GetFormatted<false>,
                  nullptr),
    RyPropertyRow(kRyPropertyHScroll, kRyPropertyTypeInt32, nullptr, GetScroll<true>,
                  SetScroll<true>),
    RyPropertyRow(kRyPropertyScroll, kRyPropertyTypeInt32, nullptr, GetScroll<false>,
                  SetScroll<false>),
    RyPropertyRow(kRyPropertyHScrollbar, kRyPropertyTypeBool, nullptr, GetScrollbar<true>,
                  SetScrollbar<true>),
    RyPropertyRow(kRyPropertyVScrollbar, kRyPropertyTypeBool, nullptr, GetScrollbar<false>,
                  SetScrollbar<false>),
    RyPropertyRow(kRyPropertyScrollbarWidth, kRyPropertyTypeUInt16, nullptr, GetScrollbarWidth,
                  SetScrollbarWidth),
    RyPropertyRow(kRyPropertyAutoArm, kRyPropertyTypeBool, nullptr, GetFlag<kRyFieldFlagAutoArm>,
                  SetPlainFlag<kRyFieldFlagAutoArm>),
    RyPropertyRow(kRyPropertyAutoTab, kRyPropertyTypeBool, nullptr, GetFlag<kRyFieldFlagAutoTab>,
                  SetPlainFlag<kRyFieldFlagAutoTab>),
    RyPropertyRow(kRyPropertyDontSearch, kRyPropertyTypeBool, nullptr,
                  GetFlag<kRyFieldFlagDontSearch>, SetPlainFlag<kRyFieldFlagDontSearch>),
    RyPropertyRow(kRyPropertyLockText, kRyPropertyTypeBool, nullptr, GetFlag<kRyFieldFlagLockText>,
                  SetLockText),
    RyPropertyRow(kRyPropertyAutoSelect, kRyPropertyTypeBool, nullptr,
                  GetFlag<kRyFieldFlagListBehavior>, SetListBehavior),
    RyPropertyRow(kRyPropertyStyle, kRyPropertyTypeEnum, &kRyFieldStyleEnum, GetStyle, SetStyle),
    RyPropertyRow(kRyPropertyTabStops, kRyPropertyTypeCustom, &kRyFieldTabStopsType,
                  GetTabStops<false>, SetTabStops<false>),
    RyPropertyRow(kRyPropertyTabWidths, kRyPropertyTypeCustom, &kRyFieldTabStopsType,
                  GetTabStops<true>, SetTabStops<true>),
    RyPropertyRow(kRyPropertyHGrid, kRyPropertyTypeBool, nullptr, GetFlag<kRyFieldFlagHGrid>,
                  SetFlag<kRyFieldFlagHGrid>),
    RyPropertyRow(kRyPropertyVGrid, kRyPropertyTypeBool, nullptr, GetFlag<kRyFieldFlagVGrid>,
                  SetFlag<kRyFieldFlagVGrid>),
    RyPropertyRow(kRyPropertySharedText, kRyPropertyTypeBool, nullptr,
                  GetFlag<kRyFieldFlagSharedText>, SetSharedText),
    RyPropertyRow(kRyPropertyAutoHilite, kRyPropertyTypeBool, nullptr, GetAutoHilite,
                  SetAutoHilite),
    RyPropertyRow(kRyPropertyFirstIndent, kRyPropertyTypeInt16, nullptr, GetFirstIndent,
                  SetFirstIndent),
    RyPropertyRow(kRyPropertyWideMargins, kRyPropertyTypeBool, nullptr, GetWideMargins,
                  SetWideMargins),
    RyPropertyRow(kRyPropertyMultipleHilites, kRyPropertyTypeBool, nullptr,
                  GetFlag<kRyFieldFlagMultipleHilites>, SetPlainFlag<kRyFieldFlagMultipleHilites>),
    RyPropertyRow(kRyPropertyNoncontiguousHilites, kRyPropertyTypeBool, nullptr,
                  GetFlag<kRyFieldFlagNonContiguousHilites>,
                  SetPlainFlag<kRyFieldFlagNonContiguousHilites>),
    RyPropertyRow(kRyPropertyTextDirection, kRyPropertyTypeEnum, &kTextDirectionEnum,
                  GetTextDirection, SetTextDirection),
    RyPropertyRow(kRyPropertyCursorMovement, kRyPropertyTypeEnum, &kCursorMovementEnum,
                  GetCursorMovement, SetCursorMovement),
    RyPropertyRow(kRyPropertyLabel, kRyPropertyTypeString, nullptr, GetLabel, SetLabel),
    RyPropertyRow(kRyPropertyToggleHilites, kRyPropertyTypeBool, nullptr,
                  GetFlag<kRyFieldFlagToggleHilites>, SetPlainFlag<kRyFieldFlagToggleHilites>),
    RyPropertyRow(kRyPropertyThreeDHilite, kRyPropertyTypeBool, nullptr,
                  GetFlag<kRyFieldFlagThreeDHilite>, SetFlag<kRyFieldFlagThreeDHilite>),
    RyPropertyRow(kRyPropertyEncoding, kRyPropertyTypeEnum, &kRyEncodingEnum, GetEncoding, nullptr),
    RyPropertyRow(kRyPropertyTabAlign, kRyPropertyTypeCustom, &kRyFieldTabAlignmentsType,
                  GetTabAlign, SetTabAlign),
    RyPropertyRow(kRyPropertyPageHeights, kRyPropertyTypeLinesOfUInts, nullptr, GetPageHeights,
                  nullptr),
    RyPropertyRow(kRyPropertyPageRanges, kRyPropertyTypeCustom, &kRyFieldRangesType, GetPageRanges,
                  nullptr),
    RyPropertyRow(kRyPropertyKeyboardType, kRyPropertyTypeEnum, &kKeyboardTypeEnum,
                  GetKeyType<false>, SetKeyType<false>),
    RyPropertyRow(kRyPropertyReturnKeyType, kRyPropertyTypeEnum, &kReturnKeyTypeEnum,
                  GetKeyType<true>, SetKeyType<true>),
    // Pieces of the text.
    RyFieldChunkRow(kRyPropertyText, kRyPropertyTypeString, nullptr, Chunk::GetText<0>,
                    Chunk::SetText),
    RyFieldChunkRow(kRyPropertyUnicodeText, kRyPropertyTypeData, nullptr, Chunk::GetUnicodeText<0>,
                    Chunk::SetUnicodeText),
    RyFieldChunkRow(kRyPropertyPlainText, kRyPropertyTypeString, nullptr, Chunk::GetText<1>,
                    nullptr),
    RyFieldChunkRow(kRyPropertyUnicodePlainText, kRyPropertyTypeData, nullptr,
                    Chunk::GetUnicodeText<1>, nullptr),
    RyFieldChunkRow(kRyPropertyFormattedText, kRyPropertyTypeString, nullptr, Chunk::GetText<2>,
                    nullptr),
    RyFieldChunkRow(kRyPropertyUnicodeFormattedText, kRyPropertyTypeData, nullptr,
                    Chunk::GetUnicodeText<2>, nullptr),
    RyFieldChunkFormRow(kRyPropertyStyledText, false, false, kRyPropertyTypeArray, nullptr,
                        Chunk::GetStyledText<false, false, false>, Chunk::SetStyledText<false>),
    RyFieldChunkFormRow(kRyPropertyStyledText, true, false, kRyPropertyTypeArray, nullptr,
                        Chunk::GetStyledText<false, false, true>, nullptr),
    RyFieldChunkFormRow(kRyPropertyFormattedStyledText, false, false, kRyPropertyTypeArray, nullptr,
                        Chunk::GetStyledText<false, true, false>, nullptr),
    RyFieldChunkFormRow(kRyPropertyFormattedStyledText, true, false, kRyPropertyTypeArray, nullptr,
                        Chunk::GetStyledText<false, true, true>, nullptr),
    RyFieldChunkFormRow(kRyPropertyHtmlText, false, false, kRyPropertyTypeAny, nullptr,
                        Chunk::GetHtmlText<false, false>, Chunk::SetHtmlText<false>),
    RyFieldChunkFormRow(kRyPropertyHtmlText, true, false, kRyPropertyTypeAny, nullptr,
                        Chunk::GetHtmlText<false, true>, nullptr),
    RyFieldChunkRow(kRyPropertyRtfText, kRyPropertyTypeAny, nullptr, Chunk::GetRtfText<false>,
                    Chunk::SetRtfText<false>),
    RyFieldChunkRow(kRyPropertyFlaggedRanges, kRyPropertyTypeCustom, &kRyFieldRangesType,
                    Chunk::GetFlaggedRanges<false>, Chunk::SetFlaggedRanges<false>),
    RyFieldChunkRow(kRyPropertyEncoding, kRyPropertyTypeEnum, &kRyEncodingEnum, Chunk::GetEncoding,
                    nullptr),
    RyFieldChunkRow(kRyPropertyFormattedTop, kRyPropertyTypeInt32, nullptr, Chunk::GetFormatted<0>,
                    nullptr),
    RyFieldChunkRow(kRyPropertyFormattedLeft, kRyPropertyTypeInt32, nullptr, Chunk::GetFormatted<1>,
                    nullptr),
    RyFieldChunkRow(kRyPropertyFormattedWidth, kRyPropertyTypeInt32, nullptr,
                    Chunk::GetFormatted<2>, nullptr),
    RyFieldChunkRow(kRyPropertyFormattedHeight, kRyPropertyTypeInt32, nullptr,
                    Chunk::GetFormatted<3>, nullptr),
    RyFieldChunkRow(kRyPropertyFormattedRect, kRyPropertyTypeRectangleAsEdges, nullptr,
                    Chunk::GetFormatted<4>, nullptr),
    RyFieldChunkRow(kRyPropertyCharIndex, kRyPropertyTypeUInt32, nullptr, Chunk::GetCharIndex,
                    nullptr),
    RyFieldChunkRow(kRyPropertyLineIndex, kRyPropertyTypeUInt32, nullptr, Chunk::GetLineIndex,
                    nullptr),
    RyFieldChunkRow(kRyPropertyLinkText, kRyPropertyTypeString, nullptr, Chunk::GetLinkText,
                    Chunk::SetLinkText),
    RyFieldChunkRow(kRyPropertyImageSource, kRyPropertyTypeString, nullptr, Chunk::GetImageSource,
                    Chunk::SetImageSource),
    RyFieldChunkRow(kRyPropertyMetadata, kRyPropertyTypeString, nullptr, Chunk::GetMetadata,
                    Chunk::SetMetadata),
    RyFieldChunkRow(kRyPropertyVisited, kRyPropertyTypeBool, nullptr, Chunk::GetVisited,
                    Chunk::SetVisited),
    RyFieldChunkRow(kRyPropertyFlagged, kRyPropertyTypeMixedBool, nullptr, Chunk::GetFlagged,
                    Chunk::SetFlagged),
    RyFieldChunkFormRow(kRyPropertyForeColor, false, false, kRyPropertyTypeMixedCustom,
                        &kRyNamedColorType, Chunk::GetColor<true, false>, Chunk::SetColor<true>),
    RyFieldChunkFormRow(kRyPropertyForeColor, true, false, kRyPropertyTypeMixedCustom,
                        &kRyNamedColorType, Chunk::GetColor<true, true>, nullptr),
    RyFieldChunkFormRow(kRyPropertyBackColor, false, false, kRyPropertyTypeMixedCustom,
                        &kRyNamedColorType, Chunk::GetColor<false, false>, Chunk::SetColor<false>),
    RyFieldChunkFormRow(kRyPropertyBackColor, true, false, kRyPropertyTypeMixedCustom,
                        &kRyNamedColorType, Chunk::GetColor<false, true>, nullptr),
    RyFieldChunkFormRow(kRyPropertyTextFont, false, false, kRyPropertyTypeMixedOptionalString,
                        nullptr, Chunk::GetTextFont, Chunk::SetTextFont),
    RyFieldChunkFormRow(kRyPropertyTextFont, true, false, kRyPropertyTypeMixedOptionalString,
                        nullptr, Chunk::GetEffectiveTextFont, nullptr),
    RyFieldChunkFormRow(kRyPropertyTextSize, false, false, kRyPropertyTypeMixedOptionalUInt16,
                        nullptr, Chunk::GetTextSize, Chunk::SetTextSize),
    RyFieldChunkFormRow(kRyPropertyTextSize, true, false, kRyPropertyTypeMixedUInt16, nullptr,
                        Chunk::GetEffectiveTextSize, nullptr),
    RyFieldChunkFormRow(kRyPropertyTextStyle, false, false, kRyPropertyTypeMixedCustom,
                        &kRyTextStyleType, Chunk::GetTextStyle, Chunk::SetTextStyle),
    RyFieldChunkFormRow(kRyPropertyTextStyle, true, false, kRyPropertyTypeMixedCustom,
                        &kRyTextStyleType, Chunk::GetEffectiveTextStyle, nullptr),
    RyFieldChunkFormRow(kRyPropertyTextShift, false, false, kRyPropertyTypeMixedOptionalInt16,
                        nullptr, Chunk::GetTextShift, Chunk::SetTextShift),
    RyFieldChunkFormRow(kRyPropertyTextShift, true, false, kRyPropertyTypeMixedInt16, nullptr,
                        Chunk::GetEffectiveTextShift, nullptr),
    RyFieldChunkFormRow(kRyPropertyTextStyle, false, true, kRyPropertyTypeMixedOptionalBool,
                        nullptr, Chunk::GetTextStyleKey, Chunk::SetTextStyleKey),
    RyFieldChunkFormRow(kRyPropertyTextStyle, true, true, kRyPropertyTypeMixedBool, nullptr,
                        Chunk::GetEffectiveTextStyleKey, nullptr),
    // Lines and paragraphs seen as paragraphs.
    RyFieldParagraphRow(kRyPropertyMetadata, kRyPropertyTypeString, nullptr,
                        Para::Get<kRyPropertyMetadata, false>, Para::Set<kRyPropertyMetadata>),
    RyFieldParagraphRow(kRyPropertyListStyle, kRyPropertyTypeMixedEnum, &kRyListStyleEnum,
                        Para::Get<kRyPropertyListStyle, false>, Para::Set<kRyPropertyListStyle>),
    RyFieldParagraphRow(kRyPropertyListDepth, kRyPropertyTypeMixedOptionalUInt16, nullptr,
                        Para::Get<kRyPropertyListDepth, false>, Para::Set<kRyPropertyListDepth>),
    RyFieldParagraphRow(kRyPropertyListIndent, kRyPropertyTypeMixedOptionalInt16, nullptr,
                        Para::Get<kRyPropertyListIndent, false>, Para::Set<kRyPropertyListIndent>),
    RyFieldParagraphFormRow(kRyPropertyListIndex, false, kRyPropertyTypeMixedOptionalUInt16,
                            nullptr, Para::Get<kRyPropertyListIndex, false>,
                            Para::Set<kRyPropertyListIndex>),
    RyFieldParagraphFormRow(kRyPropertyListIndex, true, kRyPropertyTypeMixedUInt16, nullptr,
                            Para::Get<kRyPropertyListIndex, true>, nullptr),
    RyFieldParagraphFormRow(kRyPropertyFirstIndent, false, kRyPropertyTypeMixedOptionalInt16,
                            nullptr, Para::Get<kRyPropertyFirstIndent, false>,
                            Para::Set<kRyPropertyFirstIndent>),
    RyFieldParagraphFormRow(kRyPropertyFirstIndent, true, kRyPropertyTypeMixedInt16, nullptr,
                            Para::Get<kRyPropertyFirstIndent, true>, nullptr),
    RyFieldParagraphFormRow(kRyPropertyLeftIndent, false, kRyPropertyTypeMixedOptionalInt16,
                            nullptr, Para::Get<kRyPropertyLeftIndent, false>,
                            Para::Set<kRyPropertyLeftIndent>),
    RyFieldParagraphFormRow(kRyPropertyLeftIndent, true, kRyPropertyTypeMixedInt16, nullptr,
                            Para::Get<kRyPropertyLeftIndent, true>, nullptr),
    RyFieldParagraphFormRow(kRyPropertyRightIndent, false, kRyPropertyTypeMixedOptionalInt16,
                            nullptr, Para::Get<kRyPropertyRightIndent, false>,
                            Para::Set<kRyPropertyRightIndent>),
    RyFieldParagraphFormRow(kRyPropertyRightIndent, true, kRyPropertyTypeMixedInt16, nullptr,
                            Para::Get<kRyPropertyRightIndent, true>, nullptr),
    RyFieldParagraphFormRow(kRyPropertyTextAlign, false, kRyPropertyTypeMixedOptionalEnum,
                            &kRyTextAlignEnum, Para::Get<kRyPropertyTextAlign, false>,
                            Para::Set<kRyPropertyTextAlign>),
    RyFieldParagraphFormRow(kRyPropertyTextAlign, true, kRyPropertyTypeMixedEnum, &kRyTextAlignEnum,
                            Para::Get<kRyPropertyTextAlign, true>, nullptr),
    RyFieldParagraphFormRow(kRyPropertySpaceAbove, false, kRyPropertyTypeMixedOptionalUInt16,
                            nullptr, Para::Get<kRyPropertySpaceAbove, false>,
                            Para::Set<kRyPropertySpaceAbove>),
    RyFieldParagraphFormRow(kRyPropertySpaceAbove, true, kRyPropertyTypeMixedUInt16, nullptr,
                            Para::Get<kRyPropertySpaceAbove, true>, nullptr),
    RyFieldParagraphFormRow(kRyPropertySpaceBelow, false, kRyPropertyTypeMixedOptionalUInt16,
                            nullptr, Para::Get<kRyPropertySpaceBelow, false>,
                            Para::Set<kRyPropertySpaceBelow>),
    RyFieldParagraphFormRow(kRyPropertySpaceBelow, true, kRyPropertyTypeMixedUInt16, nullptr,
                            Para::Get<kRyPropertySpaceBelow, true>, nullptr),
    RyFieldParagraphFormRow(kRyPropertyTabStops, false, kRyPropertyTypeMixedCustom,
                            &kRyFieldTabStopsType, Para::Get<kRyPropertyTabStops, false>,
                            Para::Set<kRyPropertyTabStops>),
    RyFieldParagraphFormRow(kRyPropertyTabStops, true, kRyPropertyTypeMixedCustom,
                            &kRyFieldTabStopsType, Para::Get<kRyPropertyTabStops, true>, nullptr),
    RyFieldParagraphFormRow(kRyPropertyTabAlign, false, kRyPropertyTypeMixedCustom,
                            &kRyFieldTabAlignmentsType, Para::Get<kRyPropertyTabAlign, false>,
                            Para::Set<kRyPropertyTabAlign>),
    RyFieldParagraphFormRow(kRyPropertyTabAlign, true, kRyPropertyTypeMixedCustom,
                            &kRyFieldTabAlignmentsType, Para::Get<kRyPropertyTabAlign, true>,
                            nullptr),
    RyFieldParagraphFormRow(kRyPropertyBorderWidth, false, kRyPropertyTypeMixedOptionalUInt8,
                            nullptr, Para::Get<kRyPropertyBorderWidth, false>,
                            Para::Set<kRyPropertyBorderWidth>),
    RyFieldParagraphFormRow(kRyPropertyBorderWidth, true, kRyPropertyTypeMixedUInt, nullptr,
                            Para::Get<kRyPropertyBorderWidth, true>, nullptr),
    RyFieldParagraphFormRow(kRyPropertyBackColor, false, kRyPropertyTypeMixedCustom,
                            &kRyNamedColorType, Para::Get<kRyPropertyBackColor, false>,
                            Para::Set<kRyPropertyBackColor>),
    RyFieldParagraphFormRow(kRyPropertyBackColor, true, kRyPropertyTypeMixedCustom,
                            &kRyNamedColorType, Para::Get<kRyPropertyBackColor, true>, nullptr),
    RyFieldParagraphFormRow(kRyPropertyBorderColor, false, kRyPropertyTypeMixedCustom,
                            &kRyNamedColorType, Para::Get<kRyPropertyBorderColor, false>,
                            Para::Set<kRyPropertyBorderColor>),
    RyFieldParagraphFormRow(kRyPropertyBorderColor, true, kRyPropertyTypeMixedCustom,
                            &kRyNamedColorType, Para::Get<kRyPropertyBorderColor, true>, nullptr),
    RyFieldParagraphFormRow(kRyPropertyHGrid, false, kRyPropertyTypeMixedOptionalBool, nullptr,
                            Para::Get<kRyPropertyHGrid, false>, Para::Set<kRyPropertyHGrid>),
    RyFieldParagraphFormRow(kRyPropertyHGrid, true, kRyPropertyTypeMixedBool, nullptr,
                            Para::Get<kRyPropertyHGrid, true>, nullptr),
    RyFieldParagraphFormRow(kRyPropertyVGrid, false, kRyPropertyTypeMixedOptionalBool, nullptr,
                            Para::Get<kRyPropertyVGrid, false>, Para::Set<kRyPropertyVGrid>),
    RyFieldParagraphFormRow(kRyPropertyVGrid, true, kRyPropertyTypeMixedBool, nullptr,
                            Para::Get<kRyPropertyVGrid, true>, nullptr),
    RyFieldParagraphFormRow(kRyPropertyDontWrap, false, kRyPropertyTypeMixedOptionalBool, nullptr,
                            Para::Get<kRyPropertyDontWrap, false>, Para::Set<kRyPropertyDontWrap>),
    RyFieldParagraphFormRow(kRyPropertyDontWrap, true, kRyPropertyTypeMixedBool, nullptr,
                            Para::Get<kRyPropertyDontWrap, true>, nullptr),
    RyFieldParagraphFormRow(kRyPropertyPadding, false, kRyPropertyTypeMixedOptionalUInt8, nullptr,
                            Para::Get<kRyPropertyPadding, false>, Para::Set<kRyPropertyPadding>),
    RyFieldParagraphFormRow(kRyPropertyPadding, true, kRyPropertyTypeMixedUInt, nullptr,
                            Para::Get<kRyPropertyPadding, true>, nullptr),
    RyFieldParagraphFormRow(kRyPropertyTabWidths, false, kRyPropertyTypeMixedCustom,
                            &kRyFieldTabStopsType, Para::Get<kRyPropertyTabWidths, false>,
                            Para::Set<kRyPropertyTabWidths>),
    RyFieldParagraphFormRow(kRyPropertyTabWidths, true, kRyPropertyTypeMixedCustom,
                            &kRyFieldTabStopsType, Para::Get<kRyPropertyTabWidths, true>, nullptr),
    RyFieldParagraphRow(kRyPropertyInvisible, kRyPropertyTypeMixedBool, nullptr,
                        Para::Get<kRyPropertyInvisible, false>, Para::Set<kRyPropertyInvisible>),
    RyFieldParagraphRow(kRyPropertyVisible, kRyPropertyTypeMixedBool, nullptr,
                        Para::Get<kRyPropertyVisible, false>, Para::Set<kRyPropertyVisible>),
};

// Made at compile time from the rows above and the control's table, with as many entries as the
// control's index. A new row is picked up by the next build, without a second list to keep in
// step.
constexpr auto kFieldIndex =
    RyPropertyIndexMake<kRyControlPropertyTable.index_count>(kFieldRows, kRyControlPropertyTable);
// Refers to the rows and the index, which are constants of this file, so nothing is built at run
// time and the table stays valid for the whole run.
constexpr RyPropertyTable kFieldTable = RyPropertyTableMake(kFieldRows, kFieldIndex);

} // namespace

// All fields share the one constant table, so the caller must not free it, and it holds nothing
// about a particular field: that comes with the target handed to each accessor.
const RyPropertyTable *RyField::GetPropertyTable() const
{
    return &kFieldTable;
}

void RyField::SetScrollbarWidth(uint16_t width)
{
    // An unchanged width costs no layout.
    if (width == m_scrollbar_width) return;
    // The order matters from here on. The new width must be stored before the scrollbars are
    // placed by it, and they must be in place before the text is laid out in the room they leave.
    // The redraw comes last, to show the result of both.
    m_scrollbar_width = width;
    LayoutScrollbars();
    Relayout(false);
    RedrawAll();
}
