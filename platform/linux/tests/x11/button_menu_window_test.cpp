// A pulldown button's menu on the X server: pressing the button opens its menu stack as a
// window of its own below the button, moving onto the cascading item opens the submenu as
// another beside it, and each window read back with XGetImage equals its menu stack drawn
// into a memory surface. The release off every item closes both.
#include <cstdlib>

#include "controls/button/button.h"
#include "controls/field/field.h"
#include "exec/interface/interface.h"
#include "foundation/values/name.h"
#include "graphics/library.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/mouse_state.h"
#include "platform/interface/font_list.h"
#include "platform/linux/gtk_theme.h"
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

TEST_F(X11ButtonMenus, UnderGtkTheMenuIsGtksPopupWithItsItemsMarksAndArrows)
{
    setenv("GTK_THEME", "Adwaita", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    RyGtkTheme gtk;
    ASSERT_TRUE(gtk.Load());
    RyThemeEmulatedLook = kRyLookWindows95;
    RyNativeThemeSet(&gtk);
    button->SetMenuMode(kRyMenuModePopup);
    button->SetText(MakeString("!cShow the grid\nSnap to it\n-\nExport\n\tPicture\nQuit/Q"));
    Window window = OpenStack(kRyStackModeTopLevel, {60, 60, 320, 200});
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitUntilViewable(window));
    (void)card->MouseMove(20, 20);
    (void)card->MouseDown(1);
    RyStack *menu = button->GetMenuStack();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(WaitUntilViewable(WindowOf(menu)));
    std::vector<RyButton *> items;
    for (RyCardControlRef *ref = menu->GetCurrentCard()->GetControls(), *first = ref;
         ref != nullptr && (items.empty() || ref != first); ref = ref->GetNext())
        items.push_back(dynamic_cast<RyButton *>(ref->GetControl()));
    ASSERT_EQ(items.size(), 5u);
    // The pointer onto the second item arms it.
    RyRectangle snap = items[1]->GetRect();
    (void)card->MouseMove(int16_t(menu->GetRect().x + snap.x + 40 - stack->GetRect().x),
                          int16_t(menu->GetRect().y + snap.y + 4 - stack->GetRect().y));
    ASSERT_TRUE(items[1]->HasState(kRyButtonStateArmed));
    EXPECT_EQ(Differing(menu, "button_menu_gtk"), 0u) << "the window is the menu's drawing";

    uint32_t width = menu->GetRect().width, height = menu->GetRect().height;
    std::vector<uint32_t> shown, drawn;
    ASSERT_TRUE(ReadBack(WindowOf(menu), width, height, shown, drawn, menu));
    auto at = [&](int32_t x, int32_t y) { return shown[size_t(y) * width + size_t(x)]; };
    auto rgb = [](const RyColor &c)
    { return uint32_t(c.red >> 8) << 16 | uint32_t(c.green >> 8) << 8 | uint32_t(c.blue >> 8); };
    RyColor menu_color, hot_color;
    ASSERT_TRUE(RyPlatformGetControlColor(kRyControlTypeMenuItem, 0, 0, 3, menu_color));
    ASSERT_TRUE(
        RyPlatformGetControlColor(kRyControlTypeMenuItem, 0, kRyThemeStateSelected, 3, hot_color));
    RyRectangle first = items[0]->GetRect();
    int32_t right = int32_t(width) - 8;
    EXPECT_EQ(at(right, first.y + first.height / 2), rgb(menu_color)) << "the look's menu";
    EXPECT_EQ(at(right, snap.y + snap.height / 2), rgb(hot_color)) << "the armed item";
    // The armed item's label in GTK's colour for the text of a highlighted item.
    RyColor hot_text;
    ASSERT_TRUE(
        RyPlatformGetControlColor(kRyControlTypeMenuItem, 0, kRyThemeStateSelected, 1, hot_text));
    // Near it: the glyphs' edges are smoothed into the highlight.
    auto near = [](uint32_t a, uint32_t b)
    {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > 0x30) return false;
        return true;
    };
    uint32_t label = 0;
    for (int32_t y = snap.y; y < snap.y + snap.height; y++)
        for (int32_t x = snap.x; x < snap.x + snap.width; x++)
            if (near(at(x, y), rgb(hot_text))) label++;
    EXPECT_GT(label, 10u);
    // The first item's check mark, drawn by GTK in the column left of the labels.
    uint32_t marked = 0;
    for (int32_t y = first.y; y < first.y + first.height; y++)
        for (int32_t x = first.x; x < first.x + 22; x++)
            if (at(x, y) != rgb(menu_color)) marked++;
    EXPECT_GT(marked, 10u);
    // The cascade's arrow in the column right of its label.
    RyRectangle cascade = items[3]->GetRect();
    uint32_t arrow = 0;
    for (int32_t y = cascade.y; y < cascade.y + cascade.height; y++)
        for (int32_t x = cascade.x + cascade.width - 17; x < cascade.x + cascade.width; x++)
            if (at(x, y) != rgb(menu_color)) arrow++;
    EXPECT_GT(arrow, 4u);

    button->CloseMenu(false, true);
    RyObjectHandle::AssignFromObject(RyMenuButton, nullptr);
    RyNativeThemeSet(nullptr);
    RyThemeEmulatedLook = 0;
    gtk.Finalize();
    unsetenv("GTK_THEME");
}

} // namespace
