// A paragraph's own attributes: setters that make the record on first need (and leave the
// paragraph as it was when they cannot), the effective values that fall back on the field's,
// and list numbers and labels.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

#include "controls/field/paragraph.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"

namespace
{

// A paragraph's flags word holds small values beside its flag bits: the alignment in bits 20 and
// 21, the list style in bits 22 to 25 and the list depth in bits 26 to 29. A setter clears the old
// bits before it writes new ones, since an OR alone would mix the two values. The depth is stored
// less one, which is how 16 depths fit a four-bit mask.
enum : uint32_t
{
    kAlignShift = 20,
    kAlignMask = 0x3,
    kStyleShift = 22,
    kStyleMask = 0xF,
    kDepthShift = 26,
    kDepthMask = 0xF,
    kLastDepth = 16,
    kLastListIndex = 65535,
    kLastRoman = 4000,
};

// The flag tells a set value from an absent one, so a stored zero still counts as set. Without a
// value the member goes back to zero and the flag is cleared. Value is deduced from both the
// member and the optional, so their types must match exactly.
template <typename Value>
void Store(RyParagraphAttributes &a, uint32_t flag, Value RyParagraphAttributes::*member,
           std::optional<Value> value)
{
    a.*member = value.value_or(Value{});
    a.flags = value ? a.flags | flag : a.flags & ~flag;
}

} // namespace

// Without unicode every style shares the one code 0x95. With it, a style that is neither disc nor
// circle gets the small square.
char16_t RyListBulletChar(uint32_t style, bool unicode)
{
    if (!unicode) return 0x95;
    return style == kRyListStyleDisc ? 0x2022 : style == kRyListStyleCircle ? 0x25E6 : 0x25AA;
}

// Gives the label with its closing full stop. A style without numbers, such as a bullet, gives an
// empty string, so a caller must draw its bullet another way.
std::string RyListLabelText(uint32_t style, uint32_t number)
{
    switch (style)
    {
    case kRyListStyleDecimal:
        return std::to_string(number) + ".";
    case kRyListStyleLowerLatin:
    case kRyListStyleUpperLatin:
    {
        // Bijective base 26: z, then aa.
        std::string letters;
        // Digits come out last first, so each goes in at the front. Taking one from n makes the
        // letters run from 1 to 26 with no zero: 28 gives 27 % 26 = 1, a b, then n = 27 / 26 = 1,
        // an a, so the label is "ab.". A number of 0 leaves no letters, only the full stop.
        for (uint32_t n = number; n > 0; n = (n - 1) / 26)
            letters.insert(letters.begin(),
                           char((style == kRyListStyleLowerLatin ? 'a' : 'A') + (n - 1) % 26));
        return letters + ".";
    }
    case kRyListStyleLowerRoman:
    case kRyListStyleUpperRoman:
    {
        static const struct
        {
            uint32_t value;
            const char *numeral;
        } kNumerals[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"},
                         {90, "XC"},  {50, "L"},   {40, "XL"}, {10, "X"},   {9, "IX"},
                         {5, "V"},    {4, "IV"},   {1, "I"}};
        std::string roman;
        // Numbers above 4000 are all written as MMMM, which bounds the length of the label and the
        // work of the loop.
        uint32_t n = std::min(number, uint32_t(kLastRoman));
        for (const auto &each : kNumerals)
            for (; n >= each.value; n -= each.value)
                roman += each.numeral;
        if (style == kRyListStyleLowerRoman)
            for (char &c : roman)
                c = char(c - 'A' + 'a');
        return roman + ".";
    }
    default:
        return {};
    }
}

// Returns the record, making it on the first call, or null after raising the out-of-memory error.
// Callers test for null before they change anything. Later calls return the same record, so a
// pointer taken earlier in a setter stays good when that setter calls another one.
RyParagraphAttributes *RyParagraph::OwnAttributes()
{
    if (m_attributes == nullptr)
    {
        m_attributes.reset(new (std::nothrow) RyParagraphAttributes);
        if (m_attributes == nullptr) RyErrorThrowOutOfMemory();
    }
    // Every attribute moves or measures lines.
    if (m_attributes != nullptr) m_needs_layout = true;
    return m_attributes.get();
}

// Makes this paragraph's attributes match the other's. A source without a record removes this
// one's, so every value falls back again.
bool RyParagraph::CopyAttributes(const RyParagraph &other)
{
    if (other.m_attributes == nullptr)
    {
        m_attributes.reset();
        return true;
    }
    // The copy is complete before the old record is let go, so running out of memory leaves the
    // paragraph's attributes as they were.
    std::unique_ptr<RyParagraphAttributes> copy = other.m_attributes->Copy();
    if (copy == nullptr) return RyErrorThrowOutOfMemory();
    m_attributes = std::move(copy);
    return true;
}

// Frees the record once no flag outside the packed bits is set. Packed bits alone do not keep it,
// as the getters read them only when their own flag is set.
void RyParagraph::DropEmptyAttributes()
{
    if (m_attributes != nullptr && (m_attributes->flags & ~kRyParagraphPackedMask) == 0)
        m_attributes.reset();
}

// The alignment arrives as a two-bit value shifted up by 9: 0x400 becomes 2 in the flags, and
// GetTextAlign shifts it back to 0x400. Without a value the flag goes too, and the field's
// alignment applies.
bool RyParagraph::SetTextAlign(std::optional<uint32_t> align)
{
    RyParagraphAttributes *a = OwnAttributes();
    if (a == nullptr) return false;
    a->flags &= ~(kAlignMask << kAlignShift);
    if (align)
        a->flags |= kRyParagraphTextAlign | ((*align >> 9) & kAlignMask) << kAlignShift;
    else
        a->flags &= ~uint32_t(kRyParagraphTextAlign);
    return true;
}

// Only the low four bits of the style are kept. The none style takes the paragraph out of its list
// and clears the depth along with the style.
bool RyParagraph::SetListStyle(std::optional<uint32_t> style)
{
    RyParagraphAttributes *a = OwnAttributes();
    if (a == nullptr) return false;
    uint32_t value = style.value_or(0) & kStyleMask;
    if (value == kRyListStyleNone)
    {
        a->flags &=
            ~(kRyParagraphListStyle | kStyleMask << kStyleShift | kDepthMask << kDepthShift);
        return true;
    }
    // A new list starts at depth 1; a list changing its style keeps its depth.
    if ((a->flags & kRyParagraphListStyle) == 0) a->flags &= ~(kDepthMask << kDepthShift);
    a->flags =
        (a->flags & ~(kStyleMask << kStyleShift)) | kRyParagraphListStyle | value << kStyleShift;
    return true;
}

// Takes depths from 1 to 16 and refuses others without a change; no value at all is accepted and
// changes nothing. A paragraph outside any list becomes a disc item first.
bool RyParagraph::SetListDepth(std::optional<uint32_t> depth)
{
    if (!depth) return true;
    if (*depth < 1 || *depth > kLastDepth) return false;
    if (!Has(kRyParagraphListStyle) && !SetListStyle(kRyListStyleDisc)) return false;
    // The record is sure to exist here: either the list style flag was already set in it, or
    // SetListStyle has just made it.
    m_attributes->flags = (m_attributes->flags & ~(kDepthMask << kDepthShift)) | (*depth - 1)
                                                                                     << kDepthShift;
    return true;
}

// The list indent and the first-line indent share first_indent, and their flags say which meaning
// it has. Giving an indent to a paragraph outside any list also makes it a disc item.
bool RyParagraph::SetListIndent(std::optional<int16_t> indent)
{
    RyParagraphAttributes *a = OwnAttributes();
    if (a == nullptr) return false;
    if (!indent)
    {
        a->flags &= ~uint32_t(kRyParagraphListIndent);
        a->first_indent = 0;
        return true;
    }
    if (!Has(kRyParagraphListStyle) && !SetListStyle(kRyListStyleDisc)) return false;
    a->first_indent = *indent;
    // Clearing the first-indent flag keeps GetFirstIndent from reading the list's value as a
    // first-line indent; it asks the field instead.
    a->flags = (a->flags | kRyParagraphListIndent) & ~uint32_t(kRyParagraphFirstIndent);
    return true;
}

bool RyParagraph::SetFirstIndent(std::optional<int16_t> indent)
{
    RyParagraphAttributes *a = OwnAttributes();
    if (a == nullptr) return false;
    // The list indent shares the field: its bit stays as it is.
    Store(*a, kRyParagraphFirstIndent, &RyParagraphAttributes::first_indent, indent);
    return true;
}

bool RyParagraph::SetLeftIndent(std::optional<int16_t> indent)
{
    RyParagraphAttributes *a = OwnAttributes();
    if (a == nullptr) return false;
    Store(*a, kRyParagraphLeftIndent, &RyParagraphAttributes::left_indent, indent);
    return true;
}

bool RyParagraph::SetRightIndent(std::optional<int16_t> indent)
{
    RyParagraphAttributes *a = OwnAttributes();
    if (a == nullptr) return false;
    Store(*a, kRyParagraphRightIndent, &RyParagraphAttributes::right_indent, indent);
    return true;
}

bool RyParagraph::SetSpaceAbove(std::optional<uint16_t> space)
{
    RyParagraphAttributes *a = OwnAttributes();
    if (a == nullptr) return false;
    Store(*a, kRyParagraphSpaceAbove, &RyParagraphAttributes::space_above, space);
    return true;
}

bool RyParagraph::SetSpaceBelow(std::optional<uint16_t> space)
{
    RyParagraphAttributes *a = OwnAttributes();
    if (a == nullptr) return false;
    Store(*a, kRyParagraphSpaceBelow, &RyParagraphAttributes::space_below, space);
    return true;
}

bool RyParagraph::SetBorderWidth(std::optional<uint8_t> width)
{
    RyParagraphAttributes *a = OwnAttributes();
    if (a == nullptr) return false;
    Store(*a, kRyParagraphBorderWidth, &RyParagraphAttributes::border_width, width);
    return true;
}

bool RyParagraph::SetPadding(std::optional<uint8_t> padding)
{
    RyParagraphAttributes *a = OwnAttributes();
    if (a == nullptr) return false;
    Store(*a, kRyParagraphPadding, &RyParagraphAttributes::padding, padding);
    return true;
}

// A given index is brought into 1 to 65535, so 0 is stored as 1 and 70000 as 65535. Only a missing
// value clears the index and lets GetListNumber count again.
bool RyParagraph::SetListIndex(std::optional<uint32_t> index)
{
    RyParagraphAttributes *a = OwnAttributes();
    if (a == nullptr) return false;
    std::optional<uint32_t> stored;
    if (index) stored = std::clamp(*index, 1u, uint32_t(kLastListIndex));
    Store(*a, kRyParagraphListIndex, &RyParagraphAttributes::list_index, stored);
    return true;
}

// Here 0 means no index and clears it, where SetListIndex would store 1. No clamp is needed, as 16
// bits cannot pass the upper limit.
bool RyParagraph::SetListIndexRaw(uint16_t index)
{
    RyParagraphAttributes *a = OwnAttributes();
    if (a == nullptr) return false;
    std::optional<uint32_t> stored;
    if (index != 0) stored = index;
    Store(*a, kRyParagraphListIndex, &RyParagraphAttributes::list_index, stored);
    return true;
}

// Each byte is widened to 32 bits in the paragraph's own copy, and GetTabAlignment narrows it
// again. The copy is made before the record is touched, so a failed allocation leaves the old
// alignments. A count of 0 clears them, and the array is then not read.
bool RyParagraph::SetTabAlignments(const uint8_t *alignments, uint16_t count)
{
    std::unique_ptr<uint32_t[]> copy;
    if (count != 0)
    {
        copy.reset(new (std::nothrow) uint32_t[count]);
        if (copy == nullptr) return RyErrorThrowOutOfMemory();
        std::copy_n(alignments, count, copy.get());
    }
    RyParagraphAttributes *a = OwnAttributes();
    if (a == nullptr) return false;
    a->tab_alignments = std::move(copy);
    a->tab_alignment_count = count;
    a->flags =
        count != 0 ? a->flags | kRyParagraphTabAlign : a->flags & ~uint32_t(kRyParagraphTabAlign);
    return true;
}

// Null clears the metadata. Any other string goes through RyValueInter first, and the result is
// held in a local until the record is there to take it, so a failure at either step keeps the old
// metadata.
bool RyParagraph::SetMetadata(RyStringRef metadata)
{
    RyOwned<RyString> unique;
    if (metadata != nullptr)
    {
        RyValueRef value = nullptr;
        if (!RyValueInter(RyValueOf(metadata), value)) return false;
        unique.reset(RyValueAs<RyString>(value));
    }
    RyParagraphAttributes *a = OwnAttributes();
    if (a == nullptr) return false;
    a->flags = metadata != nullptr ? a->flags | kRyParagraphMetadata
                                   : a->flags & ~uint32_t(kRyParagraphMetadata);
    a->metadata.reset(unique.take());
    return true;
}

// An empty string is passed on as null, so it clears the attribute and its flag instead of storing
// an empty value.
bool RyParagraph::SetMetadataUnlessEmpty(RyStringRef metadata)
{
    return SetMetadata(metadata != nullptr && RyStringGetLength(metadata) != 0 ? metadata
                                                                               : nullptr);
}

// Answers the shared empty string where nothing is set, so callers never have to handle null from
// here.
RyStringRef RyParagraph::GetMetadata() const
{
    return Has(kRyParagraphMetadata) && m_attributes->metadata != nullptr
               ? m_attributes->metadata.get()
               : kRyEmptyString;
}

// A switch has three states: the flag says whether the paragraph decides, the bit says what it
// decides. False sets the flag and clears the bit, which overrides a field that says true; no
// value clears both and leaves the choice to the field.
bool RyParagraph::SetSwitch(uint32_t flag, uint8_t bit, std::optional<bool> on)
{
    RyParagraphAttributes *a = OwnAttributes();
    if (a == nullptr) return false;
    a->switches = on.value_or(false) ? a->switches | bit : a->switches & ~bit;
    a->flags = on ? a->flags | flag : a->flags & ~flag;
    return true;
}

bool RyParagraph::SetHGrid(std::optional<bool> on)
{
    return SetSwitch(kRyParagraphHGrid, kRyParagraphSwitchHGrid, on);
}

bool RyParagraph::SetVGrid(std::optional<bool> on)
{
    return SetSwitch(kRyParagraphVGrid, kRyParagraphSwitchVGrid, on);
}

bool RyParagraph::SetDontWrap(std::optional<bool> on)
{
    return SetSwitch(kRyParagraphDontWrap, kRyParagraphSwitchDontWrap, on);
}

// False is stored as no value, so showing a paragraph leaves no flag behind to keep the record
// alive. IsHidden has no field value to fall back on, so nothing is lost by it.
bool RyParagraph::SetHidden(bool hidden)
{
    return SetSwitch(kRyParagraphHidden, kRyParagraphSwitchHidden,
                     hidden ? std::optional<bool>(true) : std::nullopt);
}

// Takes over an array of finished positions. A count of 0 drops the array and the flag, so
// GetTabStops answers with the field's stops again.
bool RyParagraph::StoreTabStops(std::unique_ptr<uint16_t[]> stops, uint16_t count)
{
    RyParagraphAttributes *a = OwnAttributes();
    if (a == nullptr) return false;
    a->tab_stops = count != 0 ? std::move(stops) : nullptr;
    a->tab_stop_count = count;
    a->flags =
        count != 0 ? a->flags | kRyParagraphTabStops : a->flags & ~uint32_t(kRyParagraphTabStops);
    return true;
}

// Turns a mixed list of positions and distances into positions: 100, 50, 200 gives 100, then 150
// because 50 is below 100, then 200. Any value or result above 65535 refuses the whole list, and
// the stops already set stay, since the new ones are stored only at the end.
bool RyParagraph::SetTabStops(const uint32_t *values, uint16_t count)
{
    std::unique_ptr<uint16_t[]> stops(new (std::nothrow) uint16_t[count != 0 ? count : 1]);
    if (stops == nullptr) return RyErrorThrowOutOfMemory();
    uint32_t previous = 0;
    for (uint16_t i = 0; i < count; i++)
    {
        // With both terms held to 16 bits, the sum below cannot wrap before it is checked.
        if (values[i] > 0xFFFF) return false;
        // A value below the position before is a distance from it.
        uint32_t position = i != 0 && values[i] < previous ? previous + values[i] : values[i];
        if (position > 0xFFFF) return false;
        stops[i] = uint16_t(position);
        previous = position;
    }
    return StoreTabStops(std::move(stops), count);
}

// Every value is a width added to the stop before it: 50, 50, 80 gives stops at 50, 100 and 180.
bool RyParagraph::SetTabWidths(const uint32_t *values, uint16_t count)
{
    std::unique_ptr<uint16_t[]> stops(new (std::nothrow) uint16_t[count != 0 ? count : 1]);
    if (stops == nullptr) return RyErrorThrowOutOfMemory();
    uint32_t position = 0;
    for (uint16_t i = 0; i < count; i++)
    {
        position += values[i];
        // The width is tested as well as the sum, because a huge width could wrap the 32-bit sum
        // back to a small position. The sum up to here is at most 65535, so a width that passes
        // cannot wrap it.
        if (values[i] > 0xFFFF || position > 0xFFFF) return false;
        stops[i] = uint16_t(position);
    }
    return StoreTabStops(std::move(stops), count);
}

uint32_t RyParagraph::GetTextAlign() const
{
    if (Has(kRyParagraphTextAlign)) return Packed(kAlignShift, kAlignMask) << 9;
    const RyParagraphField *host = Host();
    return host != nullptr ? host->GetParagraphTextAlign() : 0;
}

uint32_t RyParagraph::GetListStyle() const
{
    return Has(kRyParagraphListStyle) ? Packed(kStyleShift, kStyleMask) : 0;
}

uint32_t RyParagraph::GetListDepth() const
{
    return Has(kRyParagraphListStyle) ? Packed(kDepthShift, kDepthMask) : 0;
}

// The sign is dropped, as a negative value is still a distance here; widening to 32 bits first
// lets even -32768 be negated. Without a value of its own the paragraph uses the field's width of
// eight spaces, or 64 when it has no field.
int32_t RyParagraph::GetListIndent() const
{
    if (Has(kRyParagraphListIndent)) return std::abs(int32_t(m_attributes->first_indent));
    const RyParagraphField *host = Host();
    return host != nullptr ? host->GetParagraphEightSpaces() : 64;
}

// A first-line indent, when set, replaces the list indent here. Only a negative one gives room:
// -20 answers 20, while 20 answers 0.
int32_t RyParagraph::GetListFirstIndent() const
{
    if (!Has(kRyParagraphFirstIndent)) return GetListIndent();
    return m_attributes->first_indent < 0 ? -int32_t(m_attributes->first_indent) : 0;
}

// Text in grid columns has no first-line indent, whatever the paragraph or the field says. The
// stored value stays and applies again once the grid is off.
int32_t RyParagraph::GetFirstIndent() const
{
    if (GetVGrid()) return 0;
    if (Has(kRyParagraphFirstIndent)) return m_attributes->first_indent;
    const RyParagraphField *host = Host();
    return host != nullptr ? host->GetParagraphFirstIndent() : 0;
}

// Like the right indent, spaces, border width and padding below, this has no field value behind
// it: unset means 0.
int32_t RyParagraph::GetLeftIndent() const
{
    return Has(kRyParagraphLeftIndent) ? m_attributes->left_indent : 0;
}

int32_t RyParagraph::GetRightIndent() const
{
    return Has(kRyParagraphRightIndent) ? m_attributes->right_indent : 0;
}

uint32_t RyParagraph::GetSpaceAbove() const
{
    return Has(kRyParagraphSpaceAbove) ? m_attributes->space_above : 0;
}

uint32_t RyParagraph::GetSpaceBelow() const
{
    return Has(kRyParagraphSpaceBelow) ? m_attributes->space_below : 0;
}

uint32_t RyParagraph::GetBorderWidth() const
{
    return Has(kRyParagraphBorderWidth) ? m_attributes->border_width : 0;
}

uint32_t RyParagraph::GetPadding() const
{
    return Has(kRyParagraphPadding) ? m_attributes->padding : 0;
}

bool RyParagraph::HasListIndex() const
{
    return Has(kRyParagraphListIndex);
}

uint32_t RyParagraph::GetListIndex() const
{
    return HasListIndex() ? m_attributes->list_index : 0;
}

// The array belongs to the paragraph or to the field, so the pointer must not be kept across a
// change of the stops. With neither, the count is 0 and the result null.
const uint16_t *RyParagraph::GetTabStops(uint16_t &r_count) const
{
    if (Has(kRyParagraphTabStops))
    {
        r_count = m_attributes->tab_stop_count;
        return m_attributes->tab_stops.get();
    }
    const RyParagraphField *host = Host();
    if (host != nullptr) return host->GetParagraphTabStops(r_count);
    r_count = 0;
    return nullptr;
}

// Tabs past the end of the list take its last alignment: with three alignments, index 5 reads the
// third. The paragraph's own list goes before the field's, and no value comes back when both are
// empty.
std::optional<uint8_t> RyParagraph::GetTabAlignment(uint32_t index) const
{
    if (Has(kRyParagraphTabAlign) && m_attributes->tab_alignment_count != 0)
        return uint8_t(
            m_attributes
                ->tab_alignments[std::min(index, uint32_t(m_attributes->tab_alignment_count - 1))]);
    const RyParagraphField *host = Host();
    uint16_t count = 0;
    const uint8_t *alignments = host != nullptr ? host->GetParagraphTabAlignments(count) : nullptr;
    // Without a field the count is still 0, so this test also keeps the null pointer from being
    // read.
    if (count == 0) return std::nullopt;
    return alignments[std::min(index, uint32_t(count - 1))];
}

bool RyParagraph::IsRightToLeft() const
{
    const RyParagraphField *host = Host();
    return host != nullptr && host->GetParagraphTextDirection() == 1;
}

bool RyParagraph::GetHGrid() const
{
    if (Has(kRyParagraphHGrid)) return (m_attributes->switches & kRyParagraphSwitchHGrid) != 0;
    const RyParagraphField *host = Host();
    return host != nullptr && host->GetParagraphHGrid();
}

// The list test comes before the paragraph's own switch, so a switch set on a list item is kept
// but has no effect until the item leaves its list.
bool RyParagraph::GetVGrid() const
{
    // A list never lays its text out in grid columns.
    if (GetListStyle() != kRyListStyleNone) return false;
    if (Has(kRyParagraphVGrid)) return (m_attributes->switches & kRyParagraphSwitchVGrid) != 0;
    const RyParagraphField *host = Host();
    return host != nullptr && host->GetParagraphVGrid();
}

bool RyParagraph::GetDontWrap() const
{
    // Grid columns rule out wrapping even where the paragraph's own switch asks for it, so this
    // must come before that switch is read.
    if (GetVGrid()) return true;
    if (Has(kRyParagraphDontWrap))
        return (m_attributes->switches & kRyParagraphSwitchDontWrap) != 0;
    const RyParagraphField *host = Host();
    return host != nullptr && host->GetParagraphDontWrap();
}

bool RyParagraph::IsHidden() const
{
    return Has(kRyParagraphHidden) && (m_attributes->switches & kRyParagraphSwitchHidden) != 0;
}

// Counts back through the paragraphs before this one until the list ends or an item carries its
// own index. The walk stops at the given paragraph, which is not counted, or on coming round to
// this one again, so it ends in a ring of paragraphs too.
uint32_t RyParagraph::GetListNumber(const RyParagraph *stop) const
{
    if (HasListIndex()) return GetListIndex();
    uint32_t style = GetListStyle(), depth = GetListDepth();
    uint32_t number = 1;
    auto previous = [](const RyParagraph *paragraph)
    { return static_cast<const RyParagraph *>(paragraph->Prev()); };
    for (const RyParagraph *before = previous(this); before != stop && before != this;
         before = previous(before))
    {
        uint32_t other_style = before->GetListStyle(), other_depth = before->GetListDepth();
        if (other_style == kRyListStyleNone) break;
        // Deeper items, and skipped ones at the same depth, do not count.
        if (other_depth > depth || (other_depth == depth && other_style == kRyListStyleSkip))
            continue;
        // A shallower item, or another style at the same depth, means this item's list began after
        // it.
        if (other_depth < depth || other_style != style) break;
        // An explicit index restarts the count from there: with an item set to 5, a plain one and
        // then this one, number is 2 on reaching the first, and 2 + 5 gives 7.
        if (before->HasListIndex()) return number + before->GetListIndex();
        number++;
    }
    return number;
}

std::string RyParagraph::GetListLabel(const RyParagraph *stop) const
{
    return RyListLabelText(GetListStyle(), GetListNumber(stop));
}

std::optional<uint32_t> RyParagraph::GetBackgroundColor() const
{
    if (!Has(kRyParagraphBackgroundColor)) return std::nullopt;
    return m_attributes->background_color;
}

std::optional<uint32_t> RyParagraph::GetBorderColor() const
{
    if (!Has(kRyParagraphBorderColor)) return std::nullopt;
    return m_attributes->border_color;
}

// The top byte is always forced to FF, so 0x112233 is stored, and read back, as 0xFF112233. The
// flag, not the value, tells whether a colour is set, and border colours work the same way.
bool RyParagraph::SetBackgroundColor(std::optional<uint32_t> color)
{
    RyParagraphAttributes *a = OwnAttributes();
    if (a == nullptr) return false;
    a->background_color = color ? 0xFF000000u | *color : 0;
    a->flags = color ? a->flags | kRyParagraphBackgroundColor
                     : a->flags & ~uint32_t(kRyParagraphBackgroundColor);
    return true;
}

bool RyParagraph::SetBorderColor(std::optional<uint32_t> color)
{
    RyParagraphAttributes *a = OwnAttributes();
    if (a == nullptr) return false;
    a->border_color = color ? 0xFF000000u | *color : 0;
    a->flags =
        color ? a->flags | kRyParagraphBorderColor : a->flags & ~uint32_t(kRyParagraphBorderColor);
    return true;
}
