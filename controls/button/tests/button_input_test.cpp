// Presses, drags, releases and keys as the card hands them to a button, per look: the
// messages a script would hear and the hilite after each step; the keys that act as a click;
// the tabs of a tabbed button; an activation's brief pressed look; and a mnemonic typed to the
// stack.
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/button/button.h"
#include "objects/appearance/geometry.h"
#include "objects/engine/event_queue.h"
#include "stack/tests/logging_context.h"
#include "stack/tests/pointer_test_support.h"

namespace
{

// Records the button's hilite whenever the engine waits.
class WaitingScreen : public PointerScreen
{
  public:
    // Null until a test sets it; waits are then recorded with the hilite as false.
    RyButton *watched = nullptr;
    std::vector<std::pair<double, bool>> waits;
    // Returns at once, so tests do not really pause. The hilite is read during the call because
    // the pressed look is gone again by the time Activate returns.
    bool Wait(double duration, bool, bool) override
    {
        waits.push_back({duration, watched != nullptr && watched->GetHiliteForCard(0)});
        return false;
    }
};

// The red component of the colour each polygon is filled in.
class PolygonColours : public LoggingContext
{
  public:
    std::vector<uint16_t> fills;
    // Fills carry no colour of their own, so the last foreground set is remembered and FillPolygon
    // records it.
    void SetForeground(const RyColor &color) override { m_red = color.red; }
    void FillPolygon(const RyPoint *, uint16_t) override { fills.push_back(m_red); }

  private:
    uint16_t m_red = 0;
};

// Sends events through the card as the engine would and reads the messages from the shared log.
// The look, the tool and the input state are globals; the look and the input state are put back
// after each test.
class ButtonInputTest : public PointerFixture
{
  protected:
    WaitingScreen waiting;
    // Initialised when the fixture is constructed, before SetUp and the test body, so it holds the
    // look to restore.
    uint32_t look = RyLookAndFeel;

    void SetUp() override
    {
        PointerFixture::SetUp();
        // Set after the base fixture's own set-up, so this screen is the one in place when the
        // test body runs.
        RyScreenContextSet(&waiting);
        RyCurrentTool = kRyToolBrowse;
    }
    void TearDown() override
    {
        RyLookAndFeel = look;
        RyInputState.buttons = 0;
        RyInputState.modifiers = 0;
        PointerFixture::TearDown();
    }
    RyButton *AddButton(const char *style, int16_t top = 10)
    {
        auto *button = new RyButton;
        button->SetId(stack->NextObjectId());
        button->SetName(MakeName("b"));
        card->AttachControl(button, nullptr);
        // Spans x 10 to 90 and is 20 high; callers wanting several buttons pass different tops to
        // keep them apart.
        button->SetRect({10, top, 80, 20});
        // Any name other than the two compared below, "standard" included, gives a standard
        // button.
        uint32_t chosen = kRyButtonStyleStandard;
        if (style == std::string("checkbox")) chosen = kRyButtonStyleCheckbox;
        if (style == std::string("radiobutton")) chosen = kRyButtonStyleRadio;
        button->SetStyle(chosen);
        return button;
    }
    // The button's messages since the last call, in order.
    static std::string Heard()
    {
        std::string heard;
        // A line counts when it starts with "root " and one of the listed names. The first five
        // characters are then cut, so "root mouseDown 1" is heard as "mouseDown 1". Other messages
        // are passed over.
        for (const std::string &line : MessageLog())
            for (const char *name :
                 {"mouseDown", "mouseUp", "mouseRelease", "menuPick", "focusIn", "focusOut"})
                if (line.rfind(std::string("root ") + name, 0) == 0)
                    heard += (heard.empty() ? "" : ", ") + line.substr(5);
        // Empties the whole log, ignored lines too, which is why tests also call Heard just to
        // discard what came before.
        MessageLog().clear();
        return heard;
    }
};

// The pointer moves to x, y before the action; hilite and heard are what must hold once the step
// is done. An empty heard means that none of the listed messages was sent.
struct Step
{
    char action; // d press, m move, u release
    int16_t x, y;
    bool hilite;
    const char *heard;
};

struct Sequence
{
    const char *name;
    uint32_t look;
    const char *style;
    bool start_hilited;
    std::vector<Step> steps;
};

// Used for both x and y. On the first row the button spans 10 to 90 by 10 to 30, so (20, 20) is
// inside and (200, 200) outside.
constexpr int16_t kIn = 20, kOut = 200;

TEST_F(ButtonInputTest, PressesDragsAndReleasesPerLook)
{
    // focusIn comes with the first press alone, as the button keeps the focus: the check box's
    // second press hears just mouseDown. A standard button's hilite follows the pointer while it
    // is held, whereas the check box keeps its setting during the drag and, released outside,
    // stays as it was. A release outside is heard as mouseRelease, not mouseUp.
    const Sequence sequences[] = {
        {"push button",
         kRyLookWindows95,
         "standard",
         false,
         {{'d', kIn, kIn, true, "focusIn, mouseDown 1"},
          {'m', kOut, kOut, false, ""},
          {'m', kIn, kIn, true, ""},
          {'u', kIn, kIn, false, "mouseUp 1"}}},
        {"push button released outside",
         kRyLookWindows95,
         "standard",
         false,
         {{'d', kIn, kIn, true, "focusIn, mouseDown 1"},
          {'m', kOut, kOut, false, ""},
          {'u', kOut, kOut, false, "mouseRelease 1"}}},
        {"check box turns over on a release inside",
         kRyLookWindows95,
         "checkbox",
         false,
         {{'d', kIn, kIn, false, "focusIn, mouseDown 1"},
          {'u', kIn, kIn, true, "mouseUp 1"},
          {'d', kIn, kIn, true, "mouseDown 1"},
          {'m', kOut, kOut, true, ""},
          {'u', kOut, kOut, true, "mouseRelease 1"}}},
        {"check box turns over on the press in Motif",
         kRyLookMotif,
         "checkbox",
         false,
         {{'d', kIn, kIn, true, "focusIn, mouseDown 1"}, {'u', kIn, kIn, true, "mouseUp 1"}}},
        {"a hilited radio button stays hilited",
         kRyLookMotif,
         "radiobutton",
         true,
         {{'d', kIn, kIn, true, "focusIn, mouseDown 1"},
          {'m', kOut, kOut, true, ""},
          {'m', kIn, kIn, true, ""},
          {'u', kIn, kIn, true, "mouseUp 1"}}},
    };
    int16_t top = 10;
    for (const Sequence &sequence : sequences)
    {
        // Each on a row of its own, so the buttons before it are never under the pointer.
        RyLookAndFeel = sequence.look;
        RyButton *button = AddButton(sequence.style, top);
        if (sequence.start_hilited)
        {
            ASSERT_TRUE(button->SetHilite(0, true));
        }
        (void)card->MouseMove(0, 0);
        // Drops what creating the button and moving the pointer away may have logged, so the first
        // step hears its own messages.
        Heard();
        int index = 0;
        for (const Step &step : sequence.steps)
        {
            // Steps are written for a button at top 10 and shifted to the row in use: with top 40,
            // y 20 becomes 50, inside 40 to 60.
            SCOPED_TRACE(std::string(sequence.name) + ", step " + std::to_string(index++));
            (void)card->MouseMove(step.x, int16_t(step.y + top - 10));
            if (step.action == 'd')
            {
                // The global button state changes before the card is told, for the release as
                // well, so handlers that consult it see the state that goes with the event.
                RyInputState.buttons = 1;
                (void)card->MouseDown(1);
            }
            else if (step.action == 'u')
            {
                RyInputState.buttons = 0;
                (void)card->MouseUp(1, false);
            }
            EXPECT_EQ(button->GetHiliteForCard(0), step.hilite);
            EXPECT_EQ(Heard(), step.heard);
        }
        (void)card->MouseMove(0, 0);
        // Takes the focus off this button so that the next one's first press brings focusIn; the
        // focusOut it causes is discarded after it.
        card->KeyFocusOut();
        Heard();
        // Buttons are 20 high, so a step of 30 leaves a gap of 10 between rows.
        top = int16_t(top + 30);
    }
}

TEST_F(ButtonInputTest, SpaceAndReturnActAsAClick)
{
    RyLookAndFeel = kRyLookWindows95;
    RyButton *button = AddButton("checkbox");
    // Return only acts on an armed (focused) or default button.
    EXPECT_FALSE(button->KeyDown("\r", 0xFF0D));
    // Space needs no focus, unlike Return: the button has not been armed yet. The click turns the
    // check box over and sends mouseUp without a mouseDown.
    EXPECT_TRUE(button->KeyDown(" ", ' '));
    EXPECT_TRUE(button->GetHiliteForCard(0));
    EXPECT_EQ(Heard(), "mouseUp 1");
    button->KeyFocusIn();
    EXPECT_TRUE(button->HasState(kRyButtonStateArmed));
    EXPECT_EQ(Heard(), "focusIn");
    // Armed now, the button accepts Return, here under a second key code with the same text, and
    // the check box turns back off.
    EXPECT_TRUE(button->KeyDown("\r", 0xFF8D));
    EXPECT_FALSE(button->GetHiliteForCard(0));
    EXPECT_EQ(Heard(), "mouseUp 1");
    // Alt keeps both for the menus' mnemonics.
    RyInputState.modifiers = 4;
    EXPECT_FALSE(button->KeyDown(" ", ' '));
    EXPECT_FALSE(button->KeyDown("\r", 0xFF0D));
    EXPECT_EQ(Heard(), "");
    button->KeyFocusOut();
    EXPECT_FALSE(button->HasState(kRyButtonStateArmed));
    EXPECT_EQ(Heard(), "focusOut");
}

TEST_F(ButtonInputTest, AMnemonicTypedToItsStackActivatesTheButtonAsItsKeyWould)
{
    RyLookAndFeel = kRyLookWindows95;
    RyButton *button = AddButton("checkbox");
    button->SetLabel(MakeString("Box"));
    (void)button->Open();
    // Counts the label's characters from 1. It is set on a button already open, and the stack must
    // still find it.
    button->SetMnemonic(1); // the "B" of its label
    ASSERT_EQ(stack->FindMnemonicButton('b'), button);
    MessageLog().clear();
    // The lookup above used a small b and the key typed is a capital: case makes no difference.
    EXPECT_TRUE(stack->KeyDown("B", 'B'));
    EXPECT_TRUE(button->GetHiliteForCard(0));
    EXPECT_EQ(Heard(), "mouseUp 1");
    // Disabled, it keeps its entry but the key passes it over.
    button->SetFlag(true, kRyObjectFlagDisabled);
    EXPECT_FALSE(stack->KeyDown("b", 'b'));
    EXPECT_TRUE(button->GetHiliteForCard(0));
    EXPECT_EQ(Heard(), "");
    (void)button->Close();
    EXPECT_EQ(stack->GetMnemonicCount(), 0u) << "a closed button leaves the table";
}

TEST_F(ButtonInputTest, TheDefaultRingFollowsTheFocusAmongPushButtons)
{
    RyLookAndFeel = kRyLookWindows95;
    RyButton *own = AddButton("standard", 10);
    RyButton *other = AddButton("standard", 40);
    RyButton *check = AddButton("checkbox", 70);
    for (RyButton *button : {own, other, check})
        button->SetFlag(true, kRyObjectFlagShowBorder | kRyObjectFlagTraversalOn);
    own->SetFlag(true, kRyButtonFlagDefault);
    // The card takes the button that opened as its default for its own.
    (void)card->Close();
    (void)card->Open();
    // One digit for each button in the order own, other, check, so "010" means that the ring is on
    // other alone.
    auto ringed = [&]()
    {
        std::string which;
        for (RyButton *button : {own, other, check})
            which += button->HasState(kRyButtonStateDefault) ? "1" : "0";
        return which;
    };
    // The designated default is the card's own choice. GetDefaultButton, checked in the rows, may
    // differ from it while another push button has the focus.
    ASSERT_EQ(card->GetDesignatedDefaultButton(), own);
    EXPECT_EQ(ringed(), "100");
    struct Row
    {
        const char *what;
        RyButton *focus; // null: the focus leaves the card
        const char *ringed;
        RyButton *returns;
    };
    // The rows run in order on one card, each starting from the focus the last one left. A focused
    // push button borrows the ring and Return's target; a check box cannot, so both fall back to
    // own.
    const Row rows[] = {
        {"a push button takes the ring", other, "010", other},
        {"a check box leaves it to the card's own", check, "100", own},
        {"back to the push button", other, "010", other},
        {"the focus gone, the card's own has it again", nullptr, "100", own},
        {"the card's own default focused keeps it", own, "100", own},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.what);
        if (row.focus != nullptr)
            card->FocusControl(row.focus);
        else
            card->KeyFocusOut();
        EXPECT_EQ(ringed(), row.ringed);
        EXPECT_EQ(card->GetDefaultButton(), row.returns) << "the button Return activates";
    }
    card->KeyFocusOut();
    EXPECT_EQ(ringed(), "100") << "its own flag keeps the ring on the card's default";
    EXPECT_EQ(own->GetFocusOutset(), 1) << "the Windows 95 ring one pixel outside";
    RyLookAndFeel = kRyLookMotif;
    // The same button asks for more room around it under Motif, so the outset follows the current
    // look and not the one it was opened in.
    EXPECT_EQ(own->GetFocusOutset(), 4);
    // Giving up the default takes away the ring and the card's default together; no other button
    // inherits them.
    own->SetDefault(false);
    EXPECT_EQ(ringed(), "000");
    EXPECT_EQ(card->GetDefaultButton(), nullptr);
    other->SetDefault(true);
    EXPECT_EQ(ringed(), "010");
    EXPECT_EQ(card->GetDefaultButton(), other);
    (void)other->Close();
    EXPECT_EQ(card->GetDefaultButton(), nullptr) << "a closed button is forgotten";
    (void)other->Open();
}

TEST_F(ButtonInputTest, ActivatingAPushButtonShowsItPressedForAMoment)
{
    RyButton *button = AddButton("standard");
    // Set before Activate, as the wait happens inside that call.
    waiting.watched = button;
    button->Activate();
    // Exactly one wait of 0.2, with the button hilited while it lasts and no longer hilited
    // afterwards.
    ASSERT_EQ(waiting.waits.size(), 1u);
    EXPECT_DOUBLE_EQ(waiting.waits[0].first, 0.2);
    EXPECT_TRUE(waiting.waits[0].second);
    EXPECT_FALSE(button->GetHiliteForCard(0));
    EXPECT_TRUE(button->HasState(kRyButtonStateVisited));
    EXPECT_EQ(Heard(), "mouseUp 1");
    // A disabled button does nothing.
    button->SetFlag(true, kRyObjectFlagDisabled);
    // The mouseUp of the first activation was consumed above, so an empty log shows that this call
    // sent nothing.
    button->Activate();
    EXPECT_EQ(Heard(), "");
}

// The installer's Next becomes Finish and is enabled while the pointer rests on it: the first
// press is the button's, not the card's.
TEST_F(ButtonInputTest, AButtonThatComesToTakeTheMouseUnderAPointerAtRestTakesThePress)
{
    // The two flags work in opposite senses: a button misses the mouse with disabled set or with
    // visible clear. Comparing with the disabled flag picks the right value for each, and the
    // second SetFlag reverses it.
    for (uint32_t flag : {kRyObjectFlagDisabled, kRyObjectFlagVisible})
    {
        SCOPED_TRACE(flag == kRyObjectFlagDisabled ? "enabled" : "shown");
        RyButton *button = AddButton("standard");
        button->SetFlag(flag == kRyObjectFlagDisabled, flag);
        (void)card->MouseMove(kIn, 15);
        EXPECT_FALSE(button->HasState(kRyControlStatePressed));
        // No pointer move follows this change. The press has to find the button by itself, since
        // the last move went by when the button could not take the mouse.
        button->SetFlag(flag != kRyObjectFlagDisabled, flag);
        RyInputState.buttons = 1;
        (void)card->MouseDown(1);
        EXPECT_TRUE(button->HasState(kRyControlStatePressed));
        RyInputState.buttons = 0;
        (void)card->MouseUp(1, false);
        EXPECT_FALSE(button->HasState(kRyControlStatePressed));
        (void)card->MouseMove(kOut, kOut);
        // Hidden when done, because the next pass puts its button in the same place.
        button->SetFlag(false, kRyObjectFlagVisible);
    }
}

TEST_F(ButtonInputTest, PressingATabChoosesItUnlessItIsDisabled)
{
    RyLookAndFeel = kRyLookWindows95;
    RyButton *button = AddButton("standard");
    button->SetRect({10, 10, 300, 24});
    button->SetStyle(kRyButtonStyleMenu);
    button->SetMenuMode(kRyMenuModeTabbed);
    // The leading parenthesis disables the second tab and is no part of what it shows, so its
    // width is measured below from "Two".
    button->SetText(MakeString("One\n(Two\nThree"));
    // The middle of each tab, laid out from the button's left + 2, each its text and 12 wide.
    int32_t x = 12;
    std::vector<int16_t> middles;
    for (const char *tab : {"One", "Two", "Three"})
    {
        int32_t width = button->MeasureText(MakeString(tab)).width + 12;
        // With a text 20 wide the first tab is 32, so its middle is 12 + 16 = 28 and the next tab
        // starts at 44.
        middles.push_back(int16_t(x + width / 2));
        x += width;
    }
    auto press = [&](int16_t at)
    {
        (void)card->MouseMove(at, 15);
        RyInputState.buttons = 1;
        (void)card->MouseDown(1);
        RyInputState.buttons = 0;
        (void)card->MouseUp(1, false);
    };
    (void)card->MouseMove(middles[2], 15);
    // Tabs count from 0 here and from 1 in the menu history, so the third tab is 2 in one and 3 in
    // the other. The pointer's last position is what gets tested.
    EXPECT_EQ(button->TabUnderPoint(12), 2);
    Heard();
    press(middles[1]);
    // The disabled tab still lets the button hear the press and release, but no menuPick is sent
    // and the history stays at 1.
    EXPECT_EQ(Heard(), "mouseDown 1, mouseUp 1");
    EXPECT_EQ(button->GetMenuHistory(), 1);
    press(middles[2]);
    // menuPick names the new tab and then the old one. It comes between mouseDown and mouseUp, so
    // in this look the press does the choosing.
    EXPECT_EQ(Heard(), "mouseDown 1, menuPick Three One, mouseUp 1");
    EXPECT_EQ(button->GetMenuHistory(), 3);
    press(middles[2]);
    // Pressing the tab already chosen sends no second menuPick.
    EXPECT_EQ(Heard(), "mouseDown 1, mouseUp 1");
}

TEST_F(ButtonInputTest, MacintoshTabsAreChosenOnAReleaseOverTheTabPressed)
{
    RyLookAndFeel = kRyLookMacintosh;
    RyButton *button = AddButton("standard");
    button->SetRect({10, 10, 300, 24});
    button->SetStyle(kRyButtonStyleMenu);
    button->SetMenuMode(kRyMenuModeTabbed);
    button->SetText(MakeString("One\nTwo\nThree"));
    // A point on each tab, found along the row.
    std::vector<int16_t> on(3, 0);
    // Tries each x along the row and keeps the first that hits a tab, plus 2 to step in from its
    // edge. Zero marks a tab not found yet. The range check on tab comes first, as it also guards
    // the index into the list.
    for (int16_t x = 12; x < 300; x++)
    {
        // Places the pointer for the hit test directly, without sending the button a mouse move.
        button->SetLastMouse(x, 15);
        int32_t tab = button->TabUnderPoint(12);
        if (tab >= 0 && tab < 3 && on[size_t(tab)] == 0) on[size_t(tab)] = int16_t(x + 2);
    }
    // Besides the order, this catches a second or third tab that was never found, as its entry
    // would still be 0.
    ASSERT_LT(on[0], on[1]);
    ASSERT_LT(on[1], on[2]);
    // Whether the drawing fills a tab in the dark grey of a pressed one.
    auto shows_pressed = [&]()
    {
        // A new recorder for each drawing, so fills from an earlier one are not counted.
        PolygonColours context;
        button->Draw(context, button->GetRect(), true, false);
        return std::count(context.fills.begin(), context.fills.end(), 0x7070) != 0;
    };
    (void)card->MouseMove(on[2], 15);
    Heard();
    RyInputState.buttons = 1;
    (void)card->MouseDown(1);
    EXPECT_EQ(Heard(), "mouseDown 1") << "the press alone chooses nothing";
    EXPECT_EQ(button->GetMenuHistory(), 1);
    // Counted from 0, so 2 is "Three". The history still says 1: a tab being pressed is kept apart
    // from the tab chosen.
    EXPECT_EQ(button->GetPressedTab(), 2);
    EXPECT_TRUE(shows_pressed()) << "drawn pressed";
    (void)card->MouseMove(on[1], 15);
    EXPECT_EQ(button->GetPressedTab(), -1) << "off the tab pressed";
    EXPECT_FALSE(shows_pressed()) << "the tab under the pointer was not the one pressed";
    (void)card->MouseMove(on[2], 15);
    // Coming back restores the pressed tab, so leaving it did not forget where the press began.
    EXPECT_EQ(button->GetPressedTab(), 2);
    RyInputState.buttons = 0;
    (void)card->MouseUp(1, false);
    // menuPick comes right before mouseUp, with no mouseDown in between: here it is the release
    // that chooses.
    EXPECT_EQ(Heard(), "menuPick Three One, mouseUp 1");
    EXPECT_EQ(button->GetMenuHistory(), 3);
    EXPECT_EQ(button->GetPressedTab(), -1);
    // Pressed on one tab and released on another: nothing is chosen.
    (void)card->MouseMove(on[0], 15);
    RyInputState.buttons = 1;
    (void)card->MouseDown(1);
    (void)card->MouseMove(on[1], 15);
    RyInputState.buttons = 0;
    (void)card->MouseUp(1, false);
    // Tab 0 was pressed and tab 1 was under the release, so there is no menuPick and the history
    // keeps the 3 from the choice before.
    EXPECT_EQ(Heard(), "mouseDown 1, mouseUp 1");
    EXPECT_EQ(button->GetMenuHistory(), 3);
}

} // namespace
