// Keys in an open field in DejaVu Sans: both key tables, caret moves with and without Shift,
// vertical moves keeping their column, deleting across a paragraph break with its undo, the
// wheel, tab and a locked field; focus keys walking the card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/field/field.h"
#include "controls/field/field_keys.h"
#include "controls/field/paragraph.h"
#include "foundation/strings/strings.h"
#include "platform/interface/input_state.h"
#include "platform/linux/tests/engine/field_font_fixture.h"
#include "stack/core/engine_lists.h"

namespace
{

// Most tests here run action numbers on one field and compare the text, selection, focus or scroll
// that results, while the first checks the two tables that turn a key and a column into such a
// number. The helpers of FieldKeys do this work, and the focus and mouse fixtures further down
// build on them. Put sets the text and then the selection, Act runs an action and expects the
// field to take it, and Selection and Text read the outcome. Messages gather in a shared log,
// which a test clears just before the part it wants to examine.
constexpr uint16_t kShift = 1, kControl = 2;

TEST(FieldKeyTables, EveryRowAndColumn)
{
    struct Row
    {
        uint32_t key;
        // One action for each column, so both lists need exactly four entries, as the loop reads
        // indexes 0 to 3. A 0 means that the key has no action in that column.
        std::vector<int> normal, emacs;
    };
    const std::vector<int> none = {0, 0, 0, 0};
    const Row rows[] = {
        {0xFF50, {39, 42, 42, 17}, {37, 17, 37, 17}},
        {0xFF51, {23, 25, 23, 20}, {23, 25, 23, 20}},
        {0xFF52, {33, 42, 33, 20}, {33, 20, 33, 20}},
        {0xFF53, {28, 30, 28, 19}, {28, 30, 28, 19}},
        {0xFF54, {34, 46, 34, 19}, {34, 19, 34, 19}},
        {0xFF55, {35, 35, 35, 35}, {35, 35, 35, 35}},
        {0xFF56, {36, 36, 36, 36}, {36, 36, 36, 36}},
        {0xFF60, {38, 18, 38, 18}, {38, 18, 38, 18}},
        {0xFF57, {43, 46, 46, 18}, {38, 18, 38, 18}},
        {0xFF08, {1, 3, 11, 0}, {1, 3, 11, 0}},
        {0xFFFF, {4, 5, 11, 0}, {1, 3, 11, 0}},
        {0xFF63, {0, 14, 0, 0}, {0, 14, 0, 0}},
        {0xFF09, {16, 16, 16, 16}, {16, 16, 16, 16}},
        {0xFF0D, {21, 19, 21, 19}, {21, 19, 21, 19}},
        {0xFF8D, {21, 19, 21, 19}, {21, 19, 21, 19}},
        {'A', {0, 58, 0, 0}, {0, 39, 40, 27}},
        {'a', {0, 58, 0, 0}, {0, 39, 40, 27}},
        {'c', {0, 14, 0, 0}, none},
        {'V', {0, 15, 0, 0}, {0, 36, 35, 42}},
        {'x', {0, 12, 0, 0}, none},
        {'Z', {0, 11, 0, 0}, none},
        {0x1004FF6A, {10, 10, 10, 10}, {10, 10, 10, 10}},
        {0x1004FF03, {12, 12, 12, 12}, {12, 12, 12, 12}},
        {0x1004FF02, {14, 14, 14, 14}, {14, 14, 14, 14}},
        {0x1004FF04, {15, 15, 15, 15}, {15, 15, 15, 15}},
        {0x1004FF65, {11, 11, 11, 11}, {11, 11, 11, 11}},
        {0xFF1D, {49, 0, 0, 0}, {49, 0, 0, 0}},
        {0xFF1C, {50, 0, 0, 0}, {50, 0, 0, 0}},
        {0xFF1E, {51, 0, 0, 0}, {51, 0, 0, 0}},
        {0xFF1F, {52, 0, 0, 0}, {52, 0, 0, 0}},
        {0xFF89, none, {16, 16, 16, 16}},
        {'b', none, {0, 23, 0, 25}},
        {'D', none, {0, 4, 5, 0}},
        {'e', none, {0, 43, 44, 32}},
        {'q', none, none},
    };
    for (const Row &row : rows)
        for (uint32_t column = 0; column < 4; column++)
        {
            // The lookup is expected to give 0 for a key that a table does not serve, as for 'q'
            // in both, so such a key can be told from one with an action.
            EXPECT_EQ(RyFieldKeyTableLookup(RyFieldKeyTable(false), row.key, column),
                      row.normal[column])
                << std::hex << row.key << " column " << column;
            EXPECT_EQ(RyFieldKeyTableLookup(RyFieldKeyTable(true), row.key, column),
                      row.emacs[column])
                << std::hex << row.key << " column " << column << " emacs";
        }
}

class FieldKeys : public UndoFieldFixture
{
  protected:
    void SetUp() override
    {
        UndoFieldFixture::SetUp();
        // At this height the content is six lines high in the fixture's font. The list tests count
        // on that, and the first of them asserts it.
        field->SetRect({0, 0, 300, 100});
    }
    // The text goes in before the selection, because the offsets count in the new text. Equal
    // offsets make a caret.
    void Put(const std::u16string &text, uint32_t start, uint32_t end)
    {
        ASSERT_TRUE(field->SetText(0, MakeText(text)));
        field->SelectRange(0, start, end);
    }
    // Expects the field to take the action even where nothing can change, such as deleting back at
    // offset 0. A caller that needs to see the effect has to compare the text or selection itself.
    void Act(uint32_t action, uint16_t modifiers = 0, const std::u16string &text = u"")
    {
        EXPECT_TRUE(field->KeyAction(action, MakeText(text), modifiers)) << action;
    }
    std::pair<uint32_t, uint32_t> Selection()
    {
        uint32_t start = 0, end = 0;
        EXPECT_TRUE(field->GetSelectionRange(false, start, end));
        return {start, end};
    }
    // Keeps whole UTF-16 units. The string is made at its full length first and each place is then
    // overwritten; paragraph breaks come out as "\n".
    std::u16string Text()
    {
        RyOwned<RyString> text;
        EXPECT_TRUE(field->ExportText(0, text.out()));
        std::u16string units(RyStringGetLength(text), u' ');
        for (uint32_t i = 0; i < units.size(); i++)
            units[i] = RyStringGetCharAtIndex(text, i);
        return units;
    }
};

TEST_F(FieldKeys, CaretMovesCollapseOrExtendTheSelection)
{
    using Pair = std::pair<uint32_t, uint32_t>;
    struct Row
    {
        uint32_t start, end, action;
        uint16_t modifiers;
        Pair after;
    };
    // "one two|three": offsets 0-7, the break at 7, 8-13.
    const Row rows[] = {
        {2, 5, 23, 0, {2, 2}},      {2, 5, 28, 0, {5, 5}},       {4, 4, 23, kShift, {3, 4}},
        {4, 4, 28, kShift, {4, 5}}, {4, 4, 25, 0, {0, 0}},       {8, 8, 25, 0, {7, 7}},
        {7, 7, 28, 0, {8, 8}},      {8, 8, 23, 0, {7, 7}},       {5, 5, 42, 0, {0, 0}},
        {5, 5, 46, 0, {13, 13}},    {5, 5, 46, kShift, {5, 13}}, {9, 9, 27, 0, {8, 8}},
        {8, 8, 27, 0, {0, 0}},      {1, 1, 32, 0, {7, 7}},       {0, 0, 30, 0, {3, 3}},
    };
    // Without Shift, a move by one from a range only collapses it: 2 to 5 becomes 2 going left and
    // 5 going right. Word moves stop at a break, so 25 goes from 8 to 7 and not to the start of
    // "two". Action 27 goes to the paragraph's start, 9 to 8, but from 8, already a start, to that
    // of the paragraph before, 0.
    for (const Row &row : rows)
    {
        Put(u"one two\nthree", row.start, row.end);
        Act(row.action, row.modifiers);
        EXPECT_EQ(Selection(), row.after)
            << row.start << "-" << row.end << " action " << row.action;
    }
}

TEST_F(FieldKeys, ShiftMovesKeepTheAnchor)
{
    // The anchor is 3. Two steps left move the other end to 1; three steps right then take it
    // through 2 and 3 to 4, so the anchor turns from the end of the range into its start.
    Put(u"abcdef", 3, 3);
    Act(23, kShift);
    Act(23, kShift);
    EXPECT_EQ(Selection(), std::make_pair(1u, 3u));
    Act(28, kShift);
    Act(28, kShift);
    Act(28, kShift);
    EXPECT_EQ(Selection(), std::make_pair(3u, 4u)) << "back over the anchor, then past it";
}

TEST_F(FieldKeys, UpAndDownKeepTheColumnAcrossAShorterLine)
{
    // Three single-line paragraphs; the middle one is short.
    Put(u"abcdefghijkl\nab\nabcdefghijkl", 24, 24);
    // One step left and one right leave the caret at 24, so the vertical moves follow a horizontal
    // move made by key. The third paragraph starts at 16, which makes 24 its column 8.
    Act(23);
    Act(28);
    Act(33);
    // "ab" has no column 8, so the caret stops at its end, 13 + 2 = 15. The wanted column is kept
    // apart from the caret, or the next move up would give 2 and not 8.
    EXPECT_EQ(Selection(), std::make_pair(15u, 15u)) << "the short line's end";
    Act(33);
    EXPECT_EQ(Selection(), std::make_pair(8u, 8u)) << "the column comes back";
    Act(34);
    Act(34);
    EXPECT_EQ(Selection(), std::make_pair(24u, 24u));
}

// Arrow keys in a locked list of twelve lines from the line pressed. The text area is six
// lines high and the text starts 2 below its top, so five lines are shown whole.
TEST_F(FieldKeys, ListArrowsPressTheLineTheyReach)
{
    constexpr uint32_t kMultiple = kRyFieldFlagMultipleHilites,
                       kScattered = kRyFieldFlagNonContiguousHilites,
                       kToggle = kRyFieldFlagToggleHilites;
    struct Step
    {
        uint32_t action;
        uint16_t modifiers;
    };
    struct Row
    {
        const char *name;
        // The line pressed before the steps, counted from 1 like the hilited lines expected below.
        uint32_t flags, pressed;
        std::vector<Step> steps;
        std::vector<uint32_t> hilited;
    };
    const Row rows[] = {
        {"down", 0, 2, {{34, 0}}, {3}},
        {"up", 0, 2, {{33, 0}}, {1}},
        {"right goes down", 0, 2, {{28, 0}}, {3}},
        {"left goes up", 0, 2, {{23, 0}}, {1}},
        {"up on the first line stays", 0, 1, {{33, 0}}, {1}},
        {"down on the last line stays", 0, 12, {{34, 0}}, {12}},
        {"down twice", 0, 2, {{34, 0}, {34, 0}}, {4}},
        {"word moves do nothing", 0, 2, {{30, 0}, {46, 0}}, {2}},
        {"Shift spans", kMultiple, 2, {{34, kShift}, {34, kShift}}, {2, 3, 4}},
        {"Shift back over the press",
         kMultiple,
         3,
         {{34, kShift}, {33, kShift}, {33, kShift}},
         {2, 3}},
        {"Shift in a list of one line moves", 0, 2, {{34, kShift}}, {3}},
        {"Control adds", kMultiple | kScattered, 2, {{34, kControl}, {34, kControl}}, {2, 3, 4}},
        {"toggling turns the next line over", kToggle, 2, {{34, 0}}, {3}},
        {"page down and back", 0, 1, {{36, 0}, {35, 0}}, {1}},
        {"the text area's top line", 0, 9, {{37, 0}}, {7}},
        {"the text area's last whole line", 0, 1, {{38, 0}}, {5}},
    };
    constexpr uint32_t kBase = kRyFieldFlagListBehavior | kRyFieldFlagLockText;
    for (const Row &row : rows)
    {
        // The three optional flags are cleared first, since the field is shared by the rows and
        // would otherwise keep those of the row before.
        field->SetFlags((field->GetFlags() & ~(kMultiple | kScattered | kToggle)) | kBase |
                        row.flags);
        ASSERT_TRUE(field->SetText(0, MakeText(u"a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl")));
        (void)field->SetVScroll(0);
        // Each line is a single letter, so the first paragraph's height serves for all twelve.
        int32_t height = const_cast<RyParagraph *>(field->GetParagraphListHead())
                             ->GetHeight(field->GetFixedLineHeight());
        ASSERT_EQ(field->GetContentHeight(), 6 * height);
        field->StartListSelection(
            int16_t(field->GetTextOriginY() + (int64_t(row.pressed) - 1) * height + height / 2), 0);
        // Lines after the sixth lie below the area when the scroll is 0. The scroll is read back
        // to make sure that the field did not limit it, as the expected top line rests on it.
        if (row.pressed > 6)
        {
            (void)field->SetVScroll(height * 6);
            ASSERT_EQ(field->GetVScroll(), height * 6);
        }
        for (const Step &step : row.steps)
            Act(step.action, step.modifiers);
        EXPECT_EQ(field->GetHilitedLines(), row.hilited) << row.name;
    }
}

TEST_F(FieldKeys, ListArrowsScrollTheLineIntoViewAndSayTheSelectionChanged)
{
    field->SetFlags(field->GetFlags() | kRyFieldFlagListBehavior | kRyFieldFlagLockText);
    ASSERT_TRUE(field->SetText(0, MakeText(u"a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl")));
    int32_t height = const_cast<RyParagraph *>(field->GetParagraphListHead())
                         ->GetHeight(field->GetFixedLineHeight());
    field->StartListSelection(int16_t(field->GetTextOriginY() + height / 2), 0);
    // Cleared after the press, so that only messages from the moves are counted.
    MessageLog().clear();
    for (uint32_t line = 2; line <= 12; line++)
    {
        Act(kRyKeyActionLineDown);
        ASSERT_EQ(field->GetHilitedLines(), std::vector<uint32_t>{line});
        // The line's band within the text area as it is scrolled.
        int64_t top = field->GetTextOriginY() - field->GetTextArea().y + int64_t(line - 1) * height;
        EXPECT_GE(top, 0) << line;
        EXPECT_LE(top + height, field->GetContentHeight()) << line;
    }
    EXPECT_GT(field->GetVScroll(), 0);
    Act(kRyKeyActionTextStart);
    Act(kRyKeyActionLineStart);
    EXPECT_EQ(field->GetHilitedLines(), std::vector<uint32_t>{7}) << "the top line shown";
    int changed = 0;
    for (const std::string &line : MessageLog())
        changed += line == "root selectionChanged";
    EXPECT_EQ(changed, 12) << "one for each move that reaches a line";
}

TEST_F(FieldKeys, BackspaceAtAParagraphsStartJoinsAndUndoSplits)
{
    Put(u"one\ntwo", 4, 4);
    Act(kRyKeyActionDeleteBack);
    EXPECT_EQ(Text(), u"onetwo");
    EXPECT_EQ(Selection(), std::make_pair(3u, 3u));
    const RyUndoRecord *record = RyUndo->FirstRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->kind, uint32_t(kRyUndoTextDeleted));
    // Only the break was removed, so the record counts one join and holds no paragraphs of its
    // own.
    EXPECT_EQ(record->joined, 1);
    EXPECT_EQ(record->paragraphs, nullptr);
    ASSERT_TRUE(RyUndo->Undo());
    EXPECT_EQ(Text(), u"one\ntwo");
    // A length of 3 for the second paragraph shows that the undo made two paragraphs again, and
    // did not merely put a break character into one.
    EXPECT_EQ(field->GetParagraphListHead()->GetNext()->GetLength(), 3u);
}

TEST_F(FieldKeys, DeleteKeysTakeOneUnitOrAWordOrNothingAtTheEdges)
{
    struct Row
    {
        uint32_t caret, action;
        std::u16string after;
    };
    // From 5, action 1 removes the "t" before the caret and action 4 the "w" after it. The word
    // actions 3 and 5 do not reach over a break: at 8, action 3 takes the break alone and leaves
    // "two" whole. At either end of the text there is nothing to take, and it stays as it was.
    const Row rows[] = {
        {5, 1, u"one wo\nthree"}, {5, 4, u"one to\nthree"},  {7, 3, u"one \nthree"},
        {4, 5, u"one \nthree"},   {8, 3, u"one twothree"},   {7, 4, u"one twothree"},
        {8, 4, u"one two\nhree"}, {0, 1, u"one two\nthree"}, {13, 4, u"one two\nthree"},
        {13, 3, u"one two\n"},
    };
    for (const Row &row : rows)
    {
        Put(u"one two\nthree", row.caret, row.caret);
        Act(row.action);
        EXPECT_EQ(Text(), row.after) << row.caret << " action " << row.action;
    }
}

TEST_F(FieldKeys, ATypedWordDeletedByUnitsUndoesAtOnce)
{
    Put(u"ab", 2, 2);
    for (const char16_t *letter : {u"c", u"d"})
        Act(0, 0, letter);
    Act(kRyKeyActionDeleteBack);
    EXPECT_EQ(Text(), u"abc");
    // One undo takes back the deletion only; the typed "c" and "d" stay in the text.
    ASSERT_TRUE(RyUndo->Undo());
    EXPECT_EQ(Text(), u"abcd") << "the deleted unit comes back";
}

TEST_F(FieldKeys, ReturnBreaksTheParagraphWithoutARecordOfItsOwn)
{
    Put(u"ab", 1, 1);
    Act(kRyKeyActionReturn);
    EXPECT_EQ(Text(), u"a\nb");
    EXPECT_EQ(Selection(), std::make_pair(2u, 2u));
    // The fixture empties the undo list before the test, so an empty list here means that neither
    // setting the text nor the break left a record.
    EXPECT_EQ(RyUndo->FirstRecord(), nullptr);
    // Starts from the caret at 2, just before "b". Return would have moved it on past the new
    // break to 3.
    Act(kRyKeyActionOpenLine);
    EXPECT_EQ(Text(), u"a\n\nb");
    EXPECT_EQ(Selection(), std::make_pair(2u, 2u)) << "the caret stays before the new break";
}

TEST_F(FieldKeys, ALockedFieldTakesEditingKeysAndChangesNothing)
{
    Put(u"text", 2, 2);
    field->SetFlags(field->GetFlags() | kRyFieldFlagLockText);
    // Taking the key and changing the text are separate matters: a locked field still answers
    // true, and only the text shows that nothing was done.
    for (uint32_t action : {0u, 1u, 4u, 21u, 22u, 11u})
    {
        EXPECT_TRUE(field->KeyAction(action, MakeText(u"x"), 0)) << action;
        EXPECT_EQ(Text(), u"text") << action;
    }
    Act(28);
    EXPECT_EQ(Selection(), std::make_pair(3u, 3u)) << "moves still work";
}

// The same action either types or moves the focus, and the field's tab stops decide which. The
// caret is still at 1 after the first try, so the typed tab lands between "a" and "b".
TEST_F(FieldKeys, TabTypesATabOnlyWithStops)
{
    Put(u"ab", 1, 1);
    EXPECT_TRUE(field->KeyAction(kRyKeyActionTab, MakeText(u"\t"), 0)) << "the focus moves";
    EXPECT_EQ(Text(), u"ab");
    const uint16_t stops[] = {40};
    ASSERT_TRUE(field->SetTabStops(stops, 1));
    Act(kRyKeyActionTab, 0, u"\t");
    EXPECT_EQ(Text(), u"a\tb");
}

TEST_F(FieldKeys, TheWheelScrollsAFifthOfTheContentOnlyWithAVerticalBar)
{
    std::u16string text;
    for (int i = 0; i < 40; i++)
        text += u"line\n";
    Put(text, 0, 0);
    EXPECT_FALSE(field->KeyDown("", 0xFF1C)) << "no bar, no scroll";
    EXPECT_EQ(field->GetVScroll(), 0);
    ASSERT_TRUE(field->SetScrollbarShown(false, true));
    EXPECT_TRUE(field->KeyDown("", 0xFF1C));
    // The step is 15 percent of the content height. Multiplying first matters in whole numbers: 80
    // * 15 / 100 is 12, whereas 15 / 100 on its own would be 0.
    int32_t step = field->GetContentHeight() * 15 / 100;
    EXPECT_EQ(field->GetVScroll(), step);
    // Going back by the same step ends exactly at 0, where the field was before the first scroll.
    EXPECT_TRUE(field->KeyDown("", 0xFF1D));
    EXPECT_EQ(field->GetVScroll(), 0);
}

TEST_F(FieldKeys, SelectAllAndTheControlKeysOfTheTables)
{
    Put(u"one\ntwo", 1, 1);
    EXPECT_TRUE(field->KeyDown("a", 'a')) << "a typed";
    EXPECT_EQ(Text(), u"oane\ntwo");
    // The modifier bits become a column by a shift right of one, so Control, 2, gives column 1,
    // where the normal table has 58 for 'a'. The typed letter made the text eight units long,
    // hence 0 to 8.
    Act(RyFieldKeyTableLookup(RyFieldKeyTable(false), 'a', kControl >> 1), kControl);
    EXPECT_EQ(Selection(), std::make_pair(0u, 8u));
}

} // namespace

namespace
{

class FieldFocus : public FieldKeys
{
  protected:
    // Gives the messages logged by the root since the last call, without their "root " prefix of
    // five characters, and then empties the log. Undo notices are left out, because typing causes
    // them as well and they say nothing about the focus.
    std::vector<std::string> Sent()
    {
        std::vector<std::string> sent;
        for (const std::string &line : MessageLog())
            if (line.rfind("root ", 0) == 0 && line != "root undoChanged")
                sent.push_back(line.substr(5));
        MessageLog().clear();
        return sent;
    }
    // Fires the field's timer message by hand, so the tests need not wait for real time to pass.
    static void Blink(RyField &field) { field.Timer(MakeName("internal"), nullptr); }
};

TEST_F(FieldFocus, TheFocusMessagesSayWhetherTheTextWasEdited)
{
    using Messages = std::vector<std::string>;
    Put(u"ab", 1, 1);
    // Setting the text and selection comes before the focus, so whatever it logged is dropped
    // here.
    MessageLog().clear();
    field->KeyFocusIn();
    field->KeyFocusOut();
    EXPECT_EQ(Sent(), (Messages{"openField", "exitField"}));
    field->KeyFocusIn();
    Act(0, 0, u"x");
    field->KeyFocusOut();
    EXPECT_EQ(Sent(), (Messages{"openField", "textChanged", "closeField"}));
    // No key is pressed during this focus, so it must end with exitField; closeField here would
    // mean that the mark of an edit had outlived the focus it belonged to.
    field->KeyFocusIn();
    field->KeyFocusOut();
    EXPECT_EQ(Sent(), (Messages{"openField", "exitField"})) << "the edit was the last focus's";
    field->SetFlags(field->GetFlags() | kRyFieldFlagLockText);
    field->KeyFocusIn();
    field->KeyFocusOut();
    EXPECT_EQ(Sent(), (Messages{"focusIn", "focusOut"}));
}

TEST_F(FieldFocus, TheKeyboardSelectsAllOfAnAutotabFieldAndAClickDoesNot)
{
    field->SetFlags(field->GetFlags() | kRyFieldFlagAutoTab);
    // No button down stands for focus by keyboard, a held button for focus by a click. The
    // keyboard takes all nine units of "some text", while the click leaves the caret at 2 for the
    // press to place.
    for (uint16_t buttons : {0, 1})
    {
        Put(u"some text", 2, 2);
        RyMouseButtons = buttons;
        field->KeyFocusIn();
        // The buttons are a global, so they are released at once and do not reach the next focus
        // or another test.
        RyMouseButtons = 0;
        EXPECT_EQ(Selection(), buttons == 0 ? std::make_pair(0u, 9u) : std::make_pair(2u, 2u));
        field->KeyFocusOut();
    }
}

TEST_F(FieldFocus, TheCaretBlinksOnlyWhileTheFieldHasTheFocus)
{
    Put(u"ab", 1, 1);
    field->KeyFocusIn();
    EXPECT_TRUE(RyFieldIsCaretShown());
    Blink(*field);
    EXPECT_FALSE(RyFieldIsCaretShown());
    Blink(*field);
    EXPECT_TRUE(RyFieldIsCaretShown());
    field->KeyFocusOut();
    EXPECT_FALSE(RyFieldIsCaretShown());
    // A timer message can still arrive after the focus has gone. It must not turn the caret on
    // again, as a plain toggle would.
    Blink(*field);
    EXPECT_FALSE(RyFieldIsCaretShown()) << "a blink left over ends the chain";
}

TEST_F(FieldFocus, HandledReturnAndTabMessagesTypeNothing)
{
    // Without a stop the tab action would move the focus and type nothing, whatever the answer to
    // its message, so the second row needs one.
    const uint16_t stops[] = {40};
    ASSERT_TRUE(field->SetTabStops(stops, 1));
    for (RyExecStatus answer : {kRyExecStatusNormal, kRyExecStatusNotHandled})
    {
        Put(u"ab", 1, 1);
        root.answer = answer;
        EXPECT_TRUE(field->KeyDown("\r", 0xFF0D));
        EXPECT_TRUE(field->KeyAction(kRyKeyActionTab, MakeText(u"\t"), 0));
        // With the messages handled, both keys leave "ab" alone. Unhandled, Return gives "a\nb"
        // with the caret at 2, and the tab goes in there.
        EXPECT_EQ(Text(), answer == kRyExecStatusNormal ? u"ab" : u"a\n\tb") << answer;
    }
    root.answer = kRyExecStatusNotHandled;
}

} // namespace

namespace
{

class FieldMouseSelection : public FieldKeys
{
  protected:
    // The card point of the offset's line, a little inside it, from the field's location.
    RyPoint PointOf(uint32_t offset)
    {
        RyOwned<RyString> loc;
        // The location is read from a caret set at the offset, so this replaces the selection.
        // Callers work out their points first and then select again whatever the test needs.
        field->SelectRange(0, offset, offset);
        field->GetSelectedLoc(loc.out());
        std::string text;
        for (uint32_t i = 0; i < RyStringGetLength(loc); i++)
            text += char(RyStringGetCharAtIndex(loc, i));
        size_t comma = text.find(',');
        return {int16_t(std::stoi(text.substr(0, comma)) + 1),
                int16_t(std::stoi(text.substr(comma + 1)) + 3)};
    }
};

TEST_F(FieldMouseSelection, ClicksTakeACaretAWordOrAParagraph)
{
    using Pair = std::pair<uint32_t, uint32_t>;
    struct Row
    {
        uint32_t at, clicks;
        Pair selected;
    };
    // "one two|three four|last": paragraphs at 0, 8 and 19.
    const Row rows[] = {
        {4, 1, {4, 4}}, {5, 2, {4, 7}}, {9, 3, {8, 19}}, {20, 3, {19, 23}}, {0, 3, {0, 8}},
    };
    // A double click at 5 takes "two", 4 to 7. A triple click takes the paragraph with its break,
    // 8 to 19, but the last paragraph has no break and ends with the text at 23.
    for (const Row &row : rows)
    {
        Put(u"one two\nthree four\nlast", 0, 0);
        RyPoint point = PointOf(row.at);
        // PointOf left the caret at the offset about to be pressed; it goes back to 0, so that the
        // selection found afterwards is the work of the clicks.
        field->SelectRange(0, 0, 0);
        field->StartSelection(point.x, point.y, false, row.clicks);
        field->EndSelection();
        EXPECT_EQ(Selection(), row.selected) << row.at << " clicks " << row.clicks;
    }
}

TEST_F(FieldMouseSelection, ADragExtendsAndAPressInsideTheSelectionKeepsIt)
{
    Put(u"one two\nthree four", 0, 0);
    RyPoint from = PointOf(2), to = PointOf(11);
    field->SelectRange(0, 0, 0);
    field->StartSelection(from.x, from.y, false, 1);
    field->ExtendSelection(to.x, to.y);
    field->EndSelection();
    EXPECT_EQ(Selection(), std::make_pair(2u, 11u)) << "over two paragraphs";
    RyPoint inside = PointOf(5);
    // Selected again because PointOf(5) collapsed the range. The press at 5 then falls between 2
    // and 11 and is held as a possible drag of the text, where it would otherwise set a new caret.
    field->SelectRange(0, 2, 11);
    field->StartSelection(inside.x, inside.y, false, 1);
    EXPECT_TRUE(field->IsDragPending());
    EXPECT_EQ(Selection(), std::make_pair(2u, 11u));
    field->EndSelection();
    RyPoint outside = PointOf(14);
    field->SelectRange(0, 2, 11);
    // The third argument is Shift. The start of the old range, 2, stays and the end moves from 11
    // to 14.
    field->StartSelection(outside.x, outside.y, true, 1);
    EXPECT_EQ(Selection(), std::make_pair(2u, 14u)) << "Shift extends";
}

TEST_F(FieldMouseSelection, DragsAfterADoubleOrTriplePressGoByWordsOrParagraphs)
{
    using Pair = std::pair<uint32_t, uint32_t>;
    struct Row
    {
        uint32_t at, clicks, to;
        Pair selected;
    };
    // "one two|three four|last": paragraphs at 0, 8 and 19.
    const Row rows[] = {
        {5, 2, 15, {4, 18}}, {5, 2, 1, {0, 7}},  {5, 2, 5, {4, 7}},
        {9, 3, 20, {8, 23}}, {9, 3, 2, {0, 19}}, {2, 1, 11, {2, 11}},
    };
    // The unit pressed stays selected whole whichever way the drag goes. From "two", a drag on to
    // 15 runs to the end of "four", 4 to 18, and one back to 1 takes "one" as well, 0 to 7. After
    // a triple press the ends fall on paragraphs, and after a single press on the very offsets
    // dragged over.
    for (const Row &row : rows)
    {
        Put(u"one two\nthree four\nlast", 0, 0);
        RyPoint from = PointOf(row.at), to = PointOf(row.to);
        field->SelectRange(0, 0, 0);
        field->StartSelection(from.x, from.y, false, row.clicks);
        field->ExtendSelection(to.x, to.y);
        field->EndSelection();
        EXPECT_EQ(Selection(), row.selected)
            << row.at << " clicks " << row.clicks << " to " << row.to;
    }
}

TEST_F(FieldMouseSelection, ADoubleClickThroughTheMouseSelectsTheWordAndEndsThere)
{
    Put(u"one two\nthree four\nlast", 0, 0);
    RyPoint word = PointOf(5), away = PointOf(15);
    field->SelectRange(0, 0, 0);
    (void)field->MouseMove(word.x, word.y);
    (void)field->MouseDown(1);
    (void)field->MouseUp(1, false);
    (void)field->MouseDoubleDown(1);
    // The presses before this may have logged messages too. Clearing the log here means that the
    // one looked for below comes from the second release.
    MessageLog().clear();
    (void)field->MouseDoubleUp(1);
    EXPECT_EQ(Selection(), std::make_pair(4u, 7u));
    bool changed = false;
    for (const std::string &line : MessageLog())
        changed = changed || line == "root selectionChanged";
    EXPECT_TRUE(changed);
    (void)field->MouseMove(away.x, away.y);
    EXPECT_EQ(Selection(), std::make_pair(4u, 7u)) << "a move after the release selects nothing";
}

} // namespace

namespace
{

// The card holds a, the field, b and c in that order, and the field has the focus.
class FieldFocusMoves : public FieldKeys
{
  protected:
    void SetUp() override
    {
        FieldKeys::SetUp();
        // Passing the field puts the new control before it, and null puts it at the end, so the
        // order of these three calls makes the order of the card.
        a = Make(field);
        b = Make(nullptr);
        c = Make(nullptr);
        Put(u"one", 1, 1);
        card->FocusControl(field);
        ASSERT_EQ(card->GetFocusedControl(), field);
    }
    TestControl *Make(RyControl *before)
    {
        auto *control = new TestControl;
        control->SetId(stack->NextObjectId());
        // The field is 100 high and these start at 120, so they do not overlap it.
        control->SetRect({0, 120, 10, 10});
        // Marks the control as one the focus keys may stop at.
        control->SetFlag(true, kRyObjectFlagTraversalOn);
        card->AttachControl(control, before);
        OpenInOrder({control});
        return control;
    }
    TestControl *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(FieldFocusMoves, FocusKeysWalkTheCardFromTheFieldOrFromAnEnd)
{
    struct Row
    {
        uint32_t action;
        uint16_t modifiers;
        const char *name;
    };
    const Row rows[] = {
        {kRyKeyActionFocusFirst, 0, "a"}, {kRyKeyActionFocusLast, 0, "c"},
        {kRyKeyActionFocusNext, 0, "b"},  {kRyKeyActionFocusPrevious, 0, "a"},
        {kRyKeyActionTab, 0, "b"},        {kRyKeyActionTab, kShift, "a"},
    };
    // Turns a control back into its letter, so a failure shows names and not pointers. The field
    // has no entry, so a focus that did not move shows as "none".
    const std::pair<const char *, RyControl *> names[] = {{"a", a}, {"b", b}, {"c", c}};
    for (const Row &row : rows)
    {
        // Each row starts from the field again, since the row before moved the focus away.
        card->FocusControl(field);
        Act(row.action, row.modifiers, row.action == kRyKeyActionTab ? u"\t" : u"");
        RyControl *focused = card->GetFocusedControl();
        const char *name = "none";
        for (const auto &[label, control] : names)
            if (control == focused) name = label;
        EXPECT_STREQ(name, row.name) << "action " << row.action << " modifiers " << row.modifiers;
        // The field has no tab stops, so the two tab rows must move the focus without typing the
        // tab they are given.
        EXPECT_EQ(Text(), u"one");
    }
}

TEST_F(FieldFocusMoves, ReturnOnAnAutotabFieldsLastVisibleLineMovesTheFocus)
{
    field->SetFlags(field->GetFlags() | kRyFieldFlagAutoTab);
    // Twenty lines of one unit each, so line n, counted from 0, starts at offset 2n.
    std::u16string text = u"1";
    for (int i = 2; i <= 20; i++)
        text += u"\n" + std::u16string(1, char16_t(u'a' + i));
    // The last line the text area shows whole, below the top margin.
    uint32_t height = uint32_t(field->GetFixedLineHeight());
    ASSERT_GT(height, 0u);
    uint32_t last = (field->GetTextArea().height - uint32_t(field->GetMargins()[2])) / height - 1;
    ASSERT_GE(last, 2u);
    ASSERT_LT(last, 19u);
    const std::pair<uint32_t, bool> rows[] = {
        {0, false}, {last - 1, false}, {last, true}, {19, true}};
    for (const auto &[line, moves] : rows)
    {
        card->FocusControl(field);
        Put(text, line * 2, line * 2);
        Act(kRyKeyActionReturn);
        EXPECT_EQ(card->GetFocusedControl(), moves ? static_cast<RyControl *>(b) : field)
            << "line " << line;
        // Where the focus moves, the text keeps its length; where it stays, Return has added one
        // break.
        EXPECT_EQ(Text().size(), text.size() + (moves ? 0 : 1)) << "line " << line;
    }
}

} // namespace
