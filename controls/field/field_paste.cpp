// Paragraphs put into the field whole, with their styles: inserted at the caret, pasted over
// the selection with one record that undoes both, and moved by a drag inside the field, which
// undoes by moving the text back. A locked field and a stack that cannot be changed refuse.
#include <algorithm>

#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "objects/object/owned_handle.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"

namespace
{

void DeleteRing(RyDListNode *&x_head)
{
    while (x_head != nullptr)
        delete RyDListNode::RemoveFrom(x_head, x_head);
}

// The offsets the ring adds to a text it goes into: its lengths and the breaks between them.
int32_t InsertedLength(const RyDListNode *ring)
{
    uint64_t count = 0;
    if (const RyDListNode *node = ring) do
        {
            count += uint64_t(static_cast<const RyParagraph *>(node)->GetLength()) + 1;
            node = node->Next();
        } while (node != ring);
    return int32_t(std::min<uint64_t>(count == 0 ? 0 : count - 1, INT32_MAX));
}

} // namespace

bool RyField::RefusesEdits()
{
    if ((GetFlags() & kRyFieldFlagLockText) != 0) return true;
    RyObject *stack = GetStack();
    return stack != nullptr && stack->GetType() == kRyTypeStack &&
           static_cast<RyStack *>(stack)->CantModify();
}

bool RyField::InsertParagraphs(const RyDListNode *paragraphs)
{
    if (paragraphs == nullptr) return false;
    if (RyFieldGetSelected() == this) (void)DeleteSelectedText();
    uint32_t caret = RyFieldGetSelected() == this ? m_selection_end : 0;
    uint32_t end = 0;
    if (!Splice(m_selection_part, caret, caret, nullptr, paragraphs, 1, end)) return false;
    SelectRange(m_selection_part, end, end);
    ChangeState(true, kRyFieldStateTextChanged);
    return true;
}

// The record a paste or a drop extends: the deletion it made, else a new one at the offset.
RyUndoRecord *RyField::EditRecord(uint32_t offset)
{
    if (RyUndo == nullptr) return nullptr;
    if (RyUndo->FirstObject() != this || RyUndo->FirstRecord() == nullptr)
    {
        RyUndo->FreeAll();
        RyUndoRecord record;
        record.offset = int32_t(std::min<uint32_t>(offset, INT32_MAX));
        (void)RyUndo->Add(this, record);
    }
    return RyUndo->FirstObject() == this ? RyUndo->FirstRecordToChange() : nullptr;
}

bool RyField::PasteParagraphs(RyDListNode *paragraphs, bool free_them)
{
    bool pasted = false;
    if (paragraphs != nullptr && !RefusesEdits())
    {
        if (RyUndo != nullptr) RyUndo->FreeAll();
        uint32_t start = RyFieldGetSelected() == this ? m_selection_start : 0;
        RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
        if (RyFieldGetSelected() == this) (void)DeleteSelectedText();
        RyUndoRecord *record = RyObjectHandle::IsValid(self) ? EditRecord(start) : nullptr;
        pasted = RyObjectHandle::IsValid(self) && InsertParagraphs(paragraphs);
        if (record != nullptr)
        {
            record->kind = kRyUndoTextTyped;
            record->length = pasted ? InsertedLength(paragraphs) : 0;
        }
    }
    if (free_them) DeleteRing(paragraphs);
    return pasted;
}

bool RyField::MoveParagraphs(RyDListNode *paragraphs, uint32_t destination)
{
    bool moved = false;
    if (paragraphs != nullptr && !RefusesEdits())
    {
        uint32_t start = 0, end = 0;
        if (RyFieldGetSelected() == this)
        {
            start = m_selection_start;
            end = m_selection_end;
        }
        // Taking the text out first moves what lies after it back.
        if (destination > start) destination -= std::min(destination - start, end - start);
        if (RyUndo != nullptr) RyUndo->FreeAll();
        RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
        if (RyFieldGetSelected() == this) (void)DeleteSelectedText();
        RyUndoRecord *record = RyObjectHandle::IsValid(self) ? EditRecord(start) : nullptr;
        if (RyObjectHandle::IsValid(self))
        {
            SelectRange(m_selection_part, destination, destination);
            moved = InsertParagraphs(paragraphs);
        }
        if (record != nullptr)
        {
            record->kind = kRyUndoTextMoved;
            record->old_offset = record->offset;
            record->offset = int32_t(std::min<uint32_t>(destination, INT32_MAX));
            record->length = moved ? InsertedLength(paragraphs) : 0;
        }
    }
    DeleteRing(paragraphs);
    return moved;
}
