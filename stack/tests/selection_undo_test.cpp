// Deleting the selection and undoing it: the deleted controls are kept aside by the undo list
// until it lets them go, an undo puts each back at the layer it had and selects it, and the next
// undo deletes them again. A move is undone unless the control's location is locked. The card
// list follows an order given by sorting.
#include <string>
#include <vector>

#include "objects/engine/predefined_names.h"
#include "platform/interface/screen_context.h"
#include "stack/core/engine_lists.h"
#include "stack_test_support.h"

namespace
{

class SelectionUndoTest : public StackFixture
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        StackFixture::SetUp();
        ASSERT_TRUE(RyEngineListsCreate());
        RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
        // Layers are set on open cards only.
        stack->OpenWindow(kRyStackModeTopLevel);
    }
    void TearDown() override
    {
        RyEngineListsFree();
        // An undone deletion queues "selectedObjectChanged", which no wait delivers here.
        RyScreenContextGet().ClearTimedMessages();
        StackFixture::TearDown();
        RyPredefinedNamesFinalize();
    }
    // The ids of the card's controls, bottom first.
    std::string Layers() const
    {
        std::string ids;
        RyCardControlRef *head = card->GetControls();
        RyCardControlRef *entry = head;
        if (entry != nullptr) do
            {
                ids += (ids.empty() ? "" : " ") + std::to_string(entry->GetId());
                entry = entry->GetNext();
            } while (entry != head);
        return ids;
    }
    static bool InStackList(RyStack *owner, RyControl *control)
    {
        RyControl *walk = owner->GetControls();
        if (walk != nullptr) do
            {
                if (walk == control) return true;
                walk = static_cast<RyControl *>(walk->Next());
            } while (walk != owner->GetControls());
        return false;
    }
};

TEST_F(SelectionUndoTest, UndoPutsDeletedControlsBackAtTheirLayersAndRedoDeletesThemAgain)
{
    TestControl *a = Add();
    TestControl *b = Add();
    TestControl *c = Add();
    std::string before = Layers();
    ASSERT_TRUE(RySelection->Add(b, false));
    MessageLog().clear();
    ASSERT_TRUE(RySelection->Delete());
    EXPECT_EQ(Layers(), std::to_string(a->GetId()) + " " + std::to_string(c->GetId()));
    EXPECT_FALSE(InStackList(stack, b));
    EXPECT_EQ(b->GetHandle(), nullptr);
    EXPECT_EQ(RySelection->Count(), 0u);
    const RyUndoRecord *record = RyUndo->FirstRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->kind, uint32_t(kRyUndoDelete));
    EXPECT_EQ(record->layer, 2u);
    EXPECT_EQ(RyUndo->FirstObject(), b);
    EXPECT_EQ(MessageLog(), (std::vector<std::string>{"deleteButton", "root undoChanged",
                                                      "root selectedObjectChanged"}));

    ASSERT_TRUE(RyUndo->Undo());
    EXPECT_EQ(Layers(), before);
    EXPECT_TRUE(InStackList(stack, b));
    ASSERT_NE(b->GetHandle(), nullptr);
    EXPECT_EQ(RySelection->First(), b);
    EXPECT_EQ(RyUndo->FirstRecord()->kind, uint32_t(kRyUndoRedoDelete));

    // Undoing again deletes it again; the list still holds it for the next undo.
    ASSERT_TRUE(RyUndo->Undo());
    EXPECT_FALSE(InStackList(stack, b));
    EXPECT_EQ(RyUndo->FirstObject(), b);
    ASSERT_TRUE(RyUndo->Undo());
    EXPECT_EQ(Layers(), before);
}

TEST_F(SelectionUndoTest, AKeptControlIsDestroyedWhenTheUndoListLetsItGo)
{
    TestControl *a = Add(kRyTypeGroup);
    ASSERT_TRUE(RySelection->Add(a, false));
    ASSERT_TRUE(RySelection->Delete());
    // Only the list holds it: freeing the list queues it in its pool, and draining destroys it
    // (the sanitizer sees a leak or a second free otherwise).
    RyUndo->FreeAll();
    EXPECT_NE(RyDeletionPoolGetCurrent()->objects, nullptr);
    RyDeletionPoolDrainCurrent();
    EXPECT_EQ(RyDeletionPoolGetCurrent()->objects, nullptr);
    EXPECT_FALSE(RyUndo->Undo());
}

TEST_F(SelectionUndoTest, AKeptControlDestroyedElsewhereLeavesItsRecordWithoutASecondDelete)
{
    TestControl *a = Add();
    ASSERT_TRUE(RySelection->Add(a, false));
    ASSERT_TRUE(RySelection->Delete());
    delete a;
    EXPECT_EQ(RyUndo->FirstRecord(), nullptr);
    EXPECT_EQ(RyDeletionPoolGetCurrent()->objects, nullptr);
}

TEST_F(SelectionUndoTest, ARefusingObjectLeavesTheWholeSelection)
{
    TestControl *a = Add();
    TestControl *b = Add();
    ASSERT_TRUE(RySelection->Add(a, false));
    ASSERT_TRUE(RySelection->Add(b, false));
    (void)RyUndo->Add(a, {kRyUndoMove, 1, 1, 0});
    b->SetOwner(nullptr);
    EXPECT_FALSE(RySelection->Delete());
    EXPECT_EQ(RySelection->Count(), 2u);
    // The earlier record is kept, since nothing was deleted.
    ASSERT_NE(RyUndo->FirstRecord(), nullptr);
    EXPECT_EQ(RyUndo->FirstRecord()->kind, uint32_t(kRyUndoMove));
    b->SetOwner(card);
    RySelection->Clear(false);
    EXPECT_FALSE(RySelection->Delete());
}

TEST_F(SelectionUndoTest, DeletingACardFreesTheUndoList)
{
    RyCard *second = new RyCard;
    second->SetId(stack->NextObjectId());
    stack->AddCard(second);
    TestControl *a = Add();
    ASSERT_TRUE(RySelection->Add(a, false));
    ASSERT_TRUE(RySelection->Delete());
    ASSERT_TRUE(second->Delete(true));
    second->ScheduleDeletion(false);
    EXPECT_EQ(RyUndo->FirstRecord(), nullptr);
    RyDeletionPoolDrainCurrent();
}

TEST_F(SelectionUndoTest, AControlWithItsLocationLockedStaysWhereItIs)
{
    TestControl *locked = Add();
    TestControl *free = Add();
    locked->SetRect({10, 10, 5, 5});
    free->SetRect({10, 10, 5, 5});
    locked->SetFlags(locked->GetFlags() | 0x8000000);
    (void)RyUndo->Add(locked, {kRyUndoMove, 3, 4, 0});
    (void)RyUndo->Add(free, {kRyUndoMove, 3, 4, 0});
    ASSERT_TRUE(RyUndo->Undo());
    EXPECT_EQ(locked->GetRect().x, 10);
    EXPECT_EQ(free->GetRect().x, 7);
    EXPECT_EQ(free->GetRect().y, 6);
}

TEST_F(SelectionUndoTest, AResizeIsUndoneAndRedoneEvenWithTheLocationLocked)
{
    TestControl *control = Add();
    control->SetRect({40, 30, 60, 20});
    control->SetFlags(control->GetFlags() | 0x8000000);
    (void)RyUndo->Add(control, {kRyUndoSize, 0, 0, 0, {10, 10, 5, 5}});
    ASSERT_TRUE(RyUndo->Undo());
    const RyRectangle &back = control->GetRect();
    EXPECT_EQ(std::vector<int>({back.x, back.y, back.width, back.height}),
              std::vector<int>({10, 10, 5, 5}));
    ASSERT_TRUE(RyUndo->Undo());
    const RyRectangle &again = control->GetRect();
    EXPECT_EQ(std::vector<int>({again.x, again.y, again.width, again.height}),
              std::vector<int>({40, 30, 60, 20}));
}

TEST_F(SelectionUndoTest, DeletingTheShownCardShowsTheNextOne)
{
    stack->CloseWindow();
    RyCard *second = new RyCard;
    second->SetId(stack->NextObjectId());
    stack->AddCard(second);
    stack->SetCurrentCard(card);
    stack->OpenWindow(kRyStackModeTopLevel);
    ASSERT_TRUE(RyRecentCards->Add(card));
    ASSERT_TRUE(card->Delete(true));
    EXPECT_EQ(stack->GetCurrentCard(), second);
    EXPECT_GT(second->GetOpenCount(), 0u);
    EXPECT_EQ(card->GetOpenCount(), 0u);
    // The deleted card leaves the recent cards; the one shown in its place is a visit.
    EXPECT_EQ(RyRecentCards->Count(), 1u);
    EXPECT_EQ(RyRecentCards->CardAt(0), second);
    card->ScheduleDeletion(false);
    card = second;
    // The last card leaves a fresh one with an id of its own, shown in its place.
    ASSERT_TRUE(second->Delete(true));
    second->ScheduleDeletion(false);
    RyCard *fresh = stack->GetCurrentCard();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, second);
    EXPECT_NE(fresh->GetId(), 0u);
    EXPECT_GT(fresh->GetOpenCount(), 0u);
    card = fresh;
    RyDeletionPoolDrainCurrent();
}

TEST_F(SelectionUndoTest, ReorderingCardsKeepsEveryCardAndTheCurrentOne)
{
    RyCard *second = new RyCard;
    second->SetId(stack->NextObjectId());
    stack->AddCard(second);
    RyCard *third = new RyCard;
    third->SetId(stack->NextObjectId());
    stack->AddCard(third);
    RyCard *order[] = {third, card};
    stack->ReorderCards(order, 2);
    // A card left out of the order follows the ordered ones.
    EXPECT_EQ(stack->GetCards(), third);
    EXPECT_EQ(third->Next(), card);
    EXPECT_EQ(card->Next(), second);
    EXPECT_EQ(second->Next(), third);
    EXPECT_EQ(stack->GetCurrentCard(), third);
}

} // namespace
