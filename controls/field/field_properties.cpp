// The field table over the control table: the laid-out size of the text, the two scroll
// offsets and the two built-in scrollbars, the layout flags (each laying the text out again, with
// reflow where the lines' widths change) and the width of the built-in scrollbars.
#include "controls/field/field.h"
#include "objects/properties/property_table.h"
#include "script/exec_context.h"
#include "stack/control/properties.h"

namespace
{

RyField &FieldOf(const RyPropertyTarget &target)
{
    return *static_cast<RyField *>(target.object);
}

template <bool Width>
void GetFormatted(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    RyField &field = FieldOf(target);
    uint32_t size = Width ? field.GetFormattedWidth() : field.GetFormattedHeight(0);
    *static_cast<int32_t *>(r_value) = int32_t(size);
}

template <bool Horizontal>
void GetScroll(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    RyField &field = FieldOf(target);
    *static_cast<int32_t *>(r_value) = Horizontal ? field.GetHScroll() : field.GetVScroll();
}

template <bool Horizontal>
void SetScroll(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    RyField &field = FieldOf(target);
    int32_t offset = *static_cast<const int32_t *>(value);
    RyExecStatus status = Horizontal ? field.SetHScroll(offset) : field.SetVScroll(offset);
    if (status == kRyExecStatusError) context.SetStatus(kRyExecStatusError);
}

template <uint32_t Flag>
void GetFlag(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<bool *>(r_value) = (FieldOf(target).GetFlags() & Flag) != 0;
}

// Wrapping and the line height change the lines; the grid and base lines only what is drawn.
template <uint32_t Flag>
void SetFlag(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyField &field = FieldOf(target);
    bool set = *static_cast<const bool *>(value);
    // A list never wraps.
    if (Flag == kRyFieldFlagDontWrap && (field.GetFlags() & kRyFieldFlagListBehavior) != 0)
        set = true;
    if (((field.GetFlags() & Flag) != 0) == set) return;
    field.SetFlag(set, Flag);
    if (Flag == kRyFieldFlagDontWrap || Flag == kRyFieldFlagFixedLineHeight)
        field.Relayout(Flag == kRyFieldFlagDontWrap);
    field.RedrawAll();
}

template <bool Horizontal>
void GetScrollbar(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    RyField &field = FieldOf(target);
    *static_cast<bool *>(r_value) =
        (Horizontal ? field.GetHScrollbar() : field.GetVScrollbar()) != nullptr;
}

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

void SetScrollbarWidth(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    FieldOf(target).SetScrollbarWidth(*static_cast<const uint16_t *>(value));
}

constexpr RyPropertyInfo kFieldRows[] = {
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
    RyPropertyRow(kRyPropertyHGrid, kRyPropertyTypeBool, nullptr, GetFlag<kRyFieldFlagHGrid>,
                  SetFlag<kRyFieldFlagHGrid>),
    RyPropertyRow(kRyPropertyVGrid, kRyPropertyTypeBool, nullptr, GetFlag<kRyFieldFlagVGrid>,
                  SetFlag<kRyFieldFlagVGrid>),
};

constexpr auto kFieldIndex =
    RyPropertyIndexMake<kRyControlPropertyTable.index_count>(kFieldRows, kRyControlPropertyTable);
constexpr RyPropertyTable kFieldTable = RyPropertyTableMake(kFieldRows, kFieldIndex);

} // namespace

const RyPropertyTable *RyField::GetPropertyTable() const
{
    return &kFieldTable;
}

void RyField::SetScrollbarWidth(uint16_t width)
{
    if (width == m_scrollbar_width) return;
    m_scrollbar_width = width;
    LayoutScrollbars();
    Relayout(false);
    RedrawAll();
}
