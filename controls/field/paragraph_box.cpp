// How far a paragraph's lines are set in from the field's text area, and how wide they are,
// from its attributes and its field's settings.
#include <algorithm>

#include "controls/field/paragraph.h"

namespace
{

// The field's left margin less this is the padding grid columns get.
constexpr int32_t kGridMarginLoss = 3;

} // namespace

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
    r_first = std::max(r_first, 1);
    r_others = std::max(r_others, 1);
}

int32_t RyParagraph::GetGridRowWidth() const
{
    if (GetListStyle() != kRyListStyleNone || !GetVGrid()) return 0;
    uint16_t count = 0;
    const uint16_t *stops = GetTabStops(count);
    if (count < 2 || stops[count - 1] != stops[count - 2]) return 0;
    return int32_t(stops[count - 1]) - 1;
}
