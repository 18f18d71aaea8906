// Widgets in a real window on the private X server: a card holding the painter and a container
// of two children is read back and compared with the same card drawn off screen (both saved as
// pictures), and xdotool's pointer clicks, double-clicks and turns the wheel over a child; a
// popup widget opens as a window of its own at the pointer and a press outside closes it.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>

#include "foundation/collections/array.h"
#include "foundation/collections/proper_list.h"
#include "foundation/values/number.h"
#include "graphics/library.h"
#include "modules/engine/engine_module.h"
#include "modules/extension/engine_hooks.h"
#include "modules/extension/extension_registry.h"
#include "modules/widget/event_router.h"
#include "modules/widget/module.h"
#include "modules/widget/popup.h"
#include "objects/engine/event_queue.h"
#include "platform/linux/tests/widget/widget_test_support.h"
#include "platform/linux/tests/x11/x11_test_support.h"
#include "script/run_state.h"
#include "stack/card/card.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/window/redraw.h"
#include "testing/caught_error.h"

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
        // The canvas draws text through the engine's font cache and the graphics library's
        // fonts, as in the application.
        RyExtensionInstallCanvasFonts();
        ASSERT_TRUE(RyGInitialize());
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
        RyGFinalize();
    }
    void SetUp() override
    {
        X11Fixture::SetUp();
        g_widget_recorder = &recorder;
        for (const std::string &text :
             {RecorderModule("test.recorder"), ContainerModule(), PainterModule(), PopperModule()})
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
    // Its "hi", drawn from the point (60, 30) of the painter: some ink to the right of the disc.
    size_t ink = 0;
    for (uint32_t y = 28; y < 42; y++)
        for (uint32_t x = 68; x < 86; x++)
            if (shown[y * 300 + x] != 0xFFFFFFu) ink++;
    EXPECT_GT(ink, 10u) << "the painter's text is drawn";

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

// What another client sees of the window under the pointer: its place, size and pixels.
struct SeenWindow
{
    bool found = false;
    int x = 0, y = 0;
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// Looks, on a connection of its own, for a viewable window other than the one given under the
// pointer; reads it, then presses outside it over the given window at (x, y). Past the deadline
// it presses anyway, so that the popup's wait ends.
SeenWindow ReadPopupAndPressOutside(const std::string &display_name, Window stack_window,
                                    int press_x, int press_y)
{
    SeenWindow seen;
    Display *display = XOpenDisplay(display_name.c_str());
    if (display == nullptr) return seen;
    auto deadline = std::chrono::steady_clock::now() + kAnswerDeadline;
    while (!seen.found && std::chrono::steady_clock::now() < deadline)
    {
        Window root = 0, child = 0;
        int root_x = 0, root_y = 0, x = 0, y = 0;
        unsigned int mask = 0;
        XWindowAttributes attributes;
        if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, &root_x, &root_y, &x,
                          &y, &mask) &&
            child != 0 && child != stack_window &&
            XGetWindowAttributes(display, child, &attributes) && attributes.map_state == IsViewable)
        {
            // Its drawing follows its mapping: read until two reads agree.
            std::vector<uint32_t> last;
            while (!seen.found && std::chrono::steady_clock::now() < deadline)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                XImage *image = XGetImage(display, child, 0, 0, unsigned(attributes.width),
                                          unsigned(attributes.height), AllPlanes, ZPixmap);
                if (image == nullptr) break;
                std::vector<uint32_t> pixels;
                for (int row = 0; row < attributes.height; row++)
                    for (int column = 0; column < attributes.width; column++)
                        pixels.push_back(uint32_t(XGetPixel(image, column, row)) & 0xFFFFFF);
                XDestroyImage(image);
                if (pixels == last)
                    seen = {true,
                            attributes.x,
                            attributes.y,
                            unsigned(attributes.width),
                            unsigned(attributes.height),
                            pixels};
                last = std::move(pixels);
            }
        }
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XCloseDisplay(display);
    std::string press = "xdotool mousemove --window " + std::to_string(stack_window) + " " +
                        std::to_string(press_x) + " " + std::to_string(press_y) +
                        " click 1 >/dev/null 2>&1";
    (void)std::system(press.c_str());
    return seen;
}

TEST_F(WidgetWindowTest, APopupWidgetOpensAtThePointerAndAPressOutsideClosesIt)
{
    RyWidget *popper = Host("test.popper", {20, 20, 100, 60});
    ASSERT_NE(popper->GetWidget(), nullptr);
    Window window = OpenStack(kRyStackModeTopLevel, {100, 100, 300, 200});
    ASSERT_TRUE(WaitUntilViewable(window));
    Settle();
    // The pointer at (40, 30) of the window, (140, 130) of the screen.
    ASSERT_TRUE(Xdotool("mousemove --window " + std::to_string(window) + " 40 30"));
    Settle();
    // The painter, with a preferred size of 80 by 60 given as it pops up.
    std::string sized = PainterModule();
    sized.replace(sized.find("test.painter"), std::strlen("test.painter"), "test.sized");
    sized.replace(sized.find("handler OnPaint"), 0,
                  "import any = __builtin__ type any\nvariable v_size as optional any\n"
                  "property preferredSize get v_size set v_size\n");
    sized += "export preferredSize\n";
    modules.push_back(LoadWidgetModule(sized));
    RyOwned<RyNumber> width, height;
    ASSERT_TRUE(RyNumberCreateWithInteger(80, width.out()));
    ASSERT_TRUE(RyNumberCreateWithInteger(60, height.out()));
    RyValueRef size[] = {RyValueOf(width.get()), RyValueOf(height.get())};
    RyOwned<RyProperList> sizes;
    ASSERT_TRUE(RyProperListCreate(size, 2, sizes.out()));
    RyOwned<RyArray> properties;
    ASSERT_TRUE(RyArrayCreateMutable(properties.out()));
    ASSERT_TRUE(RyArrayStoreValue(properties, false, RyOwned<RyName>(RyNAME("preferredSize")),
                                  RyValueOf(sizes.get())));
    // The engine's open stacks and its own screen update, which draw what the popup's window
    // shows.
    bool lists = RyOpenStacks == nullptr;
    if (lists)
    {
        ASSERT_TRUE(RyEngineListsCreate());
    }
    RyEngineUpdateScreenHook = RyRedrawUpdateScreen;
    auto seen =
        std::async(std::launch::async, ReadPopupAndPressOutside, display_name, window, 250, 180);
    RyValueRef arguments[] = {RyValueOf(RySTR("test.sized")), RyValueOf(kRyNull),
                              RyValueOf(properties.get())};
    RyValueRef result = nullptr;
    ASSERT_TRUE(RyWidgetRef::SendHandler(popper->GetWidget(), "Pop", arguments, 3, &result))
        << TakeErrorMessage();
    RyOwned<RyValue> held(result);
    SeenWindow popup = seen.get();
    RyEngineUpdateScreenHook = nullptr;
    if (lists) RyEngineListsFree();
    EXPECT_EQ(result, RyValueOf(kRyNull)) << "closed by the press outside, with nothing";
    EXPECT_EQ(RyPopupWidget::GetCurrent(), nullptr);
    ASSERT_TRUE(popup.found);
    SaveScreenshot("widget_popup_shown", popup.width, popup.height, popup.pixels);
    EXPECT_EQ(popup.x, 140);
    EXPECT_EQ(popup.y, 130);
    EXPECT_EQ(popup.width, 80u);
    EXPECT_EQ(popup.height, 60u);
    // The painter's red disc around (30, 30).
    EXPECT_EQ(popup.pixels[30 * 80 + 30], 0xFF0000u);
}

} // namespace
