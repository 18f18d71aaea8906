// A large card finds each control's reference through its id index: the index must follow
// every reference that joins, leaves, moves or changes its id, or a lookup answers a deleted
// entry, the wrong one or none.
#include <vector>

#include "stack_test_support.h"

namespace
{

// More controls than the walk a card takes before it indexes its references.
constexpr int kControls = 48;

class CardControlIndexTest : public StackFixture
{
  protected:
    std::vector<TestControl *> controls;

    void SetUp() override
    {
        StackFixture::SetUp();
        for (int i = 0; i < kControls; i++)
            controls.push_back(Add());
        // A lookup near the top walks far enough for the card to build its index.
        ASSERT_NE(card->GetControlRef(controls.back()), nullptr);
    }
    bool InRing(const RyCardControlRef *wanted) const
    {
        RyCardControlRef *entry = card->GetControls();
        if (entry != nullptr) do
            {
                if (entry == wanted) return true;
                entry = entry->GetNext();
            } while (entry != card->GetControls());
        return false;
    }
    // Every control still on the card is found at its own entry; each one taken off is not.
    void ExpectLookupsFollow(const std::vector<TestControl *> &gone)
    {
        EXPECT_TRUE(card->CheckInvariants());
        for (TestControl *control : controls)
        {
            bool removed = false;
            for (TestControl *taken : gone)
                removed = removed || taken == control;
            RyCardControlRef *entry = card->GetControlRef(control);
            if (removed)
            {
                EXPECT_EQ(entry, nullptr) << control->GetId();
                continue;
            }
            ASSERT_NE(entry, nullptr) << control->GetId();
            EXPECT_EQ(entry->GetId(), control->GetId());
            EXPECT_TRUE(InRing(entry));
            EXPECT_EQ(entry->GetControl(), control);
        }
    }
};

TEST_F(CardControlIndexTest, LookupsFollowEveryChangeOfTheList)
{
    stack->OpenWindow(kRyStackModeTopLevel);
    struct Row
    {
        const char *name;
        void (*change)(RyCard &card, RyStack &stack, std::vector<TestControl *> &controls);
        std::vector<size_t> gone;
    };
    const Row rows[] = {
        {"moved to the top",
         [](RyCard &card, RyStack &, std::vector<TestControl *> &controls)
         { card.MoveControl(controls[0], nullptr); },
         {}},
        {"moved to the bottom",
         [](RyCard &card, RyStack &, std::vector<TestControl *> &controls)
         { card.MoveControl(controls[40], card.GetControls()->GetControl()); },
         {}},
        {"detached",
         [](RyCard &card, RyStack &, std::vector<TestControl *> &controls)
         { card.DetachControl(controls[5]); },
         {5}},
        {"attached again in the middle",
         [](RyCard &card, RyStack &, std::vector<TestControl *> &controls)
         {
             card.DetachControl(controls[6]);
             card.AttachControl(controls[6], controls[20]);
         },
         {5}},
        {"removed",
         [](RyCard &card, RyStack &, std::vector<TestControl *> &controls)
         { EXPECT_TRUE(card.RemoveControl(controls[7], true)); },
         {5, 7}},
        {"relayered by number, through a new entry",
         [](RyCard &card, RyStack &, std::vector<TestControl *> &controls)
         { EXPECT_TRUE(card.SetControlLayer(controls[30], 2)); },
         {5, 7}},
        {"given a new id",
         [](RyCard &card, RyStack &stack, std::vector<TestControl *> &controls)
         {
             uint32_t old_id = controls[10]->GetId();
             controls[10]->SetId(stack.NextObjectId());
             card.ReplaceControlId(old_id, controls[10]->GetId());
         },
         {5, 7}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        row.change(*card, *stack, controls);
        std::vector<TestControl *> gone;
        for (size_t index : row.gone)
            gone.push_back(controls[index]);
        ExpectLookupsFollow(gone);
    }
    // The controls taken off the card belong to nobody now.
    for (size_t index : {5, 7})
        delete controls[index];
}

TEST_F(CardControlIndexTest, AnotherControlWithTheSameIdIsNotFound)
{
    // A control of another stack may carry the same id; the card's cached handle tells them
    // apart.
    stack->OpenWindow(kRyStackModeTopLevel);
    TestControl stranger;
    stranger.SetId(controls[20]->GetId());
    EXPECT_EQ(card->GetControlRef(&stranger), nullptr);
    EXPECT_EQ(card->GetControlRef(controls[20])->GetControl(), controls[20]);
}

} // namespace
