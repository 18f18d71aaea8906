// Compiled code's run-loop rows with the engine waiting: an assembled module sets the browser
// library's loop up and tears it down through the browser module, and waits through the engine
// module, while a view in a stack window loads a page. The page's events arrive during the
// engine's wait, a blocking script answers through it, and once the last set-up is torn down
// the events stay queued until compiled code sets the loop up again.
#include <thread>
#include <vector>

#include "foundation/collections/data.h"
#include "foundation/strings/strings.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "platform/linux/tests/browser_x11/browser_engine_fixture.h"
#include "vm/assembler/assembler.h"

namespace
{

const char kModule[] = R"(module test.browserloop
use __builtin__
use com.vantrel.engine
use com.vantrel.extensions.libbrowser
import bool = __builtin__ type bool
import undefined = __builtin__ type undefined
import Setup = com.vantrel.extensions.libbrowser handler EngineBrowserLibrarySetupRunloop
import Teardown = com.vantrel.extensions.libbrowser handler EngineBrowserLibraryTeardownRunloop
import Wait = com.vantrel.engine handler RunloopWait

handler SetUpLoop() returns bool
  invoke Setup, %1
  jumpiffalse %1, refused
  assignconst %2, true
  return %2
refused:
  assignconst %2, false
  return %2
end handler

handler TearDownLoop() returns undefined
  invoke Teardown, %9
  return
end handler

handler WaitOnce() returns bool
  invoke Wait, %1
  jumpiffalse %1, stopped
  assignconst %2, true
  return %2
stopped:
  assignconst %2, false
  return %2
end handler

export SetUpLoop
export TearDownLoop
export WaitOnce
)";

struct Event
{
    RyBrowserNavigationEventType type;
    RyBrowserNavigationState state;
    std::string url;
    std::thread::id thread;
};

void RecordEvent(void *context, RyBrowserRef, RyBrowserNavigationEventType type,
                 RyBrowserNavigationState state, bool, const char *url, const char *)
{
    static_cast<std::vector<Event> *>(context)->push_back(
        {type, state, url != nullptr ? url : "", std::this_thread::get_id()});
}

bool IsComplete(const std::vector<Event> &events)
{
    return !events.empty() && events.back().type == kRyBrowserNavigationEventTypeNavigate &&
           events.back().state == kRyBrowserNavigationStateComplete;
}

class RunloopRowsTest : public BrowserEngineTest
{
  protected:
    RyScriptModuleRef module = nullptr;
    RyScriptInstanceRef instance = nullptr;
    RyBrowserRef browser = nullptr;
    std::vector<Event> events;

    void SetUp() override
    {
        BrowserEngineTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(RyAssembleModule(kModule, "browserloop.vma", image, error)) << error;
        RyOwned<RyData> data;
        ASSERT_TRUE(RyDataCreateWithBytes(image.data(), uint32_t(image.size()), data.out()));
        ASSERT_TRUE(RyScriptCreateModuleFromData(data, module));
        ASSERT_TRUE(RyScriptEnsureModuleIsUsable(module));
        ASSERT_TRUE(RyScriptCreateInstanceOfModule(module, instance));
    }
    void TearDown() override
    {
        if (browser != nullptr) RyBrowserRelease(browser);
        if (instance != nullptr) RyScriptReleaseInstance(instance);
        if (module != nullptr) RyScriptReleaseModule(module);
        BrowserEngineTest::TearDown();
    }
    // The handler's answer: true, false, or null for undefined; false when the call failed.
    bool Call(const char *handler, RyOwned<RyValue> &r_answer)
    {
        RyOwned<RyName> name;
        if (!RyNameCreate(RySTR(handler), name.out())) return false;
        RyValueRef answer = nullptr;
        bool ok = RyScriptCallHandlerOfInstance(instance, name, nullptr, 0, &answer);
        r_answer.reset(answer);
        return ok;
    }
    bool CallAnswering(const char *handler)
    {
        RyOwned<RyValue> answer;
        return Call(handler, answer) && answer.get() == kRyTrue;
    }
    // Compiled code's passes of the engine's wait (a minute each unless something wakes it)
    // until the page's load has completed; false when it has not within the seconds.
    bool WaitThroughCompiledCode(double seconds)
    {
        SteadyClock::time_point start = SteadyClock::now();
        while (!IsComplete(events) && SecondsSince(start) < seconds)
            if (!CallAnswering("WaitOnce")) return false;
        return IsComplete(events) && SecondsSince(start) < seconds;
    }
};

TEST_F(RunloopRowsTest, APageEventArrivesDuringTheEnginesWaitWhileTheLoopIsSetUp)
{
    Window window = OpenStack(kRyStackModeTopLevel, {100, 100, 320, 240});
    ASSERT_TRUE(WaitUntilViewable(window));
    // Two set-ups and one tear-down keep the loop set up.
    ASSERT_TRUE(CallAnswering("SetUpLoop"));
    ASSERT_TRUE(CallAnswering("SetUpLoop"));
    RyOwned<RyValue> answer;
    ASSERT_TRUE(Call("TearDownLoop", answer));

    ASSERT_TRUE(RyBrowserFactoryCreateBrowser(
        factory, nullptr, reinterpret_cast<void *>(uintptr_t(window)), browser));
    ASSERT_TRUE(RyBrowserSetNavigationHandler(browser, RecordEvent, &events));
    ASSERT_TRUE(RyBrowserSetRect(browser, RyBrowserRect{0, 0, 320, 240}));
    std::string url = FixtureURL("colours.html");
    ASSERT_TRUE(RyBrowserGoToURL(browser, url.c_str()));
    // Only GLib's descriptors bring the page's signals into the engine's wait.
    ASSERT_TRUE(WaitThroughCompiledCode(30)) << events.size() << " events";
    struct Expected
    {
        RyBrowserNavigationEventType type;
        RyBrowserNavigationState state;
    } expected[] = {
        {kRyBrowserNavigationEventTypeNavigate, kRyBrowserNavigationStateBegin},
        {kRyBrowserNavigationEventTypeDocumentLoad, kRyBrowserNavigationStateBegin},
        {kRyBrowserNavigationEventTypeDocumentLoad, kRyBrowserNavigationStateComplete},
        {kRyBrowserNavigationEventTypeNavigate, kRyBrowserNavigationStateComplete},
    };
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].type, expected[i].type);
        EXPECT_EQ(events[i].state, expected[i].state);
        EXPECT_EQ(events[i].url, url);
        EXPECT_EQ(events[i].thread, std::this_thread::get_id());
    }

    // A blocking script waits through the engine's wait, which its answer wakes.
    SteadyClock::time_point start = SteadyClock::now();
    char *result = nullptr;
    ASSERT_TRUE(RyBrowserEvaluateJavaScript(browser, "6*7", result));
    EXPECT_STREQ(result, "42");
    RyMemoryDeallocate(result);
    EXPECT_LT(SecondsSince(start), 20.0);

    // The last tear-down removes the loop: the next load's events are queued, not delivered,
    // however long the engine waits (its blocking scripts still answer through it), and all
    // arrive in the first pass once compiled code sets the loop up again, which they end.
    ASSERT_TRUE(Call("TearDownLoop", answer));
    events.clear();
    std::string next = FixtureURL("text.html");
    ASSERT_TRUE(RyBrowserGoToURL(browser, next.c_str()));
    auto loaded = [&]
    {
        char *state = nullptr;
        if (!RyBrowserEvaluateJavaScript(
                browser, "document.readyState + ' ' + document.location.href", state))
            return false;
        bool done = std::string(state) == "complete " + next;
        RyMemoryDeallocate(state);
        return done;
    };
    bool done = false;
    for (int i = 0; i < 200 && !(done = loaded()); i++)
        static_cast<void>(screen.Wait(0.05, true, false));
    ASSERT_TRUE(done);
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(CallAnswering("SetUpLoop"));
    start = SteadyClock::now();
    ASSERT_TRUE(CallAnswering("WaitOnce"));
    EXPECT_LT(SecondsSince(start), 5.0);
    ASSERT_EQ(events.size(), std::size(expected));
    EXPECT_EQ(events.front().state, kRyBrowserNavigationStateBegin);
    EXPECT_TRUE(IsComplete(events));
    EXPECT_EQ(events.back().url, next);
    ASSERT_TRUE(Call("TearDownLoop", answer));
}

} // namespace
