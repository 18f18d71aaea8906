// Menus built from a button's text: the stacks of each level and their items, separators and
// radio families, check-box menus, the accelerators a pulldown registers and the pick a typed
// accelerator sends, disabled menus, the old stack going when the text changes, and the
// layout of the items without a theme.
#include <gtest/gtest.h>

#include "controls/button/button.h"
#include "controls/button/menu_string.h"
#include "objects/appearance/geometry.h"
#include "objects/engine/event_queue.h"
#include "stack/tests/pointer_test_support.h"

namespace
{

// Builds menus with FindMenu, without opening them, and examines the stacks that result. AddMenu
// leaves its button closed, so a menu exists only after FindMenu, and a new text drops it until
// the next call. Items lists one level, and a submenu is reached through the item that owns it.
// Picks are made by accelerator and read with Picks, which empties the log. The look and the
// modifiers are global, so TearDown puts them back.
class ButtonMenuTest : public PointerFixture
{
  protected:
    uint32_t look = RyLookAndFeel;
    void SetUp() override
    {
        PointerFixture::SetUp();
        RyCurrentTool = kRyToolBrowse;
        RyLookAndFeel = kRyLookWindows95;
    }
    void TearDown() override
    {
        RyLookAndFeel = look;
        RyInputState.modifiers = 0;
        PointerFixture::TearDown();
    }
    RyButton *AddMenu(uint8_t mode, const char *text)
    {
        auto *button = new RyButton;
        button->SetId(stack->NextObjectId());
        button->SetName(MakeName("menu"));
        card->AttachControl(button, nullptr);
        button->SetRect({10, 10, 80, 20});
        button->SetStyle(kRyButtonStyleMenu);
        button->SetMenuMode(mode);
        button->SetText(MakeString(text));
        return button;
    }
    // The items of a menu stack's card, in order.
    static std::vector<RyButton *> Items(RyStack *menu)
    {
        std::vector<RyButton *> items;
        RyCardControlRef *first = menu->GetCurrentCard()->GetControls();
        RyCardControlRef *ref = first;
        // The controls form a ring, so the walk ends on coming back to the first and not at a
        // null. An empty card gives an empty list, and a control that is not a button a null
        // entry.
        if (ref != nullptr) do
            {
                items.push_back(dynamic_cast<RyButton *>(ref->GetControl()));
                ref = ref->GetNext();
            } while (ref != first);
        return items;
    }
    static std::string Picks()
    {
        std::string heard;
        // Takes anything that starts with "mouse", so an unexpected mouse message fails a test
        // that expects a pick alone.
        for (const std::string &line : MessageLog())
            if (line.rfind("root menuPick", 0) == 0 || line.rfind("root mouse", 0) == 0)
                heard += (heard.empty() ? "" : ", ") + line.substr(5);
        MessageLog().clear();
        return heard;
    }
};

TEST_F(ButtonMenuTest, APulldownBuildsAStackPerLevelAndRegistersItsKeys)
{
    RyButton *button = AddMenu(kRyMenuModePulldown, "File\n\tNew/N\n\tOpen/O\n-\nQuit/Q");
    // The accelerator table is shared, so the test compares with the count before the build. New,
    // Open and Quit add one each; File and the separator have no key.
    uint32_t before = RyOpenStacks->GetAcceleratorCount();
    ASSERT_TRUE(button->FindMenu());
    RyStack *menu = button->GetMenuStack();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsMenu());
    EXPECT_EQ(menu->GetMenuButtonCount(), 1u);
    std::vector<RyButton *> items = Items(menu);
    // File, the separator and Quit; the two indented lines belong to File's own stack.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->GetMenuMode(), kRyMenuModeCascade);
    EXPECT_EQ(items[1]->GetItemKind(), kRyButtonItemKindSeparator);
    EXPECT_EQ(items[2]->GetItemKind(), kRyButtonItemKindItem);
    ASSERT_NE(items[0]->GetMenuStack(), nullptr);
    std::vector<RyButton *> file = Items(items[0]->GetMenuStack());
    ASSERT_EQ(file.size(), 2u);
    EXPECT_EQ(Text(file[0]->GetAcceleratorText()), "Ctrl+N");
    // The key is kept in lower case although the text shows a capital, and it is the lower-case
    // letter that HandleAccelerator is given below.
    EXPECT_EQ(file[0]->GetAcceleratorKey(), 'n');
    EXPECT_EQ(file[0]->GetAcceleratorModifiers(), kRyMenuModifierControl);
    EXPECT_EQ(Text(file[1]->GetLabel()), "Open");
    EXPECT_EQ(RyOpenStacks->GetAcceleratorCount(), before + 3);

    // Control-n picks the item at once, through the cascade, in an open stack.
    ASSERT_TRUE(RyOpenStacks->Add(stack));
    MessageLog().clear();
    RyInputState.modifiers = kRyMenuModifierControl;
    EXPECT_TRUE(RyOpenStacks->HandleAccelerator('n'));
    EXPECT_EQ(Picks(), "menuPick File|New");
    EXPECT_TRUE(RyOpenStacks->HandleAccelerator('q'));
    EXPECT_EQ(Picks(), "menuPick Quit");
    // A key no item has, without Alt, does nothing.
    button->Activate('z');
    EXPECT_EQ(Picks(), "");
}

TEST_F(ButtonMenuTest, CheckBoxMenusSeparatorsAndRadioFamilies)
{
    // The mark on the first line makes the whole menu one of check boxes, so B becomes one too;
    // the c also checks A.
    RyButton *checks = AddMenu(kRyMenuModePopup, "!cA\nB");
    ASSERT_TRUE(checks->FindMenu());
    for (RyButton *item : Items(checks->GetMenuStack()))
        EXPECT_EQ(item->GetFlags() & kRyButtonStyleMask, kRyButtonStyleCheckbox);
    EXPECT_TRUE(Items(checks->GetMenuStack())[0]->GetHiliteForCard(0));

    // An indented "!" does not make the menu one of check boxes.
    RyButton *plain = AddMenu(kRyMenuModePopup, "A\n\t!cB");
    ASSERT_TRUE(plain->FindMenu());
    RyButton *owner = Items(plain->GetMenuStack())[0];
    ASSERT_NE(owner->GetMenuStack(), nullptr);
    EXPECT_EQ(Items(owner->GetMenuStack())[0]->GetFlags() & kRyButtonStyleMask,
              kRyButtonStyleRectangle);

    // A separator ends a family: A and B share 1, and C after it starts 2. The r marks A as
    // chosen, the u leaves B unchosen.
    RyButton *radios = AddMenu(kRyMenuModePopup, "!rA\n!uB\n-\n!uC");
    ASSERT_TRUE(radios->FindMenu());
    std::vector<RyButton *> items = Items(radios->GetMenuStack());
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]->GetFamily(), 1);
    EXPECT_EQ(items[1]->GetFamily(), 1);
    EXPECT_EQ(items[3]->GetFamily(), 2);
    EXPECT_TRUE(items[0]->GetHiliteForCard(0));
    EXPECT_FALSE(items[1]->GetHiliteForCard(0));
}

TEST_F(ButtonMenuTest, ADisabledButtonBuildsDisabledItems)
{
    RyButton *button = AddMenu(kRyMenuModePulldown, "A\nB/B");
    // Set before FindMenu, because the items are built from the button's state at that moment.
    button->SetFlag(true, kRyObjectFlagDisabled);
    ASSERT_TRUE(button->FindMenu());
    for (RyButton *item : Items(button->GetMenuStack()))
        EXPECT_NE(item->GetFlags() & kRyObjectFlagDisabled, 0u);
    // A disabled button is not activated, so its items pick nothing.
    RyInputState.modifiers = kRyMenuModifierControl;
    MessageLog().clear();
    button->Activate('b');
    EXPECT_EQ(Picks(), "");
}

TEST_F(ButtonMenuTest, ANewTextSchedulesTheOldStackForDeletion)
{
    RyButton *button = AddMenu(kRyMenuModePulldown, "A/A\nB");
    ASSERT_TRUE(button->FindMenu());
    RyStack *old = button->GetMenuStack();
    uint32_t keys = RyOpenStacks->GetAcceleratorCount();
    // Must be empty at first, or finding something in it after the new text would prove nothing.
    ASSERT_TRUE(RyStacksToDelete->IsEmpty());
    button->SetText(MakeString("C\nD"));
    EXPECT_EQ(button->GetMenuStack(), nullptr) << "a closed button builds again on need";
    EXPECT_FALSE(RyStacksToDelete->IsEmpty());
    // The old stack is only queued, so it can still be read here. It also still holds its memory,
    // so the new stack below cannot have the same address.
    EXPECT_EQ(old->GetMenuButtonCount(), 0u);
    // Of the old lines only A had a key, and the new text has none.
    EXPECT_EQ(RyOpenStacks->GetAcceleratorCount(), keys - 1);
    ASSERT_TRUE(button->FindMenu());
    EXPECT_NE(button->GetMenuStack(), old);
    EXPECT_EQ(Items(button->GetMenuStack()).size(), 2u);
}

TEST_F(ButtonMenuTest, ItemsAreLaidOutDownTheStack)
{
    RyButton *button = AddMenu(kRyMenuModePopup, "A\n-\nB");
    ASSERT_TRUE(button->FindMenu());
    RyStack *menu = button->GetMenuStack();
    std::vector<RyButton *> items = Items(menu);
    ASSERT_EQ(items.size(), 3u);
    // With a text height of 14 an item is 18 high: A at y 2, the separator at 22, B at 26, and the
    // menu 2 + 36 + 6 + 2 = 46 high. The 6 are the separator and its two gaps.
    uint16_t height = uint16_t(button->GetEffectiveTextHeight() + 4);
    // Without a theme: 2 pixels in, separators 2 high with a gap of 2 above and below.
    EXPECT_EQ(items[0]->GetRect().x, 2);
    EXPECT_EQ(items[0]->GetRect().y, 2);
    EXPECT_EQ(items[0]->GetRect().height, height);
    EXPECT_EQ(items[1]->GetRect().y, 2 + height + 2);
    EXPECT_EQ(items[1]->GetRect().height, 2);
    EXPECT_EQ(items[2]->GetRect().y, 2 + height + 2 + 2 + 2);
    int32_t width = items[0]->GetRect().width;
    EXPECT_EQ(items[2]->GetRect().width, width);
    EXPECT_EQ(menu->GetRect().width, 2 * 2 + width);
    EXPECT_EQ(menu->GetRect().height, 2 + 2 * height + 6 + 2);
}

} // namespace

TEST_F(ButtonMenuTest, MenuItemsDrawInTheFontTheyWereMeasuredIn)
{
    RyOwned<RyName> face;
    ASSERT_TRUE(RyNameCreateWithNativeChars("Courier", 7, face.out()));
    // The font is set on the button's stack before the build, and the items of both levels must
    // end up with it.
    stack->SetFontAttributes(kRyObjectFontName | kRyObjectFontSize, face, 10, 0);
    RyButton *button = AddMenu(kRyMenuModePulldown, "File\n\tNew\nQuit");
    ASSERT_TRUE(button->FindMenu());
    // File is the first item and owns the submenu with New, so both levels are checked.
    RyStack *menus[] = {button->GetMenuStack(), Items(button->GetMenuStack())[0]->GetMenuStack()};
    for (RyStack *menu : menus)
    {
        ASSERT_NE(menu, nullptr);
        for (RyButton *item : Items(menu))
        {
            RyNameRef name = nullptr;
            uint16_t size = 0, style = 0;
            (void)item->GetEffectiveFontAttrs(name, size, style);
            EXPECT_EQ(Utf8(RyNameGetString(name)), "Courier");
            EXPECT_EQ(size, 10);
        }
    }
}
