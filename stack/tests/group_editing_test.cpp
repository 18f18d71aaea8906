// Editing a group in place: the stack's real cards, current card and controls are set aside
// while the group's children sit alone on a card of their own, lookups still see the real
// lists, and stopping (or closing the window) puts everything back.
#include <string>
#include <vector>

#include "objects/appearance/geometry.h"
#include "objects/object/lookups.h"
#include "pointer_test_support.h"

namespace
{

class GroupEditingTest : public PointerFixture
{
  protected:
    RyCard *second = nullptr;
    RyGroup *group = nullptr;
    TestControl *first_child = nullptr;
    TestControl *second_child = nullptr;
    TestControl *plain = nullptr;

    void SetUp() override
    {
        PointerFixture::SetUp();
        second = new RyCard;
        second->SetId(stack->NextObjectId());
        stack->AddCard(second);
        stack->SetCurrentCard(card);
        group = AddGroup();
        first_child = AddChild(group, {10, 10, 20, 20});
        second_child = AddChild(group, {40, 10, 20, 20});
        plain = Add();
    }
    static std::vector<RyObject *> Ring(RyControl *head)
    {
        std::vector<RyObject *> out;
        if (RyControl *control = head) do
            {
                out.push_back(control);
                control = static_cast<RyControl *>(control->Next());
            } while (control != head);
        return out;
    }
};

TEST_F(GroupEditingTest, TheRealListsAreSetAsideAndPutBack)
{
    stack->SetEditingGroup(group);
    ASSERT_EQ(stack->GetEditingGroup(), group);
    RyCard *editing = stack->GetCurrentCard();
    ASSERT_NE(editing, card);
    EXPECT_EQ(editing->GetId(), card->GetId()) << "the editing card stands in for the card";
    EXPECT_EQ(stack->GetCards(), editing);
    EXPECT_TRUE(editing->IsAlone());
    EXPECT_EQ(Ring(stack->GetControls()), (std::vector<RyObject *>{first_child, second_child}));
    EXPECT_EQ(first_child->GetOwner(), editing);
    EXPECT_EQ(group->GetControls(), nullptr);
    EXPECT_EQ(stack->GetRealCards(), card);
    EXPECT_EQ(stack->GetSavedCurrentCard(), card);
    // Lookups of the real objects read the saved lists.
    EXPECT_EQ(stack->FindControlById(kRyTypeButton, plain->GetId(), false), plain);
    EXPECT_EQ(stack->FindControlById(kRyTypeButton, first_child->GetId(), false), first_child);
    EXPECT_EQ(stack->FindCardByIdInList(second->GetId()), second);
    RyOwned<RyString> second_id = MakeString(std::to_string(second->GetId()).c_str());
    EXPECT_EQ(RyLookupCard(stack, kRyOrdinalById, second_id, false, nullptr), second);
    EXPECT_EQ(RyLookupCard(stack, kRyOrdinalLast, nullptr, false, nullptr), second);
    EXPECT_EQ(RyLookupBackground(stack, kRyOrdinalThis, nullptr), group);

    // The children come back in the layer order they were given while edited.
    ASSERT_TRUE(editing->SetControlLayer(second_child, 1));
    stack->SetEditingGroup(nullptr);
    EXPECT_EQ(stack->GetEditingGroup(), nullptr);
    EXPECT_EQ(stack->GetCurrentCard(), card);
    EXPECT_EQ(stack->GetCards(), card);
    EXPECT_EQ(stack->GetRealCards(), card);
    EXPECT_EQ(stack->GetSavedControls(), nullptr);
    EXPECT_EQ(Ring(group->GetControls()), (std::vector<RyObject *>{second_child, first_child}));
    EXPECT_EQ(first_child->GetOwner(), group);
    EXPECT_EQ(Ring(stack->GetControls()), (std::vector<RyObject *>{group, plain}));
    // Under the pointer tool in an editable window the group comes out selected.
    ASSERT_EQ(RySelection->Count(), 1u);
    EXPECT_EQ(RySelection->At(0), group);
}

TEST_F(GroupEditingTest, StartingAgainOrClosingTheWindowEndsTheEditing)
{
    RyGroup *other = AddGroup();
    TestControl *inner = AddChild(other, {0, 0, 5, 5});
    stack->SetEditingGroup(group);
    stack->SetEditingGroup(other);
    EXPECT_EQ(stack->GetEditingGroup(), other);
    EXPECT_EQ(Ring(group->GetControls()), (std::vector<RyObject *>{first_child, second_child}));
    EXPECT_EQ(Ring(stack->GetControls()), (std::vector<RyObject *>{inner}));
    EXPECT_EQ(stack->GetSavedCurrentCard(), card);
    stack->CloseWindow();
    EXPECT_EQ(stack->GetEditingGroup(), nullptr);
    EXPECT_EQ(stack->GetCurrentCard(), card);
    EXPECT_EQ(Ring(other->GetControls()), (std::vector<RyObject *>{inner}));
    EXPECT_EQ(Ring(stack->GetControls()), (std::vector<RyObject *>{group, plain, other}));
    // A closed stack only marks what it is told.
    stack->SetEditingGroup(group);
    EXPECT_EQ(stack->GetEditingGroup(), group);
    EXPECT_EQ(stack->GetCurrentCard(), card);
    EXPECT_EQ(stack->GetRealCards(), card);
    stack->SetEditingGroup(nullptr);
}

} // namespace
