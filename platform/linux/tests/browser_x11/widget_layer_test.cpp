// A web view shown as a widget's native layer, as a browser widget shows its page: from the
// widget's "OnOpen" the view is made in the widget's stack view, sized to the widget and handed
// to the widget module as the root widget's native layer, through the module's own hooks that
// compiled code reaches. The page is then read back from the stack's window at the widget's
// place, while the engine waits; closing the window takes the view out again.
#include <vector>

#include "modules/widget/host_control.h"
#include "platform/linux/tests/browser_x11/browser_engine_fixture.h"
#include "platform/linux/tests/widget/widget_test_support.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "vm/widget_module_hooks.h"

namespace
{

class WidgetLayerTest : public BrowserEngineTest
{
  protected:
    WidgetRecorder recorder;
    RyScriptModuleRef module = nullptr;

    void SetUp() override
    {
        BrowserEngineTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        g_widget_recorder = &recorder;
        module = LoadWidgetModule(RecorderModule("test.recorder"));
        ASSERT_NE(module, nullptr);
        stack->SetCurrentCard(card);
    }
    void TearDown() override
    {
        stack->CloseWindow();
        if (module != nullptr) RyScriptReleaseModule(module);
        g_widget_recorder = nullptr;
        BrowserEngineTest::TearDown();
    }
};

TEST_F(WidgetLayerTest, TheViewShowsAtTheWidgetsPlaceInTheStackWindow)
{
    const RyRectangle place = {40, 30, 200, 150};
    auto *host = new RyWidget;
    host->SetId(stack->NextObjectId());
    card->AttachControl(host, nullptr);
    host->SetRect(place);
    host->Bind(RyOwned<RyName>(RyNAME("test.recorder")), nullptr);
    ASSERT_NE(host->GetWidget(), nullptr);

    RyBrowserRef browser = nullptr;
    void *layer = nullptr;
    void *layer_read = nullptr;
    std::string url = FixtureURL("colours.html");
    recorder.actions["OnOpen"] = [&](RyCustomValueRef widget)
    {
        void *view = nullptr;
        if (!RyWidgetModuleLayer.get_stack_native_view_of_widget(widget, view) || view == nullptr ||
            !RyBrowserFactoryCreateBrowser(factory, nullptr, view, browser))
            return;
        if (!RyBrowserSetRect(browser, RyBrowserRect{0, 0, place.width, place.height}) ||
            !RyBrowserGetNativeLayer(browser, layer) ||
            !RyWidgetModuleLayer.set_native_layer_of_widget(layer, widget) ||
            !RyWidgetModuleLayer.get_native_layer_of_widget(widget, layer_read))
            return;
        static_cast<void>(RyBrowserGoToURL(browser, url.c_str()));
    };
    recorder.actions["OnClose"] = [&](RyCustomValueRef widget)
    { static_cast<void>(RyWidgetModuleLayer.set_native_layer_of_widget(nullptr, widget)); };

    Window window = OpenStack(kRyStackModeTopLevel, {100, 100, 300, 220});
    ASSERT_TRUE(WaitUntilViewable(window));
    ASSERT_NE(browser, nullptr) << "the widget's OnOpen made no view";
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer_read, layer);
    ASSERT_NE(host->GetNativeView(), nullptr);

    // The page's red ground with a blue block at (50, 40) of the page, 60 by 30, drawn at the
    // widget's place of the window; outside the widget, the card.
    auto shown = [&](std::vector<uint32_t> &r_pixels)
    {
        XImage *image = XGetImage(client, window, 0, 0, 300, 220, AllPlanes, ZPixmap);
        if (image == nullptr) return false;
        r_pixels.assign(300 * 220, 0);
        for (int y = 0; y < 220; y++)
            for (int x = 0; x < 300; x++)
                r_pixels[size_t(y) * 300 + x] = uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF;
        XDestroyImage(image);
        return true;
    };
    auto at = [](const std::vector<uint32_t> &pixels, int x, int y)
    { return pixels[size_t(y) * 300 + size_t(x)]; };
    std::vector<uint32_t> pixels;
    bool drawn = WaitUntil(
        [&]
        {
            XSync(client, False);
            return shown(pixels) && at(pixels, place.x + 10, place.y + 10) == 0xFF0000 &&
                   at(pixels, place.x + 80, place.y + 55) == 0x0000FF;
        },
        0.05, 30);
    SaveScreenshot("browser_widget_layer", 300, 220, pixels);
    ASSERT_TRUE(drawn) << std::hex << at(pixels, place.x + 10, place.y + 10) << " "
                       << at(pixels, place.x + 80, place.y + 55);
    struct Point
    {
        const char *what;
        int x, y;
        bool page;
    } points[] = {
        {"the widget's top left", place.x, place.y, true},
        {"the widget's bottom right", place.x + place.width - 1, place.y + place.height - 1, true},
        {"left of the widget", place.x - 1, place.y + 20, false},
        {"above the widget", place.x + 20, place.y - 1, false},
        {"right of the widget", place.x + place.width, place.y + 20, false},
        {"below the widget", place.x + 20, place.y + place.height, false},
    };
    for (const Point &point : points)
    {
        SCOPED_TRACE(point.what);
        uint32_t pixel = at(pixels, point.x, point.y);
        if (point.page)
            EXPECT_EQ(pixel, 0xFF0000u);
        else
            EXPECT_NE(pixel, 0xFF0000u);
    }

    // Closed, the widget gives the view back; the view goes with its last reference.
    stack->CloseWindow();
    EXPECT_EQ(host->GetNativeView(), nullptr);
    RyBrowserRelease(browser);
}

} // namespace
