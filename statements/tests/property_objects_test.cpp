// The property node and the chunk over real stacks: counts of chunks and objects, properties
// and custom properties of the objects a chunk finds, the errors of lookups that find nothing,
// and "is among" over every kind of chunk and keys.
#include <gtest/gtest.h>

#include <string>

#include "objects/dispatch/dispatch.h"
#include "script/tests/exec_script_support.h"
#include "stack/group/group.h"
#include "stack/tests/stack_test_support.h"

namespace
{

// Runs small scripts against two real stacks and compares what they leave in the global gOut, or
// the code of their first error, with expected rows. SetUp builds the objects through NewStack,
// NewCard and Place, and Run wraps a row's body in a handler and turns the outcome into one
// string. The numbers in the rows follow from the order in which SetUp places the objects. Rows of
// one test share those objects, so a property set by one row is still there for the next, and some
// rows depend on that.
class PropertyObjectsTest : public ScriptRunTest
{
  protected:
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        // The deletion pools and the dispatcher have to stand before the first stack is made,
        // because NewStack appends to the dispatcher.
        ASSERT_TRUE(RyDeletionPoolsInitialize());
        RyStackGlobalsReset();
        RyDispatcher = new RyDispatch;
        // Main: card 1 with buttons OK and Cancel, a field and background G holding button Inner;
        // card 2, marked, empty.
        main_stack = NewStack("Main");
        card = NewCard(main_stack, "Start");
        // The order of placing gives the numbers used in the scripts: button 1 is OK, button 2 is
        // Cancel and control 3 is Notes. The group and its button follow, so Inner is the last
        // button.
        ok = Place(kRyTypeButton, "OK");
        cancel = Place(kRyTypeButton, "Cancel");
        Place(kRyTypeField, "Notes");
        group = new RyGroup;
        group->SetId(main_stack->NextObjectId());
        group->SetName(MakeName("G"));
        // Clears the flag that would keep the group from counting as a background; the background
        // rows need G to be one.
        group->SetFlag(false, kRyGroupFlagNotBackground);
        card->AttachControl(group, nullptr);
        TestControl *inner = new TestControl(kRyTypeButton);
        inner->SetId(main_stack->NextObjectId());
        inner->SetName(MakeName("Inner"));
        group->AppendControl(inner);
        RyCard *second = NewCard(main_stack, "Second");
        second->SetMarked(true);
        // "this card", "next card" and counts without an owner start from the current card. With
        // Start current, the next card is Second.
        main_stack->SetCurrentCard(card);
        // Its one card has no controls, so a count of buttons that gave 3 here would have looked
        // at the wrong stack.
        RyStack *utilities = NewStack("InstallerUtilities");
        NewCard(utilities, "Only");
        utilities->SetScript(TestString("on instHelp\nend instHelp"));
        // References that name no stack are resolved through this handle; without it, counting
        // buttons ends in error 91.
        RyObjectHandle::AssignFromObject(RyDefaultStack, main_stack);
        // The object that runs the handlers, which the scripts reach as "me".
        object.SetName(MakeName("Runner"));
    }
    // Undoes SetUp from the top down. The handle lets go of the main stack before the dispatcher
    // is deleted, the pool is drained before the pools are shut down, and the base class comes
    // last.
    void TearDown() override
    {
        RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
        delete RyDispatcher;
        RyDispatcher = nullptr;
        RyDeletionPoolDrainCurrent();
        RyDeletionPoolsFinalize();
        RyStackGlobalsReset();
        ScriptRunTest::TearDown();
    }

    RyStack *NewStack(const char *name)
    {
        RyStack *stack = new RyStack;
        stack->SetName(MakeName(name));
        RyDispatcher->AppendStack(stack);
        return stack;
    }
    // The id comes from the stack that receives the card, so the stack must exist first.
    RyCard *NewCard(RyStack *stack, const char *name)
    {
        RyCard *added = new RyCard;
        added->SetId(stack->NextObjectId());
        added->SetName(MakeName(name));
        stack->AddCard(added);
        return added;
    }
    // Puts the control on the first card and takes its id from the main stack, so both members
    // must be set before the first call.
    TestControl *Place(uint32_t type, const char *name)
    {
        TestControl *control = new TestControl(type);
        control->SetId(main_stack->NextObjectId());
        control->SetName(MakeName(name));
        card->AttachControl(control, nullptr);
        return control;
    }

    // Runs the body in "on test" (with a function foo answering two lines) and answers gOut,
    // or the first execution error's code when the handler failed.
    std::string Run(const std::string &body)
    {
        // A run has to start with gOut empty: the loop row only appends to it and expects "12",
        // although earlier rows left other text there.
        if (RunTestHandler(body, "function foo\nreturn \"a\" & return & \"b\"\nend foo\n") ==
            kRyExecStatusNormal)
            return Global("gOut");
        std::string errors = ExecErrorText();
        // Keeps what stands before the first comma, so an error text starting with "89," becomes
        // "error 89".
        return "error " + errors.substr(0, errors.find(','));
    }

    // Plain pointers for the tests to use. They are good until TearDown deletes the dispatcher.
    RyStack *main_stack = nullptr;
    RyCard *card = nullptr;
    RyGroup *group = nullptr;
    TestControl *ok = nullptr;
    TestControl *cancel = nullptr;
};

struct Row
{
    const char *name;
    const char *body;
    // The text of gOut after a normal run, or "error" and a code after a failed one. A row that
    // expects a number still compares text.
    const char *expected;
};

// In "the number of items of t - 1" the subtraction applies to the count: three items less one
// give 2. The loop bound works the same way, so the loop runs for 1 and 2.
TEST_F(PropertyObjectsTest, CountsOfChunksAndObjects)
{
    // The card holds OK, Cancel, Notes, G and Inner, which makes 5 controls. Of its 3 buttons, 2
    // are card buttons and 1 is a background button, since Inner sits in G. A return at the end of
    // a text starts no new line, so "a", return, "b", return has 2 lines.
    const Row rows[] = {
        {"items of a variable, less one",
         "put \"a,b,c\" into t\n"
         "put the number of items of t - 1 into gOut",
         "2"},
        {"lines of a function's result", "put the number of lines of foo() into gOut", "2"},
        {"characters of a literal", "put the number of chars of \"abc\" into gOut", "3"},
        {"lines in a variable",
         "put \"a\" & return & \"b\" & return into t\n"
         "put the number of lines in t into gOut",
         "2"},
        {"a loop to the count less one",
         "repeat with i = 1 to the number of items of \"a,b,c\" - 1\nput i after gOut\n"
         "end repeat",
         "12"},
        {"characters of a property",
         "put the number of chars of the short name of button 2 "
         "into gOut",
         "6"},
        {"bytes", "put the number of bytes of \"abcd\" into gOut", "4"},
        {"elements of an array",
         "put 1 into a[1]\nput 2 into a[5]\n"
         "put the number of elements of a into gOut",
         "2"},
        {"elements of a text", "put the number of elements of \"ab\" into gOut", "0"},
        {"buttons of this card, grouped ones too", "put the number of buttons into gOut", "3"},
        {"controls of this card", "put the number of controls into gOut", "5"},
        {"card buttons", "put the number of card buttons into gOut", "2"},
        {"background buttons", "put the number of background buttons into gOut", "1"},
        {"fields", "put the number of fields into gOut", "1"},
        {"groups", "put the number of groups into gOut", "1"},
        {"buttons of a group", "put the number of buttons of group 1 into gOut", "1"},
        {"a group is not its own child", "put the number of groups of group \"G\" into gOut", "0"},
        {"cards of the default stack", "put the number of cards into gOut", "2"},
        {"marked cards", "put the number of marked cards into gOut", "1"},
        {"cards of another stack",
         "put the number of cards of stack \"InstallerUtilities\" into gOut", "1"},
        {"buttons of another stack's card",
         "put the number of buttons of stack \"InstallerUtilities\" into gOut", "0"},
        {"buttons of a card by name", "put the number of buttons of card \"Second\" into gOut",
         "0"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
}

// A variable can stand for a property name or for an object. With "id" in p, "the p of button 2"
// reads the id, while "short name" in p is taken as the name of a custom property and gives empty.
TEST_F(PropertyObjectsTest, PropertiesOfTheObjectsAChunkFinds)
{
    // With "field 1" in tRef, "the short name of tRef" follows the reference to Notes, but "word 2
    // of tRef" reads the text and gives 1. A script set by a statement reads back with a line end
    // added, whereas the one SetUp stored through SetScript reads back as it was given.
    const Row rows[] = {
        {"the script of a stack by name",
         "put the script of stack \"InstallerUtilities\" into gOut", "on instHelp\nend instHelp"},
        {"a button by number", "put the short name of button 2 into gOut", "Cancel"},
        {"a button by name", "put the short name of button \"OK\" into gOut", "OK"},
        {"a button by ordinal", "put the short name of the last button into gOut", "Inner"},
        {"a control by number", "put the short name of control 3 into gOut", "Notes"},
        {"a button in a group", "put the short name of button 1 of group \"G\" into gOut", "Inner"},
        {"a card by name", "put the short name of card \"Second\" into gOut", "Second"},
        {"the next card", "put the short name of next card into gOut", "Second"},
        {"a card of a stack",
         "put the short name of card 1 of stack \"InstallerUtilities\" "
         "into gOut",
         "Only"},
        {"this stack", "put the short name of this stack into gOut", "Main"},
        {"the name of me", "put the name of me into gOut", "control \"Runner\""},
        {"the short name of me", "put the short name of me into gOut", "Runner"},
        {"the target", "put (the name of the target) = (the name of me) into gOut", "true"},
        {"the mouse stack while there is none", "put the short name of the mouseStack into gOut",
         "error 92"},
        {"a property a variable names",
         "put \"id\" into p\nput (the p of button 2) = (the id of button 2) into gOut", "true"},
        {"a two-word name in a variable is a custom property",
         "put \"short name\" into p\nput the p of button 2 into gOut", ""},
        {"a reference a variable holds",
         "put \"field 1\" into tRef\n"
         "put the short name of tRef into gOut",
         "Notes"},
        {"its text when text is asked for",
         "put \"field 1\" into tRef\n"
         "put word 2 of tRef into gOut",
         "1"},
        {"a reference an expression gives", "put the short name of (\"button\" && 2) into gOut",
         "Cancel"},
        {"a custom property never set", "put the cColor of button 1 into gOut", ""},
        {"a custom property set and read",
         "set the cColor of this card to \"red\"\nput the cColor of card 1 into gOut", "red"},
        {"a custom property set's key",
         "set the cSet[\"k\"] of card 2 to 7\nput the cSet[\"k\"] of card \"Second\" into gOut",
         "7"},
        {"another key of that set",
         "set the cSet[\"k\"] of card 2 to 7\n"
         "put the cSet[\"j\"] of card 2 into gOut",
         ""},
        {"a custom property named by a variable",
         "set the cSize of card 1 to 12\n"
         "put \"cSize\" into p\n"
         "put the p of card 1 into gOut",
         "12"},
        {"a script set and read back",
         "set the script of button 1 to \"on mouseUp\" & return & \"end mouseUp\"\n"
         "put the script of button \"OK\" into gOut",
         "on mouseUp\nend mouseUp\n"},
    };
    // The order counts: a custom property set on a card stays there for the later rows.
    for (const Row &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
    // A set flags nothing on the other button.
    EXPECT_EQ(Utf8(TextOf(cancel->GetScript())), "");
}

// The repeat loops store the same literal over itself: from the second pass on, the value replaced
// and the value stored are one and the same, which puts the most strain on the counting of
// references.
TEST_F(PropertyObjectsTest, LiteralsSetOverAndOverStayWithTheirOwners)
{
    // A set statement hands its literal over without a reference of its own: every form that
    // keeps the value takes one, so what was stored outlives the runs and the script.
    const Row rows[] = {
        {"a built-in property",
         "repeat 3 times\nset the borderWidth of button 1 to \"7\"\nend repeat\n"
         "put the borderWidth of button \"OK\" into gOut",
         "7"},
        {"a named colour",
         "repeat 2 times\nset the backgroundColor of button 1 to \"red\"\nend repeat\n"
         "put the backgroundColor of button 1 into gOut",
         "red"},
        {"a custom property",
         "repeat 2 times\nset the cWord of card 1 to \"kept\"\nend repeat\n"
         "put the cWord of card 1 into gOut",
         "kept"},
        {"a property a variable names",
         "put \"cOther\" into p\nrepeat 2 times\nset the p of card 2 to \"held\"\nend repeat\n"
         "put the cOther of card 2 into gOut",
         "held"},
        {"an engine property", "set the itemDelimiter to \";\"\nput the itemDelimiter into gOut",
         ";"},
        {"a number literal",
         "set the shadowOffset of button 1 to 3\nput the shadowOffset of button 1 into gOut", "3"},
        {"a value that does not convert", "set the borderWidth of button 1 to \"wide\"",
         "error 449"},
        // The running script, which holds the literal, stays as it is.
        {"the script of the object whose handler runs",
         "set the script of me to \"-- replaced\"\nput the script of me into gOut", "error 360"},
        {"what earlier scripts stored",
         "put the cWord of card 1 && the cOther of card 2 && the backgroundColor of button 1 "
         "&& the borderWidth of button 1 into gOut",
         "kept held red 7"},
    };
    // The rows must run in this order, because the last one reads what the others stored. It still
    // finds 7 as the border width, so the failed attempt to store "wide" left the earlier value
    // alone.
    for (const Row &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
}

// The marked card is Second, which does not place G, so the count of marked cards of the
// background is 0. Likewise card 2 of the background gives error 88 although the stack has two
// cards.
TEST_F(PropertyObjectsTest, BackgroundsAndTheCardsTheyFilter)
{
    // Group G, on the first card only, is the stack's one background.
    const Row rows[] = {
        {"a background by number", "put the short name of background 1 into gOut", "G"},
        {"a background by name", "put the short name of bg \"G\" into gOut", "G"},
        {"this background", "put the short name of this background into gOut", "G"},
        {"the cards that place it", "put the number of cards of background 1 into gOut", "1"},
        {"the marked cards that place it",
         "put the number of marked cards of background 1 into gOut", "0"},
        {"a card among them", "put the short name of card 1 of background \"G\" into gOut",
         "Start"},
        {"past the cards that place it", "put the name of card 2 of background \"G\" into gOut",
         "error 88"},
        {"no such background", "put the name of background 3 into gOut", "error 87"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
}

// The code tells what kind of object was not found: 89 for a control, 88 for a card, 87 for a
// group and 91 for a stack. A reference held in a variable ends in 69 instead, even though "field
// 2" names a control.
TEST_F(PropertyObjectsTest, LookupsThatFindNothing)
{
    // An unknown property name such as frobnitz counts as a custom property and reads as empty. A
    // built-in name that the object does not support, such as hilite on a card, is error 348.
    const Row rows[] = {
        {"no such control", "put the name of button 9 into gOut", "error 89"},
        {"no such card", "put the name of card 5 into gOut", "error 88"},
        {"no such group", "put the name of group \"H\" into gOut", "error 87"},
        {"no such stack", "put the name of stack \"No Such Stack Here\" into gOut", "error 91"},
        {"a variable that holds no reference",
         "put \"field 2\" into tRef\n"
         "put the name of tRef into gOut",
         "error 69"},
        {"a stack id that is no number", "put the name of stack id \"x\" into gOut", "error 72"},
        {"a property a button has not", "put the frobnitz of button 1 into gOut", ""},
        {"a built-in property the object lacks", "put the hilite of card 1 into gOut", "error 348"},
        {"setting on a missing control", "set the script of button 9 to \"x\"", "error 89"},
        {"a custom property of a text chunk", "put the cFoo of char 1 of button 1 into gOut",
         "error 90"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
}

TEST_F(PropertyObjectsTest, WithoutADefaultStackCountsFail)
{
    // Takes away the default stack that SetUp assigned, while the stacks themselves stay open.
    RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
    EXPECT_EQ(Run("put the number of buttons into gOut"), "error 91");
    // Counting the lines of a text involves no object, so it works without a default stack.
    EXPECT_EQ(Run("put the number of lines of \"a\" into gOut"), "1");
}

// The values depend on the clock, so the rows check their shape and not a fixed text. The
// subtraction in the seconds row is done before the comparison, which asks for a difference below
// 1.
TEST_F(PropertyObjectsTest, AdjectiveFormsReadTheirFunction)
{
    // Each form's text against the function in the same form, read in the same statement.
    const Row rows[] = {
        {"the long date", "put the long date contains \", \" into gOut", "true"},
        {"the long date is a date", "put the long date is a date into gOut", "true"},
        {"the abbreviated date", "put the abbreviated date is a date into gOut", "true"},
        {"the internet date", "put the internet date is a date into gOut", "true"},
        {"the short time", "put the short time contains \":\" into gOut", "true"},
        {"the english date", "put the english date is a date into gOut", "true"},
        {"the long seconds have a fraction or are whole",
         "put the long seconds - the seconds < 1 into gOut", "true"},
        {"the long month names", "put the number of lines of the long monthNames into gOut", "12"},
        {"the abbreviated weekday names", "put line 1 of the abbreviated weekdayNames into gOut",
         "Sun"},
        {"setting one fails", "set the long date to 1", "error 448"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
}

// A lookup that fails answers false here instead of ending the handler: button 9, which is error
// 89 when its name is read, makes "there is a button 9" false and "there is not a button 9" true.
TEST_F(PropertyObjectsTest, ThereIsAnObject)
{
    const Row rows[] = {
        {"a button by name", "put there is a button \"OK\" into gOut", "true"},
        {"a button past the last", "put there is a button 9 into gOut", "false"},
        {"not a button past the last", "put there is not a button 9 into gOut", "true"},
        {"a card by name", "put there is a card \"Second\" into gOut", "true"},
        {"a stack by name", "put there is a stack \"InstallerUtilities\" into gOut", "true"},
        {"an unknown stack", "put there is a stack \"No Such Stack Here\" into gOut", "false"},
        {"a field in a condition", "if there is a field 1 then put \"yes\" into gOut", "yes"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
    // Nothing the lookups met is left recorded.
    EXPECT_EQ(ExecErrorText(), "");
}

// Items are compared whole, so "a" is not among the items of "ab,c". Characters are searched as a
// substring, so "bc" is among the chars of "abcd" although it is two characters long.
TEST_F(PropertyObjectsTest, IsAmongAndIsA)
{
    // Asking for the keys of a text is no error: it has none, so the answer is false even when the
    // text equals the key.
    const Row rows[] = {
        {"an item", "put \"b\" is among the items of \"a,b\" into gOut", "true"},
        {"no item", "put \"x\" is among the items of \"a,b\" into gOut", "false"},
        {"a part of an item is none", "put \"a\" is among the items of \"ab,c\" into gOut",
         "false"},
        {"not among", "put \"x\" is not among the items of \"a,b\" into gOut", "true"},
        {"a line", "put \"two\" is among the lines of (\"one\" & return & \"two\") into gOut",
         "true"},
        {"a word without the", "put \"c\" is among words of \"a b c\" into gOut", "true"},
        {"characters are a substring test", "put \"bc\" is among the chars of \"abcd\" into gOut",
         "true"},
        {"a byte", "put \"b\" is among the bytes of \"abc\" into gOut", "true"},
        {"a key", "put 1 into a[\"k\"]\nput \"k\" is among the keys of a into gOut", "true"},
        {"not a key", "put 1 into a[\"k\"]\nput \"j\" is not among the keys of a into gOut",
         "true"},
        {"the keys of a text", "put \"k\" is among the keys of \"k\" into gOut", "false"},
        {"a date", "put \"1/2/2020\" is a date into gOut", "true"},
        {"not a date", "put \"soon\" is not a date into gOut", "true"},
        {"an array", "put 1 into a[1]\nput a is an array into gOut", "true"},
        {"a text is not an array", "put \"a\" is not an array into gOut", "true"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
}

} // namespace
