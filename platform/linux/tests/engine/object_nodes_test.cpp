// The object commands run from a handler of a button on a card of a stack: what they make and
// put into "it", what they save, which objects they change, and their parse and execution
// errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "exec/engine/engine.h"
#include "exec/interface/interface.h"
#include "exec/tests/object_test_support.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/state.h"
#include "objects/io/primitives.h"
#include "objects/system/facade.h"
#include "script/chunk_level.h"
#include "script/tests/command_run_support.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/control/kinds.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/core/templates.h"
#include "stack/group/group.h"
#include "stack/tests/window_screen.h"
#include "testing/temporary_folder.h"

namespace
{

// A null object, or one whose long id cannot be formatted, answers "(none)" instead of crashing.
// In the comparisons below, a missing object then shows up as a readable mismatch against the id
// that the script put into "it".
std::string LongId(RyObject *object)
{
    RyOwned<RyString> id;
    if (object == nullptr || !object->FormatNameProperty(kRyPropertyLongId, 0, id.out()))
        return "(none)";
    return Utf8(id);
}

// Each test starts from the same small tree: the dispatcher lists the stacks "Installer" and
// "Home", and the home stack has one card with one button. Scripts run in that button, so "me" is
// the button, "the owner of me" its card and "the owner of the owner of me" the home stack, until
// a test puts the button into a group.
class ObjectNodesTest : public CommandRunTest
{
  protected:
    // The button kind has to be registered before a script runs, because "create button" goes
    // through it and then makes a TestButton like m_button. A failed ASSERT here makes gtest skip
    // the test body but still call TearDown().
    void SetUp() override
    {
        CommandRunTest::SetUp();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyControlKindRegister(kRyKindButton, []() -> RyControl * { return new TestButton; });
        RyDispatcher = new RyDispatch;
        ASSERT_TRUE(RyModeCreateHome());
    }
    // Undoes SetUp() roughly backwards. The default stack handle refers to a stack of the
    // dispatcher, so it is cleared before the dispatcher goes, and the predefined names are
    // finalized after the objects that may still use them.
    void TearDown() override
    {
        RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
        delete RyDispatcher;
        RyDispatcher = nullptr;
        RyControlKindRegister(kRyKindButton, nullptr);
        RyLogicalFontTableReset();
        RyPredefinedNamesFinalize();
        CommandRunTest::TearDown();
    }

    // The home stack with one card holding the button whose script runs.
    bool RyModeCreateHome()
    {
        // The installer's own stack comes first; it may not be saved, the others may.
        auto *installer = new RyStack;
        RyOwned<RyName> installer_name(RyNAME("Installer"));
        installer->SetName(installer_name);
        installer->SetOwner(RyDispatcher);
        RyDispatcher->AppendStack(installer);
        m_home = new RyStack;
        RyOwned<RyName> name(RyNAME("Home"));
        m_home->SetName(name);
        // The counter goes on from 1001, so the card below takes 1002 and the button 1003. Tests
        // rely on this: the first object a script creates in the home stack gets 1004.
        m_home->SetId(1001);
        m_home->SetOwner(RyDispatcher);
        RyDispatcher->AppendStack(m_home);
        auto *card = new RyCard;
        card->SetId(m_home->NextObjectId());
        m_home->AddCard(card);
        m_button = new TestButton;
        m_button->SetId(m_home->NextObjectId());
        // The control is entered twice: the card gets an entry that refers to it, which gives its
        // layer, and the stack gets the control itself in its own list. A null entry means the
        // card did not take it, and the false answer stops the test in SetUp().
        if (card->AddControlOnTop(m_button) == nullptr) return false;
        m_home->AppendControl(m_button);
        RyObjectHandle::AssignFromObject(RyDefaultStack, m_home);
        return true;
    }

    // Runs the body in "on test" of the button and answers gOut.
    std::string RunInButton(const std::string &body)
    {
        // The status stays in the fixture and is not returned. A test that expects or rules out an
        // error asks FirstExecError() after the run, before the next run replaces what it reports.
        m_status = RunTestHandlerIn(m_button, body);
        return Global("gOut");
    }

    // Puts the path of the temporary folder in place of each "@", so a body such as save me as
    // "@/home.ry" can be written as a plain literal and still name a file inside m_folder.
    std::string InFolder(std::string text) const
    {
        std::string path = m_folder.Path().string();
        for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at))
        {
            text.replace(at, 1, path);
            // The search goes on behind the inserted path. If it went on at the same place, a
            // folder path that itself holds "@" would be replaced again and again without end.
            at += path.size();
        }
        return text;
    }

    // Both pointers are borrowed from the object tree that SetUp() builds; the fixture does not
    // delete them itself, and they must not be used once TearDown() has deleted the dispatcher.
    RyStack *m_home = nullptr;
    TestButton *m_button = nullptr;
    RyTemporaryFolder m_folder{"ry_object_nodes"};
};

// One handler makes four objects and adds "it" to gOut after each, with a return between, so line
// n of the output belongs to the nth creation.
TEST_F(ObjectNodesTest, CreatingPutsEachNewObjectsLongIdIntoIt)
{
    std::string out = RunInButton("create stack \"Made\"\nput it into gOut\n"
                                  "create card \"Second\"\nput return & it after gOut\n"
                                  "create button \"B\"\nput return & it after gOut\n"
                                  "create invisible button\nput return & it after gOut");
    EXPECT_EQ(FirstExecError(), "");
    RyStack *made = RyDispatcher->GetNextStack(m_home);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Utf8(RyNameGetString(made->GetName())), "Made");
    ASSERT_NE(made->GetCards(), nullptr);
    // Ids are counted per stack: the first card of the new stack gets 1002, the number that the
    // home stack's first card has too.
    EXPECT_EQ(made->GetCards()->GetId(), 1002u);
    // The default stack is the home stack again, so the card and the buttons went there.
    EXPECT_EQ(RyObjectHandle::Get(RyDefaultStack), m_home);
    // Creating a card makes it the current card of its stack, which is why it is found here and
    // why the two buttons created after it landed on it and not on the card of m_button.
    RyCard *second = m_home->GetCurrentCard();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Utf8(RyNameGetString(second->GetName())), "Second");
    ASSERT_NE(second->GetControls(), nullptr);
    RyControl *first_button = second->GetControls()->GetControl();
    RyControl *second_button = second->GetControls()->GetNext()->GetControl();
    // A main stack other than the first is named here as if it were a substack of the first,
    // with its id counter of the moment; only its kind is checked.
    std::string lines[4];
    // Cuts the output into four lines. On the last one find() answers npos, substr() clips the
    // oversized length to the end of the text, and "at" moves to out.size(). If the script stopped
    // early, the lines left over are empty strings and no call throws.
    for (size_t line = 0, at = 0; line < 4; line++)
    {
        size_t end = out.find('\n', at);
        lines[line] = out.substr(at, end - at);
        at = end == std::string::npos ? out.size() : end + 1;
    }
    EXPECT_EQ(lines[0].substr(0, 5), "stack");
    EXPECT_EQ(lines[1], LongId(second));
    EXPECT_EQ(lines[2], LongId(first_button));
    EXPECT_EQ(lines[3], LongId(second_button));
    EXPECT_EQ(second->GetId(), 1004u);
    EXPECT_EQ(first_button->GetId(), 1005u);
    EXPECT_NE(first_button->GetFlags() & kRyObjectFlagVisible, 0u);
    EXPECT_EQ(second_button->GetFlags() & kRyObjectFlagVisible, 0u);
}

TEST_F(ObjectNodesTest, ASubstackAndAControlGoWhereTheyAreCreated)
{
    // From the button, the first owner is the card and the second the home stack, so the new stack
    // must appear as a substack there and not in the dispatcher's list of main stacks.
    RunInButton("create stack \"Sub\" in the owner of the owner of me\nput it into gOut");
    EXPECT_EQ(FirstExecError(), "");
    RyStack *sub = m_home->GetFirstSubstack();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(Utf8(RyNameGetString(sub->GetName())), "Sub");
    EXPECT_EQ(sub->GetOwner(), m_home);

    // Sets the default stack explicitly, so the second creation starts from the same state as the
    // first, whatever the first one did to it.
    RyObjectHandle::AssignFromObject(RyDefaultStack, m_home);
    std::string id = RunInButton("create button \"Next\" in the owner of me\nput it into gOut");
    RyCard *card = m_home->GetCurrentCard();
    RyControl *made = card->GetControls()->GetNext()->GetControl();
    EXPECT_EQ(id, LongId(made));
    EXPECT_EQ(Utf8(RyNameGetString(made->GetName())), "Next");
}

TEST_F(ObjectNodesTest, ANewStackIsACopyOfTheStackTemplateBesideTheDefaultStack)
{
    // SetUp() makes no templates, so this test creates them before asking for the stack template,
    // and frees them at its end. The changes made to the template below go away with them.
    RyTemplatesCreate();
    auto *model = static_cast<RyStack *>(RyTemplateGet(kRyTemplateStack));
    ASSERT_NE(model, nullptr);
    // What a script set on the template carries over; the template sits at (0, 0), so the
    // copy is centred on the default stack and moved by 32.
    model->SetRect({0, 0, 200, 100});
    model->SetFlags(model->GetFlags() & ~uint32_t(kRyStackFlagResizable));
    // The centre of this rectangle is (300, 250). A copy of 200 by 100 centred there has its
    // corner at (200, 200), and the shift by 32 gives the 232,232,200,100 that each row expects.
    m_home->SetRect({100, 100, 400, 300});
    // A new main stack is added at the end of the dispatcher's list, so the last one is the one
    // just made. The walk needs at least one stack to start from, which the installer's stack
    // provides. Substacks are not in this list.
    auto last_main_stack = []
    {
        RyStack *last = RyDispatcher->GetStacks();
        while (RyStack *next = RyDispatcher->GetNextStack(last))
            last = next;
        return last;
    };
    const struct
    {
        const char *name;
        const char *script;
        bool visible;
        bool substack;
    } rows[] = {
        {"Main", "create stack \"Main\"", true, false},
        {"Hidden", "create invisible stack \"Hidden\"", false, false},
        {"Sub", "create stack \"Sub\" in stack \"Home\"", true, true},
    };
    // The stacks pile up from row to row: "Hidden" is made while "Main" still exists, and "Sub"
    // stays for the check after the loop. The home stack must be the default again after each row,
    // or the next copy would be centred on another stack.
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        std::string id = RunInButton(std::string(row.script) + "\nput it into gOut");
        EXPECT_EQ(FirstExecError(), "");
        RyStack *made = row.substack ? m_home->GetFirstSubstack() : last_main_stack();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(id, LongId(made));
        EXPECT_EQ(Utf8(RyNameGetString(made->GetName())), row.name);
        // A main stack made by a script is owned by the first stack in the dispatcher's list, here
        // the installer's, and a substack by its main stack. The cast gives both branches of the
        // conditional one pointer type.
        EXPECT_EQ(made->GetOwner(),
                  row.substack ? static_cast<RyObject *>(m_home) : RyDispatcher->GetStacks());
        RyRectangle rect = made->GetRect();
        EXPECT_EQ(std::to_string(rect.x) + "," + std::to_string(rect.y) + "," +
                      std::to_string(rect.width) + "," + std::to_string(rect.height),
                  "232,232,200,100");
        EXPECT_EQ(made->GetFlags() & kRyStackFlagResizable, 0u);
        EXPECT_EQ((made->GetFlags() & kRyObjectFlagVisible) != 0, row.visible);
        EXPECT_NE(model->GetFlags() & kRyObjectFlagVisible, 0u) << "the template stays visible";
        EXPECT_NE(made->GetCards(), nullptr) << "a new stack has a card to show";
        EXPECT_EQ(RyObjectHandle::Get(RyDefaultStack), m_home);
    }
    // A substack holds no stacks of its own: nothing is made.
    RyStack *last = last_main_stack();
    // "Sub" is the substack left by the last row. The refusal is checked from both sides: nothing
    // was put under "Sub", and no main stack was left behind in the list either.
    RunInButton("create stack \"Inner\" in stack \"Sub\"");
    EXPECT_EQ(FirstExecError(), "131");
    EXPECT_EQ(m_home->GetFirstSubstack()->GetFirstSubstack(), nullptr);
    EXPECT_EQ(last_main_stack(), last);
    RyTemplatesFree();
}

// Without a display the screen hands out windows of its own that nobody sees, so a script run
// without a face opens its new stacks as any other run does, and no window appears.
TEST_F(ObjectNodesTest, ANewStackOpensItsWindowAtItsOwnRectangleInTheModeOfItsStyle)
{
    // This screen is a local object while the screen context is global, so the context is set back
    // to null before the test returns. Otherwise later code would use a screen that no longer
    // exists.
    WindowScreen screen;
    RyScreenContextSet(&screen);
    RyTemplatesCreate();
    auto *model = static_cast<RyStack *>(RyTemplateGet(kRyTemplateStack));
    ASSERT_NE(model, nullptr);
    model->SetRect({0, 0, 200, 100});
    m_home->SetRect({100, 100, 400, 300});
    // The lowest three bits of a stack's flags hold its style. The template's own value is kept
    // here and put back after the loop.
    const uint32_t style = model->GetFlags() & 7;
    // The order of the rows matters: the last one clones the stack "Main" that the first one made.
    // Each name is used once, so the lookup by name finds the stack of its own row, whether main
    // stack or substack.
    const struct
    {
        const char *script;
        const char *name;
        uint32_t style;
        uint32_t mode;
        bool shown;
    } rows[] = {
        {"create stack \"Main\"", "Main", 0, kRyStackModeEditable, true},
        // Made a main stack and opened, then put under its main stack.
        {"create stack \"Sub\" in stack \"Home\"", "Sub", 0, kRyStackModeEditable, true},
        // The style of the template chooses the mode.
        {"create stack \"Tools\"", "Tools", 2, kRyStackModePalette, true},
        {"create invisible stack \"Hidden\"", "Hidden", 0, kRyStackModeEditable, false},
        {"create script only stack \"Library\"", "Library", 0, kRyStackModeEditable, false},
        {"clone stack \"Main\" as \"Copy\"", "Copy", 0, kRyStackModeEditable, true},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.script);
        // Clears the three style bits and puts in those of the row, leaving the other flags alone.
        // With style 2 the stack made from the template opens as a palette, with 0 as an editable
        // stack.
        model->SetFlags((model->GetFlags() & ~7u) | row.style);
        // The screen records its calls across rows. Emptying the record first makes the count
        // below cover this row's script only.
        screen.calls.clear();
        RunInButton(row.script);
        EXPECT_EQ(FirstExecError(), "");
        RyOwned<RyName> name(RyNAME(row.name));
        RyStack *made = RyDispatcher->FindStackByName(name);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetMode(), row.mode);
        ASSERT_NE(made->GetCurrentCard(), nullptr);
        EXPECT_GT(made->GetCurrentCard()->GetOpenCount(), 0u) << "its card is open";
        ASSERT_NE(made->GetWindow(), nullptr);
        // The window is where the stack is, and shown only for a visible stack.
        RyRectangle placed = {0, 0, 0, 0};
        EXPECT_TRUE(screen.GetWindowGeometry(*made->GetWindow(), placed));
        RyRectangle rect = made->GetRect();
        EXPECT_EQ(std::to_string(placed.x) + "," + std::to_string(placed.y) + "," +
                      std::to_string(placed.width) + "," + std::to_string(placed.height),
                  std::to_string(rect.x) + "," + std::to_string(rect.y) + "," +
                      std::to_string(rect.width) + "," + std::to_string(rect.height));
        // The screen notes a shown window as "shown" and the window's handle as a number. Counting
        // that exact text demands one showing for a visible stack, so a window shown twice fails
        // as well, and none for a hidden or script-only stack, which still has a window.
        std::string shown =
            "shown " + std::to_string(reinterpret_cast<uintptr_t>(made->GetWindow()->handle));
        EXPECT_EQ(std::count(screen.calls.begin(), screen.calls.end(), shown), row.shown ? 1 : 0);
        EXPECT_EQ(RyObjectHandle::Get(RyDefaultStack), m_home);
    }
    model->SetFlags((model->GetFlags() & ~7u) | style);
    RyTemplatesFree();
    RyScreenContextSet(nullptr);
}

TEST_F(ObjectNodesTest, CloningAButtonCopiesItOntoItsCard)
{
    std::string out = RunInButton("clone me as \"Copy\"\nput it into gOut");
    EXPECT_EQ(FirstExecError(), "");
    // The copy goes directly above its source, so it is the entry after the button's own. Its id
    // must differ, since both controls now belong to the same stack.
    RyControl *copy = m_home->GetCurrentCard()->GetControls()->GetNext()->GetControl();
    EXPECT_EQ(out, LongId(copy));
    EXPECT_EQ(Utf8(RyNameGetString(copy->GetName())), "Copy");
    EXPECT_NE(copy->GetId(), m_button->GetId());
    // A stack copied without a name is named after its source.
    RunInButton("clone the owner of the owner of me");
    RyStack *copied = RyDispatcher->GetNextStack(m_home);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(Utf8(RyNameGetString(copied->GetName())), "Copy of Home");
    EXPECT_EQ(RyObjectHandle::Get(RyDefaultStack), m_home);
}

TEST_F(ObjectNodesTest, SavingWritesTheStackThatLoadsBack)
{
    std::string path = m_folder.PathOf("home.ry");
    // Adds a second card first, so that the file holds more than what SetUp() built. Saving with
    // "as" also makes the path the stack's file name, which the saves without "as" below depend
    // on.
    RunInButton(
        InFolder("create card \"Two\"\nsave the owner of the owner of me as \"@/home.ry\""));
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_EQ(Utf8(m_home->GetFileName()), path);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Nothing in the stack needs more than the first Unicode format.
    EXPECT_EQ(bytes.substr(0, 8), "VURA7000");

    // A second save goes to the stack's own file; an unknown format saves nothing.
    RunInButton("save the owner of the owner of me with format \"1.0\"");
    EXPECT_EQ(FirstExecError(), "632");
    RunInButton("save the owner of the owner of me with newest format");
    EXPECT_EQ(FirstExecError(), "");
    // The file is opened anew, since the first stream has already read the bytes of the earlier
    // save. Even the newest format writes the same header for this stack.
    std::ifstream again(path, std::ios::binary);
    std::string newest((std::istreambuf_iterator<char>(again)), {});
    EXPECT_EQ(newest.substr(0, 8), "VURA7000");

    // Reading the file back gives the same stack, cards and ids.
    RyIOHandle *handle = RySystemOpenFile(Text(path), kRySystemOpenRead, false, false, 0);
    ASSERT_NE(handle, nullptr);
    RyStack *read = nullptr;
    const char *message = nullptr;
    RyIOStatus status = RyDispatcher->ReadStackStream(Text(path), handle, nullptr, read, message);
    // Closes the file before the status is checked, because a failing ASSERT leaves the test at
    // once and would leave the handle open.
    RyIOHandleClose(handle);
    ASSERT_EQ(status, kRyIOStatusNormal) << (message != nullptr ? message : "");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetId(), m_home->GetId());
    RyCard *card = read->GetCards();
    RyCard *original = m_home->GetCards();
    // Walks both stacks side by side over exactly two cards, the one from SetUp() and "Two". Order
    // counts here as well as ids and names, because cards are compared by position.
    for (int i = 0; i < 2; i++)
    {
        EXPECT_EQ(card->GetId(), original->GetId());
        EXPECT_EQ(Utf8(RyNameGetString(card->GetName())),
                  Utf8(RyNameGetString(original->GetName())));
        card = static_cast<RyCard *>(card->Next());
        original = static_cast<RyCard *>(original->Next());
    }
    // The button came back on the first card with its id.
    ASSERT_NE(read->GetCards()->GetControls(), nullptr);
    EXPECT_EQ(read->GetCards()->GetControls()->GetId(), m_button->GetId());
    // The stack read back is a second object beside m_home with the same id and names, so the test
    // destroys it itself once the comparison is done.
    RyDispatcher->DestroyStack(read);
}

// Before writing, the save sends saveStackRequest to the stack's current card. A handler there
// that ends without passing the message stops the save quietly: the script sees no error, and no
// file appears.
TEST_F(ObjectNodesTest, ASaveStackRequestHandlerThatDoesNotPassKeepsTheStack)
{
    m_home->GetCurrentCard()->SetScript(Text("on saveStackRequest\nend saveStackRequest"));
    RunInButton(InFolder("save the owner of the owner of me as \"@/kept.ry\""));
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_FALSE(std::filesystem::exists(m_folder.PathOf("kept.ry")));
}

// Both commands accept a list of targets but act on the first one. The card stands second in both
// runs, so its disabled flag must come through unchanged.
TEST_F(ObjectNodesTest, EnablingAndDisablingChangeOnlyTheFirstTarget)
{
    RyCard *card = m_home->GetCurrentCard();
    RunInButton("disable me and the owner of me");
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_NE(m_button->GetFlags() & kRyObjectFlagDisabled, 0u);
    EXPECT_EQ(card->GetFlags() & kRyObjectFlagDisabled, 0u);
    // Disables the card by hand, so that the enable below has something it could wrongly clear.
    // With the flag already off, the last check would hold whatever the command did.
    card->SetFlags(card->GetFlags() | kRyObjectFlagDisabled);
    RunInButton("enable me and the owner of me");
    EXPECT_EQ(m_button->GetFlags() & kRyObjectFlagDisabled, 0u);
    EXPECT_NE(card->GetFlags() & kRyObjectFlagDisabled, 0u);
}

TEST_F(ObjectNodesTest, CommandsThatChangeNothingHereRunWithoutErrors)
{
    // In most rows a statement after the command puts "ran" into gOut, which shows that the
    // handler went on past it. The paste row differs: it reports its failure through "the result",
    // not as an execution error.
    const CommandRow rows[] = {
        {"define", "define widgetSize of me\nput \"ran\" into gOut", "ran"},
        {"undefine", "undefine widgetSize on me\nput \"ran\" into gOut", "ran"},
        {"redo", "redo\nput \"ran\" into gOut", "ran"},
        {"undo", "undo\nput \"ran\" into gOut", "ran"},
        {"select empty", "select empty\nput \"ran\" into gOut", "ran"},
        {"focus on nothing", "focus on nothing\nput \"ran\" into gOut", "ran"},
        {"copy to the clipboard", "copy me\nput \"ran\" into gOut", "ran"},
        {"paste", "paste\nput the result into gOut",
         "can't paste (empty clipboard or locked destination)"},
        {"compact", "compact the owner of the owner of me\nput \"ran\" into gOut", "ran"},
    };
    for (const CommandRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RunInButton(row.body), row.expected);
        EXPECT_EQ(FirstExecError(), "");
    }
    // Cutting to the clipboard keeps what it could not copy.
    RunInButton("cut me");
    EXPECT_EQ(m_home->GetCurrentCard()->GetControls()->GetControl(), m_button);
}

TEST_F(ObjectNodesTest, ObjectsOfTheWrongKindAreExecutionErrors)
{
    // The objects named in these rows exist, "me" being the button and "the owner of me" its card.
    // The codes therefore come from the kind of object a command was given, not from a failed
    // lookup.
    const CommandRow rows[] = {
        {"save of a card", "save the owner of me", "520"},
        {"compact of a card", "compact the owner of me", "111"},
        {"ungroup of a button", "ungroup me", "607"},
        {"place of a button", "place me onto the owner of me", "389"},
        {"focus on a card", "focus on the owner of me", "213"},
        {"grab of a card", "grab the owner of me", "232"},
        {"a card in a button", "create card in me", "131"},
        {"a button in a button", "create button in me", "131"},
        {"revert of a card", "revert the owner of me", "888"},
        {"copy of a card into a card", "copy the owner of me to the owner of me", "124"},
        {"select text of a card", "select text of the owner of me", "65"},
    };
    for (const CommandRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        RunInButton(row.body);
        EXPECT_EQ(FirstExecError(), row.expected);
    }
}

TEST_F(ObjectNodesTest, GroupingAndUngroupingMoveTheControls)
{
    // The new group steps in between the button and its card. From here on "the owner of me" is
    // the group, which is what the ungroup below names, and "the owner of the owner of me" is the
    // card.
    std::string id = RunInButton("group me\nput it into gOut");
    EXPECT_EQ(FirstExecError(), "");
    RyObject *group = m_button->GetOwner();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetType(), kRyTypeGroup);
    EXPECT_EQ(id, LongId(group));
    RyObjectHandle::AssignFromObject(RyDefaultStack, m_home);
    RunInButton("ungroup the owner of me");
    EXPECT_EQ(FirstExecError(), "");
    // Ungrouping hands the button back to the card, so the owner chain is as short as it was
    // before.
    EXPECT_EQ(m_button->GetOwner(), m_home->GetCurrentCard());
}

TEST_F(ObjectNodesTest, AStackMadeWithAGroupShowsACopyOfItOnItsFirstCard)
{
    RunInButton("group me");
    ASSERT_EQ(FirstExecError(), "");
    RyObject *group = m_button->GetOwner();
    RyObjectHandle::AssignFromObject(RyDefaultStack, m_home);
    RunInButton("create stack \"Shared\" with the owner of me");
    EXPECT_EQ(FirstExecError(), "");
    RyStack *made = RyDispatcher->GetNextStack(m_home);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Utf8(RyNameGetString(made->GetName())), "Shared");
    RyCardControlRef *entry = made->GetCurrentCard()->GetControls();
    ASSERT_NE(entry, nullptr);
    RyControl *copy = entry->GetControl();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetType(), kRyTypeGroup);
    // The new stack gets a group of its own, not a reference to the one on the home card. The
    // button inside is copied along with it and has an id, so it is a full member of the new
    // stack.
    EXPECT_NE(copy, group);
    RyControl *child = static_cast<RyGroup *>(copy)->GetControls();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetType(), kRyTypeButton);
    EXPECT_NE(child->GetId(), 0u);
}

TEST_F(ObjectNodesTest, CopyingToADestinationPutsTheCopiesThere)
{
    RyCard *card = m_home->GetCurrentCard();
    std::string id = RunInButton("copy me to the owner of me\nput it into gOut");
    EXPECT_EQ(FirstExecError(), "");
    RyCardControlRef *second = card->GetControls()->GetNext();
    // The entries of a card form a ring, so GetNext() of a single entry is that entry again and
    // not null. Had the copy not been added, this comparison would fail and the checks below would
    // not look at the original by mistake.
    ASSERT_NE(second, card->GetControls());
    EXPECT_EQ(id, LongId(second->GetControl()));
    EXPECT_NE(second->GetControl()->GetId(), m_button->GetId());
    // A stack as destination stands for its current card; a card copies into a stack.
    id = RunInButton("copy the owner of me to the owner of the owner of me\nput it into gOut");
    EXPECT_EQ(FirstExecError(), "");
    // The copied card becomes the current one, so "card", fetched at the start, still means the
    // original. The button on the copy has an id of its own, because both cards are in one stack.
    RyCard *copied = m_home->GetCurrentCard();
    EXPECT_NE(copied, card);
    EXPECT_EQ(id, LongId(copied));
    ASSERT_NE(copied->GetControls(), nullptr);
    EXPECT_NE(copied->GetControls()->GetControl()->GetId(), m_button->GetId());
    // A cut moves what it names: the button whose handler runs cannot go, so nothing is copied.
    RyDListNode *last = card->GetControls()->Prev();
    RunInButton("cut me to the owner of me");
    EXPECT_NE(FirstExecError(), "");
    EXPECT_EQ(m_button->GetOwner(), card);
    EXPECT_EQ(card->GetControls()->Prev(), last);
}

TEST_F(ObjectNodesTest, RelayeringMovesAControlInItsCardsOrder)
{
    RyCard *card = m_home->GetCurrentCard();
    RunInButton("create button \"Two\" in the owner of me");
    RyControl *two = card->GetControls()->GetNext()->GetControl();
    // Reads the card's first entry anew on each call. The first entry is the lowest layer, and a
    // relayer can change which one it is, so a stored pointer would go stale.
    auto bottom = [&] { return card->GetControls()->GetControl(); };
    // Each row starts from the order the one before it left. From me, Two: front gives Two, me;
    // back gives me, Two; after layer 2, which is Two, gives Two, me; before layer 1, again Two,
    // gives me, Two; and moving a control before itself changes nothing. Layers count from 1 at
    // the bottom.
    const struct
    {
        const char *body;
        bool me_at_bottom;
    } rows[] = {
        {"relayer me to front of the owner of me", false},
        {"relayer me to back of the owner of me", true},
        {"relayer me after layer 2", false},
        {"relayer me before layer 1", true},
        {"relayer me before me", true},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.body);
        RunInButton(row.body);
        EXPECT_EQ(FirstExecError(), "");
        EXPECT_EQ(bottom(), row.me_at_bottom ? static_cast<RyControl *>(m_button) : two);
    }
    // The loop above ends with the button at the bottom. A refused relayer must leave it there, so
    // the order is checked after each error as well as the code.
    const CommandRow errors[] = {
        {"front of a button", "relayer me to front of me", "767"},
        {"no such layer", "relayer me before layer 99", "768"},
        {"a card to move", "relayer the owner of me before me", "770"},
        {"before a card", "relayer me before the owner of me", "774"},
    };
    for (const CommandRow &row : errors)
    {
        SCOPED_TRACE(row.name);
        RunInButton(row.body);
        EXPECT_EQ(FirstExecError(), row.expected);
        EXPECT_EQ(bottom(), m_button);
    }
    // Into a group and out again; never into itself.
    RunInButton("group me");
    RyObject *group = m_button->GetOwner();
    ASSERT_EQ(group->GetType(), kRyTypeGroup);
    RunInButton("relayer the owner of me to front of the owner of me");
    EXPECT_EQ(FirstExecError(), "775");
    RunInButton("relayer me to front of the owner of the owner of me");
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_EQ(m_button->GetOwner(), card);
    // The group is read after its last control has left it, so the test counts on a relayer
    // leaving an emptied group in existence.
    EXPECT_EQ(static_cast<RyGroup *>(group)->GetControls(), nullptr);
}

TEST_F(ObjectNodesTest, APlacedGroupIsSharedByTheCardsThatShowIt)
{
    RunInButton("group me\ncreate card \"Two\"");
    ASSERT_EQ(FirstExecError(), "");
    auto *group = static_cast<RyGroup *>(m_button->GetOwner());
    RyCard *first = m_home->GetCards();
    RyCard *two = m_home->GetCurrentCard();
    ASSERT_NE(two, first);
    RyExecContext context;
    // Calls the execution function directly, with a context of its own, so the exact group and
    // card can be given. Placing adds a reference on the second card; the group keeps the first
    // card as its owner, and being on two cards makes it shared and a background.
    RyExecInterface::ExecPlaceGroupOnCard(context, group, two);
    EXPECT_FALSE(context.HasError());
    EXPECT_NE(two->GetControlRef(group), nullptr);
    EXPECT_EQ(group->GetOwner(), first);
    EXPECT_TRUE(group->IsShared());
    EXPECT_TRUE(group->ActsAsBackground());
    // Twice on one card, or on a card of another stack, is refused.
    RyExecInterface::ExecPlaceGroupOnCard(context, group, two);
    // The error text begins with its code, so the first three characters are enough to tell which
    // refusal it was.
    EXPECT_EQ(ExecErrorText().substr(0, 3), "386");
}

TEST_F(ObjectNodesTest, SelectingFillsTheSelectionList)
{
    // The selection is one of the engine lists, which SetUp() does not create. The test makes
    // them, and at the end closes the button and empties the selection before it frees them.
    ASSERT_TRUE(RyEngineListsCreate());
    // A control that is not open cannot be selected.
    RunInButton("select me");
    EXPECT_EQ(FirstExecError(), "93");
    EXPECT_EQ(RySelection->Count(), 0u);
    m_button->Open();
    RunInButton("select me");
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_EQ(RySelection->First(), m_button);
    RunInButton("select empty");
    EXPECT_EQ(RySelection->Count(), 0u);
    // Ungrouping without a group takes the first selected object, which must be a group.
    RunInButton("select me\nungroup");
    EXPECT_EQ(FirstExecError(), "607");
    m_button->Close();
    RySelection->Clear(false);
    RyEngineListsFree();
}

TEST_F(ObjectNodesTest, ParseErrors)
{
    // These bodies are parsed but not run, so the names in them need not exist. Several rows have
    // a valid neighbour in the list of forms that parse: "create script stack" lacks the "only" of
    // "create script only stack", and "create widget" lacks the "as" with a kind.
    const struct
    {
        const char *name;
        const char *body;
        const char *code;
    } rows[] = {
        {"a widget without a kind", "create widget \"w\"", "67"},
        {"a chunk word that is no object", "create line", "67"},
        {"script without only", "create script stack \"s\"", "67"},
        {"a script-only stack in a stack", "create script only stack \"s\" in me", "67"},
        {"a word that is no keyword", "create foo", "70"},
        {"nothing to create", "create", "71"},
        {"a folder without a name", "create folder", "69"},
        {"an alias without to", "create alias \"a\"", "68"},
        {"a card made with a group", "create card with me", "65"},
        {"clone of nothing", "clone", "48"},
        {"compact of nothing", "compact", "53"},
        {"copy to nothing", "copy me to", "63"},
        {"define of a keyword", "define the of me", "76"},
        {"enable of nothing", "enable", "79"},
        {"focus on a bad object", "focus on", "136"},
        {"grab of nothing", "grab", "162"},
        {"place without a card", "place me", "273"},
        {"save of nothing", "save", "355"},
        {"save as nothing", "save me as", "356"},
        {"select of nothing", "select", "364"},
        {"relayer to the side", "relayer me to side of me", "520"},
        {"relayer to front without of", "relayer me to front", "521"},
        {"save with a bad word", "save me with foo", "569"},
        {"save with newest and no format", "save me with newest", "569"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        // The expected code has to be among those reported, not the sole one. On a failure the
        // message lists the codes that the parser did give.
        EXPECT_TRUE(HasParseError(row.body, row.code)) << ParseErrorCodes(row.body);
    }
    // Forms that parse.
    for (const char *body : {"create folder \"x\"",
                             "create invisible stack \"s\" with me",
                             "new card",
                             "create widget as \"com.example\" in me",
                             "create script only stack \"s\"",
                             "relayer me to back of owner",
                             "relayer me before layer 2",
                             "select before text of me",
                             "select the empty",
                             "define foo on me",
                             "undefine bar of me",
                             "revert",
                             "clone invisible me",
                             "hilite me",
                             "unhilite me and me",
                             "dehilite me",
                             "group",
                             "ungroup",
                             "cut",
                             "copy me and me to me",
                             "place me after onto me"})
    {
        SCOPED_TRACE(body);
        // An empty list of codes means that the body parsed. It says nothing about running it:
        // some of these forms would still fail on the objects they name.
        EXPECT_EQ(ParseErrorCodes(body), "");
    }
}

// The second argument of value() changes what "me" means without changing which variables are
// visible. The text joins its two parts with "&&", which puts a space between them, hence the
// card's long id followed by " 7".
TEST_F(ObjectNodesTest, ValueOnBehalfOfAnotherObjectSeesTheCallersLocals)
{
    RyCard *card = m_home->GetCurrentCard();
    ASSERT_NE(card, nullptr);
    // "me" answers for the card, the button's handler locals are still in view.
    EXPECT_EQ(RunInButton("put 7 into tLocal\n"
                          "put value(\"the long id of me && tLocal\", this card) into gOut"),
              LongId(card) + " 7");
    EXPECT_EQ(FirstExecError(), "");
    // A text that does not evaluate is the caller's 618.
    (void)RunInButton("get value(\"tLocal +\", this card)");
    EXPECT_EQ(FirstExecError(), "618");
}

TEST_F(ObjectNodesTest, TheDebuggerChoosesAContextByObjectAndLine)
{
    RyCard *card = m_home->GetCurrentCard();
    ASSERT_NE(card, nullptr);
    // The button's "test" stands at its line 5 while the stack's "peek" runs.
    std::string id = LongId(m_button);
    struct Row
    {
        const char *name;
        std::string set;
        std::string expected;
    };
    // Before the bar stands the context read back, after it the value of tSecret there. In the
    // button's handler that is "s". When object and line do not both match, no context is chosen,
    // so the first part is empty, and "peek", which has no tSecret, gets the bare name back as its
    // value.
    const Row rows[] = {
        {"the object at its line", id + ",5", id + ",test,5|s"},
        {"the object at another line", id + ",4", "|tSecret"},
        {"another object", LongId(card) + ",5", "|tSecret"},
    };
    for (const Row &row : rows)
    {
        // The long ids hold quotes of their own.
        std::string set = row.set;
        // Closes the literal, joins the quote constant and opens a new literal. A text a"b set
        // between quotes thus becomes "a" & quote & "b", which evaluates to the original text.
        const std::string quoted = "\" & quote & \"";
        // Each step skips the whole replacement, because that contains quote characters itself;
        // searching from its start would find them and never finish.
        for (size_t at = set.find('"'); at != std::string::npos;
             at = set.find('"', at + quoted.size()))
            set.replace(at, 1, quoted);
        // The handler sits in the stack, so "peek" called from the button travels up through the
        // card to reach it. Declaring gOut global here as well makes it the same variable that
        // RunInButton() reads.
        m_home->SetScript(Text("global gOut\non peek\nset the debugContext to \"" + set +
                               "\"\nput the debugContext & \"|\" & value(\"tSecret\") "
                               "into gOut\nend peek\n"));
        ASSERT_TRUE(m_home->ParseScript());
        EXPECT_EQ(RunInButton("put \"s\" into tSecret\npeek"), row.expected) << row.name;
        EXPECT_EQ(FirstExecError(), "") << row.name;
    }
    // A long id read back as a reference finds the object.
    RyExecContext context;
    RyObjectPart found;
    // The text made from the id is a temporary that lives until the end of this statement, so the
    // value built from its pointer is good for the length of the call and must not be kept.
    RyExecEngine::ResolveObjectText(context, RyValueOf(Text(id).get()), found);
    EXPECT_EQ(found.object, m_button);
}

} // namespace
