// The walk every text form of a field is written by: the paragraphs of a range with their
// attributes over the defaults and their list numbers, the text in pieces of one style cut at
// the laid-out lines when asked, each reported to the form's callback.
#include "controls/field/field_export.h"

#include <algorithm>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/field.h"
#include "controls/field/field_offsets.h"
#include "controls/field/line.h"
#include "foundation/strings/strings.h"

namespace
{

// In laid-out text this character, standing last on a line, is reported as a line break instead of
// as text.
constexpr char16_t kVerticalTab = 11;

} // namespace

// Must see the paragraphs in ring order, as the answer rests on the state left by those before.
// Only the styles are cleared when a list closes; the counters keep old values until a differing
// style resets them.
int32_t RyFieldListNumbering::StepAttributed(const RyParagraph &paragraph)
{
    uint32_t style = paragraph.GetListStyle();
    if (style == kRyListStyleNone)
    {
        if (open) std::fill(std::begin(styles), std::end(styles), 0);
        open = false;
        return 0;
    }
    // Depths of 15 and more share the last slot, which keeps the index inside both arrays.
    uint32_t depth = std::min<uint32_t>(paragraph.GetListDepth(), kDepths - 1);
    // An item ends the lists nested deeper than itself, so a later sublist there starts again,
    // while the lists at its own depth and above it stay countable.
    if (open) std::fill(std::begin(styles) + depth + 1, std::end(styles), 0);
    open = false;
    // An item in a style that isn't numbered gets 0 but leaves the style at its depth alone: a
    // decimal 1, such an item and another decimal at the same depth give 1, 0, 2.
    if (style < kRyListStyleDecimal || style > kRyListStyleUpperRoman) return 0;
    // A change of style at one depth restarts the count: after decimal 1 and 2, a first upper
    // roman item is 1 again.
    if (styles[depth] != style)
    {
        counters[depth] = 0;
        styles[depth] = style;
    }
    // A paragraph's own index replaces the counter, and the items after it count on from there: an
    // index of 5 makes the next one 6.
    counters[depth] =
        paragraph.HasListIndex() ? int32_t(paragraph.GetListIndex()) : counters[depth] + 1;
    open = true;
    return counters[depth];
}

// Each bit of the three presence bytes guards one attribute, or a pair that belongs together;
// where it is clear, the base value stays.
void RyFieldOverlayParagraphStyle(RyParagraphStyle &x_base, const RyParagraphStyle &own)
{
    auto a = [&](uint8_t bit) { return (own.present_a & bit) != 0; };
    auto b = [&](uint8_t bit) { return (own.present_b & bit) != 0; };
    auto c = [&](uint8_t bit) { return (own.present_c & bit) != 0; };
    auto take_switch = [&](uint8_t bit)
    { x_base.switches = uint8_t((x_base.switches & ~bit) | (own.switches & bit)); };
    // The low two bits of packed are the alignment and the rest has a presence bit of its own.
    // With a base of 0x2 and an own value of 0xD, bit 0x2 alone gives 0xE: the base's alignment,
    // the paragraph's other bits.
    if (a(0x1)) x_base.packed = (x_base.packed & ~0x3u) | (own.packed & 0x3);
    if (a(0x2)) x_base.packed = (x_base.packed & 0x3) | (own.packed & ~0x3u);
    if (a(0x4)) x_base.first_indent = own.first_indent;
    if (a(0x8)) x_base.left_indent = own.left_indent;
    if (a(0x10)) x_base.right_indent = own.right_indent;
    if (a(0x20)) x_base.space_above = own.space_above;
    if (a(0x40)) x_base.space_below = own.space_below;
    if (a(0x80))
    {
        x_base.tab_stop_count = own.tab_stop_count;
        x_base.tab_stops = own.tab_stops;
    }
    if (b(0x1))
    {
        // Count and array change together, since a count left from the base could run past the end
        // of the paragraph's array.
        x_base.tab_alignment_count = own.tab_alignment_count;
        x_base.tab_alignments = own.tab_alignments;
    }
    if (b(0x2)) x_base.background_color = own.background_color;
    if (b(0x4)) x_base.border_width = own.border_width;
    if (b(0x8)) x_base.list_indent = own.list_indent;
    if (b(0x10)) take_switch(kRyParagraphSwitchHGrid);
    if (b(0x20)) take_switch(kRyParagraphSwitchVGrid);
    if (b(0x40)) x_base.border_color = own.border_color;
    if (b(0x80)) take_switch(kRyParagraphSwitchDontWrap);
    if (c(0x1)) x_base.padding = own.padding;
    if (c(0x2)) x_base.metadata = own.metadata;
    if (c(0x4)) x_base.list_index = own.list_index;
    // Hidden is taken without asking a presence bit, so a paragraph whose switch is clear also
    // clears it in the base.
    take_switch(kRyParagraphSwitchHidden);
    x_base.present_a |= own.present_a;
    x_base.present_b |= own.present_b;
    x_base.present_c |= own.present_c;
}

// The style points into r_alignments, so the vector must outlive it and stay unchanged while the
// style or a copy of it is in use.
void RyFieldEffectiveParagraphStyle(const RyField &field, RyParagraphStyle &r_style,
                                    std::vector<uint32_t> &r_alignments)
{
    r_style = {};
    r_style.present_a = 0x1 | 0x4;
    r_style.present_b = 0x10 | 0x20 | 0x80;
    // The field keeps its alignment two bits wide from bit 9 up: 0x400 becomes 2.
    r_style.packed = (field.GetParagraphTextAlign() >> 9) & 0x3;
    if (field.GetParagraphHGrid()) r_style.switches |= kRyParagraphSwitchHGrid;
    if (field.GetParagraphVGrid()) r_style.switches |= kRyParagraphSwitchVGrid;
    if (field.GetParagraphDontWrap()) r_style.switches |= kRyParagraphSwitchDontWrap;
    r_style.first_indent = field.GetFirstIndent();
    if (field.GetTabStopCount() != 0)
    {
        r_style.present_a |= 0x80;
        r_style.tab_stop_count = field.GetTabStopCount();
        r_style.tab_stops = field.GetTabStops();
    }
    if (field.GetTabAlignmentCount() != 0)
    {
        r_alignments.assign(field.GetTabAlignments(),
                            field.GetTabAlignments() + field.GetTabAlignmentCount());
        r_style.present_b |= 0x1;
        r_style.tab_alignment_count = field.GetTabAlignmentCount();
        r_style.tab_alignments = r_alignments.data();
    }
}

namespace
{

// The end of the line that holds the index, where lines are laid out; else none.
uint32_t LineEnd(RyParagraph &paragraph, uint32_t index)
{
    // UINT32_MAX lies beyond the piece end it is compared with, so the caller leaves the piece
    // uncut.
    if (!paragraph.IsOpen()) return UINT32_MAX;
    RyLine *line = paragraph.LineAtIndex(index);
    if (line == nullptr) return UINT32_MAX;
    uint32_t start = 0, length = 0;
    line->GetRange(start, length);
    return start + length;
}

// The pieces of [start, limit) of a non-empty paragraph.
bool WalkPieces(RyParagraph &paragraph, uint32_t flags, uint32_t start, uint32_t limit,
                RyFieldExportData &x_data, RyFieldExportCallback callback, void *context)
{
    bool lines = (flags & kRyFieldExportLineBreaks) != 0;
    // Laying the paragraph out joins and cuts its runs: done before any is held, not when the
    // first line end is asked for.
    if (lines && paragraph.IsOpen() && !paragraph.IsHidden())
        (void)paragraph.LayoutIfNeeded(false, false);
    RyStringRef text = paragraph.GetText();
    RyFieldExportEvent event =
        RyStringIsNative(text) ? kRyFieldExportNativeText : kRyFieldExportUnicodeText;
    const RyBlock *head = paragraph.GetBlocks();
    const RyBlock *block = head;
    bool styles = (flags & kRyFieldExportRunStyles) != 0;
    for (uint32_t at = start; at < limit;)
    {
        uint32_t end = limit;
        const RyBlock *first = RyFieldNextPiece(head, block, at, limit, styles, end);
        bool at_line_end = false;
        if (lines)
        {
            uint32_t line_end = LineEnd(paragraph, at);
            // A line end at or before the current position must not cut: the piece would be empty
            // and the loop would never advance.
            if (line_end > at && line_end <= end)
            {
                end = line_end;
                at_line_end = true;
            }
        }
        // The last run of a piece may reach past the range: a run ending at 10 with a limit of 6
        // is cut to 6.
        end = std::min(end, limit);
        uint32_t length = end - at;
        bool dropped = false;
        if (at_line_end && length != 0 &&
            paragraph.GetCodepointAt(paragraph.PreviousCodepointIndex(end)) == kVerticalTab)
        {
            // The tab leaves the reported length but not the step forward: for "ab" and a vertical
            // tab, the piece has length 2, a line break follows, and the walk goes on at 3.
            length = paragraph.PreviousCodepointIndex(end) - at;
            dropped = true;
        }
        x_data.run = first;
        x_data.has_run_style =
            first != nullptr && (first->GetFlags() & kRyBlockAttributeFlags) != 0;
        x_data.text = text;
        x_data.start = at;
        x_data.length = length;
        if (!callback(context, event, x_data)) return false;
        // A wrapped line that ends just at the limit reports no break, as nothing of this visit
        // follows it; a dropped vertical tab reports one even there, or it would be lost.
        if (at_line_end && (end < limit || dropped) &&
            !callback(context, kRyFieldExportLineBreak, x_data))
            return false;
        at = end;
        // A piece cut at a line end goes on in the same runs.
        block = first;
    }
    return true;
}

} // namespace

RyFieldExportRange::RyFieldExportRange(RyParagraph *first, uint32_t start, uint32_t end,
                                       bool numbers)
    : at(RyFieldLocate(first, start))
{
    // Counted from the paragraph's start, not from the range's. For "abc" and "defg" with the
    // range 5 to 7, the second paragraph starts at 4, so index is 1 and remaining 3, which visits
    // "ef".
    remaining = end > at.start ? uint64_t(end) - at.start : 0;
    index = at.index;
    // An end before the start becomes an empty range at the start; the walk relies on remaining
    // never being less than index.
    if (remaining < index) remaining = index;
    // Stops short of the located paragraph, which the walk steps itself; stepping it here too
    // would count it twice.
    if (numbers)
        for (RyParagraph *before = first; before != at.paragraph; before = before->GetNext())
            (void)numbering.Step(*before);
}

bool RyFieldExportParagraphs(const RyField *field, uint32_t flags, RyParagraph *first,
                             uint32_t start, uint32_t end, RyFieldExportCallback callback,
                             void *context)
{
    if (first == nullptr) return true;
    // The items before the range count, and so does one the range starts inside, which has
    // no number of its own in the walk: what follows it is numbered as in the whole text.
    bool numbers = (flags & kRyFieldExportListNumbers) != 0;
    RyFieldExportRange range(first, start, end, numbers);
    if (range.IsEmpty()) return true;
    RyFieldLocated &at = range.at;
    uint64_t &remaining = range.remaining;
    uint32_t &index = range.index;
    RyFieldListNumbering &numbering = range.numbering;

    RyParagraphStyle defaults;
    // Declared beside the defaults because their tab alignments point into it for the whole walk.
    std::vector<uint32_t> default_alignments;
    if (field != nullptr && (flags & kRyFieldExportEffective) != 0 &&
        (flags & kRyFieldExportParagraphStyles) != 0)
        RyFieldEffectiveParagraphStyle(*field, defaults, default_alignments);

    // One record serves all events and keeps what was last set, so a paragraph's end event still
    // carries the start and length of its last piece.
    RyFieldExportData data;
    data.is_first_paragraph = true;
    for (RyParagraph *paragraph = at.paragraph;;)
    {
        uint32_t length = paragraph->GetLength();
        // The range ends here unless it takes in the paragraph's break. With length 3, remaining 3
        // stops here, while 4 goes on to the next paragraph with nothing left, reporting its begin
        // and end without text. The second test keeps an end beyond the text from going round the
        // ring again.
        data.is_last_paragraph = remaining <= length || paragraph->GetNext() == first;
        if (numbers)
        {
            int32_t number = numbering.Step(*paragraph);
            data.list_number = index == 0 ? number : 0;
        }
        if ((flags & kRyFieldExportParagraphs) != 0)
        {
            if ((flags & kRyFieldExportParagraphStyles) != 0)
            {
                // Starts from the defaults for each paragraph, so that attributes of the one
                // before do not carry over. The flag tells only of the paragraph's own attributes,
                // even when the defaults are filled in.
                data.paragraph_style = defaults;
                data.has_paragraph_style = paragraph->HasAttributes();
                if (data.has_paragraph_style)
                {
                    RyParagraphStyle own;
                    paragraph->GetParagraphStyle(own);
                    RyFieldOverlayParagraphStyle(data.paragraph_style, own);
                }
            }
            data.run = nullptr;
            data.has_run_style = false;
            data.text = paragraph->GetText();
            data.start = index;
            data.length = 0;
            if (!callback(context, kRyFieldExportBeginParagraph, data)) return false;
        }
        uint32_t limit = uint32_t(std::min<uint64_t>(remaining, length));
        if ((flags & kRyFieldExportRuns) != 0 && length != 0 &&
            !WalkPieces(*paragraph, flags, index, limit, data, callback, context))
            return false;
        if ((flags & kRyFieldExportParagraphs) != 0 &&
            !callback(context, kRyFieldExportEndParagraph, data))
            return false;
        if (data.is_last_paragraph) return true;
        // Cannot wrap below zero: remaining is greater than length here, or this paragraph would
        // have been the last.
        remaining -= uint64_t(length) + 1;
        index = 0;
        data.is_first_paragraph = false;
        paragraph = paragraph->GetNext();
    }
}
