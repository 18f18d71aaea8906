// Editing an open field in DejaVu Sans: the text set whole (with and without soft breaks),
// ranges replaced across paragraphs with the styles outside them kept, and the undo records
// that deleting and typing leave, undone and redone.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controls/field/block.h"
#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "foundation/collections/data.h"
#include "foundation/strings/strings.h"
#include "objects/system/clipboard.h"
#include "platform/linux/tests/engine/field_font_fixture.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "testing/test_text.h"

namespace
{

// Describe compares with this value exactly, so a run in any other style prints without asterisks.
constexpr uint16_t kBold = 0x57;

// Takes the half-open range [from, to) and cuts each unit down to a char, so it suits the ASCII
// texts of these tests and would mangle anything wider.
std::string Narrow(RyStringRef text, uint32_t from, uint32_t to)
{
    std::string out;
    for (uint32_t i = from; i < to; i++)
        out += char(RyStringGetCharAtIndex(text, i));
    return out;
}

// The paragraphs of a ring joined by "|", bold stretches between asterisks.
std::string Describe(const RyParagraph *first)
{
    std::string out;
    const RyParagraph *paragraph = first;
    // The paragraphs form a ring with no null end, so the walk stops on coming back to the first.
    // The loop body runs before any test, which means first must not be null.
    do
    {
        if (paragraph != first) out += '|';
        bool bold = false;
        // A paragraph may have no runs at all, and its whole text is then printed as plain by the
        // else branch below.
        if (RyBlock *run = paragraph->GetBlocks()) do
            {
                bool now = run->GetFontStyle() == kBold;
                // An empty run does not switch the state, since it would put a stray pair of
                // asterisks into the result. Neighbouring bold runs share one pair, so the result
                // does not show how the text is split into runs.
                if (now != bold && run->GetLength() != 0)
                {
                    out += '*';
                    bold = now;
                }
                out += Narrow(paragraph->GetText(), run->GetStart(), run->GetEnd());
                run = run->GetNext();
            } while (run != paragraph->GetBlocks());
        else
            out += Narrow(paragraph->GetText(), 0, paragraph->GetLength());
        // A stretch is closed at the end of its paragraph and opened anew in the next, so bold
        // running over a break prints as "*a*|*b*".
        if (bold) out += '*';
        paragraph = paragraph->GetNext();
    } while (paragraph != first);
    return out;
}

// A fixture with a field 300 by 200 and short names for the edits. The helpers assert inside
// themselves, and a failed ASSERT returns from the helper alone, so the calling test still runs
// its next line.
class FieldEdit : public UndoFieldFixture
{
  protected:
    void SetUp() override
    {
        UndoFieldFixture::SetUp();
        field->SetRect({0, 0, 300, 200});
    }

    void Put(const std::u16string &text, bool soft = false)
    {
        ASSERT_TRUE(field->SetText(0, MakeText(text), soft));
    }
    RyParagraph *First() const { return const_cast<RyParagraph *>(field->GetParagraphListHead()); }
    std::string Styled() const { return Describe(field->GetParagraphListHead()); }
    // Makes [from, to) of the paragraph bold.
    static void Embolden(RyParagraph &paragraph, uint32_t from, uint32_t to)
    {
        // A paragraph without runs has nothing to split or style, so they are made first.
        ASSERT_NE(paragraph.EnsureBlocks(), nullptr);
        // Both edges are cut before any style is set. For 4 to 7 in "one two three" this leaves
        // runs 0-4, 4-7 and 7-13, so the loop below can style whole runs.
        for (uint32_t at : {from, to})
        {
            RyBlock *run = paragraph.FindBlockAt(at, false, false);
            // The comparison is strict on both sides: an edge that already lies on a run's
            // boundary needs no cut, and cutting there would leave an empty run.
            if (run->GetStart() < at && at < run->GetEnd())
            {
                ASSERT_NE(run->Split(at), nullptr);
            }
        }
        RyBlock *run = paragraph.GetBlocks();
        do
        {
            if (run->GetStart() >= from && run->GetEnd() <= to)
            {
                ASSERT_TRUE(run->SetFont(nullptr, 0, kBold));
            }
            run = run->GetNext();
        } while (run != paragraph.GetBlocks());
    }
    void Replace(int32_t from, int32_t to, const std::u16string &text)
    {
        // The false lets the replacement empty the undo list, so a test that needs its records
        // afterwards has to call ReplaceRange itself with true there.
        ASSERT_EQ(field->ReplaceRange(0, from, to, MakeText(text), false, 1), 1u);
    }
    void Type(const std::u16string &text) { ASSERT_TRUE(field->TypeText(MakeText(text))); }
    // The first record is the newest one, and null means the list is empty. Tests ask again after
    // each edit, as an edit can put another record in front.
    const RyUndoRecord *Record() { return RyUndo->FirstRecord(); }
};

TEST_F(FieldEdit, SetTextCutsParagraphsAtLineFeedsOrWithSoftBreaksAtBlankLines)
{
    struct Row
    {
        std::u16string text;
        bool soft;
        std::string paragraphs;
    };
    // A hard cut makes a paragraph at each line feed, so "a\n" ends in an empty one. With soft
    // breaks a single line feed becomes a space and two in a row make one break: "a\nb\nc\n\nd"
    // gives "a b c" and "d".
    const Row rows[] = {
        {u"a\n", false, "a|"}, {u"a\nb", true, "a b"},     {u"a\n\nb", true, "a|b"},
        {u"", false, ""},      {u"a\n\nb", false, "a||b"}, {u"a\nb\nc\n\nd", true, "a b c|d"},
        {u"a\n", true, "a "},  {u"\n\n", true, "|"},
    };
    for (const Row &row : rows)
    {
        Put(row.text, row.soft);
        EXPECT_EQ(Styled(), row.paragraphs)
            << Narrow(MakeText(row.text), 0, uint32_t(row.text.size()));
    }
}

// Each paragraph break counts as one offset. Replacing 1 to 10 with nothing takes "ne", a break,
// "two", a break and "th", and what is left of the first and last paragraphs joins into "oree".
// Replacing 3 to 4 takes the break alone, and each half keeps its own style.
TEST_F(FieldEdit, ReplacingARangeJoinsSplitsAndKeepsTheStylesAroundIt)
{
    struct Row
    {
        // Signed and allowed to lie outside the text: -5 counts as 0, 900 as the end at 13, and
        // 0x7FFFFFFF for both appends.
        int32_t from, to;
        std::u16string text;
        std::string result;
    };
    // "one|two|three", with "two" bold: offsets 0-3, 4-7 and 8-13.
    const Row rows[] = {
        {0x7FFFFFFF, 0x7FFFFFFF, u"!", "one|*two*|three!"},
        {1, 10, u"", "oree"},
        {2, 2, u"X\nY", "onX|Ye|*two*|three"},
        {5, 6, u"", "one|*to*|three"},
        {5, 6, u"WW", "one|*tWWo*|three"},
        {-5, 1, u"", "ne|*two*|three"},
        {12, 900, u"", "one|*two*|thre"},
        {3, 4, u"", "one*two*|three"},
        {0, 0, u"", "one|*two*|three"},
    };
    for (const Row &row : rows)
    {
        // The text is set afresh for each row, since the row before has changed the paragraphs and
        // their styles.
        Put(u"one\ntwo\nthree");
        Embolden(*First()->GetNext(), 0, 3);
        // Checks the starting point, so a wrong result below can only come from the replacement.
        ASSERT_EQ(Styled(), "one|*two*|three");
        Replace(row.from, row.to, row.text);
        EXPECT_EQ(Styled(), row.result) << row.from << " to " << row.to;
        EXPECT_GT(field->GetTextHeight(), 0);
    }
}

TEST_F(FieldEdit, AReplacementEmptiesTheUndoListUnlessAskedToKeepIt)
{
    // Typing first leaves a record to lose. The same call then runs with the keeping argument
    // true, which leaves the record, and through Replace with false, which drops it.
    Put(u"word");
    field->SelectRange(0, 4, 4);
    Type(u"s");
    ASSERT_NE(Record(), nullptr);
    ASSERT_EQ(field->ReplaceRange(0, 0, 0, MakeText(u"x"), true, 1), 1u);
    EXPECT_NE(Record(), nullptr);
    Replace(0, 0, u"y");
    EXPECT_EQ(Record(), nullptr);
}

TEST_F(FieldEdit, TypingOverADeletedWordIsOneRecordThatUndoesAndRedoes)
{
    Put(u"one two three");
    Embolden(*First(), 4, 7);
    field->SelectRange(0, 4, 7);
    ASSERT_TRUE(field->DeleteSelectedText());
    ASSERT_NE(Record(), nullptr);
    EXPECT_EQ(Record()->kind, uint32_t(kRyUndoTextDeleted));
    // Three separate calls, as from three key strokes. They must grow one record, and that record
    // must also take in the deletion just before them.
    for (const char16_t *letter : {u"x", u"y", u"z"})
        Type(letter);
    // The typed letters are plain although the word they replace was bold.
    EXPECT_EQ(Styled(), "one xyz three");
    const RyUndoRecord *record = Record();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->kind, uint32_t(kRyUndoTextTyped));
    EXPECT_EQ(record->offset, 4);
    EXPECT_EQ(record->length, 3);

    // One undo takes back the letters and the deletion together. Undoing again works as a redo,
    // because the record turns round each time instead of leaving the list.
    ASSERT_TRUE(RyUndo->Undo());
    EXPECT_EQ(Styled(), "one *two* three") << "the word comes back bold";
    uint32_t start = 0, end = 0;
    // The word that came back is also selected, from 4 to 7.
    ASSERT_TRUE(field->GetSelectionRange(false, start, end));
    EXPECT_EQ(start, 4u);
    EXPECT_EQ(end, 7u);
    ASSERT_TRUE(RyUndo->Undo());
    EXPECT_EQ(Styled(), "one xyz three");
    ASSERT_TRUE(RyUndo->Undo());
    EXPECT_EQ(Styled(), "one *two* three");
}

TEST_F(FieldEdit, TypingElsewhereStartsANewRecord)
{
    Put(u"abc");
    field->SelectRange(0, 3, 3);
    Type(u"d");
    Type(u"e");
    // The "e" was typed at 4, right behind the "d" at 3, so it lengthens that record instead of
    // starting its own.
    EXPECT_EQ(Record()->offset, 3);
    EXPECT_EQ(Record()->length, 2);
    // Moving the caret away from the end of the last typing is what breaks the run of letters.
    field->SelectRange(0, 0, 0);
    Type(u"Z");
    EXPECT_EQ(Record()->offset, 0);
    EXPECT_EQ(Record()->length, 1);
    // Undo works on the newest record only. The second call therefore puts the "Z" back and does
    // not go on to the older "de".
    ASSERT_TRUE(RyUndo->Undo());
    EXPECT_EQ(Styled(), "abcde") << "only the last typing goes";
    ASSERT_TRUE(RyUndo->Undo());
    EXPECT_EQ(Styled(), "Zabcde") << "and undoing again types it again";
}

TEST_F(FieldEdit, ADeletionOverParagraphsIsPutBackAndTakenAgain)
{
    Put(u"head\nmiddle\ntail");
    Embolden(*First()->GetNext(), 0, 6);
    // The middle paragraph lies at 5 to 11 and the last starts at 12, so 2 to 14 takes "ad", all
    // of the middle with both breaks, and "ta". That leaves "he" and "il" in one paragraph.
    field->SelectRange(0, 2, 14);
    ASSERT_TRUE(field->DeleteSelectedText());
    EXPECT_EQ(Styled(), "heil");
    ASSERT_TRUE(RyUndo->Undo());
    EXPECT_EQ(Styled(), "head|*middle*|tail");
    // The record's kind tells which way the next undo goes: put back after the text returns,
    // deleted again after it is taken once more.
    EXPECT_EQ(Record()->kind, uint32_t(kRyUndoTextPutBack));
    ASSERT_TRUE(RyUndo->Undo());
    EXPECT_EQ(Styled(), "heil");
    EXPECT_EQ(Record()->kind, uint32_t(kRyUndoTextDeleted));
}

TEST_F(FieldEdit, UndoingAJoinedBreakSplitsTheParagraphsAgain)
{
    Put(u"ab");
    // The record is built by hand, for a deletion that took nothing but one break. The text "ab"
    // already stands as it would after such a join at 1, so undoing has only the split to do.
    RyUndoRecord record;
    record.kind = kRyUndoTextDeleted;
    record.offset = 1;
    record.joined = 1;
    (void)RyUndo->Add(field, record);
    ASSERT_TRUE(RyUndo->Undo());
    EXPECT_EQ(Styled(), "a|b");
    ASSERT_TRUE(RyUndo->Undo());
    EXPECT_EQ(Styled(), "ab");
}

TEST_F(FieldEdit, CopiesOfARangeKeepTheirStylesAndStopAtTheEnd)
{
    Put(u"one\ntwo\nthree");
    Embolden(*First()->GetNext(), 1, 2);
    struct Row
    {
        uint32_t from, to;
        std::string copied;
    };
    // From 5 to 10 the copy holds "wo" and "th", with only the "w" bold. A range over a break
    // alone gives two empty paragraphs, an end past the text stops at 13, and an empty range still
    // gives one empty paragraph, not null.
    const Row rows[] = {{5, 10, "*w*o|th"}, {0, 3, "one"}, {3, 4, "|"}, {12, 99, "e"}, {2, 2, ""}};
    for (const Row &row : rows)
    {
        RyDListNode *copies = field->CopyRangeParagraphs(0, row.from, row.to);
        ASSERT_NE(copies, nullptr);
        std::string out = Describe(static_cast<RyParagraph *>(copies));
        EXPECT_EQ(out, row.copied) << row.from << " to " << row.to;
        // The copies belong to the caller. Each pass unlinks the head, which moves the pointer on
        // to the next copy or to null, and then frees it.
        while (copies != nullptr)
            delete RyDListNode::RemoveFrom(copies, copies);
    }
}

} // namespace

namespace
{

TEST_F(FieldEdit, AListsRangeIsItsFirstRunOfHilitedLines)
{
    // With this flag the selection is kept as lines counted from 1, and GetSelectionRange has to
    // turn them into offsets.
    field->SetFlags(field->GetFlags() | kRyFieldFlagListBehavior);
    Put(u"one\ntwo\nthree\nfour\nfive");
    uint32_t start = 0, end = 0;
    EXPECT_FALSE(field->GetSelectionRange(false, start, end)) << "nothing hilited";
    const uint32_t lines[] = {2, 3, 5};
    field->SetHilitedLines(lines, 3);
    EXPECT_EQ(field->GetHilitedLines(), (std::vector<uint32_t>{2, 3, 5}));
    ASSERT_TRUE(field->GetSelectionRange(false, start, end));
    EXPECT_EQ(start, 4u);
    EXPECT_EQ(end, 13u) << "lines 2 and 3, without the break after 3";
    const uint32_t last[] = {5};
    field->SetHilitedLines(last, 1);
    ASSERT_TRUE(field->GetSelectionRange(true, start, end));
    EXPECT_EQ(start, 19u);
    EXPECT_EQ(end, 23u);
}

} // namespace

namespace
{

TEST_F(FieldEdit, InsertedParagraphsJoinBothHalvesAndLeaveTheCaretAfterThem)
{
    Put(u"headtail");
    Embolden(*First(), 0, 4);
    RyDListNode *list = nullptr;
    for (const char16_t *text : {u"A", u"B", u"C"})
    {
        auto *paragraph = new RyParagraph(field);
        paragraph->SetText(MakeText(text));
        // The list starts as null, and the first append makes that paragraph its head.
        RyDListNode::AppendTo(paragraph, list);
    }
    field->SelectRange(0, 4, 4);
    ASSERT_TRUE(field->InsertParagraphs(list));
    // The first inserted paragraph joins the text before the caret and the last joins the text
    // after it; only "B" stays a paragraph of its own. The caret at 9 counts "head", the three
    // letters and the two breaks.
    EXPECT_EQ(Styled(), "*head*A|B|Ctail");
    uint32_t start = 0, end = 0;
    ASSERT_TRUE(field->GetSelectionRange(false, start, end));
    EXPECT_EQ(start, 9u);
    EXPECT_EQ(end, 9u);
    // Inserting leaves the list with the caller, so it is freed here.
    while (list != nullptr)
        delete RyDListNode::RemoveFrom(list, list);
}

TEST_F(FieldEdit, ABoldWordCopiedAndPastedStaysBoldAndUndoesAtOnce)
{
    Put(u"one two three");
    Embolden(*First(), 4, 7);
    field->SelectRange(0, 0, 3);
    // The bold word is pasted over the selected "one", so the paste both deletes and inserts. A
    // single undo has to reverse the two.
    ASSERT_TRUE(field->PasteParagraphs(field->CopyRangeParagraphs(0, 4, 7), true));
    EXPECT_EQ(Styled(), "*two* *two* three");
    ASSERT_NE(Record(), nullptr);
    EXPECT_EQ(Record()->kind, uint32_t(kRyUndoTextTyped));
    ASSERT_TRUE(RyUndo->Undo());
    EXPECT_EQ(Styled(), "one *two* three");
}

// The clipboard carries a copy as styled text with its RTF, HTML and plain forms, and a paste
// takes the styled form back whole; text another program put there arrives styled too.
TEST_F(FieldEdit, AWordCopiedThroughTheClipboardKeepsItsStylesInEveryForm)
{
    // The copy and the paste below go through RyMainClipboard, so the clipboards must be made
    // first.
    ASSERT_TRUE(RyClipboardsCreate());
    Put(u"one two three");
    Embolden(*First(), 4, 7);
    ASSERT_TRUE(field->CopyRangeToClipboard(0, 4, 7, false));
    RyOwned<RyString> text, html;
    RyOwned<RyData> rtf;
    ASSERT_TRUE(RyMainClipboard->CopyAsText(text.out()));
    EXPECT_EQ(Utf8(text), "two");
    ASSERT_TRUE(RyMainClipboard->CopyAsRTFText(rtf.out()));
    std::string rtf_bytes(reinterpret_cast<const char *>(RyDataGetBytePtr(rtf)),
                          RyDataGetLength(rtf));
    // Bold set before the word's text, the font words between.
    size_t bold = rtf_bytes.find("\\b "), word = rtf_bytes.find(" two\n");
    // A missing bold mark gives npos, which is less than nothing, and fails here. A missing word
    // would let this pass, which is why it is checked on its own next.
    EXPECT_LT(bold, word) << rtf_bytes;
    EXPECT_NE(word, std::string::npos) << rtf_bytes;
    ASSERT_TRUE(RyMainClipboard->CopyAsHTMLText(html.out()));
    EXPECT_NE(Utf8(html).find("<b>two</b>"), std::string::npos) << Utf8(html);

    field->SelectRange(0, 0, 3);
    ASSERT_TRUE(field->PasteParagraphs(RyMainClipboard->CopyAsParagraphs(*field), true));
    EXPECT_EQ(Styled(), "*two* *two* three");
    RyClipboardsFree();
}

TEST_F(FieldEdit, TextFromAnotherProgramPastesStyledOrCutAtLineFeeds)
{
    ASSERT_TRUE(RyClipboardsCreate());
    struct Row
    {
        const char *name;
        // Puts one form of the text on the board and says whether that worked.
        std::function<bool(RyClipboard &)> put;
        const char *expected;
    };
    const Row rows[] = {
        {"rtf",
         [](RyClipboard &board)
         {
             RyOwned<RyData> rtf;
             const char bytes[] = "{\\rtf1\\ansi a {\\b b}\\par c}";
             // The size leaves out the literal's closing zero, which is no part of the RTF.
             return RyDataCreateWithBytes(bytes, sizeof bytes - 1, rtf.out()) &&
                    board.AddRTFText(rtf);
         },
         "a *b*|c"},
        {"html",
         [](RyClipboard &board)
         { return board.AddHTMLText(MakeText(u"<p>a <b>b</b></p><p>c</p>")); },
         "a *b*|c"},
        {"plain text", [](RyClipboard &board) { return board.AddText(MakeText(u"a b\nc")); },
         "a b|c"},
    };
    for (const Row &row : rows)
    {
        Put(u"xy");
        // Without this the form put there by the row before could be the one that is pasted.
        RyMainClipboard->Clear();
        ASSERT_TRUE(row.put(*RyMainClipboard)) << row.name;
        // Both letters of "xy" are selected, so the result holds nothing but the pasted text.
        field->SelectRange(0, 0, 2);
        ASSERT_TRUE(field->PasteParagraphs(RyMainClipboard->CopyAsParagraphs(*field), true))
            << row.name;
        EXPECT_EQ(Styled(), row.expected) << row.name;
    }
    // An empty board gives nothing to paste.
    RyMainClipboard->Clear();
    EXPECT_EQ(RyMainClipboard->CopyAsParagraphs(*field), nullptr);
    RyClipboardsFree();
}

TEST_F(FieldEdit, ALockedFieldOrAFixedStackRefusesPasteAndMove)
{
    // One barrier stands at a time: first the locked field in a stack that may change, then the
    // unlocked field in a stack that may not. Each refusal therefore has one cause.
    for (bool locked : {true, false})
    {
        Put(u"one two");
        field->SetFlags(locked ? field->GetFlags() | kRyFieldFlagLockText
                               : field->GetFlags() & ~kRyFieldFlagLockText);
        stack->SetFlags(locked ? stack->GetFlags() & ~kRyStackFlagCantModify
                               : stack->GetFlags() | kRyStackFlagCantModify);
        field->SelectRange(0, 0, 3);
        EXPECT_FALSE(field->PasteParagraphs(field->CopyRangeParagraphs(0, 4, 7), true));
        EXPECT_FALSE(field->MoveParagraphs(field->CopyRangeParagraphs(0, 0, 3), 7));
        // The refusal comes before the selected "one" is deleted, so the text is whole.
        EXPECT_EQ(Styled(), "one two") << locked;
    }
    // The last pass leaves the stack closed to changes, so it is opened again.
    stack->SetFlags(stack->GetFlags() & ~kRyStackFlagCantModify);
}

TEST_F(FieldEdit, AMoveAfterItsSourceLandsWhereTheTextWasAndUndoesBack)
{
    Put(u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    field->SelectRange(0, 10, 15);
    // The target 30 is counted in the text before the move, in front of the "U". Taking the five
    // letters out shifts that place back to 25, which is the offset the record keeps beside the
    // old one, 10.
    ASSERT_TRUE(field->MoveParagraphs(field->CopyRangeParagraphs(0, 10, 15), 30));
    EXPECT_EQ(Styled(), "0123456789FGHIJKLMNOPQRSTABCDEUVWXYZ");
    ASSERT_NE(Record(), nullptr);
    EXPECT_EQ(Record()->kind, uint32_t(kRyUndoTextMoved));
    EXPECT_EQ(Record()->offset, 25);
    EXPECT_EQ(Record()->old_offset, 10);
    ASSERT_TRUE(RyUndo->Undo());
    EXPECT_EQ(Styled(), "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    ASSERT_TRUE(RyUndo->Undo());
    EXPECT_EQ(Styled(), "0123456789FGHIJKLMNOPQRSTABCDEUVWXYZ");
}

} // namespace

namespace
{

// Gives the location of the found text or of the selection as text, "left,top" in the test below.
RyOwned<RyString> Loc(RyField &field, bool found)
{
    RyOwned<RyString> text;
    if (found)
        field.GetFoundLoc(text.out());
    else
        field.GetSelectedLoc(text.out());
    return text;
}

TEST_F(FieldEdit, FoundAndSelectedLocationsAreInCardCoordinates)
{
    field->SetRect({20, 30, 300, 200});
    Put(u"one\ntwo three");
    ASSERT_TRUE(field->Find(0, kRyFindChars, MakeText(u"two"), true));
    int32_t line = field->GetFixedLineHeight();
    // The text starts inside the border and the margins, 2 and 6 pixels back of them.
    int32_t left = 20 + field->GetBorderWidth() + field->GetMargins()[0] - 2;
    // The left margin is the first of the margins and the top margin the third.
    int32_t top = 30 + field->GetBorderWidth() + field->GetMargins()[2] - 6;
    // "two" opens the second line, so it shares the left edge and lies one line height lower.
    EXPECT_EQ(Narrow(Loc(*field, true), 0, RyStringGetLength(Loc(*field, true))),
              std::to_string(left) + "," + std::to_string(top + line));
    field->SelectRange(0, 0, 0);
    EXPECT_EQ(Narrow(Loc(*field, false), 0, RyStringGetLength(Loc(*field, false))),
              std::to_string(left) + "," + std::to_string(top));
    EXPECT_FALSE(field->Find(0, kRyFindChars, MakeText(u""), true));
    EXPECT_EQ(RyStringGetLength(Loc(*field, true)), 0u) << "finding nothing forgets the found text";
}

TEST_F(FieldEdit, TypingLaysOutOnlyItsParagraphAndKeepsTheMeasuresOfTheWhole)
{
    std::u16string text;
    for (int i = 0; i < 50; i++)
        text += u"line of text\n";
    Put(text + u"the longest line of all of them here");
    int32_t before = field->GetTextHeight();
    uint32_t whole = field->GetLayoutCount();
    uint32_t partial = field->GetPartialLayoutCount();
    // Every line is 13 units with its line feed, so this is behind the word "line" in the eleventh
    // line, far from the widest one at the end.
    field->SelectRange(0, 13 * 10 + 4, 13 * 10 + 4);
    Type(u"x");
    Type(u"\n");
    EXPECT_EQ(field->GetLayoutCount(), whole) << "no pass over every paragraph";
    EXPECT_EQ(field->GetPartialLayoutCount(), partial + 2);
    int32_t typed = field->GetTextHeight();
    EXPECT_GT(typed, before) << "a paragraph more";
    uint16_t width = field->GetTextWidth();
    // A full pass must arrive at the height and width that the two partial ones kept up to date.
    field->Relayout(false);
    EXPECT_EQ(field->GetTextHeight(), typed) << "as the whole text measures";
    EXPECT_EQ(field->GetTextWidth(), width);
    // Shortening the widest line is the case that needs the whole text again.
    whole = field->GetLayoutCount();
    uint32_t length = field->GetTextLength(0);
    // Cuts the last line from 36 units to 16. The edited paragraph alone cannot tell which line is
    // the widest now, so all of them have to be measured.
    Replace(int32_t(length - 20), int32_t(length), u"");
    EXPECT_GT(field->GetLayoutCount(), whole);
    EXPECT_LT(field->GetTextWidth(), width);
}

// An edit that keeps its paragraph's height redraws that paragraph's band alone; one that
// adds a paragraph, wraps onto a new line or changes the text's width redraws the field.
TEST_F(FieldEdit, TypingRedrawsOnlyItsParagraphWhileItsLinesHold)
{
    std::u16string text;
    for (int i = 0; i < 20; i++)
        text += u"line of text\n";
    Put(text + u"the longest line of all of them here");
    struct Row
    {
        uint32_t at;
        std::u16string typed;
        bool alone;
    };
    // The rows run on one text without a reset, each over the edits before it. The last row's
    // offset, 26, lies before the earlier edits and so still starts the third line.
    const Row rows[] = {
        {13 * 5 + 4, u"x", true},
        {13 * 5 + 4, u"\n", false},
        {UINT32_MAX, u" ever", false},
        {13 * 2, u"a long run of words that wraps past the field's width onto more lines", false},
    };
    for (const Row &row : rows)
    {
        // The count only grows, so each row compares with its own start. It is read before the
        // selection is set, so selecting must not add to it either.
        uint32_t before = field->GetParagraphRedrawCount();
        // The end is the widest line's.
        uint32_t at = row.at == UINT32_MAX ? field->GetTextLength(0) : row.at;
        field->SelectRange(0, at, at);
        Type(row.typed);
        EXPECT_EQ(field->GetParagraphRedrawCount(), before + (row.alone ? 1 : 0)) << row.at;
    }
}

} // namespace
