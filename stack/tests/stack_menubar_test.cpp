// The stack's menu bar: the focused, open stack makes the group its menubar names the engine's
// current menu bar, and the screen has each button of the group shown attach its menu again;
// a name of no group leaves the default menu bar shown, editMenus in a top-level window hides
// the stack's own, and locked menus change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "group_test_support.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/startup.h"
#include "stack/control/button_control.h"
#include "stack/core/engine_hooks.h"
#include "stack/core/lock_state.h"

namespace
{

std::vector<std::string> s_attached;

// A menu of a menu bar that records attaching its menu.
class MenuButton : public RyButtonControl
{
  public:
    RyStringRef GetText() const override { return kRyEmptyString; }
    void SetText(RyStringRef) override {}
    bool GetHiliteForCard(uint32_t) const override { return false; }
    bool SetHiliteForCard(uint32_t, bool) override { return true; }
    void Draw(RyContext &, const RyRectangle &, bool, bool) override {}
    void FindMenu(bool rebuild) override
    {
        s_attached.push_back(std::string(rebuild ? "rebuilt " : "") +
                             Utf8(TextOf(RyNameGetString(GetName()))));
    }
};

class StackMenubar : public GroupFixture
{
  protected:
    RyGroup *bar = nullptr;
    RyGroup *other = nullptr;

    void SetUp() override
    {
        GroupFixture::SetUp();
        bar = MenuBar("Bar", {"File", "Edit"});
        other = MenuBar("Other", {"Help"});
        stack->OpenWindow(kRyStackModeTopLevel);
        s_attached.clear();
    }
    void TearDown() override
    {
        RyLockMenus = false;
        stack->CloseWindow();
        GroupFixture::TearDown();
    }
    RyGroup *MenuBar(const char *name, std::vector<const char *> menus)
    {
        RyGroup *group = AddGroup();
        group->SetName(MakeName(name));
        for (const char *menu : menus)
        {
            auto *button = new MenuButton;
            button->SetId(stack->NextObjectId());
            button->SetName(MakeName(menu));
            group->AppendControl(button);
        }
        return group;
    }
};

using Lines = std::vector<std::string>;

TEST_F(StackMenubar, GainingTheFocusShowsTheStacksMenuBar)
{
    stack->SetMenubar(MakeName("bar"));
    stack->KeyFocusIn();
    EXPECT_EQ(RyObjectHandle::Get(RyFocusedStack), stack);
    EXPECT_EQ(RyObjectHandle::Get(RyMenubar), bar);
    EXPECT_EQ(s_attached, (Lines{"File", "Edit"}));
    // The first menu bar shown became the default one, there being none.
    EXPECT_EQ(RyObjectHandle::Get(RyDefaultMenubar), bar);
}

TEST_F(StackMenubar, WhenTheStackShowsNoneTheDefaultMenuBarShows)
{
    struct Row
    {
        const char *name;
        const char *menubar;
        bool edit_menus;
    };
    const Row rows[] = {
        {"a name of no group", "Nothing", false},
        {"no name", "", false},
        {"editMenus in a top-level window", "Bar", true},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyObjectHandle::AssignFromObject(RyDefaultMenubar, other);
        RyObjectHandle::AssignFromObject(RyMenubar, bar);
        stack->SetMenubar(MakeName(row.menubar));
        stack->SetState(row.edit_menus, kRyStackStateEditMenus);
        s_attached.clear();
        stack->KeyFocusIn();
        EXPECT_EQ(RyObjectHandle::Get(RyMenubar), nullptr);
        EXPECT_EQ(s_attached, (Lines{"Help"}));
        // A stack that has the focus already changes nothing when told again.
        stack->KeyFocusOut();
    }
}

TEST_F(StackMenubar, NothingChangesWhileMenusAreLockedOrTheStackHasNoFocus)
{
    stack->SetMenubar(MakeName("Bar"));
    RyLockMenus = true;
    stack->KeyFocusIn();
    EXPECT_EQ(RyObjectHandle::Get(RyMenubar), nullptr);
    RyLockMenus = false;
    stack->KeyFocusOut();
    stack->UpdateMenubar();
    EXPECT_EQ(RyObjectHandle::Get(RyMenubar), nullptr);
    EXPECT_TRUE(s_attached.empty());
}

TEST_F(StackMenubar, TheStackLayerAnswersTheMenuBarHook)
{
    auto saved_layer = RyEngineStackLayer;
    auto saved_card = RyEventQueueCurrentCardOfDefaultStack;
    RyStackInstallEngineHooks();
    ASSERT_NE(RyStackUpdateMenubarHook, nullptr);
    stack->SetMenubar(MakeName("bar"));
    stack->KeyFocusIn();
    stack->SetMenubar(MakeName("other"));
    s_attached.clear();
    RyStackUpdateMenubarHook(stack);
    EXPECT_EQ(RyObjectHandle::Get(RyMenubar), other);
    EXPECT_EQ(s_attached, (Lines{"Help"}));
    RyStackUpdateMenubarHook = nullptr;
    RyEngineStackLayer = saved_layer;
    RyEventQueueCurrentCardOfDefaultStack = saved_card;
}

} // namespace
