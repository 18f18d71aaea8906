// The control table's margins: each margin alone, and all four as one property that reads as
// one number when they agree and as left, top, right, bottom otherwise.
#include <string>

#include "stack/group/group.h"
#include "stack/tests/property_test_support.h"

namespace
{

enum : uint32_t
{
    kMargins = 491,
    kLeftMargin = 492,
    kRightMargin = 493,
    kTopMargin = 494,
    kBottomMargin = 495,
};

using ControlPropertiesTest = PropertyFixture;

std::string Show(const RyRectangle &r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

TEST_F(ControlPropertiesTest, MarginsOneByOneAndAllAtOnce)
{
    TestControl *control = Add();
    EXPECT_EQ(Read(*control, kMargins), "4");
    struct Row
    {
        const char *name;
        uint32_t property;
        const char *text;
        const char *margins;
    };
    const Row rows[] = {
        {"one margin", kRightMargin, "7", "4,4,7,4"},
        {"a fraction rounds", kTopMargin, "2.6", "4,3,7,4"},
        {"all four in the order left, top, right, bottom", kMargins, "1,2,3,4", "1,2,3,4"},
        {"one value sets all four", kMargins, "6", "6"},
        {"a negative margin", kBottomMargin, "-2", "6,6,6,-2"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(Write(*control, row.property, row.text));
        EXPECT_EQ(Read(*control, kMargins), row.margins);
    }
    EXPECT_EQ(Read(*control, kLeftMargin), "6");
    EXPECT_EQ(Read(*control, kBottomMargin), "-2");
    // Anything else is refused and changes nothing.
    EXPECT_FALSE(Write(*control, kMargins, "1,2,3"));
    EXPECT_EQ(Errors().substr(0, 3), "351");
    EXPECT_EQ(Read(*control, kMargins), "6,6,6,-2");
    // The object's own rows are still there.
    EXPECT_EQ(Read(*control, kRyPropertyShortName), "button id 1003");
}

TEST_F(ControlPropertiesTest, AnOpenControlIsRedrawnAndAGroupFollowsItsNewMargins)
{
    TestControl *control = Add();
    control->SetRect({40, 30, 20, 10});
    stack->OpenWindow(kRyStackModeTopLevel);
    ASSERT_GT(control->GetOpenCount(), 0u);
    EXPECT_TRUE(Write(*control, kLeftMargin, "9"));
    EXPECT_EQ(Show(stack->GetPendingUpdate()), "40,30,20,10");
    stack->CloseWindow();

    auto *group = new RyGroup;
    group->SetId(stack->NextObjectId());
    card->AttachControl(group, nullptr);
    auto *child = new TestControl;
    child->SetId(stack->NextObjectId());
    child->SetRect({30, 40, 20, 10});
    group->AppendControl(child);
    EXPECT_TRUE(Write(*group, kMargins, "10"));
    EXPECT_EQ(Show(group->GetRect()), "20,30,40,30");
}

} // namespace
