// Editing the field's paragraphs in place. A range of the text is replaced by building what it
// becomes beside the text (the head of the paragraph where it starts, the new text or copies of
// other paragraphs, the tail of the paragraph where it ends) and swapping that in, so that the
// styles of everything outside the range stay, and an edit that runs out of memory leaves the
// text as it was. Offsets count every paragraph's length plus one for its break.
#include <algorithm>
#include <new>

#include "controls/field/card_data_ring.h"
#include "controls/field/field.h"
#include "controls/field/field_offsets.h"
#include "controls/field/paragraph.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"
#include "script/property_ids.h"
#include "stack/core/engine_lists.h"

namespace
{

constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kParagraphSeparator = 0x2029;

bool IsParagraphBreak(char16_t unit)
{
    return unit == kLineFeed || unit == kParagraphSeparator;
}

void DeleteRing(RyDListNode *&x_head)
{
    while (x_head != nullptr)
        delete RyDListNode::RemoveFrom(x_head, x_head);
}

// Paragraphs of the text cut at line feeds, or with soft breaks only at two line feeds in a
// row, the single ones becoming spaces; at least one paragraph, null without memory.
RyDListNode *MakeParagraphs(RyStringRef text, bool soft_breaks, RyObject *owner)
{
    RyDListNode *made = nullptr;
    uint32_t length = RyStringGetLength(text);
    for (uint32_t start = 0;;)
    {
        uint32_t end = start;
        while (end < length &&
               (RyStringGetCharAtIndex(text, end) != kLineFeed ||
                (soft_breaks &&
                 (end + 1 >= length || RyStringGetCharAtIndex(text, end + 1) != kLineFeed))))
            end++;
        RyOwned<RyString> piece;
        auto *paragraph = new (std::nothrow) RyParagraph(owner);
        bool copied = paragraph != nullptr &&
                      RyStringMutableCopySubstring(text, {start, end - start}, piece.out());
        for (uint32_t i = 0; copied && soft_breaks && i < end - start; i++)
            if (RyStringGetCharAtIndex(piece, i) == kLineFeed)
            {
                constexpr char16_t kSpace = u' ';
                copied = RyStringReplaceChars(piece, {i, 1}, &kSpace, 1);
            }
        if (!copied)
        {
            delete paragraph;
            DeleteRing(made);
            return nullptr;
        }
        paragraph->SetText(piece);
        RyDListNode::AppendTo(paragraph, made);
        if (end >= length) return made;
        start = end + (soft_breaks ? 2 : 1);
        if (start > length) return made;
    }
}

// The number of offsets of a ring: every paragraph's length and its break.
uint64_t CountOffsets(const RyDListNode *ring)
{
    uint64_t count = 0;
    if (const RyDListNode *node = ring) do
        {
            count += uint64_t(static_cast<const RyParagraph *>(node)->GetLength()) + 1;
            node = node->Next();
        } while (node != ring);
    return count;
}

} // namespace

RyCardData *RyField::TextRecord(uint32_t part_id, bool create)
{
    uint32_t id = TextId(part_id);
    RyCardData *record = RyCardDataFind(m_card_data, id);
    if (record != nullptr || !create) return record;
    record = new (std::nothrow) RyCardData(id);
    if (record != nullptr) RyCardDataAppend(m_card_data, record);
    return record;
}

bool RyField::Splice(uint32_t part_id, uint32_t from, uint32_t to, RyStringRef text,
                     const RyDListNode *inserted, uint32_t mode, uint32_t &r_end)
{
    RyCardData *record = TextRecord(part_id, true);
    RyDListNode *head = record != nullptr ? record->GetParagraphs(this) : nullptr;
    if (head == nullptr) return false;
    auto *first = static_cast<RyParagraph *>(head);
    RyFieldLocated at = LocateNear(first, from);
    RyFieldLocated end = RyFieldLocateFrom(first, at.paragraph, at.start, to < from ? from : to);

    // The paragraph at from, less the range, and the rest of the range's last paragraph after
    // it: the new text goes between the two.
    RyDListNode *built = at.paragraph->Copy(this);
    auto *work = static_cast<RyParagraph *>(built);
    RyParagraph *rest = nullptr;
    bool ok = work != nullptr;
    if (ok && end.paragraph == at.paragraph)
    {
        ok = work->DeleteRange(at.index, end.index, mode);
        if (ok) rest = work->SplitAt(at.index);
    }
    else if (ok)
    {
        ok = work->DeleteRange(at.index, work->GetLength(), mode);
        if (ok) rest = end.paragraph->CopyRange(end.index, end.paragraph->GetLength());
        if (rest != nullptr) work->InsertAfter(rest);
    }
    ok = ok && rest != nullptr;

    RyParagraph *last = work;
    uint64_t before_last = at.start;
    auto next_paragraph = [&](RyParagraph *next)
    {
        before_last += uint64_t(last->GetLength()) + 1;
        last = next;
    };
    uint32_t length = text != nullptr ? RyStringGetLength(text) : 0;
    for (uint32_t piece = 0, i = 0; ok && text != nullptr && i <= length; i++)
    {
        if (i < length && !IsParagraphBreak(RyStringGetCharAtIndex(text, i))) continue;
        last->SetCaret(last->GetLength());
        ok = last->InsertTextAtCaret(text, {piece, i - piece});
        if (!ok || i == length) break;
        RyParagraph *next = last->SplitAtCaret();
        ok = next != nullptr;
        if (ok) next_paragraph(next);
        piece = i + 1;
    }
    if (const RyDListNode *node = inserted) do
        {
            if (!ok) break;
            RyParagraph *copy = static_cast<const RyParagraph *>(node)->Copy(this);
            ok = copy != nullptr;
            if (!ok) break;
            last->InsertAfter(copy);
            if (node == inserted)
                ok = last->JoinNext(false);
            else
                next_paragraph(copy);
            node = node->Next();
        } while (node != inserted);
    uint64_t caret = before_last + (ok ? last->GetLength() : 0);
    ok = ok && last->JoinNext(false);
    if (!ok)
    {
        DeleteRing(built);
        return false;
    }
    for (RyDListNode *node = built;;)
    {
        static_cast<RyParagraph *>(node)->MergeEqualBlocks();
        node = node->Next();
        if (node == built) break;
    }

    // What the replaced paragraphs measured, for the text's measures to follow the change.
    bool shown = record->GetId() == TextId(0) && GetOpenCount() != 0;
    // Paragraphs still waiting for a layout are counted in the text's measures first, so that
    // the change is measured against what they take now; if that moved text, the edit cannot
    // redraw its paragraph alone.
    bool moved = shown && CountDeferredLayout();
    TextMeasures replaced =
        shown ? MeasureParagraphs(at.paragraph, end.paragraph, false) : TextMeasures{};
    auto *built_last = static_cast<RyParagraph *>(built->Prev());
    // Swap the built paragraphs in for the old ones from the range's first to its last.
    bool was_head = at.paragraph == first;
    bool whole = end.paragraph->GetNext() == at.paragraph;
    bool one_for_one = at.paragraph == end.paragraph && built == built_last;
    EditedLine edited{};
    bool in_line =
        shown && one_for_one &&
        FindEditedLine(*at.paragraph, at.index, end.index, at.start, record->GetId(), edited);
    RyParagraph *after = end.paragraph->GetNext();
    for (RyParagraph *paragraph = at.paragraph;;)
    {
        RyParagraph *next = paragraph->GetNext();
        bool stop = paragraph == end.paragraph;
        delete paragraph;
        if (stop) break;
        paragraph = next;
    }
    if (!whole) after->InsertBefore(built);
    if (whole || was_head) record->SetParagraphs(built);
    RyDListNode::NoteChange();
    // The next edit near this one starts where this one did.
    m_hint = {static_cast<RyParagraph *>(record->GetParagraphs(this)),
              static_cast<RyParagraph *>(built), at.start, RyDListNode::GetGeneration()};
    r_end = uint32_t(std::min<uint64_t>(caret, UINT32_MAX));
    if (shown)
    {
        uint32_t partial = m_layout_replaced_count;
        uint16_t width = m_text_width;
        RelayoutReplaced(static_cast<RyParagraph *>(built), built_last, replaced);
        // A paragraph edited in place that kept its height and the text's width leaves the
        // rest of the field as it was drawn, and one that kept its line breaks the rest of
        // the paragraph.
        if (!moved && one_for_one && m_layout_replaced_count != partial && m_text_width == width &&
            built_last->GetHeight(m_line_height) == replaced.height)
        {
            if (!in_line || !RedrawEditedLine(built_last, edited)) RedrawParagraph(built_last);
        }
        else
            RedrawAll();
    }
    return true;
}

uint32_t RyField::ReplaceRange(uint32_t part_id, int32_t from, int32_t to, RyStringRef text,
                               bool keep_undo, uint32_t mode)
{
    if (!keep_undo && RyUndo != nullptr) RyUndo->FreeAll();
    ChangeState(false, kRyFieldStateTextChanged);
    uint32_t id = TextId(part_id);
    if (m_found_part == id) ClearFound();
    uint32_t start = from < 0 ? 0 : uint32_t(from);
    uint32_t end = to < 0 ? 0 : uint32_t(to);
    if (end < start) end = start;
    uint32_t caret = 0;
    if (!Splice(part_id, start, end, text, nullptr, mode, caret)) return 0;
    if (m_selection_part == id) m_selection_start = m_selection_end = caret;
    NoteEdited(kRyPropertyText);
    return 1;
}

bool RyField::SetText(uint32_t part_id, RyStringRef text, bool soft_breaks)
{
    RyDListNode *paragraphs = MakeParagraphs(text, soft_breaks, this);
    return paragraphs != nullptr && SetParagraphs(part_id, paragraphs);
}

RyDListNode *RyField::ImportPlainText(RyStringRef text)
{
    return MakeParagraphs(text, false, this);
}

bool RyField::SetParagraphs(uint32_t part_id, RyDListNode *paragraphs)
{
    uint32_t id = TextId(part_id);
    RyCardData *record = RyCardDataFind(m_card_data, id);
    bool added = record == nullptr;
    if (added)
    {
        record = new (std::nothrow) RyCardData(id);
        if (record == nullptr)
        {
            DeleteRing(paragraphs);
            return false;
        }
    }
    if (RyDListNode *node = paragraphs) do
        {
            static_cast<RyParagraph *>(node)->SetParent(this);
            node = node->Next();
        } while (node != paragraphs);
    if (RyUndo != nullptr && RyUndo->FirstObject() == this) RyUndo->FreeAll();
    ChangeState(false, kRyFieldStateTextChanged);
    RyDListNode *old = added ? nullptr : record->GetParagraphs(this);
    record->SetParagraphs(paragraphs);
    DeleteRing(old);
    if (added) RyCardDataAppend(m_card_data, record);
    // The ranges were of the old text.
    if (m_found_part == id) ClearFound();
    if (m_selection_part == id) m_selection_start = m_selection_end = 0;
    if (id == TextId(0)) Relayout(false);
    RedrawAll();
    NoteEdited(kRyPropertyText);
    return true;
}

bool RyField::ReplaceRangeWithParagraphs(uint32_t part_id, uint32_t start, uint32_t end,
                                         RyDListNode *paragraphs)
{
    if (paragraphs == nullptr) return false;
    if (start == 0 && end >= GetTextLength(part_id)) return SetParagraphs(part_id, paragraphs);
    if (RyUndo != nullptr && RyUndo->FirstObject() == this) RyUndo->FreeAll();
    ChangeState(false, kRyFieldStateTextChanged);
    uint32_t id = TextId(part_id);
    if (m_found_part == id) ClearFound();
    uint32_t caret = 0;
    bool done = Splice(part_id, start, end < start ? start : end, nullptr, paragraphs,
                       kRyDeletePlain, caret);
    DeleteRing(paragraphs);
    if (!done) return false;
    if (m_selection_part == id) m_selection_start = m_selection_end = caret;
    NoteEdited(kRyPropertyText);
    return true;
}

RyFieldLocated RyField::LocateNear(RyParagraph *first, uint32_t offset)
{
    // A ring changed anywhere since may have taken the remembered paragraph away.
    if (m_hint.head == first && m_hint.generation == RyDListNode::GetGeneration() &&
        offset >= m_hint.start)
        return RyFieldLocateFrom(first, m_hint.paragraph, m_hint.start, offset);
    return RyFieldLocate(first, offset);
}

RyDListNode *RyField::CopyRangeParagraphs(uint32_t part_id, uint32_t from, uint32_t to)
{
    auto *first = static_cast<RyParagraph *>(Paragraphs(part_id));
    if (first == nullptr) return nullptr;
    RyFieldLocated at = LocateNear(first, from);
    uint64_t remaining = to > from ? uint64_t(to) - at.start : at.index;
    RyDListNode *copies = nullptr;
    uint32_t index = at.index;
    for (RyParagraph *paragraph = at.paragraph;;)
    {
        uint32_t length = paragraph->GetLength();
        RyParagraph *copy =
            paragraph->CopyRange(index, uint32_t(std::min<uint64_t>(remaining, length)));
        if (copy == nullptr)
        {
            DeleteRing(copies);
            return nullptr;
        }
        RyDListNode::AppendTo(copy, copies);
        if (remaining <= length || paragraph->GetNext() == first) return copies;
        remaining -= uint64_t(length) + 1;
        index = 0;
        paragraph = paragraph->GetNext();
    }
}

bool RyField::DeleteSelectedText()
{
    if (RyFieldGetSelected() != this || m_selection_end <= m_selection_start) return false;
    RyUndoRecord record;
    record.kind = kRyUndoTextDeleted;
    record.offset = int32_t(std::min<uint32_t>(m_selection_start, INT32_MAX));
    record.paragraphs = CopyRangeParagraphs(m_selection_part, m_selection_start, m_selection_end);
    if (record.paragraphs == nullptr) return false;
    if (ReplaceRange(m_selection_part, int32_t(m_selection_start), int32_t(m_selection_end),
                     kRyEmptyString, true, 1) != 1)
    {
        DeleteRing(record.paragraphs);
        return false;
    }
    ChangeState(true, kRyFieldStateTextChanged);
    // Adding the record says "undoChanged", after which nothing here is touched.
    if (RyUndo != nullptr)
    {
        RyUndo->FreeAll();
        (void)RyUndo->Add(this, record);
    }
    else
        DeleteRing(record.paragraphs);
    return true;
}

void RyField::NoteTyped(uint32_t start, uint32_t end)
{
    if (RyUndo == nullptr) return;
    int32_t typed = int32_t(std::min<uint32_t>(end - start, INT32_MAX));
    RyUndoRecord *first = RyUndo->FirstObject() == this ? RyUndo->FirstRecordToChange() : nullptr;
    if (first != nullptr &&
        (first->kind == kRyUndoTextDeleted || first->kind == kRyUndoTextTyped) &&
        int64_t(first->offset) + first->length == int64_t(start))
    {
        // Typing where the last edit ended: over a deletion, undoing it puts the deleted text
        // back; after typing, both are undone at once.
        if (first->kind == kRyUndoTextDeleted)
        {
            first->kind = kRyUndoTextTyped;
            first->length = typed;
        }
        else
            first->length += typed;
        return;
    }
    RyUndo->FreeAll();
    RyUndoRecord record;
    record.kind = kRyUndoTextTyped;
    record.offset = int32_t(std::min<uint32_t>(start, INT32_MAX));
    record.length = typed;
    (void)RyUndo->Add(this, record);
}

void RyField::Undo(RyUndoRecord &x_record)
{
    if (x_record.kind < kRyUndoTextDeleted || x_record.kind > kRyUndoTextMoved)
    {
        RyFieldControl::Undo(x_record);
        return;
    }
    // The text changes whether the field shows it or not, as every edit's does.
    uint32_t offset = uint32_t(std::max(x_record.offset, 0));
    uint32_t end = 0;
    switch (x_record.kind)
    {
    case kRyUndoTextDeleted:
        // The deleted text or paragraph break comes back, selected.
        if (x_record.paragraphs != nullptr)
        {
            if (!Splice(0, offset, offset, nullptr, x_record.paragraphs, 1, end)) return;
        }
        else if (x_record.joined != 0)
        {
            RyOwned<RyString> line_feed;
            if (!RyStringCreateWithChars(&kLineFeed, 1, line_feed.out()) ||
                !Splice(0, offset, offset, line_feed, nullptr, 1, end))
                return;
        }
        else
            return;
        x_record.kind = kRyUndoTextPutBack;
        SelectRange(0, offset, end);
        break;
    case kRyUndoTextPutBack:
    {
        uint64_t count = x_record.paragraphs != nullptr ? CountOffsets(x_record.paragraphs) - 1 : 1;
        if (!Splice(0, offset, uint32_t(std::min<uint64_t>(offset + count, UINT32_MAX)),
                    kRyEmptyString, nullptr, 1, end))
            return;
        x_record.kind = kRyUndoTextDeleted;
        SelectRange(0, offset, offset);
        break;
    }
    case kRyUndoTextTyped:
    {
        // What was typed comes out and what it replaced goes back; the record then holds the
        // typed text, so that undoing again types it again.
        uint32_t typed_end =
            uint32_t(std::min<int64_t>(int64_t(offset) + x_record.length, UINT32_MAX));
        RyDListNode *taken = CopyRangeParagraphs(0, offset, typed_end);
        if (taken == nullptr) return;
        if (!Splice(0, offset, typed_end, kRyEmptyString, x_record.paragraphs, 1, end))
        {
            DeleteRing(taken);
            return;
        }
        x_record.length =
            x_record.paragraphs != nullptr
                ? int32_t(std::min<uint64_t>(CountOffsets(x_record.paragraphs) - 1, INT32_MAX))
                : 0;
        DeleteRing(x_record.paragraphs);
        // Nothing typed leaves one empty paragraph, which puts nothing back.
        if (CountOffsets(taken) == 1) DeleteRing(taken);
        x_record.paragraphs = taken;
        SelectRange(0, offset, end);
        break;
    }
    case kRyUndoTextMoved:
    {
        // The moved text goes back where it was; the two offsets change places for the redo.
        uint32_t moved_end =
            uint32_t(std::min<int64_t>(int64_t(offset) + x_record.length, UINT32_MAX));
        uint32_t back = uint32_t(std::max(x_record.old_offset, 0));
        RyDListNode *taken = CopyRangeParagraphs(0, offset, moved_end);
        if (taken == nullptr) return;
        if (!Splice(0, offset, moved_end, kRyEmptyString, nullptr, 1, end) ||
            !Splice(0, back, back, nullptr, taken, 1, end))
        {
            DeleteRing(taken);
            return;
        }
        DeleteRing(x_record.paragraphs);
        x_record.paragraphs = taken;
        x_record.old_offset = x_record.offset;
        x_record.offset = int32_t(std::min<uint32_t>(back, INT32_MAX));
        SelectRange(0, back, end);
        break;
    }
    default:
        break;
    }
    ChangeState(true, kRyFieldStateTextChanged);
}
