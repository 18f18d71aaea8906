// Sorting a field's lines moves its paragraphs, so that each line keeps its styles and
// attributes: the sort works out the order from their texts and the field relinks them.
#include <memory>
#include <new>

#include "controls/field/field.h"
#include "controls/field/field_offsets.h"
#include "controls/field/paragraph.h"
#include "script/property_ids.h"
#include "stack/card/data.h"
#include "stack/core/engine_lists.h"

bool RyField::CopyLineTexts(uint32_t part_id, uint32_t from, uint32_t to, RyStringRef *&r_texts,
                            uint32_t &r_count)
{
    r_texts = nullptr;
    r_count = 0;
    RyParagraph *first = Paragraphs(part_id);
    if (first == nullptr || to < from) return false;
    RyFieldLocated at = RyFieldLocate(first, from);
    if (at.index != 0 || at.start != from) return false;
    // The paragraphs that start at or before the range's end, each ending inside it.
    uint32_t count = 0;
    uint64_t start = from;
    for (RyParagraph *paragraph = at.paragraph;; paragraph = paragraph->GetNext())
    {
        uint64_t end = start + paragraph->GetLength();
        if (end > to) return false;
        count++;
        if (paragraph->GetNext() == first || end + 1 > to) break;
        start = end + 1;
    }
    auto *texts = new (std::nothrow) RyStringRef[count];
    if (texts == nullptr) return false;
    RyParagraph *paragraph = at.paragraph;
    for (uint32_t i = 0; i < count; i++, paragraph = paragraph->GetNext())
        texts[i] = RyValueRetain(paragraph->GetText());
    r_texts = texts;
    r_count = count;
    return true;
}

bool RyField::ReorderParagraphs(uint32_t part_id, uint32_t from, const uint32_t *order,
                                uint32_t count)
{
    if (count == 0) return true;
    RyCardData *record = TextRecord(part_id, false);
    RyParagraph *first = Paragraphs(part_id);
    if (record == nullptr || first == nullptr) return false;
    RyFieldLocated at = RyFieldLocate(first, from);
    if (at.index != 0 || at.start != from) return false;
    std::unique_ptr<RyDListNode *[]> taken(new (std::nothrow) RyDListNode *[count]);
    std::unique_ptr<bool[]> seen(new (std::nothrow) bool[count]());
    if (taken == nullptr || seen == nullptr) return false;
    RyParagraph *paragraph = at.paragraph;
    for (uint32_t i = 0; i < count; i++)
    {
        if (i != 0 && paragraph == first) return false;
        taken[i] = paragraph;
        paragraph = paragraph->GetNext();
    }
    // Every paragraph once, or the order is not one of them.
    for (uint32_t i = 0; i < count; i++)
    {
        if (order[i] >= count || seen[order[i]]) return false;
        seen[order[i]] = true;
    }
    bool was_head = at.paragraph == first;
    RyDListNode::ReorderRun(taken.get(), order, count);
    RyDListNode *head = was_head ? taken[order[0]] : first;
    record->SetParagraphs(head);

    if (RyUndo != nullptr && RyUndo->FirstObject() == this) RyUndo->FreeAll();
    uint32_t id = TextId(part_id);
    if (m_found_part == id) ClearFound();
    if (m_selection_part == id) m_selection_start = m_selection_end = 0;
    if (id == TextId(0)) Relayout(false);
    RedrawAll();
    NoteEdited(kRyPropertyText);
    return true;
}
