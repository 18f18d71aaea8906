// Replacing in a field's text: every occurrence in the whole text or in a chunk, the text a
// replacement puts in never searched again, and the compare options of the context.
#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "exec/interface/interface.h"
#include "statements/tests/stack/card_stack_fixture.h"

namespace
{

// Adds one field to card a of the card stack fixture. The field and the context serve each row of
// a table in turn, so a row starts by putting its own text into the whole field.
class FieldReplaceTest : public CardStackTest
{
  protected:
    void SetUp() override
    {
        CardStackTest::SetUp();
        RyParagraphRegisterOperations();
        field = new RyField;
        field->SetId(stack->NextObjectId());
        a->AttachControl(field, nullptr);
    }
    // The paragraph operations stay registered until the base fixture has torn down, the reverse
    // of the order in SetUp.
    void TearDown() override
    {
        CardStackTest::TearDown();
        RyParagraphOperationsRegister(nullptr);
    }
    // Reads the field back as one string in which a line feed stands between paragraphs, the form
    // the expected results use.
    std::string Text()
    {
        RyOwned<RyString> text;
        EXPECT_TRUE(field->ExportText(0, text.out()));
        return Utf8(text);
    }

    RyExecContext context;
    RyField *field = nullptr;
};

// Offsets count a paragraph break as one character and the end is exclusive: in "ab\nab ab" the
// range 6 to 8 is the last "ab". In "a\nb\na\nb" the pattern "a\nb" matches twice and the break
// between the matches stays, giving "c\nc".
TEST_F(FieldReplaceTest, EveryOccurrenceOnceAndOnlyInTheChunk)
{
    struct Row
    {
        const char *name;
        const char *text;
        const char *pattern;
        const char *replacement;
        // The chunk's range, or the whole text when end is 0.
        uint32_t start, end;
        bool case_sensitive;
        const char *result;
    };
    const Row rows[] = {
        {"what a replacement adds is not searched", "aaa", "a", "aa", 0, 0, false, "aaaaaa"},
        {"shorter replacements shift the rest", "one two one", "one", "1", 0, 0, false, "1 two 1"},
        {"only inside the chunk", "ab ab ab", "ab", "X", 3, 8, false, "ab X X"},
        {"case folded by default", "Ab ab", "ab", "c", 0, 0, false, "c c"},
        {"case kept when asked", "Ab ab", "ab", "c", 0, 0, true, "Ab c"},
        {"an empty pattern changes nothing", "abc", "", "x", 0, 0, false, "abc"},
        {"in every paragraph", "a\nba\nc\na", "a", "aa", 0, 0, false, "aa\nbaa\nc\naa"},
        {"nothing put in", "xay\naa", "a", "", 0, 0, false, "xy\n"},
        {"a pattern across paragraphs", "a\nb\na\nb", "a\nb", "c", 0, 0, false, "c\nc"},
        {"a replacement that makes paragraphs", "a-b", "-", "\n", 0, 0, false, "a\nb"},
        {"a chunk inside the second paragraph", "ab\nab ab", "ab", "X", 6, 8, false, "ab\nab X"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyObjectTextChunk whole;
        whole.object = field;
        RyExecInterface::PutIntoFieldText(context, TestString(row.text), 7, whole);
        // Set for each row, since the context would otherwise carry the choice of the row before.
        context.SetCompareOptions(row.case_sensitive ? kRyStringOptionExact
                                                     : kRyStringOptionCaseless);
        // Declared ahead of the chunk that refers to it, so the string lives until after the
        // replacement.
        RyOwned<RyString> text = TestString(row.text);
        RyObjectTextChunk chunk;
        chunk.object = field;
        if (row.end != 0)
        {
            chunk.has_chunk = true;
            chunk.text = text;
            chunk.start = row.start;
            chunk.end = row.end;
        }
        RyExecInterface::ExecReplaceInField(context, TestString(row.pattern),
                                            TestString(row.replacement), chunk, false);
        EXPECT_EQ(context.GetStatus(), kRyExecStatusNormal);
        EXPECT_EQ(Text(), row.result);
    }
}

// The caret is counted in the new text: "ab\nxy\nba" becomes "oob\nxy\nboo", and 3 + 1 + 2 + 1 + 3
// puts it at 10. In the last row it stops at 5, after "b-", and not at the end of the text.
TEST_F(FieldReplaceTest, AValueReadBeforeKeepsItsTextAndTheSelectionFollows)
{
    struct Row
    {
        const char *name;
        const char *text;
        const char *replacement;
        const char *result;
        // Where the selection, set over the whole text before, is afterwards: a caret after the
        // last replacement.
        uint32_t caret;
    };
    const Row rows[] = {
        {"one paragraph", "banana", "oo", "boonoonoo", 9},
        {"several paragraphs", "ab\nxy\nba", "oo", "oob\nxy\nboo", 10},
        {"nothing in place", "ab\nxy\nba", "", "b\nxy\nb", 6},
        {"an untouched paragraph after the last", "ab\nba\nxy", "-", "-b\nb-\nxy", 5},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyObjectTextChunk whole;
        whole.object = field;
        RyExecInterface::PutIntoFieldText(context, TestString(row.text), 7, whole);
        // Read before the replacement and compared after it, so a change made in place to a string
        // the reader still holds would show here.
        RyOwned<RyString> read;
        ASSERT_TRUE(RyExecInterface::EvalTextOfObject(context, field, 0, read.out()));
        // The byte count serves as the character count because the rows are plain ASCII.
        field->SelectRange(0, 0, uint32_t(std::string(row.text).size()));
        RyExecInterface::ExecReplaceInField(context, TestString("a"), TestString(row.replacement),
                                            whole, false);
        EXPECT_EQ(context.GetStatus(), kRyExecStatusNormal);
        EXPECT_EQ(Text(), row.result);
        EXPECT_EQ(Utf8(read), row.text) << "what was read before is kept";
        uint32_t start = 0, end = 0;
        ASSERT_TRUE(field->GetSelectionRange(false, start, end));
        EXPECT_EQ(start, row.caret);
        EXPECT_EQ(end, row.caret);
    }
}

} // namespace
