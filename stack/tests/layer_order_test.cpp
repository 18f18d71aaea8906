// A control's neighbours in its card's layer order: the card's controls bottom to top with
// every group followed by its children, through nested and empty groups; and the ends.
#include <string>
#include <vector>

#include "group_test_support.h"

namespace
{

class LayerOrderTest : public GroupFixture
{
};

TEST_F(LayerOrderTest, NeighboursFollowTheFlattenedOrderOfTheCard)
{
    // Card, bottom to top: first, group {a, nested {x, y}, b}, an empty group, last.
    TestControl *first = Add();
    RyGroup *group = AddGroup();
    TestControl *a = AddChild(group, {0, 0, 10, 10});
    RyGroup *nested = AddNestedGroup(group);
    TestControl *x = AddChild(nested, {0, 0, 10, 10});
    TestControl *y = AddChild(nested, {0, 0, 10, 10});
    TestControl *b = AddChild(group, {0, 0, 10, 10});
    RyGroup *empty = AddGroup();
    TestControl *last = Add();
    const std::vector<RyControl *> order = {first, group, a, nested, x, y, b, empty, last};
    const std::vector<std::string> names = {"first", "group", "a",     "nested", "x",
                                            "y",     "b",     "empty", "last"};
    for (size_t i = 0; i < order.size(); i++)
    {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(order[i]->GetLayerBelow(), i == 0 ? nullptr : order[i - 1]);
        EXPECT_EQ(order[i]->GetLayerAbove(), i + 1 == order.size() ? nullptr : order[i + 1]);
    }

    const struct
    {
        RyControl *control, *topmost;
    } rows[] = {{group, b}, {nested, y}, {empty, empty}, {first, first}, {y, y}};
    for (const auto &row : rows)
        EXPECT_EQ(row.control->GetTopmostDescendant(), row.topmost);
}

TEST_F(LayerOrderTest, AControlOfTheStackAndAGroupsOnlyChildHaveTheirEnds)
{
    auto *loose = new TestControl;
    loose->SetId(stack->NextObjectId());
    loose->SetOwner(stack);
    stack->AppendControl(loose);
    EXPECT_EQ(loose->GetLayerBelow(), nullptr);
    EXPECT_EQ(loose->GetLayerAbove(), nullptr);

    RyGroup *group = AddGroup();
    TestControl *only = AddChild(group, {0, 0, 10, 10});
    EXPECT_EQ(only->GetLayerBelow(), group);
    EXPECT_EQ(only->GetLayerAbove(), nullptr) << "the group is the card's top control";
    EXPECT_EQ(group->GetLayerBelow(), nullptr);
    stack->RemoveControl(loose);
    delete loose;
}

} // namespace
