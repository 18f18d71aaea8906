// A stack's script in a window on the X server: it goes through three cards with visual effects,
// hides and shows a button, and locks and unlocks the screen. After each step the window read
// back with XGetImage equals the card drawn in memory (a locked screen keeps what it showed),
// and every screenshot is kept as a PNG.
#include "foundation/values/name.h"
#include "objects/object/owned_handle.h"
#include "platform/linux/tests/x11/x11_test_support.h"
#include "script/run_state.h"
#include "script/tests/exec_test_support.h"
#include "stack/window/redraw.h"

namespace
{

class FilledControl : public TestControl
{
  public:
    explicit FilledControl(const RyColor &color) : m_color(color) {}
    void Draw(RyContext &context, const RyRectangle &, bool, bool) override
    {
        context.SetForeground(m_color);
        context.FillRect(GetRect(), false);
    }

  private:
    RyColor m_color;
};

constexpr uint32_t kWidth = 240, kHeight = 160;

const char *const kScript = "on toSecond\n"
                            "  visual effect dissolve very fast\n"
                            "  go next\n"
                            "end toSecond\n"
                            "on toThird\n"
                            "  visual effect wipe left very fast\n"
                            "  go to card \"Third\"\n"
                            "end toThird\n"
                            "on toFirst\n"
                            "  visual effect push right very fast\n"
                            "  go to card 1\n"
                            "end toFirst\n"
                            "on hideIt\n"
                            "  hide button \"B\"\n"
                            "end hideIt\n"
                            "on showIt\n"
                            "  show button \"B\"\n"
                            "end showIt\n"
                            "on lockAndHide\n"
                            "  lock screen\n"
                            "  hide button \"B\"\n"
                            "end lockAndHide\n"
                            "on unlockIt\n"
                            "  unlock screen with visual effect dissolve very fast\n"
                            "end unlockIt\n";

class X11InterfaceScript : public X11Fixture
{
  protected:
    FilledControl *button = nullptr;
    RyCard *cards[3] = {};

    void SetUp() override
    {
        X11Fixture::SetUp();
        stack->SetName(MakeName("Tour"));
        cards[0] = card;
        const char *const names[] = {"First", "Second", "Third"};
        const RyColor faces[] = {
            {0xF000, 0x2000, 0x2000}, {0x2000, 0xC000, 0x3000}, {0x3000, 0x4000, 0xF000}};
        for (int i = 0; i < 3; i++)
        {
            if (i > 0)
            {
                cards[i] = new RyCard;
                cards[i]->SetId(stack->NextObjectId());
                stack->AddCard(cards[i]);
            }
            cards[i]->SetName(MakeName(names[i]));
            // Each card its own colour, with a band across it that the effects move over.
            Fill(cards[i], faces[i], {0, 0, kWidth, kHeight});
            Fill(cards[i], {0xFFFF, 0xFFFF, 0xFFFF}, {0, int16_t(30 + 30 * i), kWidth, 20});
        }
        button = Fill(cards[0], {0x1000, 0x1000, 0x1000}, {150, 100, 60, 30});
        button->SetName(MakeName("B"));
        stack->SetCurrentCard(cards[0]);
        RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
        stack->SetScript(MakeString(kScript));
        ASSERT_TRUE(stack->ParseScript());
    }
    void TearDown() override
    {
        RyRedrawForceUnlockScreen();
        RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
        X11Fixture::TearDown();
    }
    FilledControl *Fill(RyCard *on, const RyColor &color, const RyRectangle &rect)
    {
        auto *control = new FilledControl(color);
        control->SetId(stack->NextObjectId());
        control->SetRect(rect);
        on->AttachControl(control, nullptr);
        return control;
    }
    // Sends the handler to the stack and lets the window paint what it left.
    void Step(const char *handler)
    {
        RyOwned<RyName> name(RyNAME(handler));
        EXPECT_EQ(stack->Message(name, nullptr), kRyExecStatusNormal) << handler;
        // As the engine's wait does: nothing reaches a window while the screen is locked.
        if (!RyRedrawIsScreenLocked()) stack->Update();
        Settle();
        if (!RyRedrawIsScreenLocked()) stack->Update();
        screen.Sync();
        XSync(client, False);
    }
    // The window as the server shows it, kept as a screenshot, and the card drawn in memory.
    std::vector<uint32_t> Shown(Window window, const std::string &name,
                                std::vector<uint32_t> &r_drawn)
    {
        std::vector<uint32_t> shown;
        EXPECT_TRUE(ReadBack(window, kWidth, kHeight, shown, r_drawn));
        SaveScreenshot("interface_script_" + name, kWidth, kHeight, shown);
        return shown;
    }
};

TEST_F(X11InterfaceScript, EachStepShowsTheCardAsDrawnInMemory)
{
    Window window = OpenStack(kRyStackModeTopLevel, {80, 80, kWidth, kHeight});
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitUntilViewable(window));
    // The first picture is the whole card.
    stack->DirtyRect({0, 0, kWidth, kHeight});
    stack->ApplyUpdates();
    Settle();
    const struct
    {
        const char *handler;
        int card;
        bool button_visible;
    } rows[] = {
        {"toSecond", 1, true}, {"toThird", 2, true}, {"toFirst", 0, true},
        {"hideIt", 0, false},  {"showIt", 0, true},
    };
    std::vector<uint32_t> drawn, before;
    before = Shown(window, "start", drawn);
    EXPECT_EQ(CountDiffering(before, drawn), 0u);
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.handler);
        Step(row.handler);
        EXPECT_EQ(ExecErrorText(), "");
        EXPECT_EQ(stack->GetCurrentCard(), cards[row.card]);
        EXPECT_EQ((button->GetFlags() & kRyObjectFlagVisible) != 0, row.button_visible);
        std::vector<uint32_t> shown = Shown(window, row.handler, drawn);
        EXPECT_EQ(CountDiffering(shown, drawn), 0u);
        EXPECT_GT(CountDiffering(shown, before), 0u) << "the step changed what the window shows";
        before = shown;
    }
    // A locked screen keeps what it showed while the button goes; the unlock's effect shows it.
    Step("lockAndHide");
    EXPECT_TRUE(RyRedrawIsScreenLocked());
    std::vector<uint32_t> locked = Shown(window, "locked", drawn);
    EXPECT_EQ(CountDiffering(locked, before), 0u);
    EXPECT_GT(CountDiffering(locked, drawn), 0u);
    Step("unlockIt");
    EXPECT_FALSE(RyRedrawIsScreenLocked());
    std::vector<uint32_t> unlocked = Shown(window, "unlocked", drawn);
    EXPECT_EQ(CountDiffering(unlocked, drawn), 0u);
    EXPECT_GT(CountDiffering(unlocked, locked), 0u);
}

} // namespace
