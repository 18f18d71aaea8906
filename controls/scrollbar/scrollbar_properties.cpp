// The scrollbar table over the control table: the style, the thumb, the increments, the
// orientation, the number format, the two ends of the range and showValue.
#include <iterator>

#include "controls/scrollbar/scrollbar.h"
#include "foundation/values/error.h"
#include "objects/properties/property_table.h"
#include "objects/utilities/numbers.h"
#include "script/enum_tables.h"
#include "script/error_numbers.h"
#include "script/exec_context.h"
#include "stack/control/properties.h"

namespace
{

// Connects script property names to the scrollbar's own getters and setters. A table row ties a
// property and its value type to a pair of functions, which recover the bar from the target and
// move the value through an untyped pointer. The rows are indexed at compile time together with
// the control table, and GetPropertyTable hands out the result. The cast to RyScrollbar is
// unchecked, so this table must only be used with scrollbar targets.
RyScrollbar &ScrollbarOf(const RyPropertyTarget &target)
{
    return *static_cast<RyScrollbar *>(target.object);
}

// The numbers are what GetStyle and SetStyle exchange with the bar: writing "scale" reaches
// SetStyle as 1. Renumbering here changes what the bar is told.
const RyEnumElement kStyles[] = {
    {"scrollbar", 0, false}, {"scale", 1, false}, {"progress", 2, false}};
const RyEnumTable kStyleEnum = {"Interface.ScrollbarStyle", std::size(kStyles), kStyles};

// Must agree with GetOrientation, which answers 1 for horizontal and 0 for vertical.
const RyEnumElement kOrientations[] = {{"vertical", 0, false}, {"horizontal", 1, false}};
const RyEnumTable kOrientationEnum = {"Interface.ScrollbarOrientation", std::size(kOrientations),
                                      kOrientations};

void GetStyle(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = ScrollbarOf(target).GetStyle();
}

void SetStyle(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    ScrollbarOf(target).SetStyle(*static_cast<const uint32_t *>(value));
}

void GetThumbSize(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<double *>(r_value) = ScrollbarOf(target).GetThumbSize();
}

void SetThumbSize(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    ScrollbarOf(target).SetThumbSize(*static_cast<const double *>(value));
}

// The position as the number format shows it, read back as a number.
void GetThumbPosition(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    RyOwned<RyString> text;
    double value = 0;
    // Formatting comes first, so the reading has the precision of the display: under a format
    // without decimals a thumb at 12.4 reads as 12. If either step fails, r_value is left
    // unwritten.
    if (!ScrollbarOf(target).FormatPosition(text.out()) || !RyParseRealString(text, value, false))
    {
        // The pending error is dropped and the failure is reported through the status alone.
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    *static_cast<double *>(r_value) = value;
}

// Takes the same path as a mouse drag, with the same "scrollbarDrag" name, so a position set by
// script is handled by MoveThumb like one set by hand.
void SetThumbPosition(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyScrollbar &scrollbar = ScrollbarOf(target);
    scrollbar.SetFlag(true, kRyScrollbarFlagValuesSaved);
    scrollbar.MoveThumb(*static_cast<const double *>(value), "scrollbarDrag");
    // Only an open bar has its thickness worked out again and is redrawn.
    if (scrollbar.GetOpenCount() != 0)
    {
        scrollbar.ComputeBarThickness();
        scrollbar.Redraw();
    }
}

void GetLineIncrement(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<double *>(r_value) = ScrollbarOf(target).GetLineIncrement();
}

void SetLineIncrement(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    ScrollbarOf(target).SetLineIncrement(*static_cast<const double *>(value));
}

void GetPageIncrement(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<double *>(r_value) = ScrollbarOf(target).GetPageIncrement();
}

void SetPageIncrement(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    ScrollbarOf(target).SetPageIncrement(*static_cast<const double *>(value));
}

void GetOrientation(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = ScrollbarOf(target).IsHorizontal() ? 1 : 0;
}

void GetNumberFormat(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    const int16_t(&format)[3] = ScrollbarOf(target).GetNumberFormat();
    // A plain reference rather than an owning one, because on success the new string passes to the
    // caller through r_value.
    RyStringRef picture = nullptr;
    if (!RyFormatNumberPicture(uint16_t(format[0]), uint16_t(format[1]), uint16_t(format[2]),
                               picture))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    *static_cast<RyStringRef *>(r_value) = picture;
}

void SetNumberFormat(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    // The parse result is not tested, so a value the parser leaves alone goes on to the bar as 0.
    uint16_t width = 0, forced = 0, maximum = 0;
    RyParseNumberPicture(*static_cast<const RyStringRef *>(value), width, forced, maximum);
    // The order here is width, maximum, forced, while the parser fills width, forced, maximum. All
    // three have the same type, so the compiler would not notice a swap.
    ScrollbarOf(target).SetNumberFormat(width, maximum, forced);
}

// One body serves both ends of the range. Start is fixed at compile time, which gives each end a
// plain function pointer to put in its row.
template <bool Start>
void GetRangeEnd(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    // The bar keeps its own reference to the text, so the getter retains another one for the
    // caller.
    RyScrollbar &scrollbar = ScrollbarOf(target);
    *static_cast<RyStringRef *>(r_value) =
        RyValueRetain(Start ? scrollbar.GetStartText() : scrollbar.GetEndText());
}

// The end travels as text and the bar decides whether it is usable. A refusal is thrown with the
// offending text attached, so the script error can show it.
template <bool Start>
void SetRangeEnd(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    RyStringRef text = *static_cast<const RyStringRef *>(value);
    // 354 is shared with the compositor settings' empty values: both are values that cannot be
    // taken as the number the property needs.
    if (!ScrollbarOf(target).SetRangeEnd(Start, text))
        context.Throw(kRyExecErrorCompositorValueEmpty, RyValueOf(text));
}

void GetShowValue(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<bool *>(r_value) = ScrollbarOf(target).ShowsValue();
}

void SetShowValue(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    ScrollbarOf(target).SetShowValue(*static_cast<const bool *>(value));
}

// The type in a row must match the pointer its functions cast to: uint32_t for an enum, double,
// bool, or RyStringRef for a string. Nothing checks this, since the values pass as void pointers.
// Orientation has a null setter, which leaves it without a way to be written.
constexpr RyPropertyInfo kScrollbarRows[] = {
    RyPropertyRow(kRyPropertyStyle, kRyPropertyTypeEnum, &kStyleEnum, GetStyle, SetStyle),
    RyPropertyRow(kRyPropertyThumbSize, kRyPropertyTypeDouble, nullptr, GetThumbSize, SetThumbSize),
    RyPropertyRow(kRyPropertyThumbPosition, kRyPropertyTypeDouble, nullptr, GetThumbPosition,
                  SetThumbPosition),
    RyPropertyRow(kRyPropertyLineIncrement, kRyPropertyTypeDouble, nullptr, GetLineIncrement,
                  SetLineIncrement),
    RyPropertyRow(kRyPropertyPageIncrement, kRyPropertyTypeDouble, nullptr, GetPageIncrement,
                  SetPageIncrement),
    RyPropertyRow(kRyPropertyOrientation, kRyPropertyTypeEnum, &kOrientationEnum, GetOrientation,
                  nullptr),
    RyPropertyRow(kRyPropertyNumberFormat, kRyPropertyTypeString, nullptr, GetNumberFormat,
                  SetNumberFormat),
    RyPropertyRow(kRyPropertyStartValue, kRyPropertyTypeString, nullptr, GetRangeEnd<true>,
                  SetRangeEnd<true>),
    RyPropertyRow(kRyPropertyEndValue, kRyPropertyTypeString, nullptr, GetRangeEnd<false>,
                  SetRangeEnd<false>),
    RyPropertyRow(kRyPropertyShowValue, kRyPropertyTypeBool, nullptr, GetShowValue, SetShowValue),
};

// Built from the same rows that the table below receives; the two must stay in step, or an index
// entry would lead to the wrong row.
constexpr auto kScrollbarIndex = RyPropertyIndexMake<kRyControlPropertyTable.index_count>(
    kScrollbarRows, kRyControlPropertyTable);
constexpr RyPropertyTable kScrollbarTable = RyPropertyTableMake(kScrollbarRows, kScrollbarIndex);

} // namespace

// The table is a constant shared by all scrollbars, so the pointer stays valid for the life of the
// program.
const RyPropertyTable *RyScrollbar::GetPropertyTable() const
{
    return &kScrollbarTable;
}
