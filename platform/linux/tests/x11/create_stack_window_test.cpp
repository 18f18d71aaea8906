// A stack made by a script opens its window on the private server where the stack says, as
// another client reads it back; an invisible one gets its window without showing it.
#include <string>
#include <vector>

#include "exec/interface/interface.h"
#include "objects/engine/state.h"
#include "platform/linux/tests/x11/x11_test_support.h"

namespace
{

class X11CreateStack : public X11Fixture
{
  protected:
    void TearDown() override
    {
        for (RyStack *made : made_stacks)
        {
            RyDispatcher->RemoveStack(made);
            delete made;
        }
        X11Fixture::TearDown();
    }
    // A stack made as `create stack` makes it, beside the fixture's stack as the default one.
    RyStack *Create(const char *name, bool invisible)
    {
        RyExecContext context;
        RyOwned<RyName> stack_name = MakeName(name);
        RyExecInterface::ExecCreateStack(context, nullptr, stack_name, invisible);
        EXPECT_FALSE(context.HasError());
        RyStack *made = RyDispatcher->FindStackByName(stack_name);
        if (made != nullptr) made_stacks.push_back(made);
        return made;
    }
    static Window WindowOf(RyStack *shown)
    {
        const RyPlatformWindow *platform = shown->GetWindow();
        return platform != nullptr ? Window(reinterpret_cast<uintptr_t>(platform->handle)) : 0;
    }
    static std::string Text(const RyRectangle &r)
    {
        return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) +
               "," + std::to_string(r.height);
    }
    std::vector<RyStack *> made_stacks;
};

TEST_F(X11CreateStack, ANewStackShowsItsWindowAtItsRectangleAndAnInvisibleOneDoesNot)
{
    ASSERT_TRUE(WaitUntilViewable(OpenStack(kRyStackModeTopLevel, {300, 100, 400, 300})));
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    RyStack *shown = Create("Shown", false);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetMode(), uint32_t(kRyStackModeEditable));
    Window window = WindowOf(shown);
    XWindowAttributes attributes;
    ASSERT_TRUE(WaitUntilViewable(window, &attributes));
    Window child = 0;
    int x = 0, y = 0;
    XTranslateCoordinates(client, window, DefaultRootWindow(client), 0, 0, &x, &y, &child);
    EXPECT_EQ(
        Text({int16_t(x), int16_t(y), uint16_t(attributes.width), uint16_t(attributes.height)}),
        Text(shown->GetRect()));

    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    RyStack *hidden = Create("Hidden", true);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->GetMode(), uint32_t(kRyStackModeEditable));
    ASSERT_NE(WindowOf(hidden), Window(0));
    Settle();
    EXPECT_FALSE(Viewable(WindowOf(hidden)));
}

} // namespace
