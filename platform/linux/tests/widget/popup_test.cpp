// Popups of widget code through the widget module's rows: a menu at a point answering its pick,
// and a widget shown in a popup window at its preferred size until it closes itself with a
// result (seeing itself popped up meanwhile) or a press lands outside it; a malformed preferred
// size fails, and over a stack that is not open nothing pops up.
#include <functional>

#include "controls/button/button.h"
#include "foundation/collections/array.h"
#include "foundation/collections/proper_list.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "modules/canvas/canvas_geometry.h"
#include "modules/widget/module.h"
#include "modules/widget/popup.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/event_queue.h"
#include "platform/interface/screen_context.h"
#include "platform/linux/tests/widget/widget_test_support.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "testing/caught_error.h"
#include "testing/test_text.h"
#include "vm/widget_module_hooks.h"

namespace
{

// A screen whose waits play the test's step; past it the wait is aborted.
class StepScreen : public RyScreenContext
{
  public:
    std::function<bool()> step;
    uint16_t GetWidth() override { return 1024; }
    uint16_t GetHeight() override { return 768; }
    void QueryMouse(int16_t &r_x, int16_t &r_y) override
    {
        r_x = 300;
        r_y = 200;
    }
    bool Wait(double, bool, bool) override { return step == nullptr || !step(); }
};

class WidgetPopupTest : public WidgetTest
{
  protected:
    StepScreen steps;
    RyScreenContext *saved = nullptr;
    RyWidget *host = nullptr;
    void SetUp() override
    {
        WidgetTest::SetUp();
        LoadModule(PopperModule());
        host = AddWidget("test.popper", {50, 40, 120, 80});
        stack->SetRect({100, 100, 400, 300});
        saved = &RyScreenContextGet();
        RyScreenContextSet(&steps);
        stack->OpenWindow(kRyStackModeEditable);
    }
    void TearDown() override
    {
        stack->CloseWindow();
        RyScreenContextSet(saved);
        WidgetTest::TearDown();
    }
    // Calls the popper's handler on the widget; the answer as text, or the error's message.
    static std::string Call(RyCustomValueRef widget, const char *handler,
                            std::vector<RyValueRef> arguments)
    {
        RyValueRef result = nullptr;
        if (!RyWidgetRef::SendHandler(widget, handler, arguments.data(), uint32_t(arguments.size()),
                                      &result))
            return "error: " + TakeErrorMessage();
        RyOwned<RyValue> held(result);
        if (result == nullptr) return "nothing";
        RyOwned<RyString> text;
        EXPECT_TRUE(RyValueCopyDescription(result, text.out()));
        return Utf8(text);
    }
    static RyOwned<RyCustomValue> Point(float x, float y)
    {
        RyOwned<RyCustomValue> point;
        EXPECT_TRUE(RyCanvasPointMake(x, y, point.out()));
        return point;
    }
    // The properties array of one key.
    static RyOwned<RyArray> Properties(const char *key, RyValueRef value)
    {
        RyOwned<RyArray> array;
        EXPECT_TRUE(RyArrayCreateMutable(array.out()));
        if (key != nullptr)
        {
            EXPECT_TRUE(RyArrayStoreValue(array, false, RyOwned<RyName>(RyNAME(key)), value));
        }
        return array;
    }
    static RyCustomValueRef PoppedWidget()
    {
        RyPopupWidget *popup = RyPopupWidget::GetCurrent();
        return popup != nullptr && popup->GetControl() != nullptr ? popup->GetControl()->GetWidget()
                                                                  : nullptr;
    }
};

TEST_F(WidgetPopupTest, APoppedUpWidgetClosesWithItsResultAtItsPreferredSize)
{
    RyOwned<RyNumber> thirty, forty;
    ASSERT_TRUE(RyNumberCreateWithInteger(30, thirty.out()));
    ASSERT_TRUE(RyNumberCreateWithInteger(40, forty.out()));
    RyValueRef size[] = {RyValueOf(thirty.get()), RyValueOf(forty.get())};
    RyOwned<RyProperList> sizes;
    ASSERT_TRUE(RyProperListCreate(size, 2, sizes.out()));
    RyRectangle shown = {};
    std::string inside, outside;
    steps.step = [&]
    {
        RyPopupWidget *popup = RyPopupWidget::GetCurrent();
        if (popup == nullptr) return false;
        shown = popup->GetRect();
        EXPECT_EQ(RyDispatcher->GetMenuStack(), popup);
        inside = Call(PoppedWidget(), "Popped", {});
        outside = Call(host->GetWidget(), "Popped", {});
        RyStringRef done = RySTR("done");
        (void)Call(PoppedWidget(), "Close", {RyValueOf(done)});
        return true;
    };
    // At (10, 20) in the host, whose card is at the stack's top left.
    EXPECT_EQ(Call(host->GetWidget(), "Pop",
                   {RyValueOf(RySTR("test.popper")), RyValueOf(Point(10, 20).get()),
                    RyValueOf(Properties("preferredSize", RyValueOf(sizes.get())).get())}),
              "\"done\"");
    EXPECT_EQ(shown.x, 100 + 50 + 10);
    EXPECT_EQ(shown.y, 100 + 40 + 20);
    EXPECT_EQ(shown.width, 30);
    EXPECT_EQ(shown.height, 40);
    EXPECT_EQ(inside, "<foreign bool true>");
    EXPECT_EQ(outside, "<foreign bool false>");
    EXPECT_EQ(RyPopupWidget::GetCurrent(), nullptr);
    EXPECT_EQ(RyDispatcher->GetMenuStack(), nullptr);
}

TEST_F(WidgetPopupTest, APressOutsideClosesItWithNothingAndWithoutASizeItKeepsTheControls)
{
    RyRectangle shown = {}, control = {};
    steps.step = [&]
    {
        RyPopupWidget *popup = RyPopupWidget::GetCurrent();
        if (popup == nullptr) return false;
        shown = popup->GetRect();
        control = popup->GetControl()->GetRect();
        // A press on the engine's main window, far from the popup.
        RyObjectHandle::AssignFromObject(RyInputState.mouse_stack, stack);
        RyInputState.mouse_x = 390;
        RyInputState.mouse_y = 290;
        (void)popup->MouseDown(1);
        return true;
    };
    EXPECT_EQ(Call(host->GetWidget(), "Pop",
                   {RyValueOf(RySTR("test.popper")), RyValueOf(kRyNull),
                    RyValueOf(Properties(nullptr, nullptr).get())}),
              "<null>");
    // At the pointer.
    EXPECT_EQ(shown.x, 300);
    EXPECT_EQ(shown.y, 200);
    EXPECT_EQ(shown.width, control.width);
    EXPECT_EQ(shown.height, control.height);
    RyObjectHandle::AssignFromObject(RyInputState.mouse_stack, nullptr);
}

TEST_F(WidgetPopupTest, APreferredSizeThatIsNoListOfTwoNumbersFails)
{
    bool shown = false;
    steps.step = [&]
    {
        shown = true;
        return false;
    };
    // The row itself, called as the host's handler would, so that its error is read as thrown.
    RyWidgetModule::s_current = host->GetWidget();
    RyOwned<RyValue> answer(RyWidgetModuleLayer.exec_popup_at_location_with_properties(
        RySTR("test.popper"), RyValueOf(kRyNull),
        Properties("preferredSize", RyValueOf(RySTR("10,20")))));
    RyWidgetModule::s_current = nullptr;
    EXPECT_EQ(answer.get(), nullptr);
    EXPECT_EQ(TakeErrorMessage(), "Size must be a list of two numbers");
    EXPECT_FALSE(shown);
    EXPECT_EQ(RyPopupWidget::GetCurrent(), nullptr);
    EXPECT_EQ(RyDispatcher->GetMenuStack(), nullptr);
}

TEST_F(WidgetPopupTest, OverAStackThatIsNotOpenNothingPopsUp)
{
    stack->CloseWindow();
    EXPECT_EQ(Call(host->GetWidget(), "Pop",
                   {RyValueOf(RySTR("test.popper")), RyValueOf(kRyNull),
                    RyValueOf(Properties(nullptr, nullptr).get())}),
              "<null>");
    EXPECT_FALSE(RyErrorIsPending());
}

TEST_F(WidgetPopupTest, AMenuAtAPointAnswersItsPickAndNothingWhenDismissed)
{
    RyRectangle shown = {};
    bool pick = true;
    steps.step = [&]
    {
        auto *button = dynamic_cast<RyButton *>(RyDispatcher->GetScreenMenuButton());
        if (button == nullptr) return false;
        shown = button->GetMenuStack()->GetRect();
        // Down highlights the first item, Return picks it; Escape dismisses the menu.
        if (pick) (void)button->KeyDown("", 0xFF54);
        (void)button->KeyDown("", pick ? 0xFF0D : 0xFF1B);
        return true;
    };
    RyStringRef text = RySTR("Alpha\nBeta");
    EXPECT_EQ(Call(host->GetWidget(), "Menu", {RyValueOf(text), RyValueOf(Point(5, 6).get())}),
              "\"Alpha\"");
    EXPECT_EQ(shown.x, 100 + 50 + 5);
    EXPECT_EQ(shown.y, 100 + 40 + 6);
    pick = false;
    EXPECT_EQ(Call(host->GetWidget(), "Menu", {RyValueOf(text), RyValueOf(kRyNull)}), "<null>");
    EXPECT_EQ(shown.x, 300);
    EXPECT_EQ(shown.y, 200);
}

} // namespace
