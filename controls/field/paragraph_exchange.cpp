// A paragraph's attributes as the exchange record the text formats pass around.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

#include "controls/field/paragraph.h"
#include "foundation/values/error.h"

namespace
{

// Attribute presence bits and where the record keeps them.
struct Presence
{
    // One row ties an attribute flag to a presence byte and the bit inside it. The byte is a
    // member pointer, so SetParagraphStyle can test any row with `style.*each.byte & each.bit`.
    uint32_t attribute;
    uint8_t RyParagraphStyle::*byte;
    uint8_t bit;
};

// This table drives the way from record to flags in SetParagraphStyle. The way back goes through
// PresenceOf, so a new attribute needs a row here and a matching shift there, or the static_assert
// below stops the build.
constexpr Presence kPresence[] = {
    {kRyParagraphTextAlign, &RyParagraphStyle::present_a, 0x1},
    {kRyParagraphListStyle, &RyParagraphStyle::present_a, 0x2},
    {kRyParagraphFirstIndent, &RyParagraphStyle::present_a, 0x4},
    {kRyParagraphLeftIndent, &RyParagraphStyle::present_a, 0x8},
    {kRyParagraphRightIndent, &RyParagraphStyle::present_a, 0x10},
    {kRyParagraphSpaceAbove, &RyParagraphStyle::present_a, 0x20},
    {kRyParagraphSpaceBelow, &RyParagraphStyle::present_a, 0x40},
    {kRyParagraphTabStops, &RyParagraphStyle::present_a, 0x80},
    {kRyParagraphTabAlign, &RyParagraphStyle::present_b, 0x1},
    {kRyParagraphBackgroundColor, &RyParagraphStyle::present_b, 0x2},
    {kRyParagraphBorderWidth, &RyParagraphStyle::present_b, 0x4},
    {kRyParagraphListIndent, &RyParagraphStyle::present_b, 0x8},
    {kRyParagraphHGrid, &RyParagraphStyle::present_b, 0x10},
    {kRyParagraphVGrid, &RyParagraphStyle::present_b, 0x20},
    {kRyParagraphBorderColor, &RyParagraphStyle::present_b, 0x40},
    {kRyParagraphDontWrap, &RyParagraphStyle::present_b, 0x80},
    {kRyParagraphPadding, &RyParagraphStyle::present_c, 0x1},
    {kRyParagraphMetadata, &RyParagraphStyle::present_c, 0x2},
    {kRyParagraphListIndex, &RyParagraphStyle::present_c, 0x4},
};

// The three presence bytes of a flags word, gathered by shifts rather than by a pass over the
// table, which the paragraph of every list item of an export asks for; the table checks them.
struct PresenceBytes
{
    uint8_t a, b, c;
};

// Flag bits 0 to 7 are byte a as they stand. Bits 8 to 14 move down to bits 1 to 7 of b, and bit
// 19 fills its bit 0. Bit 15 becomes bit 0 of c, and bits 17 and 18 become its bits 1 and 2. With
// flags 0x80100, b is 0x02 | 0x01 = 0x03 while a and c stay 0.
constexpr PresenceBytes PresenceOf(uint32_t flags)
{
    return {uint8_t(flags & 0xFF), uint8_t(((flags >> 7) & 0xFE) | ((flags >> 19) & 0x1)),
            uint8_t(((flags >> 15) & 0x1) | ((flags >> 16) & 0x6))};
}

constexpr bool PresenceAgreesWithTable()
{
    uint32_t listed = 0;
    for (const Presence &each : kPresence)
    {
        PresenceBytes bytes = PresenceOf(each.attribute);
        // Gives the row's bit for the byte the row names and 0 for the other two, so a flag that
        // spills into a second byte fails the check as well.
        auto bit_in = [&each](uint8_t RyParagraphStyle::*byte)
        { return each.byte == byte ? each.bit : 0; };
        if (bytes.a != bit_in(&RyParagraphStyle::present_a) ||
            bytes.b != bit_in(&RyParagraphStyle::present_b) ||
            bytes.c != bit_in(&RyParagraphStyle::present_c))
            return false;
        listed |= each.attribute;
    }
    // The complement holds the flag bits that no row lists. They must give three zero bytes,
    // otherwise an unrelated flag would be exported as a present attribute.
    PresenceBytes rest = PresenceOf(~listed);
    return rest.a == 0 && rest.b == 0 && rest.c == 0;
}
static_assert(PresenceAgreesWithTable());

// These switches are copied unchanged in both directions. The hidden switch is left out because
// each direction handles it by itself.
constexpr uint8_t kGridSwitches =
    kRyParagraphSwitchVGrid | kRyParagraphSwitchHGrid | kRyParagraphSwitchDontWrap;

} // namespace

// The tab stops, tab alignments and metadata in the record are plain pointers into what the
// paragraph owns. Nothing is copied, so the record can be read only as long as those attributes
// live.
void RyParagraph::GetParagraphStyle(RyParagraphStyle &r_style) const
{
    // Blanking the record first means that a paragraph without attributes returns it with no
    // presence bits and null pointers.
    r_style = {};
    const RyParagraphAttributes *a = m_attributes.get();
    if (a == nullptr) return;
    PresenceBytes present = PresenceOf(a->flags);
    r_style.present_a = present.a;
    r_style.present_b = present.b;
    r_style.present_c = present.c;
    r_style.packed = (a->flags & kRyParagraphPackedMask) >> kRyParagraphPackedShift;
    r_style.switches = a->switches & kGridSwitches;
    if (IsHidden()) r_style.switches |= kRyParagraphSwitchHidden;
    r_style.border_width = a->border_width;
    r_style.padding = a->padding;
    // The list indent is the size of the first indent without its sign: -18 gives 18. The widening
    // to 32 bits lets -32768 become 32768, which the limit then brings to 32767 so that it fits
    // int16_t.
    r_style.list_indent = int16_t(std::min(std::abs(int32_t(a->first_indent)), 0x7FFF));
    r_style.first_indent = a->first_indent;
    r_style.left_indent = a->left_indent;
    r_style.right_indent = a->right_indent;
    r_style.space_above = a->space_above;
    r_style.space_below = a->space_below;
    r_style.tab_stop_count = a->tab_stop_count;
    r_style.tab_stops = a->tab_stops.get();
    r_style.tab_alignment_count = a->tab_alignment_count;
    r_style.tab_alignments = a->tab_alignments.get();
    r_style.background_color = a->background_color;
    r_style.border_color = a->border_color;
    r_style.metadata = a->metadata.get();
    r_style.list_index = uint16_t(a->list_index);
}

// Replaces the paragraph's attributes as a whole. The new set is built in `made` and handed to
// m_attributes near the end, so an early return on failure frees it and never leaves a half-filled
// set in place.
bool RyParagraph::SetParagraphStyle(const RyParagraphStyle &style)
{
    ClearAttributes();
    // Presence bits or the hidden switch are what make a record count. One that carries just grid
    // switches or packed values ends here with success and sets nothing.
    bool any = (style.present_a | style.present_b | style.present_c) != 0 ||
               (style.switches & kRyParagraphSwitchHidden) != 0;
    if (!any) return true;
    std::unique_ptr<RyParagraphAttributes> made(new (std::nothrow) RyParagraphAttributes);
    if (made == nullptr) return RyErrorThrowOutOfMemory();
    RyParagraphAttributes &a = *made;
    // The reverse of PresenceOf, row by row. A presence bit that has no row is ignored.
    for (const Presence &each : kPresence)
        if ((style.*each.byte & each.bit) != 0) a.flags |= each.attribute;
    // The packed values belong to the alignment and list style that are present.
    uint32_t packed = 0;
    // Alignment takes the low two packed bits and list style the eight above them. A packed value
    // of 0x3FF with just the alignment present is stored as 0x3.
    if ((a.flags & kRyParagraphTextAlign) != 0) packed |= style.packed & 0x3;
    if ((a.flags & kRyParagraphListStyle) != 0) packed |= style.packed & 0x3FC;
    a.flags |= packed << kRyParagraphPackedShift;
    a.switches = style.switches & kGridSwitches;
    if ((style.switches & kRyParagraphSwitchHidden) != 0)
    {
        // Hidden has no row in the table, so the loop above cannot set it; it is written to both
        // the flags and the switches.
        a.flags |= kRyParagraphHidden;
        a.switches |= kRyParagraphSwitchHidden;
    }
    a.border_width = style.border_width;
    a.padding = style.padding;
    // The list indent and the first indent share one field; a first indent, when there is
    // one, is what it holds.
    a.first_indent = (a.flags & kRyParagraphFirstIndent) != 0  ? style.first_indent
                     : (a.flags & kRyParagraphListIndent) != 0 ? style.list_indent
                                                               : 0;
    a.left_indent = style.left_indent;
    a.right_indent = style.right_indent;
    a.space_above = style.space_above;
    a.space_below = style.space_below;
    // The stops are copied, so the paragraph does not depend on the caller's array. A present bit
    // with a count of 0 loses its flag, which keeps the flag from standing without an array; the
    // alignments below follow the same rule.
    if ((a.flags & kRyParagraphTabStops) != 0 && style.tab_stop_count != 0)
    {
        a.tab_stops.reset(new (std::nothrow) uint16_t[style.tab_stop_count]);
        if (a.tab_stops == nullptr) return RyErrorThrowOutOfMemory();
        std::copy_n(style.tab_stops, style.tab_stop_count, a.tab_stops.get());
        a.tab_stop_count = style.tab_stop_count;
    }
    else
        a.flags &= ~uint32_t(kRyParagraphTabStops);
    if ((a.flags & kRyParagraphTabAlign) != 0 && style.tab_alignment_count != 0)
    {
        a.tab_alignments.reset(new (std::nothrow) uint32_t[style.tab_alignment_count]);
        if (a.tab_alignments == nullptr) return RyErrorThrowOutOfMemory();
        std::copy_n(style.tab_alignments, style.tab_alignment_count, a.tab_alignments.get());
        a.tab_alignment_count = style.tab_alignment_count;
    }
    else
        a.flags &= ~uint32_t(kRyParagraphTabAlign);
    a.background_color = style.background_color;
    a.border_color = style.border_color;
    if ((a.flags & kRyParagraphMetadata) != 0 && style.metadata != nullptr)
    {
        RyValueRef unique = nullptr;
        if (!RyValueInter(RyValueOf(style.metadata), unique)) return false;
        a.metadata.reset(RyValueAs<RyString>(unique));
    }
    else
        a.flags &= ~uint32_t(kRyParagraphMetadata);
    // An index of 0 becomes 1. The upper limit lets GetParagraphStyle narrow the value to 16 bits
    // without loss.
    if ((a.flags & kRyParagraphListIndex) != 0)
        a.list_index = std::clamp<uint32_t>(style.list_index, 1, 65535);
    m_attributes = std::move(made);
    // Comes last because the steps above may have taken back the one flag that was set, as with a
    // record whose sole attribute is tab stops with a count of 0.
    DropEmptyAttributes();
    return true;
}
