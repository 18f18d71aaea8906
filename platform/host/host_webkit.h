// Web views of WebKitGTK, bound by name when the first view is asked for and never linked, so
// that no engine maps WebKit, GTK or JavaScriptCore until a page is shown. Every signal of a
// view arrives on the main thread while GLib's default context is iterated (HostWebKitIterate);
// the events it raises reach the caller's functions inside that iteration, so the caller queues
// them and acts after it returns. Strings handed out come from malloc and go back with free.
#pragma once

#include <cstdint>
#include <vector>

// Binds the libraries, starts GTK (RyGtkStart) and makes the one web context, whose website
// data lives in memory only. True when views can be made; a failure leaves nothing loaded and
// is tried again at the next call.
bool HostWebKitStart(void);
// Destroys the context; the libraries stay loaded for the next start.
void HostWebKitStop(void);
// One pass of GLib's default context, blocking for at most the seconds given.
void HostWebKitIterate(double seconds);
// Dispatches what GLib's default context has ready, without blocking; true when anything was.
bool HostWebKitDispatch(void);

// For a wait that sleeps in a poll of its own while views can be made, so that their signals
// and answers wake it: Begin takes GLib's default context for the sleep, prepares its sources,
// appends the descriptors to watch for reading and gives the milliseconds until the context's
// next timeout (0: a source is ready now; negative: none). False when no views can be made or
// another thread holds the context; the wait then sleeps as it would. After the sleep the wait
// calls End, which dispatches what became ready, gives the context back and answers whether
// anything was dispatched. Main thread only.
bool HostWebKitWaitBegin(std::vector<int> &x_descriptors, int32_t &r_timeout_ms);
bool HostWebKitWaitEnd(void);

#if RY_TEST_BUILD
// For tests: the library file one of the bound names is opened from (0 WebKit, 1 JavaScriptCore,
// 2 GTK, 3 GDK, 4 GObject, 5 GLib, 6 Xlib); null puts back its soname.
void HostWebKitTestSetLibrary(int which, const char *file);
// The prompt of the last credentials dialog shown, empty before the first.
const char *HostWebKitTestLastPrompt(void);
#endif

enum HostWebLoad : uint32_t
{
    kHostWebLoadStarted,
    kHostWebLoadFinished,
    // With the engine's error text; the finished event that follows it is not raised.
    kHostWebLoadFailed,
    // A scheme nothing handles; nothing follows.
    kHostWebLoadUnhandled,
};

// A user's answer to an authentication challenge; both empty when it was cancelled.
struct HostWebCredentials
{
    char *user;
    char *password;
};

struct HostWebViewEvents
{
    void *context;
    // Main-frame loads only: the URL, and for a failure the error text, else null.
    void (*load)(void *context, HostWebLoad load, const char *url, const char *error);
    // A page function of the name was called; its arguments as the text of a JSON array, or
    // null when the page could not write them (a cycle, a value JSON does not know).
    void (*script_call)(void *context, const char *name, const char *arguments);
};

struct HostWebView;

// A view in a pop-up window of GTK whose X window becomes a child of the parent (an X window
// id); null when the view or its window cannot be made.
HostWebView *HostWebViewCreate(uint64_t parent, const HostWebViewEvents &events);
void HostWebViewDestroy(HostWebView *view);
// The X window that holds the view.
uint64_t HostWebViewGetWindow(HostWebView *view);
// In the parent's coordinates.
bool HostWebViewGetRect(HostWebView *view, int32_t &r_x, int32_t &r_y, int32_t &r_width,
                        int32_t &r_height);
bool HostWebViewSetRect(HostWebView *view, int32_t x, int32_t y, int32_t width, int32_t height);

void HostWebViewLoadURL(HostWebView *view, const char *url);
void HostWebViewLoadHTML(HostWebView *view, const char *html, const char *base_url);
void HostWebViewGoBack(HostWebView *view);
void HostWebViewGoForward(HostWebView *view);
void HostWebViewStop(HostWebView *view);
void HostWebViewReload(HostWebView *view);
bool HostWebViewCanGoBack(HostWebView *view);
bool HostWebViewCanGoForward(HostWebView *view);
// The current URL (empty when none), or null when memory is short.
char *HostWebViewCopyURL(HostWebView *view);
// An https page whose certificate had no errors.
bool HostWebViewIsSecure(HostWebView *view);
void HostWebViewSetUserAgent(HostWebView *view, const char *user_agent);
void HostWebViewSetEnabled(HostWebView *view, bool enabled);
bool HostWebViewGetEnabled(HostWebView *view);
void HostWebViewSetContextMenu(HostWebView *view, bool enabled);
// Each name becomes a global function of every page from the next load on.
bool HostWebViewSetScriptNames(HostWebView *view, const char *const *names, uint32_t count);

// A script's answer, shared by the caller and the view until both let go.
struct HostWebScript;
// Starts the script; null when it cannot start.
HostWebScript *HostWebViewEvaluate(HostWebView *view, const char *script);
bool HostWebScriptIsDone(HostWebScript *script);
// Once done: the value as text (a string itself, a whole number in decimal, a boolean "true" or
// "false", other numbers as JavaScript writes them), or false when the script failed or gave
// another kind of value.
bool HostWebScriptGetText(HostWebScript *script, const char *&r_text);
void HostWebScriptRelease(HostWebScript *script);

// The number of views alive.
uint32_t HostWebKitViewCount(void);
