// The card's control list: relayering by layer number, moving, the focus and mouse pointers,
// the lookups by number, ordinal, id and name, deletion, copies and pastes.
#include <string>
#include <vector>

#include "objects/object/visitor.h"
#include "stack_test_support.h"

namespace
{

// Works on one card with four plain buttons and checks its control list after moves, lookups,
// deletion, copying and pasting. The buttons are kept in a vector in the order they were added, so
// a test names them by index and Order turns the card's list back into those indexes. Some tests
// change the card step by step, so each row starts from where the one before it ended. Opening
// matters: a closed card refuses to relayer.
class CardTest : public StackFixture
{
  protected:
    std::vector<TestControl *> controls;

    void SetUp() override
    {
        StackFixture::SetUp();
        for (int i = 0; i < 4; i++)
            controls.push_back(Add());
        // Adding the controls may log messages; the log is emptied so that a test sees only those
        // it causes itself.
        MessageLog().clear();
    }
    // The ids in layer order, bottom first, as indexes into the four controls ("0123").
    std::string Order()
    {
        std::string order;
        RyCardControlRef *entry = card->GetControls();
        if (entry == nullptr) return order;
        do
        {
            // Entries are matched by id, so the controls themselves are not asked for. An entry
            // that is none of the four adds nothing to the text.
            for (size_t i = 0; i < controls.size(); i++)
                if (controls[i]->GetId() == entry->GetId()) order += char('0' + i);
            entry = entry->GetNext();
        } while (entry != card->GetControls());
        return order;
    }
};

TEST_F(CardTest, RelayeringWithoutGroups)
{
    stack->OpenWindow(kRyStackModeTopLevel);
    struct Row
    {
        const char *name;
        size_t moved;
        uint16_t layer;
        const char *order;
    };
    // The rows build on each other, starting from "0123". Control 3 to layer 1 gives "3012",
    // control 2 to layer 0 gives "2301", and back to the top gives "3012". Control 3 to layer 2
    // then lands above 0, giving "0312", and control 0 to layer 4 gives "3120". Changing or
    // reordering a row changes what every later one must expect.
    const Row rows[] = {
        {"layer 1 is the bottom", 3, 1, "3012"},
        {"layer 0 is the bottom too", 2, 0, "2301"},
        {"above the count is the top", 2, 9, "3012"},
        {"the layer asked for", 3, 2, "0312"},
        {"the top layer", 0, 4, "3120"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // A move takes the control out of the list and puts it back, but it must not count as
        // another open or a close, nor change the owner.
        uint32_t open = controls[row.moved]->GetOpenCount();
        ASSERT_TRUE(card->SetControlLayer(controls[row.moved], row.layer));
        EXPECT_EQ(Order(), row.order);
        EXPECT_EQ(controls[row.moved]->GetOwner(), card);
        EXPECT_EQ(controls[row.moved]->GetOpenCount(), open);
        uint16_t layer;
        // Given a control, the count answers its layer, and looking that layer up must lead back
        // to the same control.
        card->CountControls(kRyTypeAnyControl, 0, controls[row.moved], layer, false);
        EXPECT_EQ(card->FindControlByLayer(layer), controls[row.moved]);
    }
}

TEST_F(CardTest, RelayeringRefusesWithNothingChanged)
{
    RyCard *other = new RyCard;
    other->SetId(stack->NextObjectId());
    stack->AddCard(other);
    TestControl *elsewhere = Add(kRyTypeButton, other);
    struct Row
    {
        const char *name;
        bool open;
        TestControl *control;
    };
    const Row rows[] = {
        {"a closed card", false, controls[0]},
        {"another card's control", true, elsewhere},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // The second row opens the card so that the refusal can only come from the control
        // belonging to another card.
        if (row.open) card->Open();
        EXPECT_FALSE(card->SetControlLayer(row.control, 1));
        EXPECT_EQ(Order(), "0123");
        if (row.open) card->Close();
    }
}

TEST_F(CardTest, MovingBelowTheControlAlreadyAboveTellsTheLayersNothing)
{
    uint32_t added = card->GetLayerAddedCount(), removed = card->GetLayerRemovedCount();
    // The second argument is the control to end up below, and null means the top. Each of these
    // three calls asks for the place the control already has: 1 below 2, 3 on top, and 2 below
    // itself. The layer counts must not move.
    card->MoveControl(controls[1], controls[2]);
    card->MoveControl(controls[3], nullptr);
    card->MoveControl(controls[2], controls[2]);
    EXPECT_EQ(Order(), "0123");
    EXPECT_EQ(card->GetLayerAddedCount(), added);
    EXPECT_EQ(card->GetLayerRemovedCount(), removed);
    // A real move counts as one layer removed and one added, not as a new kind of change.
    card->MoveControl(controls[3], controls[0]);
    EXPECT_EQ(Order(), "3012");
    EXPECT_EQ(card->GetLayerAddedCount(), added + 1);
    EXPECT_EQ(card->GetLayerRemovedCount(), removed + 1);
}

TEST_F(CardTest, FocusAndMouseFollowAMovedControl)
{
    stack->OpenWindow(kRyStackModeTopLevel);
    card->SetFocusedControl(controls[1]);
    card->SetMouseControl(controls[1], true);
    // Moving control 1 to the top takes it out of the list for a moment. Focus, mouse control and
    // the held state must survive that, unlike a plain detach.
    ASSERT_TRUE(card->SetControlLayer(controls[1], 4));
    EXPECT_EQ(Order(), "0231");
    EXPECT_EQ(card->GetFocusedControl(), controls[1]);
    EXPECT_EQ(card->GetMouseControl(), controls[1]);
    EXPECT_TRUE(card->IsMouseHeld());
    // Detaching clears them, and the mouse hold with them.
    card->DetachControl(controls[1]);
    EXPECT_EQ(card->GetFocusedControl(), nullptr);
    EXPECT_EQ(card->GetMouseControl(), nullptr);
    EXPECT_FALSE(card->IsMouseHeld());
    // The control goes back on the card, since detaching left it without a place there.
    card->AttachControl(controls[1], nullptr);
}

TEST_F(CardTest, Lookups)
{
    controls[2]->SetAltId(7);
    controls[1]->SetName(MakeName("OK"));
    struct Row
    {
        const char *name;
        uint32_t ordinal;
        const char *value;
        int expected;
    };
    // An expected index of -1 means nothing is found. The middle of four is index 2, the third
    // control. The text " 2.5 " has its spaces ignored and rounds to 3, which is index 2 as well.
    // The name "ok" finds "OK", so case does not count. Text that is no number fails as an id but
    // is tried as a name in an expression.
    const Row rows[] = {
        {"first", kRyOrdinalFirst, "", 0},
        {"third", kRyOrdinalFirst + 2, "", 2},
        {"last", kRyOrdinalLast, "", 3},
        {"middle of four is the third", kRyOrdinalMiddle, "", 2},
        {"tenth of four", kRyOrdinalTenth, "", -1},
        {"next is for cards", kRyOrdinalNext, "", -1},
        {"by id", kRyOrdinalById, "1004", 1},
        {"by alternate id", kRyOrdinalById, "7", 2},
        {"an id that is no number", kRyOrdinalById, "x", -1},
        {"by name", kRyOrdinalByExpression, "ok", 1},
        {"by typed name", kRyOrdinalByExpression, "button \"OK\"", 1},
        {"by number", kRyOrdinalByExpression, "4", 3},
        {"a rounded number", kRyOrdinalByExpression, " 2.5 ", 2},
        {"number 0 is none", kRyOrdinalByExpression, "0", -1},
        {"-1 asks for control 65535", kRyOrdinalByExpression, "-1", -1},
        {"an unknown name", kRyOrdinalByExpression, "Cancel", -1},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyControl *found = card->FindControl(row.ordinal, MakeString(row.value), kRyTypeButton, 0);
        EXPECT_EQ(found, row.expected < 0 ? nullptr : controls[size_t(row.expected)]);
    }
    EXPECT_EQ(card->FindControlByNumber(1, kRyTypeCard, 0), nullptr);
    EXPECT_EQ(card->FindControlByNumber(1, kRyTypeField, 0), nullptr);
    EXPECT_EQ(card->FindControlByLayer(0), nullptr);
    // Cut to 16 bits, 65536 would be 0; like layer 0, it must find nothing.
    EXPECT_EQ(card->FindControlByLayer(65536), nullptr);
}

TEST_F(CardTest, AClosedCardHoldsNoHandleAfterALookup)
{
    // Three kinds of access are tried first, by id, by number and by counting, since any of them
    // could leave a handle behind in an entry.
    ASSERT_EQ(card->FindControlById(controls[2]->GetId(), kRyTypeAnyControl, 0), controls[2]);
    ASSERT_NE(card->FindControlByNumber(2, kRyTypeButton, 0), nullptr);
    uint16_t count;
    card->CountControls(kRyTypeButton, 0, nullptr, count, false);
    EXPECT_EQ(count, 4u);
    // The loop has no condition of its own; it leaves when it is back at the first entry. It needs
    // at least one control on the card, which the fixture provides.
    for (RyCardControlRef *entry = card->GetControls(), *first = entry;;)
    {
        EXPECT_FALSE(entry->HasCache());
        entry = entry->GetNext();
        if (entry == first) break;
    }
}

TEST_F(CardTest, HyperCardAddressingLooksForFieldsInBackgrounds)
{
    TestControl *field = Add(kRyTypeField);
    EXPECT_EQ(card->FindControlByNumber(1, kRyTypeField, 0), field);
    stack->SetHyperCardAddressing(true);
    // No background group holds it, so card field 1 is the only way to it.
    EXPECT_EQ(card->FindControlByNumber(1, kRyTypeField, 0), nullptr);
    EXPECT_EQ(card->FindControlByNumber(1, kRyTypeField, kRyTypeCard), field);
    // The field was added after the four buttons, so it is control 5. Lookups of any control are
    // not narrowed to the backgrounds and still find it.
    EXPECT_EQ(card->FindControlByNumber(5, kRyTypeAnyControl, 0), field);
}

TEST_F(CardTest, DeletingTheOnlyCardLeavesAFreshOne)
{
    ASSERT_TRUE(card->Delete(false));
    // The card has no handler of its own, so its messages reach the root.
    EXPECT_EQ(MessageLog(), (std::vector<std::string>{"root closeCard", "root deleteCard"}));
    RyCard *fresh = stack->GetCards();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, card);
    EXPECT_EQ(stack->GetCurrentCard(), fresh);
    // The stack is never left without a card: the new one is alone in the ring and so is its own
    // neighbour. The four buttons went with the old card, and the stack holds no controls.
    EXPECT_EQ(fresh->Next(), fresh);
    EXPECT_EQ(stack->GetControls(), nullptr);
    card->ScheduleDeletion(false);
    card = nullptr;
}

TEST_F(CardTest, DeletionRefused)
{
    struct Row
    {
        const char *name;
        bool cant_delete;
        bool check;
        bool refused;
    };
    const Row rows[] = {
        {"cantDelete, checked", true, true, true},
        {"cantDelete, not checked", true, false, false},
        {"no flag", false, true, false},
        {"a group edited in place", false, false, true},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Errors pile up in a shared list, so it is emptied for each row; an accepted deletion
        // must then leave no text at all.
        RyExecErrors->Clear();
        uint32_t flags = card->GetFlags();
        card->SetFlags(row.cant_delete ? flags | kRyCardFlagCantDelete : flags);
        // The one row refused without the flag is the editing one, so the case is derived from the
        // other columns. Any control will do as the group being edited, here the first button.
        bool editing = row.refused && !row.cant_delete;
        stack->SetEditingGroup(editing ? controls[0] : nullptr);
        EXPECT_EQ(card->CanDelete(row.check), !row.refused);
        // The refusal names the card in its error text. Note that the flag counts only when the
        // check is asked for, while group editing refuses without it.
        RyOwned<RyString> errors;
        ASSERT_TRUE(RyExecErrors->CopyText(errors.out()));
        EXPECT_EQ(Text(errors), row.refused ? "347,0,0,card id 1002 of stack \"Home\"" : "");
        // The card and the stack are shared by all rows, so both settings are put back.
        card->SetFlags(flags);
        stack->SetEditingGroup(nullptr);
    }
}

TEST_F(CardTest, ACopiedCardKeepsEachHilite)
{
    controls[0]->SetHilite(card->GetId(), true);
    controls[2]->SetHilite(card->GetId(), true);
    // Control 3 is given no hilite at all, so the copy must read it as false, just like the one
    // set to false.
    controls[1]->SetHilite(card->GetId(), false);
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    RyCard *copy = card->Clone(true, true, stack);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(stack->GetCurrentCard(), copy);
    EXPECT_NE(copy->GetId(), card->GetId());
    std::vector<bool> hilites;
    for (int number = 1; number <= 4; number++)
    {
        auto *clone =
            static_cast<TestControl *>(copy->FindControlByNumber(number, kRyTypeButton, 0));
        ASSERT_NE(clone, nullptr);
        EXPECT_NE(clone, controls[size_t(number - 1)]);
        // Hilites are kept by card id, so the new controls are asked with the copy's id and not
        // with the original's.
        hilites.push_back(clone->GetHilite(copy->GetId()));
    }
    EXPECT_EQ(hilites, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(copy->GetCardData(), nullptr);
}

TEST_F(CardTest, NoCopyOnceTheIdsRunOut)
{
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    // One id is left: enough for a new card, not for a card with its four controls.
    stack->SetId(0xFFFFFFFE);
    EXPECT_EQ(card->Clone(true, true, stack), nullptr);
    EXPECT_EQ(card->Next(), card);
    RyCard *copy = card->Clone(true, false, stack);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetId(), 0xFFFFFFFFu);
    EXPECT_EQ(card->Clone(true, false, stack), nullptr);
}

TEST_F(CardTest, PasteReKeysThePerCardData)
{
    // Paste is given no stack, so the default one must be set before it; the card ends up owned by
    // that stack.
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    RyCard *pasted = new RyCard;
    pasted->SetId(77);
    TestControl *button = new TestControl;
    button->SetId(5);
    // The hilite is stored under the card's old id. Paste gives the card and the button new ids,
    // and unless the stored data moves to the new card id, the hilite would be lost.
    button->SetHilite(77, true);
    pasted->AddControlOnTop(button);
    // As the pickle reader leaves it: the entry holds the control that arrived with the card.
    pasted->GetControls()->SetControl(button);
    pasted->Paste();
    EXPECT_EQ(pasted->GetOwner(), stack);
    EXPECT_EQ(stack->GetCurrentCard(), pasted);
    EXPECT_EQ(button->FirstCardDataId(), pasted->GetId());
    EXPECT_TRUE(button->GetHilite(pasted->GetId()));
    EXPECT_NE(button->GetId(), 5u);
    EXPECT_EQ(stack->FindControlById(kRyTypeButton, button->GetId(), false), button);
    EXPECT_EQ(MessageLog(), (std::vector<std::string>{"root newCard"}));
}

} // namespace

namespace
{

// Records the objects a walk hands over, in order, and can end the walk early. The object is
// recorded before the limit is tested, so the one that stops the walk is counted too. The default
// limit is well above the five objects on the test card.
class CountingVisitor : public RyObjectVisitor
{
  public:
    std::vector<RyObject *> seen;
    size_t stop_after = 100;
    bool OnObject(RyObject *object) override
    {
        seen.push_back(object);
        return seen.size() < stop_after;
    }
};

TEST_F(CardTest, VisitingTheControlsInLayerOrder)
{
    CountingVisitor visitor;
    EXPECT_TRUE(card->Visit(kRyVisitChildren, 0, visitor));
    EXPECT_EQ(visitor.seen,
              (std::vector<RyObject *>{card, controls[0], controls[1], controls[2], controls[3]}));
    // Another card's walk leaves this one out; a false answer ends the walk.
    CountingVisitor other;
    // A card id that is not this card's visits nothing, and still answers true because no visitor
    // stopped it.
    EXPECT_TRUE(card->Visit(kRyVisitChildren, card->GetId() + 1, other));
    EXPECT_TRUE(other.seen.empty());
    CountingVisitor stopping;
    // The card itself comes first, so a limit of 3 sees the card and two of its controls.
    stopping.stop_after = 3;
    EXPECT_FALSE(card->Visit(kRyVisitChildren, 0, stopping));
    EXPECT_EQ(stopping.seen.size(), 3u);
    EXPECT_TRUE(card->CheckInvariants());
}

TEST_F(CardTest, MatchingByNameAndId)
{
    card->SetName(MakeName("Start"));
    card->SetAltId(9);
    // Names match without regard to case, and with the type written in front, but only when the
    // type asked for is a card.
    EXPECT_EQ(card->MatchesName(kRyTypeCard, MakeName("start")), card);
    EXPECT_EQ(card->MatchesName(kRyTypeCard, MakeName("card \"Start\"")), card);
    EXPECT_EQ(card->MatchesName(kRyTypeButton, MakeName("Start")), nullptr);
    EXPECT_EQ(card->MatchesId(kRyTypeCard, card->GetId(), false), card);
    // The alternate id is compared only when the last argument is true; the card's own id matches
    // without it.
    EXPECT_EQ(card->MatchesId(kRyTypeCard, 9, false), nullptr);
    EXPECT_EQ(card->MatchesId(kRyTypeCard, 9, true), card);
    // The altId property a script sets is the one the lookup compares.
    constexpr uint32_t kPropertyAltId = 225;
    ASSERT_TRUE(card->SetPropertyToString(kPropertyAltId, RySTR("12")));
    EXPECT_EQ(card->MatchesId(kRyTypeCard, 12, true), card);
    // Setting the property replaces the alternate id, so the old 9 no longer matches.
    EXPECT_EQ(card->MatchesId(kRyTypeCard, 9, true), nullptr);
}

} // namespace
