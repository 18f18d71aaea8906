// The shown text cut into pages of the content's height, line by line: a line that does not
// fit on what is left of a page starts the next one, and a line too tall for an empty page
// makes a page of the rest of its paragraph, the next paragraph starting a page of its own.
#include <algorithm>

#include "controls/field/field.h"
#include "controls/field/line.h"

std::vector<RyField::Page> RyField::GetPages()
{
    std::vector<Page> pages;
    RyParagraph *first = GetOpenCount() != 0 ? Paragraphs(0) : nullptr;
    if (first == nullptr) return pages;
    const int64_t page_height = GetContentHeight();
    int32_t fixed = GetFixedLineHeight();
    // The page being filled: its used height, the offset it starts at and whether anything
    // was placed on it.
    int64_t used = 0;
    uint64_t page_start = 0;
    bool placed = false;
    uint32_t paragraph_count = 0;
    auto end_page = [&](uint64_t next_start)
    {
        pages.push_back({used, page_start, next_start});
        used = 0;
        page_start = next_start;
        placed = false;
    };
    uint64_t offset = 0;
    RyParagraph *paragraph = first;
    do
    {
        paragraph_count++;
        paragraph->LayoutIfNeeded(false, false);
        RyLine *lines = paragraph->IsHidden() ? nullptr : paragraph->GetLines();
        uint32_t count = lines != nullptr ? paragraph->GetLineCount() : 0;
        RyLine *line = lines;
        for (uint32_t i = 0; i < count; i++, line = static_cast<RyLine *>(line->Next()))
        {
            int64_t height = RyParagraph::GetLineHeight(*line, fixed);
            if (i == 0) height += paragraph->GetTopSpace();
            if (i + 1 == count) height += paragraph->GetBottomSpace();
            uint32_t start = 0, length = 0;
            line->GetRange(start, length);
            if (used + height > page_height && placed) end_page(offset + start);
            if (used + height <= page_height)
            {
                used += height;
                placed = true;
                continue;
            }
            // Too tall for an empty page: the rest of the paragraph is a page of its own.
            used = i == 0 ? paragraph->GetTopSpace() : 0;
            for (; i < count; i++, line = static_cast<RyLine *>(line->Next()))
                used += RyParagraph::GetLineHeight(*line, fixed);
            used += paragraph->GetBottomSpace();
            placed = true;
            end_page(offset + paragraph->GetLength() + 1);
            break;
        }
        offset += paragraph->GetLength() + 1;
        paragraph = paragraph->GetNext();
    } while (paragraph != first);
    uint64_t length = offset - 1;
    if (placed)
    {
        // The last page counts what it holds, or the whole page for a single paragraph.
        if (paragraph_count == 1) used = std::max(used, page_height);
        end_page(length);
    }
    // Each page ends where the next begins, the last at the text's end.
    for (Page &page : pages)
        page.end = std::min(page.end, length);
    return pages;
}
