// Web views over WebKitGTK. WebKit's signals arrive on the main thread while GLib's context is
// iterated, inside a WebKit call; the events they raise are queued as records and delivered on
// the next pass of the host's loop, so a host handler never runs inside a signal and may release
// the view it is told about. A record still queued when the view goes is freed with it.
#include <cstring>
#include <map>
#include <new>
#include <string>

#include "browser/hooks.h"
#include "browser/json_arguments.h"
#include "browser/values.h"
#include "browser/webkit_factory.h"
#include "foundation/values/memory.h"
#include "platform/host/host_webkit.h"

namespace
{

// What a load of a URL is: asked for by the host, or the library's own (HTML text), which
// raises nothing and reads as no URL.
enum LoadKind
{
    // An address with no entry in m_loads, such as a link followed in the page. Its events are
    // raised just like those of an asked load, since OnLoad singles out only kLoadInternal.
    kLoadUnknown,
    kLoadAsked,
    kLoadInternal,
};

// The address HTML text set through the property loads under; no real page has it.
constexpr const char *kHTMLTextBase = "http://html-text.vantrel.invalid/";
// Stands in for null or empty text in LoadHTMLText, so clearing the page is still a load of a
// whole document.
constexpr const char *kBlankHTML = "<html><head></head><body></body></html>";

// Decides which fields of a Record count: type, state, url and error for a navigation, name and
// arguments for a script call.
enum RecordKind
{
    kRecordNavigation,
    kRecordScriptCall,
};

// Allocated with the library's allocator hook, zero-filled.
struct Record
{
    RecordKind kind;
    RyBrowserNavigationEventType type;
    RyBrowserNavigationState state;
    bool is_frame;
    char *url;
    // Null unless a failed load came with a message; url, by contrast, is never null in a queued
    // navigation.
    char *error;
    char *name;
    // One reference owned by the record and given back in FreeRecord.
    RyBrowserList *arguments;
    Record *next;
};

// Works on a half-filled record too, since the zero fill leaves fields not yet set null. The
// strings go back to the foundation allocator and the record itself to the library's hook;
// swapping the two would hand a block to an allocator that did not make it.
void FreeRecord(Record *record)
{
    RyMemoryDeallocate(record->url);
    RyMemoryDeallocate(record->error);
    RyMemoryDeallocate(record->name);
    if (record->arguments != nullptr) record->arguments->Release();
    RyBrowserDeallocate(record);
}

// Null leaves r_copy untouched, so a zero-filled field stays null, where RyBrowserStringCopy would
// turn null into an empty string.
bool CopyOptional(const char *text, char *&r_copy)
{
    if (text == nullptr) return true;
    return RyBrowserStringCopy(text, r_copy);
}

// The condition RunScript waits on, taking void * to fit RyBrowserWaitFor.
bool ScriptDone(void *script)
{
    return HostWebScriptIsDone(static_cast<HostWebScript *>(script));
}

// One web view and its queue of events. The static OnLoad and OnScriptCall receive the view's
// signals and append records; Deliver, run by the host's loop, takes them off in order and calls
// the handlers. Properties are read from the view, from a script run in the page or from the
// members that remember what the host set.
class WebKitBrowser : public RyBrowser
{
  public:
    ~WebKitBrowser() override;
    bool Create(uint64_t parent);
    void Destroy() override;

    bool GetNativeLayer(void *&r_layer) override;
    bool GetRect(RyBrowserRect &r_rect) override;
    bool SetRect(const RyBrowserRect &rect) override;
    bool GetBoolProperty(RyBrowserProperty property, bool &r_value) override;
    bool SetBoolProperty(RyBrowserProperty property, bool value) override;
    bool GetStringProperty(RyBrowserProperty property, char *&r_value) override;
    bool SetStringProperty(RyBrowserProperty property, const char *value) override;
    bool GetIntegerProperty(RyBrowserProperty, int32_t &) override { return true; }
    bool SetIntegerProperty(RyBrowserProperty, int32_t) override { return true; }
    bool GoBack() override;
    bool GoForward() override;
    bool GoToURL(const char *url) override;
    bool LoadHTMLText(const char *html, const char *base_url) override;
    bool StopLoading() override;
    bool Reload() override;
    bool EvaluateJavaScript(const char *script, char *&r_result) override;

  private:
    static void OnLoad(void *context, HostWebLoad load, const char *url, const char *error);
    static void OnScriptCall(void *context, const char *name, const char *arguments);
    static void Deliver(void *context);

    void Queue(RyBrowserNavigationEventType type, RyBrowserNavigationState state, const char *url,
               const char *error);
    void Append(Record *record);
    bool RunScript(const char *script, std::string &r_text);
    bool GetScrollbar(const char *expression);
    void SetScrollbar(const char *expression, bool enabled);
    bool SetHandlerNames(const char *text);
    LoadKind KindOf(const std::string &url, bool remove);

    HostWebView *m_view = nullptr;
    // True only while Deliver is registered, so Destroy knows whether there is an action to
    // remove.
    bool m_action = false;
    // Head and tail of the queue, oldest first; both are null when it is empty.
    Record *m_first = nullptr;
    Record *m_last = nullptr;
    // Loads started through GoToURL or LoadHTMLText, by address. An entry is put in before the
    // load starts and taken out when the load ends under that address.
    std::map<std::string, LoadKind> m_loads;
    // Kind of the latest main load, kept after its entry has left m_loads so that the URL property
    // can still tell HTML text from a real page.
    LoadKind m_main_kind = kLoadUnknown;
    // The handler list as the host wrote it, owned here; null until one is first accepted, which
    // reads back as an empty string.
    char *m_handler_names = nullptr;
    std::string m_user_agent;
    bool m_allow_new_windows = false;
    bool m_context_menu = true;
};

// Frees what was never delivered without calling a handler. The head moves on before each record
// is freed, because next lives inside the record.
WebKitBrowser::~WebKitBrowser()
{
    while (m_first != nullptr)
    {
        Record *record = m_first;
        m_first = record->next;
        FreeRecord(record);
    }
    RyMemoryDeallocate(m_handler_names);
}

// On false the object is still whole and the caller must release it; CreateBrowser does so.
bool WebKitBrowser::Create(uint64_t parent)
{
    // The view gets a bare pointer to this object and no reference, so the view has to end before
    // the object does.
    HostWebViewEvents events{this, OnLoad, OnScriptCall};
    m_view = HostWebViewCreate(parent, events);
    if (m_view == nullptr) return false;
    m_action = RyBrowserRunloopActionAdd(Deliver, this);
    return m_action;
}

// The order matters: Deliver is unregistered and the view ended while the object still exists,
// since both hold its bare pointer. Nothing may touch a member after the delete.
void WebKitBrowser::Destroy()
{
    if (m_action) RyBrowserRunloopActionRemove(Deliver, this);
    // The view's signals end with it, so nothing queues after this.
    HostWebViewDestroy(m_view);
    m_view = nullptr;
    delete this;
}

// Takes over the record, whose next must be null, as the zero fill leaves it. Appending A to an
// empty queue makes it both head and tail; appending B then sets A's next to B and moves only the
// tail.
void WebKitBrowser::Append(Record *record)
{
    if (m_last != nullptr)
        m_last->next = record;
    else
        m_first = record;
    m_last = record;
}

// Copies url and error, because the signal's strings need not outlive the signal. When memory runs
// out the event is dropped whole, so no handler sees a partly filled record.
void WebKitBrowser::Queue(RyBrowserNavigationEventType type, RyBrowserNavigationState state,
                          const char *url, const char *error)
{
    void *block = nullptr;
    if (!RyBrowserAllocate(sizeof(Record), block)) return;
    std::memset(block, 0, sizeof(Record));
    Record *record = static_cast<Record *>(block);
    record->kind = kRecordNavigation;
    record->type = type;
    record->state = state;
    if (!CopyOptional(url != nullptr ? url : "", record->url) ||
        !CopyOptional(error, record->error))
    {
        FreeRecord(record);
        return;
    }
    Append(record);
    // Ends a wait the host's loop may be in, so that its next pass comes soon and runs Deliver.
    RyBrowserBreakWait();
}

// A start looks without removing, since the end of the same load needs the entry again. After
// GoToURL the start reads kLoadAsked, the finish reads and erases it, and a later lookup of that
// address gives kLoadUnknown.
LoadKind WebKitBrowser::KindOf(const std::string &url, bool remove)
{
    auto entry = m_loads.find(url);
    if (entry == m_loads.end()) return kLoadUnknown;
    LoadKind kind = entry->second;
    if (remove) m_loads.erase(entry);
    return kind;
}

void WebKitBrowser::OnLoad(void *context, HostWebLoad load, const char *url, const char *error)
{
    WebKitBrowser *self = static_cast<WebKitBrowser *>(context);
    // A std::string cannot be built from null, so a missing address is looked up as the empty one.
    std::string address = url != nullptr ? url : "";
    switch (load)
    {
    case kHostWebLoadStarted:
        self->m_main_kind = self->KindOf(address, false);
        if (self->m_main_kind == kLoadInternal) return;
        // The navigation encloses the document load: it begins first here and completes or fails
        // last below.
        self->Queue(kRyBrowserNavigationEventTypeNavigate, kRyBrowserNavigationStateBegin, url,
                    nullptr);
        self->Queue(kRyBrowserNavigationEventTypeDocumentLoad, kRyBrowserNavigationStateBegin, url,
                    nullptr);
        return;
    case kHostWebLoadFinished:
        if (self->KindOf(address, true) == kLoadInternal) return;
        self->Queue(kRyBrowserNavigationEventTypeDocumentLoad, kRyBrowserNavigationStateComplete,
                    url, nullptr);
        self->Queue(kRyBrowserNavigationEventTypeNavigate, kRyBrowserNavigationStateComplete, url,
                    nullptr);
        return;
    case kHostWebLoadFailed:
        if (self->KindOf(address, true) == kLoadInternal) return;
        self->Queue(kRyBrowserNavigationEventTypeDocumentLoad, kRyBrowserNavigationStateFailed, url,
                    error);
        self->Queue(kRyBrowserNavigationEventTypeNavigate, kRyBrowserNavigationStateFailed, url,
                    error);
        return;
    case kHostWebLoadUnhandled:
        // Called only to drop the entry; the event is raised whatever kind it was.
        self->KindOf(address, true);
        self->Queue(kRyBrowserNavigationEventTypeNavigate, kRyBrowserNavigationStateUnhandled, url,
                    nullptr);
        return;
    }
}

void WebKitBrowser::OnScriptCall(void *context, const char *name, const char *arguments)
{
    WebKitBrowser *self = static_cast<WebKitBrowser *>(context);
    // Arguments the page could not write, or that hold a null, raise nothing.
    RyBrowserList *list = nullptr;
    if (arguments == nullptr || !RyBrowserListFromJSON(arguments, std::strlen(arguments), list))
        return;
    // Owns the list until Take, so the return on a failed allocation does not leak it.
    RyBrowserHeld<RyBrowserList> held(list);
    void *block = nullptr;
    if (!RyBrowserAllocate(sizeof(Record), block)) return;
    std::memset(block, 0, sizeof(Record));
    Record *record = static_cast<Record *>(block);
    record->kind = kRecordScriptCall;
    // From here the record owns the list, and FreeRecord lets go of it if the name cannot be
    // copied.
    record->arguments = held.Take();
    if (!RyBrowserStringCopy(name, record->name))
    {
        FreeRecord(record);
        return;
    }
    self->Append(record);
    RyBrowserBreakWait();
}

// Hands the queued records to the host's handlers, oldest first. The head is read afresh on each
// round, so a record queued by a handler is delivered in the same pass.
void WebKitBrowser::Deliver(void *context)
{
    WebKitBrowser *self = static_cast<WebKitBrowser *>(context);
    if (self->m_first == nullptr) return;
    // A handler may release the view; it stays until the delivery is over.
    self->Retain();
    while (self->m_first != nullptr)
    {
        Record *record = self->m_first;
        // Unlinked before its handler runs: should the handler lead back into Deliver, the inner
        // call finds only the records after this one and cannot deliver or free it twice.
        self->m_first = record->next;
        // Without this the tail would point at a record about to be freed, and the next Append
        // would write into it.
        if (self->m_first == nullptr) self->m_last = nullptr;
        if (record->kind == kRecordScriptCall)
        {
            self->RyBrowser::OnJavaScriptCall(record->name, record->arguments);
        }
        else
        {
            // These strings belong to the record and end with FreeRecord below, so they are good
            // only during the handler call.
            const char *url = record->url;
            const char *error = record->error;
            bool frame = record->is_frame;
            bool load = record->type == kRyBrowserNavigationEventTypeDocumentLoad;
            switch (record->state)
            {
            case kRyBrowserNavigationStateBegin:
                load ? self->OnDocumentLoadBegin(frame, url) : self->OnNavigationBegin(frame, url);
                break;
            case kRyBrowserNavigationStateComplete:
                load ? self->OnDocumentLoadComplete(frame, url)
                     : self->OnNavigationComplete(frame, url);
                break;
            case kRyBrowserNavigationStateFailed:
                load ? self->OnDocumentLoadFailed(frame, url, error)
                     : self->OnNavigationFailed(frame, url, error);
                break;
            case kRyBrowserNavigationStateUnhandled:
                self->OnNavigationRequestUnhandled(frame, url);
                break;
            }
        }
        FreeRecord(record);
    }
    // The host's handlers have run: its wait's pass ends, so that whoever waits on it looks at
    // what they changed, even when the records were queued while the loop was not set up.
    RyBrowserBreakWait();
    // May drop the last reference and end the object, so it has to be the last use of self.
    self->Release();
}

bool WebKitBrowser::GetNativeLayer(void *&r_layer)
{
    r_layer = reinterpret_cast<void *>(uintptr_t(HostWebViewGetWindow(m_view)));
    return true;
}

bool WebKitBrowser::GetRect(RyBrowserRect &r_rect)
{
    int32_t x = 0, y = 0, width = 0, height = 0;
    if (!HostWebViewGetRect(m_view, x, y, width, height)) return false;
    // The view speaks of position and size, RyBrowserRect of edges: x 10, y 20, width 300, height
    // 200 become 10, 20, 310, 220. SetRect subtracts to get back.
    r_rect = {x, y, x + width, y + height};
    return true;
}

bool WebKitBrowser::SetRect(const RyBrowserRect &rect)
{
    return HostWebViewSetRect(m_view, rect.left, rect.top, rect.right - rect.left,
                              rect.bottom - rect.top);
}

// Makes an asynchronous evaluation look synchronous by waiting until the answer is done or the
// wait gives up. r_text is written only on success.
bool WebKitBrowser::RunScript(const char *script, std::string &r_text)
{
    HostWebScript *answer = HostWebViewEvaluate(m_view, script);
    if (answer == nullptr) return false;
    const char *text = nullptr;
    bool answered = RyBrowserWaitFor(ScriptDone, answer) && HostWebScriptGetText(answer, text);
    // Copied before the release below, as text was obtained from the answer and may end with it.
    if (answered) r_text = text;
    // A script given up on still answers later; the answer goes when both sides let go.
    HostWebScriptRelease(answer);
    return answered;
}

// On success r_result is a new string from the foundation allocator, which the caller must free.
bool WebKitBrowser::EvaluateJavaScript(const char *script, char *&r_result)
{
    std::string text;
    return RunScript(script, text) && RyBrowserStringCopy(text.c_str(), r_result);
}

// The page's body style decides its scrollbars.
bool WebKitBrowser::GetScrollbar(const char *expression)
{
    std::string text;
    // Only the exact text "hidden" reads as off; a script that failed or got no answer reads as
    // on.
    return !RunScript(expression, text) || text != "hidden";
}

// Turning the vertical bar off runs document.body.style.overflowY = "hidden". Turning it on
// assigns the empty string, which removes the inline style and leaves the choice to the page's
// style sheets.
void WebKitBrowser::SetScrollbar(const char *expression, bool enabled)
{
    std::string statement = std::string(expression) + " = \"" + (enabled ? "" : "hidden") + "\"";
    std::string ignored;
    // The outcome is dropped, so SetBoolProperty answers true even if the script did not run.
    static_cast<void>(RunScript(statement.c_str(), ignored));
}

// Used as a whole script to read the style and as the left side of an assignment to set it, so it
// must stay an assignable expression.
constexpr const char *kOverflowY = "document.body.style.overflowY";
constexpr const char *kOverflowX = "document.body.style.overflowX";

// The scrollbar cases run a script and wait for its answer, so they can take far longer than the
// others. A property not listed answers true and leaves r_value as the caller had it.
bool WebKitBrowser::GetBoolProperty(RyBrowserProperty property, bool &r_value)
{
    switch (property)
    {
    case kRyBrowserPropertyVerticalScrollbarEnabled:
        r_value = GetScrollbar(kOverflowY);
        return true;
    case kRyBrowserPropertyHorizontalScrollbarEnabled:
        r_value = GetScrollbar(kOverflowX);
        return true;
    case kRyBrowserPropertyAllowNewWindows:
        r_value = m_allow_new_windows;
        return true;
    case kRyBrowserPropertyEnableContextMenu:
        r_value = m_context_menu;
        return true;
    case kRyBrowserPropertyAllowUserInteraction:
        r_value = HostWebViewGetEnabled(m_view);
        return true;
    case kRyBrowserPropertyIsSecure:
        r_value = HostWebViewIsSecure(m_view);
        return true;
    case kRyBrowserPropertyCanGoBack:
        r_value = HostWebViewCanGoBack(m_view);
        return true;
    case kRyBrowserPropertyCanGoForward:
        r_value = HostWebViewCanGoForward(m_view);
        return true;
    default:
        return true;
    }
}

bool WebKitBrowser::SetBoolProperty(RyBrowserProperty property, bool value)
{
    switch (property)
    {
    case kRyBrowserPropertyVerticalScrollbarEnabled:
        SetScrollbar(kOverflowY, value);
        break;
    case kRyBrowserPropertyHorizontalScrollbarEnabled:
        SetScrollbar(kOverflowX, value);
        break;
    case kRyBrowserPropertyAllowNewWindows:
        // A page's new window opens in this view whatever the flag says.
        m_allow_new_windows = value;
        break;
    case kRyBrowserPropertyEnableContextMenu:
        m_context_menu = value;
        HostWebViewSetContextMenu(m_view, value);
        break;
    case kRyBrowserPropertyAllowUserInteraction:
        HostWebViewSetEnabled(m_view, value);
        break;
    // Properties that are only read, such as kRyBrowserPropertyCanGoBack, end here: accepted
    // without effect.
    default:
        break;
    }
    return true;
}

bool WebKitBrowser::GetStringProperty(RyBrowserProperty property, char *&r_value)
{
    switch (property)
    {
    case kRyBrowserPropertyUrl:
    {
        // The view would report the base address the text was loaded under, so this is answered
        // before asking it.
        if (m_main_kind == kLoadInternal) return RyBrowserStringCopy("", r_value);
        char *url = HostWebViewCopyURL(m_view);
        bool copied = url != nullptr && RyBrowserStringCopy(url, r_value);
        // The view's string is released with std::free, while the host receives a separate copy
        // from the foundation allocator.
        std::free(url);
        return copied;
    }
    case kRyBrowserPropertyHtmlText:
    {
        std::string text;
        // Serializes the document as it now stands, with whatever scripts have changed, rather
        // than the text that was loaded.
        if (!RunScript("document.documentElement.outerHTML", text)) return false;
        return RyBrowserStringCopy(text.c_str(), r_value);
    }
    case kRyBrowserPropertyUserAgent:
        return RyBrowserStringCopy(m_user_agent.c_str(), r_value);
    case kRyBrowserPropertyJavaScriptHandlers:
        return RyBrowserStringCopy(m_handler_names, r_value);
    default:
        return true;
    }
}

// Splits the text at line feeds, gives the names to the view and remembers the text only once the
// view has taken them. "a\n\nb" gives three names, "a", "" and "b"; "a\n" gives "a" and "". Null
// or empty text gives a count of 0 and a null table.
bool WebKitBrowser::SetHandlerNames(const char *text)
{
    char *copy = nullptr;
    if (!RyBrowserStringCopy(text, copy)) return false;
    // Every line feed ends a name, empty ones included; the part after the last is the last.
    std::string *names = nullptr;
    uint32_t count = 0;
    const char *const *pointers = nullptr;
    const char **table = nullptr;
    bool ok = true;
    if (*copy != '\0')
    {
        size_t parts = 1;
        for (const char *c = copy; *c != '\0'; c++)
            if (*c == '\n') parts++;
        // The count passed to the view is 32 bits wide, so more parts than that are refused before
        // anything is allocated.
        ok = parts <= UINT32_MAX;
        if (ok)
        {
            names = new (std::nothrow) std::string[parts];
            table = new (std::nothrow) const char *[parts];
            ok = names != nullptr && table != nullptr;
        }
        if (ok)
        {
            const char *start = copy;
            // The loop has no condition because the terminator also ends a name; the break comes
            // after the last one is stored.
            for (const char *c = copy;; c++)
                if (*c == '\n' || *c == '\0')
                {
                    names[count].assign(start, size_t(c - start));
                    // Stays valid because the array never moves and each string is assigned just
                    // once.
                    table[count] = names[count].c_str();
                    count++;
                    if (*c == '\0') break;
                    start = c + 1;
                }
            pointers = table;
        }
    }
    // The table points into names, so both arrays must last until this call returns.
    ok = ok && HostWebViewSetScriptNames(m_view, pointers, count);
    delete[] table;
    delete[] names;
    // The old text is kept on failure, so the property still reports the last list the view
    // accepted.
    if (!ok)
    {
        RyMemoryDeallocate(copy);
        return false;
    }
    RyMemoryDeallocate(m_handler_names);
    m_handler_names = copy;
    return true;
}

bool WebKitBrowser::SetStringProperty(RyBrowserProperty property, const char *value)
{
    switch (property)
    {
    case kRyBrowserPropertyHtmlText:
        return LoadHTMLText(value, kHTMLTextBase);
    case kRyBrowserPropertyUserAgent:
        // Kept so that the property reads back what the host set; until then it reads as empty.
        m_user_agent = value != nullptr ? value : "";
        HostWebViewSetUserAgent(m_view, m_user_agent.c_str());
        return true;
    case kRyBrowserPropertyJavaScriptHandlers:
        return SetHandlerNames(value);
    default:
        return true;
    }
}

// Answers true without checking that there is a page to go back to; kRyBrowserPropertyCanGoBack
// tells that. GoForward does the same.
bool WebKitBrowser::GoBack()
{
    HostWebViewGoBack(m_view);
    return true;
}

bool WebKitBrowser::GoForward()
{
    HostWebViewGoForward(m_view);
    return true;
}

bool WebKitBrowser::StopLoading()
{
    HostWebViewStop(m_view);
    return true;
}

bool WebKitBrowser::Reload()
{
    HostWebViewReload(m_view);
    return true;
}

bool WebKitBrowser::GoToURL(const char *url)
{
    if (url == nullptr) return false;
    // Noted before the load starts, so a signal raised during the call already finds it. It also
    // replaces a kLoadInternal mark left under the same address, which would silence this load's
    // events.
    m_loads[url] = kLoadAsked;
    HostWebViewLoadURL(m_view, url);
    return true;
}

bool WebKitBrowser::LoadHTMLText(const char *html, const char *base_url)
{
    if (html == nullptr || *html == '\0') html = kBlankHTML;
    // Without a base the page is WebKit's blank address.
    const char *base = base_url != nullptr && *base_url != '\0' ? base_url : "about:blank";
    m_loads[base] = kLoadInternal;
    // Set at once rather than at the start signal, so the URL property reads as empty as soon as
    // this returns.
    m_main_kind = kLoadInternal;
    HostWebViewLoadHTML(m_view, html, base);
    return true;
}

// Ties WebKit to the host's loop for as long as the factory lives: Start brings WebKit up and
// registers Pump and the idle wait, and the destructor takes both hooks away before stopping
// WebKit, so neither can call into it afterwards.
class WebKitFactory : public RyBrowserFactory
{
  public:
    ~WebKitFactory() override
    {
        RyBrowserSetIdleWait(nullptr);
        if (m_action) RyBrowserRunloopActionRemove(Pump, nullptr);
        HostWebKitStop();
    }
    // After a false answer the factory must still be released; its destructor undoes the steps
    // that were taken, with m_action telling whether Pump was registered.
    bool Start()
    {
        if (!HostWebKitStart()) return false;
        RyBrowserSetIdleWait(HostWebKitIterate);
        m_action = RyBrowserRunloopActionAdd(Pump, nullptr);
        return m_action;
    }
    // r_browser is written only on success, and the new object's first reference then belongs to
    // the caller.
    bool CreateBrowser(void *, void *parent_view, RyBrowser *&r_browser) override
    {
        if (parent_view == nullptr) return false;
        WebKitBrowser *browser = new (std::nothrow) WebKitBrowser;
        if (browser == nullptr) return false;
        if (!browser->Create(uint64_t(reinterpret_cast<uintptr_t>(parent_view))))
        {
            browser->Release();
            return false;
        }
        r_browser = browser;
        return true;
    }

  private:
    // On every pass of the host's loop, what GLib has ready: WebKit's signals among it. What
    // came (a script's answer, say) ends the host's pass, which would otherwise sleep on with
    // the answer in hand until GLib next wakes it.
    static void Pump(void *)
    {
        // Breaks the wait only when something was dispatched; doing so on every pass would keep an
        // idle host from ever sleeping.
        if (HostWebKitDispatch()) RyBrowserBreakWait();
    }
    bool m_action = false;
};

} // namespace

// Leaves r_factory untouched on failure; on success the caller owns the factory's reference.
bool RyWebKitBrowserFactoryCreate(RyBrowserFactory *&r_factory)
{
    WebKitFactory *factory = new (std::nothrow) WebKitFactory;
    if (factory == nullptr) return false;
    if (!factory->Start())
    {
        factory->Release();
        return false;
    }
    r_factory = factory;
    return true;
}

// Asks the host layer, so it counts the views that layer knows of, not WebKitBrowser objects.
uint32_t RyWebKitBrowserLiveCount(void)
{
    return HostWebKitViewCount();
}
