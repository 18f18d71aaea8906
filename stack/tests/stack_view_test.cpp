// A card rectangle seen in the stack's window: unchanged through the identity view, scaled and
// moved by the view transform and rounded inwards, then to device pixels by the pixel scale.
#include <string>

#include "stack/window/view.h"
#include "stack_test_support.h"

namespace
{

std::string Show(const RyRectangle &r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

using StackViewTest = StackFixture;

TEST_F(StackViewTest, ACardRectangleInTheWindow)
{
    struct Row
    {
        const char *name;
        RyGAffineTransform view;
        RyRectangle rect;
        const char *window;
    };
    const Row rows[] = {
        {"the identity", {1, 0, 0, 1, 0, 0}, {10, 20, 30, 40}, "10,20,30,40"},
        {"moved", {1, 0, 0, 1, 5, -7}, {10, 20, 30, 40}, "15,13,30,40"},
        // 1.5 times: 15 to 60 across, 30.75 to 90.75 down, so 31 to 90 inwards.
        {"scaled, rounded inwards", {1.5f, 0, 0, 1.5f, 0, 0.75f}, {10, 20, 30, 40}, "15,31,45,59"},
        {"half size", {0.5f, 0, 0, 0.5f, 0, 0}, {3, 3, 5, 5}, "2,2,2,2"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        stack->SetViewTransform(row.view);
        EXPECT_EQ(Show(stack->StackRectToWindow(row.rect)), row.window);
        EXPECT_EQ(Show(RyStackRectToWindow(stack, row.rect)), row.window);
    }
    EXPECT_EQ(Show(RyStackRectToWindow(nullptr, {1, 2, 3, 4})), "1,2,3,4");

    // Device pixels take the pixel scale after the view.
    stack->SetViewTransform({1, 0, 0, 1, 10, 0});
    stack->SetPixelScale(2);
    RyGPoint device = RyGPointApplyAffineTransform({5, 5}, stack->GetDeviceTransform());
    EXPECT_FLOAT_EQ(device.x, 30);
    EXPECT_FLOAT_EQ(device.y, 10);
    stack->SetPixelScale(0);
    EXPECT_FLOAT_EQ(stack->GetPixelScale(), 1);
}

} // namespace
