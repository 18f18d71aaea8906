// The exported functions over a view of the test's own: null handles, the adapters' event
// mapping, handlers that go when cleared, and the factory table without a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "browser/browser.h"
#include "browser/browser_object.h"
#include "foundation/values/memory.h"
#include "platform/host/host_webkit.h"

namespace
{

// A view that answers nothing of its own, so that only the library's part is seen.
struct FakeBrowser : RyBrowser
{
    bool GetNativeLayer(void *&) override { return false; }
    bool GetRect(RyBrowserRect &) override { return false; }
    bool SetRect(const RyBrowserRect &) override { return false; }
    // The property getters answer true without writing their out parameter, so a test must not
    // read a value after them.
    bool GetBoolProperty(RyBrowserProperty, bool &) override { return true; }
    bool SetBoolProperty(RyBrowserProperty, bool) override { return true; }
    bool GetStringProperty(RyBrowserProperty, char *&) override { return true; }
    bool SetStringProperty(RyBrowserProperty, const char *) override { return true; }
    bool GetIntegerProperty(RyBrowserProperty, int32_t &) override { return true; }
    bool SetIntegerProperty(RyBrowserProperty, int32_t) override { return true; }
    bool GoBack() override { return true; }
    bool GoForward() override { return true; }
    bool GoToURL(const char *) override { return true; }
    bool LoadHTMLText(const char *, const char *) override { return true; }
    bool StopLoading() override { return true; }
    bool Reload() override { return true; }
    bool EvaluateJavaScript(const char *, char *&) override { return false; }
};

// The texts are kept as std::string copies, so they can be compared after the callback has
// returned, whatever becomes of the pointers it was given.
struct Event
{
    RyBrowserNavigationEventType type;
    RyBrowserNavigationState state;
    std::string url;
    std::string error;
};

// The context is the test's vector, which must outlive the handler. A null error is stored as
// "<null>", so that it differs from an empty message and can be compared as text; url has to be
// non-null, since a std::string is built from it.
void Record(void *context, RyBrowserRef, RyBrowserNavigationEventType type,
            RyBrowserNavigationState state, bool, const char *url, const char *error)
{
    static_cast<std::vector<Event> *>(context)->push_back(
        {type, state, url, error != nullptr ? error : "<null>"});
}

TEST(BrowserApi, TheNavigationAdapterMapsEachEventToItsPair)
{
    FakeBrowser *browser = new FakeBrowser;
    std::vector<Event> events;
    ASSERT_TRUE(RyBrowserSetNavigationHandler(browser, Record, &events));
    // The calls stand in the order of kRows, because the comparison goes by position. Only the two
    // failures carry an error text.
    browser->OnNavigationBegin(false, "u");
    browser->OnNavigationComplete(false, "u");
    browser->OnNavigationFailed(false, "u", "e");
    browser->OnDocumentLoadBegin(false, "u");
    browser->OnDocumentLoadComplete(false, "u");
    browser->OnDocumentLoadFailed(false, "u", "e");
    browser->OnNavigationRequestUnhandled(false, "u");
    struct Row
    {
        RyBrowserNavigationEventType type;
        RyBrowserNavigationState state;
        const char *error;
    };
    // The unhandled request is reported as a navigate event with a state of its own, and a row
    // without an error expects the "<null>" that Record stores.
    const Row kRows[] = {
        {kRyBrowserNavigationEventTypeNavigate, kRyBrowserNavigationStateBegin, "<null>"},
        {kRyBrowserNavigationEventTypeNavigate, kRyBrowserNavigationStateComplete, "<null>"},
        {kRyBrowserNavigationEventTypeNavigate, kRyBrowserNavigationStateFailed, "e"},
        {kRyBrowserNavigationEventTypeDocumentLoad, kRyBrowserNavigationStateBegin, "<null>"},
        {kRyBrowserNavigationEventTypeDocumentLoad, kRyBrowserNavigationStateComplete, "<null>"},
        {kRyBrowserNavigationEventTypeDocumentLoad, kRyBrowserNavigationStateFailed, "e"},
        {kRyBrowserNavigationEventTypeNavigate, kRyBrowserNavigationStateUnhandled, "<null>"},
    };
    // This has to be an ASSERT: the loop indexes kRows by the number of events, and one event too
    // many would read past its end.
    ASSERT_EQ(events.size(), std::size(kRows));
    for (size_t i = 0; i < events.size(); i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].type, kRows[i].type);
        EXPECT_EQ(events[i].state, kRows[i].state);
        EXPECT_EQ(events[i].error, kRows[i].error);
    }
    // The object was made with one reference, so this release destroys it, and it has to come
    // while the events vector still exists.
    RyBrowserRelease(browser);
}

// The browser holds its adapter alone: clearing the handler frees it (LeakSanitizer sees one
// that stays), and no event reaches the old callback.
TEST(BrowserApi, AClearedHandlerIsGone)
{
    FakeBrowser *browser = new FakeBrowser;
    std::vector<Event> events;
    ASSERT_TRUE(RyBrowserSetNavigationHandler(browser, Record, &events));
    // Shows that a handler was there at all; without this, the null expected after clearing would
    // prove nothing.
    ASSERT_NE(browser->GetNavigationHandler(), nullptr);
    // The null callback is what clears the handler, although a context is still passed.
    ASSERT_TRUE(RyBrowserSetNavigationHandler(browser, nullptr, &events));
    EXPECT_EQ(browser->GetNavigationHandler(), nullptr);
    // The event is raised with no handler set, so this also checks that the browser copes with
    // having none.
    browser->OnNavigationBegin(false, "u");
    EXPECT_TRUE(events.empty());
    RyBrowserRelease(browser);
}

TEST(BrowserApi, NullHandlesAnswerFalseOrNothing)
{
    EXPECT_EQ(RyBrowserRetain(nullptr), nullptr);
    RyBrowserRelease(nullptr);
    EXPECT_EQ(RyBrowserNavigationRequestRetain(nullptr), nullptr);
    RyBrowserNavigationRequestRelease(nullptr);
    // The callback is a valid one, so the false can only come from the null browser.
    EXPECT_FALSE(RyBrowserSetNavigationHandler(nullptr, Record, nullptr));
    EXPECT_FALSE(RyBrowserGoToURL(nullptr, "about:blank"));
    char *text = nullptr;
    EXPECT_FALSE(RyBrowserEvaluateJavaScript(nullptr, "1", text));
    RyBrowserRect rect{};
    EXPECT_FALSE(RyBrowserGetRect(nullptr, rect));
    RyBrowserRef browser = nullptr;
    // The null factory ends the call before the display or the parent view is used.
    EXPECT_FALSE(RyBrowserFactoryCreateBrowser(nullptr, nullptr, nullptr, browser));
}

// Every test runs without a display: no id finds a factory, however often it is asked.
TEST(BrowserApi, WithoutADisplayNoIdFindsAFactory)
{
    // With a display set, a factory might start and the expectations below would not hold, so the
    // test stops here.
    ASSERT_EQ(getenv("DISPLAY"), nullptr);
    ASSERT_TRUE(RyBrowserLibraryInitialize());
    // The second round asks again after a failure, which is not remembered in the table. Null, ""
    // and "DEFAULT" accept any row, "cef" matches the alias, "webkit" the name without regard to
    // case, and "none such" no row. The cast gives the braced list one element type, which a bare
    // nullptr would prevent.
    for (int round = 0; round < 2; round++)
        for (const char *id :
             {static_cast<const char *>(nullptr), "", "DEFAULT", "cef", "webkit", "none such"})
        {
            SCOPED_TRACE(id != nullptr ? id : "null");
            RyBrowserFactoryRef factory = nullptr;
            EXPECT_FALSE(RyBrowserFactoryGet(id, factory));
        }
    // Asking for factories must not have made a view along the way.
    EXPECT_EQ(HostWebKitViewCount(), 0u);
    RyBrowserLibraryFinalize();
    // The second call finds no instance in the table and must pass without effect.
    RyBrowserLibraryFinalize();
}

} // namespace

namespace
{

// The binding refuses a library that lacks a function, or none at all, and leaves nothing
// loaded or allocated behind (LeakSanitizer checks this program).
TEST(BrowserBinding, AMissingLibraryOrFunctionFindsNoFactory)
{
    // The first name is zlib, a library that can be loaded but has no WebKit functions; the second
    // is one that should not be found at all.
    for (const char *file : {"libz.so.1", "libnone-such-webkit.so.0"})
    {
        SCOPED_TRACE(file);
        HostWebKitTestSetLibrary(0, file);
        // A second attempt follows the refused one, so anything left half bound by the first would
        // show.
        for (int round = 0; round < 2; round++)
        {
            RyBrowserFactoryRef factory = nullptr;
            // A null id accepts any row, so false means that no row could start; the next line
            // asks the host layer directly.
            EXPECT_FALSE(RyBrowserFactoryGet(nullptr, factory));
            EXPECT_FALSE(HostWebKitStart());
        }
    }
    // Takes the test's file name away again, so that it does not stay set for tests that run
    // afterwards in this program.
    HostWebKitTestSetLibrary(0, nullptr);
}

} // namespace
