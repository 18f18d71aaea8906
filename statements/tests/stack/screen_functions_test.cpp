// The pointer, key and display functions read through a screen whose answers the test sets: a
// pointer place, modifier bits, the keys held, two displays, the depth and the name.
#include "controls/button/button.h"
#include "foundation/strings/format.h"
#include "objects/engine/event_queue.h"
#include "stack/tests/display_screen.h"
#include "statements/tests/stack/card_stack_fixture.h"

namespace
{

// Answers just the queries that the tests vary or check. The display list, including the count
// that one test sets to 0, is inherited from DisplayScreen.
class QueryScreen final : public DisplayScreen
{
  public:
    int16_t mouse_x = 0, mouse_y = 0;
    uint16_t modifiers = 0;
    // Starts at a number no test asks for, so finding 0 here proves that the query was made with
    // button 0.
    uint32_t asked_button = 99;
    void QueryMouse(int16_t &r_x, int16_t &r_y) override
    {
        r_x = mouse_x;
        r_y = mouse_y;
    }
    uint16_t GetModifierState() override { return modifiers; }
    uint16_t GetDepth() override { return 24; }
    uint16_t GetVisualClass() override { return 4; }
    RyNameRef GetDisplayName() override { return kRyEmptyName; }
    // Records the button before answering, so a test can check both the answer and which button
    // the script function asked about.
    bool GetMouseButtonState(uint32_t button, bool &r_abort) override
    {
        r_abort = false;
        asked_button = button;
        return button == 3;
    }
    bool GetKeysDown(RyStringRef &r_list) override
    {
        return RyStringFormat(r_list, "%s", "65,65505");
    }
};

class ScreenFunctionsTest : public CardStackTest
{
  protected:
    // The base set-up runs first because the stack placed here comes from it. The stack's corner
    // is put at 100,50, away from the origin, so that stack and screen coordinates differ and a
    // missing conversion shows up.
    void SetUp() override
    {
        CardStackTest::SetUp();
        object.SetOwner(&owner);
        RyScreenContextSet(&screen);
        stack->SetRect({100, 50, 400, 300});
    }
    // The screen is a member of this fixture, so the global context must let go of it before the
    // fixture is destroyed. The modifiers are global too and would otherwise carry over into the
    // next test.
    void TearDown() override
    {
        RyInputState.modifiers = 0;
        RyScreenContextSet(nullptr);
        CardStackTest::TearDown();
    }
    // Runs a handler that puts the expression into gOut and returns that global. If there is error
    // text, a bar and its part before the first comma are appended, so "|290" means an empty gOut
    // and an error that begins with 290.
    std::string Eval(const std::string &expression)
    {
        (void)RunTestHandler("put " + expression + " into gOut");
        std::string errors = ExecErrorText();
        return Global("gOut") + (errors.empty() ? "" : "|" + errors.substr(0, errors.find(',')));
    }

    QueryScreen screen;
};

TEST_F(ScreenFunctionsTest, ThePointerInTheDefaultStacksCoordinates)
{
    screen.mouse_x = 130;
    screen.mouse_y = 70;
    // The stack's corner is subtracted from the screen position: 130 - 100 = 30 across and 70 - 50
    // = 20 down.
    EXPECT_EQ(Eval("the mouseH"), "30");
    EXPECT_EQ(Eval("the mouseV"), "20");
    EXPECT_EQ(Eval("the mouseLoc"), "30,20");
    EXPECT_EQ(Eval("globalLoc(\"30,20\")"), "130,70");
    EXPECT_EQ(Eval("localLoc(\"130,70\")"), "30,20");
    // Text that is not a point raises an error instead of giving an empty answer.
    EXPECT_EQ(Eval("localLoc(\"x\")"), "|290");
}

TEST_F(ScreenFunctionsTest, TheMouseButtonAskedFor)
{
    // With no button named, the function asks for button 0. The screen reports only button 3 as
    // down, so the answer is "up".
    EXPECT_EQ(Eval("the mouse"), "up");
    EXPECT_EQ(screen.asked_button, 0u);
    EXPECT_EQ(Eval("mouse(3)"), "down");
    EXPECT_EQ(screen.asked_button, 3u);
    EXPECT_EQ(Eval("mouse(\"x\")"), "|323");
}

TEST_F(ScreenFunctionsTest, KeysLiveAndAsTheEventHadThem)
{
    // The command and control names share bit 2, and the option and alt names share bit 4, so each
    // pair must always agree.
    const struct
    {
        const char *function;
        uint16_t bit;
    } rows[] = {
        {"shiftKey", 1},  {"commandKey", 2}, {"controlKey", 2},
        {"optionKey", 4}, {"altKey", 4},     {"capsLockKey", 128},
    };
    for (const auto &row : rows)
    {
        // The live state and the state kept with the event are set to opposites, so a function
        // that reads the wrong one of the two gives the wrong answer.
        screen.modifiers = row.bit;
        RyInputState.modifiers = 0;
        EXPECT_EQ(Eval(std::string("the ") + row.function), "down") << row.function;
        EXPECT_EQ(Eval(std::string("the event") + row.function), "up") << row.function;
        // Holds down every other key of the low byte: for shift, ~1 & 0xFF is 254. A function that
        // tests the wrong bit would then answer "down".
        screen.modifiers = uint16_t(~row.bit & 0xFF);
        RyInputState.modifiers = row.bit;
        EXPECT_EQ(Eval(std::string("the ") + row.function), "up") << row.function;
        EXPECT_EQ(Eval(std::string("the event") + row.function), "down") << row.function;
    }
    EXPECT_EQ(Eval("the keysDown"), "65,65505");
}

TEST_F(ScreenFunctionsTest, TheDisplays)
{
    EXPECT_EQ(Eval("the screenRect"), "0,0,1920,1080");
    EXPECT_EQ(Eval("the screenRects"), "0,0,1920,1080\n1920,0,3200,1024");
    // The working areas leave out each display's panel.
    EXPECT_EQ(Eval("the working screenRect"), "0,0,1920,1040");
    EXPECT_EQ(Eval("the working screenRects"), "0,0,1920,1040\n1920,0,3200,984");
    // The centre of the first display: 1920 / 2 = 960 and 1080 / 2 = 540.
    EXPECT_EQ(Eval("the screenLoc"), "960,540");
    EXPECT_EQ(Eval("the screenDepth"), "24");
    // Derived from the depth of 24 that the screen reports: 2 to the power 24 is 16777216.
    EXPECT_EQ(Eval("the screenColors"), "16777216");
    // With no display at all, the functions answer with zeros and raise no error.
    screen.count = 0;
    EXPECT_EQ(Eval("the screenRect"), "0,0,0,0");
    EXPECT_EQ(Eval("the screenLoc"), "0,0");
}

TEST_F(ScreenFunctionsTest, WhatLiesUnderThePointer)
{
    auto *button = new TestControl;
    button->SetId(stack->NextObjectId());
    button->SetRect({10, 10, 40, 20});
    a->AttachControl(button, nullptr);
    EXPECT_EQ(Eval("the mouseStack & \";\" & the mouseControl & \";\""), ";;");
    // These functions read the pointer place kept in RyInputState, not the one QueryMouse gives.
    // The point 20,15 lies in the button, which spans 10 to 50 across and 10 to 30 down.
    RyObjectHandle::AssignFromObject(RyInputState.mouse_stack, stack);
    RyInputState.mouse_x = 20;
    RyInputState.mouse_y = 15;
    EXPECT_EQ(Eval("the mouseStack & \";\" & the mouseControl"), "Main;control 1");
    RyInputState.mouse_x = 300;
    EXPECT_EQ(Eval("the mouseControl & \";\" & the menus & \";\" & the screenType"), ";;TrueColor");
    // RyInputState outlives the test, so the stack and the place are reset for the tests that
    // follow.
    RyObjectHandle::AssignFromObject(RyInputState.mouse_stack, nullptr);
    RyInputState.mouse_x = RyInputState.mouse_y = 0;
}

TEST_F(ScreenFunctionsTest, TheHilitedButtonOfAFamily)
{
    RyButton *buttons[3] = {};
    for (RyButton *&button : buttons)
    {
        button = new RyButton;
        button->SetId(stack->NextObjectId());
        a->AttachControl(button, nullptr);
    }
    buttons[1]->SetFamily(2);
    buttons[2]->SetFamily(2);
    // A family with no hilited button gives an empty answer, not an error.
    EXPECT_EQ(Eval("the selectedButton of family 2"), "");
    ASSERT_TRUE(buttons[2]->SetHiliteForCard(0, true));
    // A family that is not a number is error 526, while an owner that is not a card or stack, or a
    // card that does not exist, is 527. The background row is empty because the family 2 buttons
    // sit directly on the card.
    const struct
    {
        const char *expression;
        const char *answer;
    } rows[] = {
        {"the selectedButton of family 2", "card button 3"},
        {"the selectedButton of cd family \"2\" of this card", "card button 3"},
        {"the selectedButton of family 2 of this stack", "card button 3"},
        {"the selectedButton of family 1", ""},
        {"the selectedButton of bkgnd family 2", ""},
        {"the selectedButton of family \"x\"", "|526"},
        {"the selectedButton of family 2 of button 1", "|527"},
        {"the selectedButton of family 2 of card 9", "|527"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(Eval(row.expression), row.answer) << row.expression;
    auto *shared = new RyButton;
    shared->SetId(stack->NextObjectId());
    shared->SetFamily(3);
    Group("G", a, true)->AppendControl(shared);
    ASSERT_TRUE(shared->SetHiliteForCard(0, true));
    // The hilited button sits in a group, so it is found when the background is named. Without a
    // layer word the search covers card buttons, and the same family number gives nothing.
    EXPECT_EQ(Eval("the selectedButton of background family 3"), "bkgnd button 1");
    EXPECT_EQ(Eval("the selectedButton of family 3"), "");
}

TEST_F(ScreenFunctionsTest, TheSelectionAndTheTextUnderThePointerWhenThereIsNone)
{
    auto *button = new TestControl;
    button->SetId(stack->NextObjectId());
    button->SetRect({10, 10, 40, 20});
    a->AttachControl(button, nullptr);
    RyObjectHandle::AssignFromObject(RyInputState.mouse_stack, stack);
    RyInputState.mouse_x = 20;
    RyInputState.mouse_y = 15;
    // Five of the six answers are empty, which leaves their separators in a row. The colour is the
    // exception and still gives three zeros.
    EXPECT_EQ(Eval("the selectedField & \";\" & the selectedObjects & \";\" & the movingControls & "
                   "\";\" & the mouseChar & \";\" & the mouseLine & \";\" & the mouseColor"),
              ";;;;;0,0,0");
    ASSERT_TRUE(RySelection->Add(button, false));
    EXPECT_EQ(Eval("the selectedObjects is the long id of button 1"), "true");
    // The selection is global, so the button is taken out of it before the fixture is torn down.
    RySelection->Clear(false);
    RyObjectHandle::AssignFromObject(RyInputState.mouse_stack, nullptr);
    RyInputState.mouse_x = RyInputState.mouse_y = 0;
}

} // namespace
