// Deleting objects, sorting cards, undoing a deletion, reverting a stack and pasting, run from a
// handler of a button on a card of a real stack: what leaves the stack, which messages the
// deleted objects get, when they are destroyed, how the cards are ordered, what a revert reloads
// and where pasted text and objects go.
#include <gtest/gtest.h>

#include <string>

#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "exec/clipboard/pasteboard.h"
#include "exec/interface/interface.h"
#include "exec/tests/object_test_support.h"
#include "objects/appearance/geometry.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "objects/io/primitives.h"
#include "objects/object/deletion_pool.h"
#include "objects/system/clipboard.h"
#include "objects/system/facade.h"
#include "platform/interface/screen_context.h"
#include "script/chunk_level.h"
#include "script/tests/command_run_support.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/control/field_control.h"
#include "stack/control/kinds.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"
#include "stack/pickle/object_pickle.h"
#include "stack/pickle/stack_paste.h"
#include "stack/tests/inert_field.h"
#include "stack/window/engine_view.h"
#include "testing/temporary_folder.h"

namespace
{

// No object and an object without a name both give the empty text, so callers can compare names
// without a check for null first.
std::string NameOf(RyObject *object)
{
    return object != nullptr && object->GetName() != nullptr
               ? Utf8(RyNameGetString(object->GetName()))
               : "";
}

// The short names of the stack's cards in list order.
std::string CardNames(RyStack *stack)
{
    std::string names;
    // The cards form a ring in which the last leads back to the first. The loop therefore tests
    // after its body: a test before it would stop at the first card at once. A stack without cards
    // gives the empty text.
    RyCard *first = stack->GetCards();
    RyCard *card = first;
    if (card != nullptr) do
        {
            names += (names.empty() ? "" : " ") + NameOf(card);
            card = static_cast<RyCard *>(card->Next());
        } while (card != first);
    return names;
}

// Counts the card's own references, so a group counts as one control and its children not at all.
// The list is a ring like that of the cards, and a card without controls gives 0.
uint32_t ControlCount(RyCard *card)
{
    uint32_t count = 0;
    RyCardControlRef *head = card->GetControls();
    RyCardControlRef *entry = head;
    if (entry != nullptr) do
        {
            count++;
            entry = entry->GetNext();
        } while (entry != head);
    return count;
}

// The script that adds the message's name to gOut, for each message named.
std::string Logging(std::initializer_list<const char *> messages)
{
    // The global is declared once above the handlers and holds for all of them. Each handler adds
    // its name and a space, so the texts the tests expect end in a space: Logging({"closeCard",
    // "deleteCard"}) gives "closeCard deleteCard ".
    std::string script = "global gOut\n";
    for (const char *message : messages)
        script += std::string("on ") + message + "\nput \"" + message + " \" after gOut\nend " +
                  message + "\n";
    return script;
}

// Sets up two main stacks, "Installer" and "Home", and a button "Runner" on the one card of Home
// whose handler runs the test's commands. Runner is a control of that card like any other, so
// control counts on it start at 1 and a button added next is on layer 2. The clipboards are not
// made here: tests that need them create and free them.
class ObjectDeletionTest : public CommandRunTest
{
  protected:
    void SetUp() override
    {
        CommandRunTest::SetUp();
        ASSERT_TRUE(RyDeletionPoolsInitialize());
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        ASSERT_TRUE(RyEngineListsCreate());
        // From here on a button the engine makes itself, by a script command, a paste or reading a
        // file, is a TestButton too. The table outlives the test, so TearDown takes the entry out
        // again.
        RyControlKindRegister(kRyKindButton, []() -> RyControl * { return new TestButton; });
        RyDispatcher = new RyDispatch;
        // The first main stack may be neither deleted nor reverted.
        MakeStack("Installer");
        // Home comes second, so the rule that protects the first main stack does not get in the
        // way of the tests.
        m_home = MakeStack("Home");
        m_button = AddButton(m_home->GetCards(), "Runner", "");
        // Commands that name no stack, such as "delete card "2"" or "sort cards by ...", work on
        // Home because of this.
        RyObjectHandle::AssignFromObject(RyDefaultStack, m_home);
    }
    void TearDown() override
    {
        // The default stack is a global handle to Home, so it is let go before the stacks are
        // destroyed.
        RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
        RyEngineListsFree();
        // An undone deletion queues "selectedObjectChanged", which no wait delivers here.
        RyScreenContextGet().ClearTimedMessages();
        // The first drain destroys what the test deleted while the dispatcher still exists. The
        // second, after the dispatcher is gone, takes whatever its deletion put into the pool;
        // both must come before the pools are finalized.
        RyDeletionPoolDrainCurrent();
        delete RyDispatcher;
        RyDispatcher = nullptr;
        RyDeletionPoolDrainCurrent();
        RyDeletionPoolsFinalize();
        RyControlKindRegister(kRyKindButton, nullptr);
        RyLogicalFontTableReset();
        RyPredefinedNamesFinalize();
        CommandRunTest::TearDown();
    }

    // A main stack with one card named "1"; main stacks but the first are owned by the first.
    RyStack *MakeStack(const char *name)
    {
        auto *stack = new RyStack;
        stack->SetName(RyOwned<RyName>(RyNAME(name)));
        // The first stack is looked up before the new one is appended. For the very first stack
        // there is none yet, and the dispatcher becomes its owner; a later one finds "Installer".
        RyStack *first = RyDispatcher->GetStacks();
        stack->SetOwner(first != nullptr ? static_cast<RyObject *>(first) : RyDispatcher);
        RyDispatcher->AppendStack(stack);
        AddCard(stack, "1");
        return stack;
    }
    // A card after the current one, which it becomes.
    static RyCard *AddCard(RyStack *stack, const char *name)
    {
        auto *card = new RyCard;
        // The id comes from the stack's own counter, so cards and controls of one stack share one
        // series of ids and none is used twice.
        card->SetId(stack->NextObjectId());
        card->SetName(RyOwned<RyName>(RyNAME(name)));
        stack->AddCard(card);
        return card;
    }
    // A button has to be entered twice: the card gets a reference to it, which gives it its layer,
    // and the stack gets the control itself. The checks are EXPECT and not ASSERT because the
    // function returns a value, and ASSERT can only be used in one that returns nothing.
    static TestButton *AddButton(RyCard *card, const char *name, const std::string &script)
    {
        auto *button = new TestButton;
        auto *stack = static_cast<RyStack *>(card->GetStack());
        button->SetId(stack->NextObjectId());
        button->SetName(RyOwned<RyName>(RyNAME(name)));
        EXPECT_NE(card->AddControlOnTop(button), nullptr);
        stack->AppendControl(button);
        if (!script.empty())
        {
            // The script is parsed at once, so a mistake in a test's handler fails here and not
            // later as a message that seems not to have been sent.
            button->SetScript(Text(script));
            EXPECT_TRUE(button->ParseScript());
        }
        return button;
    }

    // Runs the body in "on test" of the running button and answers gOut.
    std::string RunInButton(const std::string &body)
    {
        // An error in the body does not show in the answer, which is whatever gOut holds
        // afterwards. Tests ask FirstExecError for it separately.
        m_status = RunTestHandlerIn(m_button, body);
        return Global("gOut");
    }
    // Puts the path of the temporary folder in place of each "@", so "@/home.ry" becomes a file in
    // that folder. The search goes on behind the inserted path: an "@" in the path itself would
    // otherwise be replaced again without end.
    std::string InFolder(std::string text) const
    {
        std::string path = m_folder.Path().string();
        for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at))
        {
            text.replace(at, 1, path);
            at += path.size();
        }
        return text;
    }
    static bool PoolHoldsSomething() { return RyDeletionPoolGetCurrent()->objects != nullptr; }

    RyStack *m_home = nullptr;
    TestButton *m_button = nullptr;
    RyTemporaryFolder m_folder{"ry_object_deletion"};
};

// Follows one button through the steps of a deletion: its message is sent, its handle turns
// invalid, card and stack no longer list it, and the object itself lives on in the pool until the
// pool is drained.
TEST_F(ObjectDeletionTest, ADeletedControlGetsItsMessageLeavesItsCardAndWaitsInItsPool)
{
    RyCard *card = m_home->GetCards();
    TestButton *gone = AddButton(card, "Gone", Logging({"deleteButton"}));
    // The retained handle outlives the object, so it can still be asked whether its object is
    // valid. It has to be released by hand at the end.
    RyObjectHandle *handle = RyObjectHandle::Retain(gone->GetHandle());
    EXPECT_EQ(RunInButton("delete button \"Gone\""), "deleteButton ");
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_FALSE(RyObjectHandle::IsValid(handle));
    EXPECT_EQ(ControlCount(card), 1u);
    // Reading the id of the deleted button is allowed only because the object still waits in the
    // pool. This line must stay above the drain.
    EXPECT_EQ(m_home->FindControlById(kRyTypeAnyControl, gone->GetId(), true), nullptr);
    // Destroyed only once the wait that is running ends; the sanitizer checks it happens once.
    EXPECT_TRUE(PoolHoldsSomething());
    RyDeletionPoolDrainCurrent();
    EXPECT_FALSE(PoolHoldsSomething());
    RyObjectHandle::Release(handle);
}

// A group that may be a background is told of its deletion under both names, deleteGroup first.
// The child gets no command of its own; its handle shows whether it went along with the group.
TEST_F(ObjectDeletionTest, AGroupGetsBothItsMessagesAndTakesItsChildren)
{
    RyCard *card = m_home->GetCards();
    auto *group = new RyGroup;
    group->SetId(m_home->NextObjectId());
    group->SetName(RyOwned<RyName>(RyNAME("G")));
    ASSERT_NE(card->AddControlOnTop(group), nullptr);
    m_home->AppendControl(group);
    group->SetScript(Text(Logging({"deleteGroup", "deleteBackground"})));
    ASSERT_TRUE(group->ParseScript());
    auto *child = new TestButton;
    child->SetId(m_home->NextObjectId());
    // The child is entered in the group alone and gets no reference on the card, so the card
    // counts Runner and the group, and one control is left after the deletion.
    group->AppendControl(child);
    RyObjectHandle *child_handle = RyObjectHandle::Retain(child->GetHandle());
    EXPECT_EQ(RunInButton("delete group \"G\""), "deleteGroup deleteBackground ");
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_FALSE(RyObjectHandle::IsValid(child_handle));
    EXPECT_EQ(ControlCount(card), 1u);
    RyObjectHandle::Release(child_handle);
}

// Two cases: a card with a neighbour, which takes over as the current card, and the only card of a
// stack, which has to be replaced because the stack must not be left without cards.
TEST_F(ObjectDeletionTest, ADeletedCardTakesItsControlsAndALastCardLeavesAFreshOne)
{
    // AddCard makes the new card the current one, so the card deleted below is the one the stack
    // is on, and closeCard is expected before deleteCard.
    RyCard *second = AddCard(m_home, "2");
    second->SetScript(Text(Logging({"closeCard", "deleteCard"})));
    ASSERT_TRUE(second->ParseScript());
    TestButton *on_second = AddButton(second, "OnTwo", "");
    RyObjectHandle *button_handle = RyObjectHandle::Retain(on_second->GetHandle());
    EXPECT_EQ(RunInButton("delete card \"2\""), "closeCard deleteCard ");
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_EQ(CardNames(m_home), "1");
    EXPECT_EQ(m_home->GetCurrentCard(), m_home->GetCards());
    EXPECT_FALSE(RyObjectHandle::IsValid(button_handle));
    RyObjectHandle::Release(button_handle);

    RyStack *other = MakeStack("Other");
    RyCard *only = other->GetCards();
    RunInButton("delete card 1 of stack \"Other\"");
    EXPECT_EQ(FirstExecError(), "");
    ASSERT_NE(other->GetCards(), nullptr);
    // The old card is only compared by its address here and not read. It still waits in the pool,
    // so its memory cannot have been given to the fresh card and the two addresses must differ.
    EXPECT_NE(other->GetCards(), only);
    EXPECT_EQ(other->GetCurrentCard(), other->GetCards());
}

TEST_F(ObjectDeletionTest, ADeletedCardClosesItsOwnGroupsFromTheTopDownFirst)
{
    RyCard *second = AddCard(m_home, "2");
    second->SetScript(Text(Logging({"closeCard"})));
    ASSERT_TRUE(second->ParseScript());
    // Makes a group whose closeControl handler logs the given word. Without a parent it goes onto
    // card "2" and into the stack's list; with one it goes into the parent alone.
    auto add_group = [&](RyGroup *parent, const char *logged, bool background)
    {
        auto *group = new RyGroup;
        group->SetId(m_home->NextObjectId());
        // The flag says the opposite of the parameter: it is set on the groups that belong to the
        // card and left off the one that is a background.
        group->SetFlag(!background, kRyGroupFlagNotBackground);
        if (parent != nullptr)
            parent->AppendControl(group);
        else
        {
            EXPECT_NE(second->AddControlOnTop(group), nullptr);
            m_home->AppendControl(group);
        }
        group->SetScript(Text(std::string("global gOut\non closeControl\nput \"") + logged +
                              " \" after gOut\nend closeControl\n"));
        EXPECT_TRUE(group->ParseScript());
        return group;
    };
    // The calls build the card from the bottom up: "bottom", which holds "nested", then
    // "background", then "top". Closing runs the other way: "top" first, then "nested" before the
    // "bottom" that holds it, and the card after all of them. "background" is passed over, so its
    // word is missing from the log.
    RyGroup *bottom = add_group(nullptr, "bottom", false);
    add_group(bottom, "nested", false);
    add_group(nullptr, "background", true);
    add_group(nullptr, "top", false);
    EXPECT_EQ(RunInButton("delete card \"2\""), "top nested bottom closeCard ");
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_EQ(CardNames(m_home), "1");
}

TEST_F(ObjectDeletionTest, ADeletedStackLeavesTheMainStacks)
{
    RyStack *made = MakeStack("Made");
    // The handler sits in the script of the stack's card, not in the stack's own, so the log shows
    // that deleteStack is sent to the card.
    made->GetCards()->SetScript(Text(Logging({"deleteStack"})));
    ASSERT_TRUE(made->GetCards()->ParseScript());
    EXPECT_EQ(RunInButton("delete stack \"Made\""), "deleteStack ");
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_EQ(RyDispatcher->FindStackByName(RyOwned<RyName>(RyNAME("Made"))), nullptr);
    EXPECT_TRUE(PoolHoldsSomething());
}

TEST_F(ObjectDeletionTest, ObjectsThatMayNotGoAreError76AndStayWhereTheyWere)
{
    RyCard *locked = AddCard(m_home, "Locked");
    // The flag is added to those the card already has, so that nothing else about the card
    // changes.
    locked->SetFlags(locked->GetFlags() | kRyCardFlagCantDelete);
    AddCard(m_home, "Free");
    const CommandRow rows[] = {
        // The card of the running handler.
        {"the card of the running button", "delete the owner of me", "76"},
        {"a card with cantDelete", "delete card \"Locked\"", "76"},
        {"the first main stack", "delete stack \"Installer\"", "76"},
        // The first refusal stops the list: the card after it stays.
        {"a list stops at its first refusal", "delete card \"Locked\" and card \"Free\"", "76"},
    };
    for (const CommandRow &row : rows)
    {
        // The trace names the row in each failure below, as the checks themselves are the same for
        // every row.
        SCOPED_TRACE(row.name);
        RunInButton(row.body);
        // The object's own reason comes first.
        EXPECT_EQ(FirstExecError(), "347");
        // The row's own code is looked for anywhere in the error text, since 347 stands in front
        // of it.
        EXPECT_NE(ExecErrorText().find(row.expected), std::string::npos);
    }
    // Checked once after all rows: neither the refused cards nor "Free", which came after a
    // refusal, have left the stack.
    EXPECT_EQ(CardNames(m_home), "1 Locked Free");
    EXPECT_NE(RyDispatcher->FindStackByName(RyOwned<RyName>(RyNAME("Installer"))), nullptr);
}

// The order of the two targets is the point: the card goes first and takes its button along, so
// the second target is already deleted when its turn comes.
TEST_F(ObjectDeletionTest, AnObjectDeletedByAnEarlierOneIsPassedOver)
{
    RyCard *second = AddCard(m_home, "2");
    AddButton(second, "OnTwo", "");
    RunInButton("delete card \"2\" and button \"OnTwo\" of card \"2\"");
    // The second target went with the card, so it is not an error.
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_EQ(CardNames(m_home), "1");
}

// The stack is changed by create, clone and delete before it is saved, so the file has to be right
// after a control has left the stack, and "Copy" must not turn up in it.
TEST_F(ObjectDeletionTest, AfterDeletingASavedStackLoadsBackWithTheSameObjectsAndIds)
{
    std::string path = m_folder.PathOf("home.ry");
    RunInButton(InFolder("create card \"Two\"\n"
                         "create button \"B\" in card \"Two\"\n"
                         "clone button \"B\" of card \"Two\" as \"Copy\"\n"
                         "delete button \"Copy\" of card \"Two\"\n"
                         "save stack \"Home\" as \"@/home.ry\""));
    EXPECT_EQ(FirstExecError(), "");
    RyCard *two = static_cast<RyCard *>(m_home->GetCards()->Next());
    ASSERT_EQ(NameOf(two), "Two");
    ASSERT_EQ(ControlCount(two), 1u);
    // The id is taken from the stack in memory and compared with the one read back, so the test
    // does not depend on which number the button got.
    uint32_t kept_id = two->GetControls()->GetId();

    // The file is read through the dispatcher's stream reader while Home is still open, which
    // gives a second stack to hold against the first. That stack is the test's to destroy at the
    // end.
    RyIOHandle *handle = RySystemOpenFile(Text(path), kRySystemOpenRead, false, false, 0);
    ASSERT_NE(handle, nullptr);
    RyStack *read = nullptr;
    const char *message = nullptr;
    RyIOStatus status = RyDispatcher->ReadStackStream(Text(path), handle, nullptr, read, message);
    RyIOHandleClose(handle);
    ASSERT_EQ(status, kRyIOStatusNormal) << (message != nullptr ? message : "");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(CardNames(read), "1 Two");
    RyCard *read_two = static_cast<RyCard *>(read->GetCards()->Next());
    EXPECT_EQ(read_two->GetId(), two->GetId());
    ASSERT_EQ(ControlCount(read_two), 1u);
    EXPECT_EQ(read_two->GetControls()->GetId(), kept_id);
    RyDispatcher->DestroyStack(read);
}

// Adds a stack "Deck" whose cards start as "1 10 9 100 b a". It is not the default stack, so a
// sort has to name it, and the tests can see that Home is still the default stack afterwards.
class CardSortTest : public ObjectDeletionTest
{
  protected:
    void SetUp() override
    {
        ObjectDeletionTest::SetUp();
        m_deck = MakeStack("Deck");
        // Card "1" is there already; the others follow it.
        for (const char *name : {"10", "9", "100", "b", "a"})
            AddCard(m_deck, name);
        // AddCard leaves the last card, "a", as the current one. Sorting takes the cards from the
        // current card on, so without this step cards with equal keys would come out in an order
        // counted from "a".
        m_deck->SetCurrentCard(m_deck->GetCards());
    }
    // The name must be one of the deck's: the cards form a ring, and the search has no other end
    // than finding it.
    void Mark(const char *name)
    {
        RyCard *card = m_deck->GetCards();
        while (NameOf(card) != name)
            card = static_cast<RyCard *>(card->Next());
        card->SetFlags(card->GetFlags() | kRyCardFlagMarked);
    }
    RyStack *m_deck = nullptr;
};

TEST_F(CardSortTest, EveryKeyFormOrdersTheCards)
{
    struct Row
    {
        const char *name;
        const char *command;
        const char *order;
    } rows[] = {
        {"text", "sort cards of stack \"Deck\" by the short name of this card", "1 10 100 9 a b"},
        {"descending", "sort cards of stack \"Deck\" descending by the short name of this card",
         "b a 9 100 10 1"},
        {"numeric, words last in their order",
         "sort cards of stack \"Deck\" numeric by "
         "the short name of this card",
         "b a 1 9 10 100"},
        {"binary", "sort cards of stack \"Deck\" binary by the short name of this card",
         "1 10 100 9 a b"},
        {"international",
         "sort cards of stack \"Deck\" international by "
         "the short name of this card",
         "1 10 100 9 a b"},
        {"equal keys keep their order",
         "sort cards of stack \"Deck\" numeric descending by "
         "length(the short name of this card)",
         "100 10 1 9 a b"},
    };
    // Each row sorts what the row before it left, so the rows cannot change places. The last one
    // starts from "1 10 100 9 a b" with lengths 1, 2, 3, 1, 1, 1: "100" and "10" go first, and the
    // four keys of length 1 stay as "1 9 a b". Run straight after the numeric row it would give
    // "100 10 b a 1 9".
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RunInButton(row.command);
        EXPECT_EQ(FirstExecError(), "");
        EXPECT_EQ(CardNames(m_deck), row.order);
        // The first card is shown, and the default stack is the one it was.
        EXPECT_EQ(m_deck->GetCurrentCard(), m_deck->GetCards());
        EXPECT_EQ(RyObjectHandle::Get(RyDefaultStack), m_home);
    }
}

TEST_F(CardSortTest, MarkedCardsComeFirstAndTheOthersKeepTheirOrderFromTheCurrentCard)
{
    Mark("100");
    Mark("9");
    // Counting starts at the current card "b": b, a, 1, 10, 9, 100.
    RyCard *b = m_deck->GetCards();
    while (NameOf(b) != "b")
        b = static_cast<RyCard *>(b->Next());
    m_deck->SetCurrentCard(b);
    RunInButton("sort marked cards of stack \"Deck\" numeric by the short name of this card");
    EXPECT_EQ(FirstExecError(), "");
    // The two marked cards are sorted by number, 9 before 100, and put in front. The unmarked ones
    // are not sorted at all: b, a, 1, 10 is how they followed each other from the current card on.
    EXPECT_EQ(CardNames(m_deck), "9 100 b a 1 10");
}

// The key function deletes card "a" while the key of "9" is worked out, which is before the turn
// of "a" itself. The sort must then leave the rest alone: "1 10 9 100 b" is the old order without
// "a", not an order by number.
TEST_F(CardSortTest, AKeyThatDeletesACardLeavesTheOthersWhereTheyWere)
{
    m_home->SetScript(Text("function dropA p\n"
                           "  if p is \"9\" then delete card \"a\" of stack \"Deck\"\n"
                           "  return p\n"
                           "end dropA"));
    // The function is in the script of Home, which the running button's messages reach, and not in
    // the deck that is being sorted.
    ASSERT_TRUE(m_home->ParseScript());
    RunInButton("sort cards of stack \"Deck\" numeric by dropA(the short name of this card)");
    EXPECT_EQ(CardNames(m_deck), "1 10 9 100 b");
    EXPECT_EQ(m_deck->GetCurrentCard(), m_deck->GetCards());
}

TEST_F(CardSortTest, TheDefaultStackIsSortedAndBadOperandsAre551)
{
    // The two cards go in as "1 Z A", so the expected "1 A Z" needs a real change of order.
    AddCard(m_home, "Z");
    AddCard(m_home, "A");
    RunInButton("sort cards by the short name of this card");
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_EQ(CardNames(m_home), "1 A Z");
    // A key that fails to evaluate is no error: every card gets the empty key and stays.
    RunInButton("sort cards of stack \"Deck\" by the short name of card \"nothing\"");
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_EQ(CardNames(m_deck), "1 10 9 100 b a");
    const CommandRow rows[] = {
        {"cards of a card", "sort cards of the owner of me by the short name of this card", "551"},
        {"no key", "sort cards of stack \"Deck\"", "551"},
    };
    for (const CommandRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        RunInButton(row.body);
        EXPECT_EQ(FirstExecError(), row.expected);
        // The deck is compared again after each refused sort: an operand that is refused must not
        // have moved a card.
        EXPECT_EQ(CardNames(m_deck), "1 10 9 100 b a");
    }
}

// The card holds Runner, "Middle" and "Top" on layers 1 to 3. Taking out the one in the middle
// shows that undo puts it back on its old layer 2 and not simply on top.
TEST_F(ObjectDeletionTest, DeletingTheSelectionCanBeUndoneAndRedone)
{
    RyCard *card = m_home->GetCards();
    TestButton *middle = AddButton(card, "Middle", "");
    AddButton(card, "Top", "");
    m_home->OpenWindow(kRyStackModeTopLevel);
    RunInButton("select button \"Middle\"\ndelete");
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_EQ(ControlCount(card), 2u);
    RunInButton("undo\nput the layer of button \"Middle\" into gOut");
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_EQ(Global("gOut"), "2");
    // Undo brings back the very same object, not a copy of it, and selects it.
    EXPECT_EQ(RySelection->First(), middle);
    // A second undo takes back the first one, so the button is gone again and the count returns to
    // 2.
    RunInButton("undo");
    EXPECT_EQ(ControlCount(card), 2u);
    // Deleting with nothing selected and no errors recorded does nothing.
    RySelection->Clear(false);
    // "ran" shows that the handler went on after the delete that had nothing to do.
    RunInButton("delete\nput \"ran\" into gOut");
    EXPECT_EQ(Global("gOut"), "ran");
    m_home->CloseWindow();
}

TEST_F(ObjectDeletionTest, CopiedAndCutObjectsPasteBackAsNewObjects)
{
    // The fixture makes no clipboards, so the test creates them before its first copy and frees
    // them at its end.
    ASSERT_TRUE(RyClipboardsCreate());
    RyCard *card = m_home->GetCards();
    TestButton *original = AddButton(card, "Copied", "");
    uint32_t original_id = original->GetId();
    std::string pasted = RunInButton("copy button \"Copied\"\npaste\nput it into gOut");
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_EQ(ControlCount(card), 3u);
    // The paste is on top.
    RyControl *copy = static_cast<RyCardControlRef *>(card->GetControls()->Prev())->GetControl();
    // GetControls answers the bottom control, and in the ring the one before it is the top one.
    // That is how the tests find what was pasted last.
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(NameOf(copy), "Copied");
    // The paste leaves the id of the new object in "it", with the card and stack it now belongs
    // to.
    EXPECT_EQ(pasted, "button id " + std::to_string(copy->GetId()) + " of card id " +
                          std::to_string(card->GetId()) + " of stack \"Home\"");

    // Cutting takes the object away; pasting brings a new one back, as often as asked.
    RunInButton("cut button id " + std::to_string(original_id) + "\npaste\npaste");
    EXPECT_EQ(FirstExecError(), "");
    // From three controls, the cut takes one and the two pastes add two: 3 - 1 + 2 = 4. The cut
    // goes by id because two buttons are called "Copied" by now.
    EXPECT_EQ(ControlCount(card), 4u);
    // Neither pasted button may take over the id of the one that was cut.
    EXPECT_EQ(m_home->FindControlById(kRyTypeButton, original_id, true), nullptr);

    // Copying with no object copies the selection.
    ASSERT_TRUE(RySelection->Add(copy, false));
    // The board is emptied first, so that the paste below can only bring what copying the
    // selection put there.
    RyMainClipboard->Clear();
    RunInButton("copy\npaste");
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_EQ(ControlCount(card), 5u);
    RySelection->Clear(false);

    RyMainClipboard->Clear();
    // A paste with nothing to paste is no error; the script learns of it from the result.
    EXPECT_EQ(RunInButton("paste\nput the result into gOut"),
              "can't paste (empty clipboard or locked destination)");
    EXPECT_EQ(ControlCount(card), 5u);
    RyClipboardsFree();
}

// The field with the keyboard focus, as far as a paste asks of it: the pasted paragraphs
// replace its selection.
class TypedField : public RyField
{
  public:
    std::string text = "a[selected]b";
    // The end is exclusive: "[selected]" takes up the ten characters from 1 to 10, and the "b"
    // behind it is at 11.
    size_t selection_start = 1, selection_end = 11;

    // Joins the texts of the paragraphs with line feeds and puts them in place of the selection.
    // The list belongs to this method, so it is freed node by node whether the text is used or
    // not.
    bool PasteParagraphs(RyDListNode *paragraphs, bool free_them) override
    {
        EXPECT_TRUE(free_them);
        std::string inserted;
        for (RyDListNode *node = paragraphs; node != nullptr;)
        {
            if (!inserted.empty()) inserted += '\n';
            inserted += Utf8(static_cast<RyParagraph *>(node)->GetText());
            // Taking the first node out moves the head of the list on, so the next node is read
            // from the head and not from the one just deleted.
            delete RyDListNode::RemoveFrom(node, paragraphs);
            node = paragraphs;
        }
        // This comes after the loop on purpose: a field that is not the focused one refuses the
        // text, but the paragraphs have been freed by then.
        if (RyFieldGetSelected() != this) return false;
        text.replace(selection_start, selection_end - selection_start, inserted);
        // The selection shrinks to a caret behind the new text: "new" over 1 to 11 gives "anewb"
        // with the caret at 4.
        selection_start = selection_end = selection_start + inserted.size();
        return true;
    }
};

// The names of the card's controls from the bottom.
std::string ControlNames(RyCard *card)
{
    // Names the references on the card only, so the children of a group do not appear. A paste
    // that lands on top shows at the end of the text.
    std::string names;
    RyCardControlRef *head = card->GetControls();
    RyCardControlRef *entry = head;
    if (entry != nullptr) do
        {
            names += (names.empty() ? "" : " ") + NameOf(entry->GetControl());
            entry = entry->GetNext();
        } while (entry != head);
    return names;
}

// Two buttons copied in order, "A" then "B".
void CopyTwoButtons(RyObject *a, RyObject *b)
{
    // The board is emptied first and then filled with both buttons in one copy, so a later paste
    // brings both or neither. The ASSERT at the end leaves only this helper; the test that called
    // it goes on.
    RyMainClipboard->Clear();
    RyExecContext context;
    RyObjectPart parts[] = {{a, 0}, {b, 0}};
    RyExecPasteboard::ExecCopyObjects(context, parts, 2);
    ASSERT_TRUE(RyMainClipboard->HasObjects());
}

TEST_F(ObjectDeletionTest, ObjectsPasteInOrderUnderThePointerToolOrWhenForced)
{
    // "force" is what the test hands to Paste, "tool" is the tool chosen at that moment, and
    // "pasted" is whether the objects should arrive.
    struct Row
    {
        bool force;
        uint32_t tool;
        bool pasted;
    };
    const Row rows[] = {
        {false, kRyToolBrowse, false},
        {false, kRyToolPointer, true},
        {true, kRyToolBrowse, true},
    };
    ASSERT_TRUE(RyClipboardsCreate());
    RyCard *card = m_home->GetCards();
    TestButton *a = AddButton(card, "A", "");
    CopyTwoButtons(a, AddButton(card, "B", ""));
    m_home->OpenWindow(kRyStackModeEditable);
    uint32_t saved_tool = RyCurrentTool;
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.force ? "forced" : row.tool == kRyToolPointer ? "pointer" : "browse");
        RyCurrentTool = row.tool;
        // Read again for every row, since each successful paste stays on the card: the forced row
        // starts with the "A B" that the pointer row added.
        std::string before = ControlNames(card);
        RyObject *out = nullptr;
        EXPECT_EQ(RyDispatcher->Paste(row.force, out), row.pasted);
        if (!row.pasted)
        {
            // A paste that is refused leaves no object in the out parameter and the card as it
            // was.
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(ControlNames(card), before);
            continue;
        }
        EXPECT_EQ(ControlNames(card), before + " A B");
        // The last pasted, on top, is the out object, with an id of this stack.
        RyControl *top = static_cast<RyCardControlRef *>(card->GetControls()->Prev())->GetControl();
        EXPECT_EQ(out, top);
        // The lookup goes through Home's own list, so it shows that the pasted button was entered
        // in the stack as well as on the card.
        EXPECT_EQ(m_home->FindControlById(kRyTypeButton, top->GetId(), true), top);
    }
    RyCurrentTool = saved_tool;
    m_home->CloseWindow();
    RyClipboardsFree();
}

TEST_F(ObjectDeletionTest, ThePasteKeysPasteObjectsOnlyUnderThePointerTool)
{
    ASSERT_TRUE(RyClipboardsCreate());
    RyCard *card = m_home->GetCards();
    TestButton *a = AddButton(card, "A", "");
    CopyTwoButtons(a, AddButton(card, "B", ""));
    m_home->OpenWindow(kRyStackModeEditable);
    // Installs the function behind the paste keys; the test then calls the hook itself in place of
    // a key press. The hook is a global pointer, so it is set back to null at the end.
    RyExecInstallStackPaste();
    uint32_t saved_tool = RyCurrentTool;
    std::string before = ControlNames(card);
    RyCurrentTool = kRyToolBrowse;
    RyStackPasteHook();
    // Nothing arrives under the browse tool, so the hook does not force the paste the way a call
    // of Paste(true, ...) does.
    EXPECT_EQ(ControlNames(card), before);
    RyCurrentTool = kRyToolPointer;
    RyStackPasteHook();
    EXPECT_EQ(ControlNames(card), before + " A B");
    RyStackPasteHook = nullptr;
    RyCurrentTool = saved_tool;
    m_home->CloseWindow();
    RyClipboardsFree();
}

// Both objects in the data are whole and only the five bytes behind them are wrong. The paste has
// to refuse everything, and not leave the objects it could read on the card.
TEST_F(ObjectDeletionTest, StrayBytesAfterTheObjectsPasteNoneOfThem)
{
    ASSERT_TRUE(RyClipboardsCreate());
    RyCard *card = m_home->GetCards();
    RyObjectPickleContext *pickle = RyObjectPickleBegin(true);
    ASSERT_NE(pickle, nullptr);
    RyObjectPickleWrite(pickle, AddButton(card, "A", ""), 0);
    RyObjectPickleWrite(pickle, AddButton(card, "B", ""), 0);
    RyOwned<RyData> whole, stray, damaged;
    ASSERT_TRUE(RyObjectPickleFinish(pickle, whole.out()));
    ASSERT_TRUE(RyDataCreateWithBytes("\x01\x02\x03\x04\x05", 5, stray.out()));
    // The damaged data is the good pickle with the stray bytes joined to its end. The good one is
    // kept, to show further down that nothing else was in the way of the paste.
    ASSERT_TRUE(RyDataCreateWithData(whole, stray, damaged.out()));
    RyMainClipboard->Clear();
    ASSERT_TRUE(RyMainClipboard->AddObjects(damaged));
    std::string before = ControlNames(card);
    RyObject *out = nullptr;
    // The paste is forced, so the chosen tool cannot be the reason for the refusal.
    EXPECT_FALSE(RyDispatcher->Paste(true, out));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(ControlNames(card), before);
    // The command says so in the result; the whole pickle pastes both.
    EXPECT_EQ(RunInButton("paste\nput the result into gOut"),
              "can't paste (empty clipboard or locked destination)");
    RyMainClipboard->Clear();
    ASSERT_TRUE(RyMainClipboard->AddObjects(whole));
    RunInButton("paste\nput it && the result into gOut");
    EXPECT_EQ(ControlNames(card), before + " A B");
    RyControl *top = static_cast<RyCardControlRef *>(card->GetControls()->Prev())->GetControl();
    // The expected text ends in a space: "&&" puts one between "it" and the result, and the result
    // is empty after a paste that worked.
    EXPECT_EQ(Global("gOut"), "button id " + std::to_string(top->GetId()) + " of card id " +
                                  std::to_string(card->GetId()) + " of stack \"Home\" ");
    RyClipboardsFree();
}

TEST_F(ObjectDeletionTest, TextPastesOverTheFocusedFieldsSelectionBeforeAnyObject)
{
    ASSERT_TRUE(RyClipboardsCreate());
    TypedField field;
    // The focused field is kept as a plain pointer to this local object, so it has to be taken
    // back before the test ends.
    RyFieldSetSelected(&field);
    RyCard *card = m_home->GetCards();
    std::string before = ControlNames(card);
    RyMainClipboard->Clear();
    ASSERT_TRUE(RyMainClipboard->AddText(Text("new")));
    RyObject *out = nullptr;
    EXPECT_TRUE(RyDispatcher->Paste(false, out));
    // The paste succeeded, yet there is no object to hand out, because text makes none. The answer
    // alone tells whether something was pasted.
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(field.text, "anewb");
    // Objects on the clipboard are no text: forced, they go onto the card past the field.
    TestButton *a = AddButton(card, "A", "");
    CopyTwoButtons(a, AddButton(card, "B", ""));
    EXPECT_TRUE(RyDispatcher->Paste(true, out));
    EXPECT_EQ(field.text, "anewb");
    // "before" was read when neither button existed, so the first "A B" are the two originals and
    // the second pair is the paste.
    EXPECT_EQ(ControlNames(card), before + " A B A B");
    // An empty clipboard pastes nothing anywhere.
    RyMainClipboard->Clear();
    EXPECT_FALSE(RyDispatcher->Paste(true, out));
    // The out parameter still held the button of the paste before; a paste that fails sets it back
    // to null.
    EXPECT_EQ(out, nullptr);
    RyFieldSetSelected(nullptr);
    RyClipboardsFree();
}

TEST_F(ObjectDeletionTest, ACopiedStackPastesAsANewMainStackUnderAFreeName)
{
    ASSERT_TRUE(RyClipboardsCreate());
    RyStack *source = MakeStack("Source");
    AddCard(source, "2");
    AddButton(source->GetCards(), "Inside", "");
    // The source is still there when the copy is pasted, so its name is taken and the new stack is
    // called "Copy of Source".
    EXPECT_EQ(RunInButton("copy stack \"Source\"\nput the clipboard into gOut\npaste\n"
                          "put \"|\" & it after gOut"),
              "objects|stack \"Copy of Source\"");
    EXPECT_EQ(FirstExecError(), "");
    // RyStackFindByName is a pointer to a function, so it is checked before the call through it.
    ASSERT_NE(RyStackFindByName, nullptr);
    auto *pasted =
        static_cast<RyStack *>(RyStackFindByName(RyOwned<RyName>(RyNAME("Copy of Source"))));
    ASSERT_NE(pasted, nullptr);
    ASSERT_NE(pasted, source);
    EXPECT_TRUE(RyDispatcher->IsMainStack(pasted));
    // The copy brings along both cards and the button on the first one, not just an empty stack.
    EXPECT_EQ(CardNames(pasted), "1 2");
    EXPECT_EQ(ControlCount(pasted->GetCards()), 1u);

    // Cut, the stack leaves the main stacks; pasted, it comes back under its own name.
    RunInButton("cut stack \"Source\"\npaste\nput it into gOut");
    EXPECT_EQ(FirstExecError(), "");
    // The cut has freed the name, so this paste needs no "Copy of" in front, although "Copy of
    // Source" from the first half still exists.
    EXPECT_EQ(Global("gOut"), "stack \"Source\"");
    RyClipboardsFree();
}

TEST_F(ObjectDeletionTest, TheSelectionIsCutAndDuplicatedInPlace)
{
    ASSERT_TRUE(RyClipboardsCreate());
    RyCard *card = m_home->GetCards();
    TestButton *first = AddButton(card, "First", "");
    TestButton *second = AddButton(card, "Second", "");
    ASSERT_TRUE(RySelection->Add(first, false));
    ASSERT_TRUE(RySelection->Add(second, false));
    // The whole selection is duplicated, not just the object given. That one is the anchor and
    // decides which of the copies is returned.
    RyObject *copy = RySelection->Duplicate(second);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(NameOf(copy), "Second");
    EXPECT_NE(copy, second);
    // Runner, the two sources and their two copies make five.
    EXPECT_EQ(ControlCount(card), 5u);
    // The copies are selected in place of their sources, the anchor's copy among them.
    ASSERT_EQ(RySelection->Count(), 2u);
    EXPECT_EQ(NameOf(RySelection->At(0)), "First");
    EXPECT_NE(RySelection->At(0), first);
    EXPECT_EQ(RySelection->At(1), copy);

    // Cutting the selection takes the copies away; they paste back as new objects.
    uint32_t copy_id = copy->GetId();
    RunInButton("cut");
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_EQ(RySelection->Count(), 0u);
    EXPECT_EQ(ControlCount(card), 3u);
    // The id was read before the cut, so this line does not touch the button that was cut.
    EXPECT_EQ(m_home->FindControlById(kRyTypeButton, copy_id, true), nullptr);
    RunInButton("paste");
    // Three controls were left after the cut, and the one paste brings both buttons back: 3 + 2 =
    // 5.
    EXPECT_EQ(ControlCount(card), 5u);
    // Nothing selected: copy and cut do nothing and record nothing.
    RunInButton("copy\ncut");
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_EQ(ControlCount(card), 5u);
    RyClipboardsFree();
}

TEST_F(ObjectDeletionTest, DraggingTheSelectionMovesItOrItsCopiesAndCanBeUndone)
{
    RyCard *card = m_home->GetCards();
    TestButton *button = AddButton(card, "Dragged", "");
    TestButton *locked = AddButton(card, "Locked", "");
    button->SetRect({10, 10, 20, 20});
    locked->SetRect({40, 10, 20, 20});
    // The button with this flag is selected like the other one but must stay where it is: its x is
    // still 40 after the drag.
    locked->SetFlag(true, 0x8000000);
    ASSERT_TRUE(RySelection->Add(button, false));
    ASSERT_TRUE(RySelection->Add(locked, false));
    // The grid settings are globals; they are kept here and put back at the end, as the test
    // switches them.
    bool grid = RyGrid;
    uint16_t grid_size = RyGridSize;
    RyGrid = false;
    RySelection->BeginMove(100, 100, false);
    RySelection->ContinueMove(103, 104);
    RySelection->ContinueMove(105, 107);
    // The pointer went from 100, 100 to 105, 107 in two steps, so the button at 10, 10 has moved
    // by 5 and 7 in all.
    EXPECT_EQ(button->GetRect().x, 15);
    EXPECT_EQ(button->GetRect().y, 17);
    EXPECT_EQ(locked->GetRect().x, 40);
    EXPECT_TRUE(RySelection->EndMove());
    // The first call ended the drag; with none under way there is nothing to end and the answer is
    // false.
    EXPECT_FALSE(RySelection->EndMove());
    // The drag was made in two steps, but a single undo takes all of it back.
    ASSERT_TRUE(RyUndo->Undo());
    EXPECT_EQ(button->GetRect().x, 10);
    EXPECT_EQ(button->GetRect().y, 10);
    // On a grid the first object lands on it.
    RyGrid = true;
    RyGridSize = 4;
    RySelection->BeginMove(100, 100, false);
    RySelection->ContinueMove(105, 107);
    // Without a grid the button would stand at 15, 17. The nearest multiples of 4 are 16 and 16,
    // one step up for x and one step down for y.
    EXPECT_EQ(button->GetRect().x, 16);
    EXPECT_EQ(button->GetRect().y, 16);
    EXPECT_TRUE(RySelection->EndMove());
    RyGrid = false;

    // A duplicating drag leaves the sources and moves their copies, once the pointer moves.
    RySelection->Clear(false);
    ASSERT_TRUE(RySelection->Add(button, false));
    RySelection->BeginMove(0, 0, true);
    RySelection->ContinueMove(0, 0);
    // A drag that has not moved yet makes no copy, so a mere click with the duplicating drag
    // leaves the card with Runner, "Dragged" and "Locked".
    EXPECT_EQ(ControlCount(card), 3u);
    RySelection->ContinueMove(6, 0);
    EXPECT_EQ(ControlCount(card), 4u);
    EXPECT_EQ(button->GetRect().x, 16);
    // The copy has taken the place of its source in the selection, and the rest of the drag moves
    // the copy: 16 + 6 = 22, while the source stays at 16.
    ASSERT_NE(RySelection->First(), button);
    EXPECT_EQ(RySelection->First()->GetRect().x, 22);
    RySelection->Clear(false);
    RyGrid = grid;
    RyGridSize = grid_size;
}

TEST_F(ObjectDeletionTest, TheKeysOfTheDragAndClipboardDataFollowWhatTheBoardHolds)
{
    ASSERT_TRUE(RyClipboardsCreate());
    // Gives the three key lists with bars between them, then a pair for each of the six names:
    // whether the plain family has the key, and whether the full family lacks it. "false true"
    // thus means neither has it, "true false" that both do, and "true true" that only the plain
    // family offers it.
    const char *queries =
        "put the keys of the clipboardData & \"|\" & the keys of the fullClipboardData & \"|\" "
        "& keys(the dragData) & \"|\" into gOut\n"
        "repeat for each item k in \"text,rtf,objects,image,files,nonsense\"\n"
        "put (k is among the keys of the clipboardData) && "
        "(k is not among the keys of the fullClipboardData) & \",\" after gOut\n"
        "end repeat";
    EXPECT_EQ(RunInButton(queries),
              "|||false true,false true,false true,false true,false true,false true,");
    EXPECT_EQ(FirstExecError(), "");

    AddButton(m_home->GetCards(), "Copied", "");
    RunInButton("copy button \"Copied\"");
    EXPECT_EQ(RunInButton(queries),
              "objects|objects||"
              "false true,false true,true false,false true,false true,false true,");

    // Text: the plain family offers its text forms, the full family what it holds as such.
    RyMainClipboard->Clear();
    ASSERT_TRUE(RyMainClipboard->AddText(Text("hi")));
    // Plain text gives the pair "true true" for rtf: the plain family can make it from the text,
    // while the full family lists just the text that is on the board.
    EXPECT_EQ(RunInButton(queries),
              "text\nunicode\nstyles\nrtf\nhtml|text||"
              "true false,true true,false true,false true,false true,false true,");
    // The drag board is a board of its own.
    EXPECT_TRUE(RyDragBoard->IsEmpty());

    // The raw forms ask for the board to be locked.
    RunInButton("put the keys of the rawClipboardData into gOut");
    EXPECT_EQ(FirstExecError(), "876");
    RunInButton("put \"x\" is among the keys of the rawDragData into gOut");
    // Asking for a single key is refused in the same way as asking for the whole list.
    EXPECT_EQ(FirstExecError(), "876");
    RyClipboardsFree();
}

TEST_F(ObjectDeletionTest, TheClipboardFunctionNamesTheKindOfWhatTheBoardHolds)
{
    // Before start-up there is no board to look at.
    EXPECT_EQ(RunInButton("put the clipboard & \"|\" & the result into gOut"),
              "|unable to access clipboard");
    ASSERT_TRUE(RyClipboardsCreate());
    AddButton(m_home->GetCards(), "Copied", "");
    struct Row
    {
        const char *name;
        const char *fill;
        const char *kind;
    };
    // The two rows with more than one kind on the board settle which one is named: objects come
    // before text, and a file list before the text it can be read as.
    const Row rows[] = {
        {"nothing", "", "empty"},
        {"objects", "copy button \"Copied\"", "objects"},
        {"objects before text", "copy button \"Copied\"\nset the fullClipboardData[\"text\"] to 1",
         "objects"},
        {"files before text", "set the clipboardData[\"files\"] to \"/a\"", "files"},
        {"text", "set the clipboardData to \"hi\"", "text"},
        {"html", "set the fullClipboardData[\"html\"] to \"<b>hi</b>\"", "text"},
        {"an image", "set the fullClipboardData[\"png\"] to \"PNG\"", "image"},
        {"private data", "set the clipboardData[\"private\"] to \"mine\"", "private"},
    };
    for (const Row &row : rows)
    {
        // Each row starts from an empty board, as several of them add to what is there and do not
        // replace it.
        RyMainClipboard->Clear();
        EXPECT_EQ(RunInButton(std::string(row.fill) + "\nput clipboard() into gOut"), row.kind)
            << row.name;
        EXPECT_EQ(FirstExecError(), "") << row.name;
    }
    RyClipboardsFree();
}

TEST_F(ObjectDeletionTest, TheClipboardDataIsSetAndReadByFamily)
{
    ASSERT_TRUE(RyClipboardsCreate());
    // The plain family replaces every format; the full family adds beside what is there.
    EXPECT_EQ(RunInButton("set the clipboardData[\"text\"] to \"hello\"\n"
                          "set the fullClipboardData[\"png\"] to \"PNG\"\n"
                          "put the clipboardData[\"text\"] & \"|\" & the clipboardData & \"|\" & "
                          "the fullClipboardData[\"png\"] & \"|\" & the keys of the "
                          "fullClipboardData into gOut"),
              "hello|hello|PNG|text\nimage\npng");
    EXPECT_EQ(FirstExecError(), "");
    // Setting the plain data as a whole clears the board first: the picture the full family added
    // above is gone, and only "text" is left.
    EXPECT_EQ(RunInButton("set the clipboardData to \"again\"\n"
                          "put the keys of the fullClipboardData into gOut"),
              "text");

    // A file list reads as text too; data of another kind is not available.
    EXPECT_EQ(RunInButton("set the clipboardData[\"files\"] to \"/a\" & return & \"/b\"\n"
                          "put the clipboardData[\"text\"] & \"|\" & the keys of the "
                          "clipboardData & \"|\" into gOut\n"
                          "put the clipboardData[\"image\"] & \"|\" & the result after gOut"),
              "/a\n/b|files\ntext||format not available");
    // Data the board cannot give in the plain family is reported through the result, and the
    // script goes on without an error.
    EXPECT_EQ(FirstExecError(), "");
    // Setting empty leaves the board empty.
    RunInButton("set the clipboardData to empty");
    EXPECT_TRUE(RyMainClipboard->IsEmpty());

    struct Row
    {
        const char *name;
        const char *body;
        const char *error;
    };
    // The rows share one lock, so their order counts. The first unlocks without having locked, and
    // the later 876 shows that the board is still unlocked after it. The row that fails at its
    // "get" does not reach its "unlock clipboard", and the last row locks once more, so two locks
    // are open after the loop.
    const Row rows[] = {
        {"unlocking without a lock", "unlock clipboard\nunlock clipboard", ""},
        {"the whole full family is not read", "get the fullClipboardData", "874"},
        {"a full key the board lacks", "get the fullClipboardData[\"gif\"]", "874"},
        {"unicode is no full key", "set the fullClipboardData[\"unicode\"] to \"x\"", "874"},
        {"raw data needs the lock", "get the rawClipboardData[\"x\"]", "876"},
        {"raw data found under the lock",
         "lock clipboard\nget the rawClipboardData[\"x\"]\nunlock clipboard", "874"},
        {"a raw type goes on the engine's own item",
         "lock clipboard\nset the rawClipboardData[\"x\"] to 1", ""},
    };
    for (const Row &row : rows)
    {
        RunInButton(row.body);
        EXPECT_EQ(FirstExecError(), row.error) << row.name;
    }
    // The row that stopped at an error and the raw set still hold their locks; unlocking both
    // publishes.
    EXPECT_TRUE(RyMainClipboard->IsLocked());
    EXPECT_EQ(RunInButton("put the keys of the rawClipboardData into gOut\n"
                          "unlock clipboard\nunlock the clipboard"),
              "x");
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_FALSE(RyMainClipboard->IsLocked());

    // An array whose second element fails leaves the board empty, whatever its order.
    RunInButton("set the clipboardData to \"old\"\n"
                "put \"a\" into tData[\"text\"]\nput \"b\" into tData[\"unicode\"]\n"
                "set the fullClipboardData to tData");
    EXPECT_EQ(FirstExecError(), "874");
    // "a" is a valid text and "unicode" is no key of the full family. The one bad element is
    // enough to drop the good one as well, and "old" is gone too.
    EXPECT_TRUE(RyMainClipboard->IsEmpty());
    RyClipboardsFree();
}

// Action and acceptance move together: refusing the drop makes the action "none", accepting it
// after that makes it "copy", and the action "none" refuses the drop again. The offset 3,4 is set
// while there is no drag image; it reads empty at first but is kept, and shows once the image is
// set.
TEST_F(ObjectDeletionTest, TheDragActionFollowsWhetherADropIsAccepted)
{
    ASSERT_TRUE(RyClipboardsCreate());
    struct Row
    {
        const char *body;
        const char *out;
    };
    // Each row goes on from the state the one before it left: "copy" in the second row is the
    // change from the "none" of the first.
    const Row rows[] = {
        {"set the dragAction to \"move\"\nset the acceptDrop to false", "none|false"},
        {"set the acceptDrop to true", "copy|true"},
        {"set the dragAction to \"link\"", "link|true"},
        {"set the dragAction to \"none\"", "none|false"},
    };
    for (const Row &row : rows)
    {
        EXPECT_EQ(RunInButton(std::string(row.body) +
                              "\nput the dragAction & \"|\" & the acceptDrop into gOut"),
                  row.out)
            << row.body;
        EXPECT_EQ(FirstExecError(), "") << row.body;
    }
    // The actions come back in the engine's own order, not in the order they were given.
    EXPECT_EQ(RunInButton("set the allowableDragActions to \"link,move\"\n"
                          "put the allowableDragActions into gOut"),
              "move,link");
    RunInButton("set the dragAction to \"drop\"");
    EXPECT_NE(FirstExecError(), "");
    // The offset reads only while there is a drag image.
    EXPECT_EQ(RunInButton("set the dragImageOffset to \"3,4\"\n"
                          "put the dragImageOffset & \"|\" into gOut\n"
                          "set the dragImage to 1005\n"
                          "put the dragImage & \"|\" & the dragImageOffset after gOut"),
              "|1005|3,4");
    RyClipboardsFree();
}

TEST_F(ObjectDeletionTest, TheClipboardDataConvertsTextAndKeepsRawTypesAsGiven)
{
    ASSERT_TRUE(RyClipboardsCreate());
    struct Row
    {
        const char *name;
        const char *body;
        const char *out;
        // A row with an error here is also expected to end with the board locked, because the
        // script stopped before its own unlock.
        const char *error;
    };
    // The length 4 in the first row is "hi" as two characters of two bytes each. In the row with
    // the exact name, the text already stands on the board under two raw types, and the new type
    // is added behind them; asking for it in other capitals finds nothing.
    const Row rows[] = {
        {"unicode is the text as UTF-16",
         "set the clipboardData to \"hi\"\nput the length of the clipboardData[\"unicode\"] "
         "into gOut",
         "4", ""},
        {"unicode sets the text from UTF-16",
         "set the clipboardData to \"hi\"\n"
         "set the clipboardData[\"unicode\"] to the clipboardData[\"unicode\"]\n"
         "put the clipboardData into gOut",
         "hi", ""},
        {"an empty board has no styled forms",
         "put the clipboardData[\"rtf\"] & \"|\" & the result into gOut", "|format not available",
         ""},
        {"html gives its text and RTF",
         "set the clipboardData[\"html\"] to \"<p>a <b>b</b></p>\"\nput the clipboardData & "
         "\"|\" & (the clipboardData[\"rtf\"] contains \"\\b \") into gOut",
         "a b|true", ""},
        {"RTF gives its HTML",
         "set the clipboardData[\"rtf\"] to \"{\\rtf1 one {\\b two}}\"\n"
         "put the clipboardData[\"html\"] into gOut",
         "<p>one <b>two</b></p>", ""},
        {"a styled-text array goes round",
         "set the clipboardData[\"html\"] to \"<p>x<i>y</i></p>\"\n"
         "put the clipboardData[\"styledText\"] into tStyled\n"
         "set the clipboardData[\"styledText\"] to tStyled\n"
         "put the clipboardData[\"html\"] into gOut",
         "<p>x<i>y</i></p>", ""},
        {"plain text is styled text too",
         "set the clipboardData to \"x\"\nput the clipboardData[\"html\"] into gOut", "<p>x</p>",
         ""},
        {"private data is the only kind",
         "set the clipboardData[\"private\"] to \"mine\"\nput the clipboard & \"|\" & "
         "(\"private\" is among the keys of the clipboardData) & \"|\" & "
         "the clipboardData[\"private\"] into gOut",
         "private|true|mine", ""},
        {"a raw type is kept under its exact name",
         "set the clipboardData to \"t\"\nlock clipboard\n"
         "set the rawClipboardData[\"application/x-test\"] to \"raw\"\n"
         "put the keys of the rawClipboardData & \"|\" & the rawClipboardData"
         "[\"application/x-test\"] & \"|\" & (\"Application/X-Test\" is among the keys of the "
         "rawClipboardData) into gOut\nunlock clipboard",
         "UTF8_STRING\nSTRING\napplication/x-test|raw|false", ""},
        {"a raw type the item lacks",
         "lock clipboard\nget the rawClipboardData[\"image/png\"]\nunlock clipboard", "", "874"},
        {"a whole raw array replaces the item",
         "put \"a\" into tRaw[\"one\"]\nput \"b\" into tRaw[\"two\"]\nlock clipboard\n"
         "set the rawClipboardData to tRaw\nput the keys of the rawClipboardData into gOut\n"
         "unlock clipboard",
         "one\ntwo", ""},
        {"html as such is held and read back",
         "set the fullClipboardData[\"html\"] to \"<b>x</b>\"\nput the fullClipboardData"
         "[\"html\"] & \"|\" & the keys of the fullClipboardData into gOut",
         "<b>x</b>|text\nrtftext\nhtmltext\nstyles\nstyledtext\nhtml", ""},
        {"an empty board", "set the clipboardData to empty\nput the clipboard into gOut", "empty",
         ""},
    };
    for (const Row &row : rows)
    {
        // gOut is emptied at the start of the body, so a row that stops at its error shows an
        // empty text and not the output of the row before.
        RunInButton(std::string("put empty into gOut\n") + row.body);
        EXPECT_EQ(Global("gOut"), row.out) << row.name;
        EXPECT_EQ(FirstExecError(), row.error) << row.name;
        // A row that stopped at its error still holds the script's lock.
        EXPECT_EQ(RyMainClipboard->IsLocked(), *row.error != 0) << row.name;
        // Lets go of the lock a failed row still holds; for the other rows it is an unlock without
        // a lock, which does no harm. Then the board is cleared, so that every row starts unlocked
        // and empty.
        RunInButton("unlock clipboard");
        RyMainClipboard->Clear();
    }
    RyClipboardsFree();
}

TEST_F(ObjectDeletionTest, RevertReadsTheStackAgainFromItsFile)
{
    RyStack *deck = MakeStack("Deck");
    AddCard(deck, "2");
    RunInButton(InFolder("save stack \"Deck\" as \"@/deck.ry\""));
    ASSERT_EQ(FirstExecError(), "");
    // This card is added after the save, so the file does not know it. If it is missing after the
    // revert, the stack was really read again.
    AddCard(deck, "Unsaved");
    RyObjectHandle *old = RyObjectHandle::Retain(deck->GetHandle());
    RunInButton("revert stack \"Deck\"");
    EXPECT_EQ(FirstExecError(), "");
    // The revert does not change the stack in place: the old object is gone and a new one has its
    // name. The pointer "deck" must not be used from here on, which is why the stack is looked up
    // again.
    EXPECT_FALSE(RyObjectHandle::IsValid(old));
    RyObjectHandle::Release(old);
    RyStack *reloaded = RyDispatcher->FindStackByName(RyOwned<RyName>(RyNAME("Deck")));
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(CardNames(reloaded), "1 2");
    // The new stack is still tied to the file it was read from, so it can be reverted a second
    // time below.
    EXPECT_EQ(Utf8(reloaded->GetFileName()), m_folder.PathOf("deck.ry"));

    // Without a stack the top stack is reverted, and its window opens again as it was.
    reloaded->SetRect({20, 30, 200, 100});
    reloaded->OpenWindow(kRyStackModeModeless);
    ASSERT_TRUE(RyOpenStacks->Add(reloaded));
    // The bare "revert" works on the top stack, so it is first made certain that opening the deck
    // made it that.
    ASSERT_EQ(RyObjectHandle::Get(RyTopStack), reloaded);
    RunInButton("revert");
    EXPECT_EQ(FirstExecError(), "");
    RyStack *again = RyDispatcher->FindStackByName(RyOwned<RyName>(RyNAME("Deck")));
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, reloaded);
    EXPECT_EQ(again->GetMode(), uint32_t(kRyStackModeModeless));
    // The rectangle was set after the save and is not in the file. That it comes back shows that
    // the revert carries the place of the old window over to the new stack.
    EXPECT_EQ(again->GetRect().x, 20);
    EXPECT_EQ(again->GetRect().height, 100);
    again->CloseWindow();

    // Nothing to read back from: the stack stays as it is.
    RyStack *fresh = MakeStack("Fresh");
    const CommandRow rows[] = {
        {"the first main stack", "revert stack \"Installer\"", "512"},
        {"a stack never saved", "revert stack \"Fresh\"", "512"},
        {"a card", "revert the owner of me", "888"},
    };
    for (const CommandRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        RunInButton(row.body);
        EXPECT_EQ(FirstExecError(), row.expected);
    }
    // Compared by address: the refused revert left the same stack object in place and did not put
    // another under its name.
    EXPECT_EQ(RyDispatcher->FindStackByName(RyOwned<RyName>(RyNAME("Fresh"))), fresh);
}

// The buttons are selected from the top down, so the order of the selection and the order of the
// layers differ. The group's child list shows that the layers decide: "Low" first, then "High".
TEST_F(ObjectDeletionTest, GroupingTheSelectionKeepsTheLayerOrderAndSelectsTheGroup)
{
    RyCard *card = m_home->GetCards();
    TestButton *low = AddButton(card, "Low", "");
    TestButton *high = AddButton(card, "High", "");
    m_home->OpenWindow(kRyStackModeTopLevel);
    // Selected top first; grouped bottom first.
    std::string id =
        RunInButton("select button \"High\" and button \"Low\"\ngroup\nput it into gOut");
    EXPECT_EQ(FirstExecError(), "");
    RyGroup *group = RyObjectAsGroup(low->GetOwner());
    // The cast gives null when the owner is no group, so the test stops here if the buttons are
    // still directly on the card.
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(high->GetOwner(), group);
    EXPECT_EQ(group->GetChildList(), low);
    EXPECT_EQ(group->GetChildList()->Next(), high);
    RyOwned<RyString> long_id;
    ASSERT_TRUE(group->FormatNameProperty(kRyPropertyLongId, 0, long_id.out()));
    // The command leaves the long id of the new group in "it", so a script can go on with the
    // group at once.
    EXPECT_EQ(id, Utf8(long_id));
    EXPECT_EQ(RySelection->Count(), 1u);
    EXPECT_EQ(RySelection->First(), group);
    // A selected card is not grouped, and "it" is emptied.
    RySelection->Clear(false);
    ASSERT_TRUE(RySelection->Add(card, false));
    EXPECT_EQ(RunInButton("put \"x\" into it\ngroup\nput it into gOut"), "");
    EXPECT_EQ(FirstExecError(), "");
    // The card holds Runner and the group; the two buttons inside the group do not count, and the
    // refused second "group" has added nothing.
    EXPECT_EQ(ControlCount(card), 2u);
    RySelection->Clear(false);
    m_home->CloseWindow();
}

} // namespace
