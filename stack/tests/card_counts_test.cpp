// Counts of a card's controls come from a record of the last walk: after every kind of change
// to the list, the groups or the ids, each count must still be the one a fresh walk gives.
#include <functional>
#include <vector>

#include "group_test_support.h"

namespace
{

// Checks the card's CountControls against a count made by asking the controls one after another,
// on a card with plain controls, a group and a group nested in it.
class CardCountsTest : public GroupFixture
{
  protected:
    // The count as the controls themselves work it out, entry by entry.
    uint16_t Walked(uint32_t type, const RyObject *up_to, bool &r_reached)
    {
        uint16_t count = 0;
        r_reached = false;
        RyCardControlRef *entry = card->GetControls();
        // The references form a ring, so the walk ends on coming back to the head; a card without
        // references has a null head and counts 0.
        if (entry != nullptr) do
            {
                RyControl *control = entry->GetControl();
                // CountUpTo adds to the running count and answers true on meeting the target,
                // which ends the walk. An entry whose control is gone gives null and adds nothing.
                if (control != nullptr && control->CountUpTo(type, up_to, count))
                {
                    r_reached = true;
                    break;
                }
                entry = entry->GetNext();
            } while (entry != card->GetControls());
        // The walk resolved controls through the entries; dropping the caches keeps that from
        // helping the CountControls call that follows.
        card->DropControlCaches();
        return count;
    }
    // A deleted control must be out of the vector by now, since its type is read below.
    void ExpectFreshCounts(const std::vector<RyControl *> &live)
    {
        std::vector<const RyObject *> targets(live.begin(), live.end());
        targets.push_back(nullptr);
        targets.push_back(card);
        for (uint32_t type : {kRyTypeAnyControl, kRyTypeButton, kRyTypeField, kRyTypeGroup})
            for (const RyObject *target : targets)
            {
                // A field is looked for among fields and among any controls, not among buttons.
                // The card as target passes this filter for kRyTypeAnyControl alone.
                if (target != nullptr && target->GetType() != type && type != kRyTypeAnyControl)
                    continue;
                bool reached = false;
                uint16_t expected = Walked(type, target, reached);
                uint16_t count = 0;
                EXPECT_EQ(card->CountControls(type, 0, target, count, false), reached)
                    << "type " << type;
                // The count must agree even when the target was not reached.
                EXPECT_EQ(count, expected) << "type " << type;
            }
    }
};

TEST_F(CardCountsTest, EveryChangeReachesTheCounts)
{
    std::vector<RyControl *> live = {Add(), Add(kRyTypeField)};
    RyGroup *group = AddGroup();
    live.push_back(group);
    live.push_back(AddChild(group, {0, 0, 10, 10}));
    live.push_back(AddChild(group, {0, 0, 10, 10}, kRyTypeField));
    RyGroup *nested = AddNestedGroup(group);
    live.push_back(nested);
    live.push_back(AddChild(nested, {0, 0, 10, 10}, kRyTypeField));
    live.push_back(Add());
    struct Row
    {
        const char *name;
        std::function<void()> change;
    };
    // The rows run in order on one card and share the vector, so its indices depend on the rows
    // before: erasing index 4 moves the nested group from 5 to 4.
    const Row rows[] = {
        {"nothing", [] {}},
        {"a child added",
         [&] {
             live.push_back(AddChild(nested, {0, 0, 10, 10}, kRyTypeButton));
         }},
        {"a child removed",
         [&]
         {
             RyControl *child = live[4];
             group->DetachControl(child);
             stack->IdCacheRemove(child);
             live.erase(live.begin() + 4);
             delete child;
         }},
        {"a new id the entry does not know",
         [&]
         {
             // The cache entry goes while the control still has its old id; the card is not told
             // of the new one.
             stack->IdCacheRemove(live[1]);
             live[1]->SetId(stack->NextObjectId());
         }},
        {"a control gone",
         [&]
         {
             // Its entry stays on the card, resolving to nothing.
             stack->RemoveControl(live[0]);
             stack->IdCacheRemove(live[0]);
             delete live[0];
             live.erase(live.begin());
         }},
        {"a control on top", [&] { live.push_back(Add(kRyTypeField)); }},
        {"the card opened", [&] { stack->OpenWindow(kRyStackModeTopLevel); }},
        {"a relayer", [&] { ASSERT_TRUE(card->SetControlLayer(live[7], 1)); }},
        {"a group relayered", [&] { ASSERT_TRUE(card->SetControlLayer(group, 1)); }},
        {"the top control relayered", [&] { ASSERT_TRUE(card->SetControlLayer(live.back(), 2)); }},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        row.change();
        ExpectFreshCounts(live);
        // The second pass asks again with nothing changed, so the record left by the first has to
        // give the same answers.
        ExpectFreshCounts(live);
    }
}

} // namespace
