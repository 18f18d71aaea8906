// Keys in a field: the two key-binding tables, and the actions they name carried out on the
// selected field's selection (offsets into its text), the caret being the selection's moving
// end. Deleting at a paragraph's edge joins it with its neighbour and remembers the break;
// vertical moves keep the column the last other move left the caret in. Focus keys, a Tab no
// tab stop takes and a Return on an autoTab field's last visible line move the card's focus.
// In a list the caret moves press a line instead (field_list.cpp).
#include "controls/field/field_keys.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "controls/field/field.h"
#include "controls/field/field_offsets.h"
#include "controls/field/line.h"
#include "controls/field/paragraph.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"
#include "objects/object/owned_handle.h"
#include "platform/interface/input_state.h"
#include "platform/interface/screen_context.h"
#include "stack/card/card.h"
#include "stack/core/engine_lists.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"

namespace
{

// The four wheel codes must stay consecutive and in this order. KeyDown takes the range from
// kKeyWheelDown to kKeyWheelRight as the wheel, and tests key <= kKeyWheelUp within it to tell
// vertical turns from sideways ones.
constexpr uint32_t kKeyBackspace = 0xFF08, kKeyTab = 0xFF09, kKeyReturn = 0xFF0D,
                   kKeyEscape = 0xFF1B, kKeyWheelDown = 0xFF1C, kKeyWheelUp = 0xFF1D,
                   kKeyWheelLeft = 0xFF1E, kKeyWheelRight = 0xFF1F, kKeyInsert = 0xFF63,
                   kKeyEnter = 0xFF8D;
constexpr uint16_t kShift = 0x1;

// Each row lists its actions as none, Control, Alt, both. kKeyBackspace with Control is column 1
// and gives 3, kRyKeyActionDeleteWordBack. A 0 under a modifier leaves the key to the caller,
// while a 0 in the first column lets the key type its text. Codes are matched whole, so 0x41 and
// 0x61 each need a row, and the row with key 0 must stay last because it ends the search.
constexpr RyFieldKeyRow kDefaultTable[] = {
    {0xFF50, {39, 42, 42, 17}},
    {0xFF51, {23, 25, 23, 20}},
    {0xFF52, {33, 42, 33, 20}},
    {0xFF53, {28, 30, 28, 19}},
    {0xFF54, {34, 46, 34, 19}},
    {0xFF55, {35, 35, 35, 35}},
    {0xFF56, {36, 36, 36, 36}},
    {0xFF60, {38, 18, 38, 18}},
    {0xFF57, {43, 46, 46, 18}},
    {kKeyBackspace, {1, 3, 11, 0}},
    {0xFFFF, {4, 5, 11, 0}},
    {kKeyInsert, {0, 14, 0, 0}},
    {kKeyTab, {16, 16, 16, 16}},
    {kKeyReturn, {21, 19, 21, 19}},
    {kKeyEnter, {21, 19, 21, 19}},
    {0x41, {0, 58, 0, 0}},
    {0x61, {0, 58, 0, 0}},
    {0x43, {0, 14, 0, 0}},
    {0x63, {0, 14, 0, 0}},
    {0x56, {0, 15, 0, 0}},
    {0x76, {0, 15, 0, 0}},
    {0x58, {0, 12, 0, 0}},
    {0x78, {0, 12, 0, 0}},
    {0x5A, {0, 11, 0, 0}},
    {0x7A, {0, 11, 0, 0}},
    {0x1004FF6A, {10, 10, 10, 10}},
    {0x1004FF03, {12, 12, 12, 12}},
    {0x1004FF02, {14, 14, 14, 14}},
    {0x1004FF04, {15, 15, 15, 15}},
    {0x1004FF65, {11, 11, 11, 11}},
    {kKeyWheelUp, {49, 0, 0, 0}},
    {kKeyWheelDown, {50, 0, 0, 0}},
    {kKeyWheelLeft, {51, 0, 0, 0}},
    {kKeyWheelRight, {52, 0, 0, 0}},
    {0, {0, 0, 0, 0}},
};

constexpr RyFieldKeyRow kEmacsTable[] = {
    {0xFF50, {37, 17, 37, 17}},      {0xFF51, {23, 25, 23, 20}},     {0xFF52, {33, 20, 33, 20}},
    {0xFF53, {28, 30, 28, 19}},      {0xFF54, {34, 19, 34, 19}},     {0xFF55, {35, 35, 35, 35}},
    {0xFF56, {36, 36, 36, 36}},      {0xFF60, {38, 18, 38, 18}},     {0xFF57, {38, 18, 38, 18}},
    {kKeyBackspace, {1, 3, 11, 0}},  {0xFFFF, {1, 3, 11, 0}},        {kKeyInsert, {0, 14, 0, 0}},
    {kKeyTab, {16, 16, 16, 16}},     {kKeyReturn, {21, 19, 21, 19}}, {kKeyEnter, {21, 19, 21, 19}},
    {0x41, {0, 39, 40, 27}},         {0x61, {0, 39, 40, 27}},        {0x56, {0, 36, 35, 42}},
    {0x76, {0, 36, 35, 42}},         {0x1004FF6A, {10, 10, 10, 10}}, {0x1004FF03, {12, 12, 12, 12}},
    {0x1004FF02, {14, 14, 14, 14}},  {0x1004FF04, {15, 15, 15, 15}}, {0x1004FF65, {11, 11, 11, 11}},
    {kKeyWheelUp, {49, 0, 0, 0}},    {kKeyWheelDown, {50, 0, 0, 0}}, {kKeyWheelLeft, {51, 0, 0, 0}},
    {kKeyWheelRight, {52, 0, 0, 0}}, {0xFF89, {16, 16, 16, 16}},     {0x42, {0, 23, 0, 25}},
    {0x62, {0, 23, 0, 25}},          {0x44, {0, 4, 5, 0}},           {0x64, {0, 4, 5, 0}},
    {0x45, {0, 43, 44, 32}},         {0x65, {0, 43, 44, 32}},        {0, {0, 0, 0, 0}},
};

// The x vertical moves aim at, from the caret's last other placement; engine-wide.
int32_t s_goal_x = 0;

// Names the actions a locked field swallows before KeyAction's switch. The Tab action lies outside
// the set, so Tab in a locked field still reaches TabKey, which sends its message and can move the
// focus.
bool IsEditingAction(uint32_t action)
{
    return action <= 9 || (action >= kRyKeyActionUndo && action <= kRyKeyActionPaste) ||
           action == kRyKeyActionReturn || action == kRyKeyActionOpenLine;
}

// Moves that go backwards when the paragraph answers that they carry on past its start.
bool IsBackward(uint32_t move)
{
    // Any move not listed counts as forward, so a new backward move has to be added here or
    // MovedOffset will carry it into the following paragraph instead of the preceding one.
    return move == kRyMovePreviousGrapheme || move == kRyMovePreviousWord ||
           move == kRyMoveParagraphStart || move == kRyMoveBackToText || move == kRyMoveToStart;
}

} // namespace

const RyFieldKeyRow *RyFieldKeyTable(bool emacs)
{
    return emacs ? kEmacsTable : kDefaultTable;
}

// Scans until the row with key 0, so a table without that row would be read past its end. The mask
// keeps the column within the four actions. A result of 0 can mean either a missing key or a row
// with nothing in that column, and KeyDown treats both alike.
uint8_t RyFieldKeyTableLookup(const RyFieldKeyRow *table, uint32_t key, uint32_t column)
{
    for (const RyFieldKeyRow *row = table; row->key != 0; row++)
        if (row->key == key) return row->actions[column & 3];
    return 0;
}

// Turns a key press into an action number and, for plain typing, a string, then hands both to
// KeyAction. A false result leaves the key to the caller; true means the field used it up, even if
// nothing changed.
bool RyField::KeyDown(const char *text, uint32_t key)
{
    if (IsImporting()) return false;
    uint16_t modifiers = RyScreenContextGet().GetModifierState();
    // The card's key messages came first; what they left the field takes.
    if (key == kKeyReturn || key == kKeyEnter)
    {
        // The message runs script that may delete this field, so a handle is kept and tested
        // before any member is touched again. A status below kRyExecStatusNextRepeat ends the key
        // here; from that value on, the field goes on to its own handling.
        RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
        RyExecStatus status =
            RyObjectSend(*this, key == kKeyReturn ? "returnInField" : "enterInField");
        if (!RyObjectHandle::IsValid(self) || status < kRyExecStatusNextRepeat) return true;
    }
    bool wheel = key >= kKeyWheelDown && key <= kKeyWheelRight;
    // Shift turns a vertical wheel step into a sideways one by swapping the code before the
    // lookup. The swapped code is above kKeyWheelUp, so the vertical scrollbar test below no
    // longer applies to it.
    if (wheel && (modifiers & kShift) != 0 && key <= kKeyWheelUp)
        key = key == kKeyWheelUp ? kKeyWheelLeft : kKeyWheelRight;
    // The wheel scrolls only a field that shows it can scroll that way.
    if (wheel && key <= kKeyWheelUp && m_v_scrollbar == nullptr) return false;
    // A list field takes keys without being the selected field, and the wheel works on a field
    // that is neither.
    bool owns = RyFieldGetSelected() == this || (GetFlags() & kRyFieldFlagListBehavior) != 0;
    if (!owns && !wheel) return false;
    uint8_t action = 0;
    // The column drops the Shift bit, so Shift with Insert has to be picked out before the table
    // is asked. For other keys Shift changes nothing in the lookup: modifiers 0x5, Shift and Alt,
    // give (5 >> 1) & 3 = 2, the Alt column.
    if (key == kKeyInsert && (modifiers & kShift) != 0)
        action = kRyKeyActionPaste;
    else
        action = RyFieldKeyTableLookup(RyFieldKeyTable(RyEmacsKeyBindings), key,
                                       (uint32_t(modifiers) >> 1) & 3);
    // A bound key ends any composition first, so the action works on settled text and selection.
    // Typed text does the same further down, once its string exists.
    if (action != 0 && RyFieldGetSelected() == this) StopComposition(false, true);
    // A Control or Alt combination with no binding is handed back, not typed as its letter.
    if (action == 0 && ((modifiers >> 1) & 3) != 0) return false;
    if (key == kKeyEscape) return false;
    RyOwned<RyString> typed;
    if (action == 0)
    {
        uint32_t length = text != nullptr ? uint32_t(strlen(text)) : 0;
        // UTF-8 never decodes to more UTF-16 units than it has bytes: a three-byte character gives
        // one unit, a four-byte character two. So length units are enough, and the extra one keeps
        // the array from being empty.
        std::unique_ptr<char16_t[]> units(new (std::nothrow) char16_t[length + 1]);
        // A key without text is not the field's. If memory runs out, a locked field still claims
        // the key, since it would have swallowed the text anyway.
        if (length == 0 || units == nullptr)
            return (GetFlags() & kRyFieldFlagLockText) != 0 && length != 0;
        uint32_t count = RyUTF8ToUnicodeChars(text, length, units.get(), length);
        if (!RyStringCreateWithChars(units.get(), count, typed.out())) return false;
        if (RyFieldGetSelected() == this) StopComposition(false, true);
    }
    return KeyAction(action, typed != nullptr ? typed.get() : kRyEmptyString, modifiers);
}

// Carries out one action number. Numbers that have no case and fall outside the range of moves are
// taken and ignored, so a table row may name them without the key reaching anyone else.
bool RyField::KeyAction(uint32_t action, RyStringRef text, uint16_t modifiers)
{
    bool shift = (modifiers & kShift) != 0;
    // A locked field takes the key without changing its text.
    if ((GetFlags() & kRyFieldFlagLockText) != 0 && IsEditingAction(action)) return true;
    switch (action)
    {
    case kRyKeyActionType:
        if (RyStringIsEmpty(text)) return false;
        return TypeText(text);
    case kRyKeyActionDeleteBack:
    case kRyKeyActionDeleteWordBack:
    case kRyKeyActionDeleteForward:
    case kRyKeyActionDeleteWordForward:
        DeleteKey(action);
        return true;
    case kRyKeyActionHelp:
        (void)RyObjectSend(*this, "help");
        return true;
    case kRyKeyActionUndo:
        if (RyUndo != nullptr) (void)RyUndo->Undo();
        return true;
    case kRyKeyActionCut:
    case kRyKeyActionCopy:
        // Both need a non-empty selection in the selected field; with a bare caret the key is used
        // up and nothing is copied. The last argument is what sets cut apart from copy.
        if (RyFieldGetSelected() == this && m_selection_end > m_selection_start)
            (void)CopyRangeToClipboard(m_selection_part, m_selection_start, m_selection_end,
                                       action == kRyKeyActionCut);
        return true;
    case kRyKeyActionTab:
        return TabKey(text, shift);
    case kRyKeyActionFocusFirst:
    case kRyKeyActionFocusLast:
    case kRyKeyActionFocusNext:
    case kRyKeyActionFocusPrevious:
        FocusKey(action);
        return true;
    case kRyKeyActionReturn:
        ReturnKey();
        return true;
    case kRyKeyActionOpenLine:
    {
        // "textChanged" may have taken the field away.
        RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
        // Opening a line is a typed break followed by one step left, which puts the caret back in
        // front of the break.
        ReturnKey();
        if (RyObjectHandle::IsValid(self)) MoveKey(kRyMoveLeftCharacter, false);
        return true;
    }
    case kRyKeyActionCenter:
        return true;
    case kRyKeyActionScrollUp:
    case kRyKeyActionScrollDown:
    case kRyKeyActionScrollRight:
    case kRyKeyActionScrollLeft:
        ScrollKey(action);
        return true;
    case kRyKeyActionSelectAll:
        SelectRange(0, 0, GetTextLength(0));
        return true;
    default:
        // The moves run from kRyMoveLeftCharacter to kRyKeyActionTextEnd. The scroll and
        // select-all numbers lie above that range and were handled in their own cases.
        if (action < kRyMoveLeftCharacter || action > kRyKeyActionTextEnd) return true;
        if ((GetFlags() & kRyFieldFlagListBehavior) != 0)
            ListMoveKey(action, modifiers);
        else
            MoveKey(action, shift);
        return true;
    }
}

// Deletes the selection if there is one, otherwise a grapheme, a word or a paragraph break beside
// the caret. The range from..to is settled first, the undo copy is taken next and the text is
// removed last, because the copy can no longer be made once the text is gone.
void RyField::DeleteKey(uint32_t action)
{
    if (RyFieldGetSelected() != this) return;
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    if (DeleteSelectedText())
    {
        RyObjectSend(*this, "textChanged");
        return;
    }
    auto *first = static_cast<RyParagraph *>(Paragraphs(m_selection_part));
    if (first == nullptr) return;
    uint32_t caret = m_selection_end;
    RyFieldLocated at = RyFieldLocate(first, caret);
    RyParagraph &paragraph = *at.paragraph;
    bool backward = action == kRyKeyActionDeleteBack || action == kRyKeyActionDeleteWordBack;
    uint32_t from = caret, to = caret;
    bool joined = false;
    if (backward && at.index == 0)
    {
        // At a paragraph's start the break before it goes, unless there is none.
        if (at.paragraph == first) return;
        // Each break counts as one offset between paragraphs. In "ab", break, "cd" with the caret
        // at 3, the second paragraph starts at 3 and the index is 0, so 2..3 is removed, which is
        // the break alone.
        from = caret - 1;
        joined = true;
    }
    else if (!backward && at.index == paragraph.GetLength())
    {
        // The paragraphs form a ring, so a next paragraph equal to the first means this is the
        // last one and there is no break after it to delete.
        if (paragraph.GetNext() == first) return;
        to = caret + 1;
        joined = true;
    }
    else if (action == kRyKeyActionDeleteBack)
        from = uint32_t(at.start + paragraph.PreviousGraphemeBoundary(at.index));
    else if (action == kRyKeyActionDeleteForward)
        to = uint32_t(at.start + paragraph.NextGraphemeBoundary(at.index));
    else
    {
        // The paragraph's own caret serves as a scratch position: it is set, moved by a word and
        // read back. The result of MoveCaret, which would say that the move carries on in a
        // neighbour, is dropped, so a word deletion stays within this paragraph.
        paragraph.SetCaret(at.index);
        (void)paragraph.MoveCaret(backward ? kRyMovePreviousWord : kRyMoveNextWord);
        (backward ? from : to) = uint32_t(at.start + paragraph.GetCaret());
    }
    if (from >= to) return;
    RyUndoRecord record;
    record.kind = kRyUndoTextDeleted;
    record.offset = int32_t(std::min<uint32_t>(from, INT32_MAX));
    record.joined = joined ? 1 : 0;
    // A removed break has no characters to copy, and the joined mark with the offset describes it.
    // For text, a failed copy stops the deletion, so nothing is removed that could not be
    // recorded.
    if (!joined)
    {
        record.paragraphs = CopyRangeParagraphs(m_selection_part, from, to);
        if (record.paragraphs == nullptr) return;
    }
    if (ReplaceRange(m_selection_part, int32_t(from), int32_t(to), kRyEmptyString, true, 1) != 1)
    {
        // The copies still belong to this function, as the record never reached the undo list.
        // They are unlinked and deleted one by one until the list is empty.
        while (record.paragraphs != nullptr)
            delete RyDListNode::RemoveFrom(record.paragraphs, record.paragraphs);
        return;
    }
    ChangeState(true, kRyFieldStateTextChanged);
    if (RyUndo != nullptr)
    {
        // Earlier records are dropped before this one is added, so their offsets are not applied
        // to text that has since changed. After Add the copied paragraphs are no longer freed
        // here.
        RyUndo->FreeAll();
        (void)RyUndo->Add(this, record);
    }
    else
        while (record.paragraphs != nullptr)
            delete RyDListNode::RemoveFrom(record.paragraphs, record.paragraphs);
    if (RyObjectHandle::IsValid(self)) RyObjectSend(*this, "textChanged");
}

void RyField::ReturnKey()
{
    if (RyFieldGetSelected() != this) return;
    // Tested before the selection is deleted, so a Return that only moves the focus leaves the
    // text alone. On the other path the caret is read after the deletion, since an offset taken
    // earlier could lie beyond the shortened text.
    if ((GetFlags() & kRyFieldFlagAutoTab) != 0 && CaretOnLastVisibleLine())
    {
        FocusKey(kRyKeyActionFocusNext);
        return;
    }
    (void)DeleteSelectedText();
    // A break typed leaves no record of its own.
    uint32_t caret = m_selection_end;
    RyOwned<RyString> line_feed;
    constexpr char16_t kLineFeed = u'\n';
    if (!RyStringCreateWithChars(&kLineFeed, 1, line_feed.out()) ||
        ReplaceRange(m_selection_part, int32_t(caret), int32_t(caret), line_feed, true, 1) != 1)
        return;
    ChangeState(true, kRyFieldStateTextChanged);
    RyObjectSend(*this, "textChanged");
}

// The "tabKey" message goes first, and a normal status means a handler dealt with the key.
// Otherwise an unlocked field with tab stops types a tab character, and any other field passes the
// focus on, backwards with Shift.
bool RyField::TabKey(RyStringRef text, bool shift)
{
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    RyExecStatus status = RyObjectSendWithValues(*this, "tabKey", {RyValueOf(text)});
    if (!RyObjectHandle::IsValid(self) || status == kRyExecStatusNormal) return true;
    if (m_tab_stop_count != 0 && (GetFlags() & kRyFieldFlagLockText) == 0)
    {
        RyOwned<RyString> tab;
        constexpr char16_t kTab = u'\t';
        return RyStringCreateWithChars(&kTab, 1, tab.out()) && TypeText(tab);
    }
    FocusKey(shift ? kRyKeyActionFocusPrevious : kRyKeyActionFocusNext);
    return true;
}

void RyField::FocusKey(uint32_t action)
{
    RyStack *stack = GetControlStack();
    RyCard *card = stack != nullptr ? stack->GetCurrentCard() : nullptr;
    if (card == nullptr) return;
    // First and last start from the card's edge, while next and previous go on from the present
    // focus. First pairs with FocusNext and last with FocusPrevious, so the search runs inwards
    // from the matching edge.
    bool from_edge = action == kRyKeyActionFocusFirst || action == kRyKeyActionFocusLast;
    if (action == kRyKeyActionFocusFirst || action == kRyKeyActionFocusNext)
        (void)card->FocusNext(from_edge);
    else
        (void)card->FocusPrevious(from_edge);
}

bool RyField::CaretOnLastVisibleLine()
{
    RyParagraph *first = Paragraphs(m_selection_part);
    if (first == nullptr || GetOpenCount() == 0) return false;
    RyFieldLocated at = RyFieldLocate(first, m_selection_end);
    // Adds up the heights of the paragraphs above the caret's, since the caret rectangle is
    // relative to its own paragraph. A closed field has no layout to measure and answered false
    // above.
    int64_t top = GetTextOriginY();
    for (RyParagraph *paragraph = first; paragraph != at.paragraph;
         paragraph = paragraph->GetNext())
        top += paragraph->GetHeight(m_line_height);
    // With the field at y 0, a content height of 100 and a caret 16 high, a caret top at 70 needs
    // 70 + 32 = 102 and counts as the last line. At 68 it needs exactly 100, so one more line
    // fits.
    RyRectangle caret = at.paragraph->GetCaretRect(at.index, m_line_height, false, 0);
    // No room below the caret's line for another of its height.
    return int64_t(GetRect().y) + GetContentHeight() < top + caret.y + 2 * int64_t(caret.height);
}

// Works out where a move from offset would land and leaves the field's selection to MoveKey.
// Paragraph carets are used as scratch along the way. An offset in the whole text is the
// paragraph's start plus the index inside it.
uint32_t RyField::MovedOffset(uint32_t offset, uint32_t action)
{
    auto *first = static_cast<RyParagraph *>(Paragraphs(m_selection_part));
    if (first == nullptr) return 0;
    uint32_t length = GetTextLength(m_selection_part);
    if (action == kRyKeyActionTextStart) return 0;
    if (action == kRyKeyActionTextEnd) return length;
    RyFieldLocated at = RyFieldLocate(first, offset);
    RyParagraph &paragraph = *at.paragraph;
    if (action == kRyKeyActionLineUp || action == kRyKeyActionLineDown ||
        action == kRyKeyActionPageUp || action == kRyKeyActionPageDown)
        return VerticalOffset(at, action);
    if (action == kRyKeyActionLineStart || action == kRyKeyActionHome ||
        action == kRyKeyActionLineEnd || action == kRyKeyActionEnd)
    {
        // A closed field has no laid out lines, so the whole paragraph stands in for the line.
        uint32_t start = 0, count = paragraph.GetLength();
        if (RyLine *line = GetOpenCount() != 0 ? paragraph.LineAtIndex(at.index) : nullptr)
            line->GetRange(start, count);
        bool to_end = action == kRyKeyActionLineEnd || action == kRyKeyActionEnd;
        return uint32_t(at.start +
                        (to_end ? std::min(start + count, paragraph.GetLength()) : start));
    }
    paragraph.SetCaret(at.index);
    // MoveCaret answers 0 when the move ended inside the paragraph; otherwise it answers the move
    // still to be made in the neighbour.
    uint32_t more = paragraph.MoveCaret(action);
    if (more == 0) return uint32_t(at.start + paragraph.GetCaret());
    // The move carries on in the paragraph before or after.
    if (IsBackward(more) && at.paragraph != first)
    {
        RyParagraph &previous = *static_cast<RyParagraph *>(paragraph.Prev());
        // The previous paragraph starts its own length plus one break earlier: with at.start 3 and
        // a length of 2, it starts at 0. For a single grapheme, crossing the break is already the
        // whole step, so the caret rests at the paragraph's end; other moves go on from there.
        uint64_t start = at.start - previous.GetLength() - 1;
        previous.SetCaret(previous.GetLength());
        if (more != kRyMovePreviousGrapheme) (void)previous.MoveCaret(more);
        return uint32_t(start + previous.GetCaret());
    }
    if (!IsBackward(more) && paragraph.GetNext() != first)
    {
        RyParagraph &next = *paragraph.GetNext();
        next.SetCaret(0);
        if (more != kRyMoveNextGrapheme) (void)next.MoveCaret(more);
        return uint32_t(at.start + paragraph.GetLength() + 1 + next.GetCaret());
    }
    return uint32_t(at.start + paragraph.GetCaret());
}

// Finds the offset above or below by aiming at a point: y is taken from the caret's rectangle,
// moved, carried into the paragraph it falls in, and hit-tested at s_goal_x. A closed field has no
// geometry, so the offset comes back unchanged.
uint32_t RyField::VerticalOffset(const RyFieldLocated &at, uint32_t action)
{
    RyParagraph *first = static_cast<RyParagraph *>(Paragraphs(m_selection_part));
    RyParagraph *paragraph = at.paragraph;
    uint64_t start = at.start;
    if (GetOpenCount() == 0) return uint32_t(start + at.index);
    RyRectangle caret = paragraph->GetCaretRect(at.index, m_line_height, true, 0);
    int32_t line = GetEffectiveTextHeight();
    int64_t y = caret.y;
    switch (action)
    {
    // Four pixels beyond the caret's top or bottom edge is enough to land in the neighbouring
    // line.
    case kRyKeyActionLineUp:
        y -= 4;
        break;
    case kRyKeyActionLineDown:
        y += caret.height + 4;
        break;
    case kRyKeyActionPageUp:
        // A page is the content height less one line, so one line of context stays: with 200
        // pixels and lines of 16, the point moves by 184.
        y += line - GetContentHeight();
        break;
    default:
        y += GetContentHeight() - line;
        break;
    }
    // Walk to the paragraph the point lies in; past either end it stays on the end one's line.
    while (y < 0 && paragraph != first)
    {
        paragraph = static_cast<RyParagraph *>(paragraph->Prev());
        start -= uint64_t(paragraph->GetLength()) + 1;
        y += paragraph->GetHeight(m_line_height);
    }
    while (y >= paragraph->GetHeight(m_line_height) && paragraph->GetNext() != first)
    {
        y -= paragraph->GetHeight(m_line_height);
        start += uint64_t(paragraph->GetLength()) + 1;
        paragraph = paragraph->GetNext();
    }
    int32_t height = paragraph->GetHeight(m_line_height);
    y = std::clamp<int64_t>(y, 0, std::max(height - 1, 0));
    RyPointSelection how;
    (void)paragraph->SetSelectionFromPoint(s_goal_x, int32_t(y), m_line_height, how);
    // Read the index before the next line, which clears the selection that the hit test left in
    // the paragraph.
    uint32_t index = paragraph->GetCaret();
    paragraph->SetSelection(kRyParagraphUnset, kRyParagraphUnset, false, false);
    return uint32_t(start + index);
}

// Moves one end of the selection while Shift is down, or collapses it to the new place.
// m_selection_moves_start records which end is moving, so repeated Shift moves go on from the same
// end even after crossing the anchor.
void RyField::MoveKey(uint32_t action, bool shift)
{
    if (RyFieldGetSelected() != this) return;
    uint32_t start = m_selection_start, end = m_selection_end;
    bool vertical = action == kRyKeyActionLineUp || action == kRyKeyActionLineDown;
    uint32_t moving = m_selection_moves_start ? start : end;
    uint32_t anchor = m_selection_moves_start ? end : start;
    uint32_t moved = 0;
    // Left or right without Shift on a range only collapses it: from 3..8, left gives 3 and right
    // gives 8, with no further step.
    if (!shift && (action == kRyMoveLeftCharacter || action == kRyMoveRightCharacter) &&
        end > start)
        moved = anchor = action == kRyMoveLeftCharacter ? start : end;
    else
    {
        moved = MovedOffset(moving, action);
        if (!shift) anchor = moved;
    }
    SelectRange(m_selection_part, std::min(anchor, moved), std::max(anchor, moved));
    // With the anchor at 5 and the caret moved to 2, the selection is 2..5 and its start is the
    // moving end, so the next Shift move begins at 2.
    m_selection_moves_start = moved < anchor;
    // Line up and line down leave the goal alone, so passing through a short line does not lose
    // the column. Other moves, page moves included, set it from the caret's new place.
    if (!vertical && GetOpenCount() != 0)
        if (auto *first = static_cast<RyParagraph *>(Paragraphs(m_selection_part)))
        {
            RyFieldLocated at = RyFieldLocate(first, moved);
            s_goal_x = at.paragraph->GetCaretRect(at.index, m_line_height, true, 0).x;
        }
    if (shift && RyUndo != nullptr) RyUndo->FreeAll();
    RyObjectSend(*this, "selectionChanged");
}

void RyField::ScrollKey(uint32_t action)
{
    // A step is 15 percent of the content size in whole pixels: 200 gives 30, and a size under 7
    // gives 0, which scrolls nothing.
    int32_t height = GetContentHeight() * 15 / 100, width = GetContentWidth() * 15 / 100;
    switch (action)
    {
    case kRyKeyActionScrollUp:
        (void)ScrollVerticallyBy(-height, true);
        break;
    case kRyKeyActionScrollDown:
        (void)ScrollVerticallyBy(height, true);
        break;
    case kRyKeyActionScrollRight:
        (void)ScrollHorizontallyBy(width, true);
        break;
    default:
        (void)ScrollHorizontallyBy(-width, true);
        break;
    }
}
