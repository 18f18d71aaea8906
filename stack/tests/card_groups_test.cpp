// Cards with groups on them: relayering into and out of groups, the HyperCard default part,
// shared groups across a card's deletion and copies, and background groups on new cards.
#include "group_test_support.h"

namespace
{

// Builds cards whose controls partly sit inside groups and checks what relayering, lookups by
// number, card deletion and card copies do to them. Most tests name their controls with short
// letters, change the card, and compare either the string that Layout draws of the tree or the
// control a lookup answers. The card's own list holds the top-level controls, and each group keeps
// its children in a ring of its own, so Layout walks the first and Describe goes down into the
// second. Tests that loop over rows reuse one card and must empty it before the next row.
class CardGroupsTest : public GroupFixture
{
  protected:
    // A card's controls in layer order, groups followed by their children in brackets.
    std::string Layout(RyCard *of = nullptr)
    {
        // The list is a ring with no end marker, so the walk stops when it comes back to the first
        // entry. An empty card has no first entry and answers an empty string.
        std::string text;
        RyCard *on = of != nullptr ? of : card;
        RyCardControlRef *entry = on->GetControls();
        if (entry != nullptr) do
            {
                // An entry can answer no control; it is then left out of the text and the walk
                // goes on.
                RyControl *control = entry->GetControl();
                if (control != nullptr) text += Describe(control);
                entry = entry->GetNext();
            } while (entry != on->GetControls());
        return text;
    }
    std::string Describe(RyControl *control)
    {
        // A plain control gives just its name. A group adds brackets even when it is empty, so G
        // without children reads "G[]", and a nested group brackets again inside its parent.
        std::string text = Utf8(TextOf(RyNameGetString(control->GetName())));
        RyGroup *group = RyObjectAsGroup(control);
        if (group == nullptr) return text;
        text += "[";
        // The children form a ring too, and an empty group has no first child, so the null check
        // has to come before the do loop.
        if (RyControl *child = group->GetControls()) do
            {
                text += Describe(child);
                child = static_cast<RyControl *>(child->Next());
            } while (child != group->GetControls());
        return text + "]";
    }
    TestControl *Named(TestControl *control, const char *name)
    {
        control->SetName(MakeName(name));
        return control;
    }
    RyGroup *NamedGroup(RyGroup *group, const char *name)
    {
        group->SetName(MakeName(name));
        return group;
    }
};

TEST_F(CardGroupsTest, RelayeringIntoAndOutOfGroups)
{
    // Each row starts from the same fresh layout. The answer is what SetControlLayer returns, and
    // the layout is what the card must look like afterwards whether or not the move was made.
    struct Row
    {
        const char *name;
        bool relayer_grouped;
        char moved;
        uint16_t layer;
        bool answer;
        const char *layout;
    };
    // From A G[B C] D: layers A 1, G 2, B 3, C 4, D 5.
    const Row rows[] = {
        {"into a group as its bottom child", true, 'A', 2, true, "G[ABC]D"},
        {"next to a grouped control", true, 'A', 3, true, "G[BAC]D"},
        {"out of a group to the bottom", true, 'B', 1, true, "BAG[C]D"},
        {"out of a group to the top", true, 'C', 5, true, "AG[B]DC"},
        {"a grouped control stays without the flag", false, 'B', 1, false, "AG[BC]D"},
        {"within a group, below it", false, 'A', 3, true, "AG[BC]D"},
        {"past the group's last descendant, above it", false, 'A', 4, true, "G[BC]AD"},
        {"above a top-level control", false, 'A', 5, true, "G[BC]DA"},
    };
    // A closed card refuses to relayer, so the window is opened once, before the first row, and
    // stays open for all of them.
    stack->OpenWindow(kRyStackModeTopLevel);
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        TestControl *a = Named(Add(), "A");
        RyGroup *g = NamedGroup(AddGroup(), "G");
        g->Open();
        TestControl *b = Named(AddChild(g, {0, 0, 10, 10}), "B");
        TestControl *c = Named(AddChild(g, {20, 0, 10, 10}), "C");
        TestControl *d = Named(Add(), "D");
        TestControl *by_name[] = {a, b, c, d};
        // This is a global switch, not a setting of the card, so it is put back to false before
        // the card is cleared and before an assertion can leave the test.
        RyRelayerGroupedControls = row.relayer_grouped;
        // Just A, B and C are ever moved; any letter other than A or B selects C, so a row that
        // moves D would need another case here.
        TestControl *moved = by_name[row.moved == 'A' ? 0 : row.moved == 'B' ? 1 : 2];
        EXPECT_EQ(card->SetControlLayer(moved, row.layer), row.answer);
        EXPECT_EQ(Layout(), row.layout);
        EXPECT_TRUE(card->CheckInvariants());
        // Clear the card for the next row.
        RyRelayerGroupedControls = false;
        // Deleting the first control takes it off the card's list, so the loop ends when the list
        // is empty. Deleting G takes B and C along. The assertion matters: a control that refused
        // deletion would stay first and the loop would never end.
        while (RyCardControlRef *entry = card->GetControls())
        {
            RyControl *control = entry->GetControl();
            ASSERT_TRUE(control->Delete(false));
            control->ScheduleDeletion(false);
        }
    }
}

TEST_F(CardGroupsTest, HyperCardDefaultPart)
{
    TestControl *card_button = Named(Add(), "card button");
    TestControl *card_field = Named(Add(kRyTypeField), "card field");
    RyGroup *background = NamedGroup(AddGroup(), "bg");
    // The flag is stored in the negative, so clearing it is what makes the group a background.
    background->SetFlag(false, kRyGroupFlagNotBackground);
    TestControl *bg_button = Named(AddChild(background, {0, 0, 5, 5}), "bg button");
    TestControl *bg_field = Named(AddChild(background, {0, 0, 5, 5}, kRyTypeField), "bg field");
    // The part left at 0 in the rows below gets its HyperCard meaning from this setting: fields
    // are then looked for inside the backgrounds and buttons outside them.
    stack->SetHyperCardAddressing(true);
    struct Row
    {
        const char *name;
        uint32_t type;
        uint32_t part;
        int32_t number;
        RyControl *expected;
    };
    // The layers are card button 1, card field 2, bg 3, bg button 4 and bg field 5. Asking for any
    // control ignores the split between card and background and counts the group itself, which is
    // why number 5 is the bg field. Button 2 finds nothing because bg button is not counted among
    // the card's buttons. The one group is number 1 with either part and with none.
    const Row rows[] = {
        {"field 1 is in the backgrounds", kRyTypeField, 0, 1, bg_field},
        {"button 1 is outside them", kRyTypeButton, 0, 1, card_button},
        {"button 2 does not reach into them", kRyTypeButton, 0, 2, nullptr},
        {"card field 1", kRyTypeField, kRyTypeCard, 1, card_field},
        {"background button 1", kRyTypeButton, kRyTypeBackground, 1, bg_button},
        {"control numbers count everything", kRyTypeAnyControl, 0, 5, bg_field},
        {"a group by number, card part", kRyTypeGroup, kRyTypeCard, 1, background},
        {"a group by number, background part", kRyTypeGroup, kRyTypeBackground, 1, background},
        {"a group by number, no part", kRyTypeGroup, 0, 1, background},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(card->FindControlByNumber(row.number, row.type, row.part), row.expected);
    }
}

// Lookups by number in turn, back again, and after the card changed between two of them each
// answer what a walk from the bottom answers, on a closed card and an open one.
TEST_F(CardGroupsTest, LookupsByNumberInTurnFollowTheCardsChanges)
{
    // Both passes use the same card, so each one ends by closing the window if it opened it and by
    // emptying the card.
    for (bool open : {false, true})
    {
        SCOPED_TRACE(open ? "open" : "closed");
        TestControl *a = Named(Add(), "A");
        Named(Add(kRyTypeField), "F");
        RyGroup *g = NamedGroup(AddGroup(), "G");
        TestControl *b = Named(AddChild(g, {0, 0, 5, 5}), "B");
        Named(Add(), "C");
        if (open) stack->OpenWindow(kRyStackModeTopLevel);
        // A lookup that finds nothing reads as "-", which keeps it apart from a control with an
        // empty name.
        auto name_of = [&](int32_t number, uint32_t type)
        {
            RyControl *found = card->FindControlByNumber(number, type, 0);
            return found == nullptr ? std::string("-")
                                    : Utf8(TextOf(RyNameGetString(found->GetName())));
        };
        struct Step
        {
            int32_t number;
            uint32_t type;
            const char *name;
        };
        // The layout is A F G[B] C, so the buttons are A 1, B 2, C 3 and the controls are A 1, F
        // 2, G 3, B 4, C 5. The steps go up, past the end, back down, and then switch type and
        // return, so an answer remembered from one lookup must not leak into the next.
        const Step steps[] = {{1, kRyTypeButton, "A"},     {2, kRyTypeButton, "B"},
                              {3, kRyTypeButton, "C"},     {4, kRyTypeButton, "-"},
                              {2, kRyTypeButton, "B"},     {1, kRyTypeButton, "A"},
                              {3, kRyTypeAnyControl, "G"}, {4, kRyTypeAnyControl, "B"},
                              {5, kRyTypeAnyControl, "C"}, {2, kRyTypeButton, "B"}};
        for (const Step &step : steps)
            EXPECT_EQ(name_of(step.number, step.type), step.name) << step.number;
        // Button 2 was found last; a button taken away below it moves every number down.
        ASSERT_TRUE(a->Delete(false));
        a->ScheduleDeletion(false);
        // With A gone the buttons are B 1 and C 2. An answer kept from the earlier lookup of
        // button 2 would still say B.
        EXPECT_EQ(name_of(2, kRyTypeButton), "C");
        EXPECT_EQ(name_of(1, kRyTypeButton), "B");
        // One added on top takes the next number, and the ones below keep theirs.
        Named(Add(), "D");
        EXPECT_EQ(name_of(3, kRyTypeButton), "D");
        EXPECT_EQ(name_of(2, kRyTypeButton), "C");
        // B is inside G, so this change happens in the group's ring and not in the card's own
        // list; the card's numbers must follow it all the same, leaving C 1 and D 2.
        ASSERT_TRUE(b->Delete(false));
        b->ScheduleDeletion(false);
        EXPECT_EQ(name_of(2, kRyTypeButton), "D");
        EXPECT_EQ(name_of(1, kRyTypeButton), "C");
        EXPECT_TRUE(card->CheckInvariants());
        if (open) stack->CloseWindow();
        while (RyCardControlRef *entry = card->GetControls())
        {
            RyControl *control = entry->GetControl();
            ASSERT_TRUE(control->Delete(false));
            control->ScheduleDeletion(false);
        }
    }
}

TEST_F(CardGroupsTest, ASharedGroupSurvivesTheDeletionOfACard)
{
    RyGroup *shared = AddGroup();
    shared->SetFlag(true, kRyGroupFlagSharedBehavior);
    TestControl *inside = AddChild(shared, {0, 0, 10, 10});
    TestControl *plain = Add();
    RyCard *other = new RyCard;
    other->SetId(stack->NextObjectId());
    stack->AddCard(other);
    // The stack holds the group once; the second card only refers to it.
    ASSERT_NE(other->AddControlOnTop(shared), nullptr);
    // The id is read while the button still exists, since it goes with the card and the pointer
    // must not be used afterwards.
    uint32_t plain_id = plain->GetId();

    ASSERT_TRUE(card->Delete(false));
    card->ScheduleDeletion(false);
    // The fixture's pointer is cleared because the card is on its way out and nothing later may
    // reach it.
    card = nullptr;
    EXPECT_EQ(stack->FindControlById(kRyTypeGroup, shared->GetId(), false), shared);
    EXPECT_EQ(stack->FindControlById(kRyTypeButton, plain_id, false), nullptr);
    // The group must keep its children as well: its button is found through the second card.
    EXPECT_EQ(other->FindControlByNumber(1, kRyTypeButton, 0), inside);
    EXPECT_NE(shared->GetOwner(), nullptr);
}

TEST_F(CardGroupsTest, CopiesShareGroupsInTheirStackAndCloneThemIntoAnother)
{
    RyGroup *shared = AddGroup();
    shared->SetFlag(true, kRyGroupFlagSharedBehavior);
    TestControl *inside = AddChild(shared, {0, 0, 10, 10});
    inside->SetHilite(card->GetId(), true);
    RyGroup *own = AddGroup();
    AddChild(own, {0, 0, 10, 10});

    // The default stack is set to the destination before each clone, here and again for the second
    // stack.
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    RyCard *copy = card->Clone(true, true, stack);
    ASSERT_NE(copy, nullptr);
    // The copy keeps the order of the groups, so number 1 is the shared group itself and number 2
    // is a new group made from the other one.
    EXPECT_EQ(copy->FindControlByNumber(1, kRyTypeGroup, 0), shared);
    RyControl *own_copy = copy->FindControlByNumber(2, kRyTypeGroup, 0);
    ASSERT_NE(own_copy, nullptr);
    EXPECT_NE(own_copy, own);
    EXPECT_NE(own_copy->GetId(), own->GetId());
    // The shared group's child keeps its hilite for the new card too.
    EXPECT_TRUE(inside->GetHilite(copy->GetId()));

    // Into another stack: a clone with ids of that stack.
    RyStack *target = new RyStack;
    target->SetOwner(&root);
    // A stack hands out ids above its own, so with 5000 here any id over 5000 shows that the clone
    // was numbered by the target and did not keep its old id.
    target->SetId(5000);
    RyObjectHandle::AssignFromObject(RyDefaultStack, target);
    RyCard *there = card->Clone(true, true, target);
    ASSERT_NE(there, nullptr);
    RyControl *cloned = there->FindControlByNumber(1, kRyTypeGroup, 0);
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned, shared);
    EXPECT_GT(cloned->GetId(), 5000u);
    RyControl *cloned_child = there->FindControlByNumber(1, kRyTypeButton, 0);
    ASSERT_NE(cloned_child, nullptr);
    EXPECT_GT(cloned_child->GetId(), 5000u);
    EXPECT_EQ(target->FindControlById(kRyTypeGroup, cloned->GetId(), false), cloned);
    delete target;
}

TEST_F(CardGroupsTest, ANewCardCarriesTheBackgroundGroups)
{
    RyGroup *background = AddGroup();
    background->SetFlag(false, kRyGroupFlagNotBackground);
    RyGroup *plain_group = AddGroup();
    Add();
    // As the new card command makes it: from the card template, which holds no controls.
    RyCard card_template;
    RyCard *fresh = card_template.Clone(true, false, stack);
    ASSERT_NE(fresh, nullptr);
    // The clone was asked for no controls and its template had none, yet the background group is
    // on it. The group is empty and nothing else came along, so control 2 does not exist.
    EXPECT_TRUE(fresh->HasControlId(background->GetId()));
    EXPECT_FALSE(fresh->HasControlId(plain_group->GetId()));
    EXPECT_EQ(fresh->FindControlByNumber(1, kRyTypeAnyControl, 0), background);
    EXPECT_EQ(fresh->FindControlByNumber(2, kRyTypeAnyControl, 0), nullptr);
}

} // namespace
