// Finding in a field, the chunk expressions and locations its ranges are described by, what
// lies under a point of its laid-out text, and the sorts that keep or drop its styles, over an
// open field in DejaVu Sans.
#include <gtest/gtest.h>

#include <string>

#include "controls/field/block.h"
#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "exec/interface/interface.h"
#include "exec/text/strings.h"
#include "foundation/strings/strings.h"
#include "objects/engine/event_queue.h"
#include "platform/linux/tests/engine/field_font_fixture.h"
#include "script/exec_context.h"
#include "stack/core/stack.h"

namespace
{

// Each test puts its text into one open field and then asks the field about it by Find, a
// selection or a point. The points are worked out from the field's own caret positions and line
// heights, so the tests hold no pixel numbers that depend on the font. Offsets count UTF-16 units
// from 0 over the whole text, with one for a paragraph break, while chunk expressions count from 1
// and include their end. The click and pointer positions live in the global RyInputState, which
// outlasts a test and so has to be put back to 0.
constexpr uint16_t kBold = 0x57;

// Cuts each UTF-16 unit down to one char, which is exact for ASCII only. The expected texts
// compared through it are therefore plain ASCII, even where the field's text holds other
// characters.
std::string Narrow(RyStringRef text)
{
    std::string out;
    for (uint32_t i = 0; i < RyStringGetLength(text); i++)
        out += char(RyStringGetCharAtIndex(text, i));
    return out;
}

class FieldFind : public DejaVuFieldFixture
{
  protected:
    void SetUp() override
    {
        DejaVuFieldFixture::SetUp();
        // Comes after the base set-up, because the field pointer is null until that has run.
        field->SetRect({0, 0, 300, 200});
    }
    void TearDown() override
    {
        RyInputState.click_x = RyInputState.click_y = 0;
        DejaVuFieldFixture::TearDown();
    }

    // The fatal assertion needs a function that returns void, and on failure it leaves only this
    // helper, not the test that called it.
    void Put(const std::u16string &text) { ASSERT_TRUE(field->SetText(0, MakeText(text))); }
    // The const is cast away because callers measure the paragraph and give it blocks. The
    // paragraphs form a ring, so GetNext on the last one leads back to this one and not to null.
    RyParagraph *First() const { return const_cast<RyParagraph *>(field->GetParagraphListHead()); }
    std::string Found()
    {
        RyOwned<RyString> text;
        field->GetFoundText(text.out());
        return Narrow(text);
    }
    // A point inside the character at the index of the paragraph (from 0), half-way down its
    // first line, in card coordinates.
    RyPoint PointAt(uint32_t paragraph_number, uint32_t index)
    {
        // Walks down from the top of the text, adding the full height of each paragraph passed, so
        // a paragraph above that wraps is counted with all its lines. The number must be below the
        // count of paragraphs, since the ring would otherwise lead round to the first again.
        RyParagraph *paragraph = First();
        int64_t top = field->GetTextOriginY();
        for (uint32_t i = 0; i < paragraph_number; i++)
        {
            top += paragraph->GetHeight(field->GetFixedLineHeight());
            paragraph = paragraph->GetNext();
        }
        int32_t x = 0, y = 0;
        paragraph->GetCaretX(index, field->GetFixedLineHeight(), x, y);
        // The caret's x is the left edge of the character, so 2 more lands within it and not on
        // the border with its neighbour. In "one two", index 5 gives a point in the "w".
        return {
            int16_t(field->GetTextOriginX() + x + 2),
            int16_t(top + y + paragraph->GetLineHeightAt(index, field->GetFixedLineHeight()) / 2)};
    }
    std::string Piece(RyFieldControl::LocatedPiece piece, RyPoint point)
    {
        RyExecContext context;
        RyOwned<RyString> text;
        field->LocateTextAt(context, piece, point, text.out());
        return Narrow(text);
    }
};

TEST_F(FieldFind, EachFormAcceptsItsMatchesAndMarksItsFoundText)
{
    struct Row
    {
        const char *name;
        std::u16string text;
        uint32_t mode;
        std::u16string pattern;
        const char *found;
        uint32_t offset;
    };
    // In "crab abbey" the first "ab" is at 2, within a word: the chars mode takes it there, while
    // the normal mode goes on to 5 and takes all of "abbey". The whole mode is stricter before a
    // match than after it: in "(cat) cat." the parenthesis rules out offset 1, yet the full stop
    // does not rule out offset 6.
    const Row rows[] = {
        {"normal skips a match inside a word and takes the next word whole", u"crab abbey",
         kRyFindNormal, u"ab", "abbey", 5},
        {"chars takes the first match", u"crab abbey", kRyFindChars, u"ab", "ab", 2},
        {"normal starts after punctuation", u"(abbey)", kRyFindNormal, u"ab", "abbey", 1},
        {"whole takes a match before a comma", u"cat, dog", kRyFindWhole, u"cat", "cat", 0},
        {"whole skips a match after an opening parenthesis", u"(cat) cat.", kRyFindWhole, u"cat",
         "cat", 6},
        {"word is whole", u"cats cat", kRyFindWords, u"cat", "cat", 5},
        {"string in a word", u"locate", kRyFindString, u"cat", "cat", 2},
        {"caseless", u"One", kRyFindChars, u"oNE", "One", 0},
        {"white space beyond the space character", u"x\u00A0cat", kRyFindWhole, u"cat", "cat", 2},
        {"a match does not reach across a paragraph break", u"ab\ncd", kRyFindString, u"b\nc", "",
         0},
        {"a later paragraph", u"one\ntwo", kRyFindNormal, u"tw", "two", 4},
    };
    for (const Row &row : rows)
    {
        Put(row.text);
        bool found = field->Find(0, row.mode, MakeText(row.pattern), true);
        // An empty expected text stands for a search that must fail, so one column gives both the
        // answer of Find and the text found.
        EXPECT_EQ(found, *row.found != '\0') << row.name;
        EXPECT_EQ(Found(), row.found) << row.name;
        uint32_t start = 0, end = 0;
        // The offset is compared only after a match, so the 0 in the row that finds nothing is
        // never checked.
        if (found && field->GetFoundRange(false, start, end))
        {
            EXPECT_EQ(start, row.offset) << row.name;
        }
        // Drops the found text so that the next row does not start with this row's match.
        field->ClearFound();
    }
}

TEST_F(FieldFind, FindingAgainGoesOnAndStopsAtTheEnd)
{
    // The second "cat" is at 8: seven units of "cat one" and one for the break.
    Put(u"cat one\ncat two");
    ASSERT_TRUE(field->Find(0, kRyFindWhole, MakeText(u"cat"), true));
    uint32_t start = 0, end = 0;
    ASSERT_TRUE(field->GetFoundRange(false, start, end));
    EXPECT_EQ(start, 0u);
    // With false as the last argument the search goes on from the found text; with true, as above,
    // it starts afresh and would find offset 0 again.
    ASSERT_TRUE(field->Find(0, kRyFindWhole, MakeText(u"cat"), false));
    ASSERT_TRUE(field->GetFoundRange(false, start, end));
    EXPECT_EQ(start, 8u);
    // No wrapping round: the earlier match is not found again, and the found text stays.
    EXPECT_FALSE(field->Find(0, kRyFindWhole, MakeText(u"cat"), false));
    ASSERT_TRUE(field->GetFoundRange(false, start, end));
    EXPECT_EQ(start, 8u);
    // The search after this starts afresh and a match is there at 0, so only the flag can make it
    // fail.
    field->SetFlags(field->GetFlags() | kRyFieldFlagDontSearch);
    EXPECT_FALSE(field->Find(0, kRyFindWhole, MakeText(u"cat"), true)) << "dontSearch";
}

TEST_F(FieldFind, RangesAreDescribedInCharactersAndLines)
{
    RyExecContext context;
    RyOwned<RyString> text;
    Put(u"abcdefghij\nklm\nnop");
    // An empty range at 3 is written as a chunk whose end is one below its start: 3 + 1 = 4 to 3.
    field->SelectRange(0, 3, 3);
    field->GetSelectedChunk(context, text.out());
    EXPECT_EQ(Narrow(text), "char 4 to 3 of field 1") << "a caret after the third character";
    struct Row
    {
        uint32_t start, end;
        const char *line;
    };
    const Row rows[] = {
        {0, 5, "line 1 of field 1"},       {0, 11, "line 1 of field 1"},
        {0, 12, "line 1 to 2 of field 1"}, {12, 16, "line 2 to 3 of field 1"},
        {15, 18, "line 3 of field 1"},
    };
    for (const Row &row : rows)
    {
        field->SelectRange(0, row.start, row.end);
        field->GetSelectedLine(context, text.out());
        EXPECT_EQ(Narrow(text), row.line) << row.start << " to " << row.end;
    }
    // A combining accent is no character of its own.
    Put(u"e\u0301x");
    // The text has three units, and 2 to 3 is the "x". The "e" and its accent count as one
    // character, which makes "x" character 2 and not 3.
    field->SelectRange(0, 2, 3);
    field->GetSelectedChunk(context, text.out());
    EXPECT_EQ(Narrow(text), "char 2 to 2 of field 1");
    // A card's field of a stack that addresses fields so is a card field.
    stack->SetHyperCardAddressing(true);
    field->GetSelectedChunk(context, text.out());
    EXPECT_EQ(Narrow(text), "char 2 to 2 of card field 1");
    field->GetSelectedLine(context, text.out());
    EXPECT_EQ(Narrow(text), "line 1 of card field 1");
    stack->SetHyperCardAddressing(false);
}

TEST_F(FieldFind, ThePiecesAtAPointComeFromTheLayout)
{
    using F = RyFieldControl;
    Put(u"one two\nthree\nfour");
    // The first point is in the "w" of "two", the second in the "h" of "three".
    RyPoint two = PointAt(0, 5), three = PointAt(1, 1);
    struct Row
    {
        const char *name;
        F::LocatedPiece piece;
        RyPoint point;
        const char *expected;
    };
    RyPoint below = {two.x, int16_t(field->GetTextOriginY() + field->GetTextHeight() + 40)};
    // Only x leaves the text here, since y stays on the second line. It shows that a point beside
    // a line does not fall back to the line's nearest character.
    RyPoint past_end = {int16_t(three.x + 200), three.y};
    RyPoint space = PointAt(0, 3);
    // The "w" has offset 5, hence char 6 to 6, and "two" covers offsets 4 to 7, hence char 5 to 7.
    const Row rows[] = {
        {"the character", F::kLocatedChar, two, "w"},
        {"the word", F::kLocatedWord, two, "two"},
        {"the character's chunk", F::kLocatedCharChunk, two, "char 6 to 6 of field 1"},
        {"the word's chunk", F::kLocatedWordChunk, two, "char 5 to 7 of field 1"},
        {"the line with its break", F::kLocatedLine, two, "line 1 of field 1"},
        {"a word of the second line", F::kLocatedWord, three, "three"},
        {"the second line", F::kLocatedLine, three, "line 2 of field 1"},
        {"below the text", F::kLocatedWord, below, ""},
        {"no line below the text", F::kLocatedLine, below, ""},
        {"past the line's end", F::kLocatedChar, past_end, ""},
        {"white space is no word", F::kLocatedWord, space, ""},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Piece(row.piece, row.point), row.expected) << row.name;
    // The click functions ask at the click.
    RyInputState.click_x = two.x;
    RyInputState.click_y = two.y;
    RyExecContext context;
    RyOwned<RyString> text;
    field->LocateClickedText(context, F::kLocatedWord, text.out());
    EXPECT_EQ(Narrow(text), "two");
    // In a list the word is the whole line.
    field->SetFlags(field->GetFlags() | kRyFieldFlagListBehavior);
    EXPECT_EQ(Piece(F::kLocatedWord, three), "three");
    EXPECT_EQ(Piece(F::kLocatedWord, two), "one two");
}

// The pointer's functions ask the field under the pointer of the stack it is over, at the
// pointer; over no field, or over no stack, they answer empty.
TEST_F(FieldFind, ThePointersTextFunctionsReadTheFieldUnderIt)
{
    Put(u"one two\nthree");
    // The routines below are not given the field. They have to reach it from the stack under the
    // pointer, so the stack needs its current card.
    stack->SetCurrentCard(card);
    RyPoint two = PointAt(0, 5);
    using Routine = void (*)(RyExecContext &, RyStringRef &);
    const struct
    {
        const char *name;
        Routine routine;
        const char *over_field;
    } rows[] = {
        {"mouseChar", RyExecInterface::EvalMouseChar, "w"},
        {"mouseText", RyExecInterface::EvalMouseText, "two"},
        {"mouseCharChunk", RyExecInterface::EvalMouseCharChunk, "char 6 to 6 of field 1"},
        {"mouseChunk", RyExecInterface::EvalMouseChunk, "char 5 to 7 of field 1"},
        {"mouseLine", RyExecInterface::EvalMouseLine, "line 1 of field 1"},
    };
    auto ask = [](Routine routine)
    {
        RyExecContext context;
        RyOwned<RyString> text;
        routine(context, text.out());
        return Narrow(text);
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Set again for each row, because the row ends by clearing it.
        RyObjectHandle::AssignFromObject(RyInputState.mouse_stack, stack);
        RyInputState.mouse_x = two.x;
        RyInputState.mouse_y = two.y;
        EXPECT_EQ(ask(row.routine), row.over_field);
        // Beside the field.
        RyInputState.mouse_x = int16_t(field->GetRect().x + field->GetRect().width + 20);
        EXPECT_EQ(ask(row.routine), "");
        // The pointer goes back over the field first, so that the empty answer can come only from
        // the missing stack.
        RyInputState.mouse_x = two.x;
        RyObjectHandle::AssignFromObject(RyInputState.mouse_stack, nullptr);
        EXPECT_EQ(ask(row.routine), "");
    }
    // The stack handle is already empty after the last row, and TearDown resets only the click, so
    // the pointer's position is put back here.
    RyInputState.mouse_x = RyInputState.mouse_y = 0;
}

TEST_F(FieldFind, TheClickChunkAsAContainerIsItsRangeOfTheText)
{
    Put(u"one two\nthree");
    RyPoint two = PointAt(0, 5);
    RyInputState.click_x = two.x;
    RyInputState.click_y = two.y;
    struct Row
    {
        uint32_t function;
        RyRange range;
    };
    // clickChunk, clickCharChunk, clickLine.
    const Row rows[] = {{28, {4, 3}}, {27, {5, 1}}, {31, {0, 7}}};
    for (const Row &row : rows)
    {
        RyExecContext context;
        RyOwned<RyString> text;
        RyRange range;
        ASSERT_TRUE(RyExecInterface::EvalTextOfFieldFunction(context, field, 0, row.function,
                                                             text.out(), range));
        EXPECT_EQ(range.offset, row.range.offset) << row.function;
        EXPECT_EQ(range.length, row.range.length) << row.function;
    }
}

TEST_F(FieldFind, TheFoundTextScrollsIntoTheMiddle)
{
    field->SetRect({0, 0, 300, 100});
    std::u16string text;
    // The needle is the 46th line, far below a field 100 high, and fourteen more lines follow it,
    // so there is text enough on both sides to bring it to the middle.
    for (int i = 0; i < 60; i++)
        text += (i == 45 ? u"needle" : u"hay") + std::u16string(u"\n");
    Put(text);
    ASSERT_TRUE(field->Find(0, kRyFindWhole, MakeText(u"needle"), true));
    // Finding alone does not scroll; ShowFound does.
    EXPECT_EQ(field->GetVScroll(), 0);
    field->ShowFound();
    RyExecContext context;
    RyOwned<RyString> loc;
    field->GetFoundLoc(loc.out());
    std::string where = Narrow(loc);
    // The location reads "x,y", and the part after the comma is the y compared below, to within
    // one line's height.
    int32_t y = std::stoi(where.substr(where.find(',') + 1));
    RyRectangle area = field->GetTextArea();
    int32_t line = field->GetFixedLineHeight();
    EXPECT_GT(field->GetVScroll(), 0);
    EXPECT_NEAR(y, area.y + area.height / 2, line) << where;
    // Found text in view stays where it is.
    int32_t scroll = field->GetVScroll();
    field->ShowFound();
    EXPECT_EQ(field->GetVScroll(), scroll);
}

TEST_F(FieldFind, SortingItemsDropsTheStylesAndLinesKeepThem)
{
    using S = RyExecStrings;
    struct Row
    {
        const char *name;
        std::u16string text;
        uint32_t chunk;
        std::u16string sorted;
        bool bold_after;
    };
    // Items are sorted within a single paragraph, whose text is put together anew and loses the
    // bold. Lines are moved as paragraphs: the bold "b" goes from first to second and takes its
    // style along.
    const Row rows[] = {
        {"items", u"b,c,a", S::kChunkItem, u"a,b,c", false},
        {"lines", u"b\na", S::kChunkLine, u"a\nb", true},
    };
    for (const Row &row : rows)
    {
        Put(row.text);
        // The first paragraph bold throughout.
        RyParagraph *first = First();
        // A paragraph may have no blocks, as the null check in the loop below allows for, so they
        // are made before a style is set on them.
        ASSERT_NE(first->EnsureBlocks(), nullptr);
        ASSERT_TRUE(first->GetBlocks()->SetFont(nullptr, 0, kBold));
        // The chunk spans the whole text, from 0 to its length.
        RyFieldChunk chunk{field, 0, 0, field->GetTextLength(0)};
        RyExecContext context;
        RyExecInterface::ExecSortField(context, &chunk, row.chunk, true, S::kSortText, nullptr);
        RyOwned<RyString> text;
        ASSERT_TRUE(field->ExportText(0, text.out()));
        EXPECT_EQ(Narrow(text), Narrow(MakeText(row.sorted))) << row.name;
        // The bold line moved with its style; sorted items have none.
        bool bold = false;
        RyParagraph *paragraph = First();
        // The test for the end comes last because the walk starts on the very paragraph it ends
        // on. Every paragraph is looked at, since the sort may have moved the bold one.
        do
        {
            if (RyBlock *run = paragraph->GetBlocks(); run != nullptr)
                bold = bold || run->GetFontStyle() == kBold;
            paragraph = paragraph->GetNext();
        } while (paragraph != First());
        EXPECT_EQ(bold, row.bold_after) << row.name;
    }
}

} // namespace
