// Replacing every occurrence of a text in a field in one pass over its paragraphs. Replacing
// the occurrences one range at a time rebuilt a paragraph and searched the text for each; here
// each paragraph that holds occurrences is rewritten once, and the field is laid out and marked
// changed once for them all.
#include <vector>

#include "controls/field/card_data_ring.h"
#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "foundation/strings/strings.h"
#include "script/property_ids.h"
#include "stack/core/engine_lists.h"

namespace
{

// A paragraph and the occurrences that lie in it, by their index in the list.
struct Touched
{
    RyParagraph *paragraph;
    uint32_t first;
    uint32_t count;
};

} // namespace

RyFieldReplaceResult RyField::ReplaceOccurrences(uint32_t part_id, const uint32_t *starts,
                                                 uint32_t count, uint32_t length,
                                                 RyStringRef replacement, bool keep_undo)
{
    RyParagraph *first = Paragraphs(part_id);
    if (count == 0) return RyFieldReplaceResult::kDone;
    if (first == nullptr || length == 0) return RyFieldReplaceResult::kAcrossParagraphs;
    // Every occurrence must lie inside one paragraph, which is checked before anything changes.
    std::vector<Touched> touched;
    std::vector<uint32_t> local(starts, starts + count);
    uint64_t paragraph_start = 0;
    uint32_t next = 0;
    for (RyParagraph *paragraph = first; next < count;)
    {
        uint64_t paragraph_end = paragraph_start + paragraph->GetLength();
        Touched here{paragraph, next, 0};
        for (; next < count && starts[next] < paragraph_end + 1; next++)
        {
            if (starts[next] < paragraph_start || starts[next] + uint64_t(length) > paragraph_end)
                return RyFieldReplaceResult::kAcrossParagraphs;
            local[next] = uint32_t(starts[next] - paragraph_start);
            here.count++;
        }
        if (here.count != 0) touched.push_back(here);
        paragraph = paragraph->GetNext();
        if (paragraph == first && next < count) return RyFieldReplaceResult::kAcrossParagraphs;
        paragraph_start = paragraph_end + 1;
    }

    if (!keep_undo && RyUndo != nullptr) RyUndo->FreeAll();
    ChangeState(false, kRyFieldStateTextChanged);
    uint32_t id = TextId(part_id);
    if (m_found_part == id) ClearFound();
    bool shown = id == TextId(0) && GetOpenCount() != 0;
    RyParagraph *from = touched.front().paragraph, *to = touched.back().paragraph;
    TextMeasures replaced = shown ? MeasureParagraphs(from, to, false) : TextMeasures{};
    RyFieldReplaceResult result = RyFieldReplaceResult::kDone;
    for (const Touched &each : touched)
        if (!each.paragraph->ReplaceRanges(local.data() + each.first, each.count, length,
                                           replacement))
        {
            // The paragraphs before this one keep their replacements, as one range at a time
            // would have left them.
            result = RyFieldReplaceResult::kNoMemory;
            break;
        }
    // Offsets past the replacements have moved: what remembered where a paragraph starts is
    // stale.
    RyDListNode::NoteChange();
    if (result == RyFieldReplaceResult::kDone && m_selection_part == id)
    {
        int64_t delta = int64_t(RyStringGetLength(replacement)) - length;
        int64_t caret = int64_t(starts[count - 1]) + length + int64_t(count) * delta;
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
