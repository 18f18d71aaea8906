// Input-method composition. The composed text lives in the selected field as real text, kept by
// its offset and length, so that each composed string replaces the one before it and the
// result is typed like keyboard input. The screen hears when the composition is cancelled
// through the mode hook, which tells the input method to drop its composition string.
#include <algorithm>

#include "controls/field/field.h"
#include "controls/field/field_offsets.h"
#include "controls/field/paragraph.h"
#include "objects/modes/variant_input.h"
#include "objects/object/owned_handle.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"

namespace
{

RyFieldComposition s_composition = {};

RyStack *StackOf(RyObject &object)
{
    RyObject *stack = object.GetStack();
    return stack != nullptr && stack->GetType() == kRyTypeStack ? static_cast<RyStack *>(stack)
                                                                : nullptr;
}

} // namespace

const RyFieldComposition &RyFieldGetComposition()
{
    return s_composition;
}

void RyFieldResetComposition()
{
    s_composition = {};
}

void RyField::StartComposition()
{
    if (s_composition.active) return;
    s_composition.active = true;
    // The first string typed sets where the composed text starts.
    s_composition.length = 0;
}

void RyField::StopComposition(bool relayout, bool cancel)
{
    if (!s_composition.active) return;
    if (cancel)
    {
        RyModeSetImeComposition(StackOf(*this), false, 0, 0);
        // The input method may have ended the composition on being told.
        if (!s_composition.active) return;
    }
    if (relayout)
    {
        DeleteCompositionText();
        RedrawAll();
    }
    s_composition.length = 0;
    s_composition.cursor = 0;
    s_composition.active = false;
}

void RyField::SetCompositionCursor(uint32_t offset)
{
    s_composition.cursor = offset;
}

void RyField::DeleteCompositionText()
{
    if (!s_composition.active) return;
    if (s_composition.length != 0)
    {
        uint64_t end = uint64_t(s_composition.start) + s_composition.length;
        (void)ReplaceRange(m_selection_part,
                           int32_t(std::min<uint32_t>(s_composition.start, kEndOfText)),
                           int32_t(std::min<uint64_t>(end, kEndOfText)), kRyEmptyString, true, 1);
    }
    s_composition.length = 0;
    s_composition.cursor = 0;
}

bool RyField::TypeText(RyStringRef text)
{
    if (RyFieldGetSelected() != this) return false;
    bool composing = s_composition.active;
    bool deleted = m_selection_end > m_selection_start;
    if (deleted)
    {
        // A selection inside the composed text goes with it.
        uint32_t selected = m_selection_end - m_selection_start;
        bool inside = composing && m_selection_start >= s_composition.start &&
                      m_selection_end <= s_composition.start + s_composition.length;
        if (!DeleteSelectedText()) return false;
        if (inside) s_composition.length -= selected;
    }
    if (composing)
    {
        // Taking the old string out forgets the cursor, which belongs to the new one.
        uint32_t cursor = s_composition.cursor;
        DeleteCompositionText();
        s_composition.cursor = cursor;
    }
    // An empty result, as a composition that was given up ends with, types nothing.
    if (!composing && !deleted && RyStringGetLength(text) == 0) return true;
    uint32_t caret = m_selection_start;
    if (ReplaceRange(m_selection_part, int32_t(caret), int32_t(caret), text, true, 1) != 1)
        return false;
    if (composing)
    {
        s_composition.start = caret;
        s_composition.length = RyStringGetLength(text);
        return true;
    }
    ChangeState(true, kRyFieldStateTextChanged);
    // A new record says "undoChanged", which may take the field away.
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    if (m_selection_end > caret) NoteTyped(caret, m_selection_end);
    if (RyObjectHandle::IsValid(self)) RyObjectSend(*this, "textChanged");
    return true;
}

void RyField::EndCompositionOutside(uint32_t start, uint32_t end)
{
    if (!s_composition.active) return;
    if (start >= s_composition.start && end <= s_composition.start + s_composition.length) return;
    StopComposition(false, true);
}

bool RyField::GetCompositionPoint(RyRectangle &r_point, int32_t index)
{
    if (!s_composition.active || RyFieldGetSelected() != this) return false;
    uint32_t offset = m_selection_start;
    if (s_composition.length != 0)
    {
        if (index > int32_t(s_composition.length)) return false;
        uint32_t within =
            index < 0 ? std::min(s_composition.cursor, s_composition.length) : uint32_t(index);
        offset = s_composition.start + within;
    }
    RyParagraph *first = Paragraphs(m_selection_part);
    if (first == nullptr) return false;
    // The caret's rectangle at the offset, moved from its paragraph to the card as the field
    // draws it.
    RyFieldLocated at = RyFieldLocate(first, offset);
    int64_t top = GetTextOriginY();
    for (RyParagraph *paragraph = first; paragraph != at.paragraph;
         paragraph = paragraph->GetNext())
        top += paragraph->GetHeight(m_line_height);
    RyRectangle caret = at.paragraph->GetCaretRect(at.index, m_line_height, false, 0);
    r_point.x = int16_t(std::clamp<int64_t>(GetTextOriginX() + caret.x, INT16_MIN, INT16_MAX));
    r_point.y = int16_t(std::clamp<int64_t>(top + caret.y, INT16_MIN, INT16_MAX));
    r_point.width = caret.width;
    r_point.height = caret.height;
    return true;
}
