// How far a paragraph's lines are set in from the field's text area, and how wide they are,
// from its attributes and its field's settings.
#include <algorithm>
#include <cmath>

#include "controls/field/line.h"
#include "controls/field/paragraph.h"

namespace
{

// The field's left margin less this is the padding grid columns get.
constexpr int32_t kGridMarginLoss = 3;

// Pins a coordinate to the 16-bit range instead of letting it wrap: 40000 becomes 32767, not a
// negative position.
int16_t Clamp16(int64_t value)
{
    return int16_t(std::clamp<int64_t>(value, -32768, 32767));
}

// A negative extent becomes 0, as when indents and borders exceed the width they are taken from.
uint16_t ClampSize(int64_t value)
{
    return uint16_t(std::clamp<int64_t>(value, 0, 65535));
}

// The shift of content as wide as d in room c by the alignment.
int32_t AlignShift(uint32_t alignment, int32_t room)
{
    // The room is negative when the content is wider than its place, and the shift then goes left.
    // Division truncates towards zero, so centring in -7 gives -3.
    switch (alignment)
    {
    case kRyTabAlignCenter:
        return room / 2;
    case kRyTabAlignRight:
        return room;
    default:
        return 0;
    }
}

} // namespace

// The paragraphs form a ring, so being first means being its head. Without a host or a head, a
// paragraph counts as first when it stands alone.
bool RyParagraph::IsFirstOfField() const
{
    const RyParagraphField *host = Host();
    const RyParagraph *head = host != nullptr ? host->GetParagraphListHead() : nullptr;
    return head != nullptr ? head == this : IsAlone();
}

bool RyParagraph::IsLastOfField() const
{
    const RyParagraphField *host = Host();
    const RyParagraph *head = host != nullptr ? host->GetParagraphListHead() : nullptr;
    return head != nullptr ? Next() == head : IsAlone();
}

// The first paragraph must be ruled out before Prev() is used, since in the ring its predecessor
// is the last paragraph.
bool RyParagraph::SharesTopBorder() const
{
    if (GetSpaceAbove() != 0 || IsFirstOfField()) return false;
    const auto *previous = static_cast<const RyParagraph *>(Prev());
    if (previous->GetSpaceBelow() != 0 || previous->GetBorderWidth() != GetBorderWidth())
        return false;
    return previous->GetHGrid();
}

// Not an exact mirror of SharesTopBorder: here the next paragraph's own horizontal grid counts,
// and the field's grid prevents sharing.
bool RyParagraph::SharesBottomBorder() const
{
    if (GetSpaceBelow() != 0 || IsLastOfField()) return false;
    const RyParagraph *next = GetNext();
    if (next->GetSpaceAbove() != 0 || next->GetBorderWidth() != GetBorderWidth() ||
        !next->GetHGrid())
        return false;
    const RyParagraphField *host = Host();
    return host == nullptr || !host->GetParagraphHGrid();
}

// With a horizontal grid, a shared edge takes 1 pixel and an unshared one at least 1. Fixed line
// height drops these forced pixels: a border of 0 stays 0, and a shared edge takes none.
uint8_t RyParagraph::GetTopBorderWidth() const
{
    uint8_t width = uint8_t(GetBorderWidth());
    if (!GetHGrid()) return width;
    const RyParagraphField *host = Host();
    bool fixed = host != nullptr && host->GetParagraphFixedLineHeight();
    if (SharesTopBorder()) return fixed ? 0 : 1;
    return width > 1 || fixed ? width : 1;
}

// A shared edge takes nothing here because the paragraph below accounts for it. Two joined
// paragraphs with borders of 3 thus get 0 + 1 pixels between them, not 6.
uint8_t RyParagraph::GetBottomBorderWidth() const
{
    uint8_t width = uint8_t(GetBorderWidth());
    if (!GetHGrid()) return width;
    if (SharesBottomBorder()) return 0;
    const RyParagraphField *host = Host();
    bool fixed = host != nullptr && host->GetParagraphFixedLineHeight();
    return width > 1 || fixed ? width : 1;
}

// Must stay the same sum as in GetBoxes, since DrawSelectionRect uses it to reach from the first
// line up to the paragraph's top.
int32_t RyParagraph::GetTopSpace() const
{
    return int32_t(GetSpaceAbove() + GetPadding() + GetTopBorderWidth());
}

int32_t RyParagraph::GetBottomSpace() const
{
    return int32_t(GetSpaceBelow() + GetPadding() + GetBottomBorderWidth());
}

// The offset is measured from the content box's left edge. A null line asks for the indent without
// any alignment.
int32_t RyParagraph::GetLineOffset(int32_t available, const RyLine *line) const
{
    bool list = GetListStyle() != kRyListStyleNone;
    bool vgrid = GetVGrid();
    int32_t offset = 0;
    if (list)
    {
        offset = GetListFirstIndent();
        available -= offset;
    }
    else if (!vgrid)
    {
        int32_t first_indent = GetFirstIndent();
        bool first = line == GetLines();
        if (first_indent < 0 && !first)
        {
            // A negative first indent already moved the whole box left in GetLeftOffset, so the
            // later lines are pushed back in. With -20 and 200 available, they start at 20 and
            // have 180.
            offset = -first_indent;
            available += first_indent;
        }
        else if (first_indent > 0 && first)
        {
            offset = first_indent;
            available -= first_indent;
        }
    }
    if (line == nullptr) return offset;
    // Wrapped lines carry their own alignment offset. Unwrapped ones, and grid rows outside lists,
    // are aligned below from their width, and a line too wide for its room is not shifted.
    if ((list || !vgrid) && !GetDontWrap()) return offset + line->GetAlignmentOffset();
    int32_t width = line->GetWidth();
    if (width < available) offset += AlignShift((GetTextAlign() >> 9) & 3, available - width);
    return offset;
}

// Both boxes come from one set of sums in 64 bits and are clamped at the end. The left and right
// offsets include border and layout padding, which the border box adds back. Space above and below
// stays outside both boxes. The result is the height that borders and padding take.
int32_t RyParagraph::GetBoxes(int32_t x, int32_t y, int32_t available, int32_t minimum,
                              int32_t height, RyRectangle &r_border, RyRectangle &r_content)
{
    int32_t left = GetLeftOffset(), right = GetRightOffset();
    int32_t pad = int32_t(GetPadding()), border = int32_t(GetBorderWidth());
    int32_t lp = GetLayoutPadding();
    int32_t top_border = GetTopBorderWidth(), bottom_border = GetBottomBorderWidth();
    int32_t above = int32_t(GetSpaceAbove()) + pad + top_border;
    int32_t below = int32_t(GetSpaceBelow()) + pad + bottom_border;
    int64_t content_x = int64_t(x) + left;
    int64_t content_y = int64_t(y) + above;
    int64_t content_width = int64_t(std::max(available, minimum)) - right - left;
    int64_t content_height = int64_t(height) - above - below;
    int64_t border_x = content_x - border - lp;
    int64_t border_y = content_y - pad - top_border;
    int64_t border_width = content_width + 2 * border + 2 * lp;
    int64_t border_height = content_height + top_border + bottom_border + 2 * pad;
    if (minimum > available)
    {
        // Content wider than the room spreads by its alignment: 140 in 100 moves left by 20 when
        // centred and by 40 when right-aligned.
        int32_t shift = AlignShift((GetTextAlign() >> 9) & 3, available - minimum);
        content_x += shift;
        border_x += shift;
    }
    r_content = {Clamp16(content_x), Clamp16(content_y), ClampSize(content_width),
                 ClampSize(content_height)};
    r_border = {Clamp16(border_x), Clamp16(border_y), ClampSize(border_width),
                ClampSize(border_height)};
    return top_border + bottom_border + 2 * pad;
}

// The height is passed as 0 because just the horizontal parts are used. Without a host the text
// area counts as 1 wide.
void RyParagraph::GetContentSpan(int32_t &r_x, int32_t &r_width)
{
    const RyParagraphField *host = Host();
    int32_t text = host != nullptr ? host->GetParagraphTextWidth() : 1;
    RyRectangle border{}, content{};
    (void)GetBoxes(0, 0, text, GetWidth(), 0, border, content);
    r_x = content.x;
    r_width = content.width;
}

int32_t RyParagraph::GetLineX(const RyLine *line)
{
    int32_t x = 0, width = 0;
    GetContentSpan(x, width);
    return x + GetLineOffset(width, line);
}

// Stays zero for wrapping paragraphs without a vertical grid. The offset can be negative when the
// paragraph is wider than the text area.
void RyParagraph::GetUnwrappedAlignmentOffset(int32_t &r_offset, int32_t &r_width)
{
    r_width = GetWidth();
    r_offset = 0;
    if (!GetVGrid() && !GetDontWrap()) return;
    const RyParagraphField *host = Host();
    int32_t text = host != nullptr ? host->GetParagraphTextWidth() : 1;
    r_offset = AlignShift((GetTextAlign() >> 9) & 3, text - r_width);
}

void RyParagraph::ApplyGridRowWidth(RyRectangle &x_content, RyRectangle &x_border)
{
    int32_t row = GetGridRowWidth();
    if (row == 0) return;
    // The shift needs the content's old width, and so does the border's new one below, so the
    // content width is replaced last. With content 200, border 204 and a row of 120, the border
    // becomes 124.
    int32_t shift = GetLineOffset(x_content.width, GetLines());
    x_content.x = Clamp16(int64_t(x_content.x) + shift);
    x_border.x = Clamp16(int64_t(x_border.x) + shift);
    x_border.width = ClampSize(int64_t(x_border.width) + row - x_content.width);
    x_content.width = ClampSize(row);
}

// The paragraph's own padding wins, then its own vertical grid, which means none. Otherwise a
// field-wide grid gives the margin less 3: 8 gives 5, and 2 gives 0.
int32_t RyParagraph::GetLayoutPadding() const
{
    if (Has(kRyParagraphPadding)) return m_attributes->padding;
    if (Has(kRyParagraphVGrid)) return 0;
    const RyParagraphField *host = Host();
    if (host == nullptr || !host->GetParagraphVGrid()) return 0;
    return std::max(host->GetParagraphLeftMargin() - kGridMarginLoss, 0);
}

int32_t RyParagraph::GetLeftOffset() const
{
    int32_t indent;
    if (GetListStyle() != kRyListStyleNone)
    {
        // An explicit first indent replaces the indent by depth, and just its negative part
        // counts. Without one, an indent of 30 at depth 2 gives 60.
        indent = Has(kRyParagraphFirstIndent) ? std::min<int32_t>(m_attributes->first_indent, 0)
                                              : GetListIndent() * int32_t(GetListDepth());
        indent += GetLeftIndent();
    }
    else
        indent = GetLeftIndent() + std::min(GetFirstIndent(), 0);
    return indent + int32_t(GetBorderWidth()) + GetLayoutPadding();
}

int32_t RyParagraph::GetRightOffset() const
{
    return GetRightIndent() + int32_t(GetBorderWidth()) + GetLayoutPadding();
}

// Both widths start from the room between the offsets. With a text width of 300, a left indent of
// 40, a first indent of -20 and no border or padding, the left offset is 20, so the first line
// gets 280 and the others 260.
void RyParagraph::GetLineWidths(int32_t &r_others, int32_t &r_first) const
{
    const RyParagraphField *host = Host();
    int32_t text = host != nullptr ? host->GetParagraphTextWidth() : 1;
    int32_t room = text - GetRightOffset() - GetLeftOffset();
    if (GetListStyle() != kRyListStyleNone)
        r_first = r_others = room - GetListFirstIndent();
    else
    {
        int32_t first_indent = GetFirstIndent();
        r_first = room - std::max(first_indent, 0);
        r_others = room + std::min(first_indent, 0);
    }
    // At least 1, so indents wider than the field never produce an empty or negative line width.
    r_first = std::max(r_first, 1);
    r_others = std::max(r_others, 1);
}

// A last tab stop given twice marks where the grid ends. Stops 50, 120, 120 give a row of 119; any
// other ending gives 0, meaning no fixed width.
int32_t RyParagraph::GetGridRowWidth() const
{
    if (GetListStyle() != kRyListStyleNone || !GetVGrid()) return 0;
    uint16_t count = 0;
    const uint16_t *stops = GetTabStops(count);
    if (count < 2 || stops[count - 1] != stops[count - 2]) return 0;
    return int32_t(stops[count - 1]) - 1;
}
