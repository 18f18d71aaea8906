// Field edits from any bytes, on a short field of a card: text typed over the selection, ranges
// replaced (offsets past the text and negative ones included), selections, bold stretches, and
// the key actions 0 to 58 with any modifiers, pastes and moves. After each step the selection lies
// in the text, no paragraph holds a line feed and the runs tile each paragraph. An edit made on an
// empty undo list and undone gives back the text and the style of every character of before; undone
// once more it gives back the edit. Input: one byte per step choosing the operation, then its
// parameters.
#include <algorithm>
#include <string>

#include "controls/field/block.h"
#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "foundation/fuzz/fuzz_support.h"
#include "objects/object/deletion_pool.h"
#include "stack/card/card.h"
#include "stack/card/data.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

namespace
{

constexpr uint32_t kMostUnits = 600;
constexpr uint16_t kBold = 0x57;

RyOwned<RyString> Piece(RyFuzzInput &input)
{
    static const char16_t kAlphabet[] = {u'a',   u' ',  u'b',   u'\n',  0x0301, 0xD83D,
                                         0xDE00, u'\t', 0x2029, 0x05D0, u'.',   u'c'};
    std::u16string units;
    for (uint32_t n = input.Below(5); n > 0; n--)
        units += kAlphabet[input.Below(sizeof kAlphabet / sizeof kAlphabet[0])];
    RyOwned<RyString> text;
    RY_FUZZ_CHECK(RyStringCreateWithChars(units.data(), uint32_t(units.size()), text.out()));
    return text;
}

// The text with a mark after every bold character, paragraphs ended by "|"; the runs checked
// to tile every paragraph on the way.
std::u16string Snapshot(const RyField &field)
{
    std::u16string shown;
    const RyParagraph *first = field.GetParagraphListHead();
    RY_FUZZ_CHECK(first != nullptr);
    const RyParagraph *paragraph = first;
    do
    {
        RyStringRef text = paragraph->GetText();
        uint32_t length = paragraph->GetLength();
        uint32_t covered = 0;
        if (RyBlock *run = paragraph->GetBlocks()) do
            {
                RY_FUZZ_CHECK(run->GetStart() == covered);
                RY_FUZZ_CHECK(run->GetEnd() <= length);
                for (uint32_t i = run->GetStart(); i < run->GetEnd(); i++)
                {
                    char16_t unit = RyStringGetCharAtIndex(text, i);
                    RY_FUZZ_CHECK(unit != u'\n');
                    shown += unit;
                    if (run->GetFontStyle() == kBold) shown += u'*';
                }
                covered = run->GetEnd();
                run = run->GetNext();
            } while (run != paragraph->GetBlocks());
        else
            for (uint32_t i = 0; i < length; i++)
                shown += RyStringGetCharAtIndex(text, i);
        RY_FUZZ_CHECK(paragraph->GetBlocks() == nullptr || covered == length);
        shown += u'|';
        paragraph = paragraph->GetNext();
    } while (paragraph != first);
    return shown;
}

// Bold over [from, to) of the paragraph at the offset.
void Embolden(RyField &field, uint32_t offset, uint32_t count)
{
    auto *paragraph = const_cast<RyParagraph *>(field.GetParagraphListHead());
    while (offset > paragraph->GetLength() && paragraph->GetNext() != field.GetParagraphListHead())
    {
        offset -= paragraph->GetLength() + 1;
        paragraph = paragraph->GetNext();
    }
    uint32_t from = std::min(offset, paragraph->GetLength());
    uint32_t to = std::min(from + count, paragraph->GetLength());
    if (from >= to || paragraph->EnsureBlocks() == nullptr) return;
    for (uint32_t at : {from, to})
    {
        RyBlock *run = paragraph->FindBlockAt(at, false, false);
        if (run != nullptr && run->GetStart() < at && at < run->GetEnd() &&
            run->Split(at) == nullptr)
            return;
    }
    RyBlock *run = paragraph->GetBlocks();
    do
    {
        if (run->GetStart() >= from && run->GetEnd() <= to) (void)run->SetFont(nullptr, 0, kBold);
        run = run->GetNext();
    } while (run != paragraph->GetBlocks());
}

// An offset up to the bound, less than it.
uint32_t Offset(RyFuzzInput &input, uint32_t bound)
{
    return input.UInt16() % bound;
}

void Step(RyFuzzInput &input, RyField &field)
{
    uint32_t length = field.GetTextLength(0);
    uint8_t choice = input.Byte();
    switch (choice % 6)
    {
    case 0:
        if (length < kMostUnits) (void)field.TypeText(Piece(input));
        break;
    case 1:
        field.SelectRange(0, Offset(input, length + 4), Offset(input, length + 4));
        break;
    case 2:
    {
        int32_t from = int32_t(Offset(input, length + 4)) - 2;
        int32_t to = input.Flag() ? 0x7FFFFFFF : int32_t(Offset(input, length + 4)) - 2;
        if (length < kMostUnits) (void)field.ReplaceRange(0, from, to, Piece(input), false, 1);
        break;
    }
    case 3:
        Embolden(field, Offset(input, length + 1), input.Below(8));
        break;
    case 4:
    {
        uint32_t action = input.Below(59);
        uint16_t modifiers = uint16_t(input.Byte() & 0x87);
        if (length < kMostUnits || action != 0)
            (void)field.KeyAction(action, Piece(input), modifiers);
        break;
    }
    default:
    {
        // One edit on an empty undo list, undone and redone.
        RyUndo->FreeAll();
        std::u16string before = Snapshot(field);
        uint8_t edit = input.Byte() % 5;
        uint32_t from = Offset(input, length + 1), to = Offset(input, length + 1);
        uint32_t start = 0, end = 0;
        bool selected = field.GetSelectionRange(false, start, end);
        if (edit == 0 && length < kMostUnits)
            (void)field.TypeText(Piece(input));
        else if (edit == 1)
            (void)field.DeleteSelectedText();
        else if (edit == 2)
            (void)field.KeyAction(1 + input.Below(5), kRyEmptyString, 0);
        else if (edit == 3 && length < kMostUnits)
            (void)field.PasteParagraphs(field.CopyRangeParagraphs(0, from, to), true);
        else if (edit == 4 && selected)
            (void)field.MoveParagraphs(field.CopyRangeParagraphs(0, start, end), to);
        if (RyUndo->FirstRecord() == nullptr) break;
        std::u16string after = Snapshot(field);
        RY_FUZZ_CHECK(RyUndo->Undo());
        RY_FUZZ_CHECK(Snapshot(field) == before);
        RY_FUZZ_CHECK(RyUndo->Undo());
        RY_FUZZ_CHECK(Snapshot(field) == after);
        break;
    }
    }
    uint32_t start = 0, end = 0;
    length = field.GetTextLength(0);
    if (field.GetSelectionRange(false, start, end)) RY_FUZZ_CHECK(start <= end && end <= length);
    (void)Snapshot(field);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 2048) return 0;
    RyFuzzStartFoundation();
    RY_FUZZ_CHECK(RyDeletionPoolsInitialize());
    RyStackGlobalsReset();
    RyParagraphRegisterOperations();
    RyUndo = new RyUndoList;
    {
        RyStack stack;
        stack.SetId(1000);
        auto *card = new RyCard;
        card->SetId(stack.NextObjectId());
        stack.AddCard(card);
        auto *field = new RyField;
        field->SetId(stack.NextObjectId());
        card->AttachControl(field, nullptr);
        RyFuzzInput input(data, size);
        RyOwned<RyString> start = Piece(input);
        RY_FUZZ_CHECK(field->SetText(0, start, input.Flag()));
        field->SelectRange(0, 0, 0);
        while (input.RestSize() != 0)
            Step(input, *field);
        RyUndo->FreeAll();
    }
    delete RyUndo;
    RyUndo = nullptr;
    RyParagraphOperationsRegister(nullptr);
    RyDeletionPoolsFinalize();
    RyStackGlobalsReset();
    RyFuzzDropError();
    return 0;
}
