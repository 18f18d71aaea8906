// A pulldown button's menu on the X server: pressing the button opens its menu stack as a
// window of its own below the button, moving onto the cascading item opens the submenu as
// another beside it, and each window read back with XGetImage equals its menu stack drawn
// into a memory surface. The release off every item closes both.
#include "controls/button/button.h"
#include "controls/field/field.h"
#include "exec/interface/interface.h"
#include "foundation/values/name.h"
#include "graphics/library.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/mouse_state.h"
#include "platform/interface/font_list.h"
#include "platform/linux/platform_fonts.h"
#include "platform/linux/tests/x11/x11_test_support.h"

namespace
{

class X11ButtonMenus : public X11Fixture
{
  protected:
    uint32_t look = RyLookAndFeel;
    uint32_t tool = RyCurrentTool;
    RyButton *button = nullptr;

    static void SetUpTestSuite() { ASSERT_TRUE(RyGInitialize()); }
    static void TearDownTestSuite() { RyGFinalize(); }
    void SetUp() override
    {
        X11Fixture::SetUp();
        // The items measure and draw their labels in the desktop's fonts.
        RyPlatformFontLayer = kRyDesktopFontHooks;
        RyOwned<RyName> face;
        ASSERT_TRUE(RyNameCreateWithNativeChars("DejaVu Sans", 11, face.out()));
        stack->SetFontAttributes(kRyObjectFontName | kRyObjectFontSize, face, 12, 0);
        RyLookAndFeel = kRyLookWindows95;
        RyCurrentTool = kRyToolBrowse;
        stack->SetCurrentCard(card);
        button = new RyButton;
        button->SetId(stack->NextObjectId());
        button->SetName(MakeName("File menu"));
        card->AttachControl(button, nullptr);
        button->SetRect({10, 10, 80, 20});
        button->SetStyle(kRyButtonStyleMenu);
        button->SetMenuMode(kRyMenuModePulldown);
        button->SetText(MakeString("File\n\tNew/N\n\tOpen/O\n-\nQuit/Q"));
        (void)button->Open();
        RyObjectHandle::AssignFromObject(RyMouseStack, stack);
    }
    void TearDown() override
    {
        button->CloseMenu(false, true);
        while (button->GetOpenCount() != 0)
            (void)button->Close();
        RyObjectHandle::AssignFromObject(RyMouseStack, nullptr);
        RyObjectHandle::AssignFromObject(RyMenuButton, nullptr);
        stack->SetCurrentCard(nullptr);
        RyCurrentTool = tool;
        RyLookAndFeel = look;
        X11Fixture::TearDown();
        RyPlatformFontLayer = {};
    }
    static Window WindowOf(RyStack *menu)
    {
        const RyPlatformWindow *window = menu != nullptr ? menu->GetWindow() : nullptr;
        return window == nullptr ? 0 : Window(reinterpret_cast<uintptr_t>(window->handle));
    }
    // The menu's window differs from the menu drawn in memory in this many pixels left of the
    // column where a window over it begins; the window is saved as a picture.
    uint32_t Differing(RyStack *menu, const char *name, uint32_t covered_from = 0xFFFF)
    {
        uint32_t width = menu->GetRect().width, height = menu->GetRect().height;
        menu->DirtyRect({0, 0, uint16_t(width), uint16_t(height)});
        menu->ApplyUpdates();
        screen.Sync();
        XSync(client, False);
        std::vector<uint32_t> shown, drawn;
        EXPECT_TRUE(ReadBack(WindowOf(menu), width, height, shown, drawn, menu));
        if (shown.empty()) return width * height;
        SaveScreenshot(name, width, height, shown);
        uint32_t differing = 0;
        for (uint32_t y = 0; y < height; y++)
            for (uint32_t x = 0; x < width && x < covered_from; x++)
                if (shown[size_t(y) * width + x] != drawn[size_t(y) * width + x]) differing++;
        return differing;
    }
    static RyButton *FirstItem(RyStack *menu)
    {
        return dynamic_cast<RyButton *>(menu->GetCurrentCard()->GetControls()->GetControl());
    }
};

TEST_F(X11ButtonMenus, AnOpenPulldownAndItsSubmenuEachShowAsTheirOwnWindow)
{
    Window window = OpenStack(kRyStackModeTopLevel, {60, 60, 320, 200});
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitUntilViewable(window));

    (void)card->MouseMove(20, 20);
    (void)card->MouseDown(1);
    RyStack *menu = button->GetMenuStack();
    ASSERT_NE(menu, nullptr);
    Window menu_window = WindowOf(menu);
    ASSERT_NE(menu_window, 0u);
    EXPECT_NE(menu_window, window);
    ASSERT_TRUE(WaitUntilViewable(menu_window));
    EXPECT_EQ(Differing(menu, "button_menu_pulldown"), 0u);

    // Onto the cascading item: its submenu opens in a window beside it.
    RyButton *file = FirstItem(menu);
    RyRectangle item = file->GetRect();
    (void)card->MouseMove(int16_t(menu->GetRect().x + item.x + 4 - stack->GetRect().x),
                          int16_t(menu->GetRect().y + item.y + 4 - stack->GetRect().y));
    ASSERT_TRUE(file->HasState(kRyButtonStateMenuOpen));
    RyStack *submenu = file->GetMenuStack();
    Window submenu_window = WindowOf(submenu);
    ASSERT_NE(submenu_window, 0u);
    EXPECT_NE(submenu_window, menu_window);
    ASSERT_TRUE(WaitUntilViewable(submenu_window));
    // The submenu's window lies over the menu's right edge.
    int32_t covered = submenu->GetRect().x - menu->GetRect().x;
    ASSERT_GT(covered, 0);
    EXPECT_EQ(Differing(menu, "button_menu_pulldown_armed", uint32_t(covered)), 0u);
    EXPECT_EQ(Differing(submenu, "button_menu_submenu"), 0u);

    // Released off every item: both close and their windows go from the screen.
    (void)card->MouseMove(300, 190);
    (void)card->MouseUp(1, false);
    EXPECT_FALSE(button->HasState(kRyButtonStateMenuOpen));
    EXPECT_TRUE(PumpUntil([&] { return !Viewable(menu_window) && !Viewable(submenu_window); }));
}

TEST_F(X11ButtonMenus, AScriptedClickLeavesAPulldownOpenAndDropsAComboList)
{
    Window window = OpenStack(kRyStackModeTopLevel, {60, 60, 320, 200});
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitUntilViewable(window));
    auto *combo = new RyButton;
    combo->SetId(stack->NextObjectId());
    card->AttachControl(combo, nullptr);
    combo->SetRect({120, 10, 140, 20});
    combo->SetStyle(kRyButtonStyleMenu);
    combo->SetMenuMode(kRyMenuModeComboBox);
    combo->SetText(MakeString("Red\nGreen\nBlue\nCyan\nMagenta"));
    const uint16_t three = 3;
    combo->SetMenuLines(&three);
    (void)combo->Open();
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    // The pointer is elsewhere: the click alone says which stack it is over.
    RyObjectHandle::AssignFromObject(RyMouseStack, nullptr);
    RyExecContext context;

    RyExecInterface::ExecClick(context, 1, {20, 20}, 0);
    EXPECT_TRUE(button->HasState(kRyButtonStateMenuOpen)) << "the first click leaves it open";
    RyStack *menu = button->GetMenuStack();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(WaitUntilViewable(WindowOf(menu)));
    button->CloseMenu(false, true);
    RyObjectHandle::AssignFromObject(RyMenuButton, nullptr);

    // On the arrow's square at the right end.
    RyExecInterface::ExecClick(context, 1, {250, 20}, 0);
    ASSERT_TRUE(combo->HasState(kRyButtonStateMenuOpen));
    RyStack *list = combo->GetMenuStack();
    ASSERT_NE(combo->GetListField(), nullptr);
    ASSERT_NE(combo->GetListField()->GetVScrollbar(), nullptr);
    EXPECT_EQ(list->GetRect().x, stack->GetRect().x + 120);
    EXPECT_EQ(list->GetRect().y, stack->GetRect().y + 30) << "under the combo box";
    ASSERT_TRUE(WaitUntilViewable(WindowOf(list)));
    EXPECT_EQ(Differing(list, "button_menu_combo_list"), 0u);
    combo->CloseMenu(false, true);
    RyObjectHandle::AssignFromObject(RyMenuButton, nullptr);
    RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
    while (combo->GetOpenCount() != 0)
        (void)combo->Close();
}

} // namespace
