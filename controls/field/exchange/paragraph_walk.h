// The paragraphs of a range and the pieces of equally styled text in them, as the HTML and RTF
// writers visit them: a loop over the paragraphs and their runs that calls the writer's own
// members, which the compiler puts in place, rather than a callback per piece through the
// general export walk. It visits what that walk reports with paragraph styles and run styles.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/field_export.h"
#include "controls/field/field_offsets.h"
#include "controls/field/paragraph.h"
#include "foundation/strings/strings.h"

class RyField;

// Whether two paragraphs' attribute records give the same paragraph style: the same values,
// and the same tab lists and metadata by identity. List items and other styled paragraphs
// mostly repeat a record met a paragraph or two before, whose style is then taken again.
inline bool RyExchangeSameParagraphRecord(const RyParagraphAttributes &a,
                                          const RyParagraphAttributes &b)
{
    return a.flags == b.flags && a.switches == b.switches && a.border_width == b.border_width &&
           a.padding == b.padding && a.first_indent == b.first_indent &&
           a.left_indent == b.left_indent && a.right_indent == b.right_indent &&
           a.space_above == b.space_above && a.space_below == b.space_below &&
           a.tab_stop_count == b.tab_stop_count && a.tab_stops == b.tab_stops &&
           a.list_index == b.list_index && a.background_color == b.background_color &&
           a.border_color == b.border_color && a.metadata == b.metadata &&
           a.tab_alignment_count == b.tab_alignment_count && a.tab_alignments == b.tab_alignments;
}
// A member the comparison above leaves out would make paragraphs that differ in it alike.
static_assert(sizeof(RyParagraphAttributes) == 72, "every member of the record is compared");

// A paragraph as the writer's BeginParagraph and EndParagraph see it.
struct RyExchangeParagraph
{
    RyParagraph *paragraph = nullptr;
    // In the effective form its attributes over the field's; else its own, whose members hold
    // a value only where its presence bits say so (the hidden switch always). The defaults alone
    // (the field's, or none) when it has no attributes of its own.
    const RyParagraphStyle *style = nullptr;
    bool has_style = false;
    bool is_first = false;
    bool is_last = false;
    // Its number in its list, with numbers; 0 for none or when the range starts inside it.
    int32_t list_number = 0;
};

// Visits [start, end) of the list whose head is first: x_writer.BeginParagraph(paragraph),
// x_writer.Piece(run, text, unicode, start, length) for each piece (run null for text without
// runs) and x_writer.EndParagraph(paragraph). A range that is empty inside a paragraph without
// attributes visits nothing.
template <typename Writer>
void RyExchangeWalk(const RyField &field, bool effective, bool numbers, RyParagraph *first,
                    uint32_t start, uint32_t end, Writer &x_writer)
{
    if (first == nullptr) return;
    // The items before the range count, and so does one the range starts inside.
    RyFieldExportRange range(first, start, end, numbers);
    if (range.IsEmpty()) return;
    RyFieldLocated &at = range.at;
    uint64_t &remaining = range.remaining;
    uint32_t &index = range.index;
    RyFieldListNumbering &numbering = range.numbering;

    RyParagraphStyle defaults;
    std::vector<uint32_t> default_alignments;
    if (effective) RyFieldEffectiveParagraphStyle(field, defaults, default_alignments);

    // The styles of the last two records read, the older replaced: list items of two kinds
    // often take turns. Each record lives for the whole walk.
    struct ReadStyle
    {
        const RyParagraphAttributes *from = nullptr;
        RyParagraphStyle own, overlaid;
    } read[2];
    size_t older = 0;
    RyExchangeParagraph visit;
    visit.is_first = true;
    for (RyParagraph *paragraph = at.paragraph;;)
    {
        RyStringRef text = paragraph->GetText();
        uint32_t length = RyStringGetLength(text);
        visit.paragraph = paragraph;
        visit.is_last = remaining <= length || paragraph->GetNext() == first;
        if (numbers)
        {
            int32_t number = numbering.Step(*paragraph);
            visit.list_number = index == 0 ? number : 0;
        }
        visit.has_style = paragraph->HasAttributes();
        visit.style = &defaults;
        if (visit.has_style)
        {
            const RyParagraphAttributes *record = paragraph->GetAttributes();
            ReadStyle *style = &read[older ^ 1];
            if (style->from == nullptr || !RyExchangeSameParagraphRecord(*record, *style->from))
            {
                style = &read[older];
                if (style->from == nullptr || !RyExchangeSameParagraphRecord(*record, *style->from))
                {
                    paragraph->GetParagraphStyle(style->own);
                    if (effective)
                    {
                        style->overlaid = defaults;
                        RyFieldOverlayParagraphStyle(style->overlaid, style->own);
                    }
                    style->from = record;
                }
                older ^= 1;
            }
            visit.style = effective ? &style->overlaid : &style->own;
        }
        x_writer.BeginParagraph(visit);
        uint32_t limit = uint32_t(std::min<uint64_t>(remaining, length));
        if (length != 0)
        {
            bool unicode = !RyStringIsNative(text);
            const RyBlock *head = paragraph->GetBlocks();
            const RyBlock *block = head;
            for (uint32_t piece = index; piece < limit;)
            {
                uint32_t piece_end = limit;
                const RyBlock *run = RyFieldNextPiece(head, block, piece, limit, true, piece_end);
                piece_end = std::min(piece_end, limit);
                x_writer.Piece(run, text, unicode, piece, piece_end - piece);
                piece = piece_end;
                // The piece's last run ends where the piece does or before: the next piece
                // starts after it.
                if (block != nullptr) block = RyFieldNextBlock(head, block);
            }
        }
        x_writer.EndParagraph(visit);
        if (visit.is_last) return;
        remaining -= uint64_t(length) + 1;
        index = 0;
        visit.is_first = false;
        paragraph = paragraph->GetNext();
    }
}
