// The group's children: lookups by ordinal, name, number and id, the delete messages and
// refusals, the references a departing child takes along, copies and per-card data.
#include "group_test_support.h"

namespace
{

// The tree in pre-order is buttons 0, 1 and 2, then nested, then buttons 3 and 4 inside it: five
// buttons and six controls below the outer group. The ordinals, numbers and counts expected in the
// tests follow from this order.
class GroupChildrenTest : public GroupFixture
{
  protected:
    RyGroup *group = nullptr;
    TestControl *buttons[5] = {};
    RyGroup *nested = nullptr;

    // Three buttons, then a nested group of two.
    void SetUp() override
    {
        GroupFixture::SetUp();
        group = AddGroup();
        for (int i = 0; i < 3; i++)
            buttons[i] = AddChild(group, {int16_t(10 * i), 0, 10, 10});
        nested = AddNestedGroup(group);
        buttons[3] = AddChild(nested, {0, 20, 10, 10});
        buttons[4] = AddChild(nested, {10, 20, 10, 10});
        // Drops what building the tree may have logged, since the tests compare the whole log.
        MessageLog().clear();
    }
};

TEST_F(GroupChildrenTest, LastOfEachType)
{
    struct Row
    {
        const char *name;
        uint32_t type;
        RyControl *expected;
    };
    // The last button lies inside the nested group, so these lookups have to go down through every
    // level.
    const Row rows[] = {
        {"buttons, in pre-order", kRyTypeButton, buttons[4]},
        {"groups", kRyTypeGroup, nested},
        {"any control", kRyTypeAnyControl, buttons[4]},
        {"fields: none", kRyTypeField, nullptr},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(group->FindControlByOrdinal(kRyOrdinalLast, row.type), row.expected);
    }
    EXPECT_EQ(group->FindControlByOrdinal(kRyOrdinalFirst, kRyTypeButton), buttons[0]);
    // The third of five buttons is the middle one.
    EXPECT_EQ(group->FindControlByOrdinal(kRyOrdinalMiddle, kRyTypeButton), buttons[2]);
    // A group has no answer for the next control, though it does hold buttons.
    EXPECT_EQ(group->FindControlByOrdinal(kRyOrdinalNext, kRyTypeButton), nullptr);
    EXPECT_EQ(RyGroup().FindControlByOrdinal(kRyOrdinalLast, kRyTypeAnyControl), nullptr);
}

TEST_F(GroupChildrenTest, NamesAndNumbers)
{
    buttons[3]->SetName(MakeName("Deep"));
    nested->SetName(MakeName("Inner"));
    struct Row
    {
        const char *name;
        uint32_t type;
        RyControl *expected;
    };
    // Numbers start at 1 and count only controls of the type asked for, nested ones included:
    // button 4 is the first one inside the nested group, and group 1 is the nested group, not the
    // group being searched. A name may also come with its type word and quotes.
    const Row rows[] = {
        {"0", kRyTypeButton, nullptr},       {"2", kRyTypeButton, buttons[1]},
        {"4", kRyTypeButton, buttons[3]},    {"1", kRyTypeGroup, nested},
        {"Deep", kRyTypeButton, buttons[3]}, {"group \"Inner\"", kRyTypeGroup, nested},
        {"Missing", kRyTypeButton, nullptr},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(group->FindControlByNameOrNumber(MakeName(row.name), row.type), row.expected);
    }
}

TEST_F(GroupChildrenTest, IdsAndCounts)
{
    EXPECT_EQ(group->FindControlDeep(kRyTypeButton, buttons[4]->GetId()), buttons[4]);
    // The deep search also considers the group it starts from.
    EXPECT_EQ(group->FindControlDeep(kRyTypeGroup, group->GetId()), group);
    EXPECT_EQ(group->FindControlById(buttons[3]->GetId(), kRyTypeButton), buttons[3]);
    // Without the alternate id only an image search looks inside.
    EXPECT_EQ(group->FindById(kRyTypeButton, buttons[0]->GetId(), false), nullptr);
    EXPECT_EQ(group->FindById(kRyTypeButton, buttons[0]->GetId(), true), buttons[0]);
    uint16_t count = 0;
    // The count takes in both the group itself and the target: the group, three buttons, nested
    // and buttons[3] make 6.
    EXPECT_TRUE(group->CountUpTo(kRyTypeAnyControl, buttons[3], count));
    EXPECT_EQ(count, 6);
    count = 0;
    // With no target the walk runs to its end, so the answer is false while the count holds all
    // five buttons.
    EXPECT_FALSE(group->CountUpTo(kRyTypeButton, nullptr, count));
    EXPECT_EQ(count, 5);
    // On the card the group counts first, then its children in their own order.
    uint16_t layer = 0;
    // One more than the count above, as buttons[4] follows buttons[3].
    EXPECT_TRUE(card->CountControls(kRyTypeAnyControl, 0, buttons[4], layer, false));
    EXPECT_EQ(layer, 7);
}

TEST_F(GroupChildrenTest, DeletingSendsTheGroupMessages)
{
    ASSERT_TRUE(group->Delete(false));
    EXPECT_EQ(MessageLog(),
              (std::vector<std::string>{"root deleteGroup", "root deleteBackground"}));
    EXPECT_FALSE(card->HasControlId(group->GetId()));
    // Delete takes the group off the card but leaves the object alive, as the GetId call above
    // relies on; its disposal is this separate, later step.
    group->ScheduleDeletion(false);
}

TEST_F(GroupChildrenTest, ADeletedChildLeavesItsGroup)
{
    stack->OpenWindow(kRyStackModeTopLevel);
    // The focus is held at two levels, the group pointing to the button and the card to the group.
    // Deleting the button has to clear both.
    group->SetFocusedControl(buttons[1]);
    card->SetFocusedControl(group);
    RyRectangle before = group->GetRect();
    ASSERT_TRUE(buttons[1]->Delete(false));
    EXPECT_EQ(MessageLog(), (std::vector<std::string>{"deleteButton"}));
    // First + 1 asks for the second button; buttons[2] has moved up into the place of the deleted
    // one.
    EXPECT_EQ(group->FindControlByOrdinal(kRyOrdinalFirst + 1, kRyTypeButton), buttons[2]);
    EXPECT_EQ(group->GetFocusedControl(), nullptr);
    EXPECT_EQ(card->GetFocusedControl(), nullptr);
    // Losing a child does not resize the group here.
    EXPECT_EQ(Show(group->GetRect()), Show(before));
    buttons[1]->ScheduleDeletion(false);
}

TEST_F(GroupChildrenTest, DeletionRefused)
{
    struct Row
    {
        const char *name;
        RyObject *flagged;
        bool check;
        bool refused;
    };
    const Row rows[] = {
        {"the group's cantDelete, checked", group, true, true},
        {"the group's cantDelete, not checked", group, false, false},
        {"nothing flagged", nullptr, true, false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // The error text is read from its start for each row, so what an earlier row left would be
        // mistaken for this one's.
        RyExecErrors->Clear();
        if (row.flagged != nullptr) row.flagged->SetFlag(true, kRyGroupFlagCantDelete);
        EXPECT_EQ(group->CanDelete(row.check), !row.refused);
        RyOwned<RyString> errors;
        ASSERT_TRUE(RyExecErrors->CopyText(errors.out()));
        // A row that is not refused expects an empty prefix, which is only possible when no error
        // was written at all.
        EXPECT_EQ(Text(errors).substr(0, 4), row.refused ? "347," : "");
        // The same group serves every row, so its flag must not reach the next one.
        if (row.flagged != nullptr) row.flagged->SetFlag(false, kRyGroupFlagCantDelete);
    }
    // A group without an owner is refused whatever the check.
    RyGroup loose;
    EXPECT_FALSE(loose.CanDelete(false));
}

TEST_F(GroupChildrenTest, ADepartingChildLosesEveryReferenceUpToTheCard)
{
    stack->OpenWindow(kRyStackModeTopLevel);
    // Each level points to its direct child, from the card through group and nested to the button.
    // The card's getters follow that chain and answer with the innermost control.
    card->SetFocusedControl(group);
    group->SetFocusedControl(nested);
    nested->SetFocusedControl(buttons[3]);
    nested->SetMouseControl(buttons[3]);
    group->SetMouseControl(nested);
    card->SetMouseControl(group, false);
    EXPECT_EQ(card->GetFocusedControl(), buttons[3]);
    EXPECT_EQ(card->GetMouseControl(), buttons[3]);

    // Only the innermost child leaves, yet the whole chain is cleared, since the levels above were
    // focused only by way of it. The child's owner becomes the stack.
    nested->RemoveControl(buttons[3], true);
    EXPECT_EQ(nested->GetFocusedControl(), nullptr);
    EXPECT_EQ(nested->GetMouseControl(), nullptr);
    EXPECT_EQ(nested->GetRememberedControl(), nullptr);
    EXPECT_EQ(group->GetFocusedControl(), nullptr);
    EXPECT_EQ(card->GetFocusedControl(), nullptr);
    EXPECT_EQ(buttons[3]->GetOwner(), stack);
    EXPECT_TRUE(card->CheckInvariants());
    // A child that was not focused leaves the focus where it is.
    group->SetFocusedControl(buttons[0]);
    group->DetachControl(buttons[1]);
    EXPECT_EQ(group->GetFocusedControl(), buttons[0]);
    // Neither button belongs to a group any longer, so the test deletes both itself.
    delete buttons[3];
    delete buttons[1];
}

TEST_F(GroupChildrenTest, ACopyKeepsOrCarriesNewIds)
{
    group->SetLabel(MakeString("Label"));
    // Two copies of one tree: kept carries the original ids, while the controls in fresh have id 0
    // until ids are assigned.
    RyGroup *kept = group->CopyGroup(false, 0, true, false);
    RyGroup *fresh = static_cast<RyGroup *>(group->Clone(false, 0, false));
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(Text(fresh->GetLabel()), "Label");
    RyControl *kept_last = kept->FindControlByOrdinal(kRyOrdinalLast, kRyTypeButton);
    ASSERT_NE(kept_last, nullptr);
    // The equal id below could also come from the original button, so this first shows that the
    // copy has an object of its own.
    EXPECT_NE(kept_last, buttons[4]);
    EXPECT_EQ(kept_last->GetId(), buttons[4]->GetId());
    RyControl *fresh_last = fresh->FindControlByOrdinal(kRyOrdinalLast, kRyTypeButton);
    ASSERT_NE(fresh_last, nullptr);
    EXPECT_EQ(fresh_last->GetId(), 0u);
    // A copied child must be owned by the copied nested group, not by the one it was copied from.
    EXPECT_EQ(fresh_last->GetOwner(), fresh->FindControlByOrdinal(kRyOrdinalLast, kRyTypeGroup));
    // The copy gets the stack as its owner before AssignMissingIds, which then fills in the zero
    // ids down to the button in the nested group.
    fresh->SetOwner(stack);
    fresh->AssignMissingIds();
    EXPECT_NE(fresh_last->GetId(), 0u);
    // Neither copy was placed on the card, so the test has to delete them.
    delete kept;
    delete fresh;
}

TEST_F(GroupChildrenTest, PerCardDataGoesThroughTheChildrenInOrder)
{
    // Buttons 1 and 2 get no value for this card, so they add no record and the chain holds three,
    // not five.
    buttons[0]->SetHilite(card->GetId(), true);
    buttons[3]->SetHilite(card->GetId(), false);
    buttons[4]->SetHilite(card->GetId(), true);
    RyCardData *chain = group->TakeCardData(card->GetId(), true);
    ASSERT_NE(chain, nullptr);
    std::vector<bool> taken;
    // The chain is a ring: the last record leads back to the first. The test at the loop's end
    // lets the first record be visited before its address means stop.
    RyCardData *record = chain;
    do
    {
        taken.push_back(record->hilite);
        record = record->GetNext();
    } while (record != chain);
    EXPECT_EQ(taken, (std::vector<bool>{true, false, true}));
    // Handing the chain out again gives each child its own record for the new card.
    group->ReplaceCardData(chain, 99);
    EXPECT_EQ(chain, nullptr);
    EXPECT_TRUE(buttons[0]->GetHilite(99));
    // This button gave no record, so nothing is set for it on the new card either.
    EXPECT_FALSE(buttons[1]->GetHilite(99));
}

TEST_F(GroupChildrenTest, OpenAndCloseMessagesGoToChildGroupsOnly)
{
    // Nothing declares the handlers, so nothing is sent and every step goes on.
    EXPECT_TRUE(group->SendOpenControlMessages(true));
    EXPECT_TRUE(group->SendCloseControlMessages());
    EXPECT_EQ(MessageLog(), std::vector<std::string>{});
}

} // namespace
