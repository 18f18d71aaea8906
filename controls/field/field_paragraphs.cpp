// What a field's paragraphs ask of it: its own paragraph settings, answered from its members.
#include "controls/field/field.h"
#include "objects/appearance/font_cache.h"
#include "stack/core/stack.h"

namespace
{

// Covers bits 9 and 10 of the field's flags.
constexpr uint32_t kAlignMask = 0x600;
// The stop of a field that is not open, or whose space measures nothing.
constexpr int32_t kClosedTabStop = 64;

} // namespace

// The two alignment bits are answered in place, not shifted down, so the result is 0, 0x200, 0x400
// or 0x600 and compares only with values held at that position.
uint32_t RyField::GetParagraphTextAlign() const
{
    return GetFlags() & kAlignMask;
}

bool RyField::GetParagraphHGrid() const
{
    return (GetFlags() & kRyFieldFlagHGrid) != 0;
}

bool RyField::GetParagraphVGrid() const
{
    return (GetFlags() & kRyFieldFlagVGrid) != 0;
}

bool RyField::GetParagraphDontWrap() const
{
    return (GetFlags() & kRyFieldFlagDontWrap) != 0;
}

// The answer holds at least one stop and points into the field's own members, so the caller must
// not free it.
const uint16_t *RyField::GetParagraphTabStops(uint16_t &r_count) const
{
    if (m_tab_stop_count != 0)
    {
        r_count = m_tab_stop_count;
        return m_tab_stops.get();
    }
    // Kept in a member because the caller gets its address, which a local would not outlive. Each
    // call without set stops measures it again.
    m_default_tab_stop = uint16_t(GetParagraphEightSpaces());
    r_count = 1;
    return &m_default_tab_stop;
}

// There is no default here: the count may be 0, so test it before reading through the pointer.
const uint8_t *RyField::GetParagraphTabAlignments(uint16_t &r_count) const
{
    r_count = m_tab_alignment_count;
    return m_tab_alignments.get();
}

int32_t RyField::GetParagraphEightSpaces() const
{
    RyFont *font = GetOpenFont();
    if (font == nullptr) return kClosedTabStop;
    RyGAffineTransform transform = {1, 0, 0, 1, 0, 0};
    if (auto *stack = dynamic_cast<RyStack *>(const_cast<RyField *>(this)->GetStack()))
        transform = stack->GetDeviceTransform();
    RyOwned<RyString> space;
    if (!RyStringCreateWithCString(" ", space.out())) return kClosedTabStop;
    // One space is rounded before the multiplication, so a space of 5 gives 40.
    int32_t width = 8 * RyFontMeasureTextRounded(font, space, transform);
    return width > 0 ? width : kClosedTabStop;
}

bool RyField::GetParagraphFixedLineHeight() const
{
    return (GetFlags() & kRyFieldFlagFixedLineHeight) != 0;
}

const RyParagraph *RyField::GetParagraphListHead() const
{
    return const_cast<RyField *>(this)->Paragraphs(0);
}
