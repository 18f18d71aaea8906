// An edit inside one line of a wrapped paragraph that leaves every line break where it was
// redraws that line alone. Lines are broken from the paragraph's start on, so when the
// edited line still starts where it did, the lines above it are unchanged; when it still
// ends where it did, shifted by what the edit added, so are the lines below it.
#include "controls/field/field.h"
#include "controls/field/line.h"
#include "controls/field/paragraph.h"

namespace
{

RyLine *NextLine(RyLine *line)
{
    return static_cast<RyLine *>(line->Next());
}

} // namespace

bool RyField::FindEditedLine(RyParagraph &paragraph, uint32_t from, uint32_t to,
                             uint64_t paragraph_start, uint32_t record_id, EditedLine &r_line)
{
    RyLine *first = paragraph.GetLines();
    if (first == nullptr || paragraph.NeedsLayout()) return false;
    uint32_t length = paragraph.GetLength();
    r_line = {};
    r_line.paragraph_length = length;
    bool found = false;
    for (RyLine *line = first;; line = NextLine(line))
    {
        uint32_t start = 0, count = 0;
        line->GetRange(start, count);
        bool last = line->Next() == first;
        if (!found && start <= from && (from < start + count || (last && from == length)))
        {
            found = true;
            r_line.start = start;
            r_line.length = count;
            r_line.height = RyParagraph::GetLineHeight(*line, m_line_height);
        }
        else if (!found)
            r_line.ordinal++;
        r_line.count++;
        if (last) break;
    }
    if (!found || to > r_line.start + r_line.length) return false;
    // The old caret or selection is drawn again only where the line is.
    if (m_selection_part != record_id) return true;
    uint64_t line_start = paragraph_start + r_line.start;
    uint64_t line_end = line_start + r_line.length;
    return m_selection_start >= line_start && m_selection_end <= line_end;
}

bool RyField::RedrawEditedLine(RyParagraph *target, const EditedLine &edited)
{
    RyLine *first = target->GetLines();
    if (first == nullptr) return false;
    int64_t grown = int64_t(target->GetLength()) - edited.paragraph_length;
    int64_t offset = target->GetTopSpace();
    uint32_t ordinal = 0, count = 0;
    bool same = false;
    for (RyLine *line = first;; line = NextLine(line))
    {
        if (ordinal < edited.ordinal)
        {
            offset += RyParagraph::GetLineHeight(*line, m_line_height);
            ordinal++;
        }
        else if (ordinal == edited.ordinal && count == edited.ordinal)
        {
            uint32_t start = 0, length = 0;
            line->GetRange(start, length);
            same = start == edited.start && int64_t(length) == edited.length + grown &&
                   RyParagraph::GetLineHeight(*line, m_line_height) == edited.height;
        }
        count++;
        if (line->Next() == first) break;
    }
    if (!same || count != edited.count) return false;
    RedrawParagraphBand(target, offset, edited.height);
    return true;
}
