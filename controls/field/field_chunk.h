// Text properties of a range of a field's characters: one walk that reads a property over the
// runs the range covers (a value where they agree, "mixed" where they do not) and one that
// changes it, cutting the runs at the range's edges. A change lays out and redraws what it
// touched: the whole field once at the end for the properties that move text about; for the
// others the touched paragraphs are marked for layout at their next use and redrawn, and the
// field takes their new measures (its height, scroll and bars) when it next needs them.
#pragma once

#include <cstdint>
#include <optional>

#include "controls/field/block.h"
#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "script/exec_context.h"

// A range of the part's text located in its paragraphs: the paragraph holding the start, with
// start and end made relative to it (end may lie past it), and its number from 1. A start past
// the text lands at the end of the last paragraph.
struct RyFieldChunkStart
{
    RyParagraph *paragraph = nullptr;
    int64_t start = 0;
    int64_t end = 0;
    uint32_t number = 1;
};
RyFieldChunkStart RyFieldLocateChunk(RyParagraph *first, uint32_t start, uint32_t end);

// What one change of a range's runs lays out and redraws, from Begin to End.
class RyFieldChunkChange
{
  public:
    // The located start of the range; a null paragraph when the part has no text.
    RyFieldChunkStart Begin(bool relayout, RyField &field, uint32_t part_id, uint32_t start,
                            uint32_t end);
    // A paragraph the walk changed: one laid out again in other lines redraws the field; one
    // still needing layout may move what follows it, so the damage reaches the text's bottom;
    // any other is redrawn where it is.
    void NoteParagraph(RyParagraph &paragraph, bool lines_changed = false);
    bool IsRelayouting() const { return m_relayout; }
    void End();

  private:
    int32_t m_h_scroll = 0;
    int32_t m_v_scroll = 0;
    RyRectangle m_dirty{};
    bool m_whole = false;
    bool m_to_bottom = false;
    bool m_visible = false;
    bool m_relayout = false;
    RyField *m_field = nullptr;
};

// The getter walk. Read answers a run's value or none; Same compares two values. In the
// effective form a run without a value agrees with one whose value is the inherited one,
// unless unset_differs (fonts and sizes, where having one is a difference of its own). Zero-
// length runs at a paragraph's start are passed over unless keep_empty.
template <typename T> struct RyFieldRunReading
{
    bool mixed = false;
    std::optional<T> value;
};

template <typename T, typename Read, typename Same>
RyFieldRunReading<T> RyFieldGetRunProperty(RyExecContext &context, RyField &field, uint32_t part_id,
                                           uint32_t start, uint32_t end, Read read, Same same,
                                           bool effective, const std::optional<T> &inherited,
                                           bool unset_differs, bool keep_empty = false)
{
    RyFieldRunReading<T> reading;
    RyParagraph *first = field.GetCardParagraphs(part_id);
    RyFieldChunkStart at = RyFieldLocateChunk(first, start, end);
    if (at.paragraph == nullptr)
    {
        if (effective) reading.value = inherited;
        return reading;
    }
    auto agree = [&](const std::optional<T> &a, const std::optional<T> &b)
    {
        if (a.has_value() && b.has_value()) return same(*a, *b);
        if (!a.has_value() && !b.has_value()) return true;
        if (!effective || unset_differs || !inherited.has_value()) return false;
        return same(a.has_value() ? *a : *b, *inherited);
    };
    RyParagraph *paragraph = at.paragraph;
    int64_t finish = at.end;
    RyBlock *block = paragraph->FindChunkBlockAt(uint32_t(at.start));
    bool started = false;
    std::optional<T> reference;
    while (block != nullptr)
    {
        RyBlock *head = paragraph->GetBlocks();
        if (!keep_empty)
            while (block->GetLength() == 0 && block->GetNext() != head)
                block = block->GetNext();
        std::optional<T> value = read(*block);
        if (context.HasError()) return {};
        if (!started)
            reference = value, started = true;
        else if (!agree(reference, value))
        {
            reading.mixed = true;
            return reading;
        }
        for (RyBlock *next = block->GetNext(); next != head && next->GetStart() < finish;
             next = next->GetNext())
        {
            value = read(*next);
            if (context.HasError()) return {};
            if (!agree(reference, value))
            {
                reading.mixed = true;
                return reading;
            }
        }
        finish -= int64_t(paragraph->GetLength()) + 1;
        paragraph = paragraph->GetNext();
        if (paragraph == first || finish <= 0) break;
        block = paragraph->EnsureBlocks();
    }
    if (reference.has_value())
        reading.value = reference;
    else if (effective)
        reading.value = inherited;
    return reading;
}

// The setter walk: Write changes one run and answers false when it failed (the context's
// status is then at error and the walk stops). With layout_on_split the paragraph needs layout
// only when a run was cut (colours, which draw in place).
template <typename Write>
void RyFieldSetRunProperty(RyExecContext &context, RyField &field, bool relayout, uint32_t part_id,
                           uint32_t start, uint32_t end, Write write, bool layout_on_split = false)
{
    RyFieldChunkChange change;
    RyFieldChunkStart at = change.Begin(relayout, field, part_id, start, end);
    RyParagraph *first = field.GetCardParagraphs(part_id);
    RyParagraph *paragraph = at.paragraph;
    int64_t from = at.start, to = at.end;
    while (paragraph != nullptr && from < int64_t(paragraph->GetLength()) + 1)
    {
        uint32_t limit = uint32_t(std::min<int64_t>(paragraph->GetLength(), to));
        // Only the runs about the range: over the whole paragraph each set of a word would
        // cost as much as the paragraph has runs.
        paragraph->MergeEqualBlocksAround(uint32_t(from), limit);
        RyBlock *block = paragraph->FindChunkBlockAt(uint32_t(from));
        if (block == nullptr) break;
        RyBlock *head = paragraph->GetBlocks();
        bool split = false;
        bool failed = false;
        if (block->GetStart() < from)
        {
            RyBlock *rest = block->Split(uint32_t(from));
            if (rest == nullptr) break;
            block = rest;
            split = true;
        }
        for (;;)
        {
            if (block->GetEnd() > limit && block->GetStart() < limit)
            {
                if (block->Split(limit) == nullptr) break;
                split = true;
            }
            if (block->IsOpen()) block->Close();
            failed = !write(*block);
            if (paragraph->IsOpen()) block->Open(field.GetOpenFont());
            if (failed || block->GetEnd() >= paragraph->GetLength() || block->GetEnd() >= limit ||
                block->GetNext() == head)
                break;
            block = block->GetNext();
        }
        paragraph->NoteChunkBlock(block);
        if (split) paragraph->NoteRunsChanged();
        if (!layout_on_split || split) paragraph->NoteNeedsLayout();
        // The paragraph is laid out when next asked for its lines, once for however many
        // sets come first.
        if (!change.IsRelayouting() && paragraph->IsOpen()) change.NoteParagraph(*paragraph);
        if (failed || context.HasError()) break;
        int64_t length = int64_t(paragraph->GetLength()) + 1;
        to -= length;
        from = std::max<int64_t>(0, from - length);
        paragraph = paragraph->GetNext();
        if (paragraph == first || to <= 0) break;
    }
    change.End();
}
