// Scripts over a real stack with fields and buttons: reading, putting into and deleting text
// chunks of them, a background field's text per card, the properties of text chunks, sorting
// a field, find and marking cards by finding, and the found and selected functions.
#include <gtest/gtest.h>

#include <string>

#include "controls/button/button.h"
#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/mouse_state.h"
#include "objects/system/clipboard.h"
#include "script/chunk_text.h"
#include "script/tests/exec_script_support.h"
#include "stack/card/click_records.h"
#include "stack/core/engine_lists.h"
#include "stack/group/group.h"
#include "stack/tests/stack_test_support.h"
#include "stack/window/engine_view.h"

namespace
{

// A field that knows what lay at its last click, as a laid-out field would tell.
class ClickedField final : public RyField
{
  public:
    // Each kind of piece gives a different fixed text, so a test can tell which one was asked for.
    // The texts agree with each other: in "two words" the word "words" is characters 5 to 9. The
    // string is taken out of its owner, so the reference passes to the caller.
    void LocateClickedText(RyExecContext &, LocatedPiece piece, RyStringRef &r_text) override
    {
        const char *text = piece == kLocatedLine   ? "two words"
                           : piece == kLocatedWord ? "words"
                                                   : "char 5 to 9 of field 1";
        r_text = MakeString(text).take();
    }
};

// The fixture builds a stack of two cards whose background group G lies on both, and runs script
// bodies against it. On Start, Notes is field 1 and Back, inside the group, is field 2, so a field
// placed later becomes field 3. Tests reach the objects both through scripts and through these
// pointers, which lets them check what a script did without trusting another script to read it.
class FieldScriptTest : public ScriptRunTest
{
  protected:
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        ASSERT_TRUE(RyDeletionPoolsInitialize());
        RyStackGlobalsReset();
        RyParagraphRegisterOperations();
        // The dispatcher and the stack come first because the helpers below draw their ids from
        // main_stack and attach to its cards.
        RyDispatcher = new RyDispatch;
        // Main: card Start with field Notes, button Menu, a graphic and background G holding
        // field Back; card Second with G and field Other.
        main_stack = new RyStack;
        main_stack->SetName(MakeName("Main"));
        RyDispatcher->AppendStack(main_stack);
        card = NewCard("Start");
        notes = Place(card, new RyField, "Notes");
        menu = Place(card, new RyButton, "Menu");
        Place(card, new TestControl(kRyTypeGraphic), "Shape");
        group = new RyGroup;
        group->SetId(main_stack->NextObjectId());
        group->SetName(MakeName("G"));
        // Clearing this flag makes G a background group, which is what lets the same group be put
        // on the second card as well.
        group->SetFlag(false, kRyGroupFlagNotBackground);
        card->AttachControl(group, nullptr);
        back = new RyField;
        back->SetId(main_stack->NextObjectId());
        back->SetName(MakeName("Back"));
        group->AppendControl(back);
        second = NewCard("Second");
        ASSERT_NE(second->AddControlOnTop(group), nullptr);
        other = Place(second, new RyField, "Other");
        // Start is made current again after both cards are built, so that a field or button named
        // without a card is looked up there.
        main_stack->SetCurrentCard(card);
        RyObjectHandle::AssignFromObject(RyDefaultStack, main_stack);
        object.SetName(MakeName("Runner"));
    }
    void TearDown() override
    {
        // The click records and the default stack refer to objects that are about to be destroyed,
        // so they are reset before the dispatcher is deleted. The pool is drained after that,
        // before it is finalized.
        RyClickRecordsReset();
        RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
        delete RyDispatcher;
        RyDispatcher = nullptr;
        RyDeletionPoolDrainCurrent();
        RyDeletionPoolsFinalize();
        RyParagraphOperationsRegister(nullptr);
        RyStackGlobalsReset();
        ScriptRunTest::TearDown();
    }

    RyCard *NewCard(const char *name)
    {
        RyCard *added = new RyCard;
        added->SetId(main_stack->NextObjectId());
        added->SetName(MakeName(name));
        main_stack->AddCard(added);
        return added;
    }
    // Takes an id from the stack, names the control and attaches it to the card. The control comes
    // back in its own type, so a caller can place a field or button and keep using it without a
    // cast.
    template <typename T> T *Place(RyCard *on, T *control, const char *name)
    {
        control->SetId(main_stack->NextObjectId());
        control->SetName(MakeName(name));
        on->AttachControl(control, nullptr);
        return control;
    }

    // Runs the body in "on test" and answers gOut, or the first execution error's code.
    std::string Run(const std::string &body)
    {
        // gOut counts only when the handler ended normally. Otherwise the answer is the text up to
        // the first comma of the error list, so an entry such as "453,0,0,70000" becomes "error
        // 453". gOut starts empty on each run, so a body that puts nothing there answers the empty
        // text.
        if (RunTestHandler(body) == kRyExecStatusNormal) return Global("gOut");
        std::string errors = ExecErrorText();
        return "error " + errors.substr(0, errors.find(','));
    }
    // The part is the id of the card whose text is wanted, which matters for a background field.
    // For Notes, which lies on one card only, the tests pass either 0 or the card's id and get the
    // same text.
    static std::string TextOf(RyFieldControl *field, uint32_t part)
    {
        RyOwned<RyString> text;
        EXPECT_TRUE(field->ExportText(part, text.out()));
        return Utf8(text);
    }

    RyStack *main_stack = nullptr;
    RyCard *card = nullptr;
    RyCard *second = nullptr;
    RyGroup *group = nullptr;
    RyField *notes = nullptr;
    RyField *back = nullptr;
    RyField *other = nullptr;
    RyButton *menu = nullptr;
};

struct Row
{
    const char *name;
    const char *body;
    // The text expected in gOut, or "error" and a code, in the form that Run answers. In some
    // tests it is the text of a field or button after the script instead.
    const char *expected;
};

TEST_F(FieldScriptTest, TextChunksOfFieldsAndButtons)
{
    const Row rows[] = {
        {"a field's whole text", "put \"abc\" into field \"Notes\"\nput field 1 into gOut", "abc"},
        {"a line past the end adds the line breaks",
         "put \"a\" into field 1\nput \"x\" into line 3 of field 1\nput field 1 into gOut",
         "a\n\nx"},
        {"an item past the end adds the commas",
         "put \"a,b\" into field 1\nput \"x\" into item 4 of field 1\nput field 1 into gOut",
         "a,b,,x"},
        {"before, after and into a word",
         "put \"one two three\" into field 1\nput \"[\" before word 2 of field 1\n"
         "put \"]\" after word 2 of field 1\nput \"2\" into word 3 of field 1\n"
         "put field 1 into gOut",
         "one [two] 2"},
        {"characters read", "put \"hello\" into field 1\nput char 2 to 4 of field 1 into gOut",
         "ell"},
        {"lines counted",
         "put \"a\" & return & \"b\" & return & \"c\" into field 1\n"
         "put the number of lines of field 1 into gOut",
         "3"},
        {"a line deleted with its break",
         "put \"a\" & return & \"b\" & return & \"c\" into field 1\ndelete line 2 of field 1\n"
         "put field 1 into gOut",
         "a\nc"},
        {"the last word deleted",
         "put \"one two\" into field 1\ndelete word 2 of field 1\nput field 1 into gOut", "one"},
        {"a button's menu lines",
         "put \"Cut\" & return & \"Copy\" into button \"Menu\"\n"
         "put line 2 of button \"Menu\" into gOut",
         "Copy"},
        {"a character of a button's text",
         "put \"abc\" into button 1\nput \"Z\" into char 2 of button 1\nput button 1 into gOut",
         "aZc"},
        {"a graphic takes no put", "put \"x\" into graphic 1", "error 97"},
        {"a graphic has no text", "put \"x\" into char 1 of graphic 1", "error 94"},
        {"a text chunk of a field reads and sets its style",
         "put \"abc def\" into field 1\nset the textStyle of word 2 of field 1 to \"bold\"\n"
         "put the textStyle of char 5 to 6 of field 1 & \"/\" & the textStyle of word 1 of "
         "field 1 & \"/\" & the textStyle of char 3 to 5 of field 1 into gOut",
         "bold//mixed"},
        {"one style of a word by its key",
         "put \"abc def\" into field 1\nset the textStyle[\"italic\"] of word 1 of field 1 to "
         "true\nput the textStyle[\"italic\"] of char 2 of field 1 & \",\" & the textStyle of "
         "word 1 of field 1 into gOut",
         "true,italic"},
        {"a key that names no style",
         "put \"abc\" into field 1\nset the textStyle[\"bolder\"] "
         "of char 1 of field 1 to true",
         "error 346"},
        {"a shift past 16 bits",
         "put \"abc\" into field 1\nset the textShift of char 1 of "
         "field 1 to 40000",
         "error 453"},
        {"a line past the end is padded first",
         "put \"a\" into field 1\nset the textSize of line 3 of field 1 to 20\n"
         "put the length of field 1 & \",\" & the textSize of line 3 of field 1 into "
         "gOut",
         "3,20"},
        {"the text of a word set and read",
         "put \"one two\" into field 1\nset the text of word 2 of field 1 to \"three\"\n"
         "put field 1 & \",\" & the charIndex of word 2 of field 1 & \",\" & the lineIndex "
         "of char 2 of field 1 into gOut",
         "one three,5,1"},
        {"a line's list style, mixed over two lines",
         "put \"one\" & return & \"two\" into field 1\nset the listStyle of line 2 of field 1 "
         "to \"decimal\"\nput the listStyle of line 2 of field 1 & \",\" & the listStyle of "
         "line 1 of field 1 & \",\" & the listStyle of line 1 to 2 of field 1 into gOut",
         "decimal,,mixed"},
        {"a line's space above, plain and effective",
         "put \"one\" into field 1\nput the spaceAbove of line 1 of field 1 & \"/\" & the "
         "effective spaceAbove of line 1 of field 1 into gOut",
         "/0"},
        {"a line's styled text given to another line",
         "put \"one\" & return & \"two\" into field 1\nset the textStyle of line 1 of field 1 "
         "to \"bold\"\nset the styledText of line 2 of field 1 to the styledText of line 1 of "
         "field 1\nput field 1 & \",\" & the textStyle of line 2 of field 1 into gOut",
         "one\none,bold"},
        {"HTML in place of a word",
         "put \"one two\" into field 1\nset the htmlText of word 2 of field 1 to "
         "\"<b>x</b>\"\nput field 1 & \",\" & the textStyle of word 2 of field 1 into gOut",
         "one x,bold"},
        {"RTF in place of a word",
         "put \"one two\" into field 1\nset the rtfText of word 1 of field 1 to "
         "\"{\\rtf1 {\\i y}}\"\nput field 1 & \",\" & the textStyle of word 1 of field 1 "
         "into gOut",
         "y two,italic"},
        {"a button's characters have no style rows",
         "put \"abc\" into button 1\nput the textStyle of char 1 of button 1 into gOut",
         "error 348"},
        {"nor can one be set",
         "put \"abc\" into button 1\nset the textStyle of char 1 of button 1 to \"bold\"",
         "error 361"},
    };
    // The rows run one after another on the same objects. That is why nearly all of them begin by
    // putting a text into the field or button they use.
    for (const Row &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
}

// The card is not opened in this test, so the field has no laid-out lines. Setting a scroll to 40
// must then leave it at 0, and the "00" is the two scrolls joined. The formatted width is 0 for
// the same reason.
TEST_F(FieldScriptTest, LayoutFlagsScrollbarWidthAndScrollsOfAClosedField)
{
    // The field is made a list before the rows run, since the row that sets dontWrap to false
    // expects it to read true all the same.
    notes->SetFlag(true, kRyFieldFlagListBehavior);
    const Row rows[] = {
        {"a grid flag", "set the hgrid of field 1 to true\nput the hgrid of field 1 into gOut",
         "true"},
        {"base lines",
         "set the showlines of field 1 to true\nput the showlines of field 1 into gOut", "true"},
        {"fixed line height",
         "set the fixedlineheight of field 1 to false\nput the fixedlineheight of field 1 into "
         "gOut",
         "false"},
        {"a list never wraps",
         "set the dontwrap of field 1 to false\nput the dontwrap of field 1 into gOut", "true"},
        {"the scrollbar width",
         "set the scrollbarwidth of field 1 to 30\nput the scrollbarwidth of field 1 into gOut",
         "30"},
        {"a closed field does not scroll",
         "set the vscroll of field 1 to 40\nset the hscroll of field 1 to 40\n"
         "put the vscroll of field 1 & the hscroll of field 1 into gOut",
         "00"},
        {"the formatted width of a closed field", "put the formattedwidth of field 1 into gOut",
         "0"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
}

TEST_F(FieldScriptTest, TabStopsStylesAndAlignmentAsTheirEdgeCasesSay)
{
    // Stops are positions and widths are distances. In "10,5,30" the 5 does not lie past 10, so it
    // is added to it and gives 15; 30 lies past 15 and stays. The same list as widths is summed:
    // 10, 15, 45. In the row of ten thousand the stops are 2, 4 and so on up to 20000, so the
    // count 10000 and the last width 2 join to "100002".
    const Row rows[] = {
        {"stops that go back add to the one before",
         "set the tabstops of field 1 to \"10,5,30\"\nput the tabstops of field 1 into gOut",
         "10,15,30"},
        {"widths add up to stops",
         "set the tabwidths of field 1 to \"10,5,30\"\nput the tabstops of field 1 into gOut",
         "10,15,45"},
        {"stops read as widths",
         "set the tabstops of field 1 to \"10,15,30\"\nput the tabwidths of field 1 into gOut",
         "10,5,15"},
        {"two stops read back as widths",
         "set the tabwidths of field 1 to \"10,5\"\nput the tabwidths of field 1 & \"/\" & the "
         "tabstops of field 1 into gOut",
         "10,5/10,15"},
        {"a stop past 16 bits", "set the tabstops of field 1 to 70000", "error 453"},
        {"and none are kept",
         "try\nset the tabstops of field 1 to 70000\nend try\nput the tabstops of field 1 into "
         "gOut",
         ""},
        {"a list that does not read changes nothing",
         "set the tabstops of field 1 to \"10,20\"\ntry\nset the tabstops of field 1 to "
         "\"10,x\"\nend try\nput the tabstops of field 1 into gOut",
         "10,20"},
        {"an item that is no number is the field's own error",
         "set the tabstops of field 1 to \"10,x\"", "error 204"},
        {"and so for widths, an empty item too", "set the tabwidths of field 1 to \"5,,5\"",
         "error 204"},
        {"spaces around the numbers are allowed",
         "set the tabstops of field 1 to \" 10 , 20\"\nput the tabstops of field 1 into gOut",
         "10,20"},
        {"a single number is one stop",
         "set the tabstops of field 1 to 40\nput the tabstops of field 1 into gOut", "40"},
        {"empty leaves none",
         "set the tabstops of field 1 to 40\nset the tabstops of field 1 to empty\nput the "
         "tabstops of field 1 into gOut",
         ""},
        {"ten thousand stops",
         "repeat with i = 1 to 10000\nput i * 2 & comma after t\nend repeat\ndelete the last "
         "char of t\nset the tabstops of field 1 to t\nput the number of items of the tabstops "
         "of field 1 & item -1 of the tabwidths of field 1 into gOut",
         "100002"},
        {"an alignment never set reads as left", "put the textalign of field 1 into gOut", "left"},
        {"the effective alignment is one word",
         "set the textalign of field 1 to center\nput the effective textalign of field 1 into "
         "gOut",
         "center"},
        {"a scrolling field has a vertical scrollbar",
         "set the style of field 1 to scrolling\nput the vscrollbar of field 1 & the style of "
         "field 1 into gOut",
         "truescrolling"},
        {"a rectangle has neither scrollbar",
         "set the style of field 1 to scrolling\nset the hscrollbar of field 1 to true\nset the "
         "style of field 1 to \"rectangle\"\nput the vscrollbar of field 1 & the hscrollbar of "
         "field "
         "1 & the style of field 1 into gOut",
         "falsefalserectangle"},
        {"a list does not wrap and is locked",
         "set the listbehavior of field 1 to true\nset the dontwrap of field 1 to false\nput the "
         "dontwrap of field 1 & the locktext of field 1 & the listbehavior of field 1 into gOut",
         "truetruetrue"},
        {"autoArm is the flags' top bit and nothing else",
         "set the autoarm of field 1 to true\nput the autoarm of field 1 into gOut", "true"},
        {"a shadow", "set the style of field 1 to \"shadow\"\nput the style of field 1 into gOut",
         "shadow"},
        {"transparent",
         "set the style of field 1 to transparent\nput the style of field 1 into gOut",
         "transparent"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Stops and flags are put back before each row, because several rows set stops or list
        // behaviour that would change what the next row reads.
        ASSERT_TRUE(notes->SetTabStops(nullptr, 0));
        notes->SetFlag(false, kRyFieldFlagListBehavior | kRyFieldFlagDontWrap |
                                  kRyFieldFlagLockText | kRyFieldFlagAutoArm);
        // Taken after the reset, so that the comparison below starts from the flags the script
        // really met.
        uint32_t flags = notes->GetFlags();
        EXPECT_EQ(Run(row.body), row.expected);
        // The row is picked by how its name begins. Renaming it would silently drop the check that
        // no other flag changes with autoArm.
        if (std::string(row.name).rfind("autoArm", 0) == 0)
        {
            EXPECT_EQ(notes->GetFlags(), flags | kRyFieldFlagAutoArm);
        }
    }
}

// Stops in a styled-text array are text: one that does not read is left out of the import,
// recorded with the whole text as hint, and the rest of the paragraph still comes in.
TEST_F(FieldScriptTest, TabStopsOfAStyledTextArrayAreReadFromTheirText)
{
    struct StopsRow
    {
        const char *stops;
        const char *expected;
        // The whole error list after the run: empty when the stops were read, otherwise the code,
        // a line and position of 0, and the text that was given.
        const char *recorded;
    };
    // The part before the slash is the stops that came in and the part after it is the field's
    // text. With "10,x" the stops are empty but the "a" is there. No stop of a bad list is kept,
    // not even the 10 that does read.
    const StopsRow rows[] = {
        {"10,5,30", "10,15,30/a", ""},  {" 10 , 20", "10,20/a", ""},
        {"10,x", "/a", "204,0,0,10,x"}, {"10,,20", "/a", "204,0,0,10,,20"},
        {"-5", "/a", "204,0,0,-5"},     {"10,70000", "/a", "453,0,0,10,70000"},
    };
    for (const StopsRow &row : rows)
    {
        SCOPED_TRACE(row.stops);
        // A recorded error does not stop the handler here, so the list has to be emptied by hand,
        // or an entry of one row would still be there in the next.
        RyExecErrors->Clear();
        EXPECT_EQ(Run(std::string("put \"a\" into tA[1][\"runs\"][1][\"text\"]\n"
                                  "put \"right\" into tA[1][\"style\"][\"textAlign\"]\n"
                                  "put \"") +
                      row.stops +
                      "\" into tA[1][\"style\"][\"tabStops\"]\n"
                      "set the styledText of field 1 to tA\n"
                      "put the tabstops of line 1 of field 1 & \"/\" & field 1 into gOut"),
                  row.expected);
        // The handler ended normally, which is why Run gave the text and not "error 204". What was
        // left out shows up only in this list.
        EXPECT_EQ(ExecErrorText(), row.recorded);
        // The alignment was set in the same style array as the stops, so it shows that the other
        // attributes of the paragraph were still applied.
        EXPECT_EQ(Run("put the textAlign of line 1 of field 1 into gOut"), "right");
    }
}

// The field's encoding asks every paragraph: all native, all Unicode, or some of each, which
// reads as the whole text read as one piece does.
TEST_F(FieldScriptTest, TheEncodingOfAFieldAsksEachParagraph)
{
    // In the mixed row one Greek letter in the second line is enough for the whole field to read
    // as Unicode, and the chunk from the first to the last character must agree with it. The first
    // line asked alone still reads as native.
    const Row rows[] = {
        {"native text",
         "put \"abc\" & return & \"def\" into field 1\n"
         "put the encoding of field 1 into gOut",
         "native"},
        {"an empty field", "put empty into field 1\nput the encoding of field 1 into gOut",
         "native"},
        {"every paragraph Unicode",
         "put numToCodepoint(0x3B1) & return & numToCodepoint(0x3B2) into field 1\n"
         "put the encoding of field 1 into gOut",
         "unicode"},
        {"some of each",
         "put \"abc\" & return & numToCodepoint(0x3B2) into field 1\n"
         "put the encoding of field 1 & \"/\" & the encoding of char 1 to -1 of field 1 & \"/\" & "
         "the encoding of line 1 of field 1 into gOut",
         "unicode/unicode/native"},
        {"it cannot be set", "set the encoding of field 1 to \"unicode\"", "error"},
    };
    for (const Row &row : rows)
    {
        std::string got = Run(row.body);
        // This row accepts an error of whatever code: it only matters that the property cannot be
        // set.
        if (std::string(row.expected) == "error")
            EXPECT_EQ(got.rfind("error ", 0), 0u) << row.name << ": " << got;
        else
            EXPECT_EQ(got, row.expected) << row.name;
    }
}

TEST_F(FieldScriptTest, ABackgroundFieldHoldsATextPerCard)
{
    EXPECT_EQ(Run("put \"first\" into field \"Back\"\n"
                  "put \"other\" into field \"Back\" of card \"Second\"\n"
                  "put field \"Back\" & \"/\" & field \"Back\" of card 2 into gOut"),
              "first/other");
    // Read through the field itself, the two texts lie under the ids of the two cards, although it
    // is one field object in one group.
    EXPECT_EQ(TextOf(back, card->GetId()), "first");
    EXPECT_EQ(TextOf(back, second->GetId()), "other");
    // With this flag the field has one text for both cards, so what is put while Start is current
    // must be read back through card 2.
    back->SetFlag(true, kRyFieldFlagSharedText);
    EXPECT_EQ(Run("put \"same\" into field \"Back\"\nput field \"Back\" of card 2 into gOut"),
              "same");
}

TEST_F(FieldScriptTest, TextHeightSumCountsALineOfTheTextHeightPerParagraph)
{
    // The sum is the number of paragraphs times the text height: 3 times 20 is 60, and an empty
    // field still counts one, so it gives 15. In the background row the field holds one line on
    // card 2 and two on Start, which at a height of 10 gives 10 and 20. The card the reference
    // names decides, not the current one.
    const Row rows[] = {
        {"three paragraphs",
         "put \"a\" & return & \"b\" & return & \"c\" into field 1\n"
         "set the textHeight of field 1 to 20\n"
         "put textHeightSum(field 1) into gOut",
         "60"},
        {"an empty field is one empty paragraph",
         "put empty into field 1\nset the textHeight of field 1 to 15\n"
         "put the textHeightSum of field \"Notes\" into gOut",
         "15"},
        {"the text of the card the field was found on",
         "put \"x\" into field \"Back\" of card 2\nset the textHeight of field \"Back\" to 10\n"
         "put \"a\" & return & \"b\" into field \"Back\"\n"
         "put textHeightSum(field \"Back\" of card 2) & \",\" & textHeightSum(field \"Back\") "
         "into gOut",
         "10,20"},
        {"any other object", "put textHeightSum(button 1) into gOut", "0"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
    // The lookup's own error comes first, then the function's.
    EXPECT_EQ(Run("put textHeightSum(field \"Missing\") into gOut"), "error 89");
    // The line break in front ensures that 590 begins an entry of its own after the first one. Run
    // shows only the first entry, so the second has to be looked for here.
    EXPECT_NE(ExecErrorText().find("\n590,"), std::string::npos) << ExecErrorText();
}

// Three radio buttons in one group are hilited first by script and then by activation. The group's
// radio flag is what makes one hilite turn the others off, so the test takes the flag away in
// between to get two hilited buttons at once.
TEST_F(FieldScriptTest, ARadioButtonHilitedInAGroupUnhilitesTheOthers)
{
    auto *radios = new RyGroup;
    radios->SetId(main_stack->NextObjectId());
    radios->SetName(MakeName("Radios"));
    radios->SetFlag(true, kRyGroupFlagRadioBehavior);
    card->AttachControl(radios, nullptr);
    RyButton *buttons[3] = {};
    for (RyButton *&button : buttons)
    {
        button = new RyButton;
        button->SetId(main_stack->NextObjectId());
        // The old style is masked out before the radio style goes in. The style is a value spread
        // over several bits, and adding to what is there could produce a different style.
        button->SetFlags((button->GetFlags() & ~kRyButtonStyleMask) | kRyButtonStyleRadio |
                         kRyButtonFlagAutoHilite);
        radios->AppendControl(button);
    }
    buttons[0]->SetName(MakeName("One"));
    buttons[1]->SetName(MakeName("Two"));
    buttons[2]->SetName(MakeName("Three"));
    // One digit per button in the order One, Two, Three, so "010" means that only Two is hilited.
    auto hilites = [&]
    {
        std::string shown;
        for (RyButton *button : buttons)
            shown += button->GetHiliteForCard(card->GetId()) ? "1" : "0";
        return shown;
    };
    EXPECT_EQ(Run("set the hilite of button \"One\" to true\n"
                  "set the hilite of button \"Two\" to true\n"
                  "put the hilite of button \"One\" && the hilite of button \"Two\" into gOut"),
              "false true");
    EXPECT_EQ(hilites(), "010");
    // Without radio behaviour each button keeps its own hilite.
    radios->SetFlag(false, kRyGroupFlagRadioBehavior);
    EXPECT_EQ(Run("set the hilite of button \"Three\" to true"), "");
    EXPECT_EQ(hilites(), "011");
    // The flag comes back while Two and Three are both hilited. Activating One below must then
    // clear two buttons, not just one.
    radios->SetFlag(true, kRyGroupFlagRadioBehavior);

    // Activated from the keyboard, a radio button hilites itself and hears "mouseUp".
    const char script[] = "global gOut\non mouseUp b\nput \"up \" & b after gOut\nend mouseUp";
    RyOwned<RyString> text;
    ASSERT_TRUE(RyStringCreateWithNativeChars(script, uint32_t(strlen(script)), text.out()));
    buttons[0]->SetScript(text);
    ASSERT_TRUE(buttons[0]->ParseScript());
    (void)Run("");
    buttons[0]->Activate();
    EXPECT_EQ(hilites(), "100");
    EXPECT_EQ(Global("gOut"), "up 1");
    // A disabled button ignores activation. Two is activated first so that One is no longer
    // hilited; if One reacted after all, both the hilites and gOut would show it. The empty run in
    // between clears the "up 1" left in gOut.
    buttons[0]->SetFlag(true, kRyObjectFlagDisabled);
    buttons[1]->Activate();
    EXPECT_EQ(hilites(), "010");
    (void)Run("");
    buttons[0]->Activate();
    EXPECT_EQ(hilites(), "010");
    EXPECT_EQ(Global("gOut"), "");
}

// Calls the context's method directly with a span built by hand, to check the range it gives back
// and what it does to the field. The field holds "a" while the span was computed on the padded
// text.
TEST_F(FieldScriptTest, AChunkPastTheEndOfAFieldIsPaddedBeforeItsPropertiesApply)
{
    ASSERT_EQ(Run("put \"a\" into field \"Notes\""), "");
    // Line 3 of "a": two line feeds were added to reach it, and its range starts after them.
    RyOwned<RyString> padded;
    ASSERT_TRUE(RyStringCreateWithNativeChars("a\n\n", 3, padded.out()));
    RyExecContext context;
    RyChunkSpan span;
    // The span is given a reference of its own, so padded keeps the one it owns.
    span.Reset(RyValueRetain(RyValueOf(padded.get())));
    span.start = span.end = 3;
    // This count tells the method that two characters of the span's text are not in the field yet.
    // Once they are added, the field is 3 characters long and position 3 is its end.
    span.inserted = 2;
    uint32_t start = 0, end = 0;
    ASSERT_TRUE(context.PrepareFieldChunkRange(*notes, card->GetId(), span, start, end));
    EXPECT_EQ(start, 3u);
    EXPECT_EQ(end, 3u);
    EXPECT_EQ(TextOf(notes, card->GetId()), "a\n\n");
    // A chunk inside the text changes nothing.
    span.start = 0;
    span.end = 1;
    // With nothing inserted the field must stay as it is, still with the two line breaks of the
    // first call and no more.
    span.inserted = 0;
    ASSERT_TRUE(context.PrepareFieldChunkRange(*notes, card->GetId(), span, start, end));
    EXPECT_EQ(end, 1u);
    EXPECT_EQ(TextOf(notes, card->GetId()), "a\n\n");
}

TEST_F(FieldScriptTest, StyledTextArraysGoInAsTheirEdgeCasesSay)
{
    // The outer keys of the array are paragraphs and the inner ones are runs of text with a style.
    // Where elements carry their text directly, x and y share a paragraph, but a full paragraph
    // before them ends first: "p", then "xy". A line feed inside a run splits the paragraph, and
    // the second half keeps alignment and list style but has no list index. An array whose keys
    // are no sequence does not leave the old text; it empties the field.
    const Row rows[] = {
        {"a run and its style",
         "put \"ab\" into tA[1][\"runs\"][1][\"text\"]\n"
         "put \"bold\" into tA[1][\"runs\"][1][\"style\"][\"textStyle\"]\n"
         "set the styledText of field 1 to tA\n"
         "put field 1 & \",\" & the textStyle of char 1 of field 1 into gOut",
         "ab,bold"},
        {"empty runs make an empty paragraph",
         "put \"a\" into tA[1][\"runs\"][1][\"text\"]\nput empty into tA[2][\"runs\"]\n"
         "put \"b\" into tA[3][\"runs\"][1][\"text\"]\nset the styledText of field 1 to tA\n"
         "put field 1 into gOut",
         "a\n\nb"},
        {"a line feed copies the paragraph but for its list index",
         "put \"center\" into tA[1][\"style\"][\"textAlign\"]\n"
         "put \"decimal\" into tA[1][\"style\"][\"listStyle\"]\n"
         "put 3 into tA[1][\"style\"][\"listIndex\"]\n"
         "put \"a\" & lf & \"b\" into tA[1][\"runs\"][1][\"text\"]\n"
         "set the styledText of field 1 to tA\nput the styledText of field 1 into tB\n"
         "put field 1 & \",\" & tB[2][\"style\"][\"textAlign\"] & \",\" & "
         "tB[2][\"style\"][\"listStyle\"] & \",\" & tB[1][\"style\"][\"listIndex\"] & \",\" & "
         "(\"listIndex\" is among the keys of tB[2][\"style\"]) into gOut",
         "a\nb,center,decimal,3,false"},
        {"runs at the top level: a new paragraph after one, then shared",
         "put \"p\" into tA[1][\"runs\"][1][\"text\"]\nput \"x\" into tA[2][\"text\"]\n"
         "put \"y\" into tA[3][\"text\"]\nset the styledText of field 1 to tA\n"
         "put field 1 into gOut",
         "p\nxy"},
        {"a font name cut at its comma",
         "put \"a\" into tA[1][\"text\"]\n"
         "put \"DejaVu Sans,Japanese\" into tA[1][\"style\"][\"textFont\"]\n"
         "set the styledText of field 1 to tA\nput the textFont of char 1 of field 1 into gOut",
         "DejaVu Sans"},
        {"runs keyed by words ignore the element",
         "put \"no\" into tA[1][\"runs\"][\"x\"][\"text\"]\n"
         "put \"yes\" into tA[2][\"runs\"][1][\"text\"]\nset the styledText of field 1 to tA\n"
         "put field 1 into gOut",
         "yes"},
        {"unicodeText when the text is empty",
         "put empty into tA[1][\"text\"]\nput \"u\" into tA[1][\"unicodeText\"]\n"
         "set the styledText of field 1 to tA\nput field 1 into gOut",
         "u"},
        {"what is not a sequence gives the empty text",
         "put \"old\" into field 1\nput \"x\" into tA[\"one\"]\n"
         "set the styledText of field 1 to tA\nput \"[\" & field 1 & \"]\" into gOut",
         "[]"},
        {"a word's array replaces the word",
         "put \"one two three\" into field 1\nput \"2\" into tA[1][\"runs\"][1][\"text\"]\n"
         "put \"italic\" into tA[1][\"runs\"][1][\"style\"][\"textStyle\"]\n"
         "set the styledText of word 2 of field 1 to tA\n"
         "put field 1 & \",\" & the textStyle of char 5 of field 1 & \",\" & "
         "the textStyle of char 1 to 3 of field 1 into gOut",
         "one 2 three,italic,"},
        {"the array of a word",
         "put \"one two\" into field 1\nset the textStyle of word 2 of field 1 to \"bold\"\n"
         "put the styledText of word 2 of field 1 into tB\n"
         "put tB[1][\"runs\"][1][\"text\"] & \",\" & tB[1][\"runs\"][1][\"style\"][\"textStyle\"] "
         "& \",\" & the number of elements of tB[1][\"runs\"] into gOut",
         "two,bold,1"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
}

TEST_F(FieldScriptTest, SortingAFieldOrItsLines)
{
    const Row rows[] = {
        {"every line",
         "put \"c\" & return & \"a\" & return & \"b\" into field 1\n"
         "sort field 1\nput field 1 into gOut",
         "a\nb\nc"},
        {"items, descending",
         "put \"b,c,a\" into field 1\nsort items of field 1 descending\n"
         "put field 1 into gOut",
         "c,b,a"},
        {"the items of one line only",
         "put \"z\" & return & \"b,c,a\" & return & \"y\" into field 1\n"
         "sort items of line 2 of field 1\nput field 1 into gOut",
         "z\na,b,c\ny"},
        {"numbers",
         "put \"10,9,100\" into field 1\nsort items of field 1 numeric\n"
         "put field 1 into gOut",
         "9,10,100"},
        {"a key that fails for every line leaves the lines as they were",
         "put \"b\" & return & \"a\" & return & \"c\" into field 1\n"
         "sort lines of field 1 by each + 1\nput field 1 into gOut",
         "b\na\nc"},
        {"lines that differ only in case keep their order",
         "put \"b\" & return & \"A\" & return & \"a\" & return & \"B\" into field 1\n"
         "sort lines of field 1\nput field 1 into gOut",
         "A\na\nb\nB"},
        {"descending and caseless",
         "put \"b\" & return & \"A\" & return & \"c\" & return & \"B\" into field 1\n"
         "sort lines of field 1 descending\nput field 1 into gOut",
         "c\nb\nB\nA"},
        {"a line whose key fails sorts first",
         "put \"2\" & return & \"b\" & return & \"1\" into field 1\n"
         "sort lines of field 1 by each + 1\nput field 1 into gOut",
         "b\n1\n2"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
}

// The words of a find may lie in different fields of a card, but every one must be on it.
TEST_F(FieldScriptTest, EveryWordOfAFindMustBeOnTheCard)
{
    // Start now holds only "alpha", while Second holds "alpha" in its background field and "beta"
    // in its own. A search that took a card for its first word alone would stop on Start.
    ASSERT_EQ(Run("put \"alpha\" into field \"Notes\"\n"
                  "put \"alpha\" into field \"Back\" of card \"Second\"\n"
                  "put \"beta\" into field \"Other\" of card \"Second\""),
              "");
    // The two spaces between the words are intended: they must not count as an empty word that no
    // card could hold. An empty result means the text was found.
    EXPECT_EQ(Run("find \"alpha  beta\"\nput the result into gOut"), "");
    EXPECT_EQ(main_stack->GetCurrentCard(), second) << "only the second card holds both";
    main_stack->SetCurrentCard(card);
    // A find goes on from the last match, so the match is forgotten before the next search, along
    // with the return to the first card.
    if (RyFieldControl *found = RyFieldGetFound()) found->ClearFound();
    // No field holds "delta", so the search fails although "alpha" is there, and the current card
    // must not change.
    EXPECT_EQ(Run("find \"alpha delta\"\nput the result into gOut"), "not found");
    EXPECT_EQ(main_stack->GetCurrentCard(), card);
    EXPECT_EQ(Run("find string \"alpha beta\"\nput the result into gOut"), "not found")
        << "a string is looked for whole";
    // The words are given in the other order here, and still the one card that holds both is
    // marked.
    EXPECT_EQ(Run("mark cards by finding \"beta alpha\"\n"
                  "put the number of marked cards into gOut"),
              "1");
}

// Repeats one search to see it move through the field and on to the next card. Counted from 0, "a
// catalog of cats" has words starting with "cat" at 2 and 13, and "the cat sat" has one at 4,
// which are the starts expected below.
TEST_F(FieldScriptTest, FindGoesThroughTheCardsAndMarkFindsTheirCards)
{
    EXPECT_EQ(Run("put \"a catalog of cats\" into field \"Notes\"\n"
                  "put \"the cat sat\" into field \"Other\" of card 2\n"
                  "find \"cat\"\nput the result into gOut"),
              "");
    RyOwned<RyString> found;
    notes->GetFoundText(found.out());
    EXPECT_EQ(Utf8(found), "catalog") << "a normal find takes the word it starts";
    uint32_t start = 0, end = 0;
    ASSERT_TRUE(notes->GetFoundRange(false, start, end));
    EXPECT_EQ(start, 2u);
    // Again: the next word starting with it in the same field, then the next card's field.
    EXPECT_EQ(Run("find \"cat\"\nput the result into gOut"), "");
    ASSERT_TRUE(notes->GetFoundRange(false, start, end));
    EXPECT_EQ(start, 13u);
    EXPECT_EQ(Run("find \"cat\"\nput the result into gOut"), "");
    EXPECT_EQ(main_stack->GetCurrentCard(), second);
    // There is one found range at a time: when the match moves to the field on the second card,
    // the first field has to lose its own.
    EXPECT_FALSE(notes->GetFoundRange(false, start, end));
    ASSERT_TRUE(other->GetFoundRange(false, start, end));
    EXPECT_EQ(start, 4u);
    // A whole-word search skips "catalog" and "cats"; chars finds inside words.
    main_stack->SetCurrentCard(card);
    // Start is made current and the last match cleared before the next kind of search, or it would
    // go on from the second card.
    other->ClearFound();
    EXPECT_EQ(Run("find whole \"cat\"\nput the result into gOut"), "");
    EXPECT_EQ(main_stack->GetCurrentCard(), second);
    main_stack->SetCurrentCard(card);
    other->ClearFound();
    EXPECT_EQ(Run("find chars \"ata\"\nput the result into gOut"), "");
    ASSERT_TRUE(notes->GetFoundRange(false, start, end));
    // The "ata" in "catalog" begins one character after the word, at 3. A normal find would not
    // stop there, since no word starts with it.
    EXPECT_EQ(start, 3u);
    EXPECT_EQ(Run("find \"dog\"\nput the result into gOut"), "not found");
    // A miss must also forget the earlier match, not just report the result.
    EXPECT_EQ(RyFieldGetFound(), nullptr);
    EXPECT_EQ(Run("find empty\nput the result into gOut"), "not found");
    EXPECT_EQ(Run("find \"sat\" in field \"Notes\"\nput the result into gOut"), "not found");

    EXPECT_EQ(Run("mark cards by finding \"sat\"\nput the number of marked cards into gOut"), "1");
    EXPECT_TRUE(second->GetFlags() & kRyCardFlagMarked);
    // Both cards hold a word that starts with "cat", so this unmarks the second card too, and no
    // marked card is left.
    EXPECT_EQ(Run("unmark cards by finding \"cat\"\nput the number of marked cards into gOut"),
              "0");
}

// Positions inside the field count from 0 with the end not included, while chunk texts count from
// 1 and include it. In "one", line break, "two words", the word "words" is the range 8 to 13, so
// the chunk reads "char 9 to 13". The line that holds it is the range 4 to 13.
TEST_F(FieldScriptTest, FoundAndSelectedRangesAsChunks)
{
    ASSERT_EQ(Run("put \"one\" & return & \"two words\" into field 1\nfind \"wor\""), "");
    RyExecContext context;
    RyOwned<RyString> text;
    notes->GetFoundChunk(context, text.out());
    // A normal find takes the word it starts whole.
    EXPECT_EQ(Utf8(text), "char 9 to 13 of field 1");
    notes->GetFoundLine(context, text.out());
    EXPECT_EQ(Utf8(text), "line 2 of field 1");
    uint32_t start = 0, end = 0;
    ASSERT_TRUE(notes->GetFoundRange(true, start, end));
    EXPECT_EQ(start, 4u);
    EXPECT_EQ(end, 13u);
    // The range 4 to 7 is "two", so as a chunk it is characters 5 to 7. Deleting it leaves the
    // space that followed it.
    notes->SelectRange(0, 4, 7);
    EXPECT_EQ(RyFieldGetSelected(), notes);
    notes->GetSelectedText(text.out());
    EXPECT_EQ(Utf8(text), "two");
    notes->GetSelectedChunk(context, text.out());
    EXPECT_EQ(Utf8(text), "char 5 to 7 of field 1");
    ASSERT_TRUE(notes->DeleteSelectedText());
    EXPECT_EQ(TextOf(notes, 0), "one\n words");
    // The change forgot the found text, which was of the old text.
    EXPECT_FALSE(notes->GetFoundRange(false, start, end));
    // Selecting in a second field takes the selection away from the first, so one field at most
    // answers for the selected text.
    other->SelectRange(0, 0, 1);
    EXPECT_EQ(RyFieldGetSelected(), other);
    EXPECT_FALSE(notes->GetSelectionRange(false, start, end));
    // The call reports success with an empty text, as there is no character under the mouse to
    // name.
    EXPECT_TRUE(notes->LocateMouseChar(false, text.out()));
    EXPECT_EQ(Utf8(text), "");
}

// A function such as the foundField can begin an object reference, so a property of it can be
// read. When there is no such object, the reference fails with 92. That differs from the bare
// function, which gives the empty text in the test of functions without a range.
TEST_F(FieldScriptTest, TheFoundAndSelectedFieldsAndObjectsStartObjectReferences)
{
    EXPECT_EQ(Run("put the short name of the foundField into gOut"), "error 92");
    ASSERT_EQ(Run("put \"one\" into field \"Other\" of card 2\nput \"two\" into field 1\n"
                  "find \"two\"\nput the short name of the foundField into gOut"),
              "Notes");
    other->SelectRange(0, 0, 1);
    EXPECT_EQ(Run("put the short name of the selectedField into gOut"), "Other");
    // The fixture does not create the engine lists, so the test makes them before it uses
    // RySelection and frees them again itself.
    ASSERT_TRUE(RyEngineListsCreate());
    EXPECT_EQ(Run("put the short name of the selectedObject into gOut"), "error 92");
    ASSERT_TRUE(RySelection->Add(menu, false));
    EXPECT_EQ(Run("put the short name of the selectedObject into gOut"), "Menu");
    RyEngineListsFree();
    EXPECT_EQ(Run("put the short name of the mouseControl into gOut"), "error 92");
    EXPECT_EQ(Run("put the short name of the clickStack into gOut"), "error 92");
}

TEST_F(FieldScriptTest, TheFoundAndSelectedFunctionsAndChunksOfThem)
{
    // Chunks of these functions work on the text that the function gives. Word 2 of "char 9 to 13
    // of field 1" is therefore "9", and not a word of the field.
    const Row rows[] = {
        {"the found text", "put the foundText into gOut", "words"},
        {"a character of the found text", "put char 2 of the foundText into gOut", "o"},
        {"the found chunk", "put the foundChunk into gOut", "char 9 to 13 of field 1"},
        {"a word of the found chunk", "put word 2 of the foundChunk into gOut", "9"},
        {"the found line", "put foundLine() into gOut", "line 2 of field 1"},
        {"the found field", "put the foundField into gOut", "field 1"},
        {"the found location without laid-out lines", "put the foundLoc into gOut", ""},
        {"the selected text", "put the selectedText into gOut", "one"},
        {"the selection is its synonym", "put char 3 of the selection into gOut", "e"},
        {"the selected chunk", "put the selectedChunk into gOut", "char 1 to 3 of field 1"},
        {"a word of the selected line", "put word 2 of the selectedLine into gOut", "1"},
        {"the selected location without laid-out lines", "put the selectedLoc into gOut", ""},
    };
    ASSERT_EQ(Run("put \"one\" & return & \"two words\" into field 1\nfind \"words\""), "");
    notes->SelectRange(0, 0, 3);
    for (const Row &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
}

TEST_F(FieldScriptTest, TheFoundAndSelectedFunctionsAreEmptyWithoutARange)
{
    // None of these is an error: without a match or a selection each function gives the empty
    // text, and so does a chunk taken from it.
    const Row rows[] = {
        {"found text", "put the foundText into gOut", ""},
        {"found chunk", "put the foundChunk into gOut", ""},
        {"found line", "put the foundLine into gOut", ""},
        {"found field", "put the foundField into gOut", ""},
        {"selected text", "put the selectedText into gOut", ""},
        {"selected chunk", "put the selectedChunk into gOut", ""},
        {"selected line", "put the selectedLine into gOut", ""},
        {"a character of the found text", "put char 1 of the foundText into gOut", ""},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
    // A find that misses forgets the last match.
    ASSERT_EQ(Run("put \"abc\" into field 1\nfind \"ab\"\nput the foundText into gOut"), "abc");
    EXPECT_EQ(Run("find \"zzz\"\nput the foundChunk into gOut"), "");
}

TEST_F(FieldScriptTest, AMenuIsAButtonOfTheMenuBarShown)
{
    auto *bar = new RyGroup;
    bar->SetId(main_stack->NextObjectId());
    bar->SetName(MakeName("Bar"));
    card->AttachControl(bar, nullptr);
    auto *file = new RyButton;
    file->SetId(main_stack->NextObjectId());
    file->SetName(MakeName("File"));
    bar->AppendControl(file);
    // Without a menu bar shown or a default one there is no menu.
    EXPECT_EQ(Run("put the short name of menu \"File\" into gOut"), "error 87");
    // Both steps are made here: the stack gets the name of its menu bar and the global handle gets
    // the group itself. Before this the lookup failed with 87 for want of a menu bar; now a menu
    // that is not in the bar gives 89 instead.
    main_stack->SetMenubar(MakeName("Bar"));
    RyObjectHandle::AssignFromObject(RyMenubar, bar);
    EXPECT_EQ(Run("put \"Open\" & return & \"Save\" into menu \"File\"\n"
                  "put the short name of menu 1 && line 2 of menu \"File\" into gOut"),
              "File Save");
    EXPECT_EQ(Run("put the short name of menu \"Edit\" into gOut"), "error 89");
    // The handle is global, so it is cleared before the fixture destroys the group it refers to.
    RyObjectHandle::AssignFromObject(RyMenubar, nullptr);
}

TEST_F(FieldScriptTest, AppendingAtTheLargestPositionAddsAtTheEnd)
{
    RyOwned<RyString> tail;
    ASSERT_TRUE(RyStringCreateWithCString("tail", tail.out()));
    ASSERT_EQ(Run("put \"head\" into field 1"), "");
    // With the start and the end both at the largest position, there is nothing to replace and the
    // text goes to the end.
    EXPECT_EQ(notes->ReplaceRange(0, RyFieldControl::kEndOfText, RyFieldControl::kEndOfText, tail,
                                  false, 1),
              1u);
    EXPECT_EQ(TextOf(notes, 0), "headtail");
    // A negative start counts as 0, so this replaces the first two characters of "headtail".
    // "tail" and the remaining "adtail" make "tailadtail", 10 characters.
    EXPECT_EQ(notes->ReplaceRange(0, -5, 2, tail, false, 1), 1u);
    EXPECT_EQ(TextOf(notes, 0), "tailadtail");
    EXPECT_EQ(notes->GetTextLength(0), 10u);
}

TEST_F(FieldScriptTest, CopyingAndCuttingARangeOfAFieldPutsItsTextOnTheClipboard)
{
    // The fixture makes no clipboards, so the test creates them before the first copy and frees
    // them at its end.
    ASSERT_TRUE(RyClipboardsCreate());
    ASSERT_EQ(Run("put \"one two\" & return & \"three\" into field \"Notes\""), "");
    // The order of the rows matters: the second, third and fourth read what the first one copied,
    // characters 2 to 6 of "one two". The fourth copies the backward range 5 to 4, which is empty,
    // and finds the old text still on the board.
    const Row rows[] = {
        {"a range of characters is copied",
         "copy char 2 to 6 of field \"Notes\"\nput the clipboardData[\"text\"] into gOut", "ne tw"},
        {"the board holds the copied text in every text form",
         "put the keys of the fullClipboardData into gOut",
         "text\nrtftext\nhtmltext\nstyles\nstyledtext\nrtf\nhtml"},
        {"the styled forms hold the copied text",
         "put (the fullClipboardData[\"rtftext\"] contains \"ne tw\") && "
         "(the fullClipboardData[\"htmltext\"] contains \"ne tw\") into gOut",
         "true true"},
        {"an empty range leaves the board alone",
         "copy char 5 to 4 of field \"Notes\"\nput the clipboardData into gOut", "ne tw"},
        {"a line crosses no paragraph break",
         "copy line 2 of field \"Notes\"\n"
         "put the clipboardData into gOut",
         "three"},
        {"cutting deletes what was copied",
         "cut word 1 of field \"Notes\"\nput the clipboardData & \"|\" & field \"Notes\" into gOut",
         "one| two\nthree"},
        {"a button is not a field", "copy char 1 of button \"Menu\"", "error 65"},
    };
    for (const Row &row : rows)
    {
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
        // The copied range is the selection, as if the user had selected it.
        uint32_t start = 0, end = 0;
        // Only the first row is checked for its selection. Characters 2 to 6 are the range 1 to 6
        // when counted from 0 with an open end.
        if (&row != &rows[0]) continue;
        EXPECT_TRUE(notes->GetSelectionRange(false, start, end));
        EXPECT_EQ(start, 1u);
        EXPECT_EQ(end, 6u);
    }
    RyClipboardsFree();
}

TEST_F(FieldScriptTest, AMenuItemIsALineOfAButtonsMenu)
{
    // Three lines make three menu items, and item -1 counts from the end, so it is "Paste".
    EXPECT_EQ(Run("put \"Cut\" & return & \"Copy\" & return & \"Paste\" into button \"Menu\"\n"
                  "put menuItem 2 of button \"Menu\" & \"|\" & the number of menuItems of "
                  "button \"Menu\" & \"|\" & menuItem -1 of button \"Menu\" into gOut"),
              "Copy|3|Paste");
}

TEST_F(FieldScriptTest, TheSelectionFunctionsOfANamedFieldOrButton)
{
    // For a button the selection is the chosen line of its menu. With "alpha", "beta" and "gamma"
    // on three lines, "beta" follows five letters and a break, so it is characters 7 to 10. For a
    // field it is the field's own selected range. The other kinds of object tried here are refused
    // with 525, but an object that cannot be found gives the lookup's own error.
    const Row rows[] = {
        {"the chosen line of a menu", "put the selectedText of button \"Menu\" into gOut", "beta"},
        {"its characters in the menu's text", "put the selectedChunk of button 1 into gOut",
         "char 7 to 10 of button 1"},
        {"its line, with the object in parentheses", "put selectedLine(button 1) into gOut",
         "line 2 of button 1"},
        {"a menu has no location", "put the selectedLoc of button 1 into gOut", ""},
        {"a chunk of the chosen line", "put char 2 of the selectedText of button 1 into gOut", "e"},
        {"a field's own selection", "put the selectedText of field \"Notes\" into gOut", "one"},
        {"a field's selected chunk", "put the selectedChunk of field 1 into gOut",
         "char 1 to 3 of field 1"},
        {"a field's selected line", "put the selectedLines of field 1 into gOut",
         "line 1 of field 1"},
        {"empty parentheses ask the active field", "put selectedText() into gOut", "one"},
        {"a graphic is neither", "put the selectedText of graphic 1 into gOut", "error 525"},
        {"nor is a card", "put the selectedLine of this card into gOut", "error 525"},
        {"a field that is not there is the lookup's error",
         "put the selectedText of field 9 into gOut", "error 89"},
    };
    ASSERT_EQ(Run("put \"alpha\" & return & \"beta\" & return & \"gamma\" into button 1\n"
                  "put \"one\" & return & \"two\" into field 1"),
              "");
    menu->SetMenuHistoryQuietly(2);
    notes->SelectRange(0, 0, 3);
    for (const Row &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
}

TEST_F(FieldScriptTest, AMenuLineBeyondTheTextAndAComboBoxLabel)
{
    ASSERT_EQ(Run("put \"alpha\" & return into button 1"), "");
    menu->SetMenuHistoryQuietly(2);
    EXPECT_EQ(Run("put the selectedText of button 1 into gOut"), "");
    EXPECT_EQ(Run("put the selectedChunk of button 1 into gOut"), "char 1 to 0 of button 1");
    // A combo box lets the user type a text of their own, so its selected text is the label and
    // not a line of the menu.
    menu->SetMenuMode(kRyMenuModeComboBox);
    menu->SetLabel(MakeString("typed"));
    EXPECT_EQ(Run("put the selectedText of button 1 into gOut"), "typed");
}

TEST_F(FieldScriptTest, AButtonsMenuListAsTheActiveFieldAnswersForTheButton)
{
    ASSERT_EQ(Run("put \"red\" & return & \"green\" into button 1"), "");
    menu->SetMenuHistoryQuietly(2);
    // The list a menu opens in is a field the button owns.
    RyField *list = Place(card, new RyField, "List");
    // The owner decides how the functions answer. While the button owns the list, the selection in
    // it stands for the menu's chosen line: "green", after "red" and a break, is characters 5 to 9
    // of the button.
    list->SetOwner(menu);
    list->SelectRange(0, 0, 1);
    EXPECT_EQ(Run("put the selectedText into gOut"), "green");
    EXPECT_EQ(Run("put the selectedChunk into gOut"), "char 5 to 9 of button 1");
    EXPECT_EQ(Run("put the selectedLine into gOut"), "line 2 of button 1");
    // Owned by the card again, the same field answers for itself. It is field 3, after Notes and
    // the background field Back.
    list->SetOwner(card);
    EXPECT_EQ(Run("put the selectedLine into gOut"), "line 1 of field 3");
}

TEST_F(FieldScriptTest, APutIntoTheSelectionOfAMenuListGoesToTheButton)
{
    ASSERT_EQ(Run("put \"red\" & return & \"green\" into button 1"), "");
    menu->SetMenuHistoryQuietly(2);
    RyField *list = Place(card, new RyField, "List");
    list->SetOwner(menu);
    list->SelectRange(0, 0, 1);
    // The put replaces the button's whole text, not just the chosen line: "red" and "green" both
    // give way to "blue". The rows then go on from the one-line text the row before left, with the
    // menu history still set to 2.
    const Row rows[] = {
        {"the selected line", "put \"blue\" into the selectedLine\nput button 1 into gOut", "blue"},
        {"the selected text", "put \"gold\" into the selectedText\nput button 1 into gOut", "gold"},
        {"the selected chunk", "put \"pink\" into the selectedChunk\nput button 1 into gOut",
         "pink"},
    };
    for (const Row &row : rows)
    {
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
        // The list has the selection but must not receive the text, or the put would have gone to
        // the wrong object.
        EXPECT_EQ(TextOf(list, 0), "") << row.name;
    }
    // The selected field is still the list itself.
    EXPECT_EQ(Run("put the short name of the selectedField into gOut"), "List");
}

TEST_F(FieldScriptTest, APutOrDeleteThroughAChunkFunctionChangesOnlyItsRange)
{
    // Each row changes the part that its function names and leaves the rest of "one" and "two
    // words" alone. Into the found line replaces the line without its break, and a put before the
    // found chunk adds to the text without replacing it.
    const Row rows[] = {
        {"into the found text", "put \"W\" into the foundText", "one\ntwo W"},
        {"before the found chunk", "put \"<\" before the foundChunk", "one\ntwo <words"},
        {"into the found line", "put \"L\" into the foundLine", "one\nL"},
        {"into the selected text", "put \"S\" into the selectedText", "S\ntwo words"},
        {"into a word of the selected line", "put \"Y\" into word 1 of the selectedLine",
         "Y\ntwo words"},
        {"deleting the selected chunk", "delete the selectedChunk", "\ntwo words"},
    };
    for (const Row &row : rows)
    {
        // Text, match and selection are set up again for each row, because the put or delete
        // before it changed the text they belonged to.
        ASSERT_EQ(Run("put \"one\" & return & \"two words\" into field 1\nfind \"words\""), "");
        notes->SelectRange(0, 0, 3);
        EXPECT_EQ(Run(row.body), "") << row.name;
        EXPECT_EQ(TextOf(notes, 0), row.expected) << row.name;
    }
}

TEST_F(FieldScriptTest, ChunksOfTheClickTextFunctions)
{
    RyField *clicked = Place(card, new ClickedField, "Clicked");
    // Expected texts come from ClickedField's fixed answers. Word 4 of "char 5 to 9 of field 1" is
    // "9", which shows that the chunk is cut from that text like from any other string.
    const Row rows[] = {
        {"a character of the click line", "put char 2 of the clickLine into gOut", "w"},
        {"a word of the click line", "put word 2 of the clickLine into gOut", "words"},
        {"a word of the click text", "put word 1 of the clickText into gOut", "words"},
        {"a word of the click chunk", "put word 4 of the clickChunk into gOut", "9"},
        {"the click field's text as a chunk's object",
         "put the short name of the clickField "
         "into gOut",
         "Clicked"},
    };
    // Before any click is recorded the function gives the empty text and no error.
    EXPECT_EQ(Run("put char 1 of the clickLine into gOut"), "");
    RyClickRecordPress(*clicked);
    for (const Row &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
}

TEST_F(FieldScriptTest, TheSelectionFunctionsObjectOperandParses)
{
    const Row rows[] = {
        {"a reference that does not parse", "put the selectedText of + into gOut", "142"},
        {"parentheses left open", "put selectedChunk(field 1 into gOut", "125"},
        {"neither the nor parentheses", "put selectedLine into gOut", "124"},
    };
    for (const Row &row : rows)
    {
        // The reference's own errors come first; the function's code follows them.
        std::string errors = "\n" + Compile(TestHandlerScript(row.body).c_str());
        // The line break in front and the comma behind make the code match a whole entry's
        // beginning, so 124 is not found inside another number. The break put before the list lets
        // the first entry match too.
        EXPECT_NE(errors.find("\n" + std::string(row.expected) + ","), std::string::npos)
            << row.name << ": " << errors;
    }
}

TEST_F(FieldScriptTest, CommandsOnTextChunksOfFieldsAndButtons)
{
    const char *menu_text = "put \"!nBold\" & return & \"Plain\" & return & \"!uLeft\" into "
                            "button \"Menu\"\n";
    // A menu item's state is written at the front of its line. Hiliting turns "!n" into "!c" and
    // "!u" into "!r", and unhiliting turns them back. A leading parenthesis disables the item and
    // goes in front of the mark. Disabling twice must not add a second one, since enabling takes
    // one away.
    const Row rows[] = {
        {"a menu item disabled twice has one parenthesis",
         "disable menuItem 2 of button \"Menu\"\ndisable menuItem 2 of button \"Menu\"",
         "!nBold\n(Plain\n!uLeft"},
        {"enabled again", "disable menuItem 2 of button 1\nenable menuItem 2 of button 1",
         "!nBold\nPlain\n!uLeft"},
        {"an item with no state pair is not hilited", "hilite menuItem 2 of button \"Menu\"",
         "!nBold\nPlain\n!uLeft"},
        {"a check item hilited", "hilite menuItem 1 of button \"Menu\"", "!cBold\nPlain\n!uLeft"},
        {"a radio item hilited, then unhilited",
         "hilite menuItem 3 of button 1\nunhilite menuItem 3 of button 1", "!nBold\nPlain\n!uLeft"},
        {"a disabled radio item hilited",
         "disable menuItem 3 of button 1\nhilite menuItem 3 of button 1", "!nBold\nPlain\n(!rLeft"},
        {"a range that runs backwards deletes nothing", "delete char 3 to 1 of button \"Menu\"",
         "!nBold\nPlain\n!uLeft"},
        {"a line past the last item is none", "disable menuItem 7 of button 1",
         "!nBold\nPlain\n!uLeft"},
    };
    for (const Row &row : rows)
    {
        // The three menu lines are put back at the start of each row's script, so no row sees the
        // marks of the one before. The scripts put nothing into gOut, so the empty answer means
        // that the command ran without an error.
        EXPECT_EQ(Run(std::string(menu_text) + row.body), "") << row.name;
        EXPECT_EQ(Utf8(menu->GetText()), row.expected) << row.name;
    }
    EXPECT_EQ(Run("disable menuItem 1 of field 1"), "error 145");
}

TEST_F(FieldScriptTest, PutReplaceAndFindInAFieldAsTheirEdgeCasesSay)
{
    const Row rows[] = {
        {"a line past the end of two lines",
         "put \"a\" & return & \"b\" into field 1\nput \"x\" into line 5 of field 1\n"
         "put the number of lines of field 1 & \",\" & line 5 of field 1 into gOut",
         "5,x"},
        {"what a replacement adds is not searched again",
         "put \"aaa\" into field 1\nreplace \"a\" with \"aa\" in field 1\nput field 1 into gOut",
         "aaaaaa"},
        {"a replacement only inside the chunk",
         "put \"a a a a\" into field 1\nreplace \"a\" with \"b\" in word 2 to 3 of field 1\n"
         "put field 1 into gOut",
         "a b b a"},
        {"find of nothing is not found",
         "put \"abc\" into field 1\nfind empty\nput the result "
         "into gOut",
         "not found"},
        {"the typed value put is its text",
         "put 1 + 2 into char 2 of button \"Menu\"\nput button 1 into gOut", "3"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
}

TEST_F(FieldScriptTest, SelectGroupPlaceAndRemoveAsTheirEdgeCasesSay)
{
    (void)card->Open();
    const Row rows[] = {
        {"the insertion point before a chunk",
         "put \"abcdef\" into field \"Notes\"\nselect before char 3 to 4 of field 1\n"
         "put the selectedChunk into gOut",
         "char 3 to 2 of field 1"},
        {"the insertion point after a chunk",
         "put \"abcdef\" into field 1\nselect after char 3 to 4 of field 1\n"
         "put the selectedChunk into gOut",
         "char 5 to 4 of field 1"},
        {"a chunk selected",
         "put \"abcdef\" into field 1\nselect char 3 to 4 of field 1\n"
         "put the selectedText into gOut",
         "cd"},
        {"a line of a button is its menu history",
         "put \"a\" & return & \"b\" & return & \"c\" into button \"Menu\"\n"
         "select line 2 of button 1\nput the menuHistory of button 1 into gOut",
         "2"},
        {"a line past the last clamps",
         "put \"a\" & return & \"b\" & return & \"c\" into button \"Menu\"\n"
         "select line 9 of button 1\nput the menuHistory of button 1 into gOut",
         "3"},
        {"a group placed twice on a card", "place group \"G\" onto card \"Second\"", "error 386"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
    // Once the card is closed its fields are closed too, and select then fails. The rows above
    // need the card open for the same reason.
    card->Close();
    EXPECT_EQ(Run("select before char 1 of field 1"), "error 93") << "a closed field";
}

// Groups a graphic, names the group, ungroups it and groups the graphic again. The old id and the
// name "Kept" must both come back, which shows that the group is taken up again and not made anew.
TEST_F(FieldScriptTest, RegroupingGivesTheGroupItsIdAgain)
{
    RyControl *shape = card->FindControlByName(MakeName("Shape"), kRyTypeGraphic, 0);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(Run("group graphic \"Shape\"\nset the name of it to \"Kept\""), "");
    RyObject *made = shape->GetOwner();
    ASSERT_EQ(made->GetType(), kRyTypeGroup);
    // The id is copied now because the group is not read through this pointer once it has been
    // ungrouped.
    uint32_t id = made->GetId();
    EXPECT_EQ(Run("ungroup group id " + std::to_string(id)), "");
    EXPECT_EQ(shape->GetOwner(), card);
    EXPECT_EQ(Run("group graphic \"Shape\"\nput the short name of it into gOut"), "Kept");
    ASSERT_EQ(shape->GetOwner()->GetType(), kRyTypeGroup);
    EXPECT_EQ(shape->GetOwner()->GetId(), id);
    // A second group has none waiting: it is new.
    EXPECT_NE(Run("group field \"Notes\"\nput the short name of it into gOut"), "Kept");
    // A group that is really new gets a fresh id, higher than the one that was reused.
    EXPECT_GT(notes->GetOwner()->GetId(), id);
}

TEST_F(FieldScriptTest, ANestedGroupIsNotRemovedFromACard)
{
    // A group inside another is removed with its owner, not on its own.
    auto *inner = new RyGroup;
    inner->SetId(main_stack->NextObjectId());
    inner->SetName(MakeName("Inner"));
    // G lies on the card, and Inner lies in G. The removal has to fail, and Inner must still
    // belong to G afterwards.
    group->AppendControl(inner);
    EXPECT_EQ(Run("remove group \"Inner\" from card \"Start\""), "error 721");
    EXPECT_EQ(inner->GetOwner(), group);
}

TEST_F(FieldScriptTest, PutUnicodeReadsItsValueAsUtf16)
{
    // The value is read as two-byte units: code 233 comes back as one character, and the text has
    // 5 of them. Two letters and a single extra byte make five bytes, and the last one is dropped.
    // The final row shows that the word "unicode" is still an ordinary variable name when no value
    // follows it.
    const Row rows[] = {
        {"a field's whole text",
         "put unicode uniEncode(\"h\" & numToCodepoint(233) & \"llo\") into field 1\n"
         "put codepointToNum(char 2 of field 1) & \",\" & the length of field 1 into gOut",
         "233,5"},
        {"into a chunk",
         "put \"abc\" into field 1\nput unicode uniEncode(\"xy\") into char 2 "
         "of field 1\nput field 1 into gOut",
         "axyc"},
        {"after a line",
         "put \"a\" into field 1\nput unicode uniEncode(\"z\") after line 1 of "
         "field 1\nput field 1 into gOut",
         "az"},
        {"an odd last byte is no unit",
         "put unicode (uniEncode(\"ab\") & \"c\") into field 1\n"
         "put field 1 into gOut",
         "ab"},
        {"only a field takes it", "put unicode uniEncode(\"ab\") into button 1", "error 766"},
        {"a variable named unicode",
         "put \"u\" into unicode\nput unicode into gOut\nput unicode after gOut", "uu"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
}

TEST_F(FieldScriptTest, APutIntoAButtonsTextMarksItsTextEdited)
{
    const Row rows[] = {
        {"the whole text from a number", "put 1 + 2 into button \"Menu\"", "3"},
        {"a line past the end",
         "put \"a\" into button \"Menu\"\nput 2 * 2 into line 3 of button \"Menu\"", "a\n\n4"},
        {"after a chunk", "put \"ab\" into button \"Menu\"\nput 5 after char 1 of button \"Menu\"",
         "a5b"},
        {"before the whole text",
         "put \"ab\" into button \"Menu\"\nput \"x\" before button \"Menu\"", "xab"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        menu->SetChangeTracking(true);
        // Change tracking is on for the button and the flag is cleared before the script runs, so
        // a true flag afterwards can only come from the put.
        RySomethingEdited = false;
        EXPECT_EQ(Run(row.body), "");
        EXPECT_EQ(Utf8(menu->GetText()), row.expected);
        EXPECT_TRUE(RySomethingEdited);
    }
    // A put no button sees marks nothing.
    RySomethingEdited = false;
    // The button does not exist, so the put fails in the lookup, and a failed put must not mark
    // the stack as edited.
    EXPECT_EQ(Run("put 1 into char 1 of button \"Missing\""), "error 89");
    EXPECT_FALSE(RySomethingEdited);
    menu->SetChangeTracking(false);
}

// Moving a field between a card and a group changes its owner, and on the way it leaves the old
// one. The focus must not be lost in that step, neither going into the group nor coming out. The
// card is opened first so that the field can have the focus.
TEST_F(FieldScriptTest, AFocusedFieldMovedIntoAGroupKeepsTheFocus)
{
    (void)card->Open();
    card->FocusControl(notes);
    ASSERT_EQ(card->GetFocusedControl(), notes);
    EXPECT_EQ(Run("relayer field \"Notes\" to front of group \"G\""), "");
    EXPECT_EQ(notes->GetOwner(), group);
    EXPECT_EQ(card->GetFocusedControl(), notes);
    // And out again, to the top of the card.
    EXPECT_EQ(Run("relayer field \"Notes\" to front of card \"Start\""), "");
    EXPECT_EQ(notes->GetOwner(), card);
    EXPECT_EQ(card->GetFocusedControl(), notes);
    card->Close();
}

TEST_F(FieldScriptTest, RelayerTellsTheCardWhatLiesUnderTheMouse)
{
    // The handlers sit on the card and log the target of each message, so what the field under the
    // mouse hears shows up in gOut when it passes the message on.
    const char script[] = "global gOut\n"
                          "on mouseEnter\nput \"enter \" & the short name of the target & \";\" "
                          "after gOut\nend mouseEnter\n"
                          "on mouseLeave\nput \"leave \" & the short name of the target & \";\" "
                          "after gOut\nend mouseLeave\n"
                          "on mouseMove x, y\nput \"move \" & x & \",\" & y & \";\" after gOut\n"
                          "end mouseMove\n";
    card->SetScript(TestString(script));
    ASSERT_TRUE(card->ParseScript());
    // Every other control lies well away from the mouse.
    RyCardControlRef *entry = card->GetControls();
    // The card's controls form a ring, so the loop runs until it is back at the entry it began
    // with.
    do
    {
        entry->GetControl()->SetRect({400, 400, 10, 10});
        entry = entry->GetNext();
    } while (entry != card->GetControls());
    // Back belongs to the group and is not an entry of the card's ring, so it has to be moved away
    // on its own.
    back->SetRect({400, 400, 10, 10});
    // The field starts at x 10 and is 100 wide, so its last column is 109. The row that puts the
    // mouse at 110 is therefore just outside.
    notes->SetRect({10, 10, 100, 40});
    (void)card->Open();
    RyObjectHandle::AssignFromObject(RyMouseStack, main_stack);
    auto mouse_at = [&](int16_t x, int16_t y)
    {
        RyMouseLocX = x;
        RyMouseLocY = y;
        (void)card->MouseMove(x, y);
    };
    mouse_at(20, 20);
    ASSERT_EQ(card->GetMouseControl(), notes);
    const struct
    {
        const char *name;
        int16_t x, y;
        const char *body;
        const char *log;
        RyObject *owner;
    } rows[] = {
        {"in its own card, under the mouse", 20, 20, "relayer field \"Notes\" to back of this card",
         "move 20,20;", card},
        {"into a group, with the mouse within", 20, 20,
         "relayer field \"Notes\" to front of group \"G\"", "leave Notes;enter Notes;move 20,20;",
         group},
        {"out of the group again", 20, 20, "relayer field \"Notes\" to front of this card",
         "leave Notes;enter Notes;move 20,20;", card},
        {"the last pixel lies outside", 110, 20, "relayer field \"Notes\" to back of this card", "",
         card},
        {"into a group, the mouse elsewhere", 200, 200,
         "relayer field \"Notes\" to front of group \"G\"", "", group},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        // The mouse is placed before the script runs. Messages from that go to gOut too, but it
        // starts empty on each run, so the log holds only what the relayer caused.
        mouse_at(row.x, row.y);
        notes->SetChangeTracking(true);
        RySomethingEdited = false;
        EXPECT_EQ(Run(row.body), row.log);
        EXPECT_EQ(notes->GetOwner(), row.owner);
        EXPECT_TRUE(RySomethingEdited);
    }
    notes->SetChangeTracking(false);
    // The mouse position and its stack are global, so they are put back for the tests that follow.
    RyObjectHandle::AssignFromObject(RyMouseStack, nullptr);
    RyMouseLocX = 0;
    RyMouseLocY = 0;
    card->Close();
}

TEST_F(FieldScriptTest, RelayerRefusesWhatItCannotDo)
{
    auto *inner = new RyGroup;
    inner->SetId(main_stack->NextObjectId());
    inner->SetName(MakeName("Child"));
    group->AppendControl(inner);
    // The layer 65537 is 65536 plus 1, so cut to 16 bits it would pass as layer 1; it must be
    // refused like 99. In the last row the layers are Notes, Menu, Shape, G, Back and Child from 1
    // to 6. Going after G means above the controls inside it, so Notes ends at 6 and not at 4.
    const Row rows[] = {
        {"a group into itself", "relayer group \"G\" to front of group \"G\"", "error 775"},
        {"a group into its own child", "relayer group \"G\" to front of group \"Child\"",
         "error 775"},
        {"a layer past the last", "relayer field \"Notes\" before layer 99", "error 768"},
        {"a layer of 0", "relayer field \"Notes\" before layer 0", "error 768"},
        {"a layer past 16 bits", "relayer field \"Notes\" before layer 65537", "error 768"},
        {"a control on another card",
         "relayer field \"Notes\" before field \"Other\" of card \"Second\"", "error 771"},
        {"before itself changes nothing",
         "relayer field \"Notes\" before field \"Notes\"\nput the layer of field \"Notes\" into "
         "gOut",
         "1"},
        {"after the top control is the top, above the group's own",
         "relayer field \"Notes\" after group \"G\"\nput the layer of field \"Notes\" into gOut",
         "6"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
}

} // namespace

TEST_F(FieldScriptTest, ChunksOfAButtonsTextHiliteDisableAndEnableTheirMenuItems)
{
    // One line with a check mark, one disabled with a radio mark, one plain and one disabled
    // without a mark, so a row can show which lines a chunk reached and that the others stay.
    const char *text = "put \"!nBold\" & return & \"(!uLeft\" & return & \"Plain\" & return & "
                       "\"(Gone\" into button \"Menu\"\n";
    const Row rows[] = {
        {"a check mark set", "set the hilite of line 1 of button \"Menu\" to true",
         "!cBold\n(!uLeft\nPlain\n(Gone"},
        {"a radio mark set past the disabling parenthesis",
         "set the hilite of line 2 of button \"Menu\" to true", "!nBold\n(!rLeft\nPlain\n(Gone"},
        {"a line without a mark keeps none", "set the hilite of line 3 of button \"Menu\" to true",
         "!nBold\n(!uLeft\nPlain\n(Gone"},
        {"unhilited marks", "set the hilite of line 1 to 2 of button \"Menu\" to false",
         "!nBold\n(!uLeft\nPlain\n(Gone"},
        {"every line a chunk touches disabled",
         "set the disabled of char 3 to 8 of button \"Menu\" to true",
         "(!nBold\n(!uLeft\nPlain\n(Gone"},
        {"an enabled line loses its parenthesis",
         "set the enabled of line 4 of button \"Menu\" to true", "!nBold\n(!uLeft\nPlain\nGone"},
        {"enabled false disables", "set the enabled of line 3 of button \"Menu\" to false",
         "!nBold\n(!uLeft\n(Plain\n(Gone"},
        {"disabled false enables", "set the disabled of line 2 of button \"Menu\" to false",
         "!nBold\n!uLeft\nPlain\n(Gone"},
        {"the rows only set", "put the disabled of line 1 of button \"Menu\" into gOut",
         "error 348"},
    };
    for (const Row &row : rows)
    {
        std::string result = Run(std::string(text) + row.body);
        // A row that expects an error is compared with the answer itself; the others must answer
        // nothing and are judged by the button's text.
        if (std::string(row.expected).rfind("error", 0) == 0)
        {
            EXPECT_EQ(result, row.expected) << row.name;
            continue;
        }
        EXPECT_EQ(result, "") << row.name;
        EXPECT_EQ(Utf8(menu->GetText()), row.expected) << row.name;
    }
}

TEST_F(FieldScriptTest, ParagraphAttributesOfLinesAsTheirEdgeCasesSay)
{
    // A plain property tells what a line sets itself and is empty when it sets nothing; the
    // effective one falls back on the field. So two lines of which one sets "left" read "mixed",
    // but effectively both are left. The stops "100,20,300" become 100, 120 and 300, with the
    // widths 100, 20 and 180. The "10" in the list index row is two answers side by side: the
    // stored 1 and the 0 of a line that is no list.
    const Row rows[] = {
        {"a line's list style, the others' left as they were",
         "set the liststyle of line 2 of field 1 to \"decimal\"\nput the liststyle of line 2 of "
         "field 1 & \"/\" & the liststyle of line 1 of field 1 into gOut",
         "decimal/"},
        {"the empty style unsets",
         "set the liststyle of line 1 of field 1 to \"decimal\"\nset the liststyle of line 1 of "
         "field 1 to empty\nput the liststyle of line 1 of field 1 into gOut",
         ""},
        {"a depth on a plain line makes a disc list",
         "set the listdepth of line 3 of field 1 to 3\nput the liststyle of line 3 of field 1 & "
         "the listdepth of line 3 of field 1 into gOut",
         "disc3"},
        {"a depth past 16", "set the listdepth of line 1 of field 1 to 17", "error 453"},
        {"space past 16 bits", "set the spaceabove of line 1 of field 1 to 70000", "error 453"},
        {"one of two lines setting it is mixed",
         "set the spaceabove of line 2 of field 1 to 5\nput the spaceabove of line 1 to 2 of "
         "field 1 into gOut",
         "mixed"},
        {"and so is its effective form when the values differ",
         "set the spaceabove of line 2 of field 1 to 5\nput the effective spaceabove of line 1 "
         "to 2 of field 1 into gOut",
         "mixed"},
        {"an effective form agrees with the field's value",
         "set the textalign of line 2 of field 1 to left\nput the textalign of line 1 to 2 of "
         "field 1 & \"/\" & the effective textalign of line 1 to 2 of field 1 into gOut",
         "mixed/left"},
        {"a set over two lines reaches both",
         "set the leftindent of line 1 to 2 of field 1 to 12\nput the leftindent of line 1 to 2 "
         "of field 1 & \"/\" & the leftindent of line 3 of field 1 into gOut",
         "12/"},
        {"stops going back add to the one before",
         "set the tabstops of line 1 of field 1 to \"100,20,300\"\nput the tabstops of line 1 of "
         "field 1 & \"/\" & the tabwidths of line 1 of field 1 into gOut",
         "100,120,300/100,20,180"},
        {"widths add up",
         "set the tabwidths of line 1 of field 1 to \"100,20\"\nput the "
         "tabstops of line 1 of field 1 into gOut",
         "100,120"},
        {"a line's stops that do not read are the field's own error",
         "set the tabstops of line 1 of field 1 to \"100,x\"", "error 204"},
        {"and leave the line as it was",
         "set the tabstops of line 1 of field 1 to 50\ntry\nset the tabstops of line 1 of field "
         "1 to \"100,x\"\nend try\nput the tabstops of line 1 of field 1 into gOut",
         "50"},
        {"a line without stops has the field's as its effective ones",
         "set the tabstops of field 1 to 30\nput the tabstops of line 1 of field 1 & \"/\" & the "
         "effective tabstops of line 1 of field 1 into gOut",
         "/30"},
        {"tab alignments by name",
         "set the tabalign of line 1 of field 1 to \"Left,center,RIGHT\"\nput the tabalign of "
         "line 1 of field 1 into gOut",
         "left,center,right"},
        {"an alignment no name gives",
         "set the tabalign of line 1 of field 1 to \"left,middle\"\nput the tabalign of line 1 of "
         "field 1 into gOut",
         "error 449"},
        {"a list's lines do not read the field's vGrid",
         "set the vgrid of field 1 to true\nset the liststyle of line 1 of field 1 to \"disc\"\n"
         "put the effective vgrid of line 1 of field 1 & the effective vgrid of line 2 of field "
         "1 & the vgrid of line 2 of field 1 into gOut",
         "falsetrue"},
        {"hidden and visible are one switch",
         "set the hidden of line 2 of field 1 to true\nput the hidden of line 2 of field 1 & the "
         "visible of line 2 of field 1 & the visible of line 1 of field 1 into gOut",
         "truefalsetrue"},
        {"a list index of 0 is stored as 1",
         "set the listindex of line 1 of field 1 to 0\nput the listindex of line 1 of field 1 & "
         "the effective listindex of line 2 of field 1 into gOut",
         "10"},
        {"a line's metadata",
         "set the metadata of line 2 of field 1 to \"note\"\nput the "
         "metadata of line 2 of field 1 into gOut",
         "note"},
        {"a line's border width past 8 bits", "set the borderwidth of line 1 of field 1 to 300",
         "error 453"},
        {"a line's background colour",
         "set the backgroundcolor of line 1 of field 1 to \"255,0,0\"\nput the backgroundcolor "
         "of line 1 of field 1 & \"/\" & the backgroundcolor of line 2 of field 1 into gOut",
         "255,0,0/"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // A new text gives three plain lines, and the field's own stops and flags are reset as
        // well. Without that, a list style or stop of one row would show up as a line's or an
        // effective value in the next.
        ASSERT_TRUE(notes->SetText(0, MakeString("one\ntwo\nthree")));
        ASSERT_TRUE(notes->SetTabStops(nullptr, 0));
        notes->SetFlag(false, kRyFieldFlagVGrid | kRyFieldFlagDontWrap);
        EXPECT_EQ(Run(row.body), row.expected);
    }
}

TEST_F(FieldScriptTest, FieldRowsOfDirectionMarginsHilitesKeysAndPages)
{
    // Values are often joined without a separator: "1414" is two margins of 14, and "8false" is a
    // margin and the wideMargins property. A left margin of 20, which no row set through
    // wideMargins, still reads as wide. The rows share the field without a reset, so a value set
    // in one stays for those below.
    const Row rows[] = {
        {"a new field's direction", "put the textdirection of field 1 into gOut", "auto"},
        {"right to left",
         "set the textdirection of field 1 to \"rtl\"\nput the textdirection of "
         "field 1 into gOut",
         "rtl"},
        {"wide margins from a left margin of 20",
         "set the leftmargin of field 1 to 20\nput the widemargins of field 1 into gOut", "true"},
        {"wide margins set every margin to 14",
         "set the widemargins of field 1 to true\nput the leftmargin of field 1 & the "
         "bottommargin of field 1 into gOut",
         "1414"},
        {"narrow margins are 8",
         "set the widemargins of field 1 to false\nput the rightmargin of field 1 & the "
         "widemargins of field 1 into gOut",
         "8false"},
        {"autoHilite is the inverse of its bit",
         "set the autohilite of field 1 to false\nput the autohilite of field 1 into gOut",
         "false"},
        {"the field's first indent",
         "set the firstindent of field 1 to -5\nput the firstindent of field 1 into gOut", "-5"},
        {"the hilite flags",
         "set the multiplehilites of field 1 to true\nset the togglehilites "
         "of field 1 to true\nput the multiplehilites of field 1 & the "
         "noncontiguoushilites of field 1 & the togglehilites of field 1 into "
         "gOut",
         "truefalsetrue"},
        {"a keyboard type",
         "set the keyboardtype of field 1 to \"email\"\nput the keyboardtype "
         "of field 1 into gOut",
         "email"},
        {"a return key type of two words",
         "set the returnkeytype of field 1 to \"emergency call\"\nput the returnkeytype of field "
         "1 into gOut",
         "emergency call"},
        {"the field's tab alignments",
         "set the tabalign of field 1 to \"center,right\"\nput the tabalign of field 1 into gOut",
         "center,right"},
        {"justify is written, not read", "set the tabalign of field 1 to \"justify\"", "error 449"},
        {"a closed field has no pages",
         "put the pageheights of field 1 & \"/\" & the pageranges of field 1 into gOut", "/"},
        {"cursor movement",
         "set the cursormovement of field 1 to \"visual\"\nput the "
         "cursormovement of field 1 into gOut",
         "visual"},
        {"a label", "set the label of field 1 to \"Name\"\nput the label of field 1 into gOut",
         "Name"},
        {"sharedText of a closed field is its bit",
         "set the sharedtext of field 1 to true\nput the sharedtext of field 1 into gOut", "true"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
    // The stored bit means "off", so a field whose autoHilite was set to false has it on. This and
    // the direction below read what the rows left behind, and a later row that sets either again
    // would change them.
    EXPECT_NE(notes->GetFlags() & kRyFieldFlagAutoHiliteOff, 0u);
    EXPECT_EQ(notes->GetTextDirection(), 1);
}
