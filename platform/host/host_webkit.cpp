// WebKitGTK bound by name. The headers give the types and signatures only (each entry of the
// table takes the type of the function it names), and every call goes through the table, so the
// engine links none of the libraries and a machine without them only loses its web views. The
// libraries are opened by soname from the system's folders, never from a relative one.
#include "platform/host/host_webkit.h"

#include <X11/Xlib.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <poll.h>
#include <string>
#include <vector>
#include <webkit2/webkit2.h>

#include "platform/host/host_gtk.h"
#include "platform/host/host_library.h"

namespace
{

// The values index kSonames, s_libraries and s_files alike, so a new library needs its place here
// and its soname at the same position; kLibraryCount sizes all three arrays.
enum Library
{
    kWebKit,
    kJavaScriptCore,
    kGtk,
    kGdk,
    kGObject,
    kGLib,
    kXlib,
    kLibraryCount,
};

// In the order of the enum above: the position alone ties a soname to its library.
const char *const kSonames[kLibraryCount] = {
    "libwebkit2gtk-4.1.so.0",
    "libjavascriptcoregtk-4.1.so.0",
    "libgtk-3.so.0",
    "libgdk-3.so.0",
    "libgobject-2.0.so.0",
    "libglib-2.0.so.0",
    "libX11.so.6",
};

// The one script message channel of every view: a page function posts its name, a line feed
// and its arguments, so that any number of names costs one channel.
constexpr const char *kChannel = "vantrelHandlerCall";

// gdk_x11_* are declared by GDK's X11 header, which would bring Xlib's macros into GTK's; their
// types are written out instead.
using GdkX11WindowGetXid = unsigned long (*)(GdkWindow *);
using GdkX11DisplayGetXdisplay = Display *(*)(GdkDisplay *);
using GdkX11WindowForeignNew = GdkWindow *(*)(GdkDisplay *, unsigned long);

// The list is expanded twice, into the fields of Functions and into the lookups of Bind, so one
// line here both declares and binds a function. Its order is the order of lookup: the WebKit
// entries come first, so libwebkit2gtk is the first library opened.
#define RY_WEBKIT_FUNCTIONS(X)                                                                     \
    X(kWebKit, webkit_web_context_new_ephemeral)                                                   \
    X(kWebKit, webkit_web_view_new_with_context)                                                   \
    X(kWebKit, webkit_web_view_get_user_content_manager)                                           \
    X(kWebKit, webkit_web_view_load_uri)                                                           \
    X(kWebKit, webkit_web_view_load_html)                                                          \
    X(kWebKit, webkit_web_view_get_uri)                                                            \
    X(kWebKit, webkit_web_view_go_back)                                                            \
    X(kWebKit, webkit_web_view_go_forward)                                                         \
    X(kWebKit, webkit_web_view_stop_loading)                                                       \
    X(kWebKit, webkit_web_view_reload)                                                             \
    X(kWebKit, webkit_web_view_can_go_back)                                                        \
    X(kWebKit, webkit_web_view_can_go_forward)                                                     \
    X(kWebKit, webkit_web_view_get_tls_info)                                                       \
    X(kWebKit, webkit_web_view_get_settings)                                                       \
    X(kWebKit, webkit_web_view_evaluate_javascript)                                                \
    X(kWebKit, webkit_web_view_evaluate_javascript_finish)                                         \
    X(kWebKit, webkit_settings_set_user_agent)                                                     \
    X(kWebKit, webkit_user_content_manager_register_script_message_handler)                        \
    X(kWebKit, webkit_user_content_manager_add_script)                                             \
    X(kWebKit, webkit_user_content_manager_remove_all_scripts)                                     \
    X(kWebKit, webkit_user_script_new)                                                             \
    X(kWebKit, webkit_user_script_unref)                                                           \
    X(kWebKit, webkit_javascript_result_get_js_value)                                              \
    X(kWebKit, webkit_navigation_action_get_request)                                               \
    X(kWebKit, webkit_uri_request_get_uri)                                                         \
    X(kWebKit, webkit_context_menu_get_items)                                                      \
    X(kWebKit, webkit_context_menu_remove)                                                         \
    X(kWebKit, webkit_context_menu_item_get_stock_action)                                          \
    X(kWebKit, webkit_network_error_quark)                                                         \
    X(kWebKit, webkit_authentication_request_get_host)                                             \
    X(kWebKit, webkit_authentication_request_get_port)                                             \
    X(kWebKit, webkit_authentication_request_get_realm)                                            \
    X(kWebKit, webkit_authentication_request_get_scheme)                                           \
    X(kWebKit, webkit_authentication_request_get_security_origin)                                  \
    X(kWebKit, webkit_authentication_request_authenticate)                                         \
    X(kWebKit, webkit_authentication_request_cancel)                                               \
    X(kWebKit, webkit_security_origin_get_protocol)                                                \
    X(kWebKit, webkit_security_origin_unref)                                                       \
    X(kWebKit, webkit_credential_new)                                                              \
    X(kWebKit, webkit_credential_free)                                                             \
    X(kWebKit, webkit_policy_error_quark)                                                          \
    X(kJavaScriptCore, jsc_value_is_string)                                                        \
    X(kJavaScriptCore, jsc_value_is_number)                                                        \
    X(kJavaScriptCore, jsc_value_is_boolean)                                                       \
    X(kJavaScriptCore, jsc_value_to_string)                                                        \
    X(kJavaScriptCore, jsc_value_to_double)                                                        \
    X(kJavaScriptCore, jsc_value_to_boolean)                                                       \
    X(kGtk, gtk_window_new)                                                                        \
    X(kGtk, gtk_window_resize)                                                                     \
    X(kGtk, gtk_container_add)                                                                     \
    X(kGtk, gtk_widget_show_all)                                                                   \
    X(kGtk, gtk_widget_realize)                                                                    \
    X(kGtk, gtk_widget_get_window)                                                                 \
    X(kGtk, gtk_widget_destroy)                                                                    \
    X(kGtk, gtk_widget_set_sensitive)                                                              \
    X(kGtk, gtk_widget_get_sensitive)                                                              \
    X(kGtk, gtk_drag_dest_unset)                                                                   \
    X(kGtk, gtk_dialog_new)                                                                        \
    X(kGtk, gtk_dialog_add_button)                                                                 \
    X(kGtk, gtk_dialog_get_content_area)                                                           \
    X(kGtk, gtk_dialog_set_default_response)                                                       \
    X(kGtk, gtk_window_set_title)                                                                  \
    X(kGtk, gtk_window_set_position)                                                               \
    X(kGtk, gtk_label_new)                                                                         \
    X(kGtk, gtk_entry_new)                                                                         \
    X(kGtk, gtk_entry_get_text)                                                                    \
    X(kGtk, gtk_entry_set_visibility)                                                              \
    X(kGtk, gtk_entry_set_activates_default)                                                       \
    X(kGtk, gtk_box_pack_start)                                                                    \
    X(kGdk, gdk_window_move_resize)                                                                \
    X(kGdk, gdk_display_get_default)                                                               \
    X(kGdk, gdk_window_set_transient_for)                                                          \
    X(kGObject, g_signal_connect_data)                                                             \
    X(kGObject, g_object_unref)                                                                    \
    X(kGObject, g_object_ref)                                                                      \
    X(kGLib, g_main_context_iteration)                                                             \
    X(kGLib, g_main_context_default)                                                               \
    X(kGLib, g_main_context_acquire)                                                               \
    X(kGLib, g_main_context_release)                                                               \
    X(kGLib, g_main_context_prepare)                                                               \
    X(kGLib, g_main_context_query)                                                                 \
    X(kGLib, g_main_context_check)                                                                 \
    X(kGLib, g_main_context_dispatch)                                                              \
    X(kGLib, g_timeout_add)                                                                        \
    X(kGLib, g_source_remove)                                                                      \
    X(kGLib, g_free)                                                                               \
    X(kGLib, g_error_free)                                                                         \
    X(kXlib, XReparentWindow)                                                                      \
    X(kXlib, XGetGeometry)                                                                         \
    X(kXlib, XSync)

struct Functions
{
// decltype does not evaluate its operand, so naming the function here takes its type without
// leaving a symbol for the linker to resolve.
#define RY_WEBKIT_ENTRY(library, name) decltype(&::name) name;
    RY_WEBKIT_FUNCTIONS(RY_WEBKIT_ENTRY)
#undef RY_WEBKIT_ENTRY
    GdkX11WindowGetXid gdk_x11_window_get_xid;
    GdkX11DisplayGetXdisplay gdk_x11_display_get_xdisplay;
    GdkX11WindowForeignNew gdk_x11_window_foreign_new_for_display;
};

// Filled by Bind and complete once s_bound is true. The functions that take a view make no check
// of their own: a view exists only after HostWebKitStart has bound the table.
Functions s_fn;
// Handles of the opened libraries, null until LibraryOf opens one and null again after
// CloseLibraries.
void *s_libraries[kLibraryCount] = {};
// File names a test puts in place of the sonames; null means the soname is used.
const char *s_files[kLibraryCount] = {};
// Set as the last step of a Bind that found everything, and never cleared, so the table stays
// usable after HostWebKitStop.
bool s_bound = false;
// The ephemeral context all views are created in. Non-null is also what marks the host as started.
WebKitWebContext *s_context = nullptr;
std::string s_last_prompt;
// Live views: raised at the end of a successful HostWebViewCreate, lowered in HostWebViewDestroy.
std::atomic<uint32_t> s_views{0};

void CloseLibraries()
{
    // Taken by reference, so that the slot itself is set to null and a later Bind opens the
    // library afresh instead of using a closed handle.
    for (void *&library : s_libraries)
        if (library != nullptr)
        {
            HostLibraryClose(library);
            library = nullptr;
        }
}

// A library is opened when the first of its functions is looked up, so that a WebKit that lacks
// a function fails before the libraries it would bring along are loaded.
void *LibraryOf(int library)
{
    // A failed open leaves the slot null, so the next lookup in that library tries again.
    if (s_libraries[library] == nullptr)
        s_libraries[library] =
            HostLibraryOpen(s_files[library] != nullptr ? s_files[library] : kSonames[library]);
    return s_libraries[library];
}

// Null stands for a missing library and a missing function alike; Bind gives up on either.
void *Lookup(int library, const char *name)
{
    void *handle = LibraryOf(library);
    return handle != nullptr ? HostLibraryLookup(handle, name) : nullptr;
}

// Every function is required: the first one missing closes what was opened.
bool Bind()
{
    // A failed bind leaves s_bound false, so the next HostWebKitStart repeats the whole search
    // from the first entry.
    if (s_bound) return true;
#define RY_WEBKIT_LOOKUP(library, name)                                                            \
    s_fn.name = reinterpret_cast<decltype(&::name)>(Lookup(library, #name));                       \
    if (s_fn.name == nullptr)                                                                      \
    {                                                                                              \
        CloseLibraries();                                                                          \
        return false;                                                                              \
    }
    // The expansion holds a return: at the first missing function Bind ends here with the
    // libraries closed and s_bound still false.
    RY_WEBKIT_FUNCTIONS(RY_WEBKIT_LOOKUP)
#undef RY_WEBKIT_LOOKUP
    s_fn.gdk_x11_window_get_xid =
        reinterpret_cast<GdkX11WindowGetXid>(Lookup(kGdk, "gdk_x11_window_get_xid"));
    s_fn.gdk_x11_display_get_xdisplay =
        reinterpret_cast<GdkX11DisplayGetXdisplay>(Lookup(kGdk, "gdk_x11_display_get_xdisplay"));
    s_fn.gdk_x11_window_foreign_new_for_display = reinterpret_cast<GdkX11WindowForeignNew>(
        Lookup(kGdk, "gdk_x11_window_foreign_new_for_display"));
    // These three are outside the list because their types are written by hand, so they need the
    // check the macro makes for the others.
    if (s_fn.gdk_x11_window_get_xid == nullptr || s_fn.gdk_x11_display_get_xdisplay == nullptr ||
        s_fn.gdk_x11_window_foreign_new_for_display == nullptr)
    {
        CloseLibraries();
        return false;
    }
    s_bound = true;
    return true;
}

// Stands in for g_signal_connect, which is a macro over g_signal_connect_data and would call the
// linked function. No destroy notifier is given, so the data must outlive the instance's signals.
gulong Connect(gpointer instance, const char *signal, GCallback callback, gpointer data)
{
    return s_fn.g_signal_connect_data(instance, signal, callback, data, nullptr, GConnectFlags(0));
}

// GObject's cast macros check the type through a GLib call, which would link the library.
template <typename T> T *As(void *object)
{
    // Nothing is checked here: the caller must know that the object really is a T.
    return static_cast<T *>(object);
}

// The copy comes from malloc, so it is released with free. Null text gives an empty string; a null
// answer means that memory ran out.
char *Duplicate(const char *text)
{
    return strdup(text != nullptr ? text : "");
}

} // namespace

#if RY_TEST_BUILD
// The index is a value of Library; one out of range is ignored, and so is any call after the bind.
// The pointer is kept, not the text, so the string must last until the library is opened. Null
// brings the soname back.
void HostWebKitTestSetLibrary(int which, const char *file)
{
    if (which >= 0 && which < kLibraryCount && !s_bound) s_files[which] = file;
}

// The pointer goes stale when the next challenge writes a new prompt.
const char *HostWebKitTestLastPrompt(void)
{
    return s_last_prompt.c_str();
}
#endif

// The order matters: GTK is started only once every function is known to exist, and the context is
// made only once GTK runs. When a later step fails the bind is kept, and a repeated call goes on
// from there.
bool HostWebKitStart(void)
{
    if (s_context != nullptr) return true;
    if (!Bind()) return false;
    if (!RyGtkStart()) return false;
    s_context = s_fn.webkit_web_context_new_ephemeral();
    return s_context != nullptr;
}

// Gives up the context but not the libraries, so a later start makes a new context without looking
// anything up. Until then HostWebViewCreate answers null.
void HostWebKitStop(void)
{
    if (s_context == nullptr) return;
    s_fn.g_object_unref(s_context);
    s_context = nullptr;
}

namespace
{

// Removing itself here means the source is already gone when the flag is set, which is why
// HostWebKitIterate removes it only while the flag is unset.
gboolean EndIteration(gpointer flag)
{
    *static_cast<bool *>(flag) = true;
    return G_SOURCE_REMOVE;
}

} // namespace

// Runs one blocking pass of the default context. Any source that becomes ready ends it, so it may
// return long before the time is up; a caller waiting for something must check and call again.
void HostWebKitIterate(double seconds)
{
    if (!s_bound) return;
    // A timeout wakes the blocking pass, so that a wait with a limit ends near it.
    bool fired = false;
    // Held between 1 ms and a minute: 0.0002 s gives 0.2 and becomes 1, 0.25 s gives 250, 100 s
    // becomes 60000. A NaN becomes 1, since fmax answers its other argument.
    double milliseconds = std::fmin(std::fmax(seconds * 1000.0, 1.0), 60000.0);
    guint timeout = s_fn.g_timeout_add(guint(milliseconds), EndIteration, &fired);
    s_fn.g_main_context_iteration(nullptr, TRUE);
    // The source points at a local variable, so it must not outlive this call: a later firing
    // would write into a stack frame that is gone.
    if (!fired) s_fn.g_source_remove(timeout);
}

// Handles what is ready now without sleeping, and answers whether at least one pass dispatched
// something.
bool HostWebKitDispatch(void)
{
    if (!s_bound) return false;
    // Bounded, so that a source that is always ready cannot hold the engine's loop.
    int pass = 0;
    // The limit is tested first, so after 64 passes no further source is dispatched; the rest
    // waits for the next call.
    while (pass < 64 && s_fn.g_main_context_iteration(nullptr, FALSE))
        pass++;
    return pass > 0;
}

namespace
{

// GLib's default context while a wait sleeps on its descriptors: taken, its sources prepared.
struct WaitState
{
    // True from a successful HostWebKitWaitBegin to the matching HostWebKitWaitEnd; meanwhile the
    // context is owned by the waiting thread.
    bool taken = false;
    // The priority found by prepare. Query and check must be given the same one, or they would
    // look at different sources.
    gint priority = 0;
    // What GLib wants polled, kept from begin to end because check expects the same entries back
    // with their results filled in.
    std::vector<GPollFD> descriptors;
};
WaitState s_wait;

// Descriptors that want writing or urgent data cannot be watched by a wait that only reads:
// they are looked at again after at most this long.
constexpr int32_t kWriteStepMilliseconds = 10;

} // namespace

// The first half of a GLib main loop pass: acquire, prepare and query happen here, while poll,
// check, dispatch and release follow in HostWebKitWaitEnd. The caller sleeps in between on the
// descriptors, which are appended to its list, for at most the timeout, where -1 means no limit.
// After true, the same thread must call HostWebKitWaitEnd, or the context stays taken; after false
// nothing was taken and the outputs are untouched.
bool HostWebKitWaitBegin(std::vector<int> &x_descriptors, int32_t &r_timeout_ms)
{
    if (s_context == nullptr || s_wait.taken) return false;
    GMainContext *context = s_fn.g_main_context_default();
    // Another thread iterating the context serves it itself.
    if (!s_fn.g_main_context_acquire(context)) return false;
    gint priority = 0;
    // The answer, whether a source is ready already, can be dropped: query then reports a timeout
    // of 0 and the caller does not sleep.
    static_cast<void>(s_fn.g_main_context_prepare(context, &priority));
    gint timeout = -1;
    try
    {
        // Gives the first query some room. A list left larger by an earlier wait is kept as it is.
        if (s_wait.descriptors.size() < 8) s_wait.descriptors.resize(8);
        gint count = 0;
        for (;;)
        {
            // Query answers how many entries it needs, which may be more than it was given: with
            // room for 8 and 11 needed, the list grows to 11 and the query is repeated.
            count =
                s_fn.g_main_context_query(context, priority, &timeout, s_wait.descriptors.data(),
                                          gint(s_wait.descriptors.size()));
            if (size_t(count) <= s_wait.descriptors.size()) break;
            s_wait.descriptors.resize(size_t(count));
        }
        // Cuts off the unused tail, so that the loop below and HostWebKitWaitEnd see only entries
        // GLib filled in.
        s_wait.descriptors.resize(size_t(count));
        for (const GPollFD &entry : s_wait.descriptors)
        {
            // An entry that wants reading as well as writing goes both ways: it joins the list and
            // also shortens the timeout.
            if ((entry.events & G_IO_IN) != 0) x_descriptors.push_back(entry.fd);
            // An unlimited wait (-1) becomes 10 ms and one of 500 becomes 10, while one of 3 stays
            // 3. The negative case is apart because min would keep the -1.
            if ((entry.events & (G_IO_OUT | G_IO_PRI)) != 0)
                timeout = timeout < 0 ? kWriteStepMilliseconds
                                      : std::min<gint>(timeout, kWriteStepMilliseconds);
        }
    }
    catch (const std::bad_alloc &)
    {
        // Without room for the descriptors the wait looks again soon instead.
        s_wait.descriptors.clear();
        timeout = kWriteStepMilliseconds;
    }
    // Recorded even when the list could not be built, since the context was acquired all the same
    // and HostWebKitWaitEnd has to release it.
    s_wait.taken = true;
    s_wait.priority = priority;
    r_timeout_ms = timeout;
    return true;
}

// The second half of the pass that HostWebKitWaitBegin opened. Answers whether a source was ready,
// in which case its callbacks have run before the return; without an open wait it answers false
// and does nothing.
bool HostWebKitWaitEnd(void)
{
    if (!s_wait.taken) return false;
    // Cleared before the dispatch below, so callbacks running there find no wait in progress.
    s_wait.taken = false;
    GMainContext *context = s_fn.g_main_context_default();
    std::vector<pollfd> entries;
    try
    {
        for (const GPollFD &entry : s_wait.descriptors)
            entries.push_back({entry.fd, short(entry.events), 0});
    }
    catch (const std::bad_alloc &)
    {
        // An empty list differs in size from the stored one, so the poll is skipped; sources that
        // depend on time alone are still found by the check.
        entries.clear();
    }
    // What became ready while the wait slept, looked at without sleeping.
    if (entries.size() == s_wait.descriptors.size() && !entries.empty())
    {
        int result;
        // Polled again here because the caller's own wait reports nothing about these entries, and
        // those that want writing were never in its list.
        do
            result = poll(entries.data(), nfds_t(entries.size()), 0);
        while (result < 0 && errno == EINTR);
        // Every entry is written, so that a poll which failed or found nothing leaves no old
        // result for the check to act on.
        for (size_t i = 0; i < entries.size(); i++)
            s_wait.descriptors[i].revents = result > 0 ? gushort(entries[i].revents) : 0;
    }
    // Needed also when the poll found nothing: the check is what discovers that a timeout has come
    // due.
    bool ready = s_fn.g_main_context_check(context, s_wait.priority, s_wait.descriptors.data(),
                                           gint(s_wait.descriptors.size())) != FALSE;
    // Dispatch needs the context still owned by this thread, so the release comes after it.
    if (ready) s_fn.g_main_context_dispatch(context);
    s_fn.g_main_context_release(context);
    return ready;
}

uint32_t HostWebKitViewCount(void)
{
    return s_views.load();
}

// The answer of one evaluation, shared by the caller and the pending callback. ScriptFinished
// writes success and text and then raises done; a reader looks at them only after seeing done.
struct HostWebScript
{
    // Starts at two: one reference for the caller of HostWebViewEvaluate, one for ScriptFinished.
    // Either may be the last to let go.
    std::atomic<uint32_t> references{2};
    std::atomic<bool> done{false};
    // Stays false when the script failed or its value has no text form here, which done alone does
    // not tell.
    bool success = false;
    std::string text;
};

void HostWebScriptRelease(HostWebScript *script)
{
    // fetch_sub answers the count before the subtraction: the first release sees 2 and leaves the
    // object, the second sees 1 and deletes it. Null is allowed.
    if (script != nullptr && script->references.fetch_sub(1) == 1) delete script;
}

bool HostWebScriptIsDone(HostWebScript *script)
{
    // Pairs with the release store in ScriptFinished: whoever reads true here also sees the
    // finished text.
    return script->done.load(std::memory_order_acquire);
}

// False while the script still runs, and also after it ended without a usable value;
// HostWebScriptIsDone tells the two apart. The text belongs to the script and goes with its last
// reference.
bool HostWebScriptGetText(HostWebScript *script, const char *&r_text)
{
    if (!HostWebScriptIsDone(script) || !script->success) return false;
    r_text = script->text.c_str();
    return true;
}

// One embedded view. Its address is the data of the signal handlers, so it must neither move nor
// be freed while the widgets live.
struct HostWebView
{
    HostWebViewEvents events;
    // A GTK popup window placed inside the engine's window. It holds the web widget, so destroying
    // it ends both.
    GtkWidget *window = nullptr;
    WebKitWebView *web = nullptr;
    // Belongs to the web widget, so it is not released separately.
    WebKitUserContentManager *content = nullptr;
    Display *display = nullptr;
    // The X window of the popup, the handle for reading its geometry and what HostWebViewGetWindow
    // answers.
    Window xid = 0;
    bool context_menu = true;
    // A load whose failure was raised raises nothing at its end.
    bool failed = false;
    // The engine's window, remembered so that the credentials dialog can be tied to it.
    Window parent = 0;
    // The credentials dialog open for a challenge, with the challenge and the two entries.
    GtkWidget *dialog = nullptr;
    // Held by a reference of our own while the dialog is open. Null means that there is nothing to
    // answer.
    WebKitAuthenticationRequest *challenge = nullptr;
    GtkWidget *user = nullptr;
    GtkWidget *password = nullptr;
};

namespace
{

// Passes on the start and the end of a load and drops the stages between. A failing load runs
// started, load-failed, finished: the start clears the failed flag, LoadFailed sets it, and the
// end is then swallowed, so the engine does not hear of a finish after a failure.
void LoadChanged(WebKitWebView *, WebKitLoadEvent event, gpointer data)
{
    HostWebView *view = static_cast<HostWebView *>(data);
    if (event != WEBKIT_LOAD_STARTED && event != WEBKIT_LOAD_FINISHED) return;
    if (event == WEBKIT_LOAD_STARTED) view->failed = false;
    if (event == WEBKIT_LOAD_FINISHED && view->failed) return;
    // The address may be null and belongs to WebKit, so the receiver has to copy what it wants to
    // keep.
    view->events.load(view->events.context,
                      event == WEBKIT_LOAD_STARTED ? kHostWebLoadStarted : kHostWebLoadFinished,
                      s_fn.webkit_web_view_get_uri(view->web), nullptr);
}

// Sorts a failure into one to ignore, an address WebKit cannot show, and a real error. TRUE in
// each case says that the signal is handled, which keeps WebKit from putting up its own error
// page.
gboolean LoadFailed(WebKitWebView *, WebKitLoadEvent, gchar *url, GError *error, gpointer data)
{
    HostWebView *view = static_cast<HostWebView *>(data);
    // Set before the sorting, so that an ignored failure also silences the finished event that
    // follows it.
    view->failed = true;
    // An error code means something only within its domain, since the same number can stand for
    // another error elsewhere; hence both are compared below.
    bool network = error->domain == s_fn.webkit_network_error_quark();
    bool policy = error->domain == s_fn.webkit_policy_error_quark();
    // A load given up for another one is no failure of the page.
    if ((network && error->code == WEBKIT_NETWORK_ERROR_CANCELLED) ||
        (policy && error->code == WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
        return TRUE;
    // An unknown scheme or an address that cannot be displayed is reported apart from errors, with
    // no message, so that the receiver can deal with the address itself.
    if ((network && error->code == WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL) ||
        (policy && error->code == WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI))
    {
        view->events.load(view->events.context, kHostWebLoadUnhandled, url, nullptr);
        return TRUE;
    }
    // The message belongs to the error and is valid only during the call.
    view->events.load(view->events.context, kHostWebLoadFailed, url, error->message);
    return TRUE;
}

// A page that asks for a new window gets its address loaded here instead.
GtkWidget *CreateWindow(WebKitWebView *web, WebKitNavigationAction *action, gpointer)
{
    WebKitURIRequest *request = s_fn.webkit_navigation_action_get_request(action);
    const char *url = request != nullptr ? s_fn.webkit_uri_request_get_uri(request) : nullptr;
    // The address opens in the view that asked, replacing its page. Without an address the request
    // is simply dropped.
    if (url != nullptr && *url != '\0') s_fn.webkit_web_view_load_uri(web, url);
    // Null tells WebKit that no new view was made.
    return nullptr;
}

// A list of what stays: an action not named here, custom or unknown ones included, is removed from
// the menu.
bool IsEditingAction(WebKitContextMenuAction action)
{
    switch (action)
    {
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
    case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
    case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
    case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
        return true;
    default:
        return false;
    }
}

// Off: no menu. On: only the editing and spelling items.
gboolean ContextMenu(WebKitWebView *, WebKitContextMenu *menu, GdkEvent *, WebKitHitTestResult *,
                     gpointer data)
{
    HostWebView *view = static_cast<HostWebView *>(data);
    // TRUE tells WebKit the menu is dealt with, so none appears; the FALSE at the end lets it show
    // the shortened one.
    if (!view->context_menu) return TRUE;
    // The list changes as items go, so the ones to remove are gathered first.
    std::vector<WebKitContextMenuItem *> doomed;
    for (GList *item = s_fn.webkit_context_menu_get_items(menu); item != nullptr; item = item->next)
    {
        auto *entry = static_cast<WebKitContextMenuItem *>(item->data);
        if (!IsEditingAction(s_fn.webkit_context_menu_item_get_stock_action(entry)))
            doomed.push_back(entry);
    }
    for (WebKitContextMenuItem *entry : doomed)
        s_fn.webkit_context_menu_remove(menu, entry);
    return FALSE;
}

// Receives what the functions of kPageFunctions post. A call save(1,"a") arrives as save, a line
// feed and [1,"a"], and is raised with the name and the JSON text apart. Page code can post to the
// channel directly too, so a message that is no string or has no line feed is dropped.
void ScriptMessage(WebKitUserContentManager *, WebKitJavascriptResult *result, gpointer data)
{
    HostWebView *view = static_cast<HostWebView *>(data);
    JSCValue *value = s_fn.webkit_javascript_result_get_js_value(result);
    // The page function posts [name, arguments written as JSON or null].
    if (value == nullptr || !s_fn.jsc_value_is_string(value)) return;
    char *text = s_fn.jsc_value_to_string(value);
    if (text == nullptr) return;
    // The first line feed ends the name. JSON writes a line feed inside a string as an escape, so
    // the arguments bring in none of their own.
    const char *separator = std::strchr(text, '\n');
    if (separator != nullptr)
    {
        std::string name(text, size_t(separator - text));
        const char *arguments = separator + 1;
        // The name and the arguments live in local storage and are valid only during the call.
        view->events.script_call(view->events.context, name.c_str(),
                                 std::strcmp(arguments, "null") == 0 ? nullptr : arguments);
    }
    // The arguments point into this text, so it is freed after the call.
    s_fn.g_free(text);
}

// Ends the dialog: with both answers given the challenge is answered, otherwise cancelled.
void EndChallenge(HostWebView *view, bool log_in)
{
    // Makes the function harmless without an open dialog, which HostWebViewDestroy relies on: it
    // calls here for any view.
    if (view->challenge == nullptr) return;
    // These strings belong to the entries, so they are used before the dialog is destroyed below.
    const char *user = log_in ? s_fn.gtk_entry_get_text(As<GtkEntry>(view->user)) : "";
    const char *password = log_in ? s_fn.gtk_entry_get_text(As<GtkEntry>(view->password)) : "";
    // An empty user name or password counts as giving up, even when Log In was pressed.
    if (user != nullptr && *user != '\0' && password != nullptr && *password != '\0')
    {
        // Without persistence the credential is not stored for later sessions.
        WebKitCredential *credential =
            s_fn.webkit_credential_new(user, password, WEBKIT_CREDENTIAL_PERSISTENCE_NONE);
        s_fn.webkit_authentication_request_authenticate(view->challenge, credential);
        s_fn.webkit_credential_free(credential);
    }
    else
    {
        s_fn.webkit_authentication_request_cancel(view->challenge);
    }
    // Gives back the reference that Authenticate took.
    s_fn.g_object_unref(view->challenge);
    view->challenge = nullptr;
    // The view forgets the dialog before it is destroyed, so a handler running during the
    // destruction finds neither a challenge nor a dialog.
    GtkWidget *dialog = view->dialog;
    view->dialog = nullptr;
    s_fn.gtk_widget_destroy(dialog);
}

void DialogResponse(GtkDialog *, gint response, gpointer data)
{
    // Any other response cancels, including the one GTK sends when the dialog is closed from its
    // title bar.
    EndChallenge(static_cast<HostWebView *>(data), response == GTK_RESPONSE_OK);
}

void AddLabel(GtkBox *box, const char *text)
{
    // A new widget's reference is floating and the box takes it over, so the label goes with the
    // dialog.
    s_fn.gtk_box_pack_start(box, s_fn.gtk_label_new(text), FALSE, FALSE, 2);
}

// The dialog names the host and port of the challenge itself, never an address of another
// request, so that a user types a password only for the server that asks for it.
gboolean Authenticate(WebKitWebView *, WebKitAuthenticationRequest *challenge, gpointer data)
{
    // Puts up the dialog and returns at once; the answer comes later through DialogResponse. TRUE
    // on all paths says the challenge is taken care of, so WebKit shows no dialog of its own.
    HostWebView *view = static_cast<HostWebView *>(data);
    WebKitAuthenticationScheme scheme = s_fn.webkit_authentication_request_get_scheme(challenge);
    // The schemes a user name and a password can answer. Others, such as a client certificate, are
    // cancelled below.
    bool known = scheme == WEBKIT_AUTHENTICATION_SCHEME_HTTP_BASIC ||
                 scheme == WEBKIT_AUTHENTICATION_SCHEME_HTTP_DIGEST ||
                 scheme == WEBKIT_AUTHENTICATION_SCHEME_NTLM ||
                 scheme == WEBKIT_AUTHENTICATION_SCHEME_NEGOTIATE;
    // One dialog at a time; a second challenge meanwhile is refused.
    if (!known || view->dialog != nullptr)
    {
        s_fn.webkit_authentication_request_cancel(challenge);
        return TRUE;
    }
    const char *host = s_fn.webkit_authentication_request_get_host(challenge);
    unsigned port = s_fn.webkit_authentication_request_get_port(challenge);
    const char *realm = s_fn.webkit_authentication_request_get_realm(challenge);
    bool https = false;
    if (WebKitSecurityOrigin *origin =
            s_fn.webkit_authentication_request_get_security_origin(challenge))
    {
        // The protocol text belongs to the origin, so it is compared before the origin is
        // released.
        const char *protocol = s_fn.webkit_security_origin_get_protocol(origin);
        https = protocol != nullptr && std::strcmp(protocol, "https") == 0;
        s_fn.webkit_security_origin_unref(origin);
    }
    std::string prompt = "To view this page, you must log into this area on ";
    prompt += host != nullptr ? host : "";
    // The port is named when there is one: host intranet with port 8080 ends the prompt in "on
    // intranet:8080", with port 0 in "on intranet".
    if (port != 0)
    {
        prompt += ':';
        prompt += std::to_string(port);
    }
    // Basic sends the password merely encoded, so without HTTPS it gets the unencrypted label;
    // with HTTPS or another scheme the other label is shown.
    bool secure = https || scheme != WEBKIT_AUTHENTICATION_SCHEME_HTTP_BASIC;
    s_last_prompt = prompt;

    // The challenge has to outlive this signal, since the user answers later; the reference taken
    // next keeps it until EndChallenge.
    view->challenge = challenge;
    // GLib makes g_object_ref a macro too; the parentheses call the entry.
    (s_fn.g_object_ref)(challenge);
    view->dialog = s_fn.gtk_dialog_new();
    GtkDialog *dialog = As<GtkDialog>(view->dialog);
    s_fn.gtk_window_set_title(As<GtkWindow>(dialog), "Authentication Required");
    GtkBox *box = As<GtkBox>(s_fn.gtk_dialog_get_content_area(dialog));
    AddLabel(box, prompt.c_str());
    AddLabel(box, realm != nullptr && *realm != '\0' ? realm : "(unknown)");
    AddLabel(box, secure ? "Your password will be sent securely."
                         : "Your password will be sent unencrypted.");
    AddLabel(box, "Username:");
    view->user = s_fn.gtk_entry_new();
    s_fn.gtk_box_pack_start(box, view->user, FALSE, FALSE, 2);
    AddLabel(box, "Password:");
    view->password = s_fn.gtk_entry_new();
    s_fn.gtk_entry_set_visibility(As<GtkEntry>(view->password), FALSE);
    // Enter in the password field presses the default button, which is made Log In below.
    s_fn.gtk_entry_set_activates_default(As<GtkEntry>(view->password), TRUE);
    s_fn.gtk_box_pack_start(box, view->password, FALSE, FALSE, 2);
    s_fn.gtk_dialog_add_button(dialog, "Cancel", GTK_RESPONSE_CANCEL);
    s_fn.gtk_dialog_add_button(dialog, "Log In", GTK_RESPONSE_OK);
    s_fn.gtk_dialog_set_default_response(dialog, GTK_RESPONSE_OK);
    s_fn.gtk_window_set_position(As<GtkWindow>(dialog), GTK_WIN_POS_CENTER);
    Connect(dialog, "response", G_CALLBACK(DialogResponse), view);
    // Owned by the parent window, which belongs to the engine, not to GTK.
    s_fn.gtk_widget_realize(view->dialog);
    // Needs the realized dialog, as a widget has no GDK window before that. The wrapper is null
    // when the parent window no longer exists, and the dialog then opens without an owner.
    if (GdkWindow *owner = s_fn.gdk_x11_window_foreign_new_for_display(
            s_fn.gdk_display_get_default(), view->parent))
    {
        s_fn.gdk_window_set_transient_for(s_fn.gtk_widget_get_window(view->dialog), owner);
        // Only our wrapper goes; the engine's window itself is untouched.
        s_fn.g_object_unref(owner);
    }
    s_fn.gtk_widget_show_all(view->dialog);
    return TRUE;
}

} // namespace

// Builds a popup with a web widget in it and moves it into the parent's X window. Null when the
// host is not started, the parent is 0, memory is short or there is no X window to embed. A view
// it answers must be given to HostWebViewDestroy.
HostWebView *HostWebViewCreate(uint64_t parent, const HostWebViewEvents &events)
{
    if (s_context == nullptr || parent == 0) return nullptr;
    HostWebView *view = new (std::nothrow) HostWebView;
    if (view == nullptr) return nullptr;
    view->events = events;
    view->web = As<WebKitWebView>(s_fn.webkit_web_view_new_with_context(s_context));
    view->content = s_fn.webkit_web_view_get_user_content_manager(view->web);
    // A popup is left alone by the window manager, which would otherwise decorate and place it and
    // so get in the way of the reparenting.
    view->window = s_fn.gtk_window_new(GTK_WINDOW_POPUP);
    // The container takes over the web widget, so destroying the window later is enough to free
    // both.
    s_fn.gtk_container_add(As<GtkContainer>(view->window), As<GtkWidget>(view->web));
    // A placeholder size until HostWebViewSetRect gives the real one.
    s_fn.gtk_window_resize(As<GtkWindow>(view->window), 1, 1);
    s_fn.gtk_drag_dest_unset(As<GtkWidget>(view->web));
    Connect(view->web, "load-changed", G_CALLBACK(LoadChanged), view);
    Connect(view->web, "load-failed", G_CALLBACK(LoadFailed), view);
    Connect(view->web, "create", G_CALLBACK(CreateWindow), view);
    Connect(view->web, "context-menu", G_CALLBACK(ContextMenu), view);
    Connect(view->web, "authenticate", G_CALLBACK(Authenticate), view);
    view->parent = Window(parent);
    // Connected before the channel is registered on the next line, so that no message can arrive
    // without a receiver.
    Connect(view->content, "script-message-received", G_CALLBACK(ScriptMessage), view);
    s_fn.webkit_user_content_manager_register_script_message_handler(view->content, kChannel);
    // Realizing creates the X window without showing it, which gives the id needed for the
    // reparenting below.
    s_fn.gtk_widget_realize(view->window);
    GdkWindow *gdk = s_fn.gtk_widget_get_window(view->window);
    view->display = s_fn.gdk_x11_display_get_xdisplay(s_fn.gdk_display_get_default());
    view->xid = gdk != nullptr ? s_fn.gdk_x11_window_get_xid(gdk) : 0;
    if (view->xid == 0 || view->display == nullptr)
    {
        // The window goes first because its signals still carry the view. The view was not counted
        // yet, so s_views stays as it is.
        s_fn.gtk_widget_destroy(view->window);
        delete view;
        return nullptr;
    }
    // Done before the window is shown, so that it does not appear for a moment as a window of its
    // own on the desktop.
    s_fn.XReparentWindow(view->display, view->xid, Window(parent), 0, 0);
    s_fn.gtk_widget_show_all(view->window);
    // Waits until the X server has handled the requests, so the caller gets a window that is
    // already in place.
    s_fn.XSync(view->display, False);
    s_views++;
    return view;
}

void HostWebViewDestroy(HostWebView *view)
{
    if (view == nullptr) return;
    // Comes first, as the dialog's handler holds this view too: an open challenge is cancelled and
    // its dialog destroyed before the view is freed.
    EndChallenge(view, false);
    // The destroyed window lets go of the view, whose signals end with it.
    s_fn.gtk_widget_destroy(view->window);
    delete view;
    s_views--;
}

uint64_t HostWebViewGetWindow(HostWebView *view)
{
    return view->xid;
}

// Asks the X server, so it tells where the window really is. The position is relative to the
// parent, as the window was moved into it. On failure the outputs keep their values.
bool HostWebViewGetRect(HostWebView *view, int32_t &r_x, int32_t &r_y, int32_t &r_width,
                        int32_t &r_height)
{
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (s_fn.XGetGeometry(view->display, view->xid, &root, &x, &y, &width, &height, &border,
                          &depth) == 0)
        return false;
    r_x = x;
    r_y = y;
    r_width = int32_t(width);
    r_height = int32_t(height);
    return true;
}

bool HostWebViewSetRect(HostWebView *view, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // X allows no window without an area, so such a size is refused and the old place kept.
    if (width <= 0 || height <= 0) return false;
    // GTK is told the size so that it lays out the web widget to match; the GDK call after it sets
    // the position inside the parent as well.
    s_fn.gtk_window_resize(As<GtkWindow>(view->window), width, height);
    s_fn.gdk_window_move_resize(s_fn.gtk_widget_get_window(view->window), x, y, width, height);
    s_fn.XSync(view->display, False);
    return true;
}

// Returns before anything is loaded: progress and failures come later through LoadChanged and
// LoadFailed.
void HostWebViewLoadURL(HostWebView *view, const char *url)
{
    s_fn.webkit_web_view_load_uri(view->web, url);
}

void HostWebViewLoadHTML(HostWebView *view, const char *html, const char *base_url)
{
    // Relative links in the text are resolved against the base address.
    s_fn.webkit_web_view_load_html(view->web, html, base_url);
}

void HostWebViewGoBack(HostWebView *view)
{
    s_fn.webkit_web_view_go_back(view->web);
}

void HostWebViewGoForward(HostWebView *view)
{
    s_fn.webkit_web_view_go_forward(view->web);
}

void HostWebViewStop(HostWebView *view)
{
    // A load stopped midway comes back through LoadFailed as cancelled, so neither a failure nor a
    // finish is raised for it.
    s_fn.webkit_web_view_stop_loading(view->web);
}

void HostWebViewReload(HostWebView *view)
{
    s_fn.webkit_web_view_reload(view->web);
}

bool HostWebViewCanGoBack(HostWebView *view)
{
    return s_fn.webkit_web_view_can_go_back(view->web) != FALSE;
}

bool HostWebViewCanGoForward(HostWebView *view)
{
    return s_fn.webkit_web_view_can_go_forward(view->web) != FALSE;
}

char *HostWebViewCopyURL(HostWebView *view)
{
    // The caller owns the copy; a view that has loaded nothing yet gives an empty string.
    return Duplicate(s_fn.webkit_web_view_get_uri(view->web));
}

bool HostWebViewIsSecure(HostWebView *view)
{
    const char *url = s_fn.webkit_web_view_get_uri(view->web);
    // Six characters cover the scheme with its colon, so a scheme that merely begins with https
    // does not match.
    if (url == nullptr || std::strncmp(url, "https:", 6) != 0) return false;
    // Required by the call but not used; WebKit keeps ownership, so there is nothing to release.
    GTlsCertificate *certificate = nullptr;
    GTlsCertificateFlags errors = GTlsCertificateFlags(0);
    // An https address is not enough: the page must have TLS information and its certificate must
    // show no errors.
    return s_fn.webkit_web_view_get_tls_info(view->web, &certificate, &errors) != FALSE &&
           errors == 0;
}

void HostWebViewSetUserAgent(HostWebView *view, const char *user_agent)
{
    // An empty agent puts back WebKit's own.
    s_fn.webkit_settings_set_user_agent(s_fn.webkit_web_view_get_settings(view->web),
                                        user_agent != nullptr && *user_agent != '\0' ? user_agent
                                                                                     : nullptr);
}

void HostWebViewSetEnabled(HostWebView *view, bool enabled)
{
    // Acts on the web widget and not on the window around it; HostWebViewGetEnabled reads the same
    // widget.
    s_fn.gtk_widget_set_sensitive(As<GtkWidget>(view->web), enabled);
}

bool HostWebViewGetEnabled(HostWebView *view)
{
    return s_fn.gtk_widget_get_sensitive(As<GtkWidget>(view->web)) != FALSE;
}

void HostWebViewSetContextMenu(HostWebView *view, bool enabled)
{
    // Takes effect at the next menu, when ContextMenu reads it.
    view->context_menu = enabled;
}

namespace
{

// A JavaScript string literal of the text: the name reaches the page as data, never as code.
void AppendLiteral(std::string &x_source, const std::string &text)
{
    x_source += '"';
    // Unsigned, so that the bytes of UTF-8 sequences, 0x80 and above, do not turn negative and
    // pass for control characters; they are copied as they are.
    for (unsigned char c : text)
    {
        if (c == '"' || c == '\\' || c < 0x20 || c == 0x7f)
        {
            // An escape takes six characters and the closing zero, so eight are enough.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            x_source += escape;
        }
        else
        {
            x_source += char(c);
        }
    }
    x_source += '"';
}

// Each name a global function that posts its name and its arguments, written as JSON, to the
// channel; arguments JSON cannot write (a cycle) go as null.
constexpr const char *kPageFunctions =
    "(function(names){var channel=window.webkit.messageHandlers.vantrelHandlerCall;"
    "names.forEach(function(name){if(name==='')return;"
    "window[name]=function(){var text=null;"
    "try{text=JSON.stringify(Array.prototype.slice.call(arguments));}catch(e){}"
    "channel.postMessage(name+'\\n'+(typeof text==='string'?text:'null'));};});})(";

} // namespace

// Replaces the whole set of names. The script is added for pages loaded from now on; one already
// showing keeps the functions it has.
bool HostWebViewSetScriptNames(HostWebView *view, const char *const *names, uint32_t count)
{
    s_fn.webkit_user_content_manager_remove_all_scripts(view->content);
    // The constant ends with the open parenthesis of a call, and the array written next is its
    // argument: for the names save and open the source ends in ["save","open"]); and for none in
    // []);.
    std::string source = kPageFunctions;
    source += '[';
    for (uint32_t i = 0; i < count; i++)
    {
        if (i > 0) source += ',';
        AppendLiteral(source, names[i]);
    }
    source += "]);";
    // Runs before the page's own scripts, which can therefore call the functions right away, and
    // in the top frame alone, so embedded frames do not get them.
    WebKitUserScript *script =
        s_fn.webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    // The old script is already removed at this point, so after a failure no names are installed.
    if (script == nullptr) return false;
    s_fn.webkit_user_content_manager_add_script(view->content, script);
    // The content manager holds a reference of its own, so ours can go.
    s_fn.webkit_user_script_unref(script);
    return true;
}

namespace
{

// Called from the main loop when the evaluation ends, well or not. It turns the value into text,
// raises done and drops the callback's reference, on every path exactly once.
void ScriptFinished(GObject *source, GAsyncResult *result, gpointer data)
{
    HostWebScript *script = static_cast<HostWebScript *>(data);
    GError *error = nullptr;
    JSCValue *value =
        s_fn.webkit_web_view_evaluate_javascript_finish(As<WebKitWebView>(source), result, &error);
    if (value != nullptr)
    {
        // A boolean reads true or false. Objects, null and undefined match neither branch, so
        // success stays false for them.
        if (s_fn.jsc_value_is_string(value) || s_fn.jsc_value_is_boolean(value))
        {
            char *text = s_fn.jsc_value_to_string(value);
            if (text != nullptr)
            {
                script->text = text;
                script->success = true;
                s_fn.g_free(text);
            }
        }
        else if (s_fn.jsc_value_is_number(value))
        {
            double number = s_fn.jsc_value_to_double(value);
            // Whole numbers within the 32-bit range are written as integers: 3.0 gives 3. The
            // limit comes before the cast, which is undefined for larger values. 2.5, 2147483648,
            // NaN and the infinities take JavaScript's own spelling below.
            if (number == std::trunc(number) && std::fabs(number) <= 2147483647.0)
            {
                script->text = std::to_string(int32_t(number));
                script->success = true;
            }
            else if (char *text = s_fn.jsc_value_to_string(value); text != nullptr)
            {
                script->text = text;
                script->success = true;
                s_fn.g_free(text);
            }
        }
        s_fn.g_object_unref(value);
    }
    if (error != nullptr) s_fn.g_error_free(error);
    // Must follow the writes to text and success: from here on another thread may read them.
    script->done.store(true, std::memory_order_release);
    // Deletes the object when the caller has already let go, so script must not be used after
    // this.
    HostWebScriptRelease(script);
}

} // namespace

// Starts the script and returns before it has run. The caller asks HostWebScriptIsDone while the
// main loop turns, and must release the answer once, which it may do before the script ends. Null
// only when memory runs out.
HostWebScript *HostWebViewEvaluate(HostWebView *view, const char *script)
{
    HostWebScript *answer = new (std::nothrow) HostWebScript;
    if (answer == nullptr) return nullptr;
    // The length of -1 marks the source as zero-terminated. The answer goes along as the
    // callback's data and carries the second reference.
    s_fn.webkit_web_view_evaluate_javascript(view->web, script != nullptr ? script : "", -1,
                                             nullptr, nullptr, nullptr, ScriptFinished, answer);
    return answer;
}
