// The exported handler setters: each wraps the host's (callback, context) pair in an adapter
// that the browser holds alone, so clearing or replacing the handler frees it.
#include <new>

#include "browser/browser_object.h"

namespace
{

// Turns the browser's handler interfaces into plain callbacks for the host. Each exported setter
// calls Install with its adapter type and the matching RyBrowser setter; the adapter keeps the
// callback and context, and passes each event on with the context as first argument. The context
// is a bare pointer that the adapter neither owns nor frees, so the host must keep it valid for as
// long as the adapter can still be called. A setter returns false for a null browser or when
// memory runs out, and true otherwise.
struct NavigationRequestAdapter : RyBrowserNavigationRequestHandler
{
    NavigationRequestAdapter(RyBrowserNavigationRequestCallback c, void *x)
        : callback(c), context(x)
    {
    }
    bool OnNavigationRequest(RyBrowser *browser, RyBrowserNavigationRequest *request) override
    {
        // The host's answer goes back to the browser unchanged; the other adapters report nothing
        // back.
        return callback(context, browser, request);
    }
    RyBrowserNavigationRequestCallback callback;
    void *context;
};

// Folds seven browser events into one callback, told apart by a type and a state:
// OnDocumentLoadFailed, for one, arrives as DocumentLoad with Failed. An event added here needs a
// pair of its own, or the host cannot tell it from another.
struct NavigationAdapter : RyBrowserNavigationHandler
{
    NavigationAdapter(RyBrowserNavigationCallback c, void *x) : callback(c), context(x) {}
    // The error is passed as null except for the two failure events, so a callback must look at
    // the state or the pointer before reading it.
    void Call(RyBrowser *browser, RyBrowserNavigationEventType type, RyBrowserNavigationState state,
              bool is_frame, const char *url, const char *error)
    {
        callback(context, browser, type, state, is_frame, url, error);
    }
    void OnNavigationBegin(RyBrowser *browser, bool is_frame, const char *url) override
    {
        Call(browser, kRyBrowserNavigationEventTypeNavigate, kRyBrowserNavigationStateBegin,
             is_frame, url, nullptr);
    }
    void OnNavigationComplete(RyBrowser *browser, bool is_frame, const char *url) override
    {
        Call(browser, kRyBrowserNavigationEventTypeNavigate, kRyBrowserNavigationStateComplete,
             is_frame, url, nullptr);
    }
    void OnNavigationFailed(RyBrowser *browser, bool is_frame, const char *url,
                            const char *error) override
    {
        Call(browser, kRyBrowserNavigationEventTypeNavigate, kRyBrowserNavigationStateFailed,
             is_frame, url, error);
    }
    void OnDocumentLoadBegin(RyBrowser *browser, bool is_frame, const char *url) override
    {
        Call(browser, kRyBrowserNavigationEventTypeDocumentLoad, kRyBrowserNavigationStateBegin,
             is_frame, url, nullptr);
    }
    void OnDocumentLoadComplete(RyBrowser *browser, bool is_frame, const char *url) override
    {
        Call(browser, kRyBrowserNavigationEventTypeDocumentLoad, kRyBrowserNavigationStateComplete,
             is_frame, url, nullptr);
    }
    void OnDocumentLoadFailed(RyBrowser *browser, bool is_frame, const char *url,
                              const char *error) override
    {
        Call(browser, kRyBrowserNavigationEventTypeDocumentLoad, kRyBrowserNavigationStateFailed,
             is_frame, url, error);
    }
    void OnNavigationRequestUnhandled(RyBrowser *browser, bool is_frame, const char *url) override
    {
        // Unhandled is paired with Navigate alone; document loads have no such event.
        Call(browser, kRyBrowserNavigationEventTypeNavigate, kRyBrowserNavigationStateUnhandled,
             is_frame, url, nullptr);
    }
    RyBrowserNavigationCallback callback;
    void *context;
};

struct JavaScriptAdapter : RyBrowserJavaScriptHandler
{
    JavaScriptAdapter(RyBrowserJavaScriptCallback c, void *x) : callback(c), context(x) {}
    void OnJavaScriptCall(RyBrowser *browser, const char *handler,
                          RyBrowserList *arguments) override
    {
        // The adapter takes no reference to the list and makes no copy of the handler name; both
        // go on just as they came.
        callback(context, browser, handler, arguments);
    }
    RyBrowserJavaScriptCallback callback;
    void *context;
};

struct ProgressAdapter : RyBrowserProgressHandler
{
    ProgressAdapter(RyBrowserProgressCallback c, void *x) : callback(c), context(x) {}
    void OnProgressChanged(RyBrowser *browser, const char *url, uint32_t progress) override
    {
        callback(context, browser, url, progress);
    }
    RyBrowserProgressCallback callback;
    void *context;
};

// A null callback clears the slot; otherwise the browser takes the only reference to a new
// adapter.
template <typename Adapter, typename Handler, typename Callback>
bool Install(RyBrowserRef browser, void (RyBrowser::*set)(Handler *), Callback callback,
             void *context)
{
    if (browser == nullptr) return false;
    if (callback == nullptr)
    {
        (browser->*set)(nullptr);
        return true;
    }
    Adapter *adapter = new (std::nothrow) Adapter(callback, context);
    // Returning before the setter is called leaves the former handler in place when allocation
    // fails.
    if (adapter == nullptr) return false;
    (browser->*set)(adapter);
    // Drops the reference held since creation, leaving the browser's own. It must come after the
    // setter: released earlier, the adapter would be gone before the browser took hold of it.
    adapter->Release();
    return true;
}

} // namespace

bool RyBrowserSetNavigationRequestHandler(RyBrowserRef browser,
                                          RyBrowserNavigationRequestCallback callback,
                                          void *context)
{
    // Only the adapter type is spelled out; the handler type is deduced from the member pointer,
    // and the adapter converts to it as its base.
    return Install<NavigationRequestAdapter>(browser, &RyBrowser::SetNavigationRequestHandler,
                                             callback, context);
}

bool RyBrowserSetNavigationHandler(RyBrowserRef browser, RyBrowserNavigationCallback callback,
                                   void *context)
{
    return Install<NavigationAdapter>(browser, &RyBrowser::SetNavigationHandler, callback, context);
}

bool RyBrowserSetJavaScriptHandler(RyBrowserRef browser, RyBrowserJavaScriptCallback callback,
                                   void *context)
{
    return Install<JavaScriptAdapter>(browser, &RyBrowser::SetJavaScriptHandler, callback, context);
}

bool RyBrowserSetProgressHandler(RyBrowserRef browser, RyBrowserProgressCallback callback,
                                 void *context)
{
    return Install<ProgressAdapter>(browser, &RyBrowser::SetProgressHandler, callback, context);
}
