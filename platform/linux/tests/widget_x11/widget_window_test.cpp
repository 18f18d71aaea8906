// Widgets in a real window on the private X server: a card holding the painter and a container
// of two children is read back and compared with the same card drawn off screen (both saved as
// pictures), and xdotool's pointer clicks, double-clicks and turns the wheel over a child.
#include <cstdlib>

#include "foundation/collections/proper_list.h"
#include "modules/engine/engine_module.h"
#include "modules/extension/extension_registry.h"
#include "modules/widget/event_router.h"
#include "modules/widget/module.h"
#include "objects/engine/event_queue.h"
#include "platform/linux/tests/widget/widget_test_support.h"
#include "platform/linux/tests/x11/x11_test_support.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"

namespace
{

class WidgetWindowTest : public X11Fixture
{
  protected:
    WidgetRecorder recorder;
    std::vector<RyScriptModuleRef> modules;

    static void SetUpTestSuite()
    {
        RyEngineModuleInstall();
        RyWidgetModuleInstall();
        ASSERT_TRUE(RySInitialize());
        ASSERT_TRUE(RyScriptInitialize());
        ASSERT_TRUE(RyExtensionInitialize());
        RyInputState.double_click_interval = 250;
        RyInputState.double_click_delta = 4;
        ASSERT_TRUE(RyWidgetModule::CreateRouter());
    }
    static void TearDownTestSuite()
    {
        RyWidgetModule::DestroyRouter();
        RyExtensionFinalize();
        RyScriptFinalize();
        RySFinalize();
    }
    void SetUp() override
    {
        X11Fixture::SetUp();
        g_widget_recorder = &recorder;
        for (const std::string &text :
             {RecorderModule("test.recorder"), ContainerModule(), PainterModule()})
            modules.push_back(LoadWidgetModule(text));
        stack->SetCurrentCard(card);
    }
    void TearDown() override
    {
        X11Fixture::TearDown();
        for (RyScriptModuleRef module : modules)
            RyScriptReleaseModule(module);
        g_widget_recorder = nullptr;
    }
    RyWidget *Host(const char *kind, RyRectangle rect)
    {
        auto *host = new RyWidget;
        host->SetId(stack->NextObjectId());
        card->AttachControl(host, nullptr);
        host->SetRect(rect);
        host->Bind(RyOwned<RyName>(RyNAME(kind)), nullptr);
        return host;
    }
    // Runs xdotool on the fixture's server.
    static bool Xdotool(const std::string &arguments)
    {
        return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
    }
    size_t Count(const char *event)
    {
        size_t count = 0;
        for (const WidgetCall &call : recorder.calls)
            if (call.event == event) count++;
        return count;
    }
};

TEST_F(WidgetWindowTest, TheWindowShowsWhatTheCardDrawsAndThePointerReachesAChild)
{
    Host("test.painter", {10, 10, 100, 80});
    RyWidget *container = Host("test.container", {120, 10, 160, 150});
    ASSERT_NE(container->GetWidget(), nullptr);
    Window window = OpenStack(kRyStackModeTopLevel, {100, 100, 300, 200});
    ASSERT_TRUE(WaitUntilViewable(window));
    Settle();
    // The whole window drawn, as an update of all of it would.
    RyGRegionRef all = nullptr;
    ASSERT_TRUE(RyGRegionCreate(all));
    ASSERT_TRUE(RyGRegionSetRect(all, {0, 0, 300, 200}));
    screen.InvalidateWindow(*stack->GetWindow(), all);
    screen.Sync();
    RyGRegionDestroy(all);
    std::vector<uint32_t> shown, drawn;
    ASSERT_TRUE(ReadBack(window, 300, 200, shown, drawn));
    SaveScreenshot("widget_window_shown", 300, 200, shown);
    SaveScreenshot("widget_window_drawn", 300, 200, drawn);
    EXPECT_EQ(CountDiffering(shown, drawn), 0u);
    // The painter's red disc around (40, 40) of the card.
    EXPECT_EQ(shown[40 * 300 + 40], 0xFF0000u);

    // A click inside child A ({10, 10, 60, 40} of the container at 120, 10): at (135, 25) of
    // the card, (5, 5) of A.
    RyOwned<RyProperList> children;
    ASSERT_TRUE(RyWidgetRef::GetChildren(container->GetWidget(), children.out()));
    auto a = reinterpret_cast<RyCustomValueRef>(RyProperListFetchElementAtIndex(children, 0));
    std::vector<RyWidgetPoint> clicks;
    std::vector<uint32_t> counts;
    recorder.actions["OnMouseDown"] = [&](RyCustomValueRef widget)
    {
        if (widget != a) return;
        clicks.push_back(RyWidgetRef::MapPointFromGlobal(a, RyWidgetRouter->GetClickPosition()));
        counts.push_back(RyWidgetRouter->GetClickCount());
    };
    recorder.calls.clear();
    ASSERT_TRUE(Xdotool("mousemove --window " + std::to_string(window) + " 135 25"));
    ASSERT_TRUE(PumpUntil([&] { return Count("OnMouseEnter") > 0; }));
    ASSERT_TRUE(Xdotool("click 1"));
    ASSERT_TRUE(PumpUntil([&] { return Count("OnClick") > 0; }));
    std::vector<std::string> order;
    for (const WidgetCall &call : recorder.calls)
        if (call.widget == a &&
            (call.event == "OnMouseDown" || call.event == "OnMouseUp" || call.event == "OnClick"))
            order.push_back(call.event);
    EXPECT_EQ(order, (std::vector<std::string>{"OnMouseDown", "OnMouseUp", "OnClick"}));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].x, 5);
    EXPECT_EQ(clicks[0].y, 5);

    // A double click counts two.
    recorder.calls.clear();
    // Past the interval of the last click, so that the pair counts from one.
    ASSERT_TRUE(Xdotool("sleep 0.5 click --repeat 2 --delay 40 1"));
    ASSERT_TRUE(PumpUntil([&] { return Count("OnClick") >= 2; }));
    ASSERT_GE(counts.size(), 3u);
    EXPECT_EQ(counts.back(), 2u);

    // The wheel.
    recorder.calls.clear();
    ASSERT_TRUE(Xdotool("click 5"));
    ASSERT_TRUE(PumpUntil([&] { return Count("OnMouseScroll") > 0; }));
}

} // namespace
