// Replacing every occurrence of a text in a field in one pass over its paragraphs. Replacing
// the occurrences one range at a time rebuilt a paragraph and searched the text for each; here
// each paragraph that holds occurrences is rewritten once, as soon as they are known, and the
// field is laid out and marked changed once for them all. Finding and replacing paragraph by
// paragraph walks the text once and keeps no list of every occurrence.
#include "controls/field/card_data_ring.h"
#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "foundation/strings/strings.h"
#include "script/property_ids.h"
#include "stack/core/engine_lists.h"

RyFieldReplaceResult RyField::ReplaceOccurrences(uint32_t part_id, const uint32_t *starts,
                                                 uint32_t count, uint32_t length,
                                                 RyStringRef replacement, bool keep_undo)
{
    RyParagraph *first = Paragraphs(part_id);
    if (count == 0) return RyFieldReplaceResult::kDone;
    if (first == nullptr || length == 0) return RyFieldReplaceResult::kAcrossParagraphs;
    // Every occurrence must lie inside one paragraph, which is checked before anything changes.
    uint64_t paragraph_start = 0;
    uint32_t next = 0;
    for (RyParagraph *paragraph = first; next < count;)
    {
        uint64_t paragraph_end = paragraph_start + paragraph->GetLength();
        for (; next < count && starts[next] < paragraph_end + 1; next++)
            if (starts[next] < paragraph_start || starts[next] + uint64_t(length) > paragraph_end)
                return RyFieldReplaceResult::kAcrossParagraphs;
        paragraph = paragraph->GetNext();
        if (paragraph == first && next < count) return RyFieldReplaceResult::kAcrossParagraphs;
        paragraph_start = paragraph_end + 1;
    }
    // Each paragraph is handed the occurrences in it, counted from its own start.
    paragraph_start = 0;
    next = 0;
    return ReplaceInEachParagraph(
        part_id, length, replacement, keep_undo,
        [&](const RyParagraph &paragraph, std::vector<uint32_t> &r_starts)
        {
            uint64_t paragraph_end = paragraph_start + paragraph.GetLength();
            for (; next < count && starts[next] < paragraph_end + 1; next++)
                r_starts.push_back(uint32_t(starts[next] - paragraph_start));
            paragraph_start = paragraph_end + 1;
            return next < count;
        });
}

RyFieldReplaceResult RyField::ReplaceInEachParagraph(uint32_t part_id, uint32_t length,
                                                     RyStringRef replacement, bool keep_undo,
                                                     const RyFieldOccurrenceFinder &find)
{
    RyParagraph *first = Paragraphs(part_id);
    if (first == nullptr || length == 0) return RyFieldReplaceResult::kDone;
    uint32_t id = TextId(part_id);
    bool shown = id == TextId(0) && GetOpenCount() != 0;
    // Paragraphs still waiting for a layout are counted in the text's measures first.
    if (shown) (void)CountDeferredLayout();
    int64_t delta = int64_t(RyStringGetLength(replacement)) - length;
    // The paragraphs from the first touched to the last, measured as they were, for the
    // layout afterwards; those after the last touched are counted until another is.
    TextMeasures running, replaced;
    RyParagraph *from = nullptr, *to = nullptr;
    uint64_t paragraph_start = 0, replaced_count = 0, last_start = 0;
    RyFieldReplaceResult result = RyFieldReplaceResult::kDone;
    std::vector<uint32_t> starts;
    for (RyParagraph *paragraph = first;;)
    {
        starts.clear();
        bool more = find(*paragraph, starts);
        if (!starts.empty() && from == nullptr)
        {
            if (!keep_undo && RyUndo != nullptr) RyUndo->FreeAll();
            ChangeState(false, kRyFieldStateTextChanged);
            if (m_found_part == id) ClearFound();
            from = paragraph;
        }
        if (shown && from != nullptr)
        {
            TextMeasures own = MeasureParagraphs(paragraph, paragraph, false);
            running.height += own.height;
            running.width = std::max(running.width, own.width);
            running.ascent = std::max(running.ascent, own.ascent);
            running.descent = std::max(running.descent, own.descent);
        }
        uint32_t paragraph_length = paragraph->GetLength();
        if (!starts.empty())
        {
            to = paragraph;
            replaced = running;
            if (!paragraph->ReplaceRanges(starts.data(), uint32_t(starts.size()), length,
                                          replacement))
            {
                // The paragraphs before this one keep their replacements, as one range at a
                // time would have left them.
                result = RyFieldReplaceResult::kNoMemory;
                break;
            }
            replaced_count += starts.size();
            last_start = paragraph_start + starts.back();
        }
        paragraph_start += uint64_t(paragraph_length) + 1;
        paragraph = paragraph->GetNext();
        if (!more || paragraph == first) break;
    }
    if (from == nullptr) return result;
    // Offsets past the replacements have moved: what remembered where a paragraph starts is
    // stale.
    RyDListNode::NoteChange();
    if (result == RyFieldReplaceResult::kDone && m_selection_part == id)
    {
        int64_t caret = int64_t(last_start) + length + int64_t(replaced_count) * delta;
        m_selection_start = m_selection_end = uint32_t(caret);
    }
    if (shown)
    {
        RelayoutReplaced(from, to, replaced);
        RedrawAll();
    }
    NoteEdited(kRyPropertyText);
    return result;
}
