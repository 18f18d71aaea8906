// Key presses typed on an X server (XTest from a second connection) as far as a stack's card:
// through the engine's wait, the key translation and the dispatch root, 10,000 presses a run.
// Beside it, a bare Xlib client with an input context of the built-in method reading the same
// presses with Xutf8LookupString, in the same run. The goal: within twice the bare client's
// time. Needs an X server: `make bench` starts one; without DISPLAY the benchmarks say so and
// skip.
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "foundation/strings/string_compare.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/globals.h"
#include "objects/object/deletion_pool.h"
#include "objects/system/screen_engine.h"
#include "platform/host/host_messages.h"
#include "platform/linux/windows_screen.h"
#include "script/diagnostic_list.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "testing/bench_main.h"

// Xlib's macros last, after every header that might use their words.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{

// Both benchmarks type this many presses per iteration and stop on the same count, so their times
// compare directly. Each press has a release, making 20,000 events.
constexpr int kPresses = 10000;

// Counts the key-downs that reach the top of the message path.
class CountingRoot : public RyObject
{
  public:
    int64_t downs = 0;
    // The stack's owner is this object, so a message that card and stack leave unhandled ends
    // here. The name is compared without regard to case, and the answer is "not handled", so
    // counting a press does not claim it.
    RyExecStatus HandleMessage(RyHandlerKind, RyNameRef message, RyParameter *, RyObject *) override
    {
        if (RyStringIsEqualToCString(RyNameGetString(message), "keyDown", kRyStringOptionCaseless))
            downs++;
        return kRyExecStatusNotHandled;
    }
};

// Sends press and release pairs without waiting for them to arrive; the caller counts arrivals.
// The flush is needed because Xlib may otherwise hold the last requests in its output buffer while
// the caller waits for them.
void TypeKeys(Display *user, KeyCode code)
{
    for (int i = 0; i < kPresses; i++)
    {
        // The last argument is a delay in milliseconds, and CurrentTime is 0, so the events follow
        // each other at once. The release lets the next press count as a new one.
        XTestFakeKeyEvent(user, code, True, CurrentTime);
        XTestFakeKeyEvent(user, code, False, CurrentTime);
    }
    XFlush(user);
}

void BM_EngineKeys(benchmark::State &state)
{
    const char *name = getenv("DISPLAY");
    Display *user = name != nullptr ? XOpenDisplay(name) : nullptr;
    if (user == nullptr)
    {
        state.SkipWithError("no X server");
        return;
    }
    RyBenchRequire(RyDeletionPoolsInitialize());
    RyWindowsScreen screen;
    // Without a display no key could arrive and the counting loop would not end, so an opened
    // screen is not enough.
    RyBenchRequire(screen.Open() && screen.HasDisplay());
    RyScreenContextSet(&screen);
    auto *root = new CountingRoot;
    RyDispatcher = new RyDispatch;
    auto *stack = new RyStack;
    stack->SetOwner(root);
    auto *card = new RyCard;
    card->SetId(stack->NextObjectId());
    stack->AddCard(card);
    RyDispatcher->AppendInternalStack(stack);
    stack->SetRect({50, 50, 200, 100});
    stack->OpenWindow(kRyStackModeTopLevel);
    // The window must exist on the server before the second connection names it, since requests
    // from two connections have no order between them.
    screen.Sync();
    Window window = Window(reinterpret_cast<uintptr_t>(stack->GetWindow()->handle));
    // Up to half a second (50 × 10 ms) for the engine to handle the events of the window's
    // mapping. X refuses the focus to a window that is not viewable.
    for (int pass = 0; pass < 50; pass++)
        screen.Wait(0.01, true, false);
    // XTest keys go to whichever window has the focus. The sync makes sure the server has moved
    // it, and the waits after it let the engine see the change before timing starts.
    XSetInputFocus(user, window, RevertToParent, CurrentTime);
    XSync(user, False);
    for (int pass = 0; pass < 20; pass++)
        screen.Wait(0.005, true, false);
    KeyCode code = XKeysymToKeycode(user, XK_a);
    for (auto _ : state)
    {
        // The count must restart before typing; left at 10,000 from the previous iteration, it
        // would end the loop below at once.
        root->downs = 0;
        TypeKeys(user, code);
        while (root->downs < kPresses)
            screen.Wait(0.001, true, false);
    }
    state.SetItemsProcessed(state.iterations() * kPresses);
    // The window closes while the screen is still open, the stack leaves the dispatcher before it
    // is deleted, and the root outlives the stack it owns.
    stack->CloseWindow();
    RyDispatcher->RemoveInternalStack(stack);
    delete stack;
    delete RyDispatcher;
    RyDispatcher = nullptr;
    screen.Close();
    RyScreenContextSet(nullptr);
    HostMessagesClear();
    delete root;
    RyDeletionPoolsFinalize();
    XCloseDisplay(user);
}
// Wall time is measured because part of the work is done by the X server, whose CPU time is not
// this process's.
BENCHMARK(BM_EngineKeys)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareXlibKeys(benchmark::State &state)
{
    const char *name = getenv("DISPLAY");
    Display *user = name != nullptr ? XOpenDisplay(name) : nullptr;
    Display *display = name != nullptr ? XOpenDisplay(name) : nullptr;
    if (user == nullptr || display == nullptr)
    {
        state.SkipWithError("no X server");
        return;
    }
    // The string setlocale returns may be overwritten by a later call, so it is copied before the
    // locale changes.
    std::string saved = setlocale(LC_CTYPE, nullptr);
    // XOpenIM binds the method to the locale in force when it is called, so UTF-8 is needed just
    // around it and the old locale can return straight after.
    setlocale(LC_CTYPE, "C.UTF-8");
    XSetLocaleModifiers("@im=none");
    XIM method = XOpenIM(display, nullptr, nullptr, nullptr);
    setlocale(LC_CTYPE, saved.c_str());
    Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 50, 50, 200, 100, 0, 0, 0);
    XSelectInput(display, window, KeyPressMask | KeyReleaseMask | FocusChangeMask);
    XMapRaised(display, window);
    XIC context = XCreateIC(method, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                            XNClientWindow, window, XNFocusWindow, window, nullptr);
    XSync(display, False);
    XSetInputFocus(user, window, RevertToParent, CurrentTime);
    XSync(user, False);
    // This sync brings in what the server has already sent, such as the focus change, and the loop
    // throws it away so that timing starts with an empty queue.
    XSync(display, False);
    while (XPending(display) > 0)
    {
        XEvent event;
        XNextEvent(display, &event);
    }
    KeyCode code = XKeysymToKeycode(user, XK_a);
    for (auto _ : state)
    {
        TypeKeys(user, code);
        int downs = 0;
        while (downs < kPresses)
        {
            XEvent event;
            XNextEvent(display, &event);
            // The input method sees each event first and may consume it. Releases are dropped here
            // too, so one press and release pair adds at most one to the count.
            if (XFilterEvent(&event, None) || event.type != KeyPress) continue;
            char text[64];
            KeySym symbol = NoSymbol;
            Status status = 0;
            // A press counts when it yields text: "a" gives one byte. Asking for the text keeps
            // the translation inside the measured work.
            if (Xutf8LookupString(context, &event.xkey, text, sizeof text - 1, &symbol, &status) >
                0)
                downs++;
        }
    }
    state.SetItemsProcessed(state.iterations() * kPresses);
    // The context goes before the method it was created from, and both before their display
    // closes.
    XDestroyIC(context);
    XCloseIM(method);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    XCloseDisplay(user);
}
BENCHMARK(BM_BareXlibKeys)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(
        argc, argv,
        []
        {
            RyScreenInstallEngineHooks();
            RyParseErrors = new RyDiagnosticList;
            RyExecErrors = new RyDiagnosticList;
            RyBenchRequire(RyEngineGlobalsInitialize());
        },
        []
        {
            // Undoes the setup in reverse: the globals are finalized while both diagnostic lists
            // still exist.
            RyEngineGlobalsFinalize();
            delete RyParseErrors;
            delete RyExecErrors;
            RyParseErrors = RyExecErrors = nullptr;
        });
}
