// Menus under a look that draws menus its own way (theme kind 6): the menu's items laid out
// with the look's columns for check marks and cascade arrows, each generated item drawn as the
// look's pop-up item with what it is and how it stands, a menu bar's pulldown as the look's bar
// item, and the menu's card as the look's pop-up background without a border of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/button/button.h"
#include "graphics/library.h"
#include "objects/appearance/geometry.h"
#include "platform/interface/native_theme.h"
#include "stack/drawing/graphics_context.h"
#include "stack/tests/pointer_test_support.h"

namespace
{

// One request made of the look. The item value is the flag set the engine passed in; it is 0 for a
// background, which has none.
struct Asked
{
    std::string what;
    RyRectangle rect;
    uint32_t item;
};

// A look of kind 6 that writes down each menu piece it is asked for; its menu background is
// opaque green.
class MenuLook : public RyNativeTheme
{
  public:
    // Requests stand in the order they arrive. The fixture's Draw empties the list first, so after
    // a call it holds that drawing alone.
    std::vector<Asked> asked;
    uint32_t GetThemeId() const override { return 6; }
    bool DrawMenuBackground(RyGContext *context, const RyRectangle &rect, bool) override
    {
        asked.push_back({"background", rect, 0});
        // Opaque green lets a test tell the look's pixels from the engine's, and from the zeroes
        // the buffer starts with.
        RyGContextSetFillRGBAColor(context, 0, 1, 0, 1);
        RyGContextAddRectangle(
            context, {float(rect.x), float(rect.y), float(rect.width), float(rect.height)});
        RyGContextFill(context);
        return true;
    }
    bool DrawMenuItem(RyGContext *, const RyRectangle &rect, uint32_t item) override
    {
        // Nothing is painted: returning true reports the item as drawn, and the tests read the
        // recorded flags instead of pixels.
        asked.push_back({"item", rect, item});
        return true;
    }
    bool DrawMenuBarItem(RyGContext *, const RyRectangle &rect, uint32_t item) override
    {
        asked.push_back({"bar item", rect, item});
        return true;
    }
};

bool SameRect(const RyRectangle &a, const RyRectangle &b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

class ButtonThemeMenuTest : public PointerFixture
{
  protected:
    MenuLook look;
    // This initialiser runs when the fixture is constructed, before SetUp changes the global, so
    // it holds the value to put back.
    uint32_t saved_look = RyLookAndFeel;

    static void SetUpTestSuite() { ASSERT_TRUE(RyGInitialize()); }
    static void TearDownTestSuite() { RyGFinalize(); }
    void SetUp() override
    {
        // The base fixture goes first, as it provides the stack and the card; the look settings
        // are laid over it and taken off in reverse in TearDown.
        PointerFixture::SetUp();
        RyCurrentTool = kRyToolBrowse;
        RyLookAndFeel = kRyLookWindows95;
        RyThemeEmulatedLook = kRyLookWindows95;
        RyNativeThemeSet(&look);
    }
    void TearDown() override
    {
        // The look is a member of this fixture and is registered by address, so it must be
        // unregistered before the fixture is destroyed.
        RyNativeThemeSet(nullptr);
        RyThemeEmulatedLook = 0;
        RyLookAndFeel = saved_look;
        PointerFixture::TearDown();
    }
    // The new button is not attached to anything yet. The caller has to place it, on the card as
    // AddMenu does or in a group as the menu bar test does.
    RyButton *MakeMenu(uint8_t mode, const char *text)
    {
        auto *button = new RyButton;
        button->SetId(stack->NextObjectId());
        button->SetName(MakeName("menu"));
        button->SetRect({10, 10, 80, 20});
        button->SetStyle(kRyButtonStyleMenu);
        button->SetMenuMode(mode);
        button->SetText(MakeString(text));
        return button;
    }
    RyButton *AddMenu(uint8_t mode, const char *text)
    {
        RyButton *button = MakeMenu(mode, text);
        card->AttachControl(button, nullptr);
        return button;
    }
    // The card's controls form a ring, so the walk ends on meeting the first one again, and an
    // empty card gives an empty list. A control that is not a button would show up as a null
    // pointer.
    static std::vector<RyButton *> Items(RyStack *menu)
    {
        std::vector<RyButton *> items;
        RyCardControlRef *first = menu->GetCurrentCard()->GetControls();
        RyCardControlRef *ref = first;
        if (ref != nullptr) do
            {
                items.push_back(dynamic_cast<RyButton *>(ref->GetControl()));
                ref = ref->GetNext();
            } while (ref != first);
        return items;
    }
    // Draws the object into 200 × 200 pixels of its own: what the look was asked for.
    template <typename Object> std::vector<uint32_t> Draw(Object &object, RyRectangle rect)
    {
        // All pixels start at zero, fully transparent, so whatever stays zero was not drawn on.
        std::vector<uint32_t> pixels(200 * 200, 0);
        look.asked.clear();
        RyGContextRef graphics = nullptr;
        // This is EXPECT because a fatal googletest assertion can be used only in a function
        // returning void. The row length is in bytes: 200 pixels of 4 bytes.
        EXPECT_TRUE(RyGContextCreateWithPixels(200, 200, 200 * 4, pixels.data(), false, graphics));
        {
            // The inner block ends the wrapper's life before the underlying context is released
            // below.
            RyGraphicsContext context(graphics);
            // A card's Draw takes two arguments and a control's four, so the choice is made at
            // compile time; with an ordinary if, both calls would have to compile for each type.
            if constexpr (std::is_same_v<Object, RyCard>)
                object.Draw(context, rect);
            else
                object.Draw(context, rect, true, false);
        }
        RyGContextRelease(graphics);
        return pixels;
    }
};

TEST_F(ButtonThemeMenuTest, TheLooksMenuLeavesColumnsForMarksAndArrowsAndSetsSeparatorsIn)
{
    const char *text = "Open\n-\nClose the window";
    // With the emulated look off, FindMenu builds an ordinary menu, whose item width gives the
    // labels' own room without depending on a font's exact size. The look must be back on before
    // the second menu is built.
    RyThemeEmulatedLook = 0;
    RyButton *plain = AddMenu(kRyMenuModePopup, text);
    ASSERT_TRUE(plain->FindMenu());
    uint16_t plain_width = Items(plain->GetMenuStack())[0]->GetRect().width;
    RyThemeEmulatedLook = kRyLookWindows95;

    RyButton *button = AddMenu(kRyMenuModePopup, text);
    ASSERT_TRUE(button->FindMenu());
    RyStack *menu = button->GetMenuStack();
    std::vector<RyButton *> items = Items(menu);
    ASSERT_EQ(items.size(), 3u);
    const int16_t(&margins)[4] = button->GetMargins();
    // The labels' room without the button's margins, and the look's 49 for its columns.
    int32_t width = plain_width - margins[0] - margins[1] + 49;
    auto height = uint16_t(button->GetEffectiveTextHeight() + 4 + 2);
    struct Row
    {
        const char *what;
        RyRectangle rect;
    };
    // The separator takes up 10 of height: it starts 1 in, is 6 high and leaves 3 below. It starts
    // 28 further right and is 28 narrower, so its right edge, 31 + width − 28 = 3 + width, lines
    // up with the items'.
    const Row rows[] = {
        {"the first item, 3 in", {3, 3, uint16_t(width), height}},
        {"the separator in the labels' column",
         {31, int16_t(3 + height + 1), uint16_t(width - 28), 6}},
        {"the next item 10 below the separator's top",
         {3, int16_t(3 + height + 10), uint16_t(width), height}},
    };
    for (size_t i = 0; i < 3; i++)
    {
        SCOPED_TRACE(rows[i].what);
        EXPECT_TRUE(SameRect(items[i]->GetRect(), rows[i].rect))
            << items[i]->GetRect().x << "," << items[i]->GetRect().y << ","
            << items[i]->GetRect().width << "," << items[i]->GetRect().height;
    }
    // The separator at index 1 is passed over, since it has no label to make room for.
    for (RyButton *item : {items[0], items[2]})
    {
        EXPECT_EQ(item->GetMargins()[0], 32) << "room for the check mark";
        EXPECT_EQ(item->GetMargins()[1], 17) << "room for the cascade arrow";
        EXPECT_EQ(item->GetMargins()[2], margins[2] + 2);
        EXPECT_EQ(item->GetMargins()[3], margins[3] + 2);
    }
    // A frame of 3 on each side gives the 6. The height is 3 above, two items, the separator's 10
    // and 3 below.
    EXPECT_EQ(menu->GetRect().width, width + 6);
    EXPECT_EQ(menu->GetRect().height, 3 + 2 * height + 10 + 3);
}

TEST_F(ButtonThemeMenuTest, EachItemIsTheLooksItemAsItIsAndStands)
{
    // In the item text, !c stands for a checked item and an opening parenthesis for a disabled
    // one. Off and Gone carry no check of their own, yet are expected as check boxes too.
    RyButton *checks = AddMenu(kRyMenuModePopup, "!cOn\nOff\n(Gone");
    // The line starting with a tab belongs to a submenu of More. Four lines therefore make three
    // items, with More as the cascade.
    RyButton *radios = AddMenu(kRyMenuModePopup, "!rPicked\n-\nMore\n\tInside");
    ASSERT_TRUE(checks->FindMenu());
    ASSERT_TRUE(radios->FindMenu());
    std::vector<RyButton *> check_items = Items(checks->GetMenuStack());
    std::vector<RyButton *> radio_items = Items(radios->GetMenuStack());
    ASSERT_EQ(check_items.size(), 3u);
    ASSERT_EQ(radio_items.size(), 3u);
    // The item under the pointer is armed.
    check_items[1]->SetState(true, kRyButtonStateArmed);
    struct Row
    {
        const char *what;
        RyButton *item;
        uint32_t flags;
    };
    const Row rows[] = {
        {"a check box that is on", check_items[0],
         kRyThemeMenuItemCheckBox | kRyThemeMenuItemHilited},
        {"one that is off, under the pointer", check_items[1],
         kRyThemeMenuItemCheckBox | kRyThemeMenuItemHot},
        {"a disabled one", check_items[2], kRyThemeMenuItemCheckBox | kRyThemeMenuItemDisabled},
        {"a radio item that is on", radio_items[0],
         kRyThemeMenuItemRadio | kRyThemeMenuItemHilited},
        {"a separator", radio_items[1], kRyThemeMenuItemSeparator},
        {"a cascade", radio_items[2], kRyThemeMenuItemCascade},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.what);
        (void)Draw(*row.item, row.item->GetRect());
        // A single request proves the item is not drawn in several pieces. The flags are compared
        // whole, so an extra flag fails just as a lacking one does.
        ASSERT_EQ(look.asked.size(), 1u);
        EXPECT_EQ(look.asked[0].what, "item");
        EXPECT_EQ(look.asked[0].item, row.flags);
        EXPECT_TRUE(SameRect(look.asked[0].rect, row.item->GetRect()));
    }
}

TEST_F(ButtonThemeMenuTest, AMenuBarsPulldownIsTheLooksBarItemHotWhileItsMenuIsOpen)
{
    // The stack refers to its menu bar by name, so the group below must carry the same name for
    // its pulldown to count as a bar item.
    stack->SetMenubar(MakeName("bar"));
    RyGroup *bar = AddGroup();
    bar->SetName(MakeName("bar"));
    RyButton *file = MakeMenu(kRyMenuModePulldown, "New\nOpen");
    file->SetId(stack->NextObjectId());
    bar->AppendControl(file);
    RyButton *loose = AddMenu(kRyMenuModePulldown, "New\nOpen");
    struct Row
    {
        const char *what;
        RyButton *button;
        bool open;
        bool disabled;
        const char *asked;
        uint32_t flags;
    };
    // The last row is the counterpart: the same mode and text outside the bar, where an empty
    // string means that the look must not be asked.
    const Row rows[] = {
        {"the bar's pulldown", file, false, false, "bar item", 0},
        {"with its menu open", file, true, false, "bar item", kRyThemeMenuItemHot},
        {"disabled", file, false, true, "bar item", kRyThemeMenuItemDisabled},
        {"a pulldown outside the bar draws itself", loose, false, false, "", 0},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.what);
        // Both states are set from the row each time, on or off, so an open menu in one row does
        // not carry over into the next, which uses the same button.
        row.button->SetState(row.open, kRyButtonStateMenuOpen);
        row.button->SetFlag(row.disabled, kRyObjectFlagDisabled);
        (void)Draw(*row.button, row.button->GetRect());
        if (*row.asked == '\0')
        {
            EXPECT_TRUE(look.asked.empty());
            continue;
        }
        ASSERT_EQ(look.asked.size(), 1u);
        EXPECT_EQ(look.asked[0].what, row.asked);
        EXPECT_EQ(look.asked[0].item, row.flags);
        EXPECT_TRUE(SameRect(look.asked[0].rect, row.button->GetRect()));
    }
    // The open state and the menu bar's name are undone while the stack still exists, before the
    // fixture is torn down.
    file->SetState(false, kRyButtonStateMenuOpen);
    stack->SetMenubar(nullptr);
}

TEST_F(ButtonThemeMenuTest, TheMenusCardIsTheLooksBackgroundWithoutABorderOfItsOwn)
{
    RyButton *button = AddMenu(kRyMenuModePopup, "A\nB");
    ASSERT_TRUE(button->FindMenu());
    RyCard *menu_card = button->GetMenuStack()->GetCurrentCard();
    ASSERT_NE(menu_card, nullptr);
    const RyRectangle &rect = menu_card->GetRect();
    std::vector<uint32_t> pixels = Draw(*menu_card, rect);
    ASSERT_FALSE(look.asked.empty());
    // The background has to come first, since anything drawn before it would be painted over.
    // Later requests for the items are not judged here.
    EXPECT_EQ(look.asked[0].what, "background");
    EXPECT_TRUE(SameRect(look.asked[0].rect, rect));
    // The corner, where the card's own border would be, is the look's.
    EXPECT_EQ(pixels[0], 0xFF00FF00u);
    // The last pixel of the card: the last row times the buffer's 200 pixels a row, plus the last
    // column. Using the card's width as the row length would land elsewhere.
    EXPECT_EQ(pixels[size_t(rect.height - 1) * 200 + rect.width - 1], 0xFF00FF00u);

    // An ordinary card under the look draws itself.
    std::vector<uint32_t> own = Draw(*card, {0, 0, 50, 50});
    // Draw emptied the list beforehand, so an empty list means the look was not consulted for the
    // ordinary card, even though it is still installed.
    EXPECT_TRUE(look.asked.empty());
    EXPECT_NE(own[0], 0xFF00FF00u);
}

} // namespace
