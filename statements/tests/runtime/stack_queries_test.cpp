// What a handler of a button on a card of a stack learns about objects and stacks: whether a
// reference names an object, the engine objects a reference may start from (the target, the
// menu object, the templates, an owner), the open stacks and the colour names.
#include <gtest/gtest.h>

#include <string>

#include "controls/register_kinds.h"
#include "exec/tests/home_stack_test_support.h"
#include "objects/appearance/geometry.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "platform/interface/screen_color_names.h"
#include "script/tests/command_run_support.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/control/kinds.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/core/templates.h"

namespace
{

// The long name as a script would read it, for comparing with what topstack answers. A failure to
// format is recorded but does not stop the calling test.
std::string LongName(RyObject *object)
{
    RyOwned<RyString> name;
    EXPECT_TRUE(object->FormatNameProperty(kRyPropertyLongName, 0, name.out()));
    return Utf8(name);
}

// The new stack has a name but no card, owner or file. The caller has to attach it where the test
// needs it, or delete it itself as the open stacks test does with its menu.
RyStack *NewStack(const char *name)
{
    auto *stack = new RyStack;
    RyOwned<RyName> stack_name;
    EXPECT_TRUE(RyNameCreateWithNativeChars(name, uint32_t(strlen(name)), stack_name.out()));
    stack->SetName(stack_name);
    return stack;
}

// Scripts run as a handler of the button "Go" on a card of the stack "Home", so "me" is that
// button. The table of control kinds is shared by the whole process, which is why a change made in
// SetUp has to be undone in TearDown.
class StackQueriesTest : public HomeStackTest
{
  protected:
    // Registered first, so that the templates include a button; the player's class is taken
    // away, so that one template is missing.
    void SetUp() override
    {
        RyControlKindRegister(kRyKindButton, []() -> RyControl * { return new TestButton; });
        RyControlKindRegister(kRyKindPlayer, nullptr);
        HomeStackTest::SetUp();
    }
    void TearDown() override
    {
        HomeStackTest::TearDown();
        // The environment's own button class comes back for the tests after this one.
        RyControlsRegisterKinds();
    }
};

// Several rows come in pairs that show the rule: for an object that is not there, exists answers
// false without an error, while reading a property of it stops the handler with 92. The menu
// object, the player template and the owner of a main stack are each tried both ways.
TEST_F(StackQueriesTest, ExistsAndTheEngineObjectsAReferenceStartsFrom)
{
    // The owner rows climb from the button: one owner is the card, two are the stack Home, and
    // three are the dispatch root, where the reference fails.
    const struct
    {
        const char *name;
        const char *body;
        const char *out;
        const char *error;
    } rows[] = {
        {"me", "put exists(me) into gOut", "true", ""},
        {"the form with of", "put the exists of button \"Go\" into gOut", "true", ""},
        {"of without the", "put exists of button \"Go\" into gOut", "true", ""},
        {"existence", "put existence(button 1) into gOut", "true", ""},
        {"the stack", "put exists(stack \"Home\") into gOut", "true", ""},
        // A lookup that finds nothing is an answer, and the handler goes on.
        {"a missing button", "put exists(button \"nope\") into gOut\nput \"!\" after gOut",
         "false!", ""},
        {"a missing card", "put exists(card 5) into gOut", "false", ""},
        {"the target", "put the short name of the target into gOut", "Go", ""},
        {"the target exists", "put exists(the target) into gOut", "true", ""},
        {"no menu object", "put the short name of the menuobject into gOut", "", "92"},
        {"no menu object to test", "put exists(the menuobject) into gOut", "false", ""},
        {"a template", "put exists(the templatebutton) into gOut", "true", ""},
        {"the stack template", "put exists(the templatestack) into gOut", "true", ""},
        {"a template no class makes", "put exists(the templateplayer) into gOut", "false", ""},
        {"reading a missing template", "put the short name of the templateplayer into gOut", "",
         "92"},
        {"the owner of a card", "put the short name of the owner of the owner of me into gOut",
         "Home", ""},
        // A main stack's owner is the dispatch root, which no reference may name.
        {"the owner of a main stack",
         "put the short name of the owner of the owner of the owner of me into gOut", "", "92"},
        {"the owner of a main stack exists",
         "put exists(the owner of the owner of the owner of me) into gOut", "false", ""},
    };
    for (const auto &row : rows)
    {
        EXPECT_EQ(RunInButton(row.body), row.out) << row.name;
        EXPECT_EQ(FirstExecError(), row.error) << row.name;
    }
}

// The target changes for the length of the send and comes back afterwards. The handler in "Go"
// sends probe to "Other", which sees itself as the target, and the line after the send sees "Go"
// again.
TEST_F(StackQueriesTest, TheTargetOfASentMessageIsWhereItWasSent)
{
    auto *other = new TestButton;
    other->SetId(m_home->NextObjectId());
    RyOwned<RyName> other_name(RyNAME("Other"));
    other->SetName(other_name);
    // A control is placed on the card and also added to the stack, in two separate calls. Place,
    // further down, makes the same pair.
    ASSERT_NE(m_home->GetCurrentCard()->AddControlOnTop(other), nullptr);
    m_home->AppendControl(other);
    // The script declares gOut global so that probe writes to the same variable as the sending
    // handler. It appends, and the sender appends after it, so the order of the text is the order
    // of the calls.
    other->SetScript(Text("global gOut\non probe\nput the short name of the target & \",\" & "
                          "the target after gOut\nend probe\n"));
    ASSERT_TRUE(other->ParseScript());
    // The part before the bar comes from probe, giving the short name and then the bare target,
    // which reads as a reference. The part after it comes from the sender once probe has returned.
    EXPECT_EQ(RunInButton("send \"probe\" to button \"Other\"\n"
                          "put \"|\" & the short name of the target after gOut"),
              "Other,button \"Other\"|Go");
    EXPECT_EQ(FirstExecError(), "");
}

// A name set through the templatebutton reference has to be there when a later reference reads it.
TEST_F(StackQueriesTest, ATemplateSetByAScriptKeepsWhatWasSet)
{
    EXPECT_EQ(RunInButton("set the name of the templatebutton to \"Model\"\n"
                          "put the short name of the templatebutton into gOut"),
              "Model");
    EXPECT_EQ(FirstExecError(), "");
    // Looks at the engine's template object itself, which shows that the script changed the shared
    // template and not a copy made for the reference.
    EXPECT_EQ(Utf8(RyNameGetString(RyTemplateGet(kRyTemplateButton)->GetName())), "Model");
}

// These bodies fail while being parsed, so no handler runs. Code 124 stands for a missing opening
// parenthesis or "of", 125 for a missing closing one, 142 for something that is no object
// reference and 421 for too many arguments.
TEST_F(StackQueriesTest, ExistsParseErrors)
{
    const struct
    {
        const char *name;
        const char *body;
        const char *code;
    } rows[] = {
        {"no parenthesis", "put exists button 1 into gOut", "124"},
        {"the form without of", "put the exists button 1 into gOut", "124"},
        {"no closing parenthesis", "put exists(button 1 into gOut", "125"},
        {"no reference", "put exists(+) into gOut", "142"},
        {"owner without a reference", "put the owner of + into gOut", "142"},
        {"topstack with two arguments", "put topstack(1, 2) into gOut", "421"},
    };
    for (const auto &row : rows)
        EXPECT_TRUE(HasParseError(row.body, row.code))
            << row.name << ": " << ParseErrorCodes(row.body);
}

// Six stacks are open, but scripts are told of four: the menu and the engine's internal stack are
// left out of the lists. They still take up a place when topstack counts, which the middle of the
// test depends on.
TEST_F(StackQueriesTest, OpenStacksLeaveOutMenusAndTheEnginesOwnStacks)
{
    std::string home_file = "/data/home.ry", other_file = "/data/other.ry";
    m_home->SetFileName(Text(home_file));
    RyStack *sub = NewStack("Sub");
    m_home->AppendSubstack(sub);
    RyStack *other = NewStack("Other");
    // A main stack needs both its owner set and its entry in the dispatcher's list. MainStack,
    // further down, does the same.
    other->SetOwner(RyDispatcher);
    other->SetFileName(Text(other_file));
    RyDispatcher->AppendStack(other);
    RyStack *unsaved = NewStack("Unsaved");
    unsaved->SetOwner(RyDispatcher);
    RyDispatcher->AppendStack(unsaved);
    RyStack *menu = NewStack("Menu");
    // This flag is what marks the stack as a menu to be left out. The tooltip below is left out
    // for another reason, its place in the dispatcher's internal list.
    menu->SetMenu(true);
    RyStack *tooltip = NewStack("Tip");
    RyDispatcher->AppendInternalStack(tooltip);
    // The order matters, since each stack goes to the head. The list ends as Unsaved, Tip, Other,
    // Menu, Sub, Home, with the two hidden ones at places 2 and 4.
    for (RyStack *stack : {m_home, sub, menu, other, tooltip, unsaved})
        ASSERT_TRUE(RyOpenStacks->Add(stack));

    // Each stack went to the head of the list as it opened.
    const struct
    {
        const char *body;
        // For the stacks, the text opens with a newline because Unsaved heads the list and has no
        // file name. That empty first line still counts, which makes four lines.
        std::string out;
    } rows[] = {
        {"put the openstacks into gOut", "Unsaved\nOther\nSub\nHome"},
        {"put openStacks() into gOut", "Unsaved\nOther\nSub\nHome"},
        {"put the windows into gOut", "Unsaved\nOther\nSub\nHome"},
        // A substack is saved in its main stack's file; a stack never saved has none.
        {"put the stacks into gOut", "\n" + other_file + "\n" + home_file + "\n" + home_file},
        {"put the number of lines of the stacks into gOut", "4"},
    };
    for (const auto &row : rows)
    {
        EXPECT_EQ(RunInButton(row.body), row.out) << row.body;
        EXPECT_EQ(FirstExecError(), "") << row.body;
    }

    // The n-th entry of the list, empty for a menu's or the engine's own, or past the end. After
    // "the" and "of" the place is a whole expression.
    std::string unsaved_name = LongName(unsaved), other_name = LongName(other);
    // Places count the hidden stacks too: 1 is Unsaved, 2 is Tip and so empty, 3 is Other, 4 is
    // Menu and empty, and 7 is past the six entries. Place 0 answers the same as 1. The empty
    // answers leave the bars side by side in the expected text.
    EXPECT_EQ(RunInButton("put topstack(0) & \"|\" & topstack(1) & \"|\" & topstack(2) & "
                          "\"|\" & (the topstack of 3) & \"|\" & topWindow(4) & \"|\" & "
                          "currentWindow(7) into gOut"),
              unsaved_name + "|" + unsaved_name + "||" + other_name + "||");
    EXPECT_EQ(FirstExecError(), "");
    // Without a place, the top stack is read from this handle and not from the open list. Other is
    // set here while Unsaved still heads the list, so the two sources give different answers.
    RyObjectHandle::AssignFromObject(RyTopStack, other);
    EXPECT_EQ(RunInButton("put the topstack & \"|\" & topStack() into gOut"),
              other_name + "|" + other_name);
    // A place that is not a number is an execution error, found only when the handler runs. The
    // returned text does not matter here.
    RunInButton("get topstack(\"x\")");
    EXPECT_EQ(FirstExecError(), "598");

    // Closed stacks leave the lists.
    RyOpenStacks->Remove(other);
    RyOpenStacks->Remove(unsaved);
    EXPECT_EQ(RunInButton("put the openstacks into gOut"), "Sub\nHome");
    // The lists hold plain pointers, so both stacks must be out of them before they are deleted.
    // The menu was only in the open list, while the tooltip must also leave the dispatcher's
    // internal list.
    RyOpenStacks->Remove(menu);
    RyOpenStacks->Remove(tooltip);
    RyDispatcher->RemoveInternalStack(tooltip);
    delete menu;
    delete tooltip;
}

// Home exists and runs the script, but nothing has added it to the open stacks, so it is not
// listed. Four empty answers joined by three bars give "|||", without an error.
TEST_F(StackQueriesTest, NoOpenStackAnswersEmpty)
{
    EXPECT_EQ(RunInButton("put the openstacks & \"|\" & the stacks & \"|\" & the topstack & "
                          "\"|\" & topstack(1) into gOut"),
              "|||");
    EXPECT_EQ(FirstExecError(), "");
}

// The expected text is built from the screen's own colour table, one name a line in table order,
// so the property must follow that table exactly.
TEST_F(StackQueriesTest, ColorNamesAreTheNamesTheScreenReads)
{
    std::string expected;
    for (const RyColorNameRow &row : kRyNamedColors)
        expected += std::string(expected.empty() ? "" : "\n") + row.name;
    EXPECT_EQ(RunInButton("put the colornames into gOut"), expected);
    // The count is written out as a number, so adding or removing a row of the table means
    // changing it here too.
    EXPECT_EQ(RunInButton("put the number of lines of colorNames() into gOut"), "552");
    // Every name it lists reads back as a colour.
    EXPECT_EQ(RunInButton("repeat for each line n in the colornames\n"
                          "  set the backcolor of me to n\n"
                          "  if the backcolor of me is not n then put n & return after gOut\n"
                          "end repeat"),
              "");
    EXPECT_EQ(FirstExecError(), "");
}

// An image control as far as finding one goes: its type and a name.
class TestImage final : public RyControl
{
  public:
    uint32_t GetType() const override { return kRyTypeImage; }
    const char *GetTypeName() const override { return "image"; }
    void Draw(RyContext &, const RyRectangle &, bool, bool) override {}
};

// The statement answers through the variable it: the long id when an image is found, and empty,
// without an error, when none is. The name is matched in any case.
TEST_F(StackQueriesTest, ResolveImagePutsTheLongIdOfTheImageIntoIt)
{
    auto *image = new TestImage;
    image->SetId(m_home->NextObjectId());
    RyOwned<RyName> image_name(RyNAME("Logo"));
    image->SetName(image_name);
    ASSERT_NE(m_home->GetCurrentCard()->AddControlOnTop(image), nullptr);
    m_home->AppendControl(image);
    RyOwned<RyString> long_id;
    ASSERT_TRUE(image->FormatNameProperty(kRyPropertyLongId, 0, long_id.out()));
    std::string id = std::to_string(image->GetId());
    struct Row
    {
        const char *name;
        // A whole statement, unlike the rows of the next resolve test, which hold only the
        // reference. Two rows name the button Go, by id and by name, to show that a control of
        // another type is not taken for an image.
        std::string body;
        std::string it;
    };
    const Row rows[] = {
        {"by id", "resolve image id " + id + " relative to me", Utf8(long_id)},
        {"by name, in any case", "resolve image \"LOGO\" relative to me", Utf8(long_id)},
        {"the button is no image",
         "resolve image id " + std::to_string(m_button->GetId()) + " relative to me", ""},
        {"no such name", "resolve image \"Go\" relative to me", ""},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Filling it with "x" first shows that the statement really empties it when nothing is
        // found. Without that, an it left untouched could pass for an empty answer.
        EXPECT_EQ(RunInButton("put \"x\" into it\n" + row.body + "\nput it into gOut"), row.it);
        EXPECT_EQ(FirstExecError(), "");
    }
}

// Stacks and images placed for the search of resolve image across behaviours and files.
class ResolveImageTest : public StackQueriesTest
{
  protected:
    // Substacks are searched in the order they were added, so the order of these calls in a test
    // is part of its set-up.
    RyStack *Substack(RyStack *main, const char *name)
    {
        RyStack *stack = WithCard(NewStack(name));
        main->AppendSubstack(stack);
        return stack;
    }
    // A stack of its own file, as the search sees it. The card comes first, because Place needs a
    // current card to put a control on.
    RyStack *MainStack(const char *name)
    {
        RyStack *stack = WithCard(NewStack(name));
        stack->SetOwner(RyDispatcher);
        RyDispatcher->AppendStack(stack);
        return stack;
    }
    // Ids start again in each stack; one given here keeps a lookup by id to one image.
    template <typename T> T *Place(RyStack *stack, T *control, const char *name, uint32_t id = 0)
    {
        // An id of 0 means that the stack gives out its next one. Controls in different stacks can
        // therefore share an id, which a lookup by id across files could not tell apart.
        control->SetId(id != 0 ? id : stack->NextObjectId());
        RyOwned<RyName> control_name;
        EXPECT_TRUE(RyNameCreateWithNativeChars(name, uint32_t(strlen(name)), control_name.out()));
        control->SetName(control_name);
        EXPECT_NE(stack->GetCurrentCard()->AddControlOnTop(control), nullptr);
        stack->AppendControl(control);
        return control;
    }
    // The long id of a new image of that name in the stack.
    std::string Image(RyStack *stack, const char *name)
    {
        RyOwned<RyString> long_id;
        EXPECT_TRUE(Place(stack, new TestImage, name)
                        ->FormatNameProperty(kRyPropertyLongId, 0, long_id.out()));
        return Utf8(long_id);
    }
    std::string Resolve(RyObject *from, const std::string &reference)
    {
        // The handler runs in the given object, so "relative to me" starts the search from there.
        // The "x" again tells an emptied it from one left alone.
        m_status = RunTestHandlerIn(from, "put \"x\" into it\nresolve image " + reference +
                                              " relative to me\nput it into gOut");
        return Global("gOut");
    }

  private:
    // Gives the stack one card and makes it the current one, with an id from the stack's own
    // numbering. Without a current card, Place would have nothing to add to.
    static RyStack *WithCard(RyStack *stack)
    {
        auto *card = new RyCard;
        card->SetId(stack->NextObjectId());
        stack->AddCard(card);
        stack->SetCurrentCard(card);
        return stack;
    }
};

// Most names are placed in two stacks, and only the image in the stack to be searched first is
// expected. The order shown is the behaviour's stack, the object's own stack, the main stack of
// its file, the file's other substacks in order, and then the other files with their substacks.
TEST_F(ResolveImageTest, BehavioursThenTheOwnStackThenTheFileThenTheOtherFiles)
{
    // Home's file: Home, then its substacks Tools and Extra. Other files: Lib (holding the
    // behaviour of the button Go), then Far with its substack Deep.
    RyStack *tools = Substack(m_home, "Tools");
    RyStack *extra = Substack(m_home, "Extra");
    RyStack *lib = MainStack("Lib");
    RyStack *far = MainStack("Far");
    RyStack *deep = Substack(far, "Deep");
    TestButton *in_tools = Place(tools, new TestButton, "InTools");
    TestButton *behavior = Place(lib, new TestButton, "Parent");
    RyExecContext context;
    // Only the button Go gets a behaviour. The same name looked up from InTools, which has none,
    // must therefore skip Lib and be found in the own stack.
    m_button->SetBehaviorObject(context, behavior);

    std::string in_extra = Image(extra, "OnlyInExtra");
    std::string home_first = Image(m_home, "HomeAndTools");
    // The result is dropped on purpose: this second image of the name is there to be passed over.
    // The other bare calls to Image do the same.
    Image(tools, "HomeAndTools");
    std::string main_first = Image(m_home, "HomeAndExtra");
    Image(extra, "HomeAndExtra");
    std::string tools_first = Image(tools, "ToolsAndExtra");
    Image(extra, "ToolsAndExtra");
    std::string file_first = Image(extra, "ExtraAndDeep");
    Image(deep, "ExtraAndDeep");
    std::string in_deep = Image(deep, "OnlyInDeep");
    std::string behavior_first = Image(lib, "LibAndHome");
    Image(m_home, "LibAndHome");
    RyOwned<RyString> far_id;
    // An id far above the few that the stacks hand out here, so that only this image can answer to
    // it.
    RyObject *far_image = Place(far, new TestImage, "ById", 7000);
    ASSERT_TRUE(far_image->FormatNameProperty(kRyPropertyLongId, 0, far_id.out()));
    std::string by_id = "id " + std::to_string(far_image->GetId());

    struct Row
    {
        const char *name;
        RyObject *from;
        std::string reference;
        std::string it;
    };
    // The call to Image inside the table runs while the table is built, before any lookup. From
    // then on "LibAndHome" is in Lib, Home and Tools, and InTools must find the one in Tools ahead
    // of the one in its main stack Home.
    const Row rows[] = {
        {"another stack of the file", m_button, "\"OnlyInExtra\"", in_extra},
        {"the own stack before the rest of the file", m_button, "\"HomeAndTools\"", home_first},
        {"from a substack, the main stack before the others", in_tools, "\"HomeAndExtra\"",
         main_first},
        {"the substacks in file order", m_button, "\"ToolsAndExtra\"", tools_first},
        {"the file before the other files", m_button, "\"ExtraAndDeep\"", file_first},
        {"a substack of another file", m_button, "\"OnlyInDeep\"", in_deep},
        {"from a substack, another file too", in_tools, "\"OnlyInDeep\"", in_deep},
        {"the behaviour's stack before the own stack", m_button, "\"LibAndHome\"", behavior_first},
        {"without the behaviour, the own stack", in_tools, "\"LibAndHome\"",
         Image(tools, "LibAndHome")},
        {"by id in another file", m_button, by_id, Utf8(far_id)},
        {"nowhere", m_button, "\"Nowhere\"", ""},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Resolve(row.from, row.reference), row.it);
        EXPECT_EQ(FirstExecError(), "");
    }
}

// The grid switch and its step are globals of the engine, so the test saves them and puts them
// back at the end.
TEST_F(StackQueriesTest, ResetPaintTurnsTheGridOffWithAStepOfEight)
{
    bool grid = RyGrid;
    uint16_t size = RyGridSize;
    // Both start values differ from the expected ones, true against false and 4 against 8, so a
    // statement that did nothing would fail. The checks are EXPECT and not ASSERT, so the
    // restoring lines are reached even when one fails.
    RyGrid = true;
    RyGridSize = 4;
    EXPECT_EQ(RunInButton("reset paint"), "");
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_FALSE(RyGrid);
    EXPECT_EQ(RyGridSize, 8);
    RyGrid = grid;
    RyGridSize = size;
}

// Each script runs one property statement several times in a loop while something it depends on
// changes. Anything the statement keeps from its first run must not leak into the next.
TEST_F(StackQueriesTest, APropertyStatementRunAgainGivesWhatAFirstRunGives)
{
    struct Row
    {
        const char *name;
        const char *body;
        const char *out;
    };
    // With convertOctals on, "010" is octal and gives 8, and with it off it gives 10, so the same
    // constant must be read anew on each pass. In the third row t names the button and then the
    // stack, with sizes 12 + 1 and 12 + 2.
    const Row rows[] = {
        {"the same constant under another convertOctals",
         "set the convertOctals to true\n"
         "repeat 2 times\n"
         "  set the borderWidth of me to \"010\"\n"
         "  put the borderWidth of me & \",\" after gOut\n"
         "  set the convertOctals to false\n"
         "end repeat",
         "8,10,"},
        {"the same constant read first without convertOctals",
         "set the convertOctals to false\n"
         "repeat 2 times\n"
         "  set the borderWidth of me to \"010\"\n"
         "  put the borderWidth of me & \",\" after gOut\n"
         "  set the convertOctals to true\n"
         "end repeat",
         "10,8,"},
        {"objects of two classes",
         "repeat with i = 1 to 2\n"
         "  if i = 1 then put the long id of me into t\n"
         "  else put the long id of this stack into t\n"
         "  set the textSize of t to 12 + i\n"
         "  put the textSize of t & \",\" after gOut\n"
         "end repeat",
         "13,14,"},
        {"a colour, then a bad one",
         "repeat for each item c in \"red,blue,nonsense\"\n"
         "  set the backColor of me to c\n"
         "  put the backColor of me & \",\" after gOut\n"
         "end repeat",
         "red,blue,"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Only the text is compared, because the last row is meant to stop at "nonsense". Had the
        // handler gone on, the colour read after the failed set would have added a third item.
        EXPECT_EQ(RunInButton(row.body), row.out);
    }
}

} // namespace
