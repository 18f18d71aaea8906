// Menus opened by real buttons on a headless screen: a press opens the menu stack as a menu
// window in the button's mode, the pointer dragged over the items arms them and opens submenus,
// and the release picks the item under it (a submenu's pick queued for the top button). An
// option menu puts its chosen item over the button and stays open for a quick release, a popup
// for a release beside where it opened, a pulldown for the first release on itself; keys move
// the highlight, pick, switch pulldowns or close the menu.
#include <gtest/gtest.h>

#include "controls/button/button.h"
#include "controls/button/menu_string.h"
#include "controls/field/field.h"
#include "objects/appearance/geometry.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/mouse_state.h"
#include "stack/tests/pointer_test_support.h"

namespace
{

// Opens menus on real buttons and checks the button states, geometry and messages that follow.
// Press, Move and Release supply the pointer, while the key tests call KeyDown on the button whose
// menu is open. Results are read from the button and its menu stack, from the globals RyMenuDepth
// and RyMenuButton, and from the message log, which Heard filters and empties. Tests that depend
// on how long a press is held add to RyInputState.last_event_time by hand. Since so much of this
// state is global, SetUp fixes it and TearDown closes the menus before putting it back.
enum : uint32_t
{
    kSpace = 32,
    kReturn = 0xFF0D,
    kEscape = 0xFF1B,
    kLeft = 0xFF51,
    kUp = 0xFF52,
    kRight = 0xFF53,
    kDown = 0xFF54,
};

// A screen of 1024 x 768 that records the pointer grabs.
class MenuScreen : public PointerScreen
{
  public:
    // Each call appends a word with a trailing space, so the string keeps order as well as count:
    // one menu opened and closed reads "grab release ".
    std::string grabs;
    uint16_t GetWidth() override { return 1024; }
    uint16_t GetHeight() override { return 768; }
    void GrabPointer(const RyPlatformWindow &) override { grabs += "grab "; }
    void ReleasePointer() override { grabs += "release "; }
};

// Fixture for one stack with menu buttons on its card. The buttons list lets TearDown close
// whatever a test leaves open.
class ButtonMenuOpenTest : public PointerFixture
{
  protected:
    // Read when the fixture is constructed, before SetUp sets Windows 95, so it holds the value
    // from before the test.
    uint32_t look = RyLookAndFeel;
    MenuScreen menu_screen;
    void SetUp() override
    {
        PointerFixture::SetUp();
        // Comes after the base SetUp, so whatever screen that leaves in place gives way to this
        // one.
        RyScreenContextSet(&menu_screen);
        // The stack sits away from the screen's origin, so mixing up stack and screen coordinates
        // gives a wrong number: a button at y 10 and 20 high has its bottom edge at 30 on the card
        // but 130 on the screen.
        stack->SetRect({100, 100, 400, 300});
        RyCurrentTool = kRyToolBrowse;
        RyLookAndFeel = kRyLookWindows95;
        // Opening a menu needs a stack under the mouse. With this handle null OpenMenu does
        // nothing, which a test further down relies on.
        RyObjectHandle::AssignFromObject(RyMouseStack, stack);
        RyInputState.last_event_time = 1000;
        // The popup rows of QuickReleaseTest turn on the same 4 pixels: a release 3 pixels from
        // the press keeps the menu open, one 4 pixels away closes it.
        RyInputState.double_click_delta = 4;
    }
    void TearDown() override
    {
        // The menu is closed first, then each open of the button is undone until the count is
        // zero, which also copes with a button a test has closed and opened again. A test that
        // deletes its button must take it off this list first, or the loop would reach a dead
        // pointer.
        for (RyButton *button : buttons)
        {
            button->CloseMenu(false, true);
            while (button->GetOpenCount() != 0)
                (void)button->Close();
        }
        // Both handles are global, so they are cleared before the base TearDown and do not go on
        // naming this test's stack or button.
        RyObjectHandle::AssignFromObject(RyMouseStack, nullptr);
        RyObjectHandle::AssignFromObject(RyMenuButton, nullptr);
        RyMenuDepth = 0;
        RyLookAndFeel = look;
        RyInputState.modifiers = 0;
        // Picks may still be queued here; they are dropped while this screen is still the current
        // one.
        menu_screen.ClearTimedMessages();
        // menu_screen is a member and dies with the fixture, so the global context must stop
        // pointing at it.
        RyScreenContextSet(&screen);
        PointerFixture::TearDown();
    }
    // Adds a menu button and opens it, so tests can press it straight away. The default rectangle
    // covers x 10 to 89 and y 10 to 29, which is why the tests press at 20, 20 and expect a
    // pulldown at y 30.
    RyButton *AddMenu(uint8_t mode, const char *text, RyRectangle rect = {10, 10, 80, 20})
    {
        auto *button = new RyButton;
        button->SetId(stack->NextObjectId());
        button->SetName(MakeName("menu"));
        card->AttachControl(button, nullptr);
        button->SetRect(rect);
        button->SetStyle(kRyButtonStyleMenu);
        button->SetMenuMode(mode);
        button->SetText(MakeString(text));
        (void)button->Open();
        buttons.push_back(button);
        return button;
    }
    // Counts from 0 and includes separators. The controls form a ring, so an index past the end
    // wraps round: with three items, 3 gives the first again. The card must have a control, and
    // one that is not a button, such as a list field, gives null.
    static RyButton *Item(RyStack *menu, uint32_t index)
    {
        RyCardControlRef *ref = menu->GetCurrentCard()->GetControls();
        for (uint32_t i = 0; i < index; i++)
            ref = ref->GetNext();
        return dynamic_cast<RyButton *>(ref->GetControl());
    }
    // The centre of the menu's item, in the button stack's coordinates.
    RyPoint Over(RyStack *menu, uint32_t index)
    {
        // The item's rectangle is relative to the menu and the menu's is on the screen, so their
        // sum less the stack's origin is a card position. A menu at x 110 with an item at x 2 and
        // 40 wide gives 110 + 2 + 20 - 100 = 32.
        RyRectangle item = Item(menu, index)->GetRect();
        return {int16_t(menu->GetRect().x + item.x + item.width / 2 - stack->GetRect().x),
                int16_t(menu->GetRect().y + item.y + item.height / 2 - stack->GetRect().y)};
    }
    void Move(RyPoint at) { (void)card->MouseMove(at.x, at.y); }
    // Takes no position, so the last Press or Move decides where the release falls.
    void Release() { (void)card->MouseUp(1, false); }
    // Keeps only lines that start with one of the three messages and cuts the five characters of
    // "root ", so "root menuPick C" becomes "menuPick C". The log is emptied on each call, so a
    // second call reports only what came after the first.
    static std::string Heard()
    {
        std::string heard;
        for (const std::string &line : MessageLog())
            if (line.rfind("root menuPick", 0) == 0 || line.rfind("root mouseUp", 0) == 0 ||
                line.rfind("root mouseRelease", 0) == 0)
                heard += (heard.empty() ? "" : ", ") + line.substr(5);
        MessageLog().clear();
        return heard;
    }
    // The messages the screen has queued, fired now.
    void FirePending()
    {
        // The time passed is 1 ahead of the clock, so a message queued a moment ago counts as due.
        // The clock is read again after each round, and the loop ends when the screen reports
        // nothing handled.
        double now = RyScreenGetCurrentTime() + 1, next = now + 1;
        while (RyScreenContextGet().HandlePendingMessages(now, next, true))
            now = RyScreenGetCurrentTime() + 1;
    }
    std::vector<RyButton *> buttons;
};

// Picks the same item, New in the File submenu, first by its key and then by the pointer; only the
// moment of the message differs.
TEST_F(ButtonMenuOpenTest, AClickOnASubmenuItemQueuesThePickWhereAnAcceleratorSendsItAtOnce)
{
    RyButton *button = AddMenu(kRyMenuModePulldown, "File\n\tNew/N\n\tOpen/O\n-\nQuit/Q");
    // Builds the menu without opening it, which is enough to register its accelerators.
    ASSERT_TRUE(button->FindMenu());
    ASSERT_TRUE(RyOpenStacks->Add(stack));
    RyInputState.modifiers = kRyMenuModifierControl;
    EXPECT_TRUE(RyOpenStacks->HandleAccelerator('n'));
    EXPECT_EQ(Heard(), "menuPick File|New");
    RyInputState.modifiers = 0;

    Press(20, 20);
    ASSERT_TRUE(button->HasState(kRyButtonStateMenuOpen));
    RyStack *menu = button->GetMenuStack();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetMode(), uint32_t(kRyStackModePulldown));
    // Dropped from the button's bottom edge, at its left.
    EXPECT_EQ(menu->GetRect().x, stack->GetRect().x + 10);
    EXPECT_EQ(menu->GetRect().y, stack->GetRect().y + 30);
    EXPECT_EQ(RyMenuDepth, 1u);
    EXPECT_EQ(menu_screen.grabs, "grab ");

    RyButton *file = Item(menu, 0);
    Move(Over(menu, 0));
    ASSERT_TRUE(file->HasState(kRyButtonStateMenuOpen)) << "the submenu opens under the pointer";
    RyStack *submenu = file->GetMenuStack();
    EXPECT_EQ(submenu->GetMode(), uint32_t(kRyStackModeCascade));
    // The depth counts open levels: 1 for the pulldown, 2 with the submenu, and 0 after the
    // release, which closes the whole chain at once.
    EXPECT_EQ(RyMenuDepth, 2u);
    // Beside its item, tops level.
    EXPECT_EQ(submenu->GetRect().x, menu->GetRect().x + file->GetRect().x + file->GetRect().width);
    EXPECT_EQ(submenu->GetRect().y, menu->GetRect().y + file->GetRect().y);

    Move(Over(submenu, 0));
    EXPECT_TRUE(Item(submenu, 0)->HasState(kRyButtonStateArmed));
    // Drops what opening the menus logged, so the empty result further down speaks for the release
    // alone.
    MessageLog().clear();
    Release();
    EXPECT_FALSE(button->HasState(kRyButtonStateMenuOpen));
    EXPECT_FALSE(file->HasState(kRyButtonStateMenuOpen));
    EXPECT_EQ(menu->GetOpenCount(), 0u);
    EXPECT_EQ(submenu->GetOpenCount(), 0u);
    EXPECT_EQ(RyMenuDepth, 0u);
    EXPECT_EQ(menu_screen.grabs, "grab release ") << "the submenu leaves the grab alone";
    EXPECT_EQ(Heard(), "") << "the pick waits until the events of the click are done";
    FirePending();
    EXPECT_EQ(Heard(), "menuPick File|New");
}

TEST_F(ButtonMenuOpenTest, ATopItemPicksAtTheReleaseAndAReleaseOffTheItemsPicksNothing)
{
    RyButton *button = AddMenu(kRyMenuModePulldown, "A\nB\nC");
    Press(20, 20);
    RyStack *menu = button->GetMenuStack();
    ASSERT_NE(menu, nullptr);
    Move(Over(menu, 2));
    Release();
    EXPECT_EQ(Heard(), "menuPick C, mouseUp 1");
    // The history counts lines from 1, so the item at index 2 gives 3.
    EXPECT_EQ(button->GetMenuHistory(), 3);
    EXPECT_EQ(menu->GetOpenCount(), 0u);

    Press(20, 20);
    // This point is on the card but off both the button and the menu, so the release is reported
    // as mouseRelease with no pick.
    Move({300, 200});
    Release();
    EXPECT_EQ(Heard(), "mouseRelease 1");
    EXPECT_FALSE(button->HasState(kRyButtonStateMenuOpen));
}

// The first click sends none of the messages Heard keeps; mouseUp comes with the second, which
// closes the menu. Closing does not drop the menu stack: the button still has it, with an open
// count of 0.
TEST_F(ButtonMenuOpenTest, APulldownClickedOnceStaysOpenAndASecondClickClosesIt)
{
    RyButton *button = AddMenu(kRyMenuModePulldown, "A\nB");
    Press(20, 20);
    Release();
    EXPECT_TRUE(button->HasState(kRyButtonStateMenuOpen));
    EXPECT_EQ(Heard(), "");
    Press(20, 20);
    Release();
    EXPECT_FALSE(button->HasState(kRyButtonStateMenuOpen));
    EXPECT_EQ(button->GetMenuStack()->GetOpenCount(), 0u);
    EXPECT_TRUE(button->HasState(kRyButtonStateVisited));
    EXPECT_EQ(Heard(), "mouseUp 1");
}

// One press and release on an open menu, and whether the menu should survive it.
struct QuickRelease
{
    const char *name;
    uint8_t mode;
    // Added to the event time between the press and the release.
    uint32_t held_ms;
    // Pixels to the right of the press, or to the left when negative.
    int16_t moved;
    bool stays_open;
};

class QuickReleaseTest : public ButtonMenuOpenTest, public testing::WithParamInterface<QuickRelease>
{
};

TEST_P(QuickReleaseTest, KeepsTheMenuOpen)
{
    const QuickRelease &row = GetParam();
    RyButton *button = AddMenu(row.mode, "One\nTwo\nThree");
    // At the right end, where a combo box has its arrow.
    Press(85, 20);
    ASSERT_TRUE(button->HasState(kRyButtonStateMenuOpen));
    RyInputState.last_event_time += row.held_ms;
    // Time is added before this, so the move and the release both see the later time. The largest
    // move ends at 85 + 4 = 89, still the button's last column, so it is distance and not leaving
    // the button that separates the popup rows.
    Move({int16_t(85 + row.moved), 20});
    Release();
    EXPECT_EQ(button->HasState(kRyButtonStateMenuOpen), row.stays_open);
    EXPECT_EQ(button->GetMenuStack()->GetOpenCount() != 0, row.stays_open);
}

// The rows stand on both sides of each limit: 249 against 250 ms, and 3 against 4 pixels. The
// popup rows are held for 1000 ms to show that time does not close a popup, and -3 shows that the
// direction does not matter. Each name becomes part of a test's name, so it must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Menus, QuickReleaseTest,
    testing::Values(QuickRelease{"option_within_250_ms", kRyMenuModeOption, 249, 0, true},
                    QuickRelease{"option_at_250_ms", kRyMenuModeOption, 250, 0, false},
                    QuickRelease{"combo_within_250_ms", kRyMenuModeComboBox, 249, 0, true},
                    QuickRelease{"combo_at_250_ms", kRyMenuModeComboBox, 250, 0, false},
                    QuickRelease{"popup_within_4_px", kRyMenuModePopup, 1000, 3, true},
                    QuickRelease{"popup_4_px_away", kRyMenuModePopup, 1000, 4, false},
                    QuickRelease{"popup_left_within_4_px", kRyMenuModePopup, 1000, -3, true}),
    [](const testing::TestParamInfo<QuickRelease> &info) { return info.param.name; });

TEST_F(ButtonMenuOpenTest, AnOptionMenuPutsItsChosenItemOverTheButtonAndTakesThePickAsLabel)
{
    // Windows 95 is left out because its option menu holds a list field instead of one button per
    // item, and Item would find no button there.
    for (uint32_t chosen_look : {uint32_t(kRyLookMotif), uint32_t(kRyLookMacintosh)})
    {
        RyLookAndFeel = chosen_look;
        // The button from the first pass stays on the card at the same place, so the second pass
        // relies on the press reaching the button added last.
        RyButton *button = AddMenu(kRyMenuModeOption, "One\nTwo\nThree", {10, 60, 120, 20});
        button->SetMenuHistory(2);
        // Setting the history can itself send a pick, so the log is emptied before the press.
        MessageLog().clear();
        Press(20, 70);
        RyStack *menu = button->GetMenuStack();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->GetMode(), uint32_t(kRyStackModeOption));
        EXPECT_EQ(button->GetListField(), nullptr) << "generated items outside Windows 95";
        // History 2 is the item at index 1. The button runs from y 60 to 80, so its centre is at
        // 70 on the card and 170 on the screen, and the item's centre must fall there too.
        RyRectangle item = Item(menu, 1)->GetRect();
        EXPECT_EQ(menu->GetRect().y + item.y + item.height / 2, stack->GetRect().y + 70)
            << "look " << chosen_look;
        // Well past the 250 ms in which a release would leave the option menu open, so this one
        // picks.
        RyInputState.last_event_time += 1000;
        Move(Over(menu, 2));
        Release();
        EXPECT_EQ(Text(button->GetLabel()), "Three");
        EXPECT_EQ(button->GetMenuHistory(), 3);
        EXPECT_EQ(Heard(), "menuPick Three, mouseUp 1");
        button->CloseMenu(false, true);
    }
}

// The keys are sent in order to a menu just opened by a click. An empty heard means that nothing
// was picked and no mouse message was sent.
struct KeyRow
{
    const char *name;
    std::vector<uint32_t> keys;
    const char *heard;
    bool stays_open;
};

class MenuKeyTest : public ButtonMenuOpenTest, public testing::WithParamInterface<KeyRow>
{
};

TEST_P(MenuKeyTest, MoveAndPickTheHighlight)
{
    const KeyRow &row = GetParam();
    // Three of the four lines can be highlighted: Apple, Berry with b as its mnemonic, and Cherry
    // after the separator. From Apple two downs therefore reach Cherry, and one up wraps round to
    // it.
    RyButton *button = AddMenu(kRyMenuModePulldown, "Apple\n&Berry\n-\nCherry");
    // Opened by a click, released on the button: the first item is highlighted.
    Press(20, 20);
    Release();
    ASSERT_TRUE(button->HasState(kRyButtonStateMenuOpen));
    for (uint32_t key : row.keys)
        (void)button->KeyDown("", key);
    // The log is not emptied after the opening click, so a message sent by that click would show
    // up here as well.
    EXPECT_EQ(Heard(), row.heard);
    EXPECT_EQ(button->HasState(kRyButtonStateMenuOpen), row.stays_open);
}

// Escape and z both send nothing; stays_open is what tells them apart.
INSTANTIATE_TEST_SUITE_P(
    Menus, MenuKeyTest,
    testing::Values(
        KeyRow{"return_picks_the_first", {kReturn}, "menuPick Apple, mouseUp 1", false},
        KeyRow{"space_picks_too", {kSpace}, "menuPick Apple, mouseUp 1", false},
        KeyRow{"down_then_return", {kDown, kReturn}, "menuPick Berry, mouseUp 1", false},
        KeyRow{"down_skips_the_separator",
               {kDown, kDown, kReturn},
               "menuPick Cherry, mouseUp 1",
               false},
        KeyRow{"up_wraps_to_the_last", {kUp, kReturn}, "menuPick Cherry, mouseUp 1", false},
        KeyRow{"mnemonic_picks", {'b'}, "menuPick Berry, mouseUp 1", false},
        KeyRow{"escape_closes", {kEscape}, "", false}, KeyRow{"other_keys_wait", {'z'}, "", true}),
    [](const testing::TestParamInfo<KeyRow> &info) { return info.param.name; });

TEST_F(ButtonMenuOpenTest, RightAndLeftMoveBetweenTheMenuBarsPulldownsWrapping)
{
    // The three buttons stand side by side without gaps, at x 10, 50 and 90, each 40 wide.
    RyButton *first = AddMenu(kRyMenuModePulldown, "A\nB", {10, 0, 40, 20});
    RyButton *second = AddMenu(kRyMenuModePulldown, "C\nD", {50, 0, 40, 20});
    RyButton *third = AddMenu(kRyMenuModePulldown, "E\nF", {90, 0, 40, 20});
    Press(20, 10);
    Release();
    ASSERT_TRUE(first->HasState(kRyButtonStateMenuOpen));
    // The rows form a chain: each from is the button the row before left open, because the key
    // must go to the button whose menu is up. A row cannot be moved or removed on its own.
    struct Step
    {
        RyButton *from;
        uint32_t key;
        RyButton *open;
    } steps[] = {{first, kRight, second},
                 {second, kRight, third},
                 {third, kRight, first},
                 {first, kLeft, third},
                 {third, kLeft, second}};
    for (const Step &step : steps)
    {
        (void)step.from->KeyDown("", step.key);
        // All three buttons are checked after each key, so a menu left open behind the new one
        // fails the test, as does a depth other than 1.
        for (RyButton *button : {first, second, third})
            EXPECT_EQ(button->HasState(kRyButtonStateMenuOpen), button == step.open);
        EXPECT_EQ(RyMenuDepth, 1u);
    }
}

TEST_F(ButtonMenuOpenTest, DraggingOntoAnotherPulldownOpensItsMenuInstead)
{
    RyButton *first = AddMenu(kRyMenuModePulldown, "A\nB", {10, 0, 40, 20});
    RyButton *second = AddMenu(kRyMenuModePulldown, "C\nD", {50, 0, 40, 20});
    Press(20, 10);
    ASSERT_TRUE(first->HasState(kRyButtonStateMenuOpen));
    // The press is still held; 60, 10 lies in the second button, which starts at x 50.
    Move({60, 10});
    EXPECT_FALSE(first->HasState(kRyButtonStateMenuOpen));
    ASSERT_TRUE(second->HasState(kRyButtonStateMenuOpen));
    EXPECT_EQ(first->GetMenuStack()->GetOpenCount(), 0u);
    EXPECT_EQ(RyMenuDepth, 1u);
    MessageLog().clear();
    Move(Over(second->GetMenuStack(), 1));
    Release();
    EXPECT_EQ(Heard(), "menuPick D, mouseUp 1");
    EXPECT_FALSE(second->HasState(kRyButtonStateMenuOpen));
}

// Takes every pick, so no message goes.
class TakingHandler : public RyButtonPickHandler
{
  public:
    // Holds the latest pick only, since each call overwrites it.
    std::string taken;
    // previous may be null, and then only the pick is recorded: the pulldown below gives "B", the
    // tabbed menu "Two after One".
    bool Handle(RyButton &, RyStringRef pick, RyStringRef previous) override
    {
        taken =
            Utf8(TextOf(pick)) + (previous != nullptr ? " after " + Utf8(TextOf(previous)) : "");
        // True tells the button that the pick is dealt with, so it sends no menuPick.
        return true;
    }
};

TEST_F(ButtonMenuOpenTest, APickHandlerTakesPicksBeforeAnyMessage)
{
    RyButton *button = AddMenu(kRyMenuModePulldown, "A\nB");
    TakingHandler handler;
    button->SetPickHandler(&handler);
    Press(20, 20);
    EXPECT_TRUE(button->IsMenuStackOpen());
    Move(Over(button->GetMenuStack(), 1));
    Release();
    EXPECT_FALSE(button->IsMenuStackOpen());
    EXPECT_EQ(handler.taken, "B");

    // A tabbed menu reports a pick when its history is set by code, with no pointer involved, and
    // passes the line it had before. The history starts at 1, hence One.
    RyButton *tabs = AddMenu(kRyMenuModeTabbed, "One\nTwo");
    tabs->SetPickHandler(&handler);
    tabs->SetMenuHistory(2);
    EXPECT_EQ(handler.taken, "Two after One");
    // Covers both buttons, since the log has not been emptied in between. Heard would list a
    // mouseUp too, so a taken pick holds that back along with menuPick.
    EXPECT_EQ(Heard(), "");
}

TEST_F(ButtonMenuOpenTest, TheLabelFollowsTheHistoryAndAnEmptyLineGivesOne)
{
    RyButton *button = AddMenu(kRyMenuModeOption, "a\n\nc");
    // Sets the history without touching the label, which leaves the change for
    // UpdateLabelFromHistory. That returns true when it changes the label, and false on the second
    // call, where "c" is already in place.
    button->SetMenuHistoryQuietly(3);
    EXPECT_TRUE(button->UpdateLabelFromHistory());
    EXPECT_EQ(Text(button->GetLabel()), "c");
    EXPECT_FALSE(button->UpdateLabelFromHistory());
    button->SetMenuHistoryQuietly(2);
    EXPECT_TRUE(button->UpdateLabelFromHistory());
    EXPECT_EQ(button->GetMenuHistory(), 1);
    EXPECT_EQ(Text(button->GetLabel()), "");
    EXPECT_EQ(Text(button->GetDisplayLabel()), "") << "an empty line is still the label";
    // Without lines the label goes and the name shows.
    button->SetText(MakeString(""));
    // Set after the text is emptied, so there is a label for the update to drop; the display then
    // falls back to the name AddMenu gave.
    button->SetLabel(MakeString("old"));
    EXPECT_TRUE(button->UpdateLabelFromHistory());
    EXPECT_EQ(Text(button->GetDisplayLabel()), "menu");
    EXPECT_EQ(Heard(), "");
}

TEST_F(ButtonMenuOpenTest, AltWithAKeyNoItemHasOpensTheMenu)
{
    RyButton *button = AddMenu(kRyMenuModePulldown, "A/A\nB");
    RyInputState.modifiers = kRyMenuModifierAlt;
    // No item has z as its key, and it is Alt that turns this into opening the menu; without Alt
    // such a key does nothing.
    button->Activate('z');
    EXPECT_TRUE(button->HasState(kRyButtonStateMenuOpen));
    EXPECT_EQ(RyMenuDepth, 1u);
    // Opened from the keyboard: the first item is highlighted and Return picks it.
    RyInputState.modifiers = 0;
    MessageLog().clear();
    (void)button->KeyDown("", kReturn);
    EXPECT_EQ(Heard(), "menuPick A, mouseUp 1");
}

TEST_F(ButtonMenuOpenTest, DeletingAButtonWithItsMenuOpenClosesTheMenu)
{
    RyButton *button = AddMenu(kRyMenuModePulldown, "A\nB");
    Press(20, 20);
    ASSERT_TRUE(button->HasState(kRyButtonStateMenuOpen));
    RyStack *menu = button->GetMenuStack();
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->GetOpenCount(), 0u);
    // TearDown walks this list, so the button must be off it before it is deleted.
    buttons.clear();
    while (button->GetOpenCount() != 0)
        (void)button->Close();
    card->DetachControl(button);
    delete button;
    // CloseMenu is never called in this test: closing and deleting the button must by themselves
    // bring the depth to 0 and release the pointer.
    EXPECT_EQ(RyMenuDepth, 0u);
    EXPECT_EQ(menu_screen.grabs, "grab release ");
}

// AddMenu has opened both buttons. The first is stopped by its empty text, the second, which has
// an item, by the null mouse stack.
TEST_F(ButtonMenuOpenTest, ClosedButtonsAndButtonsWithoutAMenuDoNotOpen)
{
    RyButton *empty = AddMenu(kRyMenuModePulldown, "");
    empty->OpenMenu(true);
    EXPECT_FALSE(empty->HasState(kRyButtonStateMenuOpen));
    RyButton *button = AddMenu(kRyMenuModePulldown, "A");
    RyObjectHandle::AssignFromObject(RyMouseStack, nullptr);
    button->OpenMenu(true);
    EXPECT_FALSE(button->HasState(kRyButtonStateMenuOpen)) << "no stack under the mouse";
    EXPECT_EQ(RyMenuDepth, 0u);
}

} // namespace

// The menu shows the smaller of lines and menu_lines, and has a scrollbar only when some lines do
// not fit: 10 lines with a limit of 5 show 5 and scroll, with a limit of 12 they show 10 and do
// not.
struct ListMenuRow
{
    const char *name;
    uint8_t mode;
    uint32_t look;
    uint32_t lines;
    uint16_t menu_lines;
    uint32_t shown;
    bool scrollbar;
    // The gap between the menu's edge and its list on each side.
    int16_t inset;
};

class ListMenuTest : public ButtonMenuOpenTest, public testing::WithParamInterface<ListMenuRow>
{
};

TEST_P(ListMenuTest, HoldsOneListFieldOfTheShownLines)
{
    const ListMenuRow &row = GetParam();
    RyLookAndFeel = row.look;
    std::string text = "Line 1";
    for (uint32_t n = 2; n <= row.lines; n++)
        text += "\nLine " + std::to_string(n);
    RyButton *button = AddMenu(row.mode, text.c_str(), {10, 10, 120, 20});
    // Must come before FindMenu, which builds the list to this limit.
    button->SetMenuLines(&row.menu_lines);
    ASSERT_TRUE(button->FindMenu());
    RyStack *menu = button->GetMenuStack();
    RyField *list = button->GetListField();
    ASSERT_NE(list, nullptr);
    // The controls form a ring, so the first one's next is the list itself only when there is no
    // other control.
    EXPECT_EQ(menu->GetCurrentCard()->GetControls()->GetNext()->GetControl(), list)
        << "the list is the menu's only control";
    uint32_t line_height = button->GetEffectiveTextHeight();
    EXPECT_EQ(menu->GetRect().width, 120);
    EXPECT_EQ(menu->GetRect().height, row.shown * line_height + 4);
    EXPECT_EQ(list->GetVScrollbar() != nullptr, row.scrollbar);
    RyRectangle inner = list->GetRect();
    EXPECT_EQ(inner.x, row.inset);
    EXPECT_EQ(inner.y, row.inset);
    EXPECT_EQ(inner.width, 120 - 2 * row.inset);
    EXPECT_EQ(inner.height, row.shown * line_height + 4 - 2 * row.inset);
    EXPECT_NE(list->GetFlags() & kRyFieldFlagListBehavior, 0u);
    EXPECT_EQ(list->GetFixedLineHeight(), 0) << "laid out only when the menu opens";
}

// A combo box has a list under both looks, an option menu under Windows 95 but not Motif, so there
// is no Motif option row.
INSTANTIATE_TEST_SUITE_P(
    Menus, ListMenuTest,
    testing::Values(ListMenuRow{"combo_of_10_lines_shows_5_and_scrolls", kRyMenuModeComboBox,
                                kRyLookWindows95, 10, 5, 5, true, 1},
                    ListMenuRow{"combo_of_10_lines_shows_10", kRyMenuModeComboBox, kRyLookWindows95,
                                10, 10, 10, false, 1},
                    ListMenuRow{"combo_of_10_lines_shows_10_of_12", kRyMenuModeComboBox,
                                kRyLookWindows95, 10, 12, 10, false, 1},
                    ListMenuRow{"motif_combo_insets_by_2", kRyMenuModeComboBox, kRyLookMotif, 3, 5,
                                3, false, 2},
                    ListMenuRow{"windows_95_option", kRyMenuModeOption, kRyLookWindows95, 3, 5, 3,
                                false, 1}),
    [](const testing::TestParamInfo<ListMenuRow> &info) { return info.param.name; });

// The centre of a list menu's line, in the button stack's coordinates.
RyPoint OverLine(RyButton *button, uint32_t line, const RyStack *own)
{
    RyStack *menu = button->GetMenuStack();
    RyField *list = button->GetListField();
    uint32_t height = list->GetFixedLineHeight();
    return {int16_t(menu->GetRect().x + list->GetRect().x + 20 - own->GetRect().x),
            int16_t(menu->GetRect().y + list->GetTextOriginY() + (line - 1) * height + height / 2 -
                    own->GetRect().y)};
}

TEST_F(ButtonMenuOpenTest, AComboBoxDropsItsListAndTheLineReleasedOnBecomesTheLabel)
{
    RyButton *button = AddMenu(kRyMenuModeComboBox, "Red\nGreen\nBlue", {10, 10, 120, 20});
    // Falls in the arrow's square, the last 20 pixels of the button, from x 110 to 129. A press
    // further left goes to the entry field and opens nothing.
    Press(125, 20);
    ASSERT_TRUE(button->HasState(kRyButtonStateMenuOpen));
    RyStack *menu = button->GetMenuStack();
    EXPECT_EQ(menu->GetMode(), uint32_t(kRyStackModeComboBox));
    EXPECT_EQ(menu->GetRect().x, stack->GetRect().x + 10);
    EXPECT_EQ(menu->GetRect().y, stack->GetRect().y + 30) << "under the button";
    RyField *list = button->GetListField();
    EXPECT_EQ(list->GetFixedLineHeight(), button->GetEffectiveTextHeight());

    RyInputState.last_event_time += 1000;
    Move(OverLine(button, 2, stack));
    EXPECT_EQ(list->GetHilitedLines(), std::vector<uint32_t>{2}) << "the line under the pointer";
    Move(OverLine(button, 3, stack));
    EXPECT_EQ(list->GetHilitedLines(), std::vector<uint32_t>{3});
    Move(OverLine(button, 2, stack));
    Release();
    EXPECT_FALSE(button->HasState(kRyButtonStateMenuOpen));
    EXPECT_EQ(menu->GetOpenCount(), 0u);
    EXPECT_EQ(Text(button->GetLabel()), "Green");
    EXPECT_EQ(button->GetMenuHistory(), 2);
    EXPECT_EQ(Heard(), "menuPick Green, mouseUp 1");
}

TEST_F(ButtonMenuOpenTest, AWindows95OptionListOpensOnItsHistoryAndFollowsTheArrowKeys)
{
    RyButton *button = AddMenu(kRyMenuModeOption, "One\nTwo\nThree", {10, 10, 120, 20});
    button->SetMenuHistory(2);
    MessageLog().clear();
    button->OpenMenu(true);
    RyField *list = button->GetListField();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetHilitedLines(), std::vector<uint32_t>{2});
    const std::pair<uint32_t, uint32_t> steps[] = {
        {kDown, 3}, {kDown, 3}, {kUp, 2}, {kUp, 1}, {kUp, 1}};
    for (auto [key, hilited] : steps)
    {
        EXPECT_TRUE(button->KeyDown("", key));
        EXPECT_EQ(list->GetHilitedLines(), std::vector<uint32_t>{hilited});
    }
    EXPECT_TRUE(button->KeyDown("", kReturn));
    EXPECT_FALSE(button->HasState(kRyButtonStateMenuOpen));
    EXPECT_EQ(Text(button->GetLabel()), "One");
    EXPECT_EQ(button->GetMenuHistory(), 1);
    EXPECT_EQ(Heard(), "menuPick One, mouseUp 1");
}

TEST_F(ButtonMenuOpenTest, TheWheelAndAPressHeldOutsideScrollAComboList)
{
    std::string text = "1";
    for (int n = 2; n <= 10; n++)
        text += "\n" + std::to_string(n);
    RyButton *button = AddMenu(kRyMenuModeComboBox, text.c_str(), {10, 10, 120, 20});
    // Three of ten lines are shown, which gives the list a scrollbar and room to scroll both ways.
    const uint16_t three = 3;
    button->SetMenuLines(&three);
    Press(125, 20);
    RyField *list = button->GetListField();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->GetVScrollbar(), nullptr);
    int32_t line = list->GetFixedLineHeight();
    RyInputState.last_event_time += 1000;
    RyStack *menu = button->GetMenuStack();
    // Ten pixels under the menu's bottom edge, turned from screen to card coordinates.
    int16_t below = int16_t(menu->GetRect().y + menu->GetRect().height + 10 - stack->GetRect().y);
    Move({20, below});
    EXPECT_EQ(list->GetVScroll(), line) << "held below the list: down a line";
    // The same point again: each move event scrolls one line, even if the pointer has not changed
    // place.
    Move({20, below});
    EXPECT_EQ(list->GetVScroll(), 2 * line);
    // The button's bottom edge is at y 30, so 15 is above the list and takes the scroll from two
    // lines back to one.
    Move({20, 15});
    EXPECT_EQ(list->GetVScroll(), line) << "above the button's bottom edge: up a line";
    Release();
    EXPECT_FALSE(button->HasState(kRyButtonStateMenuOpen)) << "released off the list";

    // Closing kept the list, so the same pointer still serves. Its scroll is then set to 0, so a
    // positive value after the key can only come from that key.
    button->OpenMenu(true);
    (void)list->SetVScroll(0);
    EXPECT_TRUE(button->KeyDown("", 0xFF1C));
    EXPECT_GT(list->GetVScroll(), 0) << "a wheel step scrolls the list";
    EXPECT_TRUE(button->HasState(kRyButtonStateMenuOpen));
}

TEST_F(ButtonMenuOpenTest, AltAndAnotherButtonsMnemonicOpensItsMenuInThisOnesPlace)
{
    ASSERT_TRUE(RyOpenStacks->Add(stack));
    RyButton *file = AddMenu(kRyMenuModePulldown, "New\nOpen", {10, 10, 60, 20});
    file->SetLabel(MakeString("File"));
    // The mnemonic is a position in the label counted from 1, so this picks the F of "File", and E
    // for the other button.
    file->SetMnemonic(1);
    RyButton *edit = AddMenu(kRyMenuModePulldown, "Undo\nRedo", {80, 10, 60, 20});
    edit->SetLabel(MakeString("Edit"));
    edit->SetMnemonic(1);
    EXPECT_EQ(RyOpenStacks->FindMenuMnemonic('e'), edit);
    Press(20, 20);
    Release();
    ASSERT_TRUE(file->HasState(kRyButtonStateMenuOpen));

    // Each row starts from the menu the one before left open. A mnemonic without Alt and a letter
    // no button has with Alt both change nothing; E shows that case does not matter, and f goes
    // back to the first button.
    struct
    {
        uint32_t key;
        uint16_t modifiers;
        RyButton *open;
    } steps[] = {{'e', 0, file},
                 {'x', kRyMenuModifierAlt, file},
                 {'E', kRyMenuModifierAlt, edit},
                 {'f', kRyMenuModifierAlt, file}};
    for (const auto &step : steps)
    {
        RyInputState.modifiers = step.modifiers;
        // The button whose menu is open hears the key.
        RyButton *holder = file->HasState(kRyButtonStateMenuOpen) ? file : edit;
        (void)holder->KeyDown("", step.key);
        EXPECT_EQ(file->HasState(kRyButtonStateMenuOpen), step.open == file) << char(step.key);
        EXPECT_EQ(edit->HasState(kRyButtonStateMenuOpen), step.open == edit) << char(step.key);
        // The global handle must follow the change of menu, not stay with the button that was
        // opened first.
        EXPECT_EQ(RyObjectHandle::Get(RyMenuButton), step.open) << char(step.key);
    }
    EXPECT_EQ(RyMenuDepth, 1u);

    // A closed button's mnemonic leaves the tables.
    RyInputState.modifiers = 0;
    file->CloseMenu(false, true);
    (void)edit->Close();
    EXPECT_EQ(RyOpenStacks->FindMenuMnemonic('e'), nullptr);
    (void)edit->Open();
    EXPECT_EQ(RyOpenStacks->FindMenuMnemonic('e'), edit);
    RyOpenStacks->Remove(stack);
}

TEST_F(ButtonMenuOpenTest, ActivatingAButtonClosesTheOpenMenu)
{
    // The dispatcher records whose menu is open.
    ASSERT_EQ(RyDispatcher, nullptr);
    RyDispatcher = new RyDispatch;
    RyButton *file = AddMenu(kRyMenuModePulldown, "New\nOpen");
    auto *push = new RyButton;
    push->SetId(stack->NextObjectId());
    card->AttachControl(push, nullptr);
    push->SetRect({200, 10, 80, 20});
    (void)push->Open();
    buttons.push_back(push);
    Press(20, 20);
    Release();
    ASSERT_TRUE(file->HasState(kRyButtonStateMenuOpen));
    ASSERT_EQ(RyObjectHandle::Get(RyMenuButton), file);
    MessageLog().clear();
    push->Activate();
    EXPECT_FALSE(file->HasState(kRyButtonStateMenuOpen));
    EXPECT_EQ(file->GetMenuStack()->GetOpenCount(), 0u);
    EXPECT_EQ(RyObjectHandle::Get(RyMenuButton), nullptr);
    EXPECT_EQ(RyMenuDepth, 0u);
    // This comes from push, the button activated; closing the other menu adds no pick.
    EXPECT_EQ(Heard(), "mouseUp 1");
    EXPECT_EQ(RyDispatcher->GetMenuStack(), nullptr);
    file->DetachMenu(true);
    delete RyDispatcher;
}

TEST_F(ButtonMenuOpenTest, TextTypedIntoAComboBoxIsItsLabelAndAPickedLineReplacesIt)
{
    RyButton *button = AddMenu(kRyMenuModeComboBox, "Red\nGreen\nBlue", {10, 10, 120, 20});
    RyField *entry = button->GetComboField();
    ASSERT_NE(entry, nullptr) << "an open combo box has its entry field";
    // Inside the border, short of the arrow's square.
    RyRectangle rect = entry->GetRect();
    // The border takes 2 pixels on each side and the arrow's square is as wide as the button is
    // high, 20. That leaves 120 - 4 - 20 = 96 for the entry, x 12 to 107, so the press at 30 lands
    // in it and the one at 120 in the square.
    EXPECT_EQ(rect.x, 12);
    EXPECT_EQ(rect.y, 12);
    EXPECT_EQ(rect.width, 120 - 4 - 20);
    EXPECT_EQ(rect.height, 16);

    Press(30, 20);
    Release();
    EXPECT_FALSE(button->HasState(kRyButtonStateMenuOpen)) << "a press in the entry types there";
    // The typed keys below go to the button, which must have the focus from the press to pass them
    // to its entry.
    ASSERT_TRUE(button->HasState(kRyControlStateFocused));
    for (const char *typed : {"T", "a", "n"})
        EXPECT_TRUE(button->KeyDown(typed, uint32_t(typed[0])));
    EXPECT_EQ(Text(button->GetLabel()), "Tan");

    RyInputState.last_event_time += 1000;
    Press(120, 20);
    ASSERT_TRUE(button->HasState(kRyButtonStateMenuOpen)) << "the arrow's square opens the list";
    // Past the 250 ms of a quick release, which would leave the list open without a pick.
    RyInputState.last_event_time += 1000;
    Move(OverLine(button, 3, stack));
    Release();
    EXPECT_EQ(Text(button->GetLabel()), "Blue");
    // Read from the field itself, so the entry is checked apart from the label.
    RyOwned<RyString> shown;
    ASSERT_TRUE(entry->ExportText(0, shown.out()));
    EXPECT_EQ(Text(shown.get()), "Blue") << "the entry shows the pick";

    (void)button->Close();
    EXPECT_EQ(button->GetComboField(), nullptr) << "closed, the entry goes";
    // The press had made the entry the selected field, so the selection must go with it and not
    // name a removed field.
    EXPECT_EQ(RyFieldGetSelected(), nullptr);
    (void)button->Open();
}
