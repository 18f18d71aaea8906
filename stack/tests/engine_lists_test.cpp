// The engine's object lists: the order of open stacks with floating and modal windows, the top
// stack, modal blocking, the card history's ring and its limit, undo and the selection's rules.
#include <memory>
#include <string>
#include <vector>

#include "objects/engine/predefined_names.h"
#include "platform/interface/screen_context.h"
#include "stack/core/engine_lists.h"
#include "stack/core/lock_state.h"
#include "stack_test_support.h"

namespace
{

// Fixture for tests that build their own list of open stacks beside the inherited `stack` and
// `card`. `stacks` owns what Open makes and TearDown deletes it, so a test that deletes one of
// these stacks itself must first take it out of the vector.
class EngineListsTest : public StackFixture
{
  protected:
    std::vector<RyStack *> stacks;
    std::unique_ptr<RyStackList> open = std::make_unique<RyStackList>(true);

    void SetUp() override
    {
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        StackFixture::SetUp();
    }
    void TearDown() override
    {
        // The list is destroyed while the stacks in it still exist; the stacks follow, and the
        // predefined names go last, in the reverse of SetUp.
        open.reset();
        for (RyStack *each : stacks)
            delete each;
        // Both settings are global and outlive a test that changes them, so they are put back here
        // for the next one.
        RyRaisePalettes = true;
        RyLockRecent = false;
        StackFixture::TearDown();
        RyPredefinedNamesFinalize();
    }
    // A stack with one card, shown in the mode and added to the open stacks.
    RyStack *Open(const char *name, RyStackWindowMode mode)
    {
        // The window is opened before the stack is added, so its mode is already set when the list
        // picks a place for it. The stack enters `stacks` first, so it is freed even when Add
        // fails. The check is an EXPECT because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        RyStack *made = new RyStack;
        made->SetOwner(&root);
        made->SetName(MakeName(name));
        RyCard *first = new RyCard;
        first->SetId(made->NextObjectId());
        made->AddCard(first);
        made->OpenWindow(mode);
        stacks.push_back(made);
        EXPECT_TRUE(open->Add(made));
        return made;
    }
    // The names from the head of the list to its tail, separated by spaces. The loop relies on At
    // giving null for the index just past the last stack.
    std::string Order()
    {
        std::string order;
        for (uint32_t i = 0; RyStack *listed = open->At(i); i++)
            order += (i > 0 ? " " : "") + Text(RyNameGetString(listed->GetName()));
        return order;
    }
    // Reads the global handle the list keeps up to date, not the list itself; a handle without an
    // object reads as "none".
    static std::string Top()
    {
        RyObject *top = RyObjectHandle::Get(RyTopStack);
        return top != nullptr ? Text(RyNameGetString(top->GetName())) : "none";
    }
};

TEST_F(EngineListsTest, FloatingWindowsAndTheTopStack)
{
    struct Row
    {
        const char *name;
        bool raise_palettes;
        const char *order;
    };
    // The first row step by step: doc1, then "palette doc1"; doc2 goes in under the palette,
    // giving "palette doc2 doc1", and the modal dialog goes in front of them all. In the second
    // row doc2 goes to the head, giving "doc2 palette doc1", before the dialog goes in front.
    const Row rows[] = {
        {"a palette floats above a later document", true, "dialog palette doc2 doc1"},
        {"without raisePalettes it sinks below it", false, "dialog doc2 palette doc1"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyRaisePalettes = row.raise_palettes;
        open = std::make_unique<RyStackList>(true);
        Open("doc1", kRyStackModeEditable);
        Open("palette", kRyStackModePalette);
        Open("doc2", kRyStackModeEditable);
        Open("dialog", kRyStackModeModal);
        EXPECT_EQ(Order(), row.order);
        // The lowest mode that is shown wins, in list order.
        EXPECT_EQ(Top(), "doc2");
    }
}

TEST_F(EngineListsTest, TheTopStackSkipsHiddenAndDeadStacks)
{
    RyStack *modal = Open("modal", kRyStackModeModal);
    RyStack *doc = Open("doc", kRyStackModeTopLevel);
    EXPECT_EQ(Top(), "doc");
    // With the document hidden, the modal stack is the one left to be top. Once that is removed
    // too, the list still holds the hidden document, yet there is no top stack.
    doc->SetFlag(false, kRyObjectFlagVisible);
    open->BringToTop(modal);
    EXPECT_EQ(Top(), "modal");
    open->Remove(modal);
    EXPECT_TRUE(open->GetChanged());
    EXPECT_EQ(Top(), "none");
    // The document was opened second, so it is at index 1. It leaves the vector before the delete,
    // or TearDown would delete it again. The list is not told of the deletion and must still
    // report itself empty.
    stacks.erase(stacks.begin() + 1);
    delete doc;
    EXPECT_TRUE(open->IsEmpty());
}

TEST_F(EngineListsTest, AModalStackBlocksTheStacksAfterIt)
{
    RyStack *doc = Open("doc", kRyStackModeTopLevel);
    RyStack *palette = Open("palette", kRyStackModePalette);
    RyStack *modal = Open("modal", kRyStackModeModal);
    ASSERT_EQ(Order(), "modal palette doc");
    open->UpdateModalBlocking(nullptr, false);
    EXPECT_EQ(modal->GetState() & kRyStackStateBlocked, 0u);
    EXPECT_NE(palette->GetState() & kRyStackStateBlocked, 0u);
    // The dialog is at the head, so both stacks behind it are blocked while it stays free itself.
    EXPECT_NE(doc->GetState() & kRyStackStateBlocked, 0u);
    // Hiding the dialog frees the rest.
    open->UpdateModalBlocking(modal, true);
    EXPECT_EQ(palette->GetState() & kRyStackStateBlocked, 0u);
    EXPECT_EQ(doc->GetState() & kRyStackStateBlocked, 0u);
}

TEST_F(EngineListsTest, ActivatingADocumentRaisesThePalettesInTheirOrder)
{
    // With the setting off the palettes do not float, so the document opened last lands ahead of
    // them and there is something to raise.
    RyRaisePalettes = false;
    Open("tools", kRyStackModePalette);
    Open("colors", kRyStackModePalette);
    RyStack *doc = Open("doc", kRyStackModeTopLevel);
    ASSERT_EQ(Order(), "doc colors tools");
    RyRaisePalettes = true;
    // The palettes move ahead of the document but keep their own order, colors before tools. The
    // stack returned is the raised one nearest the document, not the new head.
    RyStack *first = open->RaisePalettes(doc);
    EXPECT_EQ(Order(), "colors tools doc");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Text(RyNameGetString(first->GetName())), "tools");
}

// Adds 39 cards to the fixture's own, so `cards` holds 40 in creation order, more than the 32 a
// trimmed history keeps.
class CardHistoryTest : public EngineListsTest
{
  protected:
    std::vector<RyCard *> cards;

    void SetUp() override
    {
        EngineListsTest::SetUp();
        cards.push_back(card);
        for (int i = 1; i < 40; i++)
        {
            RyCard *made = new RyCard;
            made->SetId(stack->NextObjectId());
            stack->AddCard(made);
            cards.push_back(made);
        }
    }
    static uint32_t IndexOf(const std::vector<RyCard *> &all, RyCard *card)
    {
        for (uint32_t i = 0; i < all.size(); i++)
            if (all[i] == card) return i;
        // Larger than any index in use, so a card that is not found fails the comparison.
        return 999;
    }
};

TEST_F(CardHistoryTest, KeepsTheNewest32AndWrapsAround)
{
    RyCardHistory history;
    for (RyCard *each : cards)
        ASSERT_TRUE(history.Add(each));
    // After 40 additions the history holds one entry over its limit until Trim drops it. What
    // stays is cards 8 to 39: offset 0 is card 39 and offset -31 is card 39 - 31 = 8.
    EXPECT_EQ(history.Count(), 33);
    history.Trim();
    EXPECT_EQ(history.Count(), 32);
    EXPECT_EQ(IndexOf(cards, history.CardAt(0)), 39u);
    EXPECT_EQ(IndexOf(cards, history.CardAt(-31)), 8u);
    // One step past the oldest is the newest.
    EXPECT_EQ(IndexOf(cards, history.CardAt(-32)), 39u);
    history.GoRelative(-1);
    EXPECT_EQ(stack->GetCurrentCard(), cards[38]);
    EXPECT_EQ(RyObjectHandle::Get(RyDefaultStack), stack);
    // Visiting the current card again adds nothing; neither does anything under lockRecent.
    ASSERT_TRUE(history.Add(cards[38]));
    RyLockRecent = true;
    ASSERT_TRUE(history.Add(cards[0]));
    EXPECT_EQ(history.Count(), 32);
}

TEST_F(CardHistoryTest, DeadCardsLeaveAndPushedCardsPop)
{
    RyCardHistory history;
    ASSERT_TRUE(history.Add(cards[1]));
    ASSERT_TRUE(history.Add(cards[2]));
    // The history is not told that the card is gone; Trim drops the dead entry, and card 1 becomes
    // the current one.
    stack->RemoveCard(cards[2]);
    delete cards[2];
    history.Trim();
    EXPECT_EQ(history.Count(), 1);
    EXPECT_EQ(history.CardAt(0), cards[1]);

    RyCardHistory pushed;
    // Popping with nothing left gives the home stack's current card, so the second Pop below needs
    // a home stack.
    RyObjectHandle::AssignFromObject(RyHomeStack, stack);
    ASSERT_TRUE(pushed.Push(cards[3]));
    EXPECT_EQ(pushed.Pop(), cards[3]);
    EXPECT_EQ(pushed.Pop(), stack->GetCurrentCard());
}

TEST_F(CardHistoryTest, ListsTheCardsFromTheCurrentOneOnOfTheStackAsked)
{
    RyCardHistory history;
    ASSERT_TRUE(cards[1]->SetNameFromCString("one"));
    ASSERT_TRUE(cards[2]->SetNameFromCString("two"));
    ASSERT_TRUE(history.Add(cards[1]));
    ASSERT_TRUE(history.Add(cards[2]));
    RyStringRef text = nullptr;
    ASSERT_TRUE(history.GetList(nullptr, kRyPropertyShortName, text));
    EXPECT_EQ(Text(text), "two\none");
    RyValueRelease(text);
    ASSERT_TRUE(history.GetList(stack, kRyPropertyName, text));
    std::string ids = Text(text);
    RyValueRelease(text);
    // Long ids name each card by its number and its stack.
    EXPECT_EQ(ids.rfind("card id ", 0), 0u) << ids;
    EXPECT_NE(ids.find('\n'), std::string::npos);
    EXPECT_NE(ids.find("of stack"), std::string::npos) << ids;
    // Another stack's cards are not listed.
    RyStack other;
    ASSERT_TRUE(history.GetList(&other, kRyPropertyShortName, text));
    EXPECT_EQ(Text(text), "");
    RyValueRelease(text);
}

TEST_F(EngineListsTest, UndoTwiceMovesBackAndForth)
{
    TestControl *a = Add();
    TestControl *b = Add();
    a->SetRect({10, 10, 5, 5});
    b->SetRect({20, 20, 5, 5});
    RyUndoList undo;
    // The objects have already moved by the offsets recorded.
    EXPECT_NE(undo.Add(a, {kRyUndoMove, 3, 4, 0}), uint32_t(kRyExecStatusError));
    EXPECT_NE(undo.Add(b, {kRyUndoMove, -2, 1, 0}), uint32_t(kRyExecStatusError));
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(a->GetRect().x, 7);
    EXPECT_EQ(a->GetRect().y, 6);
    EXPECT_EQ(b->GetRect().x, 22);
    EXPECT_EQ(undo.FirstObject(), b);
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(a->GetRect().x, 10);
    EXPECT_EQ(b->GetRect().y, 20);
    EXPECT_EQ(undo.FirstObject(), a);
    undo.FreeAll();
    EXPECT_FALSE(undo.Undo());
}

TEST_F(EngineListsTest, TheSelectionStaysWithinOneKindAndOneStack)
{
    TestControl *a = Add();
    TestControl *b = Add();
    RySelectionList selection;
    ASSERT_TRUE(selection.Add(a, false));
    ASSERT_TRUE(selection.Add(b, false));
    EXPECT_EQ(selection.Count(), 2u);
    EXPECT_NE(a->GetState() & kRyObjectStateSelected, 0u);
    // A card is selected alone.
    ASSERT_TRUE(selection.Add(card, false));
    EXPECT_EQ(selection.Count(), 1u);
    EXPECT_EQ(a->GetState() & kRyObjectStateSelected, 0u);
    // A control of another stack clears the selection too.
    ASSERT_TRUE(selection.Add(a, false));
    RyStack *other = Open("other", kRyStackModeTopLevel);
    TestControl *elsewhere = new TestControl;
    elsewhere->SetId(other->NextObjectId());
    other->GetCurrentCard()->AttachControl(elsewhere, nullptr);
    // Drops earlier messages, so the comparison below sees just those of the next Add, which must
    // be a single one although it both clears the old selection and selects anew.
    MessageLog().clear();
    ASSERT_TRUE(selection.Add(elsewhere, true));
    EXPECT_EQ(selection.Count(), 1u);
    EXPECT_EQ(selection.First(), elsewhere);
    EXPECT_EQ(MessageLog(), std::vector<std::string>{"selectedObjectChanged"});
    // While locked, Clear leaves the selection as it is.
    selection.SetLocked(true);
    selection.Clear(false);
    EXPECT_EQ(selection.Count(), 1u);
    selection.SetLocked(false);
    selection.Remove(elsewhere, false);
    EXPECT_EQ(selection.First(), nullptr);
}

TEST_F(EngineListsTest, TheNamesOfTheOpenStacksLeaveMenusOut)
{
    Open("Doc", kRyStackModeTopLevel);
    RyStack *menu = Open("Menu", kRyStackModeTopLevel);
    // The stack becomes a menu after it was listed, so GetNames has to test for menus when it is
    // called.
    menu->SetMenu(true);
    Open("Tools", kRyStackModePalette);
    const struct
    {
        uint32_t property;
        const char *names;
    } rows[] = {
        {kRyPropertyName, "stack \"Tools\"\nstack \"Doc\""},
        {kRyPropertyShortName, "Tools\nDoc"},
    };
    for (const auto &row : rows)
    {
        RyOwned<RyString> names;
        ASSERT_TRUE(open->GetNames(row.property, names.out()));
        EXPECT_EQ(Text(names), row.names);
    }
    std::unique_ptr<RyStackList> none = std::make_unique<RyStackList>(false);
    RyOwned<RyString> empty;
    ASSERT_TRUE(none->GetNames(kRyPropertyShortName, empty.out()));
    EXPECT_EQ(Text(empty), "");
}

TEST_F(EngineListsTest, RestartingIdleQueuesOneIdleForEachStackAndItsCard)
{
    RyScreenContext &screen = RyScreenContextGet();
    // The screen context is shared, so messages left from before would spoil the counts.
    screen.ClearTimedMessages();
    Open("One", kRyStackModeTopLevel);
    Open("Two", kRyStackModeTopLevel);
    open->RestartIdle();
    // Two open stacks, with one message for the stack and one for its card: 2 * 2 = 4.
    EXPECT_EQ(screen.PendingMessageCount(), 4u);
    // Again: the pending ones are replaced, not added to.
    open->RestartIdle();
    EXPECT_EQ(screen.PendingMessageCount(), 4u);
    // The pending messages go before TearDown deletes the stacks and cards they were queued for.
    screen.ClearTimedMessages();
}

} // namespace
