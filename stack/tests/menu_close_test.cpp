// Opening a menu: one at a time, the owner in menu mode and the depth raised, the dispatch root
// routing input to the owner's stack, and where the mouse was kept. Closing a menu: the menu stack
// takes the focus and loses it again when asked to unfocus and no press is tracked, a cascading
// submenu under the mouse closes first, the menu stack is closed and forgotten, and the menu depth
// drops but never below nothing.
#include <gtest/gtest.h>

#include "objects/dispatch/dispatch.h"
#include "objects/engine/event_queue.h"
#include "objects/object/object.h"
#include "stack/window/engine_view.h"
#include "stack_test_support.h"

namespace
{

// A menu stack that records losing the key focus.
class MenuStack : public RyStack
{
  public:
    int focus_lost = 0;
    bool was_focused = false;
    void KeyFocusLost() override
    {
        was_focused = (GetState() & kRyObjectStateFocused) != 0;
        focus_lost += 1;
        RyStack::KeyFocusLost();
    }
};

// A menu item that opens a submenu of its own.
class CascadingItem : public TestControl
{
  public:
    int closed = 0;
    bool IsCascadingMenu() const override { return true; }
    void CloseMenu(bool unfocus, bool release) override
    {
        closed += 1;
        TestControl::CloseMenu(unfocus, release);
    }
};

class MenuClose : public StackFixture
{
  protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        menu = new MenuStack;
        menu->SetOwner(&root);
        auto *menu_card = new RyCard;
        menu_card->SetId(menu->NextObjectId());
        menu->AddCard(menu_card);
        menu->SetCurrentCard(menu_card);
        item = new CascadingItem;
        item->SetId(menu->NextObjectId());
        menu_card->AttachControl(item, nullptr);
        owner = Add();
        (void)owner->Open();
        (void)menu->Open();
        RyObjectHandle::AssignFromObject(RyMenuStack, menu);
        RyObjectHandle::AssignFromObject(RyMenuOwner, owner);
        owner->SetState(true, kRyObjectStateMenuMode);
        RyMenuDepth = 1;
    }
    void TearDown() override
    {
        while (owner->GetOpenCount() != 0)
            (void)owner->Close();
        RyObjectHandle::AssignFromObject(RyMenuStack, nullptr);
        RyObjectHandle::AssignFromObject(RyMenuOwner, nullptr);
        RyMenuDepth = 0;
        delete menu;
        StackFixture::TearDown();
    }

    MenuStack *menu = nullptr;
    CascadingItem *item = nullptr;
    TestControl *owner = nullptr;
};

TEST_F(MenuClose, UnfocusingHandsTheMenuTheFocusToLose)
{
    owner->CloseMenu(true, true);
    EXPECT_EQ(menu->focus_lost, 1);
    EXPECT_TRUE(menu->was_focused);
    EXPECT_EQ(menu->GetState() & kRyObjectStateFocused, 0u);
    EXPECT_EQ(menu->GetOpenCount(), 0u) << "closed";
    EXPECT_EQ(RyObjectHandle::Get(RyMenuStack), nullptr);
    EXPECT_EQ(RyObjectHandle::Get(RyMenuOwner), nullptr);
    EXPECT_EQ(RyMenuDepth, 0u);
    EXPECT_EQ(owner->GetState() & kRyObjectStateMenuMode, 0u);

    // Outside menu mode nothing more happens, and the depth stays at nothing.
    owner->CloseMenu(true, true);
    EXPECT_EQ(menu->focus_lost, 1);
    EXPECT_EQ(RyMenuDepth, 0u);
}

TEST_F(MenuClose, APressBeingTrackedOrNoUnfocusKeepsTheFocusAlone)
{
    owner->SetState(true, 0x20);
    owner->CloseMenu(true, true);
    EXPECT_EQ(menu->focus_lost, 0);

    owner->SetState(false, 0x20);
    owner->SetState(true, kRyObjectStateMenuMode);
    RyObjectHandle::AssignFromObject(RyMenuStack, menu);
    (void)menu->Open();
    owner->CloseMenu(false, true);
    EXPECT_EQ(menu->focus_lost, 0);
}

TEST_F(MenuClose, ACascadingSubmenuUnderTheMouseClosesFirst)
{
    menu->GetCurrentCard()->SetMouseControl(item, false);
    owner->CloseMenu(false, true);
    EXPECT_EQ(item->closed, 1);
    menu->GetCurrentCard()->SetMouseControl(nullptr, false);
}

class MenuEnter : public StackFixture
{
  protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        RyDispatcher = &dispatch;
        menu = new RyStack;
        menu->SetOwner(&root);
        owner = Add();
        other = Add();
        RyInputState.mouse_x = 12;
        RyInputState.mouse_y = 34;
    }
    void TearDown() override
    {
        owner->CloseMenu(false, true);
        other->CloseMenu(false, true);
        RyInputState.mouse_x = RyInputState.mouse_y = 0;
        RyMenuDepth = 0;
        delete menu;
        RyDispatcher = nullptr;
        StackFixture::TearDown();
    }

    RyDispatch dispatch;
    RyStack *menu = nullptr;
    TestControl *owner = nullptr;
    TestControl *other = nullptr;
};

TEST_F(MenuEnter, TheOwnerTakesTheMenuAndClosingGivesItBack)
{
    ASSERT_TRUE(owner->EnterMenuMode(menu));
    EXPECT_EQ(RyObjectHandle::Get(RyMenuStack), menu);
    EXPECT_EQ(RyObjectHandle::Get(RyMenuOwner), owner);
    EXPECT_NE(owner->GetState() & kRyObjectStateMenuMode, 0u);
    EXPECT_EQ(RyMenuDepth, 1u);
    EXPECT_EQ(dispatch.GetMenuStack(), stack) << "input goes to the owner's stack";
    EXPECT_EQ(RyMenuOpenPosition.x, 12);
    EXPECT_EQ(RyMenuOpenPosition.y, 34);
    EXPECT_FALSE(owner->CanDelete()) << "the owner of an open menu stays";

    owner->CloseMenu(false, true);
    EXPECT_EQ(RyMenuDepth, 0u);
    EXPECT_EQ(dispatch.GetMenuStack(), nullptr);
    EXPECT_EQ(RyObjectHandle::Get(RyMenuOwner), nullptr);
    EXPECT_TRUE(owner->CanDelete());
}

TEST_F(MenuEnter, ASecondMenuIsRefusedAndChangesNothing)
{
    ASSERT_TRUE(owner->EnterMenuMode(menu));
    RyStack second;
    EXPECT_FALSE(other->EnterMenuMode(&second));
    EXPECT_EQ(RyObjectHandle::Get(RyMenuStack), menu);
    EXPECT_EQ(RyObjectHandle::Get(RyMenuOwner), owner);
    EXPECT_EQ(other->GetState() & kRyObjectStateMenuMode, 0u);
    EXPECT_EQ(RyMenuDepth, 1u);

    // Once the first menu closed, another may open.
    owner->CloseMenu(false, true);
    EXPECT_TRUE(other->EnterMenuMode(menu));
    EXPECT_EQ(RyObjectHandle::Get(RyMenuOwner), other);
    EXPECT_EQ(RyMenuDepth, 1u);
}

TEST_F(MenuEnter, ClosingTheOwnerClosesItsMenu)
{
    (void)owner->Open();
    (void)menu->Open();
    ASSERT_TRUE(owner->EnterMenuMode(menu));
    (void)owner->Close();
    EXPECT_EQ(owner->GetState() & kRyObjectStateMenuMode, 0u);
    EXPECT_EQ(menu->GetOpenCount(), 0u);
    EXPECT_EQ(RyObjectHandle::Get(RyMenuStack), nullptr);
    EXPECT_EQ(RyMenuDepth, 0u);
}

} // namespace
