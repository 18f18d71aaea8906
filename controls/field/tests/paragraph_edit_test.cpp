// Editing paragraphs without a field: the runs made on first need and found for an index, text
// typed beside image runs, deletions in their three modes, splits and joins, deleting by unit,
// caret moves and the runs cut at every change of level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/paragraph.h"
#include "testing/test_text.h"

namespace
{

// The count is passed beside the pointer, so the units need no closing zero. A failed creation is
// only recorded by EXPECT_TRUE, and the caller still gets whatever the holder contains.
RyOwned<RyString> MakeText(const std::u16string &units)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithChars(units.data(), uint32_t(units.size()), string.out()));
    return string;
}

// The runs as "start+length" and a mark for a style, in order.
std::string Runs(const RyParagraph &paragraph)
{
    // The marks follow the numbers in a fixed order, b, i, then L with the level, so "4+1bL1" is
    // one unit from index 4, styled and at level 1. Expected strings must keep that order.
    std::string shown;
    RyBlock *first = paragraph.GetBlocks();
    // "none" tells a paragraph whose runs were not made yet from one holding a single empty run,
    // which shows as "0+0".
    if (first == nullptr) return "none";
    RyBlock *block = first;
    // The runs form a ring, so the walk ends on coming back to the first one and not on a null
    // pointer. A lone run is its own next, and the body must run once before the test.
    do
    {
        if (!shown.empty()) shown += " ";
        shown += std::to_string(block->GetStart()) + "+" + std::to_string(block->GetLength());
        // Whatever style is set counts here: a nonzero font style prints as b without telling
        // which one it is.
        if (block->GetFontStyle() != 0) shown += "b";
        if (block->IsImage()) shown += "i";
        if (block->GetLevel() != 0) shown += "L" + std::to_string(block->GetLevel());
        block = block->GetNext();
    } while (block != first);
    return shown;
}

// A paragraph of the text whose runs have the lengths, those marked bold or image styled so.
struct Piece
{
    uint32_t length;
    // 'b' sets a font style and 'i' an image source. Other characters, such as 'p' and the blank,
    // leave the run plain.
    char style;
};

// An editable text is a mutable string only the paragraph holds.
void Style(RyParagraph &paragraph, const std::u16string &text, const std::vector<Piece> &pieces,
           bool editable = false)
{
    RyOwned<RyString> own;
    // An ASSERT in a helper returns from the helper only, so after a failed copy the calling test
    // goes on with a paragraph that has no text set.
    if (editable)
        ASSERT_TRUE(RyStringMutableCopy(MakeText(text), own.out()));
    else
        own = MakeText(text);
    paragraph.SetText(own);
    // Pieces are laid end to end from 0, each starting where the sum of the lengths before it
    // ends. A piece of length 0 therefore shares its start with the next: lengths 2, 0, 6 give 2+0
    // and then 2+6.
    uint32_t at = 0;
    for (const Piece &piece : pieces)
    {
        // The block is handed to the paragraph by AppendBlock, and no test deletes it afterwards.
        auto *block = new RyBlock;
        block->SetRange(at, piece.length);
        // The setter sits behind the || so that it runs for a 'b' piece only; for other pieces the
        // left side is already true. The next line does the same for 'i' and keeps an earlier
        // failure through the &&.
        bool styled = piece.style != 'b' || block->SetFont(nullptr, 0, 0x57);
        styled = styled && (piece.style != 'i' || block->SetImageSource(MakeText(u"1002")));
        EXPECT_TRUE(styled);
        paragraph.AppendBlock(block);
        at += piece.length;
    }
}

std::string TextOfParagraph(const RyParagraph &paragraph)
{
    return Utf8(TextOf(paragraph.GetText()));
}

TEST(ParagraphEdit, TheDefaultRunIsMadeOnFirstNeed)
{
    RyParagraph paragraph;
    paragraph.SetText(MakeText(u"hello world"));
    // Setting a text makes no run, and listing the runs must not make one either, or the search
    // below would not be the first need.
    EXPECT_EQ(Runs(paragraph), "none");
    RyBlock *block = paragraph.FindBlockAt(5, false, false);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Runs(paragraph), "0+11");
    EXPECT_EQ(block->GetParagraph(), &paragraph);
}

TEST(ParagraphEdit, AChunkWalksRunIsTheRunFoundFromTheStart)
{
    // Runs with empty ones among them, asked for every index in rising, falling and scattered
    // order, between asks a run cut, runs merged or another run noted: each answer is the one
    // a search from the first run gives.
    RyParagraph paragraph;
    // The lengths add up to the 16 units of the text. Empty runs lie at 3 and, two in a row, at 7,
    // where several runs share one start and a search could settle on the wrong one.
    Style(paragraph, u"abcdefghijklmnop",
          {{3, 'b'}, {0, ' '}, {4, ' '}, {0, 'b'}, {0, ' '}, {5, 'b'}, {4, ' '}});
    // The indices go up to 17, one beyond the text's end at 16, so the answers at the end and past
    // it are compared too.
    std::vector<uint32_t> order;
    for (uint32_t i = 0; i <= 17; i++)
        order.push_back(i);
    // The test reads i before lowering it, so the body sees 16 down to 0 and the unsigned counter
    // ends the loop without wrapping into an index.
    for (uint32_t i = 17; i-- != 0;)
        order.push_back(i);
    // 7 and 18 share no factor, so the first 18 steps visit each index once, in jumps: 3, 10, 17,
    // 6 and so on.
    for (uint32_t i = 0; i < 40; i++)
        order.push_back((i * 7 + 3) % 18);
    for (size_t step = 0; step < order.size(); step++)
    {
        uint32_t index = order[step];
        SCOPED_TRACE(std::to_string(step) + ": " + Runs(paragraph));
        RyBlock *found = paragraph.FindChunkBlockAt(index);
        EXPECT_EQ(found, paragraph.FindBlockAt(index, false, false)) << index;
        // Cutting at half the length needs at least two units to leave text on both sides; a run
        // of 5 is cut after 2. The differing periods of 9, 13 and 17 steps vary how the three
        // disturbances fall between the asks.
        if (step % 9 == 4 && found->GetLength() > 1)
        {
            ASSERT_NE(found->Split(found->GetStart() + found->GetLength() / 2), nullptr);
        }
        // Merging can do away with a run that an earlier ask found, so the asks after it check
        // that no stale run is returned.
        if (step % 13 == 6) paragraph.MergeEqualBlocksAround(0, index);
        // The run before the first in the ring is the last one, so the next ask starts from the
        // far end of the paragraph.
        if (step % 17 == 8) paragraph.NoteChunkBlock(paragraph.GetBlocks()->GetPrevious());
    }
}

TEST(ParagraphEdit, TypingGrowsTheRunBeforeOrAnEmptyRunLeftThere)
{
    struct Case
    {
        const char *label;
        std::vector<Piece> pieces;
        uint32_t caret;
        const char *runs;
    };
    // Text joins the run ending at the caret, unless an empty run waits there or that run is an
    // image. Images do not grow: typing at 2 inside an image run [1, 4) cuts it into 1+1i and 3+2i
    // around a new plain run 2+1.
    const Case cases[] = {
        {"at a run's end", {{3, 'b'}, {3, 'p'}}, 3, "0+4b 4+3"},
        {"into an empty run at the cut", {{3, 'b'}, {0, 'p'}, {3, 'p'}}, 3, "0+3b 3+1 4+3"},
        {"at the very end", {{3, 'p'}, {3, 'b'}}, 6, "0+3 3+4b"},
        {"before an image run at the start", {{1, 'i'}, {5, 'p'}}, 0, "0+1 1+1i 2+5"},
        {"after an image run", {{5, 'p'}, {1, 'i'}}, 6, "0+5 5+1i 6+1"},
        {"between text and an image", {{2, 'b'}, {1, 'i'}, {3, 'p'}}, 2, "0+3b 3+1i 4+3"},
        {"after an image before text", {{2, 'b'}, {1, 'i'}, {3, 'p'}}, 3, "0+2b 2+1i 3+4"},
        {"between two images",
         {{2, 'p'}, {1, 'i'}, {1, 'i'}, {2, 'p'}},
         3,
         "0+2 2+1i 3+1 4+1i 5+2"},
        {"inside a long image run", {{1, 'p'}, {3, 'i'}, {2, 'p'}}, 2, "0+1 1+1i 2+1 3+2i 5+2"},
    };
    for (const Case &each : cases)
    {
        RyParagraph paragraph;
        // The piece lengths of each case must add up to these six units; an image run covers units
        // of the text like any other run.
        Style(paragraph, u"abcdef", each.pieces);
        paragraph.SetCaret(each.caret);
        ASSERT_TRUE(paragraph.InsertTextAtCaret(MakeText(u"x"), {0, 1})) << each.label;
        EXPECT_EQ(Runs(paragraph), each.runs) << each.label;
        EXPECT_EQ(paragraph.GetCaret(), each.caret + 1) << each.label;
        EXPECT_EQ(paragraph.GetLength(), 7u) << each.label;
    }
}

TEST(ParagraphEdit, DeletingMovesTheCaretAndMendsTheRuns)
{
    struct Case
    {
        const char *label;
        // The range is half open: 2 to 5 takes out "cde" and leaves "abfgh".
        uint32_t from, to, mode, caret;
        const char *text;
        const char *runs;
        uint32_t caret_after;
    };
    // "abcdefgh" styled as bold [0, 6) and plain [6, 8).
    const Case cases[] = {
        {"caret after", 2, 5, kRyDeletePlain, 7, "abfgh", "0+3b 3+2", 4},
        {"caret inside", 2, 5, kRyDeletePlain, 3, "abfgh", "0+3b 3+2", 2},
        {"caret before", 2, 5, kRyDeletePlain, 1, "abfgh", "0+3b 3+2", 1},
        {"unstyled cut", 2, 5, kRyDeleteUnstyled, 7, "abfgh", "0+2b 2+0 2+1b 3+2", 4},
        {"whole bold run", 0, 6, kRyDeletePlain, 0, "gh", "0+2", 0},
        {"style kept at a run's start", 6, 7, kRyDeleteKeepStyle, 8, "abcdefh", "0+6b 6+0 6+1", 7},
        {"across both", 4, 8, kRyDeletePlain, 8, "abcd", "0+4b", 4},
        {"past the end does nothing", 4, 9, kRyDeletePlain, 8, "abcdefgh", "0+6b 6+2", 8},
    };
    for (const Case &each : cases)
    {
        RyParagraph paragraph;
        Style(paragraph, u"abcdefgh", {{6, 'b'}, {2, 'p'}});
        paragraph.SetCaret(each.caret);
        // A range reaching beyond the text is not cut to fit: 4 to 9 in eight units leaves text,
        // runs and caret alone and still reports success.
        ASSERT_TRUE(paragraph.DeleteRange(each.from, each.to, each.mode)) << each.label;
        EXPECT_EQ(TextOfParagraph(paragraph), each.text) << each.label;
        EXPECT_EQ(Runs(paragraph), each.runs) << each.label;
        EXPECT_EQ(paragraph.GetCaret(), each.caret_after) << each.label;
    }
}

TEST(ParagraphEdit, ReplacingRangesGivesEachReplacementTheRunItStartsIn)
{
    struct Case
    {
        const char *label;
        std::vector<Piece> pieces;
        // The starts rise, refer to the text before any replacement, and share the one length
        // below.
        std::vector<uint32_t> starts;
        uint32_t length;
        const char16_t *replacement;
        const char *text;
        const char *runs;
        uint32_t caret_after;
    };
    // "abcdefgh" with the caret at its end; mostly bold [0, 6) and plain [6, 8).
    const std::vector<Piece> two = {{6, 'b'}, {2, 'p'}};
    // In the first case each replaced unit becomes two, so bold grows from 6 to 7, plain from 2 to
    // 3, and the caret goes from 8 to 10. A range over [5, 7) spans both runs, and its replacement
    // goes to the bold one where it starts. When the plain run between two bold ones is swallowed,
    // the bold remains merge into 0+5b.
    const Case cases[] = {
        {"one in each run", two, {1, 6}, 1, u"XY", "aXYcdefXYh", "0+7b 7+3", 10},
        {"at a run's start", two, {6}, 2, u"XY", "abcdefXY", "0+6b 6+2", 8},
        {"across two runs, the first", two, {5}, 2, u"Z", "abcdeZh", "0+6b 6+1", 7},
        {"a run inside goes", {{2, 'b'}, {2, 'p'}, {4, 'b'}}, {1}, 4, u"Z", "aZfgh", "0+5b", 5},
        {"nothing in place", two, {0, 7}, 1, u"", "bcdefg", "0+5b 5+1", 6},
        {"Unicode in a native text", two, {2}, 1, u"\u20AC", "ab\u20ACdefgh", "0+6b 6+2", 8},
    };
    // The text as a paragraph may hold it: made once, editable and its own, or editable and
    // also held by a reader, who must keep what it read.
    enum class Form
    {
        kMade,
        kEditable,
        kShared
    };
    for (const Case &each : cases)
        for (Form form : {Form::kMade, Form::kEditable, Form::kShared})
        {
            SCOPED_TRACE(std::string(each.label) + ", form " + std::to_string(int(form)));
            RyParagraph paragraph;
            Style(paragraph, u"abcdefgh", each.pieces, form != Form::kMade);
            RyOwned<RyString> reader;
            // The extra reference is taken before the edit, so the paragraph is no longer the only
            // holder of its mutable string and changing it in place would show through the reader.
            if (form == Form::kShared) reader.reset(RyValueRetain(paragraph.GetText()));
            paragraph.SetCaret(8);
            ASSERT_TRUE(paragraph.ReplaceRanges(each.starts.data(), uint32_t(each.starts.size()),
                                                each.length, MakeText(each.replacement)));
            EXPECT_EQ(TextOfParagraph(paragraph), each.text);
            EXPECT_EQ(Runs(paragraph), each.runs);
            EXPECT_EQ(paragraph.GetCaret(), each.caret_after);
            if (form == Form::kShared)
            {
                EXPECT_EQ(Utf8(reader), "abcdefgh") << "the reader keeps what it read";
            }
        }
}

TEST(ParagraphEdit, ReplacingRangesInALongEditableTextMatchesAStringReplace)
{
    // Few occurrences near each other, and many spread over a long text, in native and in
    // Unicode text, against the plain rule written out below: every "ab" becomes the
    // replacement.
    struct Case
    {
        const char *label;
        std::u16string text;
        std::u16string replacement;
    };
    // This gives 1600 units with 400 occurrences, one in every four units.
    std::u16string long_text;
    for (int i = 0; i < 400; i++)
        long_text += u"xab-";
    const Case cases[] = {
        {"short, longer replacement", u"ab cd ab", u"XYZ"},
        {"short, Unicode replacement", u"ab cd ab", u"\u20AC"},
        {"short Unicode text", u"\u0100ab cd ab", u"Q"},
        {"long, longer replacement", long_text, u"XYZ"},
        {"long, shorter replacement", long_text, u"Q"},
        {"long, nothing in place", long_text, u""},
    };
    for (const Case &each : cases)
    {
        SCOPED_TRACE(each.label);
        std::vector<uint32_t> starts;
        std::u16string expected;
        // A match skips both of its units, so occurrences cannot overlap, and at the last unit
        // compare sees a shorter piece and finds no match. For "ab cd ab" the starts are 0 and 6.
        for (size_t i = 0; i < each.text.size();)
            if (each.text.compare(i, 2, u"ab") == 0)
            {
                starts.push_back(uint32_t(i));
                expected += each.replacement;
                i += 2;
            }
            else
                expected += each.text[i++];
        RyParagraph paragraph;
        Style(paragraph, each.text, {{uint32_t(each.text.size()), 'p'}}, true);
        paragraph.SetCaret(uint32_t(each.text.size()));
        ASSERT_TRUE(paragraph.ReplaceRanges(starts.data(), uint32_t(starts.size()), 2,
                                            MakeText(each.replacement)));
        // The expected text passes through the same string creation and conversion as the result,
        // so both sides are compared in one form.
        EXPECT_EQ(TextOfParagraph(paragraph), Utf8(MakeText(expected)));
        EXPECT_EQ(paragraph.GetCaret(), expected.size());
        // The text began as one plain run and must stay one whatever the number of replacements:
        // the long text ends as 2000, 1200 or 800 units.
        EXPECT_EQ(Runs(paragraph), "0+" + std::to_string(expected.size()));
    }
}

TEST(ParagraphEdit, SplittingDropsALineFeedAndCarriesTheRuns)
{
    RyParagraph first;
    Style(first, u"ab\ncd", {{2, 'b'}, {3, 'p'}});
    // The caret stands between c and d. The split takes off the two units kept by the first
    // paragraph and the dropped line feed, which makes it 1 in the second.
    first.SetCaret(4);
    RyParagraph *second = first.SplitAt(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first.GetNext(), second);
    EXPECT_EQ(TextOfParagraph(first), "ab");
    EXPECT_EQ(TextOfParagraph(*second), "cd");
    // The plain run began exactly at the cut, so an empty piece of it stays behind at 2.
    EXPECT_EQ(Runs(first), "0+2b 2+0");
    EXPECT_EQ(Runs(*second), "0+2");
    EXPECT_EQ(second->GetCaret(), 1u) << "the caret goes with the rest";
    EXPECT_EQ(first.GetCaret(), 0u);

    // At the end: an empty paragraph whose only run is a copy of the last, empty.
    RyParagraph *third = second->SplitAt(2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(TextOfParagraph(*third), "");
    EXPECT_EQ(Runs(*third), "0+0");

    // Joined back, the text and runs are whole again, the caret at the join.
    ASSERT_TRUE(second->JoinNext(false));
    // The joins go from the back, as each takes in only the next paragraph: the third must be part
    // of the second before the second joins the first.
    ASSERT_TRUE(first.JoinNext(false));
    EXPECT_EQ(TextOfParagraph(first), "abcd");
    // The empty plain run left at 2 by the split merges with the plain run coming back. The line
    // feed stays gone, so the text is four units and not five.
    EXPECT_EQ(Runs(first), "0+2b 2+2");
    EXPECT_EQ(first.GetCaret(), 2u);
    // Alone again, the paragraph is its own next in the ring.
    EXPECT_EQ(first.GetNext(), &first);
}

TEST(ParagraphEdit, AnEmptyParagraphJoinedTakesTheNextOnesAttributes)
{
    for (bool keep : {false, true})
    {
        auto *first = new RyParagraph;
        auto *second = new RyParagraph;
        second->SetText(MakeText(u"text"));
        auto attributes = std::make_unique<RyParagraphAttributes>();
        attributes->flags = kRyParagraphPadding;
        attributes->padding = 4;
        second->SetAttributes(std::move(attributes));
        // With two paragraphs in the ring, the second is now the next of the first, which is the
        // one JoinNext takes in.
        first->InsertAfter(second);
        ASSERT_TRUE(first->JoinNext(keep));
        // With keep false the empty paragraph takes over the padding of the next; with keep true
        // it stays without attributes. The text moves in both cases.
        EXPECT_EQ(first->HasAttributes(), !keep) << keep;
        EXPECT_EQ(TextOfParagraph(*first), "text");
        delete first;
    }
}

TEST(ParagraphEdit, ACopyAndItsSourceEditTheirOwnTexts)
{
    RyParagraph source;
    source.SetText(MakeText(u"ab"));
    source.SetCaret(2);
    // InsertText returns whether the text brought paragraph breaks, so plain typing gives false.
    // Typing before the copy means that the copy is taken from a text already edited.
    ASSERT_FALSE(source.InsertText(MakeText(u"c")));
    std::unique_ptr<RyParagraph> copy(source.Copy(nullptr));
    ASSERT_NE(copy, nullptr);
    copy->SetCaret(0);
    ASSERT_FALSE(copy->InsertText(MakeText(u"x")));
    // The source is edited after its copy, so the two checks below catch a change leaking in
    // either direction.
    ASSERT_TRUE(source.DeleteRange(0, 1, 1));
    EXPECT_EQ(TextOfParagraph(source), "bc");
    EXPECT_EQ(TextOfParagraph(*copy), "xabc");
}

TEST(ParagraphEdit, InsertingParagraphBreaksSplits)
{
    RyParagraph first;
    first.SetText(MakeText(u"ac"));
    first.SetCaret(1);
    // Both U+000A and U+2029 break. The unit after the caret, "c", moves to the last paragraph
    // behind "y".
    EXPECT_TRUE(first.InsertText(MakeText(u"b\nx\u2029y")));
    RyParagraph *second = first.GetNext(), *third = second->GetNext();
    EXPECT_EQ(TextOfParagraph(first), "ab");
    EXPECT_EQ(TextOfParagraph(*second), "x");
    EXPECT_EQ(TextOfParagraph(*third), "yc");
    EXPECT_EQ(third->GetCaret(), 1u) << "insertion ends in the last paragraph";
    EXPECT_FALSE(third->InsertText(MakeText(u"z")));
    EXPECT_EQ(TextOfParagraph(*third), "yzc");
    // The paragraphs made by the breaks are on the heap and are deleted here; the first lives on
    // the stack.
    delete third;
    delete second;
}

TEST(ParagraphEdit, DeletingByUnit)
{
    struct Case
    {
        const char *label;
        std::u16string text;
        uint32_t caret, unit;
        // The result is -1 when nothing lies before the caret to delete, 1 when nothing lies after
        // it, and 0 otherwise, even for an unknown unit that deletes nothing.
        int32_t result;
        std::u16string left;
        uint32_t caret_after;
    };
    // Deleting a character takes the accent off a composed letter and leaves its base, so the text
    // keeps its two units and the caret its place. A word deletion takes the spaces between the
    // caret and the word too: from 3 in "one  two three" it removes [3, 8).
    const Case cases[] = {
        {"accent only", u"e\u0301", 2, kRyDeletePreviousCharacter, 0, u"e", 1},
        {"accent of a composed letter", u"x\u00E9", 2, kRyDeletePreviousCharacter, 0, u"xe", 2},
        {"the whole grapheme", u"ae\u0301", 3, kRyDeletePreviousGrapheme, 0, u"a", 1},
        {"previous word over spaces", u"one two  ", 9, kRyDeletePreviousWord, 0, u"one ", 4},
        {"next word over spaces", u"one  two three", 3, kRyDeleteNextWord, 0, u"one three", 3},
        {"next grapheme", u"ae\u0301b", 1, kRyDeleteNextGrapheme, 0, u"ab", 1},
        {"to the end", u"one two", 3, kRyDeleteToParagraphEnd, 0, u"one", 3},
        {"at the start", u"ab", 0, kRyDeletePreviousGrapheme, -1, u"ab", 0},
        {"at the end", u"ab", 2, kRyDeleteNextWord, 1, u"ab", 2},
        {"a unit of nothing", u"ab", 1, 7, 0, u"ab", 1},
    };
    for (const Case &each : cases)
    {
        RyParagraph paragraph;
        paragraph.SetText(MakeText(each.text));
        paragraph.SetCaret(each.caret);
        RyParagraph *removed = nullptr;
        EXPECT_EQ(paragraph.DeleteByUnit(each.unit, &removed), each.result) << each.label;
        EXPECT_EQ(TextOf(paragraph.GetText()), each.left) << each.label;
        EXPECT_EQ(paragraph.GetCaret(), each.caret_after) << each.label;
        if (each.result == 0 && each.unit != 7)
        {
            ASSERT_NE(removed, nullptr) << each.label;
            // What was removed and what is left add up to the original, except for the composed
            // letter: taken apart it counts two units, so 1 removed and 2 left make 3 from a text
            // of 2.
            EXPECT_EQ(removed->GetLength() + paragraph.GetLength(),
                      each.text.size() + (each.text == u"x\u00E9" ? 1 : 0))
                << each.label;
        }
        // The removed paragraph belongs to the caller. It may still be null here, which delete
        // accepts.
        delete removed;
    }
}

TEST(ParagraphEdit, CaretMovesStopAtTheEdgesAndSayWhereToGoOn)
{
    struct Case
    {
        const char *label;
        // A result of 0 means the move is done with. Another value names the move to go on with
        // beyond this paragraph, which need not be the one asked for: a word move at an edge turns
        // into a grapheme move.
        uint32_t caret, move, result, caret_after;
    };
    // "one two" (7 units).
    const Case cases[] = {
        {"word back at the start goes on a grapheme", 0, kRyMovePreviousWord,
         kRyMovePreviousGrapheme, 0},
        {"word back", 7, kRyMovePreviousWord, 0, 4},
        {"word back over the space", 4, kRyMovePreviousWord, 0, 0},
        {"word on", 0, kRyMoveNextWord, 0, 3},
        {"word on over the space", 3, kRyMoveNextWord, 0, 7},
        {"word on at the end", 7, kRyMoveNextWord, kRyMoveNextGrapheme, 7},
        {"grapheme back", 3, kRyMovePreviousGrapheme, 0, 2},
        {"left in left-to-right text", 3, kRyMoveLeftCharacter, 0, 2},
        {"right in left-to-right text", 3, kRyMoveRightCharacter, 0, 4},
        {"paragraph start", 5, kRyMoveParagraphStart, 0, 0},
        {"at the paragraph start", 0, kRyMoveParagraphStart, kRyMoveParagraphStart, 0},
        {"paragraph end", 2, kRyMoveParagraphEnd, 0, 7},
        {"an unknown move", 2, 99, 0, 2},
    };
    for (const Case &each : cases)
    {
        RyParagraph paragraph;
        paragraph.SetText(MakeText(u"one two"));
        paragraph.SetCaret(each.caret);
        EXPECT_EQ(paragraph.MoveCaret(each.move), each.result) << each.label;
        EXPECT_EQ(paragraph.GetCaret(), each.caret_after) << each.label;
    }
}

TEST(ParagraphEdit, LevelsCutTheRunsAtEveryChange)
{
    RyParagraph paragraph;
    // The bold run ends between the two Hebrew letters at 4 and 5, so the style boundary at 5 and
    // the level changes at 4 and 6 must all survive, giving four runs.
    Style(paragraph, u"abc \u05D0\u05D1 def", {{5, 'b'}, {5, 'p'}});
    ASSERT_TRUE(paragraph.ComputeLevels());
    EXPECT_EQ(Runs(paragraph), "0+4b 4+1bL1 5+1L1 6+4");
    RyParagraph hebrew;
    hebrew.SetText(MakeText(u"\u05D0\u05D1 abc"));
    ASSERT_TRUE(hebrew.ComputeLevels());
    // The space takes the paragraph's own level 1 and stays with the Hebrew letters, while the
    // Latin letters inside right-to-left text get level 2.
    EXPECT_EQ(Runs(hebrew), "0+3L1 3+3L2") << "a right-to-left first strong character";
}

TEST(ParagraphEdit, RunsStepByGraphemeToTheNextRunWithText)
{
    // a b U+000B e U+0301 f and a pair at 6 and 7.
    RyParagraph paragraph;
    Style(paragraph, u"ab\u000Be\u0301f\U0001F600", {{2, 'b'}, {0, 'p'}, {6, 'p'}});
    RyBlock *first = paragraph.GetBlocks(), *empty = first->GetNext(), *last = empty->GetNext();
    // The index is passed by reference: the call moves it one grapheme on and returns the run in
    // which it now lies.
    uint32_t index = 1;
    EXPECT_EQ(first->NextWithText(index), last) << "past the empty run";
    EXPECT_EQ(index, 2u);
    index = 3;
    EXPECT_EQ(last->NextWithText(index), last);
    EXPECT_EQ(index, 5u) << "a letter and its mark are one step";
    index = 6;
    EXPECT_EQ(last->NextWithText(index), nullptr) << "the pair ends the paragraph";
    // The index still moves to the end, 8, though no run is returned.
    EXPECT_EQ(index, 8u);

    index = 8;
    EXPECT_EQ(last->PreviousWithText(index), last);
    EXPECT_EQ(index, 6u) << "back over the pair at once";
    index = 2;
    EXPECT_EQ(last->PreviousWithText(index), first);
    EXPECT_EQ(index, 1u);
    index = 0;
    EXPECT_EQ(first->PreviousWithText(index), nullptr);

    // The offset counts from the start of the run and not of the paragraph: 4 in the run starting
    // at 2 is index 6, where the pair begins.
    EXPECT_EQ(last->GetCodepointAt(4), 0x1F600u);
    EXPECT_EQ(last->GetCodepointAt(6), 0u) << "past the run";
    uint32_t after = 0;
    EXPECT_TRUE(last->FindLineSeparator(after));
    // The index given back is the paragraph's, just after the U+000B at 2, unlike the offsets
    // taken by GetCodepointAt.
    EXPECT_EQ(after, 3u);
    EXPECT_FALSE(first->FindLineSeparator(after));
}

} // namespace
