// Web views over WebKitGTK on the private X server: a view in a window of the test's own, driven
// through the library's functions, with the test pumping the loop as the engine's wait does.
// Where WebKit cannot run, the view rows skip and say why; the binding rows run regardless.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "browser/browser.h"
#include "browser/hooks.h"
#include "browser/tests/x11/view_loop.h"
#include "foundation/values/memory.h"
#include "platform/host/host_webkit.h"

// Xlib's macros last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{

// Drives a live web view inside an X window and checks what comes back: navigation events, script
// answers, calls from the page, pixels and windows on the server. RecordEvent and RecordCall are
// registered with pointers to the fixture's vectors and append to them as the library calls back.
// A test therefore triggers something, pumps until a vector or a script shows the effect, and then
// compares. That something does not happen is checked by pumping on for a fixed time with Settle.
// Take copies returned text and frees the original.
std::string Take(char *text)
{
    std::string copy = text != nullptr ? text : "<null>";
    RyMemoryDeallocate(text);
    return copy;
}

// Keeps its own copy of the URL, so it can be compared after the callback has returned, and the id
// of the thread the callback ran on.
struct Event
{
    RyBrowserNavigationEventType type;
    RyBrowserNavigationState state;
    std::string url;
    std::thread::id thread;
};

// types has one entry for each argument. integer, text and boolean are read from positions 0, 1
// and 2, the shape of a call such as ping(1, 'a', true).
struct Call
{
    std::string name;
    std::vector<RyBrowserValueType> types;
    int32_t integer = 0;
    std::string text;
    bool boolean = false;
};

// context must be the events vector. A null URL is stored as an empty string, since std::string
// cannot be built from null.
void RecordEvent(void *context, RyBrowserRef, RyBrowserNavigationEventType type,
                 RyBrowserNavigationState state, bool, const char *url, const char *)
{
    static_cast<std::vector<Event> *>(context)->push_back(
        {type, state, url != nullptr ? url : "", std::this_thread::get_id()});
}

void RecordCall(void *context, RyBrowserRef, const char *name, RyBrowserListRef arguments)
{
    Call call;
    call.name = name;
    uint32_t size = 0;
    if (RyBrowserListGetSize(arguments, size))
        for (uint32_t i = 0; i < size; i++)
        {
            RyBrowserValueType type = kRyBrowserValueTypeNone;
            static_cast<void>(RyBrowserListGetType(arguments, i, type));
            call.types.push_back(type);
        }
    // The getters never convert, so the three fixed positions are tried without looking at the
    // types first. A missing or different argument just makes the call return false, which is
    // dropped here; the test judges the types vector.
    static_cast<void>(RyBrowserListGetInteger(arguments, 0, call.integer));
    char *text = nullptr;
    if (RyBrowserListGetUTF8String(arguments, 1, text)) call.text = Take(text);
    static_cast<void>(RyBrowserListGetBoolean(arguments, 2, call.boolean));
    static_cast<std::vector<Call> *>(context)->push_back(call);
}

std::string FixtureURL(const char *name)
{
    return std::string("file://") + RY_SOURCE_DIR + "/browser/tests/x11/fixtures/" + name;
}

// Looks at the last event only. A navigation that failed or was unhandled counts as ended too.
// Events of an earlier load satisfy it at once, so a test that waits for a second load must clear
// the vector first.
bool IsComplete(const std::vector<Event> &events)
{
    return !events.empty() && events.back().type == kRyBrowserNavigationEventTypeNavigate &&
           events.back().state != kRyBrowserNavigationStateBegin;
}

// Each test gets its own window, browser and vectors. The handlers hold plain pointers to events
// and calls, so the browser must be released while the fixture still exists, which TearDown does.
class WebKitView : public ::testing::Test
{
  protected:
    Display *display = nullptr;
    Window parent = 0;
    RyBrowserFactoryRef factory = nullptr;
    RyBrowserRef browser = nullptr;
    std::vector<Event> events;
    std::vector<Call> calls;

    void SetUp() override
    {
        ASSERT_FALSE(TestDisplay().empty()) << "no X server: run through ctest";
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 320, 240, 0, 0,
                                     0xffffff);
        XMapWindow(display, parent);
        // Sends the buffered requests and waits, so the window exists on the server before its id
        // is passed on.
        XSync(display, False);
        ASSERT_TRUE(RyBrowserLibraryInitialize());
        // A skip in SetUp keeps the test body from running, but TearDown still runs, with browser
        // left null.
        if (!RyBrowserFactoryGet(nullptr, factory))
            GTEST_SKIP() << "WebKitGTK cannot run here: its libraries or GTK did not start";
        // An X window id is an integer, so it is widened to pointer size to travel as the parent
        // handle.
        ASSERT_TRUE(RyBrowserFactoryCreateBrowser(
            factory, nullptr, reinterpret_cast<void *>(uintptr_t(parent)), browser));
        ASSERT_TRUE(RyBrowserSetNavigationHandler(browser, RecordEvent, &events));
        ASSERT_TRUE(RyBrowserSetJavaScriptHandler(browser, RecordCall, &calls));
        RyBrowserRect rect{0, 0, 320, 240};
        ASSERT_TRUE(RyBrowserSetRect(browser, rect));
    }

    void TearDown() override
    {
        RyBrowserRelease(browser);
        RyBrowserLibraryFinalize();
        // Counted after the release and the finalizing, so a view leaked by any test of this
        // fixture shows up in that test.
        EXPECT_EQ(HostWebKitViewCount(), 0u);
        if (display != nullptr)
        {
            XDestroyWindow(display, parent);
            XCloseDisplay(display);
        }
    }

    // Pumps for the whole time whatever happens. PumpUntil's own limit is one second longer, so
    // the wait ends through the condition and not through the timeout.
    void Settle(double seconds)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        PumpUntil([&] { return std::chrono::steady_clock::now() > end; }, seconds + 1);
    }

    // expect says whether the script should yield an answer. A mismatch is recorded without
    // stopping the test, and a failed script reads as "<failed>", so it cannot be mistaken for an
    // empty answer.
    std::string Evaluate(const char *script, bool expect = true)
    {
        char *result = nullptr;
        bool done = RyBrowserEvaluateJavaScript(browser, script, result);
        EXPECT_EQ(done, expect) << script;
        return done ? Take(result) : "<failed>";
    }

    void LoadFixture(const char *name)
    {
        ASSERT_TRUE(RyBrowserGoToURL(browser, FixtureURL(name).c_str()));
        ASSERT_TRUE(PumpUntil([&] { return IsComplete(events); })) << "the page did not load";
    }
};

TEST_F(WebKitView, AFileURLRaisesItsEventsInOrderOnTheMainThread)
{
    LoadFixture("colours.html");
    // The navigation encloses the document load: it begins first and completes last.
    const std::pair<RyBrowserNavigationEventType, RyBrowserNavigationState> kOrder[] = {
        {kRyBrowserNavigationEventTypeNavigate, kRyBrowserNavigationStateBegin},
        {kRyBrowserNavigationEventTypeDocumentLoad, kRyBrowserNavigationStateBegin},
        {kRyBrowserNavigationEventTypeDocumentLoad, kRyBrowserNavigationStateComplete},
        {kRyBrowserNavigationEventTypeNavigate, kRyBrowserNavigationStateComplete},
    };
    // An assertion, because the loop below uses the same index for kOrder.
    ASSERT_EQ(events.size(), std::size(kOrder));
    for (size_t i = 0; i < events.size(); i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].type, kOrder[i].first);
        EXPECT_EQ(events[i].state, kOrder[i].second);
        EXPECT_EQ(events[i].url, FixtureURL("colours.html"));
        // The handler runs on the thread that pumps the loop, so the vectors need no lock.
        EXPECT_EQ(events[i].thread, std::this_thread::get_id());
    }
    char *url = nullptr;
    ASSERT_TRUE(RyBrowserGetStringProperty(browser, kRyBrowserPropertyUrl, url));
    EXPECT_EQ(Take(url), FixtureURL("colours.html"));
}

TEST_F(WebKitView, ScriptsAnswerAsText)
{
    LoadFixture("colours.html");
    const struct
    {
        const char *script;
        const char *answer;
    } kRows[] = {
        {"6*7", "42"}, {"'a string'", "a string"}, {"''", ""}, {"1 < 2", "true"}, {"0.5", "0.5"},
    };
    for (const auto &row : kRows)
        EXPECT_EQ(Evaluate(row.script), row.answer);
    // Neither undefined nor a thrown error counts as an answer.
    Evaluate("undefined", false);
    Evaluate("throw new Error('no')", false);
}

// The body's style decides the scrollbars, read and written by script requests.
TEST_F(WebKitView, ScrollbarsFollowTheBodyStyle)
{
    LoadFixture("colours.html");
    bool enabled = true;
    ASSERT_TRUE(
        RyBrowserSetBoolProperty(browser, kRyBrowserPropertyVerticalScrollbarEnabled, false));
    ASSERT_TRUE(
        RyBrowserGetBoolProperty(browser, kRyBrowserPropertyVerticalScrollbarEnabled, enabled));
    EXPECT_FALSE(enabled);
    // Changes the style from the page's side, so the next read shows that the property follows the
    // page and not the value last set through the library.
    Evaluate("document.body.style.overflowY = 'scroll'; 0");
    ASSERT_TRUE(
        RyBrowserGetBoolProperty(browser, kRyBrowserPropertyVerticalScrollbarEnabled, enabled));
    EXPECT_TRUE(enabled);
    // Properties the view does not have succeed and leave the value alone.
    int32_t number = 17;
    ASSERT_TRUE(RyBrowserGetIntegerProperty(browser, kRyBrowserPropertyDataDetectorTypes, number));
    EXPECT_EQ(number, 17);
    // Setting the URL property reports success but does not navigate: the address read back is
    // still the fixture's.
    ASSERT_TRUE(RyBrowserSetStringProperty(browser, kRyBrowserPropertyUrl, "about:blank"));
    char *url = nullptr;
    ASSERT_TRUE(RyBrowserGetStringProperty(browser, kRyBrowserPropertyUrl, url));
    EXPECT_EQ(Take(url), FixtureURL("colours.html"));
}

TEST_F(WebKitView, AScriptAnsweringPastTheLimitFailsAndTheNextOneWorks)
{
    LoadFixture("colours.html");
    // The script below spins for 2000 ms, longer than this limit lets it. The limit is set without
    // naming a browser, so it has to be put back before anything else is evaluated.
    RyBrowserTestSetWaitLimit(1);
    Evaluate("var t = Date.now(); while (Date.now() - t < 2000) {} 1", false);
    RyBrowserTestSetWaitLimit(0);
    // The first script would have answered 1, so an answer of 2 shows that a late result is not
    // handed to the next request.
    EXPECT_EQ(Evaluate("1+1"), "2");
}

TEST_F(WebKitView, PageFunctionsReachTheHostWithTheirArguments)
{
    // The names are separated by newlines and set before the load, so that the page that follows
    // has the functions.
    ASSERT_TRUE(
        RyBrowserSetStringProperty(browser, kRyBrowserPropertyJavaScriptHandlers, "ping\nother\n"));
    char *names = nullptr;
    ASSERT_TRUE(RyBrowserGetStringProperty(browser, kRyBrowserPropertyJavaScriptHandlers, names));
    EXPECT_EQ(Take(names), "ping\nother\n");
    LoadFixture("colours.html");
    EXPECT_EQ(Evaluate("typeof ping + ' ' + typeof other"), "function function");
    // Three calls, of which only the first can be carried over: the second passes null, the third
    // an object that contains itself. The closing 0 gives the script an answer whatever ping
    // returns.
    Evaluate("ping(1, 'a', true); ping(null); var c = {}; c.c = c; ping(c); 0");
    ASSERT_TRUE(PumpUntil([&] { return !calls.empty(); }));
    // The wait above ends with the first call, so this gives unwanted further ones time to arrive
    // before they are counted.
    Settle(0.3);
    ASSERT_EQ(calls.size(), 1u) << "a null or a cycle raises nothing";
    EXPECT_EQ(calls[0].name, "ping");
    EXPECT_EQ(calls[0].types, (std::vector<RyBrowserValueType>{kRyBrowserValueTypeInteger,
                                                               kRyBrowserValueTypeUTF8String,
                                                               kRyBrowserValueTypeBoolean}));
    EXPECT_EQ(calls[0].integer, 1);
    EXPECT_EQ(calls[0].text, "a");
    EXPECT_TRUE(calls[0].boolean);
}

TEST_F(WebKitView, HTMLTextRaisesNothingAndHasNoURL)
{
    LoadFixture("colours.html");
    // Drops the fixture page's events, so the check for emptiness at the end covers only the HTML
    // text.
    events.clear();
    ASSERT_TRUE(RyBrowserLoadHTMLText(browser, "<p id='p'>text</p>", nullptr));
    char *url = nullptr;
    ASSERT_TRUE(RyBrowserGetStringProperty(browser, kRyBrowserPropertyUrl, url));
    EXPECT_EQ(Take(url), "");
    // With no event to wait for, the script is asked again and again until the new element exists.
    // It answers 0 or 1 and never undefined, so asking too early is not a failure.
    EXPECT_TRUE(PumpUntil([&] { return Evaluate("document.getElementById('p') ? 1 : 0") == "1"; }));
    Settle(0.3);
    EXPECT_TRUE(events.empty());
}

TEST_F(WebKitView, TheRectangleReadsBackAsSet)
{
    // The rectangle holds edges, not a size: this one is 100 wide and 200 high. Four different
    // values make swapped fields show.
    RyBrowserRect rect{10, 20, 110, 220};
    ASSERT_TRUE(RyBrowserSetRect(browser, rect));
    RyBrowserRect read{};
    ASSERT_TRUE(RyBrowserGetRect(browser, read));
    EXPECT_EQ(read.left, 10);
    EXPECT_EQ(read.top, 20);
    EXPECT_EQ(read.right, 110);
    EXPECT_EQ(read.bottom, 220);
}

TEST_F(WebKitView, AnUnknownSchemeGivesOneUnhandledEvent)
{
    ASSERT_TRUE(RyBrowserGoToURL(browser, "nosuchscheme://nowhere/"));
    ASSERT_TRUE(PumpUntil([&] { return !events.empty(); }));
    Settle(0.5);
    size_t unhandled = 0, failed = 0;
    for (const Event &event : events)
    {
        // A comparison adds 0 or 1. Other events may be in the vector as well; what matters is one
        // unhandled state and no failed one for the same address.
        unhandled += event.state == kRyBrowserNavigationStateUnhandled;
        failed += event.state == kRyBrowserNavigationStateFailed;
    }
    EXPECT_EQ(unhandled, 1u);
    EXPECT_EQ(failed, 0u);
}

// The page is drawn into the parent window: its colours read back from the server.
TEST_F(WebKitView, ThePageIsDrawnIntoTheParentWindow)
{
    LoadFixture("colours.html");
    XImage *image = nullptr;
    // Captures image by reference, so it reads whichever snapshot is current. The mask leaves the
    // 24 colour bits, comparable as 0xRRGGBB.
    auto pixel = [&](int x, int y) { return XGetPixel(image, x, y) & 0xffffff; };
    bool drawn = PumpUntil(
        [&]
        {
            // Each pass replaces the snapshot and frees the one before. The last one outlives the
            // loop for the checks below and is freed at the end of the test.
            if (image != nullptr) XDestroyImage(image);
            image = XGetImage(display, parent, 0, 0, 320, 240, AllPlanes, ZPixmap);
            return image != nullptr && pixel(10, 10) == 0xff0000 && pixel(60, 50) == 0x0000ff;
        },
        10);
    ASSERT_NE(image, nullptr);
    std::vector<uint32_t> pixels;
    if (const char *folder = getenv("RY_SCREENSHOT_DIR"))
    {
        std::string path = std::string(folder) + "/webkit_view_colours";
        std::ofstream out(path + ".ppm", std::ios::binary);
        // A binary PPM: width, height and the largest value, then three bytes a pixel, row by row
        // from the top.
        out << "P6\n320 240\n255\n";
        for (int y = 0; y < 240; y++)
            for (int x = 0; x < 320; x++)
            {
                unsigned long p = pixel(x, y);
                // Each char keeps the low eight bits after the shift, so 0xff0000 is written as FF
                // 00 00.
                char rgb[3] = {char(p >> 16), char(p >> 8), char(p)};
                out.write(rgb, 3);
            }
        // Closed before the conversion starts, or the last buffered rows might not be in the file
        // yet.
        out.close();
        std::string command = "convert '" + path + ".ppm' '" + path + ".png' 2>/dev/null";
        static_cast<void>(system(command.c_str()));
    }
    EXPECT_TRUE(drawn) << "at (10, 10): " << std::hex << pixel(10, 10)
                       << ", at (60, 50): " << pixel(60, 50);
    // Red here and at (10, 10) with blue at (60, 50) shows that the blue patch ends, and that one
    // colour does not simply fill the view.
    EXPECT_EQ(pixel(150, 150), 0xff0000u);
    XDestroyImage(image);
}

TEST_F(WebKitView, ViewsMadeAndReleasedLeaveNoneAlive)
{
    for (int i = 0; i < 10; i++)
    {
        RyBrowserRef other = nullptr;
        ASSERT_TRUE(RyBrowserFactoryCreateBrowser(
            factory, nullptr, reinterpret_cast<void *>(uintptr_t(parent)), other));
        RyBrowserRelease(other);
    }
    // The one view left is the fixture's own.
    EXPECT_EQ(HostWebKitViewCount(), 1u);
    RyBrowserRef none = nullptr;
    // A browser cannot be made without a parent window.
    EXPECT_FALSE(RyBrowserFactoryCreateBrowser(factory, nullptr, nullptr, none));
    RyBrowserFactoryRef again = nullptr;
    // Asking by another name gives the same factory handle, not a second factory.
    ASSERT_TRUE(RyBrowserFactoryGet("cef", again));
    EXPECT_EQ(again, factory);
}

// A link that asks for a new window loads in the same view, and no second view is made.
TEST_F(WebKitView, ANewWindowLinkLoadsInTheSameView)
{
    if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "xdotool is missing";
    LoadFixture("opener.html");
    // The opener's own load already ended, and IsComplete would accept its last event at once.
    events.clear();
    // A real click: WebKit opens new windows only for a user's gesture.
    Settle(0.3);
    // xdotool moves in screen coordinates. The parent window was created at the origin, so they
    // match positions in the view.
    ASSERT_EQ(std::system("xdotool mousemove 50 50 click 1"), 0);
    ASSERT_TRUE(PumpUntil([&] { return IsComplete(events); })) << "the link did not load";
    EXPECT_EQ(events.back().url, FixtureURL("colours.html"));
    EXPECT_EQ(HostWebKitViewCount(), 1u);
}

// Menus are override-redirect windows: the mapped ones on the server.
int MappedMenus(Display *display)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    // Lists only the direct children of the root, which is where override-redirect menu windows
    // are.
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    int menus = 0;
    for (unsigned i = 0; i < count; i++)
    {
        XWindowAttributes attributes;
        // The query can fail for a window that has gone since the list was made. The size test
        // leaves out tiny windows that cannot be a menu.
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.override_redirect && attributes.map_state == IsViewable &&
            attributes.width > 10 && attributes.height > 10)
            menus++;
    }
    // The list belongs to the caller, and is null when there are no children.
    if (children != nullptr) XFree(children);
    return menus;
}

// With the menu off a right click shows nothing; with it on, selected text gets a menu of its
// editing commands.
TEST_F(WebKitView, TheContextMenuFollowsItsProperty)
{
    if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "xdotool is missing";
    LoadFixture("text.html");
    // selectAllChildren returns undefined, which Evaluate would record as a failure, so the script
    // ends in 0.
    Evaluate("getSelection().selectAllChildren(document.getElementById('words')); 0");
    Settle(0.3);
    // The checks compare with this count, so other override-redirect windows already on the server
    // do no harm.
    int before = MappedMenus(display);
    for (bool enabled : {false, true})
    {
        SCOPED_TRACE(enabled);
        ASSERT_TRUE(
            RyBrowserSetBoolProperty(browser, kRyBrowserPropertyEnableContextMenu, enabled));
        ASSERT_EQ(std::system("xdotool mousemove 40 25 click 3"), 0);
        // The menu needs time to appear, and its absence means something only after the same wait.
        Settle(1.0);
        EXPECT_EQ(MappedMenus(display), before + (enabled ? 1 : 0));
        // Closes the menu, so that the next round or the teardown starts without it.
        ASSERT_EQ(std::system("xdotool key Escape"), 0);
        Settle(0.5);
    }
}

// Page values that JSON cannot carry, or that are too deep for the reader, raise nothing; the
// rest arrive whole.
TEST_F(WebKitView, PageArgumentsThatCannotConvertRaiseNothing)
{
    ASSERT_TRUE(RyBrowserSetStringProperty(browser, kRyBrowserPropertyJavaScriptHandlers, "ping"));
    LoadFixture("colours.html");
    // JSON has no form for NaN, undefined or a function, and a thousand nested arrays are too
    // deep. The last ping is the good one: a million characters and a 7, so size alone does not
    // stop a call.
    Evaluate("var deep = []; for (var i = 0; i < 1000; i++) deep = [deep];"
             "ping(deep); ping(NaN); ping(undefined, function () {});"
             "ping('x'.repeat(1000000), 7); 0");
    ASSERT_TRUE(PumpUntil([&] { return !calls.empty(); }));
    Settle(0.3);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].types, (std::vector<RyBrowserValueType>{kRyBrowserValueTypeUTF8String,
                                                               kRyBrowserValueTypeInteger}));
}

// A hundred thousand names register as page functions without trouble.
TEST_F(WebKitView, ManyHandlerNamesRegister)
{
    // Gives f0 to f99999, one to a line; checking the first and the last shows that the list was
    // not cut short.
    std::string names;
    for (int i = 0; i < 100000; i++)
        names += "f" + std::to_string(i) + "\n";
    ASSERT_TRUE(
        RyBrowserSetStringProperty(browser, kRyBrowserPropertyJavaScriptHandlers, names.c_str()));
    LoadFixture("colours.html");
    EXPECT_EQ(Evaluate("typeof f0 + ' ' + typeof f99999"), "function function");
}

// The binding refuses a library that lacks a function, or none at all, before anything starts.
TEST(WebKitBinding, AMissingLibraryOrFunctionFindsNoFactory)
{
    ASSERT_FALSE(TestDisplay().empty()) << "no X server: run through ctest";
    // The first file is an ordinary library without WebKit's functions, so the lookup of a
    // function fails; the second cannot be loaded at all.
    for (const char *file : {"libz.so.1", "libnone-such-webkit.so.0"})
    {
        SCOPED_TRACE(file);
        HostWebKitTestSetLibrary(0, file);
        // Asks twice, so that a failed first attempt cannot leave something half set up that the
        // second would take for a working binding.
        for (int round = 0; round < 2; round++)
        {
            RyBrowserFactoryRef factory = nullptr;
            EXPECT_FALSE(RyBrowserFactoryGet(nullptr, factory));
        }
    }
    // Null takes the replaced name away again. The setting belongs to the process and not to a
    // browser, so it would otherwise reach later tests.
    HostWebKitTestSetLibrary(0, nullptr);
    RyBrowserFactoryRef factory = nullptr;
    if (!RyBrowserFactoryGet("WebKit", factory))
        GTEST_SKIP() << "WebKitGTK cannot run here: its libraries or GTK did not start";
    RyBrowserLibraryFinalize();
}

} // namespace
